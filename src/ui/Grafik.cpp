#include "ui/Grafik.h"

#include <QGuiApplication>
#include <QPalette>
#include <algorithm>
#include <cmath>

uint32_t GlobPanelFarbe = 0;
double GlobListenFaktor = 1.2;

namespace {

// A Windows system colour (high bit set) as its RGB value; Linux has no system colour table,
// so the desktop's window background stands in for all of them.
uint32_t alsRGB(uint32_t farbe)
{
    if ((farbe & 0x80000000u) == 0)
        return farbe;
    const QColor c = QGuiApplication::palette().color(QPalette::Window);
    return uint32_t(c.red()) | uint32_t(c.green()) << 8 | uint32_t(c.blue()) << 16;
}

} // namespace

uint32_t ToGrafik::GetColorProzent_gc(uint32_t farbe, float prozent)
{
    const uint32_t rgb = alsRGB(farbe);
    const double anteil = std::trunc(std::fabs(double(prozent)) / 100.0 * 255.0) / 255.0;
    auto kanal = [&](int v) {
        const double ziel = prozent > 0 ? 255.0 : 0.0;
        const long n = v + std::lround((ziel - v) * anteil);
        return uint32_t(std::clamp(n, 0L, 255L));
    };
    return kanal(int(rgb & 0xFF)) | kanal(int((rgb >> 8) & 0xFF)) << 8 |
           kanal(int((rgb >> 16) & 0xFF)) << 16;
}
