/*
 * Converts colour values with red in the lowest byte to and from QColor, and derives lighter,
 * darker and contrasting colours from them. Colour values given as input pass through ColorToRGB
 * first, so a system colour is resolved before its channels are read. The functions keep no state
 * between calls.
 */
#include "ui/Grafik.h"

#include <QGuiApplication>
#include <QPalette>
#include <algorithm>
#include <cmath>

uint32_t GlobPanelFarbe = 0;
double GlobListenFaktor = 1.2;
uint32_t HGColorEingFensterHell_gc = clNavy;

uint32_t ToGrafik::ColorToRGB(uint32_t farbe)
{
    // A system colour (top bit set): Linux has no system colour table, so the desktop's
    // window background stands in for all of them.
    if ((farbe & 0x80000000u) != 0)
        return VonQColor(QGuiApplication::palette().color(QPalette::Window));
    return farbe & 0xFFFFFFu;
}

QColor ToGrafik::ZuQColor(uint32_t farbe)
{
    const uint32_t rgb = ColorToRGB(farbe);
    return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}

uint32_t ToGrafik::VonQColor(const QColor &c)
{
    return RGB(uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue()));
}

uint32_t ToGrafik::GetColorProzent_gc(uint32_t farbe, float prozent)
{
    const uint32_t rgb = ColorToRGB(farbe);
    // The share is cut down to whole 255ths: 50 percent becomes 127/255, so a channel of 100 moves
    // to 177.
    const double anteil = std::trunc(std::fabs(double(prozent)) / 100.0 * 255.0) / 255.0;
    auto kanal = [&](int v) {
        const double ziel = prozent > 0 ? 255.0 : 0.0;
        const long n = v + std::lround((ziel - v) * anteil);
        return uint32_t(std::clamp(n, 0L, 255L));
    };
    return kanal(int(rgb & 0xFF)) | kanal(int((rgb >> 8) & 0xFF)) << 8 |
           kanal(int((rgb >> 16) & 0xFF)) << 16;
}

uint32_t ToGrafik::GetColorSchwarzWeiss_gc(uint32_t farbe)
{
    const uint32_t rgb = ColorToRGB(farbe);
    // Brand colours on which white text is the house style.
    for (uint32_t weiss : {0xFE7B43u, 0x0094F2u, 0x40AE53u, 0xA97313u})
        if (rgb == weiss)
            return clWhite;
    // A grey of 127 sums to 381 and gets white text, one of 128 sums to 384 and gets black.
    const uint32_t summe = (rgb & 0xFF) + ((rgb >> 8) & 0xFF) + ((rgb >> 16) & 0xFF);
    return summe < 383 ? clWhite : clBlack;
}

uint32_t ToGrafik::GetSchattenHSL(uint32_t farbe, double faktor)
{
    const QColor c = ZuQColor(farbe);
    float h = 0, s = 0, l = 0, a = 0;
    c.getHslF(&h, &s, &l, &a);
    // Without the clamp a bright colour times a factor above 1 would leave the range that fromHslF
    // accepts.
    const float neu = std::clamp(float(l * faktor), 0.0f, 1.0f);
    return VonQColor(QColor::fromHslF(h, s, neu, a));
}
