#include "label/formats/LabelPanel.h"

#include <cmath>

namespace qdlabel {

int32_t TQvLabelPanel::ikonvmm2Pix(double e, bool, bool, bool)
{
    return int32_t(std::nearbyint(e * dpix));
}

double TQvLabelPanel::ikonvPix2mm(int32_t i, bool, bool, bool)
{
    return dpix > 0 ? i / dpix : 0;
}

} // namespace qdlabel
