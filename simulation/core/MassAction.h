// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "simulation/core/Real48.h"
#include "simulation/core/SimulationState.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumtaris {

// The law of mass action of the two tubs. A pipette of radius r carries
// pi r² x 0.0001 of its tub's volume, so at equilibrium both carry the same
// amount when RS1² x V1 = RS2² x V2: the ratio V2 / V1 settles at
// K = (RS1 / RS2)², whatever the volumes were at the start. The total
// V1 + V2 stays as it is; only the pipettes' radii decide how it is shared.

// K = (RS1 / RS2)²; none for RS2 = 0 (no run has such a radius).
std::optional<Extended> EquilibriumConstant(Real48 rs1, Real48 rs2);

// The reaction quotient Q = V2 / V1 of the tubs; none while V1 is 0.
std::optional<Extended> ReactionQuotient(Real48 v1, Real48 v2);

// Where the total v1 + v2 (mm³) settles:
// V1 = total x RS2² / (RS1² + RS2²), V2 = total x RS1² / (RS1² + RS2²).
struct PredictedVolumes {
    Extended V1; // mm³
    Extended V2;
};
// None when both radii are 0.
std::optional<PredictedVolumes> PredictedEquilibrium(Real48 v1, Real48 v2, Real48 rs1, Real48 rs2);

// The predicted equilibrium of a run piece by piece: from step 0 for the
// total of the state's volumes, and from the step of each disturbance the run
// has reached (Step set) for the total that disturbance leaves. A piece lasts
// until the next one begins, the last to the end of the run. Empty when both
// radii are 0.
struct ForecastPiece {
    std::int32_t fromStep = 0;
    PredictedVolumes volumes;
};
std::vector<ForecastPiece> PredictedEquilibria(const SimulationState& start);

// Where a run stands at its end beside where K predicts its total to settle,
// as volume texts: the reached ones with the run's decimals, the predicted
// ones with at least two (the rounding that ends a run early shows only
// then). None without a prediction or where the reached texts are the
// predicted ones: there the prediction holds.
struct ForecastGap {
    std::string predictedV1, predictedV2;
    std::string reachedV1, reachedV2;
};
inline constexpr std::int32_t kForecastDecimals = 2;
std::optional<ForecastGap> ForecastMissed(const SimulationState& s, std::int32_t decimals);

// A ratio such as K or Q with three significant digits and a decimal comma
// ("1,23", "0,0625", "0,0123", "25,0", "100"), as FixedText writes it, at
// most kMostRatioDecimals places; "—" for none.
inline constexpr std::int32_t kMostRatioDecimals = 6;
std::int32_t RatioDecimals(double ratio);
std::string RatioText(const std::optional<Extended>& ratio);

} // namespace lumtaris
