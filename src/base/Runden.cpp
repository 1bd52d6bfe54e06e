#include "base/Runden.h"

#include <cfenv>
#include <cmath>
#include <limits>

namespace qdbase {

int32_t rundeGerade(double v)
{
    if (std::isnan(v))
        return 0;
    // nearbyint follows the current rounding mode: set it for the call.
    const int alt = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(v);
    std::fesetround(alt);
    if (r >= double(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (r <= double(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return int32_t(r);
}

} // namespace qdbase
