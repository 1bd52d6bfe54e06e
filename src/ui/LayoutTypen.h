#pragma once
// Small layout types that form headers need without the layout engine itself.
#include <cstdint>

// Patterns and pattern ids with which the painter last drew a page background.
enum enumPaintPanelMuster : int32_t {
    ePaintPanelMusterKeins = 0,
    ePaintPHauptwin = 1,   // main window background
    ePaintPSeiten = 2,     // page background
    ePaintPSeitenHell = 3, // light page background
};
enum enumThemaMusterID : int32_t {
    eThemaMusterIDKeins = 0,
};

// Font styles as a set byte: bit 0 bold, 1 italic, 2 underline, 3 strike-out.
using TFontStyles = uint8_t;
inline constexpr TFontStyles fsBold = 0x01;
inline constexpr TFontStyles fsItalic = 0x02;
inline constexpr TFontStyles fsUnderline = 0x04;
inline constexpr TFontStyles fsStrikeOut = 0x08;

// Layout of a browse grid (the browse panel's brLayout).
enum enumbrLayoutInhalt : uint8_t {
    ebrLayoutLang = 0,
    ebrLayoutKurz = 1,
    ebrLayoutIcons = 2,
    ebrLayoutListe1 = 3,
    ebrLayoutListe2 = 4,
    ebrLayoutListe3 = 5,
};
