/*
 * Rounds exact device-pixel values to whole pixels within the int32_t range, ties going to the
 * even neighbour: 2.5 gives 2, 3.5 gives 4.
 */
#include "label/elements/Length.h"

#include <cfenv>
#include <cmath>
#include <limits>

namespace qdlabel {

int32_t roundHalfEven(double v)
{
    if (std::isnan(v))
        return 0;
    // Explicit mode: nearbyint follows the current rounding mode.
    const int alt = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(v);
    std::fesetround(alt);
    // Clamping comes before the cast, which is undefined for a double outside int32_t.
    if (r >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (r <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return int32_t(r);
}

int32_t Length::toDevicePixels(double dpi) const
{
    return roundHalfEven(toDevicePixelsExact(dpi));
}

} // namespace qdlabel
