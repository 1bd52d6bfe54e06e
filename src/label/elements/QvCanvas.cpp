#include "label/elements/QvCanvas.h"

#include "base/Farben.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPolygon>
#include <QTransform>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <vector>

namespace qdlabel {

MalerZustand::MalerZustand(QPainter &p) : p_(p)
{
    p_.save();
}

MalerZustand::~MalerZustand()
{
    p_.restore();
}

TQvCanvas::TQvCanvas(QPainter &p) : p_(p)
{
    p_.setRenderHint(QPainter::Antialiasing, false);
}

void TQvCanvas::waehleModus()
{
    p_.setCompositionMode(Pen.Mode == pmMergePenNot ? QPainter::RasterOp_NotSourceOrDestination
                                                    : QPainter::CompositionMode_SourceOver);
}

bool TQvCanvas::vektorGeraet() const
{
    const QPaintDevice *d = p_.device();
    const QPaintEngine *e = p_.paintEngine();
    return (d && d->devType() == QInternal::Printer) || (e && e->type() == QPaintEngine::Pdf);
}

void TQvCanvas::waehlePen()
{
    if (Pen.Style == psClear) {
        p_.setPen(Qt::NoPen);
        return;
    }
    // Qt takes pen widths below 32768 only.
    const int w = std::clamp<int32_t>(Pen.Width, 1, 32767);
    QPen pen(ToFarben::ZuQColor(Pen.Color));
    if (w == 1) {
        // A thin pen covers the start point but not the end point.
        pen.setWidth(0);
        pen.setCapStyle(Qt::FlatCap);
    } else {
        pen.setWidth(w);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
    }
    // Broken styles exist only for thin pens; wide ones draw solid, as do other codes.
    static constexpr Qt::PenStyle kLinien[] = {Qt::SolidLine, Qt::DashLine, Qt::DotLine,
                                               Qt::DashDotLine, Qt::DashDotDotLine};
    pen.setStyle(w == 1 && Pen.Style < std::size(kLinien) ? kLinien[Pen.Style] : Qt::SolidLine);
    p_.setPen(pen);
}

void TQvCanvas::waehleBrush()
{
    if (Brush.Style == bsClear) {
        p_.setBrush(Qt::NoBrush);
        return;
    }
    // The pattern of each stored style; other codes fill solid.
    static constexpr Qt::BrushStyle kMuster[] = {
        Qt::SolidPattern, Qt::NoBrush,      Qt::HorPattern,   Qt::VerPattern,
        Qt::FDiagPattern, Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    p_.setBrush(QBrush(ToFarben::ZuQColor(Brush.Color),
                       Brush.Style < std::size(kMuster) ? kMuster[Brush.Style] : Qt::SolidPattern));
}

void TQvCanvas::MoveTo(int32_t x, int32_t y)
{
    x_ = x;
    y_ = y;
}

namespace {

// On/off runs of the broken styles of a thin pen, in pixels.
std::vector<int> strichMuster(TPenStyle st)
{
    switch (st) {
    case psDash:
        return {18, 6};
    case psDot:
        return {3, 3};
    case psDashDot:
        return {9, 6, 3, 6};
    case psDashDotDot:
        return {9, 3, 3, 3, 3, 3};
    default:
        return {};
    }
}

// Device coordinates stay inside this bound, so differences of two never leave int.
constexpr int64_t kKoordGrenze = int64_t(1) << 29;

int32_t koord(int64_t v)
{
    return int32_t(std::clamp(v, -kKoordGrenze, kKoordGrenze));
}

// The box (x1, y1)-(x2, y2) without its right column and bottom row.
QRect kasten(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    const int32_t l = koord(x1), t = koord(y1);
    return QRect(l, t, koord(x2) - l - 1, koord(y2) - t - 1);
}

// The piece of the segment a-b inside r (Liang-Barsky), as fractions of the way from a.
bool schneide(const QRectF &r, QPointF a, QPointF b, double &t0, double &t1)
{
    t0 = 0;
    t1 = 1;
    const double d[2] = {b.x() - a.x(), b.y() - a.y()};
    const double lo[2] = {r.left() - a.x(), r.top() - a.y()};
    const double hi[2] = {r.right() - a.x(), r.bottom() - a.y()};
    for (int k = 0; k < 2; ++k) {
        if (d[k] == 0) {
            if (lo[k] > 0 || hi[k] < 0)
                return false;
            continue;
        }
        double u = lo[k] / d[k], v = hi[k] / d[k];
        if (u > v)
            std::swap(u, v);
        t0 = std::max(t0, u);
        t1 = std::min(t1, v);
        if (t0 > t1)
            return false;
    }
    return true;
}

} // namespace

QRect TQvCanvas::Sichtbar() const
{
    const QPaintDevice *dev = p_.device();
    if (!dev)
        return {};
    bool umkehrbar = false;
    const QTransform inv = p_.combinedTransform().inverted(&umkehrbar);
    if (!umkehrbar)
        return {};
    // A device without a size (a recording) sets no bound but the coordinate limit.
    const QRectF geraet =
        dev->width() > 0 && dev->height() > 0
            ? QRectF(0, 0, dev->width(), dev->height())
            : QRectF(-kKoordGrenze / 2, -kKoordGrenze / 2, kKoordGrenze, kKoordGrenze);
    QRectF r = inv.mapRect(geraet);
    if (p_.hasClipping())
        r &= p_.clipBoundingRect();
    if (r.isEmpty())
        return {};
    const double rand = std::min<double>(std::max(Pen.Width, 1), kKoordGrenze / 4) + 2;
    r.adjust(-rand, -rand, rand, rand);
    const auto g = [](double v) {
        return koord(int64_t(std::clamp<double>(v, -kKoordGrenze, kKoordGrenze)));
    };
    return QRect(QPoint(g(std::floor(r.left())), g(std::floor(r.top()))),
                 QPoint(g(std::ceil(r.right())), g(std::ceil(r.bottom()))));
}

void TQvCanvas::LineTo(int32_t x, int32_t y)
{
    waehleModus();
    if (Pen.Style != psClear && Pen.Width > 1) {
        waehlePen();
        if (x != x_ || y != y_)
            p_.drawLine(QPoint(x_, y_), QPoint(x, y));
    } else if (Pen.Style == psSolid && vektorGeraet()) {
        // On a printer or PDF a solid hairline is one cosmetic line, not a path per pixel.
        waehlePen();
        if (x != x_ || y != y_)
            p_.drawLine(QPoint(x_, y_), QPoint(x, y));
    } else if (Pen.Style != psClear) {
        // Thin pens step pixel by pixel, so a line looks the same wherever it is drawn
        // and clipped; the end point stays free.
        const std::vector<int> muster = strichMuster(Pen.Style);
        int lauf = 0, stelle = 0;
        QPolygon punkte;
        const int64_t dx = std::llabs(int64_t(x) - x_), dy = -std::llabs(int64_t(y) - y_);
        const int sx = x_ < x ? 1 : -1, sy = y_ < y ? 1 : -1;
        // One step per pixel of the longer axis; only the steps that can be seen are taken.
        const int64_t schritte = std::max(dx, -dy);
        int64_t k0 = 0, k1 = schritte;
        const QRect sicht = Sichtbar();
        if (!sicht.contains(QPoint(x_, y_)) || !sicht.contains(QPoint(x, y))) {
            double t0 = 0, t1 = 0;
            if (sicht.isEmpty() ||
                !schneide(QRectF(sicht), QPointF(x_, y_), QPointF(x, y), t0, t1)) {
                x_ = x;
                y_ = y;
                return;
            }
            k0 = std::max<int64_t>(0, int64_t(std::floor(t0 * double(schritte))) - 2);
            k1 = std::min<int64_t>(schritte, int64_t(std::ceil(t1 * double(schritte))) + 2);
        }
        // The state after k0 steps: the shorter axis has moved m times, m counting the
        // whole numbers in [0, (2·kurz·k0 − lang) / (2·lang)].
        const auto kurzeSchritte = [](int64_t lang, int64_t kurz, int64_t k) -> int64_t {
            const __int128 z = __int128(2) * kurz * k - lang;
            return k == 0 || z < 0 ? 0 : int64_t(z / (__int128(2) * lang)) + 1;
        };
        int64_t px = x_, py = y_;
        __int128 f = dx + dy;
        if (k0 > 0) {
            if (dx >= -dy) {
                const int64_t m = kurzeSchritte(dx, -dy, k0);
                px += sx * k0;
                py += sy * m;
                f += __int128(k0) * dy + __int128(m) * dx;
            } else {
                const int64_t m = kurzeSchritte(-dy, dx, k0);
                px += sx * m;
                py += sy * k0;
                f += __int128(m) * dy + __int128(k0) * dx;
            }
            if (!muster.empty()) {
                int64_t periode = 0;
                for (int m : muster)
                    periode += m;
                for (int64_t rest = k0 % periode; rest > 0;) {
                    const int frei = muster[size_t(lauf)] - stelle;
                    if (rest < frei) {
                        stelle += int(rest);
                        break;
                    }
                    rest -= frei;
                    stelle = 0;
                    lauf = (lauf + 1) % int(muster.size());
                }
            }
        }
        int64_t fehler = int64_t(f);
        for (int64_t k = k0; k < k1 && (px != x || py != y); ++k) {
            if (muster.empty() || lauf % 2 == 0)
                punkte << QPoint(int(px), int(py));
            if (!muster.empty() && ++stelle == muster[size_t(lauf)]) {
                stelle = 0;
                lauf = (lauf + 1) % int(muster.size());
            }
            const int64_t f2 = 2 * fehler;
            if (f2 >= dy) {
                fehler += dy;
                px += sx;
            }
            if (f2 <= dx) {
                fehler += dx;
                py += sy;
            }
        }
        QPen pen(ToFarben::ZuQColor(Pen.Color));
        pen.setWidth(0);
        p_.setPen(pen);
        p_.drawPoints(punkte);
    }
    x_ = x;
    y_ = y;
}

void TQvCanvas::Rectangle(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    if (x2 <= x1 || y2 <= y1)
        return;
    waehleModus();
    waehleBrush();
    waehlePen();
    p_.drawRect(kasten(x1, y1, x2, y2));
}

void TQvCanvas::Ellipse(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
{
    if (x2 <= x1 || y2 <= y1)
        return;
    waehleModus();
    waehleBrush();
    waehlePen();
    p_.drawEllipse(kasten(x1, y1, x2, y2));
}

namespace {

// Box, start angle and counter-clockwise span of the arc between the radials through
// (x3, y3) and (x4, y4); Qt counts degrees counter-clockwise on the page with y upwards.
struct Bogen
{
    QRectF box;
    double start, span;
};

Bogen bogen(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4,
            int32_t y4)
{
    const double cx = (double(x1) + x2) / 2.0;
    const double cy = (double(y1) + y2) / 2.0;
    const double a3 = std::atan2(-(y3 - cy), x3 - cx) * 180.0 / M_PI;
    const double a4 = std::atan2(-(y4 - cy), x4 - cx) * 180.0 / M_PI;
    double span = a4 - a3;
    while (span <= 0)
        span += 360.0;
    return {QRectF(kasten(x1, y1, x2, y2)), a3, span};
}

} // namespace

void TQvCanvas::Arc(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3,
                    int32_t x4, int32_t y4)
{
    if (x2 <= x1 || y2 <= y1)
        return;
    waehleModus();
    waehlePen();
    const Bogen b = bogen(x1, y1, x2, y2, x3, y3, x4, y4);
    const QRectF &box = b.box;
    const double a3 = b.start, span = b.span;
    QPainterPath path;
    path.arcMoveTo(box, a3);
    path.arcTo(box, a3, span);
    p_.setBrush(Qt::NoBrush);
    p_.drawPath(path);
}

void TQvCanvas::Pie(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3,
                    int32_t x4, int32_t y4)
{
    if (x2 <= x1 || y2 <= y1)
        return;
    waehleModus();
    waehleBrush();
    waehlePen();
    const Bogen b = bogen(x1, y1, x2, y2, x3, y3, x4, y4);
    const QRectF &box = b.box;
    const double a3 = b.start, span = b.span;
    QPainterPath path;
    path.moveTo(box.center());
    path.arcTo(box, a3, span);
    path.closeSubpath();
    p_.drawPath(path);
}

void TQvCanvas::Polygon(const QPolygon &punkte)
{
    if (punkte.size() < 2)
        return;
    waehleModus();
    waehleBrush();
    waehlePen();
    p_.drawPolygon(punkte);
}

void TQvCanvas::Polyline(const QPolygon &punkte)
{
    if (punkte.size() < 2)
        return;
    MoveTo(punkte[0].x(), punkte[0].y());
    for (int i = 1; i < punkte.size(); ++i)
        LineTo(punkte[i].x(), punkte[i].y());
}

void TQvCanvas::SetzePixel(const QPolygon &punkte)
{
    if (punkte.isEmpty())
        return;
    waehleModus();
    QPen pen(ToFarben::ZuQColor(Pen.Color));
    pen.setWidth(0);
    p_.setPen(pen);
    p_.drawPoints(punkte);
}

namespace {

// Pixel size of a font given by its cell height: measuring it asks the font engine, and every
// placeholder of a run uses one of a few fonts.
struct CanvasZellSchrift
{
    QString name;
    int32_t hoehe = 0;
    bool bold = false, italic = false;
    int pixel = 0;
};

int canvasZellPixel(const TQvFont &font, QFont &f)
{
    static std::vector<CanvasZellSchrift> bekannt;
    for (const CanvasZellSchrift &z : bekannt)
        if (z.hoehe == font.Height && z.bold == font.Bold && z.italic == font.Italic &&
            z.name == font.Name)
            return z.pixel;
    f.setPixelSize(100);
    const QFontMetricsF fm(f);
    const double zelle = fm.ascent() + fm.descent();
    const int pixel = std::max(1, int(std::lround(100.0 * font.Height / zelle)));
    if (bekannt.size() >= 64)
        bekannt.clear();
    bekannt.push_back({font.Name, font.Height, font.Bold, font.Italic, pixel});
    return pixel;
}

} // namespace

// Measurements of one font: its cell and the widths of the texts measured with it. A print
// run measures each placeholder's text while loading the card, while placing it and while
// drawing it; the font engine then shapes each text once.
struct TQvCanvas::Messung
{
    QString name;
    int32_t hoehe = 0;
    bool bold = false, italic = false, underline = false, strikeOut = false;
    QFont schrift;
    double ascent = 0, zelle = 0;
    QHash<QString, double> breiten;

    bool passt(const TQvFont &f) const
    {
        return hoehe == f.Height && bold == f.Bold && italic == f.Italic &&
               underline == f.Underline && strikeOut == f.StrikeOut && name == f.Name;
    }
};

namespace {

constexpr qsizetype kMaxSchriften = 32;
constexpr qsizetype kMaxBreiten = 8192;

QFont baueSchrift(const TQvFont &Font)
{
    QFont f(Font.Name);
    f.setBold(Font.Bold);
    f.setItalic(Font.Italic);
    f.setUnderline(Font.Underline);
    f.setStrikeOut(Font.StrikeOut);
    f.setStyleStrategy(QFont::NoAntialias);
    if (Font.Height < 0) {
        f.setPixelSize(-Font.Height);
    } else if (Font.Height > 0) {
        // Cell height: scale a reference size so that ascent + descent give the height.
        f.setPixelSize(canvasZellPixel(Font, f));
    }
    return f;
}

} // namespace

TQvCanvas::Messung &TQvCanvas::messung() const
{
    if (messung_ && messung_->passt(Font))
        return *messung_;
    // Per thread: the font engine's caches belong to the thread that measures. Never freed:
    // its fonts must not outlive the application object at the program's end.
    thread_local auto &bekannt = *new std::vector<std::unique_ptr<Messung>>;
    for (const auto &m : bekannt)
        if (m->passt(Font)) {
            messung_ = m.get();
            return *messung_;
        }
    // Entries live as long as the thread, so a canvas's pointer stays valid; when all are in
    // use the oldest is overwritten, and each canvas compares before it uses its pointer.
    thread_local qsizetype naechste = 0;
    Messung *m = nullptr;
    if (qsizetype(bekannt.size()) < kMaxSchriften) {
        bekannt.push_back(std::make_unique<Messung>());
        m = bekannt.back().get();
    } else {
        m = bekannt[size_t(naechste)].get();
        naechste = (naechste + 1) % kMaxSchriften;
        m->breiten.clear();
    }
    m->name = Font.Name;
    m->hoehe = Font.Height;
    m->bold = Font.Bold;
    m->italic = Font.Italic;
    m->underline = Font.Underline;
    m->strikeOut = Font.StrikeOut;
    m->schrift = baueSchrift(Font);
    const QFontMetricsF fm(m->schrift);
    m->ascent = fm.ascent();
    m->zelle = fm.ascent() + fm.descent();
    messung_ = m;
    return *m;
}

double TQvCanvas::breite(const QString &s) const
{
    Messung &m = messung();
    if (const auto it = m.breiten.constFind(s); it != m.breiten.cend())
        return *it;
    if (m.breiten.size() >= kMaxBreiten)
        m.breiten.clear();
    const double w = QFontMetricsF(m.schrift).horizontalAdvance(s);
    m.breiten.insert(s, w);
    return w;
}

QFont TQvCanvas::qFont() const
{
    return messung().schrift;
}

void TQvCanvas::TextOut(int32_t x, int32_t y, const QString &s)
{
    waehleModus();
    const Messung &m = messung();
    if (Font.Escapement == 0) {
        // Unturned text needs no change of the painter's matrix (on a PDF page every change
        // writes a new graphics state).
        if (Brush.Style == bsSolid)
            p_.fillRect(QRectF(x, y, breite(s), m.zelle), ToFarben::ZuQColor(Brush.Color));
        p_.setFont(m.schrift);
        p_.setPen(ToFarben::ZuQColor(Font.Color));
        p_.drawText(QPointF(x, y + m.ascent), s);
        return;
    }
    p_.save();
    p_.translate(x, y);
    p_.rotate(-double(Font.Escapement) / 10.0);
    if (Brush.Style == bsSolid)
        p_.fillRect(QRectF(0, 0, breite(s), m.zelle), ToFarben::ZuQColor(Brush.Color));
    p_.setFont(m.schrift);
    p_.setPen(ToFarben::ZuQColor(Font.Color));
    p_.drawText(QPointF(0, m.ascent), s);
    p_.restore();
}

int32_t TQvCanvas::TextWidth(const QString &s) const
{
    return int32_t(std::lround(breite(s)));
}

int32_t TQvCanvas::TextHeight(const QString &) const
{
    return int32_t(std::lround(messung().zelle));
}

} // namespace qdlabel
