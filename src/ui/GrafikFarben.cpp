// Blur, gradients and small canvas helpers of ToGrafik.
#include "ui/Grafik.h"

#include "ui/LayoutBasis.h"
#include "ui/qvPanel.h"

#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Nearest integer, ties to even.
long runde(double v)
{
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4, where std::lround would give 3 and
    // 4.
    return long(std::nearbyint(v));
}

} // namespace

uint32_t ToGrafik::GetColorSchwarzWeiss_gc(const QWidget *tp)
{
    if (!tp)
        return clBlack;
    // A valid colour set on the TqvPanel wins; other widgets are judged by the palette colour of
    // their background role.
    const auto *panel = qobject_cast<const TqvPanel *>(tp);
    const uint32_t farbe = panel && panel->farbe().isValid()
                               ? VonQColor(panel->farbe())
                               : VonQColor(tp->palette().color(tp->backgroundRole()));
    // A panel that fills its own background has its style elements switched off.
    if (tp->autoFillBackground())
        return GetColorSchwarzWeiss_gc(farbe);
    const ToLayoutBasis &lb = oLayoutBasis();
    // The contrast schemes return before the layout's colour switch, so the panel's own colour
    // plays no part in them.
    if (lb.Kontrast())
        return 0x777777;
    return GetColorSchwarzWeiss_gc(
        lb.ColorSwitch_gc(farbe, QStringLiteral("Panel"), QStringLiteral("Hintergrund")));
}

// The triangular kernel is separable, so one pass along the rows and one down the columns give the
// full two-dimensional blur. The cost per pixel grows with the kernel's width and not with its
// area.
void ToGrafik::BmpGBlur(QImage &bmp, float radius)
{
    // Both passes index the scan lines as three bytes per pixel, which holds for this format only.
    if (bmp.format() != QImage::Format_RGB888)
        bmp = bmp.convertToFormat(QImage::Format_RGB888);
    if (radius <= 0)
        radius = 1;
    if (radius > 99)
        radius = 99;
    const double R = double(radius) + 1.0;
    int n = int(std::trunc(R));
    // With a whole R the outermost weight would be 0, so that tap is dropped. Radius 2 gives R = 3
    // and n = 2 with the weights 1, 2, 3, 2, 1; radius 1.5 gives R = 2.5, also n = 2, and 0.5,
    // 1.5, 2.5, 1.5, 0.5.
    if (R == std::trunc(R))
        --n;
    std::vector<double> w(size_t(2 * n + 1));
    double summe = 0;
    for (int k = -n; k <= n; ++k)
        summe += (w[size_t(k + n)] = R - std::abs(k));
    // The weights must add up to 1, otherwise an evenly coloured area would change its brightness.
    for (double &x : w)
        x /= summe;

    const int W = bmp.width(), H = bmp.height();
    if (W == 0 || H == 0)
        return;
    // The first pass is kept in double precision, so rounding happens just once, at the end of the
    // second pass. The buffer takes 24 bytes per pixel.
    std::vector<double> zeilen(size_t(W) * H * 3);
    for (int y = 0; y < H; ++y) {
        const uchar *z = bmp.constScanLine(y);
        for (int x = 0; x < W; ++x)
            for (int c = 0; c < 3; ++c) {
                double v = 0;
                // Positions outside the image repeat the edge pixel, so the borders do not darken.
                for (int k = -n; k <= n; ++k)
                    v += w[size_t(k + n)] * z[std::clamp(x + k, 0, W - 1) * 3 + c];
                zeilen[(size_t(y) * W + x) * 3 + c] = v;
            }
    }
    for (int y = 0; y < H; ++y) {
        uchar *z = bmp.scanLine(y);
        for (int x = 0; x < W; ++x)
            for (int c = 0; c < 3; ++c) {
                double v = 0;
                for (int k = -n; k <= n; ++k)
                    v += w[size_t(k + n)] *
                         zeilen[(size_t(std::clamp(y + k, 0, H - 1)) * W + x) * 3 + c];
                z[x * 3 + c] = uchar(std::clamp(runde(v), 0L, 255L));
            }
    }
}

