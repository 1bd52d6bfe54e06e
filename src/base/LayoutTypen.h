#pragma once
// Small layout types that form headers need without the layout engine itself.
#include <cstdint>

// Patterns and pattern ids with which the painter last drew a page background.
enum enumPaintPanelMuster : int32_t {
    ePaintPanelMusterKeins = 0,
    ePaintPHauptwin = 1,     // main window background
    ePaintPHauptwinGrau = 2, // main window background, same picture
    ePaintPSeiten = 3,       // page background
    ePaintPSeitenHell = 4,   // light page background
    ePaintPSeitenHellHell = 5,
    ePaintPSeitenGrau = 6,
    ePaintPListItem = 7,
    ePaintPListItemAktiv = 8,
    ePaintPColorItemLine = 9,
    ePaintPColorItemVoll = 10,
    ePaintPAbgerundetUG = 11,
    ePaintPAbgerundetUGO = 12,
    ePaintPAbgerundetUGL = 13,
    ePaintPAbgerundetUGU = 14,
    ePaintPAbgerundetUGR = 15,
    ePaintPSeitenAbgerundet = 16,
    ePaintPSeitenAbgerundetO = 17,
    ePaintPSeitenAbgerundetL = 18,
    ePaintPSeitenAbgerundetU = 19,
    ePaintPSeitenAbgerundetR = 20,
    ePaintPSeitenHellAbgerundet = 21,
    ePaintPSeitenHellAbgerundetO = 22,
    ePaintPSeitenHellAbgerundetL = 23,
    ePaintPSeitenHellAbgerundetU = 24,
    ePaintPSeitenHellAbgerundetR = 25,
    ePaintPSeitenAbgerundetHell = 26,
};
enum enumThemaMusterID : int32_t {
    eThemaMusterIDKeins = 0,
    eThemaMusterIDNone = 0,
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

// Colour number of a form (selected list item colours).
enum enumFarbNr : int32_t {
    eFarbNrNone = 0,
    eFarbNrAllg = 1,
    eFarbNrQSO = 2,
    eFarbNrPendrova = 3,
    eFarbNrStatistik = 4,
    eFarbNrKarten = 5,
    eFarbNrDXAlarm = 6,
    eFarbNrSat = 7,
    eFarbNrQSL = 8,
    eFarbNrLexikon = 9,
    eFarbNrKalender = 10,
    eFarbNrAktiv = 11,
};
