// Group pages and the back arrow, group-only elements, chapters, and the expert switch.
#include "rightpane/rechtstest.h"
#include "data/oSetups.h"
#include "rightpane/RechtsCtrl.h"
#include "rightpane/RechtsWidgets.h"
#include "ui/qvPaintPanel.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QToolButton>
#include <gtest/gtest.h>

namespace rechtsnavigation_test {

using qdrechtstest::MitSetups;

// Walks through the pane's group pages, chapters and rebuilds by calling its click handlers and
// then reading headings, page visibility and element records. The form's init hook declares the
// elements whenever the pane asks for them, so a rebuild produces the same groups again and
// refreshes the ids kept in the fixture. Two numbering rules link records and widgets: a widget's
// Tag is its record index plus one, and a group's marker directly follows its button. Chapters are
// the reverse, with the button following the chapter's own record.
class Form : public TqvForm
{
public:
    std::function<void()> init;
    void DoFormInitRechtsCtrl() override
    {
        // Calling an empty std::function throws, and a form may be asked for its elements before a
        // test has set the hook.
        if (init)
            init();
    }
    void DoFormSpeichereRechtsCtrl(bool) override {}
};

// Header "Einstellungen (Liste)"; group Aussen (short AK) holding group Innen (short IK);
// two top-area check boxes tied to the markers of Aussen and Innen.
class RechtsNavigation : public testing::Test
{
protected:
    RechtsNavigation() : an(qdrechts::LayoutErlaubt().scoped([] { return true; }))
    {
        form.resize(1000, 800);
        // Set before the pane is shown, so that the declarations are available from the first
        // request on. The lambda uses the fixture, which owns the form and so outlives the hook.
        form.init = [this] { deklariere(); };
        pane.Show(false, false);
    }
    MitSetups setups;
    qdbase::Seam<bool()>::Scoped an;
    Form form;
    TRechtsCtrlInterface pane{&form};
    bool a = false, b = false, c = false, d = false, nurA = false, nurI = false;
    // Record indexes, written anew on each run of deklariere(); read them after a rebuild, not
    // before.
    int32_t aussenBtn = 0, innenBtn = 0, idNurA = 0, idNurI = 0;

