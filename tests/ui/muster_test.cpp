/*
 * Calls the pattern painter directly on small widgets and compares the resulting pixels. Page
 * patterns are cut from a bitmap that belongs to the widget's form, at the widget's position in
 * it, so neighbours join up. The registered main window keeps its bitmap until its size changes or
 * a rebuild is requested, whereas another form builds its page again at each call; the tests tell
 * the two apart by counting lines of the painter's trace. The other tests cover the drawn shapes,
 * whose colours come from the widget's palette, the settings and the colour number of a list item.
 */
#include "base/Sprache.h"
#include "ui/qvForm.h"
#include "ui/Grafik.h"
#include "ui/Muster.h"
#include "data/oSetups.h"
#include "ui/LayoutBasis.h"
#include "ui/qvKleinControls.h"
#include "ui/qvPaintPanel.h"

#include <QImage>
#include <QPainter>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace muster_test {

namespace {

// The main window for the test's duration.
struct Hauptfenster
{
    // The former window is remembered before the new one is registered; form is already built when
    // the body runs.
    Hauptfenster() : alt(GetHauptwinForm()) { SetHauptwin(GetHauptwin(), &form); }
    // Runs before the member form is destroyed, so the registered pointer does not outlive its
    // window.
    ~Hauptfenster() { SetHauptwin(GetHauptwin(), alt); }
    TqvForm *alt;
    TqvForm form;
};

// Paints one pattern over magenta. The optional result tells whether the painter did the work;
// false means that the control has to paint itself.
QImage male(QWidget *w, enumPaintPanelMuster m, bool *ergebnis = nullptr)
{
    QImage b(w->size(), QImage::Format_RGB32);
    b.fill(Qt::magenta);
    QPainter p(&b);
    const bool r = oPaintFkt().Paint(m, eThemaMusterIDNone, w, p, QRect());
    if (ergebnis)
        *ergebnis = r;
    return b;
}

// Compares just the beginning, because a trace line can carry the size after the name, as in "
// 200x100".
int zaehle(const QStringList &zeilen, const QString &anfang)
{
    int n = 0;
    for (const QString &z : zeilen)
        n += z.startsWith(anfang) ? 1 : 0;
    return n;
}

TEST(Muster, NoPatternAndOutOfRangeLeavePaintingToTheControl)
{
    Hauptfenster h;
    h.form.resize(100, 60);
    QWidget kind(&h.form);
    kind.setGeometry(0, 0, 20, 20);
    for (int m : {0, 27, -1}) {
        // Starts as true, so the false expected below must come from the painter; the valid
        // pattern afterwards is tested the other way round.
        bool r = true;
        male(&kind, enumPaintPanelMuster(m), &r);
        EXPECT_FALSE(r) << m;
    }
    bool r = false;
    male(&kind, ePaintPSeiten, &r);
    EXPECT_TRUE(r);
    // The controls reach the painter through their seam.
    ASSERT_TRUE(bool(qdui::PaintMuster()));
}

TEST(Muster, AdjacentPanelsJoinWithoutSeamAndPageBitmapIsBuiltOncePerSize)
{
    QStringList spur;
    // The function writes to spur, which is declared earlier and so outlives this guard.
    auto t = qdui::MusterTrace().scoped([&](const QString &z) { spur << z; });
    Hauptfenster h;
    h.form.resize(200, 100);
    QWidget a(&h.form), b(&h.form);
    // a covers columns 10 to 69 and b starts at 70, so the two touch without a gap.
    a.setGeometry(10, 10, 60, 40);
    b.setGeometry(70, 10, 60, 40);

    const QImage ba = male(&a, ePaintPSeiten);
    const QImage bb = male(&b, ePaintPSeiten);
    ASSERT_TRUE(h.form.tbuntergrundseiten);
    EXPECT_EQ(h.form.tbuntergrundseiten->size(), QSize(200, 100));
    QImage zusammen(120, 40, QImage::Format_RGB32);
    {
        QPainter p(&zusammen);
        p.drawImage(0, 0, ba);
        p.drawImage(60, 0, bb);
    }
    // The piece of the page under both panels, in the format of the painted images so that the two
    // can be compared directly.
    const QImage soll =
        h.form.tbuntergrundseiten->copy(10, 10, 120, 40).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(zusammen, soll);
    // The page is not flat, so a misplaced piece would show.
    EXPECT_NE(ba.pixel(0, 0), ba.pixel(59, 39));

    male(&a, ePaintPSeiten);
    male(&b, ePaintPSeiten);
    const QString bau = QStringLiteral("TqvPaintFkt.ErstelleTbUntergrundHauptwin");
    // Four paintings by two panels at one size, yet a single build.
    EXPECT_EQ(zaehle(spur, bau), 1);
    EXPECT_TRUE(spur.contains(bau + QStringLiteral(" 200x100")));

    h.form.resize(300, 120);
    male(&a, ePaintPSeiten);
    male(&b, ePaintPSeiten);
    male(&a, ePaintPSeiten);
    // Three more paintings after the resize add one build, not three.
    EXPECT_EQ(zaehle(spur, bau), 2);
    EXPECT_EQ(h.form.tbuntergrundseiten->size(), QSize(300, 120));

    // A rebuild request is honoured once and then cleared.
    a.setProperty("forcewechsel", true);
    male(&a, ePaintPSeiten);
    male(&a, ePaintPSeiten);
    EXPECT_EQ(zaehle(spur, bau), 3);
    EXPECT_FALSE(a.property("forcewechsel").toBool());
}

TEST(Muster, SecondaryFormBuildsItsPageAtEveryCall)
{
    QStringList spur;
    auto t = qdui::MusterTrace().scoped([&](const QString &z) { spur << z; });
    Hauptfenster h;
    h.form.resize(200, 100);
    TqvForm zweit;
    zweit.resize(150, 90);
    zweit.show();
    QWidget a(&zweit), b(&zweit);
    a.setGeometry(0, 0, 50, 30);
    b.setGeometry(50, 0, 50, 30);
    const QImage ba = male(&a, ePaintPSeiten);
    const QImage bb = male(&b, ePaintPSeiten);
    // Two paintings give two builds here, and the main window's builder is not used at all.
    EXPECT_EQ(zaehle(spur, QStringLiteral("TqvPaintFkt.ZeichneExternSeitenbild")), 2);
    EXPECT_EQ(zaehle(spur, QStringLiteral("TqvPaintFkt.ErstelleTbUntergrundHauptwin")), 0);
    ASSERT_TRUE(zweit.tbuntergrundseiten);
    EXPECT_EQ(zweit.tbuntergrundseiten->size(), QSize(150, 90));
    // Painting in another form must not create the main window's page.
    EXPECT_FALSE(h.form.tbuntergrundseiten);
    const QImage seite = zweit.tbuntergrundseiten->convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(ba, seite.copy(0, 0, 50, 30));
    // b sits at column 50 of its form and must show the page from column 50 on.
    EXPECT_EQ(bb, seite.copy(50, 0, 50, 30));
}

TEST(Muster, LightPatternOverPageKeepsThreePixelCorners)
{
    Hauptfenster h;
    h.form.resize(200, 100);
    QWidget a(&h.form);
    a.setGeometry(20, 30, 40, 25);
    const QImage b = male(&a, ePaintPSeitenAbgerundetHell);
    ASSERT_TRUE(h.form.tbuntergrundseiten && h.form.tbuntergrundseitenhellhell);
    const QImage &dunkel = *h.form.tbuntergrundseiten;
    const QImage &hell = *h.form.tbuntergrundseitenhellhell;
    struct Ecke
    {
        // x and y are the corner pixel, sx and sy the steps from it into the widget.
        int x, y, sx, sy;
    };
    for (const Ecke e :
         {Ecke{0, 0, 1, 1}, Ecke{39, 0, -1, 1}, Ecke{0, 24, 1, -1}, Ecke{39, 24, -1, -1}}) {
        const QRgb eck = dunkel.pixel(20 + e.x, 30 + e.y);
        // Three pixels along both edges keep the dark page. For the corner (39, 24) these are
        // columns 39, 38 and 37 of row 24, and column 36 is light again.
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(b.pixel(e.x + e.sx * k, e.y), eck) << e.x << "," << e.y << " k" << k;
            EXPECT_EQ(b.pixel(e.x, e.y + e.sy * k), eck) << e.x << "," << e.y << " k" << k;
        }
        // Inside the corner piece and next to it the light page shows.
        const int ix = e.x + e.sx, iy = e.y + e.sy;
        EXPECT_EQ(b.pixel(ix, iy), hell.pixel(20 + ix, 30 + iy));
        // The two pages must differ at this spot, or the comparison above would prove nothing.
        EXPECT_NE(b.pixel(ix, iy), dunkel.pixel(20 + ix, 30 + iy));
        EXPECT_EQ(b.pixel(e.x + 3 * e.sx, e.y), hell.pixel(20 + e.x + 3 * e.sx, 30 + e.y));
    }
}