void ToGrafik::RectTransparent(QPainter &p, const QRect &r, uint32_t farbe, uint8_t intensitaet)
{
    QColor c = ZuQColor(farbe);
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // setOpacity replaces the painter's opacity and does not multiply it; the surrounding save and
    // restore bring the old value back.
    p.setOpacity(intensitaet / 255.0);
    p.fillRect(QRect(r.left(), r.top(), r.right() - r.left() + 1, r.bottom() - r.top() + 1), c);
    p.restore();
}

void ToGrafik::ZeichneVerlauf(QPainter &p, uint32_t startFarbe, uint32_t endFarbe, int x1, int y1,
                              int x2, int y2, TGradStyle stil, TGradDirection richtung,
                              int schrittweite)
{
    using enum TGradStyle;
    p.save();
    uint32_t tab[256];
    VerlaufTabelle(startFarbe, endFarbe, richtung, tab);
    // Both corners belong to the area, hence the added 1.
    const int W = x2 - x1 + 1, H = y2 - y1 + 1;
    p.setPen(Qt::NoPen);
    switch (stil) {
    case gsVertical: {
        QRect alt;
        uint32_t altFarbe = 0xFFFFFFFFu;
        for (int i = 0; i < 256; ++i) {
            const int top = y1 + int(std::trunc(H / 255.0 * i));
            // A band is at least as long as the largest distance to the next truncated start, so
            // no gaps appear. With H = 510 the bands start every 2 pixels and are 3 high; the next
            // one covers the overlap.
            const int h = int(std::trunc(H / 255.0 + 1));
            const QRect r(x1, top, W, h);
            // On areas less than 255 pixels high several steps fall on the same row. Repeats in
            // the same colour are skipped; a different colour is still painted, and the last one
            // stays.
            if (r == alt && tab[i] == altFarbe)
                continue;
            alt = r;
            altFarbe = tab[i];
            p.fillRect(r, ZuQColor(tab[i]));
        }
        break;
    }
    case gsHorizontal:
        for (int i = 0; i < 256; ++i) {
            const int left = x1 + int(std::trunc(W / 255.0 * i));
            const int w = int(std::trunc(W / 255.0 + 1));
            p.fillRect(QRect(left, y1, w, H), ZuQColor(tab[i]));
        }
        break;
    case gsCornerTopLeft:
    case gsCornerTopRight:
    case gsCornerBottomRight:
    case gsCornerBottomLeft: {
        // Each step is an L-shaped band, t thick vertically and h thick horizontally. The
        // directions of u and l are chosen so that the last table colour ends up in the corner the
        // style names.
        const int t = int(std::trunc(H / 255.0 + 1)), h = int(std::trunc(W / 255.0 + 1));
        for (int i = 0; i < 256; ++i) {
            const bool obenU = stil == gsCornerTopLeft || stil == gsCornerTopRight;
            const bool linksL = stil == gsCornerTopLeft || stil == gsCornerBottomLeft;
            const int u = int(std::trunc(H / 255.0 * (obenU ? 255 - i : i)));
            const int l = int(std::trunc(W / 255.0 * (linksL ? 255 - i : i)));
            QPolygon poly;
            switch (stil) {
            case gsCornerTopLeft:
                poly << QPoint(0, u) << QPoint(l, u) << QPoint(l, 0) << QPoint(l + h, 0)
                     << QPoint(l + h, u + t) << QPoint(0, u + t);
                break;
            case gsCornerTopRight:
                poly << QPoint(l + h, 0) << QPoint(l + h, u) << QPoint(W, u) << QPoint(W, u + t)
                     << QPoint(l, u + t) << QPoint(l, 0);
                break;
            case gsCornerBottomRight:
                poly << QPoint(W, u + t) << QPoint(l + h, u + t) << QPoint(l + h, H) << QPoint(l, H)
                     << QPoint(l, u) << QPoint(W, u);
                break;
            default:
                poly << QPoint(l, H) << QPoint(l, u + t) << QPoint(0, u + t) << QPoint(0, u)
                     << QPoint(l + h, u) << QPoint(l + h, H);
                break;
            }
            p.setBrush(ZuQColor(tab[i]));
            p.drawPolygon(poly);
        }
        break;
    }
    case gsEllipse: {
        // Each ellipse covers the middle of the one before, from the outside in. With W = 100,
        // halb is 48: g = 2 takes table entry 10, and g = 47 takes entry 249. A width below 10
        // draws nothing, as the loop then never starts.
        const int halb = W / 2 - 2;
        int x = 1, y = 1;
        // A step of 0 or less would never end the loop, so it counts as 1.
        for (int g = 2; g < halb; g += std::max(1, schrittweite)) {
            p.setBrush(ZuQColor(tab[std::clamp(int(std::trunc(255.0 / halb * g)), 0, 255)]));
            p.drawEllipse(QRect(QPoint(x, y), QPoint(W - x - 1, H - y - 1)));
            x = g;
            // The vertical inset follows the proportions of the area, so the ellipses keep its
            // shape.
            y = int(std::trunc(double(H) / W * g));
        }
        break;
    }
    case gsDiagonalRising:
    case gsDiagonalFalling: {
        // Each band is the part of the rectangle beyond a line of the direction: a large
        // triangle whose long side lies on that line, drawn over the previous ones. 128
        // lines step along the width, 128 along the height.
        const bool steigend = stil == gsDiagonalRising;
        // Mirroring y turns one direction into the other: the falling gradient starts at the top
        // left corner, the rising one at the bottom left.
        auto punkt = [&](double x, double y) { return QPointF(x, steigend ? H - y : y); };
        for (int i = 0; i < 256; ++i) {
            // The band's edge is the line x/W + y/H = t, before mirroring. It passes through the
            // starting corner at t = 0, runs along the diagonal at t = 1 and reaches the opposite
            // corner at t = 2.
            const double t = i < 128 ? i / 127.0 : 1.0 + (i - 128) / 127.0;
            QPolygonF poly;
            poly << punkt((t + 2) * W, -2.0 * H) << punkt((t - 2) * W, 2.0 * H)
                 << punkt(3.0 * W, 3.0 * H);
            p.setBrush(ZuQColor(tab[i]));
            p.drawPolygon(poly);
        }
        break;
    }
    case gsPyramid: {
        const int schritt = std::max(1, schrittweite);
        QPen pen(Qt::SolidLine);
        // The pen is as wide as the step between the rays, so neighbouring rays leave no gaps at
        // the border.
        pen.setWidth(schritt);
        const QPoint mitte(W / 2, H / 2);
        // The table index grows with the distance along the border from the top left corner, both
        // ways round. With W = H = 100 the top right corner gets entry 127 and the bottom right
        // one 255.
        const double f = 255.0 / (W + H);
        auto linie = [&](QPoint a, QPoint b, double index) {
            pen.setColor(ZuQColor(tab[std::clamp(int(std::trunc(index)), 0, 255)]));
            p.setPen(pen);
            p.drawLine(a, b);
        };
        for (int g = 0; g <= W; g += schritt) {
            linie(QPoint(g, 0), mitte, f * g);
            linie(mitte, QPoint(g, H), f * (g + H));
        }
        for (int y = 0; y <= H; y += schritt) {
            linie(QPoint(W, y), mitte, f * (y + W));
            linie(mitte, QPoint(-1, y), f * y);
        }
        break;
    }
    }
    p.restore();
}

