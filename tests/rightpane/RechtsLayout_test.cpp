// Layout heights, the refresh/preload/close cycle, the tabs, and showing, hiding and enabling
// elements after the build.
#include "rightpane/rechtstest.h"
#include "base/BaseHooks.h"
#include "data/oSetups.h"
#include "rightpane/RechtsCtrl.h"
#include "rightpane/RechtsWidgets.h"
#include "ui/qvCheckListBox.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QHeaderView>
#include <QTableWidget>
#include <cmath>
#include <gtest/gtest.h>

namespace rechtslayout_test {

using qdrechtstest::MitSetups;

// A form that declares its elements through a hook and counts its stores.
class Form : public TqvForm
{
public:
    // Runs whenever the pane asks the form for its elements. Replacing it between two refreshes
    // therefore changes the list that the next refresh compares.
    std::function<void()> init;
    int gespeichert = 0;
    // Called from inside the store, so a test can look at the bound variables at exactly that
    // moment and not only after the refresh has finished.
    std::function<void()> beimSpeichern;
    void DoFormInitRechtsCtrl() override
    {
        if (init)
            init();
    }
    void DoFormSpeichereRechtsCtrl(bool) override
    {
        ++gespeichert;
        if (beimSpeichern)
            beimSpeichern();
    }
};

int32_t naechste(double x)
{
    return int32_t(std::nearbyint(x));
}

class RechtsLayout : public testing::Test
{
protected:
    // Layouts are permitted for the lifetime of the fixture. Show is called with an empty list
    // here; the tests add their elements afterwards and build them themselves.
    RechtsLayout() : an(qdrechts::LayoutErlaubt().scoped([] { return true; }))
    {
        form.resize(1000, 800);
        pane.Show(false, false);
    }
    MitSetups setups;
    qdbase::Seam<bool()>::Scoped an;
    Form form;
    TRechtsCtrlInterface pane{&form};

