#include "label/elements/FormenTest.h"
#include "label/elements/QvBildContainer.h"
#include "label/elements/QvCanvas.h"
#include "label/elements/QvCircle.h"
#include "label/elements/QvElementListe.h"
#include "label/elements/QvImage.h"
#include "label/elements/QvLabel.h"
#include "label/elements/QvLinie.h"
#include "label/elements/QvPLinie.h"
#include "label/elements/QvRect.h"
#include "label/elements/QvSpule.h"
#include "label/elements/TestContainer.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace grenzen_test {

using namespace qdlabel;
using qdtest::RecordSchreiber;
using qdtest::TestContainer;

namespace {

// Paints with the painter on a white picture of w × h pixels; the painting may take at most
// the given milliseconds. Unbounded painting of these elements takes hours, bounded painting
// well under a second: the limit leaves room for a busy two-core machine.
QImage male(int w, int h, const std::function<void(QPainter &)> &malen,
            qint64 hoechstensMs = 30000)
{
    QImage bild(w, h, QImage::Format_RGB32);
    bild.fill(Qt::white);
    QPainter p(&bild);
    QElapsedTimer uhr;
    uhr.start();
    malen(p);
    EXPECT_LT(uhr.elapsed(), hoechstensMs) << "painting took too long";
    p.end();
    return bild;
}

QImage drucke(TQvShape &el, TQvBildContainer &c, int w, int h, qint64 hoechstensMs = 30000)
{
    QImage bild = male(
        w, h,
        [&](QPainter &p) {
            el.Druck(p);
        },
        hoechstensMs);
    return bild;
}

int zaehleNichtWeiss(const QImage &bild)
{
    int n = 0;
    for (int y = 0; y < bild.height(); ++y)
        for (int x = 0; x < bild.width(); ++x)
            n += bild.pixel(x, y) != qRgb(255, 255, 255);
    return n;
}

constexpr double kRiesig = 1e12; // mm: pixels far beyond int32 at any resolution

} // namespace

// The rings a wave draws are the rings of its formula, each once: whatever the loop leaves out
// (repeated boxes, rings outside the picture or around it) must not change a pixel.
TEST(Grenzen, WaveRingsMatchTheFormulaWhateverIsLeftOut)
{
    TQvBildContainer c(96, 300);
    const struct
    {
        double l, o, r, u;
        int32_t n;
        bool voll;
    } faelle[] = {
        {2, 2, 38, 30, 7, false},       // a few arcs, all visible
        {2, 2, 38, 30, 900, false},     // more arcs than pixels: boxes repeat
        {-60, -40, 90, 70, 300, false}, // reaching beyond the picture on every side
        {-60, -40, 90, 70, 300, true},  // filled full ellipses around the picture
        {5, 5, 30, 25, 40, true},
    };
    for (const auto &f : faelle) {
        TqvWelle w(&c, -1000, -1000);
        w.setLORU(Length::fromMm(f.l), Length::fromMm(f.o), Length::fromMm(f.r),
                  Length::fromMm(f.u));
        w.AnzWellen = f.n;
        w.Linienstaerke = 0;
        if (f.voll) {
            w.qvcWinkel1 = w.qvcWinkel2 = 0;
            w.SetBrushColor(0x80C0FF);
        }
        const int bw = Length::fromMm(40).toDevicePixels(300);
        const int bh = Length::fromMm(32).toDevicePixels(300);
        const QImage bild = drucke(w, c, bw, bh);

        // Every ring of the formula, drawn one by one.
        const QImage soll = male(bw, bh, [&](QPainter &p) {
            TQvCanvas cv(p);
            cv.Pen.Width = 1;
            cv.Pen.Color = w.Pen.Color;
            cv.Brush = w.Brush;
            const int32_t a = Length::fromMm(f.l).toDevicePixels(300);
            const int32_t b = Length::fromMm(f.o).toDevicePixels(300);
            const int32_t cc = Length::fromMm(f.r - f.l).toDevicePixels(300);
            const int32_t d = Length::fromMm(f.u - f.o).toDevicePixels(300);
            const auto punkt = [&](double winkel) {
                const double x = f.l + (f.r - f.l) / 2 * (1 + std::cos(winkel));
                const double y = f.o + (f.u - f.o) / 2 * (1 + std::sin(winkel));
                return QPoint(Length::fromMm(x).toDevicePixels(300),
                              Length::fromMm(y).toDevicePixels(300));
            };
            const QPoint s = punkt(w.qvcWinkel1), e = punkt(w.qvcWinkel2);
            for (int32_t i = 0; i < f.n; ++i) {
                const int32_t dx = roundHalfEven(double(i) * cc / (2.0 * f.n));
                const int32_t dy = roundHalfEven(double(i) * d / (2.0 * f.n));
                if (f.voll)
                    cv.Ellipse(a + dx, b + dy, a + cc - dx, b + d - dy);
                else
                    cv.Arc(a + dx, b + dy, a + cc - dx, b + d - dy, std::max(0, s.x()),
                           std::max(0, s.y()), std::max(0, e.x()), std::max(0, e.y()));
            }
        });
        EXPECT_EQ(bild, soll) << f.n << " rings in " << f.l << "," << f.o << "-" << f.r << ","
                              << f.u;
        EXPECT_GT(zaehleNichtWeiss(bild), 0);
    }
}