TEST(Muster, DrawnShapes)
{
    Hauptfenster h;
    h.form.resize(200, 100);
    QWidget a(&h.form);
    a.setGeometry(0, 0, 60, 30);
    QPalette pal = a.palette();
    // The shapes take their fill from the colour of the widget's own background role.
    pal.setColor(a.backgroundRole(), QColor(0x20, 0x40, 0x80));
    a.setPalette(pal);

    // List item: light fill inside a rounded frame on the outer grey.
    const QImage item = male(&a, ePaintPListItem);
    EXPECT_EQ(ToGrafik::VonQColor(item.pixelColor(30, 15)), 0xFBFBF9u);
    EXPECT_EQ(ToGrafik::VonQColor(item.pixelColor(0, 0)), 0xF3F3F1u);

    // Top corners rounded, bottom corners square.
    const QImage o = male(&a, ePaintPAbgerundetUGO);
    const uint32_t aussen = ToGrafik::VonQColor(h.form.palette().color(h.form.backgroundRole()));
    // The lowest byte of a colour number is red, so QColor(0x20, 0x40, 0x80) is 0x804020; the
    // frame is that colour at -50 percent.
    const uint32_t rahmen = ToGrafik::GetColorProzent_gc(0x804020, -50);
    // The parent's colour near the top corners shows that they are cut off; the frame colour in
    // the bottom row shows that those corners are square.
    EXPECT_EQ(ToGrafik::VonQColor(o.pixelColor(1, 1)), aussen);
    EXPECT_EQ(ToGrafik::VonQColor(o.pixelColor(58, 1)), aussen);
    EXPECT_EQ(ToGrafik::VonQColor(o.pixelColor(1, 29)), rahmen);
    EXPECT_EQ(ToGrafik::VonQColor(o.pixelColor(59, 29)), rahmen);
    EXPECT_EQ(ToGrafik::VonQColor(o.pixelColor(30, 15)), 0x804020u);
}

