// SPDX-License-Identifier: GPL-3.0-or-later
#include "simulation/core/RunTable.h"

#include "simulation/core/SimulationState.h"
#include "simulation/core/TransferModel.h"

#include <algorithm>

namespace lumtaris {

// Turns the whole-number parameters into a recorded run and renders its records as separated text.
// ComputeRun builds the start state, enters the disturbances in it and hands it to RunSilently,
// whose two callbacks append the records in the order the run reaches them. The text functions
// only read finished records, and RunTableText picks the five- or six-column form once per table,
// so header and lines agree.
SimulationState StartOfRun(const RunParameters& parameters) {
    SimulationState s;
    s.MaxVolume = CubicMillimetres(Extended::fromInt(std::max(parameters.v1Ml, parameters.v2Ml)));
    SetStartSituation(s, Real48::fromInt(parameters.v1Ml), Real48::fromInt(parameters.v2Ml),
                      Real48::fromInt(parameters.rs1Mm), Real48::fromInt(parameters.rs2Mm));
    return s;
}

RunRecord ComputeRun(const RunParameters& parameters, std::int32_t decimals,
                     const std::vector<DisturbanceRequest>& disturbances) {
    SimulationState s = StartOfRun(parameters);
    RunRecord run;
    run.steps.push_back({0, s.V1, s.V2, Real48(), Real48()});
    // Set before the disturbances are entered, so that a refused run also carries its start value.
    run.maxVolume = s.MaxVolume;
    // All requests must be accepted before the run begins; a refusal returns with step 0 as the
    // only record.
    for (const DisturbanceRequest& d : disturbances) {
        if (!RecordDisturbance(s, d.tub, d.ml)) {
            run.end = RunEnd::DisturbanceRefused;
            return run;
        }
    }
    // Shared by successive onPhase calls: phase 2 leaves the pipette amounts here and phase 3 adds
    // the step number and tub volumes before copying it. Its event stays empty, so these records
    // count as step lines.
    StepRecord current;
    const auto onPhase = [&](const SimulationState& state) {
        if (state.Phase == 2) {
            // What the pipettes carry is known once they are lifted.
            current.VS1 = state.VS1;
            current.VS2 = state.VS2;
        } else if (state.Phase == 3) {
            current.step = state.StepNo;
            current.V1 = state.V1;
            current.V2 = state.V2;
            run.steps.push_back(current);
        }
    };
    const auto onDisturbance = [&](const SimulationState& state, const Disturbance& d) {
        run.steps.push_back({state.StepNo, state.V1, state.V2, Real48(), Real48(), d});
        ++run.disturbancesApplied;
    };
    run.end = RunSilently(s, decimals, onPhase, onDisturbance);
    run.reachedEquilibrium = run.end == RunEnd::Equilibrium;
    // Read again from the state after the run, replacing the start value.
    run.maxVolume = s.MaxVolume;
    return run;
}

std::string RunTableHeader() {
    const std::string_view separator = EngineText("csv.field-separator");
    std::string header;
    for (const EngineString& column : kRunTableColumns) {
        // The separator precedes each column but the first, which relies on the first name not
        // being empty.
        if (!header.empty())
            header += separator;
        header += column;
    }
    return header;
}

std::string RunTableLine(std::int32_t step, Real48 v1, Real48 v2, Real48 vs1, Real48 vs2,
                         std::int32_t decimals) {
    const std::string_view separator = EngineText("csv.field-separator");
    std::string line = std::to_string(step);
    line += separator;
    line += VolumeText(v1, decimals);
    line += separator;
    line += VolumeText(v2, decimals);
    line += separator;
    // Both branches yield five fields: with ';' step 0 ends in ";;" after the second volume,
    // leaving two empty fields.
    if (step != 0) {
        line += VolumeText(vs1, decimals);
        line += separator;
        line += VolumeText(vs2, decimals);
    } else {
        line += separator;
    }
    return line;
}

std::string RunTableLine(const StepRecord& record, std::int32_t decimals) {
    return RunTableLine(record.step, record.V1, record.V2, record.VS1, record.VS2, decimals);
}

std::string DisturbedRunTableHeader() {
    return RunTableHeader() + std::string(EngineText("csv.field-separator")) +
           std::string(kRunTableEventColumn);
}

std::string DisturbedRunTableLine(const StepRecord& record, std::int32_t decimals) {
    const std::string separator(EngineText("csv.field-separator"));
    // The trailing separator opens the empty sixth field.
    if (!record.isDisturbance())
        return RunTableLine(record, decimals) + separator;
    // Three separators follow the second volume: two empty pipette fields, then the event.
    return std::to_string(record.step) + separator + VolumeText(record.V1, decimals) + separator +
           VolumeText(record.V2, decimals) + separator + separator + separator +
           DisturbanceEventText(record.event);
}

std::string RunTableText(const std::vector<StepRecord>& steps, std::int32_t decimals) {
    // A single disturbance record widens every line; an empty list gives just the five-column
    // header.
    const bool disturbed = std::any_of(steps.begin(), steps.end(),
                                       [](const StepRecord& r) { return r.isDisturbance(); });
    std::string table = (disturbed ? DisturbedRunTableHeader() : RunTableHeader()) + '\n';
    for (const StepRecord& step : steps) {
        table += disturbed ? DisturbedRunTableLine(step, decimals) : RunTableLine(step, decimals);
        table += '\n';
    }
    return table;
}

} // namespace lumtaris
