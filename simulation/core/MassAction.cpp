// SPDX-License-Identifier: GPL-3.0-or-later
#include "simulation/core/MassAction.h"

#include "simulation/core/FloatText.h"
#include "simulation/core/TransferModel.h"

#include <algorithm>
#include <cmath>

namespace lumtaris {
namespace {

// Works out from the squared radii how a total volume is shared at equilibrium, and words the
// result. PredictedEquilibrium does the sharing; PredictedEquilibria repeats it for each total a
// run passes through, and ForecastMissed compares it with the volumes reached. Ratios become text
// through RatioText, which takes its number of places from RatioDecimals.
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

// Each tub's share goes by the other's radius: a total of 1000 with radii 5 and 10 gives 1000 x
// 100 / 125 = 800 and 200, and 25 x 800 = 100 x 200.
std::optional<PredictedVolumes> PredictedEquilibrium(Real48 v1, Real48 v2, Real48 rs1, Real48 rs2) {
    const Extended both = squared(rs1) + squared(rs2);
    if (both.isZero())
        return std::nullopt;
    const Extended total = Extended(v1) + Extended(v2);
    return PredictedVolumes{total * squared(rs2) / both, total * squared(rs1) / both};
}

// start must hold the volumes from before its recorded disturbances, since their amounts are added
// here one after another.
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

std::optional<ForecastGap> ForecastMissed(const SimulationState& s, std::int32_t decimals) {
    const std::optional<PredictedVolumes> predicted =
        PredictedEquilibrium(s.V1, s.V2, s.RS1, s.RS2);
    if (!predicted)
        return std::nullopt;
    const Real48 p1(predicted->V1), p2(predicted->V2);
    // Compared as texts, so a difference too small to show at these decimals counts as a hit.
    if (VolumeText(p1, decimals) == VolumeText(s.V1, decimals) &&
        VolumeText(p2, decimals) == VolumeText(s.V2, decimals))
        return std::nullopt;
    const std::int32_t shown = std::max(decimals, kForecastDecimals);
    return ForecastGap{VolumeText(p1, shown), VolumeText(p2, shown), VolumeText(s.V1, decimals),
                       VolumeText(s.V2, decimals)};
}

std::string RatioText(const std::optional<Extended>& ratio) {
    if (!ratio)
        return "\u2014";
    return FixedText(*ratio, RatioDecimals(ratio->toDouble()));
}

std::int32_t RatioDecimals(double ratio) {
    const double size = std::abs(ratio);
    // Written as a negation so that NaN is caught as well as 0; neither has a usable logarithm.
    if (!(size > 0) || !std::isfinite(size))
        return 2;
    const int exponent = int(std::floor(std::log10(size)));
    // 25 has exponent 1 and gets 1 place, 0.0625 has -2 and gets 4.
    std::int32_t decimals = std::clamp(2 - exponent, 0, kMostRatioDecimals);
    // 0,09996 rounds up to a decade: written 0,100, not 0,1000.
    if (decimals > 0 && std::round(size * std::pow(10.0, decimals)) >= 1000)
        --decimals;
    return decimals;
}

} // namespace lumtaris
