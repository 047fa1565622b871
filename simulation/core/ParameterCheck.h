// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "simulation/core/Real48.h"
#include "simulation/core/SimulationState.h"
#include "texts/engine/EngineText.h"

#include <optional>
#include <string_view>

namespace lumtaris {

inline constexpr EngineString kIdenticalParametersText{"parameters.identical"};
inline constexpr EngineString kNoLiquidText{"parameters.no-liquid"};

// The plausibility check of a run's parameters (exact comparisons of the
// stored reals): the text of the message that refuses them, or none when
// they are acceptable. Equal volumes with equal radii are refused first,
// then two empty tubs. The texts are UTF-8.
std::optional<std::string_view> ParameterFault(Real48 v1, Real48 v2, Real48 rs1, Real48 rs2);
std::optional<std::string_view> ParameterFault(const SimulationState& s);

} // namespace lumtaris
