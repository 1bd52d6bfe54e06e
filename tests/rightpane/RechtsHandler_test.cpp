// Colour and font fields, the combo wheel, hover reset, the left menu, the large info
// browser, SVG sizing, the inner width and the link gear.
#include "rightpane/rechtstest.h"
#include "platform/shell.h"
#include "rightpane/RechtsCtrl.h"
#include "rightpane/RechtsWidgets.h"
#include "base/LayoutTypen.h"
#include "ui/LinksMenue.h"
#include "ui/qvPaintPanel.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QUrl>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace rechtshandler_test {

using qdrechtstest::MitSetups;

// Stands in for a real settings form. Its store hook does nothing, so in these tests a changed
// value reaches its variable only through an explicit DatenAusForm.
class Form : public TqvForm
{
public:
    std::function<void()> init;
    void DoFormInitRechtsCtrl() override
    {
        if (init)
            init();
    }
    void DoFormSpeichereRechtsCtrl(bool) override {}
};

class RechtsHandler : public testing::Test
{
protected:
    // The replaced LayoutErlaubt answers true as long as the fixture lives. The members are
    // complete before this body runs, so the form has its 1000 by 800 size before Show works with
    // it.
    RechtsHandler() : an(qdrechts::LayoutErlaubt().scoped([] { return true; }))
    {
        form.resize(1000, 800);
        pane.Show(false, false);
    }
    // The member order matters. The pane keeps a pointer to the form and is therefore declared
    // after it, which also destroys it first. The setups and the layout permission come before
    // both and outlive them.
    MitSetups setups;
    qdbase::Seam<bool()>::Scoped an;
    Form form;
    TRechtsCtrlInterface pane{&form};

    // Runs the three steps over the whole list (-1) in their needed order: Aufbau creates the
    // controls, DatenInForm fills them from the variables and Layout sizes them. Elements added
    // after this call have no controls yet.
    void bauen()
    {
        pane.Aufbau(-1, nullptr, false);
        pane.DatenInForm();
        pane.Layout(-1, nullptr);
    }
    // The painted panel of element id with the given caption text.
    TqvPaintPanel *feld(int32_t id, const char *text) const
    {
        // Tags are shifted by one against element ids, so element 1 is found under Tag 2. Tag and
        // caption must both match, and the first hit wins; without a hit the caller gets nullptr
        // and has to assert on it.
        for (auto *k : pane.Form_SplitViewRechtsInner->findChildren<TqvPaintPanel *>())
            if (k->property("Tag").toInt() == id + 1 &&
                k->property("Caption").toString() == QLatin1String(text))
                return k;
        return nullptr;
    }
};

TEST_F(RechtsHandler, ColourFieldTakesTheChosenColourOnlyWhenConfirmed)
{
    uint32_t farbe = 0x00FF00;
    QList<QObject *> klicks;
    pane.AddStdFarbfeld(
        QStringLiteral("Farbe"), &farbe, [&](QObject *o) { klicks << o; },
        eRechtsCtrlEinstellungenMitte);
    const int32_t id = pane.GetLastID();
    bauen();
    TqvPaintPanel *p = feld(id, "Farbfeld");
    ASSERT_NE(p, nullptr);

    uint32_t angeboten = 0;
    {
        // This dialog overwrites its colour argument and still returns false. It shows that the
        // return value alone decides, not whether the argument changed. The inner block ends the
        // replacement before the confirming dialog is installed.
        auto abbruch = qdrechts::FarbDialog().scoped([&](uint32_t &c) {
            angeboten = c;
            c = 0x123456;
            return false;
        });
        pane.FarbfeldOnClick(p);
    }
    EXPECT_EQ(angeboten, 0x00FF00u) << "the dialog starts with the field's colour";
    EXPECT_TRUE(klicks.isEmpty());
    // Reading the form back after the cancel checks the colour held by the field too. Looking at
    // the variable alone would miss a field that had quietly kept 0x123456.
    pane.DatenAusForm();
    EXPECT_EQ(farbe, 0x00FF00u) << "cancel changes nothing";

    auto ok = qdrechts::FarbDialog().scoped([](uint32_t &c) {
        c = 0x123456;
        return true;
    });
    pane.FarbfeldOnClick(p);
    // One click in total: the cancelled call reported none, and the confirmed one passes the
    // painted panel itself as the sender.
    ASSERT_EQ(klicks.size(), 1);
    EXPECT_EQ(klicks[0], p);
    EXPECT_EQ(farbe, 0x00FF00u) << "the variable follows only with DatenAusForm";
    pane.DatenAusForm();
    EXPECT_EQ(farbe, 0x123456u);
}

