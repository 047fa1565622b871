// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "simulation/core/Real48.h"
#include "simulation/core/SimulationState.h"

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
// pipette carried in it (mm³). Step 0 is the start situation.
struct StepRecord {
    std::int32_t step = 0;
    Real48 V1;
    Real48 V2;
    Real48 VS1;
    Real48 VS2;
};

struct RunRecord {
    std::vector<StepRecord> steps;   // step 0 to the step at which the run ends
    bool reachedEquilibrium = false; // false: ended by the step limit
    Real48 maxVolume;
};

// The start situation of a silent run of these parameters, MaxVolume the
// larger start volume (mm³): what RunToEquilibrium starts from.
SimulationState StartOfRun(const RunParameters& parameters);

// The run as the silent run of run preparation computes it: the same start
// situation, the same phases and the same end.
RunRecord ComputeRun(const RunParameters& parameters, std::int32_t decimals);

// The table as CSV for German spreadsheets: fields separated by ';', volumes
// in ml as VolumeText gives them. Lines carry no line end.
std::string RunTableHeader();
// Step 0 leaves both pipette fields empty.
std::string RunTableLine(std::int32_t step, Real48 v1, Real48 v2, Real48 vs1, Real48 vs2,
                         std::int32_t decimals);
std::string RunTableLine(const StepRecord& record, std::int32_t decimals);
// The whole table: the header and one line per record, each ended by '\n'.
// lumtaris-tabelle prints it and the main window saves it, so both agree.
std::string RunTableText(const std::vector<StepRecord>& steps, std::int32_t decimals);

} // namespace lumtaris
