// SPDX-License-Identifier: GPL-3.0-or-later
#include "simulation/core/ParameterCheck.h"

namespace lumtaris {

// Refuses parameters that give a run nothing to do; equality is tested first, so two empty tubs
// with equal radii get the identical-parameters text.
std::optional<std::string_view> ParameterFault(Real48 v1, Real48 v2, Real48 rs1, Real48 rs2) {
    if (v1 == v2 && rs1 == rs2)
        return kIdenticalParametersText;
    if (v1.isZero() && v2.isZero())
        return kNoLiquidText;
    return std::nullopt;
}

std::optional<std::string_view> ParameterFault(const SimulationState& s) {
    return ParameterFault(s.V1, s.V2, s.RS1, s.RS2);
}

} // namespace lumtaris
