// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "simulation/core/RunTable.h"
#include "simulation/core/SimulationState.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumtaris::web {

// The figures of the page's lesson tools for the shown run, as one JSON
// object: the run's name, K = (RS1/RS2)² and Q = V2/V1 with three
// significant digits, the predicted equilibrium V1∞, V2∞ piece by piece
// (from the start and from each disturbance on), the whole ml a disturbance
// may take out of each tub and its bounds, and the step at which the
// equilibrium test passed after the last disturbance (0 while none), and
// whether run control would take a disturbance now (`canDisturb`).
// `steps` are step 0 and every shown step, disturbance lines included.
std::string LessonJson(const SimulationState& s, const std::vector<StepRecord>& steps,
                       std::int32_t decimals, bool canDisturb);
// The same with the equilibrium step of `steps` as their caller has it
// (EquilibriumStep, or an EquilibriumScan that follows the run).
std::string LessonJson(const SimulationState& s, const std::vector<StepRecord>& steps,
                       std::int32_t decimals, bool canDisturb,
                       std::optional<std::int32_t> equilibriumStep);

// What each pipette carried in each step from index `from` on (disturbance
// lines and step 0 left out), as a JSON array: step, both amounts as texts
// and as plain ml for drawing.
std::string FlowsJson(const std::vector<StepRecord>& steps, std::size_t from);

// The class's prediction (whole ml for each tub, a step; none where it
// predicted nothing) set against the run's end: for each predicted figure
// the prediction, the result and the deviation result − prediction as
// texts; the true equilibrium V1∞, V2∞ with two decimals; whether the
// rounded end falls short of it (the rounded volumes stopped changing
// before they reached it) and the step before the end, which the end step
// repeated.
struct Prediction {
    std::optional<std::int32_t> v1Ml;
    std::optional<std::int32_t> v2Ml;
    std::optional<std::int32_t> step;
};
std::string PredictionCheckJson(const SimulationState& s, const std::vector<StepRecord>& steps,
                                std::int32_t decimals, const Prediction& prediction);

// A deviation in ml with its sign always written ("+48", "-4,50", "0").
std::string SignedVolumeText(Extended mm3, std::int32_t decimals);

} // namespace lumtaris::web
