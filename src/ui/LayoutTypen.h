#pragma once
// Small layout types that form headers need without the layout engine itself.
#include <cstdint>

// Patterns and pattern ids with which the painter last drew a page background.
enum enumPaintPanelMuster : int32_t
{
    ePaintPanelMusterKeins = 0,
    ePaintPHauptwin = 1,   // main window background
    ePaintPSeiten = 2,     // page background
    ePaintPSeitenHell = 3, // light page background
};
enum enumThemaMusterID : int32_t
{
    eThemaMusterIDKeins = 0,
};
