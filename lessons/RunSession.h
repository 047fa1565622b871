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
    // Given by the session: the run's number among the listed runs of its
    // name (from 1), and the name the list and the comparison show, which
    // carries the number while another listed run has the same name.
    int number = 0;
    std::string label;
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

// EquilibriumStep of one run whose records only grow, as a running run's
// do: each call steps over the records added since the last, so that asking
// at every phase costs the same at step 999 as at step 1. A run with fewer
// records than were seen, or other decimals, is stepped over from its start.
class EquilibriumScan {
public:
    std::optional<std::int32_t> Over(const std::vector<StepRecord>& steps, std::int32_t decimals);

private:
    SimulationState state_;
    std::size_t next_ = 0;
    std::int32_t decimals_ = -1;
    std::optional<std::int32_t> found_;
};

// The name a list or a legend shows: the session's label, or RunName for a
// run outside a session.
std::string RunLabel(const EndedRun& run);

// The list entry: the name and the steps to equilibrium, such as
// "1000 / 0 ml, 50 / 45 mm: GG bei Schritt 16".
std::string RunListText(const EndedRun& run);

// The runs that ended in this session of the program, newest first, at most
// kCapacity: a ninth drops the oldest. Each new run is shown and gets the
// first palette colour that no listed run holds, so that a run keeps its
// colour while others come and go. Two listed runs of the same name are
// told apart by their numbers: "1000 / 0 ml, 50 / 45 mm (2)".
class RunSession {
public:
    // How many runs the list keeps, and so how many colours the comparison
    // needs.
    static constexpr std::size_t kCapacity = 8;
    static constexpr int kColours = int(kCapacity);

    // Returns the id the run got.
    std::uint64_t Add(EndedRun run);
    // A run that ended in the main window: one that goes on from the newest
    // listed run (a continuation or a disturbance of it: the same
    // parameters and decimals, its steps those of the listed run and more)
    // takes that run's entry, keeping its id, colour, tick and number; any
    // other is added. Returns the id of its entry.
    std::uint64_t Record(EndedRun run);
    void Remove(std::uint64_t id);
    void SetShown(std::uint64_t id, bool shown);

    const std::vector<EndedRun>& Runs() const { return runs_; }
    // The ticked runs, in the list's order.
    std::vector<const EndedRun*> ShownRuns() const;

    // Called after every change of the list.
    void setChangedCallback(std::function<void()> changed) { changed_ = std::move(changed); }

private:
    int freeColour() const;
    int nextNumber(const std::string& name, std::uint64_t except) const;
    void relabel();
    void notify();

    std::vector<EndedRun> runs_;
    std::uint64_t nextId_ = 1;
    std::function<void()> changed_;
};

} // namespace lumtaris