    // Creates and sizes the controls but does not fill them. A test that needs values or list
    // items in the controls has to call DatenInForm as well.
    void bauen()
    {
        pane.Aufbau(-1, nullptr, false);
        pane.Layout(-1, nullptr);
    }
    // The text line height of the pane's first layout pass.
    int32_t zeilenHoehe()
    {
        // Uses the layouter's measuring label if there is one and otherwise 10 design units. The
        // tests read it after bauen, so that they calculate with the same line height as the
        // layout.
        return pane.Layouter().dummyLabelZH ? pane.Layouter().dummyLabelZH->height()
                                 : form.Wert2ScreenX(10, false, eFontFaktorUndef);
    }
    template <class T> T *mitTag(int tag) const { return qdrechtstest::mitTag<T>(pane, tag); }
    // Adds an element with a freely chosen type and Zusatz, for cases that the AddStd methods
    // would preset. The returned id is the index into arr; the control's tag is one higher.
    int32_t element(void *var, enumRechtsCtrlType typ, enumRechtsCtrlFeldTyp feld,
                    const QString &caption, const QString &zusatz = QString())
    {
        return qdrechtstest::element(pane, var, typ, feld, caption, zusatz);
    }
};

// Builds the comma list that serves as the caption of list elements, counted from 1: items(3)
// gives "Punkt1,Punkt2,Punkt3".
QString items(int n)
{
    QStringList l;
    for (int i = 1; i <= n; ++i)
        l << QStringLiteral("Punkt%1").arg(i);
    return l.join(QLatin1Char(','));
}

TEST_F(RechtsLayout, CheckListHeightsFollowRowsColumnsAndTheCap)
{
    struct Fall
    {
        const char *name;
        int items;
        const char *zusatz;
        // The expected number of rows. Two items with -3 get 6 rows, 25 items stop at the limit of
        // 20, and 7 items in two columns need 4 because the last one starts a new row.
        int zeilen;
    };
    const Fall faelle[] = {
        {"extra rows by a negative Zusatz", 2, "-3", 6},
        {"25 items without columns capped", 25, "1", 20},
        {"7 items in 2 columns", 7, "2", 4},
    };
    // Sized in full before the loop, because the pane receives the addresses of the strings.
    // Growing the vector later could move them and leave the elements with invalid pointers.
    std::vector<QString> werte(std::size(faelle));
    std::vector<int32_t> ids;
    for (size_t k = 0; k < std::size(faelle); ++k) {
        werte[k] = QString(faelle[k].items, QLatin1Char('0'));
        const int32_t id = element(&werte[k], eRechtsCtrlString, eRechtsCtrlChecklistBox,
                                   items(faelle[k].items), QString::fromLatin1(faelle[k].zusatz));
        // The states are strings with one character per item, "1" meaning visible or enabled. The
        // item-adding method is not used here, so they are filled by hand to the length of the
        // item list.
        pane.arr[id].itemvisible = QString(faelle[k].items, QLatin1Char('1'));
        pane.arr[id].itemenabled = pane.arr[id].itemvisible;
        ids.push_back(id);
    }
    bauen();
    for (size_t k = 0; k < std::size(faelle); ++k) {
        SCOPED_TRACE(faelle[k].name);
        auto *l = mitTag<TqvCheckListBox>(ids[k] + 1);
        ASSERT_NE(l, nullptr);
        const int ih = l->property("ItemHeight").toInt();
        // Guards the comparison below: with a row height of 0 the expected height would be 0 too
        // and would prove nothing.
        ASSERT_GE(ih, 1);
        // The list gets 0.8 of a row on top of its rows. With a row height of 20, six rows make
        // 6.8 * 20 = 136.
        EXPECT_EQ(l->height(), naechste((faelle[k].zeilen + 0.8) * ih));
    }
}

TEST_F(RechtsLayout, RadioGroupsMemosAndGridsTakeTheirLineCounts)
{
    int32_t a = 0, b = 0;
    QString memo;
    pane.AddStdRadiogroupKlassisch(QStringLiteral("Drei Spalten"), &a, {}, items(5), 3,
                                   eRechtsCtrlStd, eRechtsCtrlEinstellungenMitte);
    const int32_t drei = pane.GetLastID();
    pane.AddStdRadiogroupKlassisch(QStringLiteral("Eine Spalte"), &b, {}, items(2), 1,
                                   eRechtsCtrlStd, eRechtsCtrlEinstellungenMitte);
    const int32_t eine = pane.GetLastID();
    const int32_t m = element(&memo, eRechtsCtrlString, eRechtsCtrlMemo, QString(), "1");
    const int32_t m8 = element(&memo, eRechtsCtrlString, eRechtsCtrlMemo, QString(), "8");
    int32_t c = 0;
    pane.AddStdRadiogroup(QStringLiteral("Beschriftet"), &c, {}, items(5), 3, eRechtsCtrlStd,
                          eRechtsCtrlEinstellungenMitte);
    const int32_t beschriftet = pane.GetLastID();
    // The classic variant is a plain radio group without a label column. The assertion keeps it
    // distinct from the labelled group added just before.
    ASSERT_EQ(pane.arr[drei].Feldtyp, eRechtsCtrlRadiogroup);
    bauen();
    const int32_t H = zeilenHoehe();
    auto *g3 = mitTag<TRadioGroup>(drei + 1);
    auto *g1 = mitTag<TRadioGroup>(eine + 1);
    ASSERT_TRUE(g3 && g1);
    ASSERT_EQ(g3->Columns(), 3);
    // Two line heights are added to the rows. With a line height of 20 the three columns give 5 *
    // 20 = 100; the single column below counts 1.3 line heights per row and gives 4 * 1.3 * 20 =
    // 104.
    EXPECT_EQ(g3->height(), (3 + 2) * H) << "5 items in 3 columns: 1 + 2 rows";
    EXPECT_EQ(g1->height(), naechste(4 * 1.3 * H)) << "2 items: at least 2 rows";
    EXPECT_EQ(mitTag<QPlainTextEdit>(m + 1)->height(), 3 * H) << "at least three lines";
    EXPECT_EQ(mitTag<QPlainTextEdit>(m8 + 1)->height(), 8 * H);
    auto *gl = mitTag<TRadioGroup>(beschriftet + 1);
    ASSERT_NE(gl, nullptr);
    EXPECT_EQ(gl->height(), (3 + 2) * H) << "the labelled group counts its rows alike";
    // The caption of the labelled variant is not repeated in the frame of the group.
    EXPECT_TRUE(gl->title().isEmpty());
}

TEST_F(RechtsLayout, ButtonsAreIndentedByTheirZusatz)
{
    pane.AddStdSchalter(QStringLiteral("Eingerückt"), {}, false, eRechtsCtrlEinstellungenMitte);
    const int32_t eins = pane.GetLastID();
    // Written straight into the list before the build, since the layout takes the indent from
    // there. "1" leads to a margin of 40 design units, an empty Zusatz to the wider label column.
    pane.arr[eins].Zusatz = QStringLiteral("1");
    pane.AddStdSchalter(QStringLiteral("Normal"), {}, false, eRechtsCtrlEinstellungenMitte);
    const int32_t normal = pane.GetLastID();
    pane.arr[normal].Zusatz = QString();
    bauen();
    // Raender packs the margins into a QRect, whose left() is the left margin and not a position
    // on the pane.
    const auto rand = [&](int32_t id) {
        return mitTag<QPushButton>(id + 1)->property("Raender").toRect().left();
    };
    EXPECT_EQ(rand(eins), form.Wert2ScreenX(40, false, eFontFaktorUndef));
    EXPECT_GT(rand(normal), rand(eins)) << "the label column of a wide pane";
}

TEST_F(RechtsLayout, EditGridHeightCountsRowsPerColumnGroup)
{
    pane.AddStdEditgrid({}, 2, eRechtsCtrlEinstellungenMitte);
    const int32_t id = pane.GetLastID();
    for (int i = 0; i < 12; ++i)
        pane.AddStdEditgridItem(id, QStringLiteral("K%1").arg(i), QStringLiteral("w"));
    bauen();
    auto *g = mitTag<QTableWidget>(id + 1);
    ASSERT_NE(g, nullptr);
    // Two column groups of three table columns each. The 12 values are spread over both groups,
    // which leaves 6 rows.
    ASSERT_EQ(g->columnCount(), 6);
    const int32_t H = zeilenHoehe();
    // Six rows plus half a row, each 1.4 line heights high. With a line height of 20 that is 6.5 *
    // 28 = 182, and the row height checked below is 28.
    EXPECT_EQ(g->height(), naechste(6.5 * 1.4 * H)) << "12 values in two column groups";
    EXPECT_EQ(g->verticalHeader()->defaultSectionSize(), naechste(1.4 * H));
}

TEST_F(RechtsLayout, MarkersOpenGroupsAndCloseChaptersOnEveryFullLayout)
{
    bool zusatz = false;
    pane.AddStdKapitel(QStringLiteral("Zu"), true, QString(), eRechtsCtrlFeldtypNone, &zusatz, {},
                       eRechtsCtrlEinstellungenMitte, false);
    // A chapter is stored the other way round from a group: the marker comes first and the button
    // is the last entry. The marker is therefore found at kapitelBtn - 1.
    const int32_t kapitelBtn = int32_t(pane.arr.size()) - 1;
    ASSERT_EQ(pane.arr[kapitelBtn - 1].Zusatz, QStringLiteral("zu"));
    QStringList zustand;
    // Takes the place of the real chapter handler and notes the marker's state at the moment of
    // the call. The sender's tag minus 1 gives the button's id, and one entry before it lies the
    // marker.
    pane.Handler.insert(QStringLiteral("KapitelSchalterOnClick"), [&](QObject *o) {
        const int32_t id = o->property("Tag").toInt() - 1;
        zustand << pane.arr[id - 1].Zusatz;
        pane.arr[id - 1].Zusatz = QStringLiteral("zu"); // the click closes it again
    });
    bauen();
    pane.Layout(-1, nullptr);
    // The chapter is declared as "zu", yet the handler sees "auf" both times. The layout first
    // sets the marker to open and then calls the button, whose toggling closes the chapter.
    EXPECT_EQ(zustand, QStringList({QStringLiteral("auf"), QStringLiteral("auf")}))
        << "closed again by its button on each full layout";
    // With MinLayout set the same call must leave the chapter alone, so the number of recorded
    // calls stays at two.
    pane.Layouter().MinLayout = true;
    pane.Layout(-1, nullptr);
    EXPECT_EQ(zustand.size(), 2) << "the reduced layout touches only group panels";
}

// --- Refresh, preload, closing

class RechtsZyklus : public RechtsLayout
{
protected:
    // The element is declared through the form's hook and not added directly, because a refresh
    // asks the form for its list again. The hook is set only after the base constructor has called
    // Show.
    RechtsZyklus()
    {
        form.init = [this] {
            pane.AddStdEdit(QStringLiteral("Rufzeichen"), &rufzeichen, {}, false, false,
                            eRechtsCtrlEinstellungenMitte);
        };
    }
    QString rufzeichen = QStringLiteral("DL1ABC");
    QLineEdit *edit() const
    {
        // Entry 0 of the list is a placeholder, so the first declared element has id 1 and its
        // control Tag 2. A nullptr means that no control has been built yet.
        for (QLineEdit *e : pane.Form_SplitViewRechtsInner->findChildren<QLineEdit *>())
            if (e->property("Tag").toInt() == 2)
                return e;
        return nullptr;
    }
    int anzahl() const
    {
        // Counts the descendants at every depth, so an additional label or row panel left by a
        // second build would show up as well.
        return int(pane.Form_SplitViewRechtsInner->findChildren<QWidget *>().size());
    }
};

TEST_F(RechtsZyklus, StoringRefreshOfAClosedPaneOnlyPreloads)
{
    ASSERT_FALSE(pane.Form_SplitViewRechts->Opened());
    pane.Aktualisieren(true, false, false);
    QLineEdit *e = edit();
    ASSERT_NE(e, nullptr) << "the controls are built";
    EXPECT_TRUE(e->text().isEmpty()) << "but not filled";
    // Storing was requested, but the field has only been created and is still empty. Reading it
    // back would replace the call sign with an empty text, so a closed pane must not store.
    EXPECT_EQ(form.gespeichert, 0);
    EXPECT_FALSE(pane.inaufbau);

    // The preload took its snapshot: the same list again builds nothing new.
    const int vorher = anzahl();
    pane.Preload();
    EXPECT_EQ(edit(), e);
    EXPECT_EQ(anzahl(), vorher);
    EXPECT_TRUE(e->text().isEmpty());
    EXPECT_EQ(form.gespeichert, 0);
}

TEST_F(RechtsZyklus, UnchangedRefreshKeepsControlsForcedOneRebuilds)
{
    // Without the store request the closed pane is built and also filled, unlike in the preload
    // case.
    pane.Aktualisieren(false, false, false);
    QLineEdit *e = edit();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->text(), QStringLiteral("DL1ABC"));
    int zurueck = 0;
    // Replaces the handler that leads back from a group page, so that its calls can be counted.
    pane.GruppenSchalterZurueckOnClick = [&](QObject *) { ++zurueck; };

