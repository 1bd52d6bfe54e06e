#pragma once
// Colour helpers of the painter and the program-wide colours and factors it paints with.
#include <cstdint>

class ToGrafik
{
public:
    // The colour with each channel moved towards white (prozent > 0) or black (< 0) by
    // trunc(|prozent| / 100 * 255) / 255 of the distance; plain RGB, high byte 0.
    static uint32_t GetColorProzent_gc(uint32_t farbe, float prozent);
};

// Background of painted panels and grids; the settings reader sets it.
extern uint32_t GlobPanelFarbe;
// Line-height factor of lists.
extern double GlobListenFaktor;
