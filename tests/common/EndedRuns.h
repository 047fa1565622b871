// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// An ended run of the session list, computed from its parameters as the
// calculator computes it: for the tests of the session list and of the
// comparison window.
#include "lessons/RunSession.h"
#include "simulation/core/RunTable.h"

namespace lumtaris::testing {

inline EndedRun Run(const RunParameters& parameters, std::int32_t decimals = 2) {
    SimulationState state;
    state.RS1 = Real48::fromInt(parameters.rs1Mm);
    state.RS2 = Real48::fromInt(parameters.rs2Mm);
    return MakeEndedRun(ComputeRun(parameters, decimals).steps, state, decimals);
}

} // namespace lumtaris::testing