    const int vorher = anzahl();
    // Only the value behind the pointer changes, while the declared list stays the same. The
    // refresh must therefore reuse the control and merely fill it again.
    rufzeichen = QStringLiteral("DK2XY");
    pane.Aktualisieren(false, false, false);
    EXPECT_EQ(edit(), e) << "no new controls";
    EXPECT_EQ(anzahl(), vorher);
    EXPECT_EQ(e->text(), QStringLiteral("DK2XY")) << "filled again";
    EXPECT_EQ(zurueck, 1) << "settings tab back at its top page";

    // Marked, not compared by address: a new control can take a freed one's memory.
    e->setProperty("alt", true);
    pane.Aktualisieren(false, false, true);
    ASSERT_NE(edit(), nullptr);
    EXPECT_FALSE(edit()->property("alt").isValid()) << "a forced refresh builds again";

    // A changed list builds again too.
    form.init = [this] {
        // Same variable and same options as before; only the caption differs. That alone has to
        // count as a changed list.
        pane.AddStdEdit(QStringLiteral("Name"), &rufzeichen, {}, false, false,
                        eRechtsCtrlEinstellungenMitte);
    };
    // The forced refresh has replaced the control, so the new one needs its own mark.
    edit()->setProperty("alt", true);
    pane.Aktualisieren(false, false, false);
    ASSERT_NE(edit(), nullptr);
    EXPECT_FALSE(edit()->property("alt").isValid());
    EXPECT_EQ(form.gespeichert, 0);
}

