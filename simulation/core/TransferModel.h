// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "simulation/core/Disturbance.h"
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

Real48 CubicMillimetres(Extended ml); // ml x 1000 (the single-precision 1000)
// Whole millilitres (an input, a disturbance) in mm³, exact: the one ml x 1000.
Extended WholeMlInMm3(std::int32_t ml);
Real48 LevelOf(Real48 volume);                      // volume x 0.0001
Real48 PipetteContent(Real48 radius, Real48 level); // (r x r x pi) x level

// The previous volumes of a step that has no previous one to be compared
// with (the first step, the first after a disturbance): the start marker -1,
// whose volume text no volume has.
inline Real48 NoPreviousVolume() {
    return Real48::fromInt(-1);
}
inline void ForgetPreviousStep(SimulationState& s) {
    s.PrevV1 = NoPreviousVolume();
    s.PrevV2 = NoPreviousVolume();
}
// A completed step that goes on: the next step is compared with this one.
inline void KeepAsPreviousStep(SimulationState& s) {
    s.PrevV1 = s.V1;
    s.PrevV2 = s.V2;
}

// The arithmetic and fields of the start situation from the four parameters
// as the inputs give them (volumes in ml, radii in mm): volumes turned into
// mm³, levels and the amounts of the first dip, step 0 in phase 3, no
// previous step. RunHalted, ContinueMode, the continuation counters,
// PlannedSteps and MaxVolume are left as they are.
void SetStartSituation(SimulationState& s, Real48 v1Ml, Real48 v2Ml, Real48 rs1, Real48 rs2);
// One accepted input of the start situation, taken at once: tub 1 or 2
// holds `ml` whole millilitres, or pipette 1 or 2 has the radius `mm`. The
// tub's level and what its pipette takes up at the first dip follow; the
// rest of the record stays as it is.
void SetStartVolume(SimulationState& s, int tub, std::int32_t ml);
void SetStartRadius(SimulationState& s, int tub, std::int32_t mm);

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

// How a silent run ended.
enum class RunEnd {
    Equilibrium,          // the test passed after the last recorded disturbance
    StepLimit,            // kStepLimit reached after the last recorded disturbance
    DisturbanceRefused,   // a disturbance would take out more than its tub held
    DisturbanceUnreached, // kStepLimit reached before a recorded disturbance
};

// From the start situation, the phases silently, over the whole run: at each
// equilibrium the next disturbance of s.Disturbances is applied
// (ApplyDisturbance) and its Step set, until the test passes after the last
// one or StepNo reaches kStepLimit. StepNo and MaxVolume tell the result.
// onPhase(const SimulationState&) sees the state after every phase,
// onDisturbance(const SimulationState&, const Disturbance&) after every
// applied disturbance; a refused one stops the run at its equilibrium.
template <typename OnPhase, typename OnDisturbance>
RunEnd RunSilently(SimulationState& s, std::int32_t decimals, OnPhase&& onPhase,
                   OnDisturbance&& onDisturbance) {
    if (s.Phase < 1 || s.Phase > 3)
        return RunEnd::StepLimit; // AdvanceModel would never move such a state
    std::int32_t next = 0;        // the next disturbance to apply
    for (;;) {
        AdvanceModel(s);
        onPhase(static_cast<const SimulationState&>(s));
        if (s.Phase != 3)
            continue;
        if (s.V1 > s.MaxVolume)
            s.MaxVolume = s.V1;
        if (s.V2 > s.MaxVolume)
            s.MaxVolume = s.V2;
        const StepOutcome outcome = JudgeCompletedStep(s, decimals);
        if (outcome == StepOutcome::Equilibrium) {
            if (next >= s.DisturbanceCount)
                return RunEnd::Equilibrium;
            // A disturbance at the last step would leave no step to answer it.
            if (s.StepNo >= kStepLimit)
                return RunEnd::DisturbanceUnreached;
            Disturbance& d = s.Disturbances[static_cast<std::size_t>(next)];
            if (!ApplyDisturbance(s, d.Tub, d.Ml))
                return RunEnd::DisturbanceRefused;
            d.Step = s.StepNo;
            ++next;
            onDisturbance(static_cast<const SimulationState&>(s),
                          static_cast<const Disturbance&>(d));
            continue; // the previous volumes stay at the start marker
        }
        if (outcome == StepOutcome::StepLimit)
            return next >= s.DisturbanceCount ? RunEnd::StepLimit : RunEnd::DisturbanceUnreached;
        KeepAsPreviousStep(s);
    }
}

// The silent run of run preparation: true when it ended at its final
// equilibrium. onPhase as above.
template <typename OnPhase>
bool RunToEquilibrium(SimulationState& s, std::int32_t decimals, OnPhase&& onPhase) {
    return RunSilently(s, decimals, onPhase, [](const SimulationState&, const Disturbance&) {}) ==
           RunEnd::Equilibrium;
}

bool RunToEquilibrium(SimulationState& s, std::int32_t decimals);

} // namespace lumtaris
