#pragma once
// The converters between pixels and millimetres that containers lend the elements painted
// on them: value, horizontal, for painting, absolute.
#include <cstdint>
#include <functional>

using TqvKonvPix2mmFunc = std::function<double(int32_t i, bool horiz, bool forpaint, bool absolut)>;
using TqvKonvmm2PixFunc = std::function<int32_t(double e, bool horiz, bool forpaint, bool absolut)>;