TEST_F(RechtsZyklus, StoringRefreshOfAnOpenPaneStoresFirstAndStaysOpen)
{
    pane.BtnRechtsEinAusClick();
    ASSERT_TRUE(pane.IstOffen());
    edit()->setText(QStringLiteral("PA0XYZ"));
    QString beimSpeichern;
    // Copies the variable during the store. Seeing the typed text there proves the order: first
    // the controls are read into the variables, then the form stores them.
    form.beimSpeichern = [&] { beimSpeichern = rufzeichen; };
    pane.Aktualisieren(true, false, false);
    EXPECT_EQ(form.gespeichert, 1);
    EXPECT_EQ(beimSpeichern, QStringLiteral("PA0XYZ")) << "values read before the form stores";
    EXPECT_TRUE(pane.IstOffen());
    EXPECT_FALSE(pane.panelrechtslocked);
    // A flag left set here would make the next refresh be refused.
    EXPECT_FALSE(pane.inaufbau);
}

TEST_F(RechtsZyklus, RefreshIsRefusedWhileLockedOrRunning)
{
    // Sets one flag at a time, so each has to block both the refresh and the preload by itself. As
    // nothing was built before, a missing edit field shows that neither got through.
    for (bool *flag : {&pane.gesperrt, &pane.inaufbau}) {
        *flag = true;
        pane.Aktualisieren(false, false, false);
        pane.Preload();
        EXPECT_EQ(edit(), nullptr);
        *flag = false;
    }
    // With both flags cleared the same call works, so the refusals above came from the flags and
    // left no lasting state behind.
    pane.Aktualisieren(false, false, false);
    EXPECT_NE(edit(), nullptr);
}