struct MitSetups
{
    MitSetups() : setups(std::make_unique<ToSetups>()), vorher(oSetups) { oSetups = setups.get(); }
    // The former pointer returns before setups frees the object it replaced it with.
    ~MitSetups() { oSetups = vorher; }
    std::unique_ptr<ToSetups> setups;
    ToSetups *vorher;
};

// Rows of the frame colour at the middle of the top edge.
int rahmenZeilen(const QImage &b, uint32_t rahmen)
{
    int n = 0;
    // Five rows are enough to tell a frame of one row from one of two.
    for (int y = 0; y < 5; ++y)
        n += ToGrafik::VonQColor(b.pixelColor(b.width() / 2, y)) == rahmen ? 1 : 0;
    return n;
}

TEST(Muster, SelectedListItemTakesItsColourNumber)
{
    MitSetups s;
    // Three clearly different colours, so that a case which reads the wrong setting fails.
    oSetups->Layout.ColorQSO[0] = 0x2040C0;
    oSetups->Layout.ColorQSL[0] = 0xC04020;
    oSetups->Layout.HintergrundStd_gc = 0x406080;
    Hauptfenster h;
    h.form.resize(200, 100);
    TqvPaintPanel a(&h.form);
    a.setGeometry(0, 0, 60, 30);
    const uint32_t gruen = 0x03D032;
    struct Fall
    {
        enumPaintPanelMuster m;
        enumFarbNr nr;
        bool keinSchalter;
        int32_t schema;
        uint32_t fuellung, rahmen;
        int breite;
    };
    // A colour number gives a fill at 90 percent and a frame in the full colour. With keinSchalter
    // set, the frame goes to 60 percent. In the night scheme eFarbNrQSO takes the value of
    // ColorQSL, 0xC04020. Under the plain ePaintPListItem, eFarbNrAktiv still brings the green
    // double frame, while eFarbNrQSO changes nothing.
    const Fall faelle[] = {
        {ePaintPListItemAktiv, eFarbNrNone, false, 0, 0xE9E9E7, 0xD9D9D7, 1},
        {ePaintPListItemAktiv, eFarbNrAllg, false, 0, ToGrafik::GetColorProzent_gc(0x406080, 90),
         0x406080, 1},
        {ePaintPListItemAktiv, eFarbNrQSO, false, 0, ToGrafik::GetColorProzent_gc(0x2040C0, 90),
         0x2040C0, 1},
        {ePaintPListItemAktiv, eFarbNrQSL, true, 0, 0xFBFBF9,
         ToGrafik::GetColorProzent_gc(0xC04020, 60), 1},
        {ePaintPListItemAktiv, eFarbNrStatistik, false, 0,
         ToGrafik::GetColorProzent_gc(0xD9D9D7, 90), 0xD9D9D7, 1},
        {ePaintPListItemAktiv, eFarbNrAktiv, false, 0, 0xFFFFFF, gruen, 2},
        {ePaintPListItemAktiv, eFarbNrAktiv, true, 0, 0xFFFFFF,
         ToGrafik::GetColorProzent_gc(gruen, 60), 2},
        {ePaintPListItemAktiv, eFarbNrQSO, false, eFarbschemaNachtVX5,
         ToGrafik::GetColorProzent_gc(0xC04020, 90), 0xC04020, 1},
        {ePaintPListItemAktiv, eFarbNrAktiv, false, eFarbschemaNachtVX7, 0xFFFFFF, gruen, 2},
        {ePaintPListItem, eFarbNrAktiv, false, 0, 0xFFFFFF, gruen, 2},
        {ePaintPListItem, eFarbNrQSO, false, 0, 0xFBFBF9, 0xE9E9E7, 1},
    };
    int i = 0;
    for (const Fall &f : faelle) {
        oSetups->Layout.FarbschemaIntern = enumFarbschema(f.schema);
        // The panel is reused for all cases, so both values have to be set again each time.
        a.SetListItemAktivFarbe(f.nr, f.keinSchalter);
        const QImage b = male(&a, f.m);
        EXPECT_EQ(ToGrafik::VonQColor(b.pixelColor(30, 15)), f.fuellung) << "Fall " << i;
        // If frame and fill were the same colour, rows of the fill would be counted as frame.
        if (f.rahmen != f.fuellung) {
            EXPECT_EQ(rahmenZeilen(b, f.rahmen), f.breite) << "Fall " << i;
        }
        ++i;
    }
}

