// SPDX-License-Identifier: GPL-3.0-or-later
#include "simulation/core/MassAction.h"

#include "simulation/core/FloatText.h"

namespace lumtaris {
namespace {

Extended Squared(Real48 value) {
    return Extended(value) * Extended(value);
}

} // namespace

std::optional<Extended> EquilibriumConstant(Real48 rs1, Real48 rs2) {
    if (rs2.isZero())
        return std::nullopt;
    return Squared(rs1) / Squared(rs2);
}

std::optional<Extended> ReactionQuotient(Real48 v1, Real48 v2) {
    if (v1.isZero())
        return std::nullopt;
    return Extended(v2) / Extended(v1);
}

std::optional<PredictedVolumes> PredictedEquilibrium(Real48 v1, Real48 v2, Real48 rs1, Real48 rs2) {
    const Extended both = Squared(rs1) + Squared(rs2);
    if (both.isZero())
        return std::nullopt;
    const Extended total = Extended(v1) + Extended(v2);
    return PredictedVolumes{total * Squared(rs2) / both, total * Squared(rs1) / both};
}

std::string RatioText(const std::optional<Extended>& ratio) {
    if (!ratio)
        return "\u2014";
    return FixedText(*ratio, 2);
}

} // namespace lumtaris
