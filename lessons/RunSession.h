// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "simulation/core/RunTable.h"
#include "simulation/core/SimulationState.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lumtaris {

// One run that ended in the main window, with what the comparison, its CSV
// and the report need of it.
struct EndedRun {
    std::uint64_t id = 0; // given by the session, unique within it
    RunParameters parameters;
    std::int32_t decimals = 0;
    std::vector<StepRecord> steps; // step 0 to the step at which it ended
    bool disturbed = false;
    int colour = 0;    // index into the comparison's palette, kept while listed
    bool shown = true; // ticked in the comparison's list
};

// The ended run of these steps (step 0 first) with the radii of `state`.
// The start volumes are whole ml and the radii whole mm, as the inputs take
// them.
EndedRun MakeEndedRun(const std::vector<StepRecord>& steps, const SimulationState& state,
                      std::int32_t decimals);

// "1000 / 0 ml, 50 / 45 mm", with " + Störung" for a disturbed run (UTF-8).
std::string RunName(const RunParameters& parameters, bool disturbed);

// The first step at which both volume texts equal those of the step before
// (the equilibrium test of the run), after the last disturbance; or none.
std::optional<std::int32_t> EquilibriumStep(const std::vector<StepRecord>& steps,
                                            std::int32_t decimals);

// The list entry: the name and the steps to equilibrium, such as
// "1000 / 0 ml, 50 / 45 mm: GG bei Schritt 16".
std::string RunListText(const EndedRun& run);

// The runs that ended in this session of the program, newest first, at most
// kCapacity: a ninth drops the oldest. Each new run is shown and gets the
// first palette colour that no listed run holds, so that a run keeps its
// colour while others come and go.
class RunSession {
public:
    static constexpr std::size_t kCapacity = 8;
    static constexpr int kColours = 8;

    // Returns the id the run got.
    std::uint64_t Add(EndedRun run);
    void Remove(std::uint64_t id);
    void SetShown(std::uint64_t id, bool shown);

    const std::vector<EndedRun>& Runs() const { return runs_; }
    // The ticked runs, in the list's order.
    std::vector<const EndedRun*> ShownRuns() const;

    // Called after every change of the list.
    void setChangedCallback(std::function<void()> changed) { changed_ = std::move(changed); }

private:
    int freeColour() const;
    void notify();

    std::vector<EndedRun> runs_;
    std::uint64_t nextId_ = 1;
    std::function<void()> changed_;
};

} // namespace lumtaris
