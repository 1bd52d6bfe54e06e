#include "label/elements/QvBildContainer.h"

#include "label/druck/Length.h"

namespace qdlabel {

int32_t TQvBildContainer::ikonvmm2Pix(double e, bool, bool forpaint, bool)
{
    return Length::fromMm(e).toDevicePixels(forpaint ? bildDpi_ : druckDpi_);
}

double TQvBildContainer::ikonvPix2mm(int32_t i, bool, bool forpaint, bool)
{
    return Length::fromDevicePixels(i, forpaint ? bildDpi_ : druckDpi_).mm();
}

} // namespace qdlabel
