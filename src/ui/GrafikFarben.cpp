// Colour arithmetic, blur, gradients and small canvas helpers of ToGrafik.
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

int kanal(uint32_t c, int n)
{
    return int((c >> (8 * n)) & 0xFF);
}

uint32_t ausKanaelen(long r, long g, long b)
{
    return uint32_t(r & 0xFF) | uint32_t(g & 0xFF) << 8 | uint32_t(b & 0xFF) << 16;
}

// Nearest integer, ties to even.
long runde(double v)
{
    return long(std::nearbyint(v));
}

} // namespace

uint32_t ToGrafik::GetColorSchwarzWeiss_gc(const QWidget *tp)
{
    if (!tp)
        return clBlack;
    const auto *panel = qobject_cast<const TqvPanel *>(tp);
    const uint32_t farbe = panel && panel->farbe().isValid()
                               ? VonQColor(panel->farbe())
                               : VonQColor(tp->palette().color(tp->backgroundRole()));
    // A panel that fills its own background has its style elements switched off.
    if (tp->autoFillBackground())
        return GetColorSchwarzWeiss_gc(farbe);
    const ToLayoutBasis &lb = oLayoutBasis();
    if (lb.Kontrast())
        return 0x777777;
    return GetColorSchwarzWeiss_gc(
        lb.ColorSwitch_gc(farbe, QStringLiteral("Panel"), QStringLiteral("Hintergrund")));
}

uint32_t ToGrafik::GetColor2C(uint32_t col1, uint32_t col2, float prozent)
{
    const uint32_t rgb1 = ColorToRGB(col1);
    const double c = std::trunc(std::fabs(double(prozent) / 100.0) * 255.0);
    long k[3];
    for (int n = 0; n < 3; ++n) {
        const int c1 = kanal(rgb1, n);
        long v = c1 + runde(double(kanal(col2, n) - c1) / 255.0 * c);
        if (prozent < 0)
            v = long(std::trunc(float(v) * (float(c1) / 255.0f)));
        k[n] = v;
    }
    return ausKanaelen(k[0], k[1], k[2]);
}

uint32_t ToGrafik::Mixcolor_gc(uint32_t start, uint32_t ende, float step)
{
    const uint32_t s = ColorToRGB(start), e = ColorToRGB(ende);
    long k[3];
    for (int n = 0; n < 3; ++n)
        k[n] = kanal(s, n) + runde(double(kanal(e, n) - kanal(s, n)) * step);
    return ausKanaelen(k[0], k[1], k[2]);
}

uint32_t ToGrafik::MixColorHSL(uint32_t c1, uint32_t c2, float blend)
{
    const uint32_t a = ColorToRGB(c1), b = ColorToRGB(c2);
    long k[3];
    for (int n = 0; n < 3; ++n)
        k[n] = runde(kanal(a, n) + double(kanal(b, n) - kanal(a, n)) * blend);
    return ausKanaelen(k[0], k[1], k[2]);
}

uint32_t ToGrafik::GetSchatten_tc(uint32_t farbe, float faktor)
{
    if (faktor == 0.5f) {
        static const uint32_t feste[][2] = {
            {0x99D8ED, 0x02208CB4}, {0xA2D002, 0x026C8A02}, {0x99ED99, 0x021B971B},
            {0xB4B9FE, 0x025457CC}, {0x99EDBD, 0x02188E52}, {0xC9ABBD, 0x028A5A75},
            {0x99EDEC, 0x02178180}, {0xE6CCB7, 0x02AD723D},
        };
        for (const auto &f : feste)
            if ((farbe & 0xFFFFFF) == f[0])
                return f[1];
    }
    long k[3];
    for (int n = 0; n < 3; ++n)
        k[n] = std::min(255L, runde(kanal(farbe, n) * double(faktor)));
    return ausKanaelen(k[0], k[1], k[2]) | (farbe & 0x0F000000u);
}

TColor32 ToGrafik::GetSchatten32(TColor32 col32, float faktor)
{
    if (faktor == 1.0f)
        return col32;
    const uint32_t alpha = col32 & 0xFF000000u;
    if (faktor > 1.0f) {
        const QColor c = QColor::fromRgb(QRgb(col32 | 0xFF000000u));
        float h = 0, s = 0, l = 0;
        c.getHslF(&h, &s, &l);
        if (l * faktor > 1.0f)
            faktor = 1.0f / l;
        const QColor n = QColor::fromHslF(h, s, std::min(1.0f, l * faktor));
        return alpha | (n.rgb() & 0xFFFFFFu);
    }
    uint32_t erg = alpha;
    for (int n = 0; n < 3; ++n) {
        const long v = std::min(255L, long(std::trunc(kanal(col32, n) * double(faktor))));
        erg |= uint32_t(std::max(0L, v)) << (8 * n);
    }
    return erg;
}