    void deklariere()
    {
        pane.AddStdHeader(QStringLiteral("Einstellungen (Liste)"), QStringLiteral("Einst"));
        pane.AddStdGruppe(QStringLiteral("Aussen"), QStringLiteral("AK"), false, {}, QString(),
                          eRechtsCtrlFeldtypNone, nullptr, {});
        // Must be read right after the group is added. It gives the button's index; the group's
        // marker is the next one.
        aussenBtn = pane.GetLastID();
        pane.AddStdCheckbox(QStringLiteral("Eins"), &a, {}, false, eRechtsCtrlEinstellungenMitte,
                            0);
        pane.AddStdGruppe(QStringLiteral("Innen"), QStringLiteral("IK"), false, {}, QString(),
                          eRechtsCtrlFeldtypNone, nullptr, {});
        innenBtn = pane.GetLastID();
        pane.AddStdCheckbox(QStringLiteral("Zwei"), &b, {}, false, eRechtsCtrlEinstellungenMitte,
                            0);
        // The inner group is closed first, then the outer one. The two check boxes that follow
        // therefore lie outside both groups and are tied to them by marker index alone.
        pane.AddStdEndGruppe();
        pane.AddStdEndGruppe();
        pane.AddStdCheckbox(QStringLiteral("NurAussen"), &nurA, {}, false,
                            eRechtsCtrlEinstellungenOben, aussenBtn + 1);
        idNurA = pane.GetLastID();
        pane.AddStdCheckbox(QStringLiteral("NurInnen"), &nurI, {}, false,
                            eRechtsCtrlEinstellungenOben, innenBtn + 1);
        idNurI = pane.GetLastID();
    }
    void bauen()
    {
        // Declares directly instead of through the form's hook; then come the widgets, their
        // values and the layout, each step needing the one before.
        deklariere();
        pane.Aufbau(-1, nullptr, false);
        pane.DatenInForm();
        pane.Layout(-1, nullptr);
    }
    // The group page of the marker with index m.
    QWidget *seite(int32_t m) const
    {
        // Takes the marker's index, not the button's. Type and object name are checked as well as
        // the Tag, so that a group button is never returned. Null means the page has not been
        // built.
        for (QWidget *w : pane.Form_ScrollboxRechtsEinstellungenBox->findChildren<QWidget *>())
            if (w->property("Tag").toInt() == m + 1 && !qobject_cast<TGruppeBtnPanel *>(w) &&
                w->objectName() == QLatin1String("Gruppenseite"))
                return w;
        return nullptr;
    }
    QWidget *knopf(int32_t id) const
    {
        // Takes the button's own index, as stored in aussenBtn and innenBtn; null if no such
        // button was built.
        for (auto *w : pane.Form_ScrollboxRechtsEinstellungenBox->findChildren<TGruppeBtnPanel *>())
            if (w->property("Tag").toInt() == id + 1)
                return w;
        return nullptr;
    }
    QString kopf() const { return pane.Form_PanelRechtsEinstellungenHeader_L->text(); }
    QString kopfHinweis() const { return pane.Form_PanelRechtsEinstellungenHeader_L->toolTip(); }
    // Demands both signs of visibility: a widget with this Tag that is not hidden, and a record
    // marked visible. This catches the two getting out of step.
    bool sichtbarOben(int32_t id) const
    {
        for (QWidget *w : pane.Form_PanelRechtsEinstellungenObenInner->findChildren<QWidget *>())
            if (w->property("Tag").toInt() == id + 1 && !w->isHidden())
                return pane.arr[id].visible;
        return false;
    }
};

TEST_F(RechtsNavigation, BackTextsFollowTheNestingOfGroups)
{
    bauen();
    QWidget *btn = knopf(aussenBtn);
    ASSERT_NE(btn, nullptr);
    // A click on the caption label inside the button opens the same group.
    QLabel *label = nullptr;
    for (auto *l : btn->findChildren<TVarLabel *>())
        label = l;
    ASSERT_NE(label, nullptr);
    // The label is passed as sender although it is not the button, so the handler has to find the
    // group from a child widget.
    pane.GruppenSchalterOnClick(label);
    ASSERT_NE(seite(aussenBtn + 1), nullptr);
    EXPECT_FALSE(seite(aussenBtn + 1)->isHidden());
    EXPECT_EQ(kopf(), QStringLiteral("AK"));
    // The tip names the place the arrow leads to, by its short name: Einst from the header here,
    // AK once the inner group is open.
    EXPECT_EQ(kopfHinweis(), QStringLiteral("zurück zu Einst"))
        << "first level: the pane's heading";
    EXPECT_FALSE(pane.Form_PanelRechtsEinstellungenHeader_VirtButton->isHidden());
    EXPECT_EQ(pane.Navigation().aktgruppencaption, QStringLiteral("Aussen"));

    // Opening Innen from the page of Aussen must hide that page but remember it as the way back.
    pane.OeffneGruppeManuell(innenBtn);
    ASSERT_NE(seite(innenBtn + 1), nullptr);
    EXPECT_FALSE(seite(innenBtn + 1)->isHidden());
    EXPECT_TRUE(seite(aussenBtn + 1)->isHidden()) << "one group page at a time";
    EXPECT_EQ(kopf(), QStringLiteral("IK"));
    EXPECT_EQ(kopfHinweis(), QStringLiteral("zurück zu AK"));

    // One step back leads to the enclosing group, not to the start; heading, tip and stored
    // caption must all return to Aussen together.
    pane.GruppenSchalterZurueckOnClick(pane.Form_PanelRechtsEinstellungenHeader_VirtButton);
    EXPECT_FALSE(seite(aussenBtn + 1)->isHidden());
    EXPECT_TRUE(seite(innenBtn + 1)->isHidden());
    EXPECT_EQ(kopf(), QStringLiteral("AK"));
    EXPECT_EQ(kopfHinweis(), QStringLiteral("zurück zu Einst"));
    EXPECT_EQ(pane.Navigation().aktgruppencaption, QStringLiteral("Aussen")) << "the page now shown";

    pane.GruppenSchalterZurueckOnClick(pane.Form_PanelRechtsEinstellungenHeader_VirtButton);
    EXPECT_TRUE(seite(aussenBtn + 1)->isHidden());
    // With no group left open the first page of the middle area is shown again and the arrow
    // disappears.
    EXPECT_FALSE(pane.erstgruppe[eRechtsCtrlEinstellungenMitte]->isHidden());
    EXPECT_TRUE(pane.Form_PanelRechtsEinstellungenHeader_VirtButton->isHidden());
    EXPECT_EQ(kopf(), QStringLiteral("Einstellungen ")) << "text before the first '('";
    EXPECT_TRUE(pane.Navigation().aktgruppencaption.isEmpty());
}

TEST_F(RechtsNavigation, GroupOnlyElementsFollowTheShownGroupBothWays)
{
    bauen();
    // One step with the visibility expected after it. Steps build on each other, so their order in
    // the table must not change.
    struct Schritt
    {
        const char *was;
        std::function<void()> tun;
        bool nurAussen, nurInnen;
    };
    const Schritt schritte[] = {
        {"open Aussen", [&] { pane.GruppenSchalterOnClick(knopf(aussenBtn)); }, true, false},
        {"open Innen", [&] { pane.OeffneGruppeManuell(innenBtn); }, false, true},
        {"back to Aussen",
         [&] { pane.GruppenSchalterZurueckOnClick(pane.Form_PanelRechtsEinstellungenHeader); },
         true, false},
        {"back to the top",
         [&] { pane.GruppenSchalterZurueckOnClick(pane.Form_PanelRechtsEinstellungenHeader); },
         false, false},
    };
    for (const Schritt &s : schritte) {
        s.tun();
        // Being nested is not enough: while Innen is open, the element tied to Aussen is hidden
        // too, and it returns on the way back.
        EXPECT_EQ(sichtbarOben(idNurA), s.nurAussen) << s.was;
        EXPECT_EQ(sichtbarOben(idNurI), s.nurInnen) << s.was;
    }
}

TEST_F(RechtsNavigation, ExpertSwitchRebuildsAndReopensTheSamePage)
{
    // Chooses the slot in the setups where the switch stores its state; the check after the click
    // reads the same slot.
    pane.SetExpertenmodusIndex(3);
    pane.Aktualisieren(false, true, false);
    pane.OeffneGruppeManuell(innenBtn);
    ASSERT_EQ(pane.Navigation().aktgruppencaption, QStringLiteral("Innen"));
    auto *schalter = qobject_cast<QCheckBox *>(pane.tcExpertenmodus);
    ASSERT_NE(schalter, nullptr);
    // click() toggles the box and sends the clicked signal as a user would, so the connected
    // handler does the storing and rebuilding.
    schalter->click();
    EXPECT_TRUE(oSetups->getWeitere()->Rechts_Expertenmodus[3]);
    EXPECT_EQ(pane.Navigation().aktgruppencaption, QStringLiteral("Innen"));
    // The rebuild ran deklariere() again, so innenBtn is looked up with its new value and the page
    // found is the rebuilt one.
    ASSERT_NE(seite(innenBtn + 1), nullptr);
    EXPECT_FALSE(seite(innenBtn + 1)->isHidden());
    EXPECT_EQ(kopf(), QStringLiteral("IK"));
}

TEST_F(RechtsNavigation, ExpertSwitchWithoutSlotOnlyRebuilds)
{
    // A negative index means there is no slot to store the state in; the stored values must come
    // through the click unchanged.
    pane.SetExpertenmodusIndex(-1);
    pane.Aktualisieren(false, true, false);
    const auto vorher = oSetups->getWeitere()->Rechts_Expertenmodus;
    auto *schalter = qobject_cast<QCheckBox *>(pane.tcExpertenmodus);
    ASSERT_NE(schalter, nullptr);
    // setChecked does not send clicked, so the handler is called by hand on the next line.
    schalter->setChecked(true);
    pane.CheckboxExpertenClick(schalter);
    EXPECT_EQ(oSetups->getWeitere()->Rechts_Expertenmodus, vorher);
    EXPECT_TRUE(pane.Navigation().aktgruppencaption.isEmpty());
}

// --- Chapters

class RechtsKapitel : public RechtsNavigation
{
protected:
    // Adds a chapter bound to the fixture's a, which is false, and returns the index of its
    // button. The chapter's own record, whose Zusatz holds "auf" or "zu", lies one before it.
    int32_t kapitel(enumRechtsCtrlFeldTyp zusatz, enumRechtsCtrlWo wo, bool einstellungen)
    {
        pane.AddStdKapitel(QStringLiteral("Kapitel"), einstellungen, QString(), zusatz, &a, {}, wo,
                           false);
        return pane.GetLastID() + 1; // its button
    }
    TqvVirtButton *pfeil(int32_t btn) const
    {
        // The button panel's Tag is btn + 1, as for other elements; the picture button is its
        // first direct child of that type. Null if the chapter was not built.
        for (auto *k : pane.Form_SplitViewRechtsInner->findChildren<TKapitelBtnPanel *>())
            if (k->property("Tag").toInt() == btn + 1)
                for (auto *v : k->findChildren<TqvVirtButton *>(Qt::FindDirectChildrenOnly))
                    return v;
        return nullptr;
    }
};

TEST_F(RechtsKapitel, ArrowAndGearFollowTheChapterState)
{
    // offen and zu are the picture names expected on the chapter button after opening and after
    // closing.
    struct Fall
    {
        const char *was;
        enumRechtsCtrlFeldTyp zusatz;
        enumRechtsCtrlWo wo;
        bool einstellungen;
        const char *offen, *zu;
    };
    // Closed settings chapters show a gear, light grey with the switch field and medium grey
    // without; open ones show the up arrow. In the lower area the arrows are the other way round
    // than in a plain chapter.
    const Fall faelle[] = {
        {"settings chapter with a switch", eRechtsCtrlSwitch, eRechtsCtrlEinstellungenMitte, true,
         "pfeil_nav_oben_dgrau", "Zahnrad_hellgrau"},
        {"settings chapter without extra field", eRechtsCtrlFeldtypNone,
         eRechtsCtrlEinstellungenMitte, true, "pfeil_nav_oben_dgrau", "Zahnrad_mittelgrau"},
        {"chapter in the lower area", eRechtsCtrlFeldtypNone, eRechtsCtrlEinstellungenUnten, false,
         "pfeil_nav_unten_dgrau", "pfeil_nav_oben_dgrau"},
        {"plain chapter elsewhere", eRechtsCtrlFeldtypNone, eRechtsCtrlEinstellungenMitte, false,
         "pfeil_nav_oben_dgrau", "pfeil_nav_unten_dgrau"},
    };
    // All four chapters are declared before the single build, so the buttons' indexes have to be
    // kept for the loop that follows.
    std::vector<int32_t> knoepfe;
    for (const Fall &f : faelle)
        knoepfe.push_back(kapitel(f.zusatz, f.wo, f.einstellungen));
    pane.Aufbau(-1, nullptr, false);
    pane.Layout(-1, nullptr);
    for (size_t n = 0; n < std::size(faelle); ++n) {
        const Fall &f = faelle[n];
        const int32_t btn = knoepfe[n];
        // Chapters start closed, so the first toggle opens and the second closes. The closed
        // picture is checked after that second toggle, not in the initial state.
        ASSERT_EQ(pane.arr[btn - 1].Zusatz, QStringLiteral("zu")) << f.was;
        pane.KapitelEinAus(btn);
        EXPECT_EQ(pane.arr[btn - 1].Zusatz, QStringLiteral("auf")) << f.was;
        ASSERT_NE(pfeil(btn), nullptr) << f.was;
        EXPECT_EQ(pfeil(btn)->ImgName(), QString::fromLatin1(f.offen)) << f.was;
        pane.KapitelEinAus(btn);
        EXPECT_EQ(pane.arr[btn - 1].Zusatz, QStringLiteral("zu")) << f.was;
        EXPECT_EQ(pfeil(btn)->ImgName(), QString::fromLatin1(f.zu)) << f.was;
        // The flag must be false again once the toggles are done.
        EXPECT_FALSE(pane.Navigation().inKapitelSchalterOnClick);
    }
}

TEST_F(RechtsKapitel, ChapterContentShowsOnlyWhileOpen)
{
    const int32_t btn = kapitel(eRechtsCtrlFeldtypNone, eRechtsCtrlEinstellungenMitte, false);
    // Added after the chapter with no group or chapter in between, so it becomes the chapter's
    // content.
    pane.AddStdCheckbox(QStringLiteral("Innen"), &b, {}, false, eRechtsCtrlEinstellungenMitte, 0);
    pane.Aufbau(-1, nullptr, false);
    pane.Layout(-1, nullptr);
    TKapitelPanel *k = nullptr;
    for (auto *p : pane.Form_ScrollboxRechtsEinstellungenBox->findChildren<TKapitelPanel *>())
        if (p->property("Tag").toInt() == btn)
            k = p;
    ASSERT_NE(k, nullptr);
    // Restricted to direct children so that a stack panel deeper inside the content is not taken
    // by mistake.
    auto *inhalt = k->findChild<TStackPanel *>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_NE(inhalt, nullptr);
    pane.KapitelEinAus(btn);
    EXPECT_FALSE(inhalt->isHidden());
    pane.KapitelEinAus(btn);
    EXPECT_TRUE(inhalt->isHidden());
}

TEST_F(RechtsNavigation, LastAddSettersChangeOnlyTheElementAddedLast)
{
    pane.AddStdGruppe(QStringLiteral("G"), QString(), false, {}, QString(), eRechtsCtrlFeldtypNone,
                      nullptr, {});
    // AddStdGruppe adds two records, but GetLastID points at the first, the button. The setters
    // must hit that record too and leave the marker behind it alone.
    const int32_t btn = pane.GetLastID();
    pane.SetLastAddVisible(false);
    pane.SetLastAddEnabled(false);
    pane.SetLastAddInfo(QStringLiteral("Info"));
    pane.SetLastAddImage(QStringLiteral("an"), QStringLiteral("aus"));
    EXPECT_FALSE(pane.arr[btn].visible) << "the group button";
    EXPECT_TRUE(pane.arr[btn + 1].visible) << "not its marker";
    EXPECT_FALSE(pane.arr[btn].enabled);
    EXPECT_EQ(pane.arr[btn].Infotext, QStringLiteral("Info"));
    EXPECT_EQ(pane.arr[btn].Imagename_aktiv, QStringLiteral("an"));
    EXPECT_EQ(pane.arr[btn].Imagename_inaktiv, QStringLiteral("aus"));
    // Links the marker to its button by storing the button's index in the marker's record.
    pane.AddGruppenSchalter(btn + 1, btn);
    EXPECT_EQ(pane.arr[btn + 1].MitGruppenschalter_ID, btn);
}

TEST_F(RechtsNavigation, FontFieldMinusAndPlusStepOnePoint)
{
    QString schrift = QStringLiteral("Arial");
    int klicks = 0;
    pane.AddStdSchriftfeld(
        QStringLiteral("Schrift"), &schrift, false, [&](QObject *) { ++klicks; },
        eRechtsCtrlEinstellungenMitte);
    const int32_t id = pane.GetLastID();
    pane.Aufbau(-1, nullptr, false);
    pane.Layout(-1, nullptr);
    QWidget *muster = nullptr;
    QList<QToolButton *> knoepfe;
    for (QWidget *w : pane.Form_ScrollboxRechtsEinstellungenBox->findChildren<QWidget *>()) {
        // Sample text and both buttons share the field's Tag, so they are told apart by caption
        // and type. The buttons are collected in child order: minus first, then plus.
        if (w->property("Tag").toInt() != id + 1)
            continue;
        if (w->property("Caption").toString() == QLatin1String("Beispieltext"))
            muster = w;
        else if (auto *b = qobject_cast<QToolButton *>(w))
            knoepfe << b;
    }
    ASSERT_NE(muster, nullptr);
    ASSERT_EQ(knoepfe.size(), 2);
    QFont f = muster->font();
    // Sets a known start of 9 scaled points. One click down gives 8 and two clicks up give 10, and
    // each click calls the field's handler once, making 3 in all.
    f.setPointSize(form.Wert2ScreenX(9, true, eFontFaktorUndef));
    muster->setFont(f);
    pane.SchriftKleinerOnClick(knoepfe[0]);
    EXPECT_EQ(muster->font().pointSize(), form.Wert2ScreenX(8, true, eFontFaktorUndef));
    EXPECT_EQ(klicks, 1);
    pane.SchriftGroesserOnClick(knoepfe[1]);
    pane.SchriftGroesserOnClick(knoepfe[1]);
    EXPECT_EQ(muster->font().pointSize(), form.Wert2ScreenX(10, true, eFontFaktorUndef));
    EXPECT_EQ(klicks, 3);
}

TEST(RechtsWoNr, AreasCountFromOne)
{
    EXPECT_EQ(TRechtsCtrlInterface::WoNr(eRechtsCtrlEinstellungenOben), 1);
    EXPECT_EQ(TRechtsCtrlInterface::WoNr(eRechtsCtrlInfosUnten), 7);
    // A value outside the enumeration falls back to 1, the same number as the top area.
    EXPECT_EQ(TRechtsCtrlInterface::WoNr(enumRechtsCtrlWo(42)), 1);
}

TEST(RechtsStufe2, FirstModalFormShowsTheBuiltAndFilledControls)
{
    MitSetups setups;
    // Set before the pane is constructed, so that it starts at this level.
    oSetups->Weitere.Rechts_MinMax = 2;
    auto an = qdrechts::LayoutErlaubt().scoped([] { return true; });
    Form form;
    form.setGeometry(100, 50, 1200, 800);
    TRechtsCtrlInterface pane(&form);
    QString wert = QStringLiteral("DL1ABC");
    form.init = [&] {
        pane.AddStdEdit(QStringLiteral("Wert"), &wert, {}, false, false,
                        eRechtsCtrlEinstellungenMitte);
    };
    QStringList gesehen;
    // Stands in for the modal loop: it looks at the controls at the moment the form would be
    // waiting for input, then returns mrCancel so the test does not block.
    const TqvForm::ModalRunner alt = TqvForm::setModalRunner([&](TqvForm &) {
        for (QLineEdit *e : pane.Form_SplitViewRechtsInner->findChildren<QLineEdit *>())
            if (e->property("Tag").toInt() == 2)
                gesehen << e->text();
        return int32_t(mrCancel);
    });
    pane.Aktualisieren(false, true, false);
    // Put back before the checks, because the replacement refers to locals of this test.
    TqvForm::setModalRunner(alt);
    // Exactly one entry shows that the field was built and already filled when the form first ran,
    // and that this happened once.
    EXPECT_EQ(gesehen, QStringList{QStringLiteral("DL1ABC")});
    EXPECT_FALSE(pane.inaufbau);
}

} // namespace rechtsnavigation_test
