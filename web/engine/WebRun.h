// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "simulation/core/RunTable.h"
#include "simulation/core/SimulationState.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lumtaris::web {

// Continuation blocks of the browser edition: 1 to 100 further steps.
inline constexpr std::int32_t kContinueMin = 1;
inline constexpr std::int32_t kContinueMax = 100;

// How the shown run stands.
enum class RunStatus : std::uint8_t {
    Prepared,      // laid out, at its start situation, no phase done yet
    Running,       // phases under way
    Equilibrium,   // ended: the equilibrium test passed
    NoEquilibrium, // ended at the step bound without equilibrium
    BlockDone,     // a continuation block has used up its steps
};

// The run of the browser edition: one prepared run of the core, advanced
// phase by phase as the desktop's run control does, with every completed
// step (and every shown number's text) kept for the page's views.
// Plain C++; the WebAssembly bindings and the native benchmark drive it.
class WebRun {
public:
    // Lays out a run: checks the parameters (volumes in ml, radii in mm as
    // whole numbers), runs it silently to its end to learn the planned steps
    // and the largest volume, and puts it into its start situation. Returns
    // the German message that refuses the parameters, or an empty text; a
    // refused run leaves the previous one as it was.
    std::string Prepare(const RunParameters& parameters, std::int32_t decimals);

    // One phase (3 -> 1 -> 2 -> 3). A prepared or ended run is started anew
    // from its start situation first. Does nothing before any Prepare.
    void StepPhase();

    // Phases until the run ends (or a continuation block is done).
    void RunToEnd();

    // An ended run (equilibrium, step bound or a finished block) goes on for
    // `steps` more steps without the equilibrium test. Returns the desktop's
    // message when the total would pass the step bound, or an empty text.
    std::string Continue(std::int32_t steps);

    bool IsPrepared() const { return prepared_; }
    RunStatus Status() const { return status_; }
    const SimulationState& State() const { return s_; }
    std::int32_t Decimals() const { return decimals_; }
    const RunParameters& Parameters() const { return parameters_; }
    // Step 0 and every completed step of the shown run.
    const std::vector<StepRecord>& Steps() const { return steps_; }
    // The shown steps as lumtaris-tabelle prints them.
    std::string TableText() const;
    // The state as one JSON object for the page (see Bindings.cpp).
    std::string StateJson() const;
    // Table rows from index `from` on, as a JSON array.
    std::string RowsJson(std::size_t from) const;

private:
    void StartFromStartSituation();
    void JudgeStep();

    SimulationState s_{};
    RunParameters parameters_{};
    std::int32_t decimals_ = 2;
    std::int32_t lastStep_ = 0; // where the shown run (or its block) ends
    bool prepared_ = false;
    RunStatus status_ = RunStatus::Prepared;
    std::vector<StepRecord> steps_;
};

// The checks of the volume inputs, as the desktop's first page makes them;
// each returns the message to show, or an empty text.
// While typing: the text must stay a number (or be empty).
std::string VolumeTypingFault(const std::string& text);
// On leaving the input: a whole number from 0 to 1000.
std::string VolumeEntryFault(const std::string& text);

} // namespace lumtaris::web
