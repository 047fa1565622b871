// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/SettingsTable.h"
#include "simulation/core/Disturbance.h"
#include "simulation/core/ParameterRanges.h"
#include "simulation/core/SimulationState.h"
#include "simulation/core/TransferModel.h"
#include "simulation/run/ContinuationControl.h"

#include <cstdint>

namespace lumtaris {

// The fixed lists a front end offers beside the run's record, each defined
// once where its rule lives and gathered here: the ready-made parameter sets
// and the radius list (ParameterRanges.h), the continuation dialog's steps
// (ContinuationControl.h), the inputs' defaults (the settings file's) and
// the bounds.

// The four parameters and the decimals a first start takes.
struct InputDefaults {
    std::int32_t v1Ml;
    std::int32_t v2Ml;
    std::int32_t rs1Mm;
    std::int32_t rs2Mm;
    std::int32_t decimals;
};
inline constexpr InputDefaults kInputDefaults{
    SettingDefault(SettingKey::V1), SettingDefault(SettingKey::V2), SettingDefault(SettingKey::RS1),
    SettingDefault(SettingKey::RS2), SettingDefault(SettingKey::Nachkommastellen)};

struct RunBounds {
    WholeRange volumeMl;       // the volume inputs
    WholeRange radiusMm;       // the radius list
    WholeRange decimals;       // the decimals offered
    WholeRange intervalMs;     // the automatic run's interval
    std::int32_t stepLimit;    // the last step of any run, continuations included
    WholeRange disturbanceMl;  // one disturbance, before the tub's own limit
    std::int32_t disturbances; // at most so many in a run
};
inline constexpr RunBounds kRunBounds{kVolumeRangeMl,
                                      kRadiusRangeMm,
                                      Setting(SettingKey::Nachkommastellen).range,
                                      {interval_rules::kLowest, interval_rules::kHighest},
                                      kStepLimit,
                                      {kDisturbanceMlMin, kDisturbanceMlMax},
                                      kMaxDisturbances};

} // namespace lumtaris