void ToGrafik::Line_gc(QPainter &p, int x1, int y1, int x2, int y2, uint32_t farbe)
{
    // Starting from the current pen keeps its width, such as one set by gallSetPenWidth. The
    // changed pen stays on the painter afterwards.
    QPen pen = p.pen();
    pen.setStyle(Qt::SolidLine);
    pen.setColor(ZuQColor(farbe));
    p.setPen(pen);
    p.drawLine(x1, y1, x2, y2);
}

namespace {

// Prepares pen and brush for the rectangle, ellipse and polygon calls. The pen's width is kept,
// and nothing is restored, so callers who need their old pen or brush must save it.
void setzeStiftPinsel(QPainter &p, uint32_t stift, uint32_t fuellung, bool umriss, bool fuellen)
{
    p.setBrush(fuellen ? QBrush(ToGrafik::ZuQColor(fuellung)) : QBrush(Qt::NoBrush));
    QPen pen = p.pen();
    pen.setStyle(umriss ? Qt::SolidLine : Qt::NoPen);
    pen.setColor(ToGrafik::ZuQColor(stift));
    p.setPen(pen);
}

} // namespace

void ToGrafik::Rectangle_gc(QPainter &p, int x1, int y1, int x2, int y2, uint32_t stift,
                            uint32_t fuellung, bool umriss, bool fuellen)
{
    setzeStiftPinsel(p, stift, fuellung, umriss, fuellen);
    if (fuellen)
        p.fillRect(QRect(x1, y1, x2 - x1, y2 - y1), ZuQColor(fuellung));
    // x2 and y2 lie just outside the figure. A one-pixel pen makes drawRect one pixel larger than
    // its rectangle, so 1 is taken off: from 0 to 10, fill and outline both cover pixels 0 to 9.
    if (umriss) {
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
    }
}