TEST_F(RechtsHandler, FontFieldOffersItsFontAndTakesTheChoice)
{
    // The string holds name, size, style letters and colour, separated by semicolons.
    // "Arial;12;b;255" thus means Arial, size 12, bold, colour 255; an empty third part means no
    // style.
    QString mit = QStringLiteral("Arial;12;b;255"), ohne = QStringLiteral("Arial;10;;0");
    int klicksMit = 0, klicksOhne = 0;
    pane.AddStdSchriftfeld(
        QStringLiteral("Mit"), &mit, true, [&](QObject *) { ++klicksMit; },
        eRechtsCtrlEinstellungenMitte);
    const int32_t idMit = pane.GetLastID();
    pane.AddStdSchriftfeld(
        QStringLiteral("Ohne"), &ohne, false, [&](QObject *) { ++klicksOhne; },
        eRechtsCtrlEinstellungenMitte);
    const int32_t idOhne = pane.GetLastID();
    bauen();
    TqvPaintPanel *pMit = feld(idMit, "Beispieltext");
    TqvPaintPanel *pOhne = feld(idOhne, "Beispieltext");
    ASSERT_TRUE(pMit && pOhne);

    struct Angebot
    {
        QString name;
        int32_t groesse = 0;
        uint8_t stil = 0;
        uint32_t farbe = 0;
        bool mitFarbe = false;
    } gesehen;
    // The dialog captures this flag by reference, so setting it to true later turns the same
    // replacement from cancelling into confirming.
    bool bestaetigen = false;
    // Records what was offered before overwriting all four values. Since it overwrites them on a
    // cancel as well, the checks after the first call prove that the handler drops the changes
    // when false comes back.
    auto dialog = qdrechts::SchriftDialog().scoped(
        [&](QString &n, int32_t &g, uint8_t &s, uint32_t &f, TqvForm *, bool mf) {
            gesehen = {n, g, s, f, mf};
            n = QStringLiteral("Courier New");
            g = 14;
            s = fsItalic | fsUnderline;
            f = 0x0000FF;
            return bestaetigen;
        });
    // Sizes pass through whole screen values, so 12 may not come back as exactly 12 at every
    // scale. The expectation makes the same trip to the screen and back instead of assuming a
    // lossless conversion.
    const int zurueck12 =
        form.Screen2WertX(form.Wert2ScreenX(12, true, eFontFaktorFont), true, eFontFaktorFont);

    pane.SchriftfeldOnClick(pMit);
    EXPECT_EQ(gesehen.name, QStringLiteral("Arial"));
    EXPECT_EQ(gesehen.groesse, zurueck12) << "the size as a design value";
    EXPECT_EQ(gesehen.stil, fsBold);
    EXPECT_EQ(gesehen.farbe, 255u);
    EXPECT_TRUE(gesehen.mitFarbe);
    EXPECT_EQ(klicksMit, 0) << "cancelled";
    EXPECT_TRUE(pMit->font().bold());

    pane.SchriftfeldOnClick(pOhne);
    EXPECT_FALSE(gesehen.mitFarbe) << "colour only with MitFarbe";

    bestaetigen = true;
    pane.SchriftfeldOnClick(pMit);
    EXPECT_EQ(klicksMit, 1);
    EXPECT_EQ(klicksOhne, 0) << "only the field of the clicked variable";
    EXPECT_EQ(pMit->font().family(), QStringLiteral("Courier New"));
    EXPECT_EQ(pMit->font().pointSize(), form.Wert2ScreenX(14, true, eFontFaktorFont));
    EXPECT_TRUE(pMit->font().italic());
    EXPECT_TRUE(pMit->font().underline());
    EXPECT_FALSE(pMit->font().bold());
    pane.DatenAusForm();
    const int zurueck14 =
        form.Screen2WertX(form.Wert2ScreenX(14, true, eFontFaktorFont), true, eFontFaktorFont);
    // The stored size has made the screen round trip as well. Italic and underline appear as "iu",
    // the earlier "b" is gone, and the dialog's 0x0000FF is written in decimal as 255.
    EXPECT_EQ(mit, QStringLiteral("Courier New;%1;iu;255").arg(zurueck14));
    // Only the name part is compared, because the size of the untouched field is also subject to
    // the conversion.
    EXPECT_EQ(ohne.section(QLatin1Char(';'), 0, 0), QStringLiteral("Arial"));
}

