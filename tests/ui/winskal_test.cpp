#include "ui/qvForm.h"
#include "ui/Winskal.h"

#include <QHeaderView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace winskal_test {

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

TEST(ToWinskal, OlderConversionsByModeAndScaledFlag)
{
    ToWinskal &w = oWinskal();
    Bildschirm b(144);
    TqvForm f;
    f.Scaled = true;
    struct Modus
    {
        enumSkalMode modus;
        int32_t alt, alt2, alt10;
    };
    // Wert2Screenalt converts in an unaware process only, alt2 in an aware one, alt10 per
    // monitor only.
    const Modus modi[] = {
        {eSkalModeNone, 30, 20, 20}, {eSkalModeWin7, 20, 30, 20}, {eSkalModeWin10, 20, 30, 30}};
    const enumSkalMode vorher = w.SkalMode;
    for (const Modus &m : modi) {
        w.SkalMode = m.modus;
        EXPECT_EQ(w.Wert2Screenalt(true, 20, &f), m.alt) << int(m.modus);
        EXPECT_EQ(w.Screen2Wertalt(true, m.alt, &f), 20) << int(m.modus);
        EXPECT_EQ(w.Wert2Screenalt(false, 20, &f), 20);
        EXPECT_EQ(w.Wert2Screenalt2(true, 20, &f), m.alt2) << int(m.modus);
        EXPECT_EQ(w.Wert2Screenalt10(20, &f), m.alt10) << int(m.modus);
        EXPECT_EQ(w.Screen2Wertalt10(m.alt10, &f), 20) << int(m.modus);
    }
    w.SkalMode = eSkalModeWin10;
    // alt10 looks at the design-time flag only.
    f.Scaled = false;
    f.Form_origscaled = false;
    f.Form_neuscaled = true;
    EXPECT_EQ(w.Wert2Screenalt10(20, &f), 20);
    f.Form_origscaled = true;
    EXPECT_EQ(w.Wert2Screenalt10(5, &f), 8); // 7.5 to even
    EXPECT_EQ(w.Wert2Screenalt10(20, nullptr), 20);
    EXPECT_EQ(ToWinskal::Screen2Wertalt0(33), 33);
    {
        Bildschirm b96(96);
        EXPECT_EQ(w.Wert2Screenalt10(20, &f), 20);
    }
    auto monitor = w.MonitorDpi.scoped([](const QWidget *) { return 120; });
    EXPECT_EQ(w.Wert2ScreenFontdialog(10, &f), 12); // 12.5 to even
    EXPECT_EQ(w.Screen2WertFontdialog(12, &f), 10);
    w.SkalMode = eSkalModeNone;
    EXPECT_EQ(w.Wert2ScreenFontdialog(10, &f), 10);
    w.SkalMode = vorher;
}

TEST(ToWinskal, TestObjectTakesBackHalfTheExcessGrowth)
{
    struct Fall
    {
        int32_t h0, hNeu, m, k;
    };
    const Fall faelle[] = {
        {20, 25, 125, 0},  // exactly the density's factor
        {20, 28, 125, 0},  // limit Round(27.5) = 28: not above it
        {20, 29, 125, 8},  // 29 / 25 = 116 percent: half of 16
        {20, 35, 125, 20}, // 140 percent
        {20, 40, 150, 16}, // 133 percent: 16.5 goes to the even 16
        {20, 46, 150, 26}, // 153 percent: 26.5 goes to 26
        {0, 40, 150, 0},
    };
    for (const Fall &f : faelle)
        EXPECT_EQ(ToWinskal::testobjektKorrektur(f.h0, f.hNeu, f.m), f.k)
            << f.h0 << " " << f.hNeu << " " << f.m;
}

} // namespace winskal_test

// Stand-ins that ScaleForm knows by class name, so outside the file's namespace.
namespace {

class TqvBrow : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
};

class TZAKLinie : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
};

} // namespace

