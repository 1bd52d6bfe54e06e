#pragma once
// Rounding to whole pixels and units as the stored designs expect it.
#include <cstdint>

namespace qdbase {

// Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4), whatever the current
// rounding mode; NaN gives 0, values beyond int32 the nearest limit.
int32_t rundeGerade(double v);

} // namespace qdbase
