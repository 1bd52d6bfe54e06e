#include "base/qvForm.h"
#include "data/oSetups.h"
#include "ui/Grafik.h"
#include "ui/LayoutBasis.h"
#include "ui/ScreenSS.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>
#include <memory>

namespace {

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

struct MitSetups
{
    MitSetups() : setups(std::make_unique<ToSetups>()), vorher(oSetups) { oSetups = setups.get(); }
    ~MitSetups() { oSetups = vorher; }
    std::unique_ptr<ToSetups> setups;
    ToSetups *vorher;
};

} // namespace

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
    const std::pair<const char *, const char *> paare[] = {{"Grid", "ZelleHighlight"},
                                                           {"Seite", "Top"},
                                                           {"Toolbar", "Hintergrund"},
                                                           {"Menu", "Highlight"},
                                                           {"Menu", "ItemNormal"}};
    for (auto [e, t] : paare)
        EXPECT_EQ(l.ColorSwitch_gc(0x123456, e, t), 0x123456u) << e << " " << t;
    EXPECT_EQ(l.VX7GridFooterpanelColor(), ToGrafik::RGB(87, 86, 86));
    EXPECT_EQ(l.VX7GridCaptionpanelColor(), ToGrafik::RGB(12, 120, 201));
    Schema s(9);
    EXPECT_EQ(l.Farbschema(), 9);
    EXPECT_FALSE(l.Nacht());
    EXPECT_FALSE(l.Kontrast());
}

TEST(ToLayoutBasis, AlternateRowColour)
{
    EXPECT_EQ(ToLayoutBasis::GridWechselfarbe(clWhite, false),
              ToGrafik::GetSchattenHSL(clWhite, 0.93));
    EXPECT_EQ(ToLayoutBasis::GridWechselfarbe(clWhite, false), 0xEDEDEDu);
    EXPECT_EQ(ToLayoutBasis::GridWechselfarbe(clBlack, false), 0x4C4C4Cu);
    EXPECT_EQ(ToLayoutBasis::GridWechselfarbe(clNavy, false),
              ToGrafik::GetColorProzent_gc(clNavy, -30));
    EXPECT_EQ(ToLayoutBasis::GridWechselfarbe(0xC0C0C0, true),
              ToGrafik::GetColorProzent_gc(0xC0C0C0, 70));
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
        const GridZeilenFarben n = l.GetColorsGridRowDB(false, false, false, 1);
        EXPECT_EQ(n.rectbrushcolor, 0xEEEEEEu);
        EXPECT_EQ(n.fontcolor, 0x111111u);
        EXPECT_EQ(n.linepencolor, G::GetColorProzent_gc(clNavy, 40));
        EXPECT_FALSE(n.mitRahmen);
        EXPECT_EQ(l.GetColorsGridRowDB(false, false, false, 2).rectbrushcolor, 0xFFFFFFu);
        const GridZeilenFarben c = l.GetColorsGridRowDB(true, false, false, 2);
        EXPECT_EQ(c.rectbrushcolor, G::GetColorProzent_gc(clNavy, 15));
        EXPECT_EQ(c.rectpencolor, G::GetColorProzent_gc(clNavy, -5));
        EXPECT_EQ(c.linepencolor, clNavy);
        EXPECT_EQ(c.fontcolor, clWhite);
    }
    {
        const uint32_t alt = HGColorEingFensterHell_gc;
        HGColorEingFensterHell_gc = 0x00C000;
        Schema s(0);
        EXPECT_EQ(l.HighlightFarbe(false, true, false, false), G::GetColorProzent_gc(0x00C000, 50));
        Schema n(4);
        EXPECT_EQ(l.HighlightFarbe(false, true, false, false),
                  G::GetColorProzent_gc(0x00C000, -90));
        HGColorEingFensterHell_gc = alt;
    }
    {
        Schema s(5);
        EXPECT_EQ(l.GetColorsGridRowDB(false, false, false, 2).rectbrushcolor, 0x322525u);
        const GridZeilenFarben m = l.GetColorsGridRowDB(false, false, true, 1);
        EXPECT_EQ(m.rectbrushcolor, G::GetColorProzent_gc(clNavy, 5));
        EXPECT_EQ(m.rectpencolor, G::GetColorProzent_gc(m.rectbrushcolor, 60));
    }
    {
        Schema s(6);
        EXPECT_EQ(l.GetColorsGridRowDB(false, false, false, 2).rectbrushcolor, 0xF3F3F3u);
        EXPECT_EQ(l.GetColorsGridRowDB(true, false, false, 2).rectbrushcolor, clNavy);
    }
    {
        Schema s(0);
        const ControllistFarben c = l.GetControllistColor();
        EXPECT_EQ(c.rectbrushcolorallg1, 0xEEEEEEu);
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
    box.verticalScrollBar()->setRange(0, 1800);
    box.verticalScrollBar()->setSingleStep(20);
    box.verticalScrollBar()->setValue(100);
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
    ToSetupLayout &lay = oSetups->Layout;
    ToLayoutBasis &l = oLayoutBasis();
    {
        // A normal window on the second monitor stays normal there.
        lay.HauptWinState = 1;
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
        auto dpi = oWinskal().Dpi.scoped([](const TqvForm *) { return 96; });
        TqvForm f;
        l.InitFensterGroesseHauptwin(&f, true, true);
        EXPECT_TRUE(f.windowState().testFlag(Qt::WindowMaximized));
        EXPECT_EQ(f.geometry().topLeft(), QPoint(0, 40));
        EXPECT_EQ(f.size(), QSize(1200, 800));
    }
    {
        // The first-show reset moves a normal window that hangs off the desktop back.
        TqvForm f;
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
