#pragma once
// The converters between container pixels and lengths that containers lend the elements
// painted on them: value, horizontal, for painting (else for printing), absolute (a length,
// else a position).
#include "label/druck/Length.h"

#include <cstdint>
#include <functional>

namespace qdlabel {

using TqvKonvPix2mmFunc = std::function<Length(int32_t i, bool horiz, bool forpaint, bool absolut)>;
using TqvKonvmm2PixFunc = std::function<int32_t(Length e, bool horiz, bool forpaint, bool absolut)>;

} // namespace qdlabel
