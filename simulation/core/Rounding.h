// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "simulation/core/Real48.h"

#include <cstdint>

namespace lumtaris {

// x rounded to the nearest integer, halves to the even neighbour, as every
// pixel position computed from a real is. The decision is made on the
// extended value itself: going through a double first could turn a value
// just off a half into the half. Results beyond the 32-bit range, and the
// infinities, are held at +-2147483647; a NaN gives 0.
std::int32_t NearestInt(Extended x);

} // namespace lumtaris
