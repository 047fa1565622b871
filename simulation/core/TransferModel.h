// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "simulation/core/Real48.h"
#include "simulation/core/SimulationState.h"

#include <cstdint>
#include <string>

namespace lumtaris {

// A run whose equilibrium test has not passed by this step ends here: with
// large equal radii and few decimals the volumes can settle into a two-step
// cycle across a rounding boundary of the text, and the test never passes.
inline constexpr std::int32_t kStepLimit = 999;

// The one conversion of a volume (mm³) to text in ml: the extended product
// with 0.001, written with `decimals` places (see FixedText), decimal comma,
// no blanks.
std::string VolumeText(Real48 volume, std::int32_t decimals);

Real48 CubicMillimetres(Extended ml);               // ml x 1000 (the single-precision 1000)
Real48 LevelOf(Real48 volume);                      // volume x 0.0001
Real48 PipetteContent(Real48 radius, Real48 level); // (r x r x pi) x level

// The arithmetic and fields of the start situation from the four parameters
// as the inputs give them (volumes in ml, radii in mm): volumes turned into
// mm³, levels and the amounts of the first dip, step 0 in phase 3, no
// previous step. RunHalted, ContinueMode, the continuation counters,
// PlannedSteps and MaxVolume are left as they are.
void SetStartSituation(SimulationState& s, Real48 v1Ml, Real48 v2Ml, Real48 rs1, Real48 rs2);

// One phase of the transfer step, chosen by Phase (3 -> 1 -> 2 -> 3); any
// other phase does nothing.
void AdvanceModel(SimulationState& s);

// The texts of both volumes equal those of the previous step; the second
// pair is not formatted when the first differs.
bool EquilibriumTest(const SimulationState& s, std::int32_t decimals);

// What a completed step (phase 3 just performed) means for a run that looks
// for equilibrium.
enum class StepOutcome {
    GoesOn,      // neither settled nor at its last step
    Equilibrium, // the equilibrium test passed
    StepLimit,   // the last step of the run without equilibrium
};

// The one end rule of a run: equilibrium when the test passes; otherwise the
// run ends without it at `lastStep` or at kStepLimit, whichever comes first.
// The silent run has no last step of its own (the default); the visible run
// ends where the silent one ended, PlannedSteps.
StepOutcome JudgeCompletedStep(const SimulationState& s, std::int32_t decimals,
                               std::int32_t lastStep = kStepLimit);

// From the start situation, the phases silently until the equilibrium test
// passes after a step (true) or the run reaches kStepLimit (false); StepNo
// and MaxVolume tell the result. onPhase(const SimulationState&) sees the
// state after every phase.
template <typename OnPhase>
bool RunToEquilibrium(SimulationState& s, std::int32_t decimals, OnPhase&& onPhase) {
    if (s.Phase < 1 || s.Phase > 3)
        return false; // AdvanceModel would never move such a state
    for (;;) {
        AdvanceModel(s);
        onPhase(static_cast<const SimulationState&>(s));
        if (s.Phase != 3)
            continue;
        if (s.V1 > s.MaxVolume)
            s.MaxVolume = s.V1;
        if (s.V2 > s.MaxVolume)
            s.MaxVolume = s.V2;
        if (const StepOutcome outcome = JudgeCompletedStep(s, decimals);
            outcome != StepOutcome::GoesOn)
            return outcome == StepOutcome::Equilibrium;
        s.PrevV1 = s.V1;
        s.PrevV2 = s.V2;
    }
}

bool RunToEquilibrium(SimulationState& s, std::int32_t decimals);

} // namespace lumtaris
