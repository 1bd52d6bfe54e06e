/*
 * Checks where a sliding panel lands beside its dock widget, how its shadow, bevels and caption
 * come out in pixels, and how pattern panels and their buttons react to settings, clicks and keys.
 * The placement and shadow arithmetic is called directly with tables of numbers. The widget tests
 * call grab() to force a paint, then read pixels or look at the child widgets that paint has
 * updated. Pattern painter, font lookup, picture source and monitor sink are global hooks, so a
 * test that puts in its own function also takes it out again. Colours handed to widgets as
 * integers are $BBGGRR, while pixels are compared as qRgb, red first.
 */
#include "base/BaseHooks.h"
#include "ui/Grafik.h"
#include "ui/LayoutBasis.h"
#include "ui/qvPaintPanel.h"
#include "ui/qvRandPanel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <gtest/gtest.h>

namespace randpanel_test {

namespace {

// One row of the placement table. The expected direction is a field of its own because a panel
// without room on the wanted side is turned to the opposite one.
struct PlatzFall
{
    const char *was;
    // richtung is the side of the dock the panel opens to; ausdehnung is the way it then extends
    // along that side, which decides the edges that line up.
    enumAnimRichtung richtung, ausdehnung;
    // The panel's present place decides whether there is room, while the dock decides where the
    // result lies. That is why a result such as x = -21 does not count as lack of room.
    QRect panel;
    QRect dock;
    enumAnimRichtung erwRichtung;
    QRect erw;
};

TEST(RandPanel, SlideInPlacementTable)
{
    const QSize eltern(400, 300);
    const QRect dock(100, 50, 80, 20);
    const auto L = eAnimRichtungNachLinks, O = eAnimRichtungNachOben, R = eAnimRichtungNachRechts,
               U = eAnimRichtungNachUnten;
    // With the dock at 100..180 by 50..70, opening left gives x = 100 - 120 - 1 = -21 and opening
    // right gives x = 180. Extending upwards lines up the bottoms, y = 70 - 60 = 10; downwards
    // lines up the tops, y = 50. The room rows turn on the panel's own rectangle: x = 50 is less
    // than its width of 120, so left becomes right, and 270 + 60 is more than 300, so down becomes
    // up. The cut height is 300 - 60 - 50 = 190.
    const PlatzFall faelle[] = {
        {"left, upwards", L, O, {150, 100, 120, 60}, dock, L, {-21, 10, 120, 60}},
        {"left, downwards", L, U, {150, 100, 120, 60}, dock, L, {-21, 50, 120, 60}},
        {"right, upwards", R, O, {150, 100, 120, 60}, dock, R, {180, 10, 120, 60}},
        {"right, downwards", R, U, {150, 100, 120, 60}, dock, R, {180, 50, 120, 60}},
        {"up, to the left", O, L, {150, 100, 120, 60}, dock, O, {60, -11, 120, 60}},
        {"up, to the right", O, R, {150, 100, 120, 60}, dock, O, {100, -11, 120, 60}},
        {"down, to the left", U, L, {150, 100, 120, 60}, dock, U, {60, 71, 120, 60}},
        {"down, to the right", U, R, {150, 100, 120, 60}, dock, U, {100, 71, 120, 60}},
        {"other combination keeps place", U, U, {150, 100, 120, 60}, dock, U, {150, 100, 120, 60}},
        {"no room left: right", L, U, {50, 100, 120, 60}, dock, R, {180, 50, 120, 60}},
        {"no room right: left", R, U, {300, 100, 120, 60}, dock, L, {-21, 50, 120, 60}},
        {"no room above: down", O, R, {150, 30, 120, 60}, dock, U, {100, 71, 120, 60}},
        {"no room below: up", U, R, {150, 270, 120, 60}, dock, O, {100, -11, 120, 60}},
        {"no room either: cut", U, R, {150, 60, 120, 250}, dock, U, {100, 71, 120, 190}},
        {"kept inside on the right",
         U,
         R,
         {0, 0, 120, 60},
         {350, 50, 40, 20},
         U,
         {270, 71, 120, 60}},
        {"wider than the parent", U, R, {0, 0, 500, 60}, {350, 50, 40, 20}, U, {0, 71, 400, 60}},
    };
    for (const PlatzFall &f : faelle) {
        const qdui::AnimPlatz p =
            qdui::BerechneAnimPlatz(f.richtung, f.ausdehnung, f.panel, f.dock, eltern);
        EXPECT_EQ(p.richtung, f.erwRichtung) << f.was;
        EXPECT_EQ(p.geometrie, f.erw) << f.was;
    }
}

// Covers the lower limit of the cut. The panel fits neither below (270 + 300 > 300) nor above (270
// < 300), so the wanted direction stays and only the height gives way.
TEST(RandPanel, CutNearParentBottomKeepsPositiveHeight)
{
    const QSize eltern(400, 300);
    // Top 270, height 300: no room below or above, the cut would give 300 - 270 - 50 < 0.
    const qdui::AnimPlatz p =
        qdui::BerechneAnimPlatz(eAnimRichtungNachUnten, eAnimRichtungNachRechts,
                                {150, 270, 120, 300}, {100, 250, 80, 20}, eltern);
    EXPECT_EQ(p.richtung, eAnimRichtungNachUnten);
    EXPECT_EQ(p.geometrie.height(), qdui::kAnimMindestHoehe);
    // A panel lower than the minimum keeps its own height.
    const qdui::AnimPlatz q =
        qdui::BerechneAnimPlatz(eAnimRichtungNachUnten, eAnimRichtungNachRechts, {150, 299, 120, 8},
                                {100, 250, 80, 20}, eltern);
    EXPECT_EQ(q.geometrie.height(), 8);
}

// The fade depends on the side of the strip, its size and the pixel, with i as the row and j as
// the column. Both strips are cut off diagonally at their ends, so a pixel can lie inside the
// rectangle and still get no shadow.
TEST(RandPanel, ShadowFadeValues)
{
    struct F
    {
        // Input side, strip size and pixel come first; drin and g are the expected answer. The g
        // of rows with drin false is a filler and is not compared.
        TControlSide s;
        int w, h, i, j;
        bool drin;
        // In the right strip, row 0 has column 0 but not column 1, as j may not exceed i. In the
        // bottom strip, 20 wide, the far end is cut the other way: row 3 still has column 16,
        // since 3 + 16 = 19, but not 17. The fade is strongest in the middle of the outermost line
        // along the panel, -58, and weaker towards the ends.
        int g;
    } faelle[] = {
        {csRight, 4, 10, 0, 0, true, -18},   {csRight, 4, 10, 0, 1, false, 0},
        {csRight, 4, 10, 2, 1, true, -23},   {csRight, 4, 10, 4, 0, true, -58},
        {csRight, 4, 10, 5, 0, true, -58},   {csRight, 4, 10, 9, 3, true, -13},
        {csBottom, 20, 4, 0, 0, true, -18},  {csBottom, 20, 4, 1, 0, false, 0},
        {csBottom, 20, 4, 0, 10, true, -58}, {csBottom, 20, 4, 3, 16, true, -13},
        {csBottom, 20, 4, 3, 17, false, 0},  {csBottom, 20, 4, 0, 19, true, -13},
    };
    for (const F &f : faelle) {
        int g = 0;
        EXPECT_EQ(qdui::SchattenFade(f.s, f.w, f.h, f.i, f.j, g), f.drin)
            << f.s << " " << f.i << "," << f.j;
        // Outside the region the function's return value is the whole answer, so g is looked at
        // only for pixels inside.
        if (f.drin) {
            EXPECT_EQ(g, f.g) << f.s << " " << f.i << "," << f.j;
        }
    }
}

// The image is darkened in place. The amount is the fade scaled by 255 / 150, so -58 takes 99 off
// white and -13 takes 22. A pixel whose luminance is already below the strength of the fade keeps
// its colour.
TEST(RandPanel, DarkeningSparesDarkPixelsAndOutsideRegion)
{
    QImage bild(4, 10, QImage::Format_RGB32);
    bild.fill(Qt::white);
    bild.setPixel(0, 6, qRgb(50, 50, 50)); // luminance 47 < 58
    qdui::SchattenAbdunkeln(bild, csRight);
    EXPECT_EQ(bild.pixel(0, 5), qRgb(156, 156, 156)); // 255 - round(255 * 58 / 150)
    EXPECT_EQ(bild.pixel(0, 6), qRgb(50, 50, 50));
    EXPECT_EQ(bild.pixel(3, 0), qRgb(255, 255, 255)); // j > i
    EXPECT_EQ(bild.pixel(3, 9), qRgb(233, 233, 233)); // 255 - round(255 * 13 / 150)
}

// Returns a parent that the caller owns. It is white because the shadow darkens what lies beneath
// it, so the expected greys follow from 255; without autoFillBackground the palette's white would
// not be painted.
QWidget *weissesElter()
{
    auto *w = new QWidget;
    w->resize(300, 200);
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, Qt::white);
    w->setPalette(pal);
    return w;
}

// The right strip starts 4 pixels below the panel's top and the bottom strip 4 pixels right of its
// left edge, both 4 thick. For the panel at 10,10 sized 100 x 50 that gives x = 110, y = 14,
// height 50 - 4 = 46 on the right; the bottom strip runs on to x = 114 and so covers the corner.
TEST(RandPanel, ShadowStripsFormAnOffsetL)
{
    // The smart pointer holds only the parent, which deletes the panel as its child.
    std::unique_ptr<QWidget> eltern(weissesElter());
    auto *p = new TqvRandPanel(eltern.get());
    p->setGeometry(10, 10, 100, 50);
    p->SetShadow(true);
    // isVisible() is true only when the parents are shown too, so the strips cannot be checked
    // before this.
    eltern->show();
    ASSERT_TRUE(p->RechtsSchatten() && p->UntenSchatten());
    EXPECT_EQ(p->RechtsSchatten()->geometry(), QRect(110, 14, 4, 46));
    EXPECT_EQ(p->UntenSchatten()->geometry(), QRect(14, 60, 100, 4));
    EXPECT_TRUE(p->RechtsSchatten()->isVisible());
    EXPECT_EQ(p->RechtsSchatten()->Bild().pixel(0, 10), qRgb(156, 156, 156));
    // Switching the shadow off hides the strips but keeps the widgets, so they can still be asked
    // for afterwards.
    p->SetShadow(false);
    EXPECT_FALSE(p->RechtsSchatten()->isVisible());
    EXPECT_FALSE(p->UntenSchatten()->isVisible());

    // Four pixels high: no right strip; four wide: no bottom strip.
    p->SetShadow(true);
    p->setGeometry(10, 10, 100, 4);
    EXPECT_FALSE(p->RechtsSchatten()->isVisible());
    EXPECT_TRUE(p->UntenSchatten()->isVisible());
    p->setGeometry(10, 10, 4, 50);
    EXPECT_TRUE(p->RechtsSchatten()->isVisible());
    EXPECT_FALSE(p->UntenSchatten()->isVisible());
}

// Setting a new border colour also turns the bevel off, while setting the value already held
// changes nothing. The second part depends on the first: the bevel must still be Raised when the
// blue arrives.
TEST(RandPanel, BorderColourFramesAndSwitchesBevelOff)
{
    TqvRandPanel p;
    p.resize(40, 30);
    p.setFarbe(Qt::white);
    p.setBevel(TqvPanel::Bevel::Raised);
    p.SetBorderColor(0);
    EXPECT_EQ(p.bevel(), TqvPanel::Bevel::Raised); // unchanged value: nothing happens
    QImage ohne = p.grab().toImage();
    EXPECT_NE(ohne.pixel(20, 0), qRgb(0, 0, 0xFF));

    p.SetBorderColor(0xFF0000); // blue as $BBGGRR
    EXPECT_EQ(p.bevel(), TqvPanel::Bevel::None);
    QImage mit = p.grab().toImage();
    EXPECT_EQ(mit.pixel(20, 0), qRgb(0, 0, 0xFF));
    EXPECT_EQ(mit.pixel(39, 15), qRgb(0, 0, 0xFF));
    EXPECT_EQ(mit.pixel(20, 15), qRgb(0xFF, 0xFF, 0xFF));
}

// Jumps an animation to its end, so that a test sees the final state without waiting or running an
// event loop. On a null pointer the ASSERT leaves only this helper; the calling test goes on.
void ablaufen(QPropertyAnimation *a)
{
    ASSERT_NE(a, nullptr);
    a->setCurrentTime(a->duration());
}

// Opens towards the left without room there: the panel's x of 10 is less than its width of 80. It
// is turned to the right of the dock, x = 20 + 60 = 80, with tops aligned at y = 40. Closing must
// follow the direction really used, not the one asked for.
TEST(RandPanel, OpenCorrectedToRightClosesTowardsLeft)
{
    std::unique_ptr<QWidget> eltern(weissesElter());
    auto *dock = new QWidget(eltern.get());
    dock->setGeometry(20, 40, 60, 20);
    auto *p = new TqvRandPanel(eltern.get());
    p->setGeometry(10, 100, 80, 50);
    // The panel starts hidden, so that isVisible() after the run shows that opening made it
    // appear.
    p->hide();
    eltern->show();

    p->AnimOpen(eAnimRichtungNachLinks, dock, eAnimRichtungNachUnten);
    EXPECT_EQ(p->AnimRichtung(), eAnimRichtungNachRechts);
    EXPECT_EQ(p->Animation()->duration(), 200);
    EXPECT_EQ(p->Animation()->endValue().toRect(), QRect(80, 40, 80, 50));
    // The panel grows from width 0, the mirror image of the close below, which ends at width 0 on
    // the same left edge.
    EXPECT_EQ(p->Animation()->startValue().toRect().width(), 0);
    ablaufen(p->Animation());
    EXPECT_TRUE(p->isVisible());
    EXPECT_TRUE(p->Shadow());
    EXPECT_EQ(p->geometry(), QRect(80, 40, 80, 50));
    EXPECT_TRUE(p->RechtsSchatten()->isVisible());

    p->AnimClose();
    EXPECT_EQ(p->Animation()->duration(), 10);
    // Shut towards the left: the right edge comes to the left one.
    EXPECT_EQ(p->Animation()->endValue().toRect(), QRect(80, 40, 0, 50));
    // The panel and its shadow are hidden only once the closing animation has reached its end.
    ablaufen(p->Animation());
    EXPECT_FALSE(p->isVisible());
    EXPECT_FALSE(p->RechtsSchatten()->isVisible());
}

// Puts in a pattern painter for as long as the object lives. set() hands back the painter that was
// there before, and the destructor restores it, so an early return from a failed ASSERT does not
// leak the fake into other tests.
struct MalerInstalliert
{
    explicit MalerInstalliert(std::function<qdui::MusterMaler> f)
        : alt(qdui::PaintMuster().set(std::move(f)))
    {
    }
    ~MalerInstalliert() { qdui::PaintMuster().set(alt); }
    std::function<qdui::MusterMaler> alt;
};

// Raised without a bevel width set: one pixel of light colour on the left, one of shadow colour in
// the last column and row. Column 28 is white already, which pins the width to one.
TEST(RandPanel, PlainPanelShadesItsLastColumnAndRow)
{
    TqvPanel p;
    p.resize(30, 20);
    p.setFarbe(Qt::white);
    p.setLichtFarbe(Qt::red);
    p.setSchattenFarbe(Qt::blue);
    p.setBevel(TqvPanel::Bevel::Raised);
    const QImage b = p.grab().toImage();
    EXPECT_EQ(b.pixel(29, 10), qRgb(0, 0, 255));
    EXPECT_EQ(b.pixel(15, 19), qRgb(0, 0, 255));
    EXPECT_EQ(b.pixel(28, 10), qRgb(255, 255, 255));
    EXPECT_EQ(b.pixel(0, 10), qRgb(255, 0, 0));
}

// The plain panel is the reference picture: both get the same size, colour and bevel, and their
// images must be equal. A painter that returns false declines the pattern, after which the panel
// paints itself and OnPaint still runs.
TEST(PaintPanel, NoPatternPaintsLikePlainPanelThenOnPaint)
{
    int gerufen = 0;
    MalerInstalliert m(
        [&](enumPaintPanelMuster, enumThemaMusterID, QWidget *, QPainter &, const QRect &) {
            ++gerufen;
            return false;
        });
    TqvPanel plain;
    TqvPaintPanel pp;
    // The cast is needed because the braced list must have a single element type.
    for (TqvPanel *x : {&plain, static_cast<TqvPanel *>(&pp)}) {
        x->resize(30, 20);
        x->setFarbe(QColor(10, 200, 30));
        x->setBevel(TqvPanel::Bevel::Raised);
    }
    int onPaint = 0;
    // Runs once for each paint of pp, and each grab() paints it once, hence the counts 1 and 2.
    pp.OnPaint = [&] { ++onPaint; };
    EXPECT_EQ(pp.grab().toImage(), plain.grab().toImage());
    EXPECT_EQ(gerufen, 0); // ePaintPNone never asks the painter
    EXPECT_EQ(onPaint, 1);

    // A pattern the painter declines falls back to the panel painting as well.
    pp.SetMusterPrim(ePaintPSeiten);
    EXPECT_EQ(pp.grab().toImage(), plain.grab().toImage());
    EXPECT_EQ(gerufen, 1);
    EXPECT_EQ(onPaint, 2);
}

// With a painter that returns true, its picture is what shows. Choosing a pattern through
// SetMuster also turns double buffering on, which is off on a new panel.
TEST(PaintPanel, PatternPaintedByPainterAndMusterSwitchesDoubleBuffering)
{
    MalerInstalliert m(
        [](enumPaintPanelMuster mu, enumThemaMusterID, QWidget *, QPainter &p, const QRect &r) {
            p.fillRect(r, mu == ePaintPSeitenHell ? Qt::yellow : Qt::magenta);
            return true;
        });
    TqvPaintPanel pp;
    pp.resize(30, 20);
    EXPECT_FALSE(pp.DoubleBuffered());
    pp.SetMuster(ePaintPSeitenHell);
    EXPECT_TRUE(pp.DoubleBuffered());
    EXPECT_EQ(pp.Muster(), ePaintPSeitenHell);
    EXPECT_EQ(pp.grab().toImage().pixel(15, 10), QColor(Qt::yellow).rgb());

    // This call leaves both the ID and forcewechsel at their resting values.
    pp.SetThemaMusterID(enumThemaMusterID(3), true);
    EXPECT_EQ(pp.ThemaMusterID, eThemaMusterIDKeins);
    EXPECT_FALSE(pp.forcewechsel);

    int neu = 0;
    pp.OnZeichneNeu = [&](QObject *s) {
        EXPECT_EQ(s, &pp);
        ++neu;
    };
    pp.ZeichneNeu();
    EXPECT_EQ(neu, 1);
    pp.SetListItemAktivFarbe(eFarbNrQSL, true);
    EXPECT_EQ(pp.ListItemAktivFarbNr, eFarbNrQSL);
    EXPECT_TRUE(pp.ListItemAktivFarbNrKeinSchalter);
}

// Pretends that just the listed font families are installed, so a button's choice between icon
// font, symbol font and picture does not depend on the machine. The former lookup comes back in
// the destructor.
struct Schriften
{
    explicit Schriften(QStringList da)
        : alt(qdui::SchriftVorhanden().set([da](const QString &f) { return da.contains(f); }))
    {
    }
    ~Schriften() { qdui::SchriftVorhanden().set(alt); }
    std::function<bool(const QString &)> alt;
};

// With the icon font present, the name is turned into a character and shown in the label; no
// picture widget exists. The colour suffix is split off the name, so pfeil_nav_links_dgrau is kept
// as pfeil_nav_links.
TEST(VirtButton, IconFontShowsGlyph)
{
    Schriften s({qdui::kSchriftAssets});
    TqvPaintPanel eltern;
    auto *b = new TqvVirtButton(&eltern);
    b->resize(30, 30);
    b->SchriftFarbe = 0x0000FF;
    b->SetImageName(QStringLiteral("pfeil_nav_links_dgrau"), 1.5);
    EXPECT_EQ(b->Assets(), char16_t(0xE00E));
    EXPECT_EQ(b->IName(), QStringLiteral("pfeil_nav_links"));
    EXPECT_TRUE(b->RundungOhneRahmen);
    // The label is brought up to date by painting, so text, font and colour are read only after a
    // grab().
    b->grab();
    ASSERT_NE(b->Lbl(), nullptr);
    EXPECT_EQ(b->Lbl()->text(), QString(QChar(0xE00E)));
    EXPECT_EQ(b->Lbl()->font().family(), qdui::kSchriftAssets);
    EXPECT_EQ(b->Lbl()->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_FALSE(b->Lbl()->isHidden());
    EXPECT_EQ(b->VImg(), nullptr);

    // Symbol font only as second choice.
    b->SetCaption(0, 0x2699);
    // Laid over the lookup above. Destruction in reverse order puts back first s's list, then the
    // real lookup.
    Schriften s2({qdui::kSchriftSymbol});
    b->grab();
    EXPECT_EQ(b->Lbl()->text(), QString(QChar(0x2699)));
    EXPECT_EQ(b->Lbl()->font().family(), qdui::kSchriftSymbol);
}

// Without icon fonts the button asks the picture source by full name, suffix included. The 40 x 40
// pixmap shows that the widget's size comes from the name and the factor, not from the picture: 9
// x 12 at 1.5 gives 13.5 x 18, thus 14 x 18.
TEST(VirtButton, PictureWithoutIconFont)
{
    Schriften s({});
    QStringList verlangt;
    auto alt = qdui::RechtsBild().set([&](const QString &n) {
        verlangt << n;
        QPixmap px(40, 40);
        px.fill(Qt::red);
        return px;
    });
    TqvVirtButton b;
    b.resize(30, 30);
    b.SetImageName(QStringLiteral("pfeil_nav_links_dgrau"), 1.5);
    EXPECT_EQ(b.BildGroesse(), QSize(14, 18)); // 13.5 rounds to even
    b.grab();
    ASSERT_NE(b.VImg(), nullptr);
    EXPECT_FALSE(b.VImg()->isHidden());
    EXPECT_TRUE(b.Lbl()->isHidden());
    EXPECT_EQ(b.VImg()->size(), QSize(14, 18));
    EXPECT_EQ(verlangt.value(0), QStringLiteral("pfeil_nav_links_dgrau"));
    qdui::RechtsBild().set(alt);

    // Which colour suffix is really used: a white font colour forces _weiss in scheme 0, schemes 4
    // and 5 replace the suffix in the rows shown, and otherwise the name stays as it was.
    struct N
    {
        const char *name;
        uint32_t farbe;
        int schema;
        const char *erw;
    } namen[] = {
        {"pfeil_nav_links_dgrau", 0, 0, "pfeil_nav_links_dgrau"},
        {"pfeil_nav_links_dgrau", clWhite, 0, "pfeil_nav_links_weiss"},
        {"Zahnrad_mittelgrau", 0, 4, "Zahnrad_weiss"},
        {"Zahnrad_hellgrau", 0, 5, "Zahnrad_mittelgrau"},
        {"Zahnrad_hellgrau", 0, 6, "Zahnrad_hellgrau"},
    };
    // The colour scheme is global state, so it is saved here and put back after the loop.
    const int32_t altSchema = qdui::layoutWerte().FarbschemaIntern;
    for (const N &n : namen) {
        qdui::layoutWerte().FarbschemaIntern = n.schema;
        b.SchriftFarbe = n.farbe;
        b.SetImageName(QString::fromLatin1(n.name), 1.0);
        EXPECT_EQ(b.BildName(), QString::fromLatin1(n.erw)) << n.name << " " << n.schema;
    }
    qdui::layoutWerte().FarbschemaIntern = altSchema;

    // A caption clears the names: the base name plus the colour suffix.
    b.SetCaption(0xE10A, 0);
    b.SchriftFarbe = clWhite;
    EXPECT_EQ(b.BildName(), QStringLiteral("_weiss"));
    // An unknown name keeps base name and character, size 0 x 0.
    b.SetImageName(QStringLiteral("schliessen-x_dgrau"), 1.0);
    b.SetImageName(QStringLiteral("unbekannt"), 2.0);
    EXPECT_EQ(b.IName(), QStringLiteral("schliessen-x"));
    EXPECT_EQ(b.Assets(), char16_t(0xE10A));
    EXPECT_EQ(b.BildGroesse(), QSize(0, 0));
    // The unknown name has dropped the full picture name, so the name is built from base name and
    // font colour: 0 gives _schwarz.
    b.SchriftFarbe = 0;
    EXPECT_EQ(b.BildName(), QStringLiteral("schliessen-x_schwarz"));
}

// The button copies its parent's pattern and list item colour when it paints, so a change at the
// parent reaches it with the next paint and not before.
TEST(VirtButton, TakesParentPatternAtEveryPaintAndClicks)
{
    Schriften s({});
    TqvPaintPanel eltern;
    eltern.resize(60, 60);
    auto *b = new TqvVirtButton(&eltern);
    b->resize(30, 30);
    b->SetImageName(QStringLiteral("Zahnrad_hellgrau"), 1.0);
    eltern.SetMusterPrim(ePaintPSeitenHell);
    eltern.SetListItemAktivFarbe(eFarbNrAktiv, true);
    b->grab();
    EXPECT_EQ(b->Muster(), ePaintPSeitenHell);
    EXPECT_EQ(b->ListItemAktivFarbNr, eFarbNrAktiv);
    EXPECT_TRUE(b->ListItemAktivFarbNrKeinSchalter);
    eltern.SetMusterPrim(ePaintPSeiten);
    b->grab();
    EXPECT_EQ(b->Muster(), ePaintPSeiten);

    int klicks = 0;
    b->SetOnClick([&](QObject *) { ++klicks; });
    EXPECT_EQ(b->cursor().shape(), Qt::PointingHandCursor);
    // A left button release inside the button is enough for a click; no press is sent.
    QMouseEvent e(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                  Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(b, &e);
    EXPECT_EQ(klicks, 1);
    b->SetHint(QStringLiteral("Einstellungen"));
    EXPECT_EQ(b->VImg()->toolTip(), QStringLiteral("Einstellungen"));
}

// Walks inwards from the left edge: bevel in columns 0 and 1, border in 2 to 4, inner bevel in 5
// and 6, fill from 7. The lowered inner bevel swaps the colours, so it is blue on the left and red
// on the right.
TEST(RandPanel, BevelsFrameFillAndCaptionWithWidths)
{
    const QRgb rot = qRgb(255, 0, 0), blau = qRgb(0, 0, 255), weiss = qRgb(255, 255, 255);
    TqvRandPanel p;
    p.resize(40, 30);
    p.setFarbe(Qt::white);
    p.setLichtFarbe(Qt::red);
    p.setSchattenFarbe(Qt::blue);
    p.setBevel(TqvPanel::Bevel::Raised);
    p.BevelWidth = 2;
    p.BorderWidth = 3;
    p.BevelInner = TqvPanel::Bevel::Lowered;
    const QImage b = p.grab().toImage();
    // Outer bevel, two pixels: lit top and left, shaded bottom and right.
    EXPECT_EQ(b.pixel(0, 10), rot);
    EXPECT_EQ(b.pixel(1, 10), rot);
    EXPECT_EQ(b.pixel(20, 1), rot);
    EXPECT_EQ(b.pixel(39, 10), blau);
    EXPECT_EQ(b.pixel(38, 10), blau);
    EXPECT_EQ(b.pixel(20, 28), blau);
    EXPECT_EQ(b.pixel(39, 0), blau); // the shaded edge runs to the corner
    // Three pixels of the panel's colour, then the lowered inner bevel, then the fill.
    for (int x = 2; x < 5; ++x)
        EXPECT_EQ(b.pixel(x, 10), weiss) << x;
    EXPECT_EQ(b.pixel(5, 10), blau);
    EXPECT_EQ(b.pixel(6, 10), blau);
    EXPECT_EQ(b.pixel(34, 10), rot);
    EXPECT_EQ(b.pixel(7, 10), weiss);

    // Bevel width 0 draws the outer bevel one pixel wide.
    p.BevelWidth = 0;
    p.BorderWidth = 0;
    p.BevelInner = TqvPanel::Bevel::None;
    const QImage eins = p.grab().toImage();
    EXPECT_EQ(eins.pixel(0, 10), rot);
    EXPECT_EQ(eins.pixel(1, 10), weiss);

    // Caption by alignment: the ink lies left, in the middle or right.
    p.resize(200, 30);
    p.Caption = QStringLiteral("WW");
    // Paints with the given alignment and returns the first and last column with dark ink. A
    // second value of -1 means that no ink was found.
    auto tinte = [&](Qt::Alignment a) {
        p.Alignment = a;
        const QImage t = p.grab().toImage();
        int links = 1000, rechts = -1;
        // The edges are left out because the blue bevel has no red part and would count as ink.
        for (int y = 2; y < 28; ++y)
            for (int x = 2; x < 198; ++x)
                if (qRed(t.pixel(x, y)) < 128) {
                    links = std::min(links, x);
                    rechts = std::max(rechts, x);
                }
        return std::pair(links, rechts);
    };
    const auto [ll, lr] = tinte(Qt::AlignLeft);
    const auto [ml, mr] = tinte(Qt::AlignHCenter);
    const auto [rl, rr] = tinte(Qt::AlignRight);
    // Without any ink the comparisons below would say nothing.
    ASSERT_GE(lr, 0);
    EXPECT_LT(ll, 10);
    EXPECT_NEAR((ml + mr) / 2, 100, 4);
    EXPECT_GT(rr, 190);
    p.ShowCaption = false;
    EXPECT_EQ(tinte(Qt::AlignLeft).second, -1);
}

// Scales by a fraction, here 3/2, position and size alike: 10,20 becomes 15,30. Children and font
// follow, 9 points becoming 13.5. Neither 1/1 nor a numerator of 0 changes the panel, so it cannot
// collapse to nothing.
TEST(RandPanel, ChangeScaleScalesBoundsFontAndChildren)
{
    QWidget eltern;
    auto *p = new TqvRandPanel(&eltern);
    p->setGeometry(10, 20, 100, 50);
    QFont f = p->font();
    f.setPointSize(9);
    p->setFont(f);
    auto *kind = new QWidget(p);
    kind->setGeometry(5, 5, 20, 10);
    p->ChangeScale_(3, 2);
    EXPECT_EQ(p->geometry(), QRect(15, 30, 150, 75));
    EXPECT_EQ(kind->geometry(), QRect(8, 8, 30, 15)); // 7.5 rounds up
    EXPECT_DOUBLE_EQ(p->font().pointSizeF(), 13.5);
    p->ChangeScale_(1, 1);
    p->ChangeScale_(0, 2);
    EXPECT_EQ(p->geometry(), QRect(15, 30, 150, 75));
}

// A child that wants its keys reported back. It records sender and key, so the test can see that
// it hears of its own key and not of those typed in the edits.
struct KindGrid : QWidget, TChildKeyZiel
{
    using QWidget::QWidget;
    void CMChildKey(QWidget *sender, int key) override { erhalten.append({sender, key}); }
    QList<QPair<QWidget *, int>> erhalten;
};

// The panel sees keys meant for its descendants, however deep, and writes one trace line for each.
// A key that travels on to the parents, or one from a panel nested in another, must still be
// traced once, which is why four keys give exactly four lines.
TEST(PaintPanel, ChildKeysAreTracedAndHandedBackToTheirGrid)
{
    QStringList spur;
    qdbase::setSQLMonitorSink([&](const QString &z) { spur << z; });
    TqvPaintPanel aussen;
    auto *zwischen = new QWidget(&aussen);
    auto *edit = new QLineEdit(zwischen); // a grandchild, created after its parent
    auto *grid = new KindGrid(&aussen);
    auto *innen = new TqvPaintPanel(&aussen);
    auto *innenEdit = new QLineEdit(innen);

    auto taste = [](QWidget *w, int key, const QString &text = QString()) {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(w, &e);
    };
    taste(edit, Qt::Key_A, QStringLiteral("a"));
    taste(edit, Qt::Key_F5); // unused by the edit: travels on to its parents, traced once
    taste(grid, Qt::Key_Down);
    taste(innenEdit, Qt::Key_Return);
    // Taken out before the first ASSERT, which may leave the test early, because the sink refers
    // to the local list.
    qdbase::setSQLMonitorSink(nullptr);

    EXPECT_EQ(spur,
              QStringList({QStringLiteral("TqvPaintPanel.CMChildKey %1").arg(Qt::Key_A),
                           QStringLiteral("TqvPaintPanel.CMChildKey %1").arg(Qt::Key_F5),
                           QStringLiteral("TqvPaintPanel.CMChildKey %1").arg(Qt::Key_Down),
                           QStringLiteral("TqvPaintPanel.CMChildKey %1").arg(Qt::Key_Return)}));
    ASSERT_EQ(grid->erhalten.size(), 1);
    EXPECT_EQ(grid->erhalten[0].first, grid);
    EXPECT_EQ(grid->erhalten[0].second, int(Qt::Key_Down));
    EXPECT_EQ(edit->text(), QStringLiteral("a")); // the key still reaches its control
}

// The panel's light colour as a pixel value; the test below does not set that colour and therefore
// asks for it.
QRgb palette_licht(const TqvPanel *p)
{
    return p->lichtFarbe().rgb();
}

// Puts frame, bevels, caption and shadow together in one picture, which is also written to disk if
// QD_RENDER_DIR is set.
TEST(RandPanel, FramedPanelWithShadowOffscreen)
{
    std::unique_ptr<QWidget> eltern(weissesElter());
    auto *p = new TqvRandPanel(eltern.get());
    p->setGeometry(40, 30, 160, 90);
    p->setFarbe(QColor(0xE8, 0xEE, 0xF6));
    p->setBevel(TqvPanel::Bevel::Raised);
    p->BevelWidth = 2;
    p->BorderWidth = 4;
    p->BevelInner = TqvPanel::Bevel::Lowered;
    p->Caption = QStringLiteral("Rahmen");
    p->SetBorderColor(0x804000);
    // Must come after SetBorderColor, which has just switched the bevel off.
    p->setBevel(TqvPanel::Bevel::Raised); // bevel back on under the own frame
    eltern->show();
    p->SetShadow(true);
    const QImage b = eltern->grab().toImage();
    const QString ordner = qEnvironmentVariable("QD_RENDER_DIR");
    if (!ordner.isEmpty())
        b.save(ordner + QStringLiteral("/randpanel.png"));
    EXPECT_EQ(b.pixel(100, 30), qRgb(0x00, 0x40, 0x80)); // own frame over the bevel
    // Column 40 belongs to the own frame; 41 is the second column of the two pixel bevel and still
    // shows its light colour.
    EXPECT_EQ(b.pixel(41, 60), palette_licht(p));
    // The shadow darkens the white below and right of the panel, and not beside it.
    EXPECT_LT(qRed(b.pixel(200, 60)), 200);
    EXPECT_LT(qRed(b.pixel(100, 120)), 200);
    // The right strip covers columns 200 to 203 from row 34 on, so row 31 is above it and column
    // 205 beside it.
    EXPECT_EQ(b.pixel(201, 31), qRgb(255, 255, 255));
    EXPECT_EQ(b.pixel(205, 60), qRgb(255, 255, 255));
}

} // namespace

} // namespace randpanel_test
