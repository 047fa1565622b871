// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "simulation/core/Real48.h"
#include "simulation/core/SimulationState.h"
#include "simulation/core/TransferModel.h"
#include "texts/engine/EngineText.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace lumtaris {

// The four parameters of a run as whole numbers, as the inputs hold them:
// volumes in ml, radii in mm.
struct RunParameters {
    std::int32_t v1Ml = 0;
    std::int32_t v2Ml = 0;
    std::int32_t rs1Mm = 0;
    std::int32_t rs2Mm = 0;
};

// One line of a run's table: both tub volumes after the step and what each
// pipette carried in it (mm³). Step 0 is the start situation. A disturbance
// line (event.Tub 1 or 2) follows the line of its step: the volumes after
// the disturbance, no pipette amounts.
struct StepRecord {
    std::int32_t step = 0;
    Real48 V1;
    Real48 V2;
    Real48 VS1;
    Real48 VS2;
    Disturbance event{};

    bool isDisturbance() const { return event.Tub != 0; }
};

struct RunRecord {
    std::vector<StepRecord> steps;   // step 0 to the step at which the run ends
    bool reachedEquilibrium = false; // end == RunEnd::Equilibrium
    RunEnd end = RunEnd::StepLimit;
    // Applied disturbances; with DisturbanceRefused or DisturbanceUnreached
    // the one that failed is disturbances[disturbancesApplied].
    std::int32_t disturbancesApplied = 0;
    Real48 maxVolume;
};

// What a disturbance asks for before its equilibrium is known.
struct DisturbanceRequest {
    std::int32_t tub = 0;
    std::int32_t ml = 0;
};

// The start situation of a silent run of these parameters, MaxVolume the
// larger start volume (mm³): what RunToEquilibrium starts from.
SimulationState StartOfRun(const RunParameters& parameters);

// The run as the silent run of run preparation computes it: the same start
// situation, the same phases, the same disturbances and the same end. The
// steps end at the failing disturbance's equilibrium when one fails; more
// than kMaxDisturbances or an invalid one is refused at the start.
RunRecord ComputeRun(const RunParameters& parameters, std::int32_t decimals,
                     const std::vector<DisturbanceRequest>& disturbances = {});

// The table's columns as its header names them, in every form it takes (the
// CSV, the printed report); a table with a disturbance line adds the event.
inline constexpr std::array<EngineString, 5> kRunTableColumns = {
    "table.step", "table.v1", "table.v2", "table.vs1", "table.vs2"};
inline constexpr EngineString kRunTableEventColumn{"table.event"};

// The table as CSV for the language's spreadsheets: fields separated by the
// engine catalog's csv.field-separator (';' in German), volumes in ml as
// VolumeText gives them. Lines carry no line end. A table with a disturbance
// line has a sixth column, "Ereignis", empty on step lines.
std::string RunTableHeader();
std::string DisturbedRunTableHeader();
// Step 0 leaves both pipette fields empty.
std::string RunTableLine(std::int32_t step, Real48 v1, Real48 v2, Real48 vs1, Real48 vs2,
                         std::int32_t decimals);
std::string RunTableLine(const StepRecord& record, std::int32_t decimals);
// A line of the six-column table: "16;547,51;552,49;;;Störung: Wanne 1 +100 ml"
std::string DisturbedRunTableLine(const StepRecord& record, std::int32_t decimals);
// The whole table: the header and one line per record, each ended by '\n'.
// lumtaris-tabelle prints it and the main window saves it, so both agree.
std::string RunTableText(const std::vector<StepRecord>& steps, std::int32_t decimals);

} // namespace lumtaris
