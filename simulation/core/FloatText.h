// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "simulation/core/Real48.h"

#include <array>
#include <cstdint>
#include <string>

namespace lumtaris {

// A finite extended value as its 18 significant decimal digits, correctly
// rounded (ties to even): value ~ d0,d1d2...d17 x 10^exponent.
struct Decimal18 {
    bool negative = false;
    bool zero = true; // then digits are all '0' and exponent 0
    std::array<char, 18> digits{};
    int exponent = 0;
};

Decimal18 ToDecimal18(Extended value); // value must be finite

// The platform's fixed-point text of value with precision 6: the 18-digit
// string is rounded half away from zero at the given decimal place or at the
// sixth significant digit, whichever comes first, and written as an optional
// minus sign, the integer digits (at least one) and, when decimals > 0, a
// decimal comma with exactly that many digits. Decimals are taken as 0 to 18
// (values outside are clamped). A text whose digits are all zero has no
// minus sign. Infinite and NaN values give "INF", "-INF" and "NAN".
std::string FixedText(Extended value, std::int32_t decimals);

} // namespace lumtaris