TEST(Muster, FilledColourItemSetsContrastFontAndShapesWriteTheirCaption)
{
    Hauptfenster h;
    h.form.resize(300, 100);
    TqvPaintPanel a(&h.form);
    a.setGeometry(0, 0, 200, 30);
    QPalette pal = a.palette();
    pal.setColor(a.backgroundRole(), QColor(0x20, 0x30, 0x40));
    a.setPalette(pal);
    male(&a, ePaintPColorItemVoll);
    // The painter writes the font colour back into the panel's palette: white on the dark
    // background, black on the light one.
    EXPECT_EQ(a.palette().color(QPalette::WindowText), QColor(Qt::white));
    pal.setColor(a.backgroundRole(), QColor(0xF0, 0xF0, 0xF0));
    // pal was copied before the first painting, so this also drops the white font and the next
    // painting has to choose anew.
    a.setPalette(pal);
    male(&a, ePaintPColorItemVoll);
    EXPECT_EQ(a.palette().color(QPalette::WindowText), QColor(Qt::black));

    // The caption lies left, centred or right in the font colour.
    a.Caption = QStringLiteral("WWW");
    // Finds the leftmost and rightmost dark column. The outer three pixels are skipped to leave
    // out the frame; without any ink the result is (1000, -1).
    auto tinte = [&](Qt::Alignment al) {
        a.Alignment = al;
        const QImage b = male(&a, ePaintPAbgerundetUG);
        int links = 1000, rechts = -1;
        for (int y = 3; y < 27; ++y)
            for (int x = 3; x < 197; ++x)
                if (b.pixelColor(x, y).red() < 100) {
                    links = std::min(links, x);
                    rechts = std::max(rechts, x);
                }
        return std::pair(links, rechts);
    };
    const auto [ll, lr] = tinte(Qt::AlignLeft);
    ASSERT_GE(lr, 0);
    EXPECT_LT(ll, 8);
    const auto [ml, mr] = tinte(Qt::AlignHCenter);
    // The panel is 200 wide, so centred text must have its middle near column 100.
    EXPECT_NEAR((ml + mr) / 2, 100, 4);
    EXPECT_GT(tinte(Qt::AlignRight).second, 190);
    // A fill-only panel writes nothing.
    a.RundungOhneRahmen = true;
    EXPECT_EQ(tinte(Qt::AlignLeft).second, -1);
}

