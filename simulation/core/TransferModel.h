#pragma once

#include "simulation/core/Real48.h"
#include "simulation/core/SimulationState.h"

#include <cstdint>
#include <string>

namespace lumtaris {

// A run whose equilibrium test has not passed by this step ends here.
inline constexpr std::int32_t kStepLimit = 999;

// The one conversion of a volume (mm³) to text in ml: `decimals` places,
// decimal comma, rounded half away from zero; no blanks.
std::string VolumeText(Real48 volume, std::int32_t decimals);

Real48 LevelOf(Real48 volume);                  // volume x 0.0001
Real48 PipetteContent(Real48 radius, Real48 level); // (r x r x pi) x level

// One phase of the transfer step, chosen by Phase (3 -> 1 -> 2 -> 3).
void AdvanceModel(SimulationState& s);
bool EquilibriumTest(const SimulationState& s, std::int32_t decimals);
// From the start situation to the step at which the test first passes, or to
// kStepLimit; StepNo and MaxVolume tell the result.
void RunToEquilibrium(SimulationState& s, std::int32_t decimals);

} // namespace lumtaris
