// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "texts/engine/EngineText.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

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

// The radius list itself, in mm.
inline constexpr std::size_t kRadiusListSize = static_cast<std::size_t>(
    (kRadiusRangeMm.highest - kRadiusRangeMm.lowest) / kRadiusListStep + 1);
constexpr std::array<std::int32_t, kRadiusListSize> RadiusListMm() {
    std::array<std::int32_t, kRadiusListSize> radii{};
    for (std::size_t i = 0; i < radii.size(); ++i)
        radii[i] = kRadiusRangeMm.lowest + static_cast<std::int32_t>(i) * kRadiusListStep;
    return radii;
}

// A ready-made parameter set (the setup dialog's "Grundtypen"): its name
// and the texts the four inputs take, volumes in ml, radii in mm.
struct ReadyMadeSet {
    EngineString caption;
    std::string_view v1;
    std::string_view v2;
    std::string_view rs1;
    std::string_view rs2;
};
inline constexpr std::array<ReadyMadeSet, 5> kReadyMadeSets{{
    {"sets.converging", "1000", "0", "20", "25"},
    {"sets.merging", "1000", "0", "20", "20"},
    {"sets.crossing", "1000", "0", "20", "10"},
    {"sets.oscillating", "1000", "0", "50", "50"},
    {"sets.diverging", "500", "300", "5", "20"},
}};

} // namespace lumtaris