TEST_F(RechtsZyklus, ClosingStoresExactlyWhenAsked)
{
    // Not open: nothing stored, two trace lines.
    QStringList spur;
    qdbase::setSQLMonitorSink([&](const QString &s) { spur << s; });
    pane.Schliessen(true);
    // The sink is global and refers to the local list, so it is removed before the list goes out
    // of scope.
    qdbase::setSQLMonitorSink({});
    EXPECT_EQ(form.gespeichert, 0);
    EXPECT_EQ(spur, QStringList({QStringLiteral("RechtsCtrl.Schliessen in"),
                                 QStringLiteral("RechtsCtrl.Schliessen out")}));

    for (const bool speichern : {false, true}) {
        SCOPED_TRACE(speichern);
        // Both passes start from the same value and a closed pane. The typed text may reach the
        // variable only in the pass that stores.
        rufzeichen = QStringLiteral("DL1ABC");
        form.gespeichert = 0;
        pane.BtnRechtsEinAusClick();
        ASSERT_TRUE(pane.IstOffen());
        edit()->setText(QStringLiteral("OE3XYZ"));
        pane.Schliessen(speichern);
        EXPECT_FALSE(pane.IstOffen());
        EXPECT_EQ(form.gespeichert, speichern ? 1 : 0);
        EXPECT_EQ(rufzeichen, speichern ? QStringLiteral("OE3XYZ") : QStringLiteral("DL1ABC"));
    }
}

TEST_F(RechtsZyklus, OpenCloseButtonTogglesAndStores)
{
    pane.BtnRechtsEinAusClick();
    EXPECT_TRUE(pane.IstOffen());
    EXPECT_FALSE(pane.opening);
    EXPECT_EQ(edit()->text(), QStringLiteral("DL1ABC"));
    edit()->setText(QStringLiteral("G4ABC"));
    // The second click takes the storing way out: closing by the button transfers the typed text
    // and stores once, without a separate request.
    pane.BtnRechtsEinAusClick();
    EXPECT_FALSE(pane.IstOffen());
    EXPECT_EQ(form.gespeichert, 1);
    EXPECT_EQ(rufzeichen, QStringLiteral("G4ABC"));
}

TEST(RechtsZyklusStufe2, ModalSettingsFormStoresOnlyWhenConfirmed)
{
    MitSetups setups;
    // The mode is set before the form and the pane are constructed, which is why this test does
    // without the fixture and its early Show.
    oSetups->Weitere.Rechts_MinMax = 2;
    auto an = qdrechts::LayoutErlaubt().scoped([] { return true; });
    Form form;
    form.setGeometry(100, 50, 1200, 800);
    TRechtsCtrlInterface pane(&form);
    QString wert = QStringLiteral("alt");
    form.init = [&] {
        pane.AddStdEdit(QStringLiteral("Wert"), &wert, {}, false, false,
                        eRechtsCtrlEinstellungenMitte);
    };
    int32_t antwort = mrCancel;
    // Plays the user of the modal form: it types "neu" into the field and then answers. The answer
    // is read by reference, so changing antwort later switches from cancel to OK.
    const TqvForm::ModalRunner alt = TqvForm::setModalRunner([&](TqvForm &) {
        for (QLineEdit *e : pane.Form_SplitViewRechtsInner->findChildren<QLineEdit *>())
            if (e->property("Tag").toInt() == 2)
                e->setText(QStringLiteral("neu"));
        return antwort;
    });
    pane.Aktualisieren(false, true, false);
    EXPECT_EQ(form.gespeichert, 0);
    // The text was typed before the cancel, so an unchanged variable shows that the controls were
    // not read back.
    EXPECT_EQ(wert, QStringLiteral("alt"));
    antwort = mrOk;
    pane.Aktualisieren(false, true, false);
    EXPECT_EQ(form.gespeichert, 1);
    EXPECT_EQ(wert, QStringLiteral("neu"));
    // The runner is static and captures locals of this test, so the previous one is put back
    // before they disappear.
    TqvForm::setModalRunner(alt);
}

// --- Tabs

TEST_F(RechtsLayout, TabButtonsShareTheBarByFifths)
{
    // 503 is deliberately not divisible by five: a fifth is 100.6, and the fraction is dropped, so
    // each part gets 100.
    pane.Form_PanelBtnRechts->setFixedWidth(503);
    pane.VerteileTabSchalter();
    // Only direct children share the bar; widgets nested inside a tab button have widths of their
    // own.
    const auto teile =
        pane.Form_PanelBtnRechts->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_FALSE(teile.isEmpty());
    for (QWidget *t : teile)
        EXPECT_EQ(t->width(), 100);
}

