/*
 * Rounds a length to whole device pixels through the exact conversion.
 */
#include "label/druck/Length.h"

#include <cfenv>
#include <cmath>
#include <limits>

namespace qdlabel {

int32_t Length::toDevicePixels(double dpi) const
{
    return roundHalfEven(toDevicePixelsExact(dpi));
}

} // namespace qdlabel
