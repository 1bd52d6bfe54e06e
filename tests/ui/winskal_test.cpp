#include "base/qvForm.h"
#include "ui/Winskal.h"

#include <gtest/gtest.h>

namespace {

// Runs the scaling object at a chosen pixel density and screen size.
struct Bildschirm
{
    explicit Bildschirm(int32_t dpi, QSize groesse = QSize(1920, 1080))
        : dpi_(oWinskal().Dpi, [dpi](const TqvForm *) { return dpi; }),
          groesse_(oWinskal().Bildschirm, [groesse](const TqvForm *) { return groesse; })
    {
    }
    qdbase::Seam<int32_t(const TqvForm *)>::Scoped dpi_;
    qdbase::Seam<QSize(const TqvForm *)>::Scoped groesse_;
};

} // namespace

TEST(ToWinskal, DesignUnitsAreIdentityAt96AndRoundHalfToEven)
{
    struct Fall
    {
        int32_t dpi, wert, pixel;
    };
    // 5 at 144 dpi is 7.5 and goes to 8; 3 is 4.5 and goes to 4; 1 at 120 is 1.25.
    const Fall faelle[] = {{96, 20, 20},    {96, 7, 7},    {144, 20, 30}, {144, 5, 8},
                           {144, 3, 4},     {144, 1, 2},   {120, 1, 1},   {120, 2, 2},
                           {120, 100, 125}, {192, 13, 26}, {144, -5, -8}};
    for (const Fall &f : faelle) {
        EXPECT_EQ(ToWinskal::wertZuPixel(f.wert, f.dpi), f.pixel) << f.dpi << " " << f.wert;
    }
    EXPECT_EQ(ToWinskal::pixelZuWert(30, 144), 20);
    EXPECT_EQ(ToWinskal::pixelZuWert(8, 144), 5); // 5.33
    EXPECT_EQ(ToWinskal::pixelZuWert(3, 144), 2); // 2.0
    EXPECT_EQ(ToWinskal::pixelZuWert(125, 120), 100);
    EXPECT_EQ(ToWinskal::pixelZuWert(50, 192), 25);
    EXPECT_EQ(ToWinskal::pixelZuWert(7, 96), 7);
}

TEST(ToWinskal, FormConversionsFollowTheDensityAndTheScaledFlag)
{
    TqvForm f;
    for (int32_t dpi : {96, 120, 144, 192}) {
        Bildschirm b(dpi);
        f.Scaled = true;
        f.Form_origscaled = true;
        EXPECT_EQ(f.Wert2ScreenX(96, false, eFontFaktorUndef), dpi);
        EXPECT_EQ(f.Screen2WertX(dpi, false, eFontFaktorUndef), 96);
        // Qt scales fonts itself: a font size stays.
        EXPECT_EQ(f.Wert2ScreenX(9, true, eFontFaktorUndef), 9);
        EXPECT_EQ(oWinskal().getBildschirmAufloesung(&f), dpi);
        EXPECT_EQ(oWinskal().vergroessert(&f), dpi > 96);
        EXPECT_EQ(oWinskal().Wert2Screenalt2(true, 96, &f), dpi);
        EXPECT_EQ(oWinskal().Wert2Screenalt2(false, 96, &f), 96);
        EXPECT_EQ(oWinskal().Screen2Wertalt2(true, dpi, &f), 96);
        // A form that does not count as scaled keeps its values.
        f.Scaled = f.Form_origscaled = f.Form_warscaled = f.Form_neuscaled = false;
        EXPECT_EQ(f.Wert2ScreenX(96, false, eFontFaktorUndef), 96);
        EXPECT_EQ(f.Screen2WertX(dpi, false, eFontFaktorUndef), dpi);
    }
    Bildschirm b(144);
    EXPECT_EQ(oWinskal().Wert2ScreenX(20, nullptr, false, eFontFaktorUndef), 20);
}