TEST(Grenzen, HugeRingCountsAndBoxesPaintQuickly)
{
    TQvBildContainer c(96, 300);
    const struct
    {
        double l, o, r, u;
        int32_t n;
        bool bogenSichtbar; // the arcs open to the right; far right they are out of sight
    } faelle[] = {
        {1, 1, 60, 40, std::numeric_limits<int32_t>::max(), true},
        {-9000, -9000, 9034, 9025, std::numeric_limits<int32_t>::max(), true},
        {-9000, 1, 9000, 2, 100000000, false}, // a flat ellipse far wider than the picture
    };
    for (const auto &f : faelle) {
        for (bool voll : {false, true}) {
            TqvWelle w(&c, -1000, -1000);
            w.setLORU(Length::fromMm(f.l), Length::fromMm(f.o), Length::fromMm(f.r),
                      Length::fromMm(f.u));
            w.AnzWellen = f.n;
            if (voll)
                w.qvcWinkel1 = w.qvcWinkel2 = 0;
            const QImage bild = drucke(w, c, 400, 300);
            EXPECT_EQ(zaehleNichtWeiss(bild) > 0, voll || f.bogenSichtbar) << f.l << " " << voll;
        }
    }
}

TEST(Grenzen, AbsurdNumbersInAStoredDesignAreRefused)
{
    TestContainer blatt;
    RecordSchreiber::Basis gut;
    gut.L = 1, gut.O = 1, gut.R = 20, gut.U = 20;
    const auto wellenRecord = [](const RecordSchreiber::Basis &basis, int32_t n) {
        RecordSchreiber w;
        w.byte('W').boolean(true).dbl(0.63).dbl(5.495).i32(18).boolean(false).basis(basis);
        w.i32(n).i32(18);
        return w.b;
    };
    {
        TqvWelle w(&blatt, -1000, -1000);
        EXPECT_TRUE(qdtest::ladeRecord(w, wellenRecord(gut, 12)));
        EXPECT_EQ(w.AnzWellen, 12);
    }
    {
        TqvWelle w(&blatt, -1000, -1000);
        EXPECT_FALSE(qdtest::ladeRecord(w, wellenRecord(gut, 2000000000)));
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (double v : {1e7, -1e7, kRiesig, nan, inf}) {
        for (int feld = 0; feld < 5; ++feld) {
            RecordSchreiber::Basis b = gut;
            double *ziel[] = {&b.L, &b.O, &b.R, &b.U, &b.linie};
            *ziel[feld] = v;
            TqvWelle w(&blatt, -1000, -1000);
            EXPECT_FALSE(qdtest::ladeRecord(w, wellenRecord(b, 5))) << v << " in field " << feld;
        }
    }
    // Turned rectangles keep their corners apart from the box.
    RecordSchreiber r;
    r.byte('R').boolean(true).boolean(false);
    for (double v : {1.0, 20.0, kRiesig, 1.0, 20.0, 20.0, 1.0, 20.0, 0.0})
        r.dbl(v);
    r.i32(18).boolean(false).boolean(false).basis(gut);
    TqvRect rect(&blatt, -1000, -1000);
    EXPECT_FALSE(qdtest::ladeRecord(rect, r.b));
}

// A line far beyond the picture is stepped only where it can be seen; a broken pen keeps its
// pattern as if the whole line had been stepped.
TEST(Grenzen, ThinLinesAreSteppedOnlyWhereTheyCanBeSeen)
{
    const struct
    {
        TPenStyle stil;
        int x0, y0, x1, y1;
    } faelle[] = {
        {psSolid, -1200, 50, 300, 50},       {psDash, -1200, 50, 300, 50},
        {psDashDot, -1177, -1000, 250, 90},  {psDot, 299, 10, -1201, 77},
        {psDashDotDot, 10, -1200, 100, 500}, {psSolid, -900, -1100, 1200, 1050},
        {psDash, 1190, -3, -1150, 97},
    };
    constexpr int w = 300, h = 100, verschiebung = 1300;
    for (const auto &f : faelle) {
        const auto linie = [&](QPainter &p, int dx, int dy) {
            TQvCanvas cv(p);
            cv.Pen.Style = f.stil;
            cv.MoveTo(f.x0 + dx, f.y0 + dy);
            cv.LineTo(f.x1 + dx, f.y1 + dy);
        };
        const QImage bild = male(w, h, [&](QPainter &p) { linie(p, 0, 0); });
        // The same line on a picture big enough for all of it.
        const QImage gross = male(w + 2 * verschiebung, h + 2 * verschiebung,
                                  [&](QPainter &p) { linie(p, verschiebung, verschiebung); });
        const QImage ausschnitt = gross.copy(verschiebung, verschiebung, w, h);
        EXPECT_EQ(bild, ausschnitt) << f.stil << ": " << f.x0 << "," << f.y0;
        EXPECT_GT(zaehleNichtWeiss(bild), 0);
    }
    // Ends at the int32 limits.
    const QImage bild = male(w, h, [&](QPainter &p) {
        TQvCanvas cv(p);
        cv.MoveTo(std::numeric_limits<int32_t>::min(), 40);
        cv.LineTo(std::numeric_limits<int32_t>::max(), 40);
        cv.Rectangle(std::numeric_limits<int32_t>::min(), 60, std::numeric_limits<int32_t>::max(),
                     std::numeric_limits<int32_t>::max());
        cv.Arc(std::numeric_limits<int32_t>::min(), 0, std::numeric_limits<int32_t>::max(), 10, 0,
               0, 5, 5);
    });
    for (int x = 0; x < w; ++x)
        ASSERT_EQ(bild.pixel(x, 40), qRgb(0, 0, 0)) << x;
    EXPECT_EQ(bild.pixel(150, 80), qRgb(255, 255, 255)); // filled white
}

TEST(Grenzen, CoilsPaintOnlyTheVisiblePartAndTheSamePixels)
{
    TQvBildContainer c(96, 300);
    TQvSpule s(&c, -1000, -1000);
    s.setLORU(Length::fromMm(2), Length::fromMm(2), Length::fromMm(30), Length::fromMm(300));
    s.windungen = 60;
    s.Linienstaerke = 0.3;
    // The top of a tall coil on a small picture is the top of its picture on a big one.
    const QImage klein = drucke(s, c, 400, 300);
    const QImage gross =
        drucke(s, c, 400, Length::fromMm(302).toDevicePixels(300), 20000).copy(0, 0, 400, 300);
    EXPECT_EQ(klein, gross);
    EXPECT_GT(zaehleNichtWeiss(klein), 0);

    // Far beyond any sheet: a bounded time, and something drawn where it can be seen.
    TQvSpule riesig(&c, -1000, -1000);
    riesig.setLORU(Length::fromMm(-5000), Length::fromMm(-5000), Length::fromMm(9000),
                   Length::fromMm(9000));
    riesig.windungen = 3;
    riesig.Linienstaerke = 100;
    drucke(riesig, c, 400, 300);
    TQvSpule lang(&c, -1000, -1000);
    lang.setLORU(Length::fromMm(1), Length::fromMm(-kRiesig), Length::fromMm(20),
                 Length::fromMm(kRiesig));
    lang.windungen = 1e9;
    lang.Linienstaerke = kRiesig;
    drucke(lang, c, 400, 300);
}

// Stored numbers far beyond int32 pixels: bounds and painting never wrap (checked for undefined
// arithmetic by the sanitizer build), the element lies where its numbers say or is not seen.
TEST(Grenzen, HugeCoordinatesNeitherWrapNorHang)
{
    TQvBildContainer c(96, 300);
    TestContainer blatt;

    auto linie = std::make_unique<TQvLinie>(&blatt, -1000, -1000);
    linie->Linienstaerke = kRiesig;
    linie->setLORU(Length::fromMm(-kRiesig), Length::fromMm(2), Length::fromMm(kRiesig),
                   Length::fromMm(2.1));
    linie->SetTopHeightLeftWidth();
    EXPECT_LT(linie->Left(), 0);
    EXPECT_GT(int64_t(linie->Left()) + linie->Width(), 0);

    auto plinie = std::make_unique<TQvPolyLinie>(&blatt, -1000, -1000);
    plinie->AddPointe(Length::fromMm(-kRiesig), Length::fromMm(-kRiesig), false);
    plinie->AddPointe(Length::fromMm(kRiesig), Length::fromMm(kRiesig), false);
    plinie->Linienstaerke = kRiesig;
    plinie->SetTopHeightLeftWidth();
    EXPECT_LT(plinie->Left(), 0);
    EXPECT_GT(int64_t(plinie->Left()) + plinie->Width(), 0);

    TQvElementListe liste;
    TQvShape *l = liste.Add(std::move(linie));
    liste.Add(std::move(plinie));
    EXPECT_NE(liste.FindeElement(std::numeric_limits<int32_t>::max(), 5, false), l);
    liste.FindeElement(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(),
                       false);
    male(200, 200, [&](QPainter &p) { liste.Paint(p); });

    TqvRect rect(&c, -1000, -1000);
    rect.SetzeKasten(Length::fromMm(-kRiesig), Length::fromMm(1), Length::fromMm(kRiesig),
                     Length::fromMm(kRiesig));
    rect.qvrR = kRiesig;
    rect.Linienstaerke = kRiesig;
    rect.SetTopHeightLeftWidth();
    drucke(rect, c, 200, 200);

    TQvLabel text(&c, -1000, -1000);
    text.Setcaption(QStringLiteral("QSL"));
    text.SetzeKasten(Length::fromMm(kRiesig), Length::fromMm(-kRiesig), Length::fromMm(-kRiesig),
                     Length::fromMm(kRiesig));
    text.SetTopHeightLeftWidth();
    drucke(text, c, 200, 200);

    TqvCircle kreis(&c, -1000, -1000);
    kreis.setLORU(Length::fromMm(-kRiesig), Length::fromMm(-kRiesig), Length::fromMm(kRiesig),
                  Length::fromMm(kRiesig));
    kreis.Linienstaerke = kRiesig;
    kreis.qvcWinkel1 = 1;
    kreis.qvcWinkel2 = 2;
    drucke(kreis, c, 200, 200);
    TqvWelle welle(&c, -1000, -1000);
    welle.setLORU(Length::fromMm(kRiesig), Length::fromMm(kRiesig), Length::fromMm(-kRiesig),
                  Length::fromMm(kRiesig * 2));
    welle.AnzWellen = 1000;
    drucke(welle, c, 200, 200);

    TQvImage bild(&c);
    QImage quelle(4, 4, QImage::Format_RGB32);
    quelle.fill(Qt::red);
    bild.Bild = quelle;
    bild.setLORU(Length::fromMm(-kRiesig), Length::fromMm(-kRiesig), Length::fromMm(kRiesig),
                 Length::fromMm(kRiesig));
    const QImage rot = drucke(bild, c, 50, 50);
    EXPECT_EQ(rot.pixel(25, 25), qRgb(255, 0, 0)); // the picture covers everything visible
}

} // namespace grenzen_test
