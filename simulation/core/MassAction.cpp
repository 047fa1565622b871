// SPDX-License-Identifier: GPL-3.0-or-later
#include "simulation/core/MassAction.h"

#include "simulation/core/FloatText.h"
#include "simulation/core/TransferModel.h"

namespace lumtaris {
namespace {

Extended squared(Real48 value) {
    return Extended(value) * Extended(value);
}

} // namespace

std::optional<Extended> EquilibriumConstant(Real48 rs1, Real48 rs2) {
    if (rs2.isZero())
        return std::nullopt;
    return squared(rs1) / squared(rs2);
}

std::optional<Extended> ReactionQuotient(Real48 v1, Real48 v2) {
    if (v1.isZero())
        return std::nullopt;
    return Extended(v2) / Extended(v1);
}

std::optional<PredictedVolumes> PredictedEquilibrium(Real48 v1, Real48 v2, Real48 rs1, Real48 rs2) {
    const Extended both = squared(rs1) + squared(rs2);
    if (both.isZero())
        return std::nullopt;
    const Extended total = Extended(v1) + Extended(v2);
    return PredictedVolumes{total * squared(rs2) / both, total * squared(rs1) / both};
}

std::vector<ForecastPiece> PredictedEquilibria(const SimulationState& start) {
    std::vector<ForecastPiece> pieces;
    Extended total = Extended(start.V1) + Extended(start.V2);
    const auto pieceFor = [&](std::int32_t step) {
        // The shares depend on the radii alone; only the total changes.
        if (const auto forecast = PredictedEquilibrium(total, Real48(), start.RS1, start.RS2))
            pieces.push_back({step, *forecast});
    };
    pieceFor(0);
    for (std::int32_t i = 0; i < start.DisturbanceCount && !pieces.empty(); ++i) {
        const Disturbance& d = start.Disturbances[static_cast<std::size_t>(i)];
        if (d.Step == 0)
            break; // not reached, nor any after it
        total = total + WholeMlInMm3(d.Ml);
        pieceFor(d.Step);
    }
    return pieces;
}

std::string RatioText(const std::optional<Extended>& ratio) {
    if (!ratio)
        return "\u2014";
    return FixedText(*ratio, 2);
}

} // namespace lumtaris