namespace winskal_test {

namespace {

// A panel whose text grows faster than the font: twice as high from 11 points on, as with
// large system fonts.
class Testobjekt : public QWidget
{
public:
    using QWidget::QWidget;
    QSize sizeHint() const override { return QSize(50, font().pointSizeF() > 11 ? 40 : 20); }
};

} // namespace

TEST(ToWinskal, ScaleFormTakesBackHalfOfATestObjectsExcessGrowth)
{
    Bildschirm b(120);
    TqvForm f;
    f.Scaled = f.Form_warscaled = false;
    QFont schrift = f.font();
    schrift.setPointSize(10);
    f.setFont(schrift);
    auto *lay = new QVBoxLayout(&f);
    auto *test = new Testobjekt(&f);
    test->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    lay->addWidget(test);
    lay->addStretch();
    f.setFixedSize(400, 200);
    lay->activate();
    ASSERT_EQ(test->height(), 20);
    EXPECT_TRUE(oWinskal().ScaleForm(&f, false, test));
    // 125 percent grows it to 40 instead of 25: 160 percent, so k = 30 and the form is
    // scaled by 100 / 130 after the 125 percent.
    EXPECT_EQ(f.size(), QSize(385, 192));
    EXPECT_NEAR(f.font().pointSizeF(), 12.5 / 1.3, 0.01);
}

TEST(ToWinskal, ScaleFormKeepsBrowseGridsAndToolBarsAsDesigned)
{
    Bildschirm b(120);
    TqvForm f;
    f.Scaled = f.Form_warscaled = false;
    QFont schrift = f.font();
    schrift.setPointSize(10);
    f.setFont(schrift);
    auto *brow = new TqvBrow(&f);
    brow->setGeometry(8, 40, 380, 200);
    auto *grid = new QTableView(brow);
    QStandardItemModel modell(3, 2);
    grid->setModel(&modell);
    grid->verticalHeader()->setDefaultSectionSize(19);
    grid->setColumnWidth(0, 101);
    grid->setColumnWidth(1, 80);
    auto *leiste = new QToolBar(&f);
    leiste->setIconSize(QSize(24, 24));
    auto *linie = new TZAKLinie(&f);
    linie->setGeometry(0, 300, 400, 1);
    auto *knopf = new QPushButton(QStringLiteral("OK"), &f);
    knopf->setGeometry(80, 260, 100, 24);
    f.setFixedSize(400, 320);

    EXPECT_TRUE(oWinskal().ScaleForm(&f, true, nullptr));
    EXPECT_EQ(f.size(), QSize(500, 400));
    EXPECT_EQ(f.font().pointSize(), 13); // 12.5 as a real size
    // Placed children move and grow with the form.
    EXPECT_EQ(knopf->geometry(), QRect(100, 325, 125, 30));
    // The grid keeps row height and font; its columns grow by 1.25, truncated.
    EXPECT_EQ(grid->verticalHeader()->defaultSectionSize(), 19);
    EXPECT_EQ(grid->font().pointSize(), 10);
    EXPECT_EQ(grid->columnWidth(0), 126);
    EXPECT_EQ(grid->columnWidth(1), 100);
    EXPECT_EQ(leiste->font().pointSize(), 10);
    EXPECT_EQ(leiste->iconSize(), QSize(24, 24));
    EXPECT_EQ(linie->height(), 2);
}

TEST(ToWinskal, ScaleFormGivesASizeableFormItsBoundsTimesTheDensity)
{
    Bildschirm b(120, QSize(3000, 2000));
    TqvForm f;
    f.Scaled = f.Form_warscaled = false;
    f.setGeometry(101, 50, 603, 401);
    auto *knopf = new QPushButton(&f);
    knopf->setGeometry(10, 10, 80, 20);
    EXPECT_TRUE(oWinskal().ScaleForm(&f, false, nullptr));
    EXPECT_EQ(f.geometry(), QRect(126, 62, 753, 501));
    EXPECT_EQ(knopf->geometry(), QRect(13, 13, 100, 25)); // halves away from zero
    EXPECT_EQ(f.Form_SkalFaktorRescale, 0);
}

} // namespace winskal_test

#include "winskal_test.moc"
