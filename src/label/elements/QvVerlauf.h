#pragma once
// Colour gradients of filled elements: concentric bands from the brush colour towards the
// second colour, each band at least one pixel deep.
#include "label/elements/QvShape.h"

#include <cstdint>

namespace qdlabel {

// col1 moved towards col2 by prozent (0 gives col1, 100 gives col2).
uint32_t GetColor2C(uint32_t col1, uint32_t col2, float prozent);

struct TQvVerlaufSchritte
{
    int32_t n = 1; // number of bands
    double c = 0;  // depth of one band, mm
};

// Bands for a gradient of depth D mm: at most 100, fewer until one band is at least one
// vertical pixel of el at the given resolution.
TQvVerlaufSchritte VerlaufSchritte(TQvShape &el, double D, bool forpaint);

} // namespace qdlabel