TEST_F(RechtsLayout, InfosTabNavigatesOnceAndShowsTheLargeViewOnlyWithAPage)
{
    QStringList adressen;
    auto nav =
        qdrechts::InfosNavigieren().scoped([&](QWidget *, const QString &a) { adressen << a; });
    pane.BtnRechtsInfosClick();
    EXPECT_FALSE(pane.Form_PanelRechtsInfos->isHidden());
    EXPECT_TRUE(pane.Form_PanelRechtsEinstellungen->isHidden());
    // Without an info file there is nothing to enlarge, so the button for the large view stays
    // hidden.
    EXPECT_TRUE(pane.Form_ButtonRechtsInfosGross->isHidden());
    pane.BtnRechtsEinstellungenClick();
    EXPECT_TRUE(pane.Form_PanelRechtsInfos->isHidden());
    pane.BtnRechtsInfosClick();
    // The tab was opened twice but navigated once, and with no info file set the target is the
    // blank page.
    EXPECT_EQ(adressen, QStringList{QStringLiteral("about:blank")});
    EXPECT_FALSE(pane.panelrechtslocked);

    pane.Infodatei = QStringLiteral("https://example.org/info.html");
    // This flag remembers that the page has been loaded. A new Infodatei is only fetched after it
    // has been reset.
    pane.infodateiaufgerufen = false;
    pane.BtnRechtsInfosClick();
    EXPECT_EQ(adressen.last(), pane.Infodatei);
    EXPECT_FALSE(pane.Form_ButtonRechtsInfosGross->isHidden());
}

// --- Visibility and enabling

TEST_F(RechtsLayout, VisibleElementHidesTheWholeLabelledRow)
{
    QString text;
    pane.AddStdEdit(QStringLiteral("Name"), &text, {}, false, false, eRechtsCtrlEinstellungenMitte);
    const int32_t id = pane.GetLastID();
    // A caption turns the edit into the labelled type. Label and field then sit together in a row
    // panel that can be found under the element's tag.
    ASSERT_EQ(pane.arr[id].Feldtyp, eRechtsCtrlLabelEdit);
    bauen();
    auto *zeile = mitTag<TGridZeilePanel>(id + 1);
    ASSERT_NE(zeile, nullptr);
    ASSERT_FALSE(zeile->isHidden());
    // A null pointer must not match any element. Otherwise such a call could hide entries that are
    // not bound to a variable.
    pane.VisibleElement(nullptr, false);
    EXPECT_TRUE(pane.arr[id].visible);
    pane.VisibleElement(&text, false);
    EXPECT_FALSE(pane.arr[id].visible);
    EXPECT_TRUE(zeile->isHidden());
    // The flag holds through the next layout.
    pane.Layout(-1, nullptr);
    EXPECT_TRUE(zeile->isHidden());
    pane.VisibleElement(&text, true);
    EXPECT_FALSE(zeile->isHidden());
}

TEST_F(RechtsLayout, EnableElementOnALabelledSwitchGreysLabelAndSwitch)
{
    // This local variable hides the fixture's member of the same name. The layout permission held
    // by that member stays in force.
    bool an = true;
    pane.AddStdSwitch(QStringLiteral("Automatisch"), &an, {}, eRechtsCtrlEinstellungenMitte, false);
    const int32_t id = pane.GetLastID();
    bauen();
    auto *sw = mitTag<TToggleSwitch>(id + 1);
    ASSERT_NE(sw, nullptr);
    auto *zeile = qobject_cast<TGridZeilePanel *>(sw->parentWidget());
    ASSERT_NE(zeile, nullptr);
    QWidget *label = nullptr;
    // The row panel may hold several lines. The one with the switch in column 1 is searched, and
    // column 0 of that line is its label.
    for (int32_t z = 0; z < zeile->Zeilen(); ++z)
        if (zeile->Zelle(z, 1) == sw)
            label = zeile->Zelle(z, 0);
    // The label column depends on the layout scheme. Without it there is no label to grey out, so
    // the test is skipped and not failed.
    if (pane.arr[id].Feldtyp != eRechtsCtrlLabelSwitch)
        GTEST_SKIP() << "the switch has no label column in this scheme";
    ASSERT_NE(label, nullptr);
    pane.EnableElement(&an, false);
    EXPECT_FALSE(pane.arr[id].enabled);
    EXPECT_FALSE(sw->isEnabled());
    EXPECT_FALSE(label->isEnabled());
}