void ToGrafik::Rectangle_gc(QPainter &p, const QRect &r, uint32_t stift, uint32_t fuellung,
                            bool umriss, bool fuellen)
{
    // QRect::right() is left + width - 1, so the exclusive edges are computed from the width and
    // height.
    Rectangle_gc(p, r.left(), r.top(), r.left() + r.width(), r.top() + r.height(), stift, fuellung,
                 umriss, fuellen);
}

void ToGrafik::Ellipse_gc(QPainter &p, int x1, int y1, int x2, int y2, uint32_t stift,
                          uint32_t fuellung, bool umriss, bool fuellen)
{
    setzeStiftPinsel(p, stift, fuellung, umriss, fuellen);
    p.drawEllipse(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
}

void ToGrafik::TextOut_gc(QPainter &p, int x, int y, const QString &s, uint32_t farbe)
{
    p.setPen(ZuQColor(farbe));
    // Here (x, y) is the top left corner of the text and not its baseline. The oversized box only
    // serves the alignment. The pen keeps the text colour afterwards, unlike in TextRect_gc.
    p.drawText(QRect(x, y, 100000, 100000), Qt::AlignLeft | Qt::AlignTop, s);
}

void ToGrafik::TextRect_gc(QPainter &p, const QRect &r, int x, int y, const QString &s,
                           uint32_t farbe)
{
    p.save();
    // Intersecting keeps a clip the caller has already set; replacing it could let text paint
    // outside that area.
    p.setClipRect(r, Qt::IntersectClip);
    p.setPen(ZuQColor(farbe));
    p.drawText(QRect(x, y, 100000, 100000), Qt::AlignLeft | Qt::AlignTop, s);
    p.restore();
}

void ToGrafik::Polygon_gc(QPainter &p, const QPoint *punkte, int anzahl, uint32_t stift,
                          uint32_t fuellung, bool umriss, bool fuellen)
{
    setzeStiftPinsel(p, stift, fuellung, umriss, fuellen);
    if ((umriss || fuellen) && punkte && anzahl > 0)
        p.drawPolygon(punkte, anzahl);
}

void ToGrafik::GetColors_gc(const QPainter &p, uint32_t &stift, uint32_t &fuellung,
                            uint32_t &schrift)
{
    stift = VonQColor(p.pen().color());
    fuellung = VonQColor(p.brush().color());
    schrift = stift;
}

void ToGrafik::SetColors_gc(QPainter &p, uint32_t stift, uint32_t fuellung, uint32_t schrift)
{
    Q_UNUSED(schrift); // text takes the pen: the text calls name their colour
    QPen pen = p.pen();
    pen.setColor(ZuQColor(stift));
    p.setPen(pen);
    QBrush b = p.brush();
    b.setColor(ZuQColor(fuellung));
    // A brush without a style would ignore its colour, so it becomes solid; existing patterns are
    // kept.
    if (b.style() == Qt::NoBrush)
        b.setStyle(Qt::SolidPattern);
    p.setBrush(b);
}

void ToGrafik::gallStretchDraw(QPainter &p, const QRect &ziel, const QImage &bild)
{
    if (bild.isNull() || ziel.isEmpty())
        return;
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.drawImage(ziel, bild);
    p.restore();
}

void ToGrafik::gallSetPenWidth(QPainter &p, int x)
{
    QPen pen = p.pen();
    pen.setWidth(x);
    p.setPen(pen);
}

void ToGrafik::gallSetFontName(QPainter &p, const QString &s)
{
    QFont f = p.font();
    f.setFamily(s);
    p.setFont(f);
}

void ToGrafik::ScaleImage(const QImage &quelle, QImage &ziel, int neuBreite, int neuHoehe)
{
    // The result is built before it is assigned, so quelle and ziel may be the same image. A width
    // or height of 0 or less gives a null image.
    ziel = quelle.scaled(neuBreite, neuHoehe, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
