// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace lumtaris {

// A range of whole numbers, both ends included.
struct WholeRange {
    std::int32_t lowest;
    std::int32_t highest;

    constexpr bool contains(std::int32_t value) const {
        return value >= lowest && value <= highest;
    }
};

// What the four parameter inputs accept: whole ml in the tubs, whole mm for
// the pipettes (the radius list runs from the one end to the other in steps of
// kRadiusListStep). The settings file and the table calculator take the same.
inline constexpr WholeRange kVolumeRangeMl{0, 1000};
inline constexpr WholeRange kRadiusRangeMm{5, 50};
inline constexpr std::int32_t kRadiusListStep = 5;

} // namespace lumtaris