TEST_F(RechtsLayout, CheckListItemsAreEnabledAndHiddenByCaption)
{
    QString wert;
    pane.AddStdCheckListBox(QString(), &wert, {}, 2, eRechtsCtrlEinstellungenMitte);
    const int32_t id = pane.GetLastID();
    for (const char *c : {"A", "B", "C"})
        pane.AddStdCheckListBoxItem(id, QString::fromLatin1(c), false, true, true);
    bauen();
    // Building creates an empty list box; its three items appear only with this call.
    pane.DatenInForm();
    auto *l = mitTag<TqvCheckListBox>(id + 1);
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(l->count(), 3);

    pane.EnableChecklistboxElement(&wert, QStringLiteral("B"), false);
    // One character per item in the order of adding: B is the second, so "111" becomes "101". The
    // control is updated at once.
    EXPECT_EQ(pane.arr[id].itemenabled, QStringLiteral("101"));
    EXPECT_FALSE(l->item(1)->flags() & Qt::ItemIsEnabled);
    EXPECT_TRUE(l->item(2)->flags() & Qt::ItemIsEnabled);

    // Only marked: the list keeps its items until it is refilled.
    pane.VisibleChecklistboxElement(&wert, QStringLiteral("C"), false, false);
    EXPECT_EQ(pane.arr[id].itemvisible, QStringLiteral("110"));
    EXPECT_EQ(l->count(), 3);
    // A hidden item still takes its enabled state for later.
    pane.EnableChecklistboxElement(&wert, QStringLiteral("C"), false);
    EXPECT_EQ(pane.arr[id].itemenabled, QStringLiteral("100"));

    // The last argument asks for a refill. Hiding A as well turns "110" into "010", so only B
    // remains.
    pane.VisibleChecklistboxElement(&wert, QStringLiteral("A"), false, true);
    EXPECT_EQ(pane.arr[id].itemvisible, QStringLiteral("010"));
    ASSERT_EQ(l->count(), 1);
    EXPECT_EQ(l->item(0)->text(), QStringLiteral("B"));
    // After the refill, rows no longer match string positions: B is in row 0 but keeps position 1,
    // where "100" says disabled. The refill has to look up the state by position and not by row.
    EXPECT_FALSE(l->item(0)->flags() & Qt::ItemIsEnabled);
}

TEST_F(RechtsLayout, ByIdOnAnUnbuiltElementSetsOnlyItsFlag)
{
    bool zusatz = false;
    pane.AddStdGruppe(QStringLiteral("Erweitert"), QString(), false, {}, QString(),
                      eRechtsCtrlFeldtypNone, &zusatz, {});
    pane.AddStdLabel(QStringLiteral("Im Inneren"), eRechtsCtrlEinstellungenMitte);
    const int32_t innen = pane.GetLastID();
    pane.AddStdEndGruppe();
    pane.AddStdLabel(QStringLiteral("Draussen"), eRechtsCtrlEinstellungenMitte);
    const int32_t draussen = pane.GetLastID();
    bauen();
    ASSERT_EQ(mitTag<QLabel>(innen + 1), nullptr) << "a closed group builds no content";
    auto *label = mitTag<QLabel>(draussen + 1);
    ASSERT_NE(label, nullptr);

    // The group is closed, so there is no control to hide. The flag must be kept in the list
    // without an attempt to reach a widget.
    pane.VisibleElementByID(innen, false, false);
    EXPECT_FALSE(pane.arr[innen].visible);
    EXPECT_EQ(mitTag<QLabel>(innen + 1), nullptr);

    pane.VisibleElementByID(draussen, false, true);
    EXPECT_FALSE(pane.arr[draussen].visible);
    EXPECT_TRUE(label->isHidden());
    pane.EnableElementByID(draussen, false, false);
    EXPECT_FALSE(label->isEnabled());

    // Id 0 is the placeholder and an id past the list matches nothing.
    const QVector<TRechtsCtrlRec> vorher = pane.arr;
    pane.VisibleElementByID(0, false, false);
    // The valid ids end at size() - 1, so this is the first id past the list.
    pane.EnableElementByID(int32_t(pane.arr.size()), false, false);
    EXPECT_EQ(pane.arr[0].visible, vorher[0].visible);
    EXPECT_EQ(pane.arr.size(), vorher.size());

    // This variant changes the list entry only and sets both visibility flags, the element's own
    // and nZusVisible.
    pane.VisibleElementByIDinArr(innen, true, false);
    EXPECT_TRUE(pane.arr[innen].visible);
    EXPECT_TRUE(pane.arr[innen].nZusVisible);
}

