/*
 * Converts lengths to pixels and back at two fixed resolutions, forpaint choosing bildDpi_ over
 * druckDpi_; direction and absolut change nothing.
 */
#include "label/elements/QvBildContainer.h"

#include "label/druck/Length.h"

namespace qdlabel {

int32_t TQvBildContainer::ikonvmm2Pix(Length e, bool, bool forpaint, bool)
{
    return e.toDevicePixels(forpaint ? bildDpi_ : druckDpi_);
}

Length TQvBildContainer::ikonvPix2mm(int32_t i, bool, bool forpaint, bool)
{
    return Length::fromDevicePixels(i, forpaint ? bildDpi_ : druckDpi_);
}

} // namespace qdlabel
