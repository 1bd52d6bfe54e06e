#pragma once
// Colour helpers of the painter and the program-wide colours and factors it paints with.
// Stored colours are Windows colour values: $BBGGRR in the low three bytes; a high byte
// of 1 or 2 is a palette flag, a set top bit a system colour.
#include <QColor>
#include <cstdint>

class ToGrafik
{
public:
    // The plain $BBGGRR value of a stored colour (palette flag dropped, system colours
    // looked up in the desktop palette).
    static uint32_t ColorToRGB(uint32_t farbe);
    // A stored colour for Qt, and back.
    static QColor ZuQColor(uint32_t farbe);
    static uint32_t VonQColor(const QColor &c);
    static constexpr uint32_t RGB(uint8_t r, uint8_t g, uint8_t b)
    {
        return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16;
    }

    // The colour with each channel moved towards white (prozent > 0) or black (< 0) by
    // trunc(|prozent| / 100 * 255) / 255 of the distance; plain RGB, high byte 0.
    static uint32_t GetColorProzent_gc(uint32_t farbe, float prozent);
    // The readable text colour on the colour: black or white.
    static uint32_t GetColorSchwarzWeiss_gc(uint32_t farbe);
    // The colour with its HSL lightness multiplied by faktor.
    static uint32_t GetSchattenHSL(uint32_t farbe, double faktor);
};

inline constexpr uint32_t clBlack = 0x000000;
inline constexpr uint32_t clWhite = 0xFFFFFF;
inline constexpr uint32_t clNavy = 0x800000;

// Background of painted panels and grids; the settings reader sets it.
extern uint32_t GlobPanelFarbe;
// Line-height factor of lists.
extern double GlobListenFaktor;
// Base of every highlight; the settings loader sets it.
extern uint32_t HGColorEingFensterHell_gc;

// Row colours of the browse grids: normal rows, every second row, text of normal rows.
inline constexpr uint32_t GridZelleColor_gc = 0xEEEEEE;
inline constexpr uint32_t GridZelleColor2_gc = 0xFFFFFF;
inline constexpr uint32_t GridZelleTextColor_gc = clBlack;