TEST(Muster, RebuildRequestOfAPaintedPanelIsHonouredAndCleared)
{
    QStringList spur;
    auto t = qdui::MusterTrace().scoped([&](const QString &z) { spur << z; });
    Hauptfenster h;
    h.form.resize(200, 100);
    TqvPaintPanel a(&h.form);
    a.setGeometry(10, 10, 60, 40);
    const QString bau = QStringLiteral("TqvPaintFkt.ErstelleTbUntergrundHauptwin");
    male(&a, ePaintPSeiten);
    male(&a, ePaintPSeiten);
    EXPECT_EQ(zaehle(spur, bau), 1);
    // A painted panel carries the request as a member of its own, not as a dynamic property; the
    // painter has to clear it after one build.
    a.forcewechsel = true;
    male(&a, ePaintPSeiten);
    EXPECT_EQ(zaehle(spur, bau), 2);
    EXPECT_FALSE(a.forcewechsel);
}

} // namespace

TEST(Muster, PagesAreFlatColoursWhenTheBackgroundIsNotWhite)
{
    MitSetups s;
    // Set before anything is painted, since the page colours are derived from it.
    s.setups->SetHintergrundColor_gc(0x406080);
    Hauptfenster h;
    h.form.resize(200, 100);
    QWidget a(&h.form);
    a.setGeometry(10, 10, 60, 30);
    const struct
    {
        // The light pages are the same background at 20 and 30 percent.
        enumPaintPanelMuster m;
        uint32_t farbe;
    } faelle[] = {{ePaintPSeiten, 0x406080},
                  {ePaintPSeitenGrau, 0x406080},
                  {ePaintPSeitenHell, ToGrafik::GetColorProzent_gc(0x406080, 20)},
                  {ePaintPSeitenHellHell, ToGrafik::GetColorProzent_gc(0x406080, 30)}};
    for (const auto &f : faelle) {
        const QImage b = male(&a, f.m);
        // Two points near opposite corners of the 60 x 30 widget must have the same colour, which
        // a patterned page would not give.
        EXPECT_EQ(ToGrafik::VonQColor(b.pixelColor(2, 2)), f.farbe) << f.m;
        EXPECT_EQ(ToGrafik::VonQColor(b.pixelColor(57, 27)), f.farbe) << f.m;
    }
}

} // namespace muster_test
