// SPDX-License-Identifier: GPL-3.0-or-later
#include "simulation/core/Rounding.h"

namespace lumtaris {

std::int32_t NearestInt(Extended x) {
    constexpr std::uint64_t kLimit = 0x7FFFFFFF;
    if (x.isNaN() || x.isZero())
        return 0;
    // x = significand x 2^-shift
    const int shift = detail::kBias + 63 - static_cast<int>(x.biasedExponent());
    const std::uint64_t significand = x.significand();
    std::uint64_t whole = 0;
    if (shift <= 0) {
        whole = kLimit; // at least 2^63 (or infinite): far beyond any pixel
    } else if (shift == 64) {
        whole = significand > detail::kTop ? 1 : 0; // in (0, 1): only above one half is 1
    } else if (shift < 64) {
        whole = significand >> shift;
        const std::uint64_t rest = significand & ((std::uint64_t{1} << shift) - 1);
        const std::uint64_t half = std::uint64_t{1} << (shift - 1);
        if (rest > half || (rest == half && (whole & 1) != 0))
            ++whole;
    }
    const auto magnitude = static_cast<std::int32_t>(whole > kLimit ? kLimit : whole);
    return x.negative() ? -magnitude : magnitude;
}

} // namespace lumtaris
