/*
 * Checks the shared look of the windows: stored colours, grid row colours, style names, window
 * placement, and the layout of menus, titles, lists and scaled forms. Much of this depends on
 * global state, namely the colour scheme, oSetups, a highlight colour and the desktop rectangle.
 * Tests replace these for a block and put them back through objects such as Schema and MitSetups,
 * or by hand in one place. Widgets are built in memory and never shown, so a few tests set ranges
 * or run the layout themselves.
 */
#include "ui/qvForm.h"
#include "data/oSetups.h"
#include "ui/Grafik.h"
#include "ui/GridZeichner.h"
#include "ui/LayoutBasis.h"
#include "ui/ScreenSS.h"
#include "ui/qvBitBtn.h"
#include "ui/qvPanel.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QToolButton>
#include <vector>
#include <gtest/gtest.h>
#include <memory>

namespace layoutbasis_test {

namespace {

// Holds a colour scheme for the enclosing block. Objects may be nested: the inner one is destroyed
// first and restores the outer scheme, then the outer one restores the value found at the start.
struct Schema
{
    explicit Schema(int32_t s) : alt_(qdui::layoutWerte().FarbschemaIntern)
    {
        qdui::layoutWerte().FarbschemaIntern = s;
    }
    ~Schema() { qdui::layoutWerte().FarbschemaIntern = alt_; }
    int32_t alt_;
};

// Two monitors of 1920 x 1080 side by side.
QRect zweiMonitore()
{
    return QRect(0, 0, 3840, 1080);
}

// Gives a test its own settings object behind the global oSetups. The destructor puts the old
// pointer back before the unique_ptr member frees the object, so the global does not point to
// freed memory.
struct MitSetups
{
    MitSetups() : setups(std::make_unique<ToSetups>()), vorher(oSetups) { oSetups = setups.get(); }
    ~MitSetups() { oSetups = vorher; }
    std::unique_ptr<ToSetups> setups;
    ToSetups *vorher;
};

} // namespace

// The lowest byte is red: 0x02C9780C holds red 0x0C = 12, green 0x78 = 120 and blue 0xC9 = 201.
// The top byte 0x02 is dropped when the colour is converted, and the way back does not add it
// again.
TEST(ToGrafik, StoredColoursAreBgrWithPaletteFlag)
{
    EXPECT_EQ(ToGrafik::ZuQColor(0x322525), QColor(0x25, 0x25, 0x32));
    EXPECT_EQ(ToGrafik::ZuQColor(0x02C9780C), QColor(12, 120, 201));
    EXPECT_EQ(ToGrafik::ColorToRGB(0x02123456), 0x123456u);
    EXPECT_EQ(ToGrafik::VonQColor(QColor(12, 120, 201)), 0xC9780Cu);
    EXPECT_EQ(ToGrafik::RGB(87, 86, 86), 0x565657u);
}

TEST(ToGrafik, ReadableTextColour)
{
    struct Fall
    {
        uint32_t farbe, text;
    };
    // 0xFE7B43 and 0x0094F2 sum to 444 and 390, which would mean black by the sum rule, yet they
    // take white text. The last row shows that the first of them is still recognised with its flag
    // byte set.
    const Fall faelle[] = {{0x000000, clWhite}, {0xFFFFFF, clBlack},  {0x800000, clWhite},
                           {0x7F7F80, clWhite}, {0x7F8080, clBlack}, // sums 382 and 383
                           {0xFE7B43, clWhite}, {0x0094F2, clWhite},  {0x40AE53, clWhite},
                           {0xA97313, clWhite}, {0x02FE7B43, clWhite}};
    for (const Fall &f : faelle)
        EXPECT_EQ(ToGrafik::GetColorSchwarzWeiss_gc(f.farbe), f.text) << std::hex << f.farbe;
}

TEST(ToLayoutBasis, ColourSwitchWithoutStyleKeepsTheColour)
{
    const ToLayoutBasis &l = oLayoutBasis();
    EXPECT_FALSE(l.UseThemes());
    // The names of element and part would pick a style colour. With no style active the colour
    // passed in must come back for all of these pairs.
    const std::pair<const char *, const char *> paare[] = {{"Grid", "ZelleHighlight"},
                                                           {"Seite", "Top"},
                                                           {"Toolbar", "Hintergrund"},
                                                           {"Menu", "Highlight"},
                                                           {"Menu", "ItemNormal"}};
    for (auto [e, t] : paare)
        EXPECT_EQ(l.ColorSwitch_gc(0x123456, e, t), 0x123456u) << e << " " << t;
    EXPECT_EQ(l.VX7GridFooterpanelColor(), ToGrafik::RGB(87, 86, 86));
    EXPECT_EQ(l.VX7GridCaptionpanelColor(), ToGrafik::RGB(12, 120, 201));
    // Scheme 9 lies above the range 0 to 7 that the theme test runs through. It is handed back
    // unchanged and counts neither as night nor as contrast.
    Schema s(9);
    EXPECT_EQ(l.Farbschema(), 9);
    EXPECT_FALSE(l.Nacht());
    EXPECT_FALSE(l.Kontrast());
}

// The second argument says whether a background picture is present. White, black and navy have
// rules of their own, while 0xC0C0C0 is lightened by a percentage: 70 with a picture and 80
// without.
TEST(ToLayoutBasis, AlternateRowColour)
{
    EXPECT_EQ(ToLayoutBasis::GridWechselfarbe(clWhite, false),
              ToGrafik::GetSchattenHSL(clWhite, 0.93));
    // 255 * 0.93 = 237.15, which ends as 237 = 0xED in each channel.
    EXPECT_EQ(ToLayoutBasis::GridWechselfarbe(clWhite, false), 0xEDEDEDu);
    // Black cannot be shaded darker, so it is lifted instead, to 76 of 255 or about 30 percent of
    // the way to white.
    EXPECT_EQ(ToLayoutBasis::GridWechselfarbe(clBlack, false), 0x4C4C4Cu);
    EXPECT_EQ(ToLayoutBasis::GridWechselfarbe(clNavy, false),
              ToGrafik::GetColorProzent_gc(clNavy, -30));
    EXPECT_EQ(ToLayoutBasis::GridWechselfarbe(0xC0C0C0, true),
              ToGrafik::GetColorProzent_gc(0xC0C0C0, 70));
    // With a background picture white and black only shade.
    EXPECT_EQ(ToLayoutBasis::GridWechselfarbe(clWhite, true),
              ToGrafik::GetSchattenHSL(clWhite, 0.95));
    EXPECT_EQ(ToLayoutBasis::GridWechselfarbe(clBlack, true),
              ToGrafik::GetSchattenHSL(clBlack, 1.05));
    EXPECT_EQ(ToLayoutBasis::GridWechselfarbe(clNavy, true),
              ToGrafik::GetColorProzent_gc(clNavy, -30));
    EXPECT_EQ(ToLayoutBasis::GridWechselfarbe(0xC0C0C0, false),
              ToGrafik::GetColorProzent_gc(0xC0C0C0, 80));
}

TEST(ToLayoutBasis, GridRowColours)
{
    const ToLayoutBasis &l = oLayoutBasis();
    using G = ToGrafik;
    {
        Schema s(0);
        // Hover on the navy base: P(navy, 90).
        EXPECT_EQ(l.HighlightFarbe(false, true, false, false), G::GetColorProzent_gc(clNavy, 90));
        EXPECT_EQ(l.HighlightFarbe(true, true, false, false), clNavy);
        EXPECT_EQ(l.HighlightFarbe(false, true, false, true), clNavy);
        // The row number decides the fill of a normal row: odd rows are 0xEEEEEE, and even ones
        // depend on the scheme, white here.
        const GridZeilenFarben n = l.GetColorsGridRowDB(false, false, false, 1);
        EXPECT_EQ(n.rectbrushcolor, 0xEEEEEEu);
        EXPECT_EQ(n.fontcolor, 0x111111u);
        EXPECT_EQ(n.linepencolor, G::GetColorProzent_gc(clNavy, 40));
        EXPECT_FALSE(n.mitRahmen);
        EXPECT_EQ(l.GetColorsGridRowDB(false, false, false, 2).rectbrushcolor, 0xFFFFFFu);
        // The current row takes its colours from the base colour, not from the row number: the
        // fill is 15 percent lighter than navy and the frame 5 percent darker.
        const GridZeilenFarben c = l.GetColorsGridRowDB(true, false, false, 2);
        EXPECT_EQ(c.rectbrushcolor, G::GetColorProzent_gc(clNavy, 15));
        EXPECT_EQ(c.rectpencolor, G::GetColorProzent_gc(clNavy, -5));
        EXPECT_EQ(c.linepencolor, clNavy);
        EXPECT_EQ(c.fontcolor, clWhite);
    }
    {
        // Schema does not cover this global, so it is saved and restored by hand. Only EXPECT may
        // stand in between: an ASSERT would leave the test and pass the changed colour on to later
        // ones.
        const uint32_t alt = HGColorEingFensterHell_gc;
        HGColorEingFensterHell_gc = 0x00C000;
        Schema s(0);
        EXPECT_EQ(l.HighlightFarbe(false, true, false, false), G::GetColorProzent_gc(0x00C000, 50));
        // Night schemes darken the hover colour instead of lightening it. n ends together with s
        // in this block, and being the later one it restores scheme 0 first.
        Schema n(4);
        EXPECT_EQ(l.HighlightFarbe(false, true, false, false),
                  G::GetColorProzent_gc(0x00C000, -90));
        HGColorEingFensterHell_gc = alt;
    }
    {
        Schema s(5);
        EXPECT_EQ(l.GetColorsGridRowDB(false, false, false, 2).rectbrushcolor, 0x322525u);
        // In the night schemes the frame is derived from the finished fill and not from navy
        // itself, so a change to the fill also moves the frame.
        const GridZeilenFarben m = l.GetColorsGridRowDB(false, false, true, 1);
        EXPECT_EQ(m.rectbrushcolor, G::GetColorProzent_gc(clNavy, 5));
        EXPECT_EQ(m.rectpencolor, G::GetColorProzent_gc(m.rectbrushcolor, 60));
    }
    {
        Schema s(6);
        EXPECT_EQ(l.GetColorsGridRowDB(false, false, false, 2).rectbrushcolor, 0xF3F3F3u);
        // The contrast scheme uses plain navy for the current row, where scheme 0 lightens it by
        // 15.
        EXPECT_EQ(l.GetColorsGridRowDB(true, false, false, 2).rectbrushcolor, clNavy);
    }
    {
        Schema s(0);
        const ControllistFarben c = l.GetControllistColor();
        EXPECT_EQ(c.rectbrushcolorallg1, 0xEEEEEEu);
        // Navy lightened by 15 has the channels 38, 38 and 147. Their sum of 223 is below 383, so
        // white text reads on it and the current row must become darker, not lighter.
        EXPECT_EQ(c.rectbrushcolormark, G::GetColorProzent_gc(clNavy, 15));
        // White text reads on the marked colour: the current one is darkened by 60.
        EXPECT_EQ(c.rectbrushcolorcurrent, G::GetColorProzent_gc(c.rectbrushcolormark, -60));
        EXPECT_EQ(c.fontcolorcurrent, clWhite);
    }
}

TEST(ToLayoutBasis, WheelMovesOneStep)
{
    QScrollArea box;
    auto *inhalt = new QLabel;
    inhalt->setFixedSize(100, 2000);
    box.setWidget(inhalt);
    box.resize(150, 200);
    // The range is set by hand because the box is never shown and its own layout may not have run.
    // 1800 is the content height of 2000 less the 200 of the box.
    box.verticalScrollBar()->setRange(0, 1800);
    box.verticalScrollBar()->setSingleStep(20);
    box.verticalScrollBar()->setValue(100);
    // Only the sign of the delta counts: 120 and 1 both move up by one single step of 20, from 100
    // to 80 and then to 60. The -240 below goes down by one step as well, back to 80.
    for (int delta : {120, 1}) {
        bool handled = false;
        const int vorher = box.verticalScrollBar()->value();
        ToLayoutBasis::ScrollBoxMouseWheel(&box, delta, handled);
        EXPECT_TRUE(handled);
        EXPECT_EQ(box.verticalScrollBar()->value(), vorher - 20);
    }
    bool handled = false;
    ToLayoutBasis::ScrollBoxMouseWheel(&box, -240, handled);
    EXPECT_EQ(box.verticalScrollBar()->value(), 80);
}

TEST(ToLayoutBasis, WindowBoundsAreCorrectedOntoTheDesktop)
{
    auto d = TScreenSS::Desktop().scoped(zweiMonitore);
    struct Fall
    {
        QRect ein, aus;
    };
    // A window past the right edge is moved back by its width, 3840 - 800 = 3040, and likewise at
    // the bottom, 1080 - 600 = 480. Negative positions become 0, a size of 50 grows to the minimum
    // of 100, and a width above the desktop is cut to 3840 with the left edge at 0.
    const Fall faelle[] = {
        {QRect(100, 100, 800, 600), QRect(100, 100, 800, 600)},
        {QRect(4000, 100, 800, 600), QRect(3040, 100, 800, 600)},
        {QRect(3500, 900, 800, 600), QRect(3040, 480, 800, 600)},
        {QRect(-300, -50, 50, 50), QRect(0, 0, 100, 100)},
        {QRect(10, 10, 5000, 600), QRect(0, 10, 3840, 600)},
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(TScreenSS::KorrekturFensterKoordinaten(nullptr, f.ein), f.aus) << f.ein.x();
}

TEST(ToLayoutBasis, MainWindowPlacementOnTwoMonitors)
{
    auto d = TScreenSS::Desktop().scoped(zweiMonitore);
    MitSetups ms;
    // Bound after MitSetups has installed its object, so the reference points into the test's own
    // settings. The blocks below share it and build on each other: values such as the size 1200 x
    // 800 are set once and still used in the last call of InitFensterGroesseHauptwin.
    ToSetupLayout &lay = oSetups->Layout;
    ToLayoutBasis &l = oLayoutBasis();
    {
        // A normal window on the second monitor stays normal there.
        lay.HauptWinState = 1;
        // 2000 to 3199 lies wholly on the second monitor, which covers 1920 to 3839, so nothing
        // needs correcting.
        lay.HauptWinLeftNormal = 2000;
        lay.HauptWinTopNormal = 50;
        lay.HauptWinWidth = 1200;
        lay.HauptWinHeight = 800;
        TqvForm f;
        l.InitFensterGroesseHauptwin(&f, false, true);
        EXPECT_FALSE(f.isMaximized());
        EXPECT_EQ(f.geometry(), QRect(2000, 50, 1200, 800));
    }
    {
        // Stored far off the desktop: maximised where it was last maximised.
        lay.HauptWinLeftNormal = 5000;
        lay.HauptWinLeftMax = 1920;
        lay.HauptWinTopMax = 0;
        TqvForm f;
        l.InitFensterGroesseHauptwin(&f, false, true);
        EXPECT_TRUE(f.windowState().testFlag(Qt::WindowMaximized));
        EXPECT_EQ(f.geometry().topLeft(), QPoint(1920, 0));
    }
    {
        // State 0 always ends maximised.
        lay.HauptWinState = 0;
        lay.HauptWinLeftNormal = 100;
        TqvForm f;
        l.InitFensterGroesseHauptwin(&f, false, true);
        EXPECT_TRUE(f.windowState().testFlag(Qt::WindowMaximized));
    }
    {
        // Stored in design units: off the desktop to the right, the left edge goes to 0.
        lay.HauptWinState = 0;
        lay.HauptWinLeftNormal = 5000;
        lay.HauptWinTopNormal = 40;
        // Fixes the resolution at 96 so that the result does not depend on the screen of the
        // machine. The stored size then comes out as 1200 x 800, unscaled.
        auto dpi = oWinskal().Dpi.scoped([](const TqvForm *) { return 96; });
        TqvForm f;
        l.InitFensterGroesseHauptwin(&f, true, true);
        EXPECT_TRUE(f.windowState().testFlag(Qt::WindowMaximized));
        // Only the left edge is reset. The top of 40 fits the desktop and is kept.
        EXPECT_EQ(f.geometry().topLeft(), QPoint(0, 40));
        EXPECT_EQ(f.size(), QSize(1200, 800));
    }
    {
        // The first-show reset moves a normal window that hangs off the desktop back.
        TqvForm f;
        // The right edge would be at 4300 and the bottom at 1200, so the window moves to 3840 -
        // 800 = 3040 and 1080 - 600 = 480 while its size stays.
        f.setGeometry(3500, 600, 800, 600);
        l.ResetFensterGroesseHauptwin(&f);
        EXPECT_EQ(f.geometry(), QRect(3040, 480, 800, 600));
        // A maximised window is left alone.
        TqvForm m;
        m.setGeometry(3500, 600, 800, 600);
        m.setWindowState(Qt::WindowMaximized);
        const QRect vorher = m.geometry();
        l.ResetFensterGroesseHauptwin(&m);
        EXPECT_EQ(m.geometry(), vorher);
    }
}

// Plain frames and TqvPanels are switched to filling their own background at any depth, even below
// a QWidget that is itself skipped. QLabel inherits from QFrame but must stay untouched, so a test
// by inheritance alone would be too broad.
TEST(ToLayoutBasis, StylewegLetsPanelsPaintTheirOwnBackground)
{
    TqvForm f;
    auto *rahmen = new QFrame(&f);
    auto *innen = new QWidget(rahmen);
    auto *tief = new QFrame(innen);
    auto *label = new QLabel(QStringLiteral("Text"), tief); // a frame of another kind
    auto *panel = new TqvPanel(innen);
    auto *menue = new QMenu(&f);
    oLayoutBasis().styleweg(&f);
    EXPECT_TRUE(panel->autoFillBackground());
    EXPECT_TRUE(rahmen->autoFillBackground());
    EXPECT_TRUE(tief->autoFillBackground());
    EXPECT_FALSE(innen->autoFillBackground());
    EXPECT_FALSE(label->autoFillBackground());
    // Without a style the menus stay drawn by the program.
    EXPECT_FALSE(menue->property(qdui::OwnerDrawEigenschaft).isValid());
    // A null form must be accepted; the check is simply that the call returns.
    oLayoutBasis().styleweg(nullptr);
}

TEST(ToLayoutBasis, ThemesOnlyUnderTheNewerLayout)
{
    struct Fall
    {
        int32_t schema;
        const char *stil;
        bool eigeneFarben;
    };
    const Fall faelle[] = {{0, "VX7 Windows11 Modern Light", false},
                           {1, "Windows", false},
                           {2, "VX7 Windows11 Modern Light", false},
                           {3, "VX7 Windows11 Modern Light", false},
                           {4, "Charcoal Dark Slate", false},
                           {5, "VX7 Windows11 Modern Dark", false},
                           {6, "Windows10", true},
                           {7, "VX7 Windows11 Modern Light", true},
                           {8, "Windows", false}};
    for (const Fall &fa : faelle) {
        // Starts with the opposite of the expected value, so the function has to write the flag in
        // both cases to pass.
        bool eigene = !fa.eigeneFarben;
        EXPECT_EQ(ToLayoutBasis::ThemaStil(fa.schema, eigene), QString::fromUtf8(fa.stil));
        EXPECT_EQ(eigene, fa.eigeneFarben) << fa.schema;
    }
    // A separate object instead of the shared oLayoutBasis(), because the test writes StilName and
    // would otherwise switch on a style for later tests.
    ToLayoutBasis l;
    for (int32_t s = 0; s <= 7; ++s) {
        Schema sch(s);
        l.InitThemes(true);
        l.ResetThemes();
        EXPECT_TRUE(l.StilName.isEmpty());
        EXPECT_FALSE(l.UseThemes());
    }
    // These two names count as no style at all, just like an empty one.
    for (const char *n : {"Windows", "VX7"}) {
        l.StilName = QString::fromUtf8(n);
        EXPECT_FALSE(l.UseThemes()) << n;
    }
    l.StilName = QStringLiteral("Charcoal Dark Slate");
    EXPECT_TRUE(l.UseThemes());
}

TEST(ToLayoutBasis, SpeedButtonsLoseTheTranslucentBackground)
{
    QWidget w;
    auto *ebene = new QWidget(&w);
    // Lies under two nested widgets, so the search has to descend and not stop at the direct
    // children.
    auto *tief = new QToolButton(new QWidget(ebene));
    auto *oben = new QToolButton(&w);
    auto *anders = new QPushButton(ebene);
    // The casts give the braced list a single element type; the loop could not deduce one from
    // mixed pointer types.
    for (QWidget *k : {static_cast<QWidget *>(tief), static_cast<QWidget *>(oben),
                       static_cast<QWidget *>(anders)})
        k->setAttribute(Qt::WA_TranslucentBackground);
    ToLayoutBasis::KorrekturSpeedButtons(&w);
    EXPECT_FALSE(tief->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_FALSE(oben->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_TRUE(anders->testAttribute(Qt::WA_TranslucentBackground));
}

TEST(ToLayoutBasis, GroupListItems)
{
    struct Fall
    {
        const char *s;
        bool combo, zweite;
        bool kopf;
        const char *text;
        QPoint pos;
        int32_t kleiner;
    };
    const QRect r(10, 20, 200, 18);
    // A number in brackets at the start marks an entry, and text without one is a header. Only
    // that first bracket is removed, so " Band (m)" keeps its space and its own brackets. Text
    // starts 5 pixels in for a combo box and 10 for a list: 10 + 5 = 15 or 10 + 10 = 20. Headers
    // are in capitals, 3 pixels lower and 2 sizes smaller, except in the second kind, which leaves
    // them as they are.
    const Fall faelle[] = {
        {"QSO-Daten", true, false, true, "QSO-DATEN", {15, 23}, 2},
        {"QSO-Daten", false, false, true, "QSO-DATEN", {20, 23}, 2},
        {"QSO-Daten", false, true, true, "QSO-Daten", {20, 20}, 0},
        {"(14)Datum", true, false, false, "Datum", {15, 20}, 0},
        {"(14)Datum", false, false, false, "Datum", {20, 20}, 0},
        {"(3) Band (m)", false, true, false, " Band (m)", {20, 20}, 0},
    };
    for (const Fall &fa : faelle) {
        const auto z =
            ToLayoutBasis::GruppenFeldAufteilung(QString::fromUtf8(fa.s), r, fa.combo, fa.zweite);
        EXPECT_EQ(z.kopf, fa.kopf) << fa.s;
        EXPECT_EQ(z.text, QString::fromUtf8(fa.text)) << fa.s;
        EXPECT_EQ(z.pos, fa.pos) << fa.s << " " << fa.combo << fa.zweite;
        EXPECT_EQ(z.schriftKleiner, fa.kleiner) << fa.s;
    }
}

TEST(ToLayoutBasis, GroupListHeadersOnTheFirstQsoColour)
{
    QListWidget liste;
    liste.addItems(
        {QStringLiteral("Rufzeichen"), QStringLiteral("(2)Call"), QStringLiteral("(3)Name")});
    // A view does not take ownership of its delegate, so the list is passed as the parent that
    // deletes it.
    liste.setItemDelegate(new TqvGruppenFeldDelegate(&liste));
    QPalette p = liste.palette();
    p.setColor(QPalette::Base, Qt::white);
    liste.setPalette(p);
    liste.resize(200, 120);
    // The list is never shown, so the layout is forced here before the item rectangles are read
    // below.
    liste.doItemsLayout();
    const QImage img = liste.viewport()->grab().toImage();
    const QRect kopf = liste.visualItemRect(liste.item(0));
    const QRect eintrag = liste.visualItemRect(liste.item(1));
    // Sampled 3 pixels from the right edge, beyond the end of the short texts, so that the
    // background is read and not a letter.
    EXPECT_EQ(ToGrafik::VonQColor(img.pixelColor(kopf.right() - 3, kopf.center().y())),
              qdui::layoutWerte().ColorQSO0);
    EXPECT_EQ(ToGrafik::VonQColor(img.pixelColor(eintrag.right() - 3, eintrag.center().y())),
              clWhite);
    // The header text is black on the QSO colour.
    bool schwarz = false;
    for (int x = kopf.left(); x < kopf.left() + 80; ++x)
        for (int y = kopf.top(); y <= kopf.bottom(); ++y)
            schwarz = schwarz || ToGrafik::VonQColor(img.pixelColor(x, y)) == clBlack;
    EXPECT_TRUE(schwarz);
}

TEST(ToLayoutBasis, MenuBarItemsThatDoNotFitMoveIntoTheMoreItem)
{
    struct Fall
    {
        int32_t max;
        std::vector<bool> sichtbar;
        bool mehr;
    };
    // Three items of 100 need strictly more than 300: at 300 the last one still moves into the
    // extra item, and at 301 all are visible and the extra item is not needed. At 50 not even the
    // first one fits.
    const Fall faelle[] = {{250, {true, true, false}, true},
                           {300, {true, true, false}, true},
                           {301, {true, true, true}, false},
                           {50, {false, false, false}, true}};
    for (const Fall &fa : faelle) {
        bool mehr = !fa.mehr;
        const QList<bool> s = ToLayoutBasis::HauptmenueSichtbarkeit({100, 100, 100}, fa.max, mehr);
        EXPECT_EQ(std::vector<bool>(s.begin(), s.end()), fa.sichtbar) << fa.max;
        EXPECT_EQ(mehr, fa.mehr) << fa.max;
    }
    // The classic layout leaves the bar alone.
    QMenuBar bar;
    QAction *a = bar.addAction(QStringLiteral("&Label"));
    bar.addAction(QStringLiteral("•••"));
    // The width of 10 could not hold the item, so the label staying visible shows that the bar was
    // not touched.
    oLayoutBasis().HauptmenueBarOnResize(&bar, 10, nullptr);
    EXPECT_TRUE(a->isVisible());
}

TEST(ToLayoutBasis, TitlePanelCentresPictureAndCaption)
{
    QWidget panel;
    panel.resize(400, 40);
    auto *text = new QLabel(&panel);
    text->setText(QStringLiteral("Etiketten"));
    text->setGeometry(0, 5, 100, 20);
    auto *bild = new QLabel(&panel);
    QPixmap pm(32, 32);
    pm.fill(Qt::red);
    bild->setPixmap(pm);
    bild->setGeometry(0, 4, 32, 32);
    // Picture, a gap of 30 and text form one block of 162 pixels, centred in 400. The text follows
    // at 119 + 32 + 30 = 181. Only x changes, and both labels keep their own y.
    ToLayoutBasis::TitelPanelOnResize(&panel);
    // (400 - 32 - 100 - 30) div 2 = 119.
    EXPECT_EQ(bild->pos(), QPoint(119, 4));
    EXPECT_EQ(text->pos(), QPoint(181, 5));
    // Without a picture nothing moves.
    QWidget ohne;
    ohne.resize(400, 40);
    auto *nur = new QLabel(QStringLiteral("x"), &ohne);
    nur->setGeometry(7, 0, 50, 20);
    ToLayoutBasis::TitelPanelOnResize(&ohne);
    EXPECT_EQ(nur->x(), 7);
}

namespace {

// The parts of a browse panel the row-height reset reads.
struct FakeBrow
{
    struct Ctrl
    {
        QTableView *DBControl = nullptr;
    };
    Ctrl *BrowStringGridCtrl = nullptr;
    std::vector<std::pair<int, bool>> aufrufe;
    void GridSetDefaultRowHeightalt(int h, bool flag) { aufrufe.emplace_back(h, flag); }
};

} // namespace

TEST(ToLayoutBasis, BrowseRowHeightFollowsTheStringGridFont)
{
    QTableView grid;
    QFont f = grid.font();
    f.setPointSize(20);
    grid.setFont(f);
    FakeBrow::Ctrl ctrl{&grid};
    FakeBrow brow;
    brow.BrowStringGridCtrl = &ctrl;
    // With the flag false no row height may be set, which is why the list is checked before the
    // second call adds to it.
    ToLayoutBasis::ResetBrowFontsizealt(&brow, false);
    EXPECT_TRUE(brow.aufrufe.empty());
    ToLayoutBasis::ResetBrowFontsizealt(&brow, true);
    ASSERT_EQ(brow.aufrufe.size(), 1u);
    // The height comes from the font of the grid behind DBControl. It is a pixel height with
    // ascent and descent, so it is above the 20 points of the font.
    EXPECT_EQ(brow.aufrufe[0].first, QFontMetrics(f).height());
    EXPECT_GT(brow.aufrufe[0].first, 20);
    EXPECT_TRUE(brow.aufrufe[0].second);
    // Here BrowStringGridCtrl stays null, and the call must return without setting a height.
    FakeBrow ohne;
    ToLayoutBasis::ResetBrowFontsizealt(&ohne, true);
    EXPECT_TRUE(ohne.aufrufe.empty());
}

TEST(ToLayoutBasis, FormVx4ScalesTheFormToTheLayoutFont)
{
    MitSetups s;
    s.setups->Layout.FontName = QStringLiteral("Segoe UI");
    auto d = TScreenSS::Desktop().scoped(zweiMonitore);
    struct Fall
    {
        int32_t schrift;
        QSize client;
        int32_t labelSchrift, marge;
    };
    // Size 9 scales nothing; 12 gives the factors 12/9.
    const Fall faelle[] = {{9, {300, 200}, 9, 4}, {12, {400, 267}, 12, 9}};
    for (const Fall &fall : faelle) {
        s.setups->Layout.FontSize = fall.schrift;
        TqvForm f;
        f.resize(300, 200);
        auto *l = new QLabel(QStringLiteral("Rufzeichen"), &f);
        QFont lf(QStringLiteral("Arial"));
        lf.setPointSize(9);
        // Bold and Arial are set on purpose: the form's font pass must replace them with DemiBold
        // and the font from the settings, even at size 9 where nothing is scaled.
        lf.setBold(true);
        l->setFont(lf);
        l->setGeometry(30, 30, 90, 15);
        auto *b = new TqvBitBtn(&f);
        QFont bf = b->font();
        bf.setPointSize(9);
        b->setFont(bf);
        b->setMargin(4);
        oLayoutBasis().FormVx4(&f, true, false, false, nullptr);
        EXPECT_EQ(f.size(), fall.client) << fall.schrift;
        EXPECT_EQ(l->font().pointSize(), fall.labelSchrift) << fall.schrift;
        EXPECT_EQ(l->geometry().width(), fall.schrift == 9 ? 90 : 120);
        EXPECT_EQ(l->font().family(), QStringLiteral("Segoe UI"));
        EXPECT_EQ(l->font().weight(), QFont::DemiBold);
        EXPECT_EQ(b->Margin(), fall.marge) << fall.schrift;
    }
}

TEST(ToLayoutBasis, FormVx4NarrowsASizeableFormToTheDesktop)
{
    MitSetups s;
    // Size 9 means no scaling, so a change of size can come only from the fitting to the desktop.
    s.setups->Layout.FontSize = 9;
    auto d = TScreenSS::Desktop().scoped(zweiMonitore);
    TqvForm f;
    f.resize(5000, 2000);
    oLayoutBasis().FormVx4(&f, true, false, false, nullptr);
    // 50 pixels are left free in each direction: 3840 - 50 = 3790 and 1080 - 50 = 1030.
    EXPECT_EQ(f.size(), QSize(3790, 1030));
    TqvForm fest;
    // A fixed size makes the minimum equal to the maximum, so the form is not sizeable and keeps
    // its 5000 pixels although it is wider than the desktop.
    fest.setFixedSize(5000, 600);
    oLayoutBasis().FormVx4(&fest, true, false, false, nullptr);
    EXPECT_EQ(fest.width(), 5000);
}

} // namespace layoutbasis_test
