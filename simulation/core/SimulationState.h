// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "simulation/core/Real48.h"

#include <array>
#include <cstdint>

namespace lumtaris {

// How the continuation dialog was left: the button that closed it.
enum class ContinuationChoice : std::uint8_t {
    Abbrechen = 0,     // "ABBRECHEN"
    Weiterfuehren = 1, // "WEITERFÜHREN"
    NeuStarten = 2,    // "NEU STARTEN"
};

// What the phase readout of the first page shows (PhaseReadoutText).
enum class PhaseCode : std::uint8_t {
    Dipped = 1,
    Lifted = 2,
    Emptied = 3,
    Equilibrium = 4,   // equilibrium reached
    Start = 5,         // start situation
    NoEquilibrium = 6, // the run ended at its last step without equilibrium
};

// A run holds at most this many disturbances.
inline constexpr std::int32_t kMaxDisturbances = 10;

// "Tub Tub gets Ml whole millilitres" at the equilibrium reached at Step
// (negative Ml takes liquid out). Tub 0 is no disturbance.
struct Disturbance {
    std::int32_t Step = 0; // 0 while its equilibrium has not been reached
    std::int32_t Tub = 0;  // 1 or 2
    std::int32_t Ml = 0;   // -1000 to +1000, never 0
};

// The one record of a run. Volumes in mm³ (ml x 1000), levels and radii in mm.
struct SimulationState {
    Real48 V1;     // liquid in tub 1
    Real48 V2;     // liquid in tub 2
    Real48 PrevV1; // V1 at the end of the previous step; -1 before the first
    Real48 PrevV2;
    Real48 MaxVolume; // largest tub volume of the whole run, disturbances included
    Real48 VS1;       // liquid held by pipette 1
    Real48 VS2;
    Real48 RS1; // radius of pipette 1
    Real48 RS2;
    Real48 H1; // level in tub 1 = V1 x 0.0001
    Real48 H2;
    std::int32_t StepNo = 0;
    std::uint8_t Phase = 0; // 1 dipped, 2 lifted and swapped, 3 emptied (and start)
    std::int32_t PlannedSteps = 0;
    // The silent run of the preparation passed the equilibrium test at
    // PlannedSteps; false when it ended at the step limit without it.
    bool PlannedEquilibrium = false;
    bool RunHalted = false;
    bool NeedsInit = false;
    bool Continuable = false;
    bool ContinueMode = false;
    // The last answer of the continuation dialog, kept with the run; run
    // control decides on the answer its question returns, never on this.
    ContinuationChoice DialogChoice = ContinuationChoice::Abbrechen;
    std::uint16_t ContinueSteps = 0;
    std::uint16_t ContinueDone = 0;
    // The disturbances of the run in their order; every silent run and every
    // replay from the start situation applies them again (Disturbance.h).
    std::array<Disturbance, kMaxDisturbances> Disturbances{};
    std::int32_t DisturbanceCount = 0;
};

} // namespace lumtaris
