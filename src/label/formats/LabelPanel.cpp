/*
 * Converts lengths to pixels and back with the panel's one scale, dpix, ignoring the flags.
 */
#include "label/formats/LabelPanel.h"

#include <cmath>

namespace qdlabel {

int32_t TQvLabelPanel::ikonvmm2Pix(Length e, bool, bool, bool)
{
    return e.toPixelsPerMm(dpix);
}

Length TQvLabelPanel::ikonvPix2mm(int32_t i, bool, bool, bool)
{
    return Length::fromPixelsPerMm(i, dpix);
}

} // namespace qdlabel
