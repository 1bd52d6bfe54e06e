#pragma once
// Helpers shared by the template editor's sources.
#include <QColor>
#include <cmath>
#include <cstdint>

namespace qdlabel::designer {

// A stored colour reference (red in the low byte; the palette flag byte is ignored).
inline QColor farbe(uint32_t c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

// Pixels from a computed length: to the nearest, halves to the even neighbour.
inline int32_t rund(double v)
{
    return int32_t(std::nearbyint(v));
}

// The sheet's colour when the settings hold none.
constexpr uint32_t kBlattFarbe = 0x02D0F0FF;

} // namespace qdlabel::designer
