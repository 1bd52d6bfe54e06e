/*
 * Turns stored Windows colour values into other colours: lightened, darkened, mixed, as a readable
 * text colour, as a gradient table. Most of the arithmetic takes a colour apart with kanal,
 * computes each channel as a long and joins the three with ausKanaelen. ColorToRGB comes first
 * where a palette flag or system colour may be present, since the channel arithmetic knows
 * neither. The HSL variants go through QColor instead. The methods keep no state, but a system
 * colour follows the desktop palette at the time of the call.
 */
#include "base/Farben.h"

#include <QGuiApplication>
#include <QPalette>
#include <algorithm>
#include <cmath>

namespace {

// n = 0 is the lowest byte: red in a stored colour, blue in a TColor32.
int kanal(uint32_t c, int n)
{
    return int((c >> (8 * n)) & 0xFF);
}

// Keeps the low byte of each value, so results outside 0..255 wrap: 256 becomes 0 and -1 becomes
// 255. A caller that wants a limit has to clamp first.
uint32_t ausKanaelen(long r, long g, long b)
{
    return uint32_t(r & 0xFF) | uint32_t(g & 0xFF) << 8 | uint32_t(b & 0xFF) << 16;
}

// Nearest integer, ties to even.
long runde(double v)
{
    // Under the default rounding mode 0.5 gives 0, while 1.5 and 2.5 both give 2. std::lround
    // would give 1, 2 and 3.
    return long(std::nearbyint(v));
}

} // namespace

uint32_t GlobPanelFarbe = 0;
double GlobListenFaktor = 1.2;
uint32_t HGColorEingFensterHell_gc = clNavy;

uint32_t ToFarben::ColorToRGB(uint32_t farbe)
{
    // A system colour (top bit set): Linux has no system colour table, so the desktop's
    // window background stands in for all of them.
    if ((farbe & 0x80000000u) != 0)
        return VonQColor(QGuiApplication::palette().color(QPalette::Window));
    // Drops the palette flag: 0x02208CB4 becomes 0x208CB4.
    return farbe & 0xFFFFFFu;
}

QColor ToFarben::ZuQColor(uint32_t farbe)
{
    const uint32_t rgb = ColorToRGB(farbe);
    return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}

uint32_t ToFarben::VonQColor(const QColor &c)
{
    return RGB(uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue()));
}

uint32_t ToFarben::GetColorProzent_gc(uint32_t farbe, float prozent)
{
    const uint32_t rgb = ColorToRGB(farbe);
    // The share is cut to whole 255ths first: 50 percent gives 127/255, not one half. Channel 128
    // at +50 then becomes 128 + round(127 * 127/255) = 191.
    const double anteil = std::trunc(std::fabs(double(prozent)) / 100.0 * 255.0) / 255.0;
    // Hides the file's kanal within this method: it takes a channel value, not a colour and an
    // index. Percentages beyond 100 overshoot the target and are caught by the clamp.
    auto kanal = [&](int v) {
        const double ziel = prozent > 0 ? 255.0 : 0.0;
        const long n = v + std::lround((ziel - v) * anteil);
        return uint32_t(std::clamp(n, 0L, 255L));
    };
    return kanal(int(rgb & 0xFF)) | kanal(int((rgb >> 8) & 0xFF)) << 8 |
           kanal(int((rgb >> 16) & 0xFF)) << 16;
}

uint32_t ToFarben::GetColorSchwarzWeiss_gc(uint32_t farbe)
{
    const uint32_t rgb = ColorToRGB(farbe);
    // Brand colours on which white text is the house style.
    for (uint32_t weiss : {0xFE7B43u, 0x0094F2u, 0x40AE53u, 0xA97313u})
        if (rgb == weiss)
            return clWhite;
    const uint32_t summe = (rgb & 0xFF) + ((rgb >> 8) & 0xFF) + ((rgb >> 16) & 0xFF);
    // The limit is about half of 3 * 255 = 765: grey 0x7F7F7F sums to 381 and gets white, 0x808080
    // sums to 384 and gets black. The listed 0xFE7B43 sums to 444 and would get black here.
    return summe < 383 ? clWhite : clBlack;
}

uint32_t ToFarben::GetSchattenHSL(uint32_t farbe, double faktor)
{
    const QColor c = ZuQColor(farbe);
    float h = 0, s = 0, l = 0, a = 0;
    c.getHslF(&h, &s, &l, &a);
    // QColor::fromHslF refuses a lightness outside 0..1 and gives an invalid colour, so a large
    // faktor must end at white.
    const float neu = std::clamp(float(l * faktor), 0.0f, 1.0f);
    return VonQColor(QColor::fromHslF(h, s, neu, a));
}