uint32_t ToGrafik::RGBQuad2Color(const TRGBQUAD &q)
{
    return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
}

TRGBQUAD ToGrafik::Color2RGBQuad(uint32_t farbe)
{
    const uint32_t rgb = ColorToRGB(farbe);
    TRGBQUAD q;
    q.rgbRed = uint8_t(kanal(rgb, 0));
    q.rgbGreen = uint8_t(kanal(rgb, 1));
    q.rgbBlue = uint8_t(kanal(rgb, 2));
    return q;
}

void ToGrafik::BmpGBlur(QImage &bmp, float radius)
{
    if (bmp.format() != QImage::Format_RGB888)
        bmp = bmp.convertToFormat(QImage::Format_RGB888);
    if (radius <= 0)
        radius = 1;
    if (radius > 99)
        radius = 99;
    const double R = double(radius) + 1.0;
    int n = int(std::trunc(R));
    if (R == std::trunc(R))
        --n;
    std::vector<double> w(size_t(2 * n + 1));
    double summe = 0;
    for (int k = -n; k <= n; ++k)
        summe += (w[size_t(k + n)] = R - std::abs(k));
    for (double &x : w)
        x /= summe;

    const int W = bmp.width(), H = bmp.height();
    if (W == 0 || H == 0)
        return;
    std::vector<double> zeilen(size_t(W) * H * 3);
    for (int y = 0; y < H; ++y) {
        const uchar *z = bmp.constScanLine(y);
        for (int x = 0; x < W; ++x)
            for (int c = 0; c < 3; ++c) {
                double v = 0;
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
    p.setOpacity(intensitaet / 255.0);
    p.fillRect(QRect(r.left(), r.top(), r.right() - r.left() + 1, r.bottom() - r.top() + 1), c);
    p.restore();
}

void ToGrafik::VerlaufTabelle(uint32_t startFarbe, uint32_t endFarbe, TGradDirection richtung,
                              uint32_t tabelle[256])
{
    const uint32_t s = ColorToRGB(startFarbe), e = ColorToRGB(endFarbe);
    for (int k = 0; k < 256; ++k) {
        long v[3];
        for (int n = 0; n < 3; ++n)
            v[n] = kanal(s, n) + runde(double(kanal(e, n) - kanal(s, n)) / 255.0 * k);
        tabelle[richtung == gdDownRight ? k : 255 - k] = ausKanaelen(v[0], v[1], v[2]);
    }
}

void ToGrafik::ZeichneVerlauf(QPainter &p, uint32_t startFarbe, uint32_t endFarbe, int x1, int y1,
                              int x2, int y2, TGradStyle stil, TGradDirection richtung,
                              int schrittweite)
{
    using enum TGradStyle;
    p.save();
    uint32_t tab[256];
    VerlaufTabelle(startFarbe, endFarbe, richtung, tab);
    const int W = x2 - x1 + 1, H = y2 - y1 + 1;
    p.setPen(Qt::NoPen);
    switch (stil) {
    case gsVertical: {
        QRect alt;
        uint32_t altFarbe = 0xFFFFFFFFu;
        for (int i = 0; i < 256; ++i) {
            const int top = y1 + int(std::trunc(H / 255.0 * i));
            const int h = int(std::trunc(H / 255.0 + 1));
            const QRect r(x1, top, W, h);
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
        const int halb = W / 2 - 2;
        int x = 1, y = 1;
        for (int g = 2; g < halb; g += std::max(1, schrittweite)) {
            p.setBrush(ZuQColor(tab[std::clamp(int(std::trunc(255.0 / halb * g)), 0, 255)]));
            p.drawEllipse(QRect(QPoint(x, y), QPoint(W - x - 1, H - y - 1)));
            x = g;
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
        auto punkt = [&](double x, double y) { return QPointF(x, steigend ? H - y : y); };
        for (int i = 0; i < 256; ++i) {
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
        pen.setWidth(schritt);
        const QPoint mitte(W / 2, H / 2);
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
    QPen pen = p.pen();
    pen.setStyle(Qt::SolidLine);
    pen.setColor(ZuQColor(farbe));
    p.setPen(pen);
    p.drawLine(x1, y1, x2, y2);
}

namespace {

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
    if (umriss) {
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
    }
}

void ToGrafik::Rectangle_gc(QPainter &p, const QRect &r, uint32_t stift, uint32_t fuellung,
                            bool umriss, bool fuellen)
{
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
    p.drawText(QRect(x, y, 100000, 100000), Qt::AlignLeft | Qt::AlignTop, s);
}

void ToGrafik::TextRect_gc(QPainter &p, const QRect &r, int x, int y, const QString &s,
                           uint32_t farbe)
{
    p.save();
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
    ziel = quelle.scaled(neuBreite, neuHoehe, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