TEST_F(RechtsLayout, GroupLayoutTouchesOnlyThatGroupsPanel)
{
    bool zusatz = false;
    pane.AddStdLabel(QStringLiteral("Draussen"), eRechtsCtrlEinstellungenMitte);
    const int32_t draussen = pane.GetLastID();
    pane.AddStdGruppe(QStringLiteral("Erweitert"), QString(), false, {}, QString(),
                      eRechtsCtrlFeldtypNone, &zusatz, {});
    const int32_t gruppe = int32_t(pane.arr.size()) - 1;
    pane.AddStdLabel(QStringLiteral("Im Inneren"), eRechtsCtrlEinstellungenMitte);
    const int32_t innen = pane.GetLastID();
    pane.AddStdEndGruppe();
    bauen();
    // The first build skipped the content of the closed group. Building with the marker's id
    // creates just that content, so both labels exist for the comparison.
    pane.Aufbau(gruppe, nullptr, false);
    auto *aussen = mitTag<QLabel>(draussen + 1);
    auto *drin = mitTag<QLabel>(innen + 1);
    ASSERT_TRUE(aussen && drin);
    // The flags are written directly into the list, bypassing VisibleElement, so a control can
    // only be hidden by a following layout.
    pane.arr[draussen].visible = false;
    pane.arr[innen].visible = false;
    pane.Layout(gruppe, nullptr);
    EXPECT_FALSE(aussen->isHidden()) << "outside the group: untouched";
    EXPECT_TRUE(drin->isHidden());
    pane.Layout(-1, nullptr);
    EXPECT_TRUE(aussen->isHidden());
}

TEST_F(RechtsLayout, HidingAGroupButtonsSwitchKeepsTheButton)
{
    bool an = false;
    pane.AddStdGruppe(QStringLiteral("Mit Schalter"), QString(), false, {}, QString(),
                      eRechtsCtrlSwitch, &an, {});
    // The group's marker is the last entry here, so its button is the one before it.
    const int32_t btn = int32_t(pane.arr.size()) - 2;
    ASSERT_EQ(pane.arr[btn].Feldattribut, eRechtsCtrlGruppeBtn);
    pane.AddStdEndGruppe();
    bauen();
    auto *sw = mitTag<TToggleSwitch>(btn + 1);
    ASSERT_NE(sw, nullptr);
    // The switch and the button panel share one tag and are told apart by their type alone.
    auto *leiste = mitTag<TGruppeBtnPanel>(btn + 1);
    pane.VisibleElement(&an, false);
    // Hiding by the switch's variable concerns only the extra control: nZusVisible marks it as
    // hidden while the button's own visible flag stays true.
    EXPECT_TRUE(pane.arr[btn].nZusVisible);
    EXPECT_TRUE(pane.arr[btn].visible);
    EXPECT_TRUE(sw->isHidden());
    pane.Layout(-1, nullptr);
    EXPECT_TRUE(sw->isHidden()) << "the layout keeps the switch hidden";
    ASSERT_NE(leiste, nullptr);
    EXPECT_FALSE(leiste->isHidden()) << "the button itself stays";
}

TEST_F(RechtsLayout, ChapterSwitchByIdCallsTheChapterButtonOnce)
{
    bool zusatz = false;
    pane.AddStdKapitel(QStringLiteral("Kapitel"), true, QString(), eRechtsCtrlFeldtypNone, &zusatz,
                       {}, eRechtsCtrlEinstellungenMitte, true);
    const int32_t btn = int32_t(pane.arr.size()) - 1;
    ASSERT_EQ(pane.arr[btn].Feldattribut, eRechtsCtrlKapitelBtn);
    bauen();
    QList<QObject *> geklickt;
    pane.Handler.insert(QStringLiteral("KapitelSchalterOnClick"),
                        [&](QObject *o) { geklickt << o; });
    pane.KapitelEinAus(0);
    // Id 0 is the placeholder and belongs to no chapter, so no handler may be called.
    EXPECT_TRUE(geklickt.isEmpty());
    pane.KapitelEinAus(btn);
    pane.KapitelEinAus(btn);
    // Two calls give exactly two clicks, so each call reaches the button's handler once.
    ASSERT_EQ(geklickt.size(), 2);
    EXPECT_EQ(geklickt[0]->property("Tag").toInt(), btn + 1);
    // The sender carries the element's tag but is not a QAbstractButton, so a handler must not
    // count on button methods.
    EXPECT_FALSE(qobject_cast<QAbstractButton *>(geklickt[0]));
    EXPECT_FALSE(pane.panelrechtslocked);
}

} // namespace rechtslayout_test
