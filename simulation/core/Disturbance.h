// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "simulation/core/SimulationState.h"

#include <cstdint>
#include <string>

namespace lumtaris {

// The amounts a disturbance may give a tub, whole ml; 0 is no disturbance.
inline constexpr std::int32_t kDisturbanceMlMin = -1000;
inline constexpr std::int32_t kDisturbanceMlMax = 1000;

// Tub 1 or 2, amount within the bounds and not 0.
bool IsValidDisturbance(std::int32_t tub, std::int32_t ml);

// The rule of a disturbance, on a state at the end of a step: the tub's
// volume := itself + ml x 1000 (extended, then stored), its level follows,
// MaxVolume follows, and both previous volumes become the start marker -1 so
// that the equilibrium test starts afresh with the next step. False, with
// nothing changed, when the tub would hold less than nothing. Nothing is
// recorded: the silent run and the replays call this for recorded ones.
bool ApplyDisturbance(SimulationState& s, std::int32_t tub, std::int32_t ml);

// Appends a disturbance to the run's record, its step still 0 (the silent
// run fills it in at the equilibrium it applies at). False when the amount
// is invalid or the record holds kMaxDisturbances already.
bool RecordDisturbance(SimulationState& s, std::int32_t tub, std::int32_t ml);

// The run stands at its equilibrium at the end of step StepNo: the
// disturbance is recorded at StepNo and applied. False, with nothing
// changed, when it is invalid, the record is full or the rule refuses it.
bool DisturbAtEquilibrium(SimulationState& s, std::int32_t tub, std::int32_t ml);

// A fresh run: no disturbances.
void ClearDisturbances(SimulationState& s);

// The recorded disturbance applied at the end of this step, or nullptr.
const Disturbance* DisturbanceAtStep(const SimulationState& s, std::int32_t step);

// The recorded disturbances before this step: how many table lines of their
// own come before the line of `step`.
std::int32_t DisturbancesBefore(const SimulationState& s, std::int32_t step);

// The whole ml a tub holds, rounded down and at most kDisturbanceMlMax: the
// most a disturbance can take out of it.
std::int32_t WholeMlInTub(const SimulationState& s, std::int32_t tub);

// "+100 ml", "-300 ml": the sign is always written.
std::string DisturbanceAmountText(std::int32_t ml);
// "Wanne 1 +100 ml": what the disturbance did, the one text every other names it by.
std::string DisturbanceWhatText(const Disturbance& d);
// "Störung: Wanne 1 +100 ml" (UTF-8), in the table beside its volumes.
std::string DisturbanceEventText(const Disturbance& d);
// "Störung bei Schritt 16: Wanne 1 +100 ml" (UTF-8), where it stands on its own.
std::string DisturbanceAtStepText(std::int32_t step, const Disturbance& d);

} // namespace lumtaris