TEST_F(RechtsHandler, WheelOverABuiltComboScrollsTheBoxNotTheCombo)
{
    int32_t wahl = 0;
    pane.AddStdComboauswahl(QStringLiteral("Wahl"), QStringLiteral("A,B,C"), &wahl, {},
                            eRechtsCtrlEinstellungenMitte);
    const int32_t id = pane.GetLastID();
    bauen();
    auto *combo = qdrechtstest::mitTag<QComboBox>(pane, id + 1);
    ASSERT_NE(combo, nullptr);
    QScrollBar *bar = pane.Form_ScrollboxRechtsEinstellungenBox->verticalScrollBar();
    // The range is set by hand so that the box can scroll even though a single combo would not
    // fill it.
    bar->setRange(0, 1000);
    bar->setValue(0);
    const int vorher = combo->currentIndex();
    // An angle of -120 is one wheel notch downwards. A plain QComboBox would move to its next
    // entry on it, so an unchanged index shows that the event was taken away from the combo.
    QWheelEvent rad(QPointF(5, 5), combo->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(combo, &rad);
    EXPECT_EQ(combo->currentIndex(), vorher);
    EXPECT_GT(bar->value(), 0);
}

TEST_F(RechtsHandler, ComboWheelFindsTheScrollBoxUpToSixLevelsAndIsAlwaysHandled)
{
    // Nesting below the box's inner widget: levels counted from the combo's parent, the box's
    // viewport not counted.
    for (const auto &[tiefe, scrollt] :
         std::initializer_list<std::pair<int, bool>>{{1, true}, {5, true}, {6, false}}) {
        QScrollArea box;
        box.resize(100, 100);
        QWidget *innen = new QWidget;
        box.setWidget(innen);
        QWidget *p = innen;
        // Adds tiefe - 1 wrappers below the inner widget. With tiefe 5 there are four wrappers
        // plus the inner widget, which makes the box the sixth level and still found; with tiefe 6
        // it is the seventh and stays unscrolled.
        for (int i = 1; i < tiefe; ++i)
            p = new QWidget(p);
        auto *combo = new QComboBox(p);
        combo->addItems({QStringLiteral("A"), QStringLiteral("B")});
        box.verticalScrollBar()->setRange(0, 500);
        bool handled = false;
        pane.ComboOnMouseWheel(combo, -120, handled);
        EXPECT_TRUE(handled) << tiefe;
        EXPECT_EQ(box.verticalScrollBar()->value() > 0, scrollt) << tiefe;
    }
    // A combo without a parent has no box to scroll. The event must still be reported as handled,
    // since otherwise the wheel would change the combo's selection.
    QComboBox allein;
    bool handled = false;
    pane.ComboOnMouseWheel(&allein, 120, handled);
    EXPECT_TRUE(handled);
}

TEST_F(RechtsHandler, EnteringAnAreaResetsButtonsStillDrawnHovered)
{
    QList<QObject *> verlassen;
    // Panels name their handlers by string: the OnMouseLeave property holds "Verlassen", and the
    // pane looks that key up in Handler. Recording the senders shows which panels were reset.
    pane.Handler.insert(QStringLiteral("Verlassen"), [&](QObject *o) { verlassen << o; });
    QWidget stapel;
    auto kind = [&](TqvPaintPanel *p, enumPaintPanelMuster m, enumFarbNr nr) {
        p->SetMusterPrim(m);
        p->ListItemAktivFarbNr = nr;
        p->setProperty("OnMouseLeave", QStringLiteral("Verlassen"));
        return p;
    };
    // Of the six panels only this one and kAktiv meet all the conditions: a group or chapter
    // button, a direct child of the entered area, drawn with the active pattern and without the
    // active colour number. The others each miss one condition.
    auto *gAktiv = kind(new TGruppeBtnPanel(&stapel), ePaintPListItemAktiv, eFarbNrNone);
    kind(new TGruppeBtnPanel(&stapel), ePaintPListItem, eFarbNrNone);
    auto *kAktiv = kind(new TKapitelBtnPanel(&stapel), ePaintPListItemAktiv, eFarbNrNone);
    kind(new TKapitelBtnPanel(&stapel), ePaintPListItemAktiv, eFarbNrAktiv); // open chapter
    kind(new TqvPaintPanel(&stapel), ePaintPListItemAktiv, eFarbNrNone);
    auto *tiefer = new QWidget(&stapel);
    kind(new TGruppeBtnPanel(tiefer), ePaintPListItemAktiv, eFarbNrNone); // not a child
    pane.BereichOnMouseEnter(&stapel);
    // The list comparison checks the order too: the panels are left in the order in which they
    // were added to the area.
    EXPECT_EQ(verlassen, (QList<QObject *>{gAktiv, kAktiv}));
}

TEST_F(RechtsHandler, LeftMenuClicksTheControlAtTheChosenPosition)
{
    QList<QObject *> geklickt;
    pane.Handler.insert(QStringLiteral("Klick"), [&](QObject *o) { geklickt << o; });
    QWidget oben;
    // The handler goes from the area stored in erstgruppe to the stack inside it and then to the
    // stack's child at the chosen position, so the test needs both widget levels.
    auto *stapel = new QWidget(&oben);
    QList<QWidget *> kinder;
    for (int i = 0; i < 3; ++i) {
        kinder << new QWidget(stapel);
        kinder.last()->setProperty("OnClick", QStringLiteral("Klick"));
    }
    pane.erstgruppe[eRechtsCtrlEinstellungenMitte] = &oben;
    QWidget halter;
    pane.LinksMenue = new TqvLinksMenue(&halter);
    pane.LinksMenue->AuswahlNr_ = 2;
    pane.LinksMenueOnAuswahl(pane.LinksMenue);
    // Positions count from 0. With three children, 2 is the last valid one and 3 lies just past
    // the end, where nothing may be clicked.
    pane.LinksMenue->AuswahlNr_ = 3;
    pane.LinksMenueOnAuswahl(pane.LinksMenue);
    EXPECT_EQ(geklickt, QList<QObject *>{kinder[2]});
    // The menu belongs to halter, which is destroyed when this test body ends, while the pane
    // belongs to the fixture and lives on. The pointer is therefore cleared here.
    pane.LinksMenue = nullptr;
}

TEST_F(RechtsHandler, LargeInfoButtonOpensTheInfoFileWhenThereIsOne)
{
    QStringList urls;
    qdplatform::shell::setUrlOpener([&](const QUrl &u) {
        urls << u.toString();
        return true;
    });
    ASSERT_NE(pane.Form_ButtonRechtsInfosGross, nullptr);
    pane.Infodatei.clear();
    pane.Form_ButtonRechtsInfosGross->click();
    EXPECT_TRUE(urls.isEmpty());
    pane.Infodatei = QStringLiteral("https://www.example.org/info.html");
    pane.Form_ButtonRechtsInfosGross->click();
    // The opener is global and captures the local list by reference, so it has to be removed
    // before the list goes out of scope.
    qdplatform::shell::setUrlOpener({});
    EXPECT_EQ(urls, QStringList{QStringLiteral("https://www.example.org/info.html")});
}

TEST_F(RechtsHandler, SvgPictureTakesItsScaledNaturalWidth)
{
    QWidget halter;
    auto *svg = new TSVGImage(&halter);
    svg->Daten = QByteArrayLiteral("<svg xmlns='http://www.w3.org/2000/svg' width='40' "
                                   "height='20'><rect width='40' height='20'/></svg>");
    // The starting width of 300 is deliberately far from the picture's natural 40, so the width
    // below can only come from the measuring.
    svg->resize(300, 20);
    pane.SVGBildGroesse(svg);
    EXPECT_EQ(svg->width(), pane.WertSkal(form.Wert2ScreenX(40, false, eFontFaktorUndef)));
    EXPECT_EQ(svg->property("Align").toString(), QStringLiteral("alLeft"));
    EXPECT_TRUE(svg->property("Proportional").toBool());

    const int normal = svg->width();
    // The form's height feeds the pane's scale factor. After the resize the picture has to be
    // measured again, because its width does not follow by itself; the same 40 units then give a
    // wider result.
    form.resize(1000, form.Wert2ScreenX(1300, false, eFontFaktorHeight));
    ASSERT_DOUBLE_EQ(pane.PaneFaktor(), 1.2) << "a tall form enlarges the pane";
    pane.SVGBildGroesse(svg);
    EXPECT_EQ(svg->width(), pane.WertSkal(form.Wert2ScreenX(40, false, eFontFaktorUndef)));
    EXPECT_GT(svg->width(), normal);

    auto *leer = new TSVGImage(&halter);
    leer->resize(55, 20);
    pane.SVGBildGroesse(leer);
    EXPECT_EQ(leer->width(), 55) << "no picture, nothing to measure";
}

// Not based on the fixture, whose constructor calls Show and so creates the middle area. The
// estimate is only used while that area is missing.
TEST(RechtsInnenbreite, EstimateFromTheOwnerFormUntilTheMiddleAreaExists)
{
    MitSetups setups;
    Form form;
    TRechtsCtrlInterface pane(&form);
    ASSERT_EQ(pane.Form_PanelRechtsEinstellungenMitteInner, nullptr);
    const int klein = form.Wert2ScreenX(400, false, eFontFaktorWidth);
    const int gross = form.Wert2ScreenX(1000, false, eFontFaktorWidth);

    // A quarter of klein * 2 is half of klein, so the lower limit applies and 95 percent of klein
    // remain. At klein * 8 the quarter is klein * 2 and counts unchanged.
    form.resize(klein * 2, 600); // a quarter is less than 400 design units
    EXPECT_EQ(pane.getinnerwidth(), qRound(klein * 0.95));
    form.resize(klein * 8, 600);
    EXPECT_EQ(pane.getinnerwidth(), qRound(klein * 2 * 0.95));

    // In this mode the share is three quarters with an upper limit: of gross * 2 that would be 1.5
    // times gross, which is cut back to gross.
    pane.istMinMax = 1;
    form.resize(gross * 2, 600); // three quarters exceed 1000 design units
    EXPECT_EQ(pane.getinnerwidth(), qRound(gross * 0.95));
    ASSERT_GT(gross, 751);
    // Three quarters of 1002 are 751.5, and the fraction is dropped before the 95 percent are
    // taken. Rounding up to 752 would give 714 instead of 713. The assertion above makes sure that
    // the upper limit does not interfere.
    form.resize(1002, 600); // 751 * 0.95 = 713.45
    EXPECT_EQ(pane.getinnerwidth(), 713);

    pane.istMinMax = 0;
    auto an = qdrechts::LayoutErlaubt().scoped([] { return true; });
    pane.Show(false, false);
    ASSERT_NE(pane.Form_PanelRechtsEinstellungenMitteInner, nullptr);
    // Once the area exists its real width is returned as it is, without the 95 percent.
    pane.Form_PanelRechtsEinstellungenMitteInner->resize(321, 50);
    EXPECT_EQ(pane.getinnerwidth(), 321);
}

TEST_F(RechtsHandler, LinkGearOpensTheTiedGroupFromEachOfItsParts)
{
    bool a = false, b = false;
    pane.AddStdGruppe(QStringLiteral("Ziel"), QStringLiteral("ZK"), false, {}, QString(),
                      eRechtsCtrlFeldtypNone, nullptr, {});
    const int32_t gruppe = pane.GetLastID();
    pane.AddStdCheckbox(QStringLiteral("Drin"), &a, {}, false, eRechtsCtrlEinstellungenMitte, 0);
    pane.AddStdEndGruppe();
    pane.AddStdLabelCheckbox(QStringLiteral("Mit Zahnrad"), QStringLiteral("an"), &b, {},
                             eRechtsCtrlEinstellungenMitte);
    const int32_t el = pane.GetLastID();
    pane.AddGruppenSchalter(el, gruppe);
    bauen();

    TqvPaintPanel *gear = nullptr;
    // The gear panel and the button inside it are told apart by type, as both are later used as
    // senders. The button is filtered out here and fetched as a child of the panel.
    for (auto *p : pane.Form_ScrollboxRechtsEinstellungenBox->findChildren<TqvPaintPanel *>())
        if (p->property("OnClick").toString() == QLatin1String("VerknuepfungOnClick") &&
            !qobject_cast<TqvVirtButton *>(p))
            gear = p;
    ASSERT_NE(gear, nullptr);
    auto *knopf = gear->findChild<TqvVirtButton *>();
    ASSERT_NE(knopf, nullptr);

    auto geoeffnet = [&] { return pane.Navigation().aktgruppencaption == QLatin1String("Ziel"); };
    pane.VerknuepfungOnClick(new QWidget(gear)); // another kind of sender opens nothing
    EXPECT_FALSE(geoeffnet());

    for (QObject *sender : std::initializer_list<QObject *>{gear, knopf}) {
        // Closes the group again before each sender. Without this the second pass would succeed on
        // the state left by the first.
        pane.OeffneGruppeManuell(-1);
        ASSERT_FALSE(geoeffnet());
        pane.VerknuepfungOnClick(sender);
        EXPECT_TRUE(geoeffnet()) << sender->metaObject()->className();
        // The navigation keeps the full caption "Ziel" while the header shows the short one, "ZK".
        EXPECT_EQ(pane.Form_PanelRechtsEinstellungenHeader_L->text(), QStringLiteral("ZK"));
    }
}

// A marker keeps its state word alone ("auf,Kurz" is split on Add), so a group whose marker
// says "auf" opens with every full layout and one saying "zu" does not.
TEST_F(RechtsHandler, GroupMarkedOpenIsOpenedByTheLayout)
{
    bool a = false;
    pane.AddStdGruppe(QStringLiteral("Offen"), QStringLiteral("OK"), false, {}, QString(),
                      eRechtsCtrlFeldtypNone, nullptr, {});
    const int32_t btn = pane.GetLastID();
    pane.AddStdCheckbox(QStringLiteral("Drin"), &a, {}, false, eRechtsCtrlEinstellungenMitte, 0);
    pane.AddStdEndGruppe();
    bauen();
    EXPECT_TRUE(pane.Navigation().aktgruppencaption.isEmpty()) << "declared closed";

    pane.AddStdGruppeLink(QStringLiteral("Link"), QStringLiteral("LK"), true, {});
    // A group adds two entries, first its button and directly after it the marker. GetLastID
    // returns the button, so the marker is one further on.
    const int32_t marker = pane.GetLastID() + 1;
    ASSERT_EQ(pane.arr[marker].Feldattribut, eRechtsCtrlGruppe);
    EXPECT_EQ(pane.arr[marker].Zusatz, QStringLiteral("auf"));
    EXPECT_EQ(pane.arr[marker].CaptionKurz, QStringLiteral("LK"));

    // Only the marker's state word changes here, and no new Aufbau is requested. The following
    // full layout alone has to notice "auf" and open the group.
    pane.ChangeZusatzinArr(btn + 1, QStringLiteral("auf"));
    pane.Layout(-1, nullptr);
    EXPECT_EQ(pane.Navigation().aktgruppencaption, QStringLiteral("Offen"));
    EXPECT_EQ(pane.Form_PanelRechtsEinstellungenHeader_L->text(), QStringLiteral("OK"));
}

} // namespace rechtshandler_test