uint32_t ToFarben::GetColor2C(uint32_t col1, uint32_t col2, float prozent)
{
    const uint32_t rgb1 = ColorToRGB(col1);
    // Only the size of prozent sets the mixing share; its sign is used in the loop. 50 and -50
    // both give 127.
    const double c = std::trunc(std::fabs(double(prozent) / 100.0) * 255.0);
    long k[3];
    for (int n = 0; n < 3; ++n) {
        const int c1 = kanal(rgb1, n);
        long v = c1 + runde(double(kanal(col2, n) - c1) / 255.0 * c);
        // A negative percentage also darkens the mix by col1's own channel: 200 towards 100 at -50
        // gives 150, then trunc(150 * 200/255) = 117.
        if (prozent < 0)
            v = long(std::trunc(float(v) * (float(c1) / 255.0f)));
        k[n] = v;
    }
    return ausKanaelen(k[0], k[1], k[2]);
}

uint32_t ToFarben::Mixcolor_gc(uint32_t start, uint32_t ende, float step)
{
    const uint32_t s = ColorToRGB(start), e = ColorToRGB(ende);
    long k[3];
    for (int n = 0; n < 3; ++n)
        k[n] = kanal(s, n) + runde(double(kanal(e, n) - kanal(s, n)) * step);
    // The difference is rounded before the start is added. Channels 1 and 2 at step 0.5 give 1 + 0
    // = 1, where MixColorHSL rounds the sum 1.5 to 2.
    return ausKanaelen(k[0], k[1], k[2]);
}

// Mixes the RGB channels linearly; no HSL conversion takes place.
uint32_t ToFarben::MixColorHSL(uint32_t c1, uint32_t c2, float blend)
{
    const uint32_t a = ColorToRGB(c1), b = ColorToRGB(c2);
    long k[3];
    for (int n = 0; n < 3; ++n)
        k[n] = runde(kanal(a, n) + double(kanal(b, n) - kanal(a, n)) * blend);
    return ausKanaelen(k[0], k[1], k[2]);
}

uint32_t ToFarben::GetSchatten_tc(uint32_t farbe, float faktor)
{
    if (faktor == 0.5f) {
        // Pairs of plain colour and result. The results carry palette flag 2 themselves, whatever
        // flag the argument had.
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
    // The low half of the high byte survives, so a palette flag of 1 or 2 stays on the result.
    return ausKanaelen(k[0], k[1], k[2]) | (farbe & 0x0F000000u);
}

TColor32 ToFarben::GetSchatten32(TColor32 col32, float faktor)
{
    if (faktor == 1.0f)
        return col32;
    const uint32_t alpha = col32 & 0xFF000000u;
    // Lightening goes through HSL so that hue and saturation stay; darkening below scales the
    // channels directly.
    if (faktor > 1.0f) {
        const QColor c = QColor::fromRgb(QRgb(col32 | 0xFF000000u));
        float h = 0, s = 0, l = 0;
        c.getHslF(&h, &s, &l);
        // Limits the factor so that the lightness ends at 1. With l = 0 the test fails, so there
        // is no division by zero.
        if (l * faktor > 1.0f)
            faktor = 1.0f / l;
        const QColor n = QColor::fromHslF(h, s, std::min(1.0f, l * faktor));
        return alpha | (n.rgb() & 0xFFFFFFu);
    }
    uint32_t erg = alpha;
    for (int n = 0; n < 3; ++n) {
        // Cuts the fraction off instead of rounding: 0xFF804020 with 0.5 gives 0xFF402010. The
        // byte order does not matter, as each channel returns to its own place.
        const long v = std::min(255L, long(std::trunc(kanal(col32, n) * double(faktor))));
        erg |= uint32_t(std::max(0L, v)) << (8 * n);
    }
    return erg;
}

uint32_t ToFarben::RGBQuad2Color(const TRGBQUAD &q)
{
    return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
}

TRGBQUAD ToFarben::Color2RGBQuad(uint32_t farbe)
{
    const uint32_t rgb = ColorToRGB(farbe);
    TRGBQUAD q;
    q.rgbRed = uint8_t(kanal(rgb, 0));
    q.rgbGreen = uint8_t(kanal(rgb, 1));
    q.rgbBlue = uint8_t(kanal(rgb, 2));
    return q;
}

void ToFarben::VerlaufTabelle(uint32_t startFarbe, uint32_t endFarbe, TGradDirection richtung,
                              uint32_t tabelle[256])
{
    const uint32_t s = ColorToRGB(startFarbe), e = ColorToRGB(endFarbe);
    for (int k = 0; k < 256; ++k) {
        long v[3];
        for (int n = 0; n < 3; ++n)
            v[n] = kanal(s, n) + runde(double(kanal(e, n) - kanal(s, n)) / 255.0 * k);
        // k = 0 is exactly the start colour and k = 255 the end colour. For gdUpLeft the table is
        // filled from the back, so entry 0 holds the end colour.
        tabelle[richtung == gdDownRight ? k : 255 - k] = ausKanaelen(v[0], v[1], v[2]);
    }
}