TEST(ToWinskal, FitToScreenPercentages)
{
    struct Fall
    {
        const char *name;
        int32_t hoehe, breite, dpi;
        bool norescale, fest, autoSize;
        int32_t bisher, wachsen, schrumpfen;
    };
    const Fall faelle[] = {
        // 400 high on a 1080 screen: g = 460, 115 percent.
        {"klein", 400, 300, 96, false, true, false, 0, 115, 0},
        // 100 high: g - height = 15, no growth.
        {"winzig", 100, 300, 96, false, true, false, 0, 0, 0},
        // growth stops at the screen height less 50: g = 1030, Trunc(1030 * 100 / 950).
        {"fast voll", 950, 300, 96, false, true, false, 0, 108, 0},
        {"nicht bei 144 dpi", 400, 300, 144, false, true, false, 0, 0, 0},
        {"norescale", 400, 300, 96, true, true, false, 0, 0, 0},
        {"veraenderbar", 400, 300, 96, false, false, false, 0, 0, 0},
        {"autosize", 400, 300, 96, false, true, true, 0, 0, 0},
        // 1100 high: shrinks to Trunc(1030 * 100 / 1100) = 93.
        {"zu hoch", 1100, 300, 96, false, true, false, 0, 0, 93},
        {"zu hoch, 144 dpi", 1100, 300, 144, false, true, false, 0, 0, 93},
        {"zu hoch, schon skaliert", 1100, 300, 96, false, true, false, 115, 0, 0},
        {"zu hoch, veraenderbar", 1100, 300, 96, false, false, false, 0, 0, 0},
    };
    for (const Fall &f : faelle) {
        ToWinskal::RescaleEingabe e;
        e.hoehe = f.hoehe;
        e.breite = f.breite;
        e.hs = 1080;
        e.ws = 1920;
        e.dpi = f.dpi;
        e.norescale = f.norescale;
        e.festeGroesse = f.fest;
        e.autoSize = f.autoSize;
        e.bisherProzent = f.bisher;
        EXPECT_EQ(ToWinskal::rescaleWachsen(e), f.wachsen) << f.name;
        EXPECT_EQ(ToWinskal::rescaleSchrumpfen(e), f.schrumpfen) << f.name;
    }
}

TEST(ToWinskal, RescaleFormGrowsSmallDialogsAndShrinksTallOnes)
{
    Bildschirm b(96, QSize(1920, 1080));
    {
        TqvForm f;
        f.setFixedSize(300, 400);
        oWinskal().RescaleForm(&f);
        EXPECT_EQ(f.Form_SkalFaktorRescale, 115);
        EXPECT_EQ(f.height(), 460);
        EXPECT_EQ(f.width(), 345);
        // Undone by ReRescaleForm.
        oWinskal().ReRescaleForm(&f);
        EXPECT_EQ(f.Form_SkalFaktorRescale, 0);
        EXPECT_EQ(f.height(), 400);
        EXPECT_EQ(f.width(), 300);
    }
    {
        TqvForm f;
        f.setFixedSize(300, 100);
        oWinskal().RescaleForm(&f);
        EXPECT_EQ(f.Form_SkalFaktorRescale, 0);
        EXPECT_EQ(f.height(), 100);
    }
    {
        TqvForm f;
        f.setFixedSize(500, 1100);
        oWinskal().RescaleForm(&f);
        EXPECT_EQ(f.Form_SkalFaktorRescale, 93);
        EXPECT_EQ(f.height(), 1023);
        EXPECT_LE(f.height(), 1080 - 50);
    }
    {
        // A sizeable window is left alone.
        TqvForm f;
        f.resize(300, 400);
        oWinskal().RescaleForm(&f);
        EXPECT_EQ(f.Form_SkalFaktorRescale, 0);
        EXPECT_EQ(f.height(), 400);
    }
}

TEST(ToWinskal, ScaleFormScalesOnlyWhatQtDoesNot)
{
    {
        // At 96 dpi an unscaled form is only fitted: false.
        Bildschirm b(96);
        TqvForm f;
        f.Scaled = f.Form_warscaled = false;
        f.resize(300, 100);
        EXPECT_FALSE(oWinskal().ScaleForm(&f, false, nullptr));
        EXPECT_EQ(f.height(), 100);
    }
    {
        // A form Qt scales is marked and left at its size.
        Bildschirm b(144);
        TqvForm f;
        f.Scaled = true;
        f.resize(300, 100);
        EXPECT_TRUE(oWinskal().ScaleForm(&f, false, nullptr));
        EXPECT_TRUE(f.Form_neuscaled);
        EXPECT_EQ(f.size(), QSize(300, 100));
    }
    {
        // An unscaled fixed-size form at 120 dpi grows by 125 percent.
        Bildschirm b(120);
        TqvForm f;
        f.Scaled = f.Form_warscaled = false;
        f.setFixedSize(400, 200);
        EXPECT_TRUE(oWinskal().ScaleForm(&f, false, nullptr));
        EXPECT_EQ(f.size(), QSize(500, 250));
        EXPECT_TRUE(f.Form_neuscaled);
    }
}
