#pragma once
// Colour helpers that paint nothing: stored Windows colour values, their arithmetic and the
// program-wide colours. Stored colours are Windows colour values: $BBGGRR in the low three
// bytes; a high byte of 1 or 2 is a palette flag, a set top bit a system colour.
#include <QColor>
#include <cstdint>

// A bitmap colour table entry: blue, green, red, reserved.
struct TRGBQUAD
{
    uint8_t rgbBlue = 0;
    uint8_t rgbGreen = 0;
    uint8_t rgbRed = 0;
    uint8_t rgbReserved = 0;
};

// $AARRGGBB.
using TColor32 = uint32_t;

enum class TGradStyle : uint8_t {
    gsCornerTopLeft,
    gsCornerTopRight,
    gsCornerBottomRight,
    gsCornerBottomLeft,
    gsDiagonalRising,
    gsDiagonalFalling,
    gsEllipse,
    gsHorizontal,
    gsPyramid,
    gsVertical,
};
enum TGradDirection : uint8_t {
    gdDownRight,
    gdUpLeft,
};

class ToFarben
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
    static uint32_t GetColorProzent_tc(uint32_t farbe, float prozent)
    {
        return GetColorProzent_gc(farbe, prozent);
    }
    // col1 moved towards col2 (taken as plain RGB); low byte of each channel only.
    static uint32_t GetColor2C(uint32_t col1, uint32_t col2, float prozent);
    // Linear mix per channel: s + round((e - s) * step), low byte only.
    static uint32_t Mixcolor_gc(uint32_t start, uint32_t ende, float step);
    static uint32_t MixColorHSL(uint32_t c1, uint32_t c2, float blend);
    // Every channel multiplied (at most 255); eight house colours have fixed halves.
    static uint32_t GetSchatten_tc(uint32_t farbe, float faktor);
    static TColor32 GetSchatten32(TColor32 col32, float faktor);
    static uint32_t RGBQuad2Color(const TRGBQUAD &q);
    static TRGBQUAD Color2RGBQuad(uint32_t farbe);
    static uint32_t Color2AlphaColor(uint32_t c) { return c; }
    static uint32_t AlphaColor2Color(uint32_t c) { return c; }
    // The 256 colours of a gradient.
    static void VerlaufTabelle(uint32_t startFarbe, uint32_t endFarbe, TGradDirection richtung,
                               uint32_t tabelle[256]);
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
