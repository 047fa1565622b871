// SPDX-License-Identifier: GPL-3.0-or-later
#include "lessons/RunSession.h"

#include "simulation/core/Rounding.h"
#include "simulation/core/TransferModel.h"
#include "texts/engine/EngineText.h"

#include <algorithm>

namespace lumtaris {

// Turns step records into runs that can be listed and compared, finds the step of their
// equilibrium and keeps the session's list, newest first. A new snapshot enters through Record,
// which either extends the newest run or hands it to Add. Whatever changes the list's runs or
// their steps relabels first and notifies last, so the listener sees finished labels. A run's
// number is stored, while its label is derived again from all listed names. EquilibriumScan keeps
// its place between calls, so a growing run is judged only on its new records.
EndedRun MakeEndedRun(const std::vector<StepRecord>& steps, const SimulationState& state,
                      std::int32_t decimals) {
    EndedRun run;
    if (!steps.empty()) {
        // Volumes are stored a thousand times finer than the parameters: 50000 becomes 50. Without
        // steps these two parameters keep their defaults.
        run.parameters.v1Ml = NearestInt(Extended(steps.front().V1) * constants::thousandth());
        run.parameters.v2Ml = NearestInt(Extended(steps.front().V2) * constants::thousandth());
    }
    run.parameters.rs1Mm = NearestInt(Extended(state.RS1));
    run.parameters.rs2Mm = NearestInt(Extended(state.RS2));
    run.decimals = decimals;
    run.steps = steps;
    run.disturbed = std::any_of(steps.begin(), steps.end(),
                                [](const StepRecord& r) { return r.isDisturbance(); });
    return run;
}

std::string RunName(const RunParameters& p, bool disturbed) {
    std::string name = EngineText("session.run-name", {{"v1", std::to_string(p.v1Ml)},
                                                       {"v2", std::to_string(p.v2Ml)},
                                                       {"rs1", std::to_string(p.rs1Mm)},
                                                       {"rs2", std::to_string(p.rs2Mm)}});
    if (disturbed)
        return EngineText("session.disturbed", {{"name", name}});
    return name;
}

std::optional<std::int32_t> EquilibriumStep(const std::vector<StepRecord>& steps,
                                            std::int32_t decimals) {
    // A fresh scan each time, so the whole run is read again.
    return EquilibriumScan().Over(steps, decimals);
}

std::optional<std::int32_t> EquilibriumScan::Over(const std::vector<StepRecord>& steps,
                                                  std::int32_t decimals) {
    // Starts over when the decimals differ or the records have become fewer. Nothing else is
    // compared, so one scan object must stay with one run whose earlier records do not change.
    if (decimals != decimals_ || steps.size() < next_) {
        *this = EquilibriumScan();
        decimals_ = decimals;
    }
    // The run's own end rule, stepped over the records: the step after the
    // start and after each disturbance has no previous one. A disturbed run
    // counts the equilibrium after its last disturbance.
    if (next_ == 0) {
        // Record 0 is the start and is never judged; scanning begins at record 1.
        ForgetPreviousStep(state_);
        next_ = 1;
    }
    for (; next_ < steps.size(); ++next_) {
        const StepRecord& record = steps[next_];
        if (record.isDisturbance()) {
            // An equilibrium at step 12 no longer counts once a disturbance follows; the result
            // stays empty until a later step reaches it again.
            found_.reset();
            ForgetPreviousStep(state_);
            continue;
        }
        state_.StepNo = record.step;
        state_.V1 = record.V1;
        state_.V2 = record.V2;
        // The first hit is kept; later steps do not move it.
        if (!found_ && JudgeCompletedStep(state_, decimals) == StepOutcome::Equilibrium)
            found_ = record.step;
        // Only after judging, or the step would be compared with itself.
        KeepAsPreviousStep(state_);
    }
    return found_;
}

// The label is empty until the session has set it; a run outside the list falls back to its plain
// name.
std::string RunLabel(const EndedRun& run) {
    return run.label.empty() ? RunName(run.parameters, run.disturbed) : run.label;
}

std::string RunListText(const EndedRun& run) {
    const std::optional<std::int32_t> step = EquilibriumStep(run.steps, run.decimals);
    const std::int32_t last = run.steps.empty() ? 0 : run.steps.back().step;
    const std::string name = RunLabel(run);
    if (!step)
        return EngineText("session.no-equilibrium",
                          {{"name", name}, {"step", std::to_string(last)}});
    const std::string text =
        EngineText("session.equilibrium-at", {{"name", name}, {"step", std::to_string(*step)}});
    // The run's length is added only when it went on: equilibrium at 12 and last step 12 gives the
    // short text, last step 20 adds the 20.
    if (last == *step)
        return text;
    return EnginePlural("session.steps", static_cast<std::uint64_t>(last),
                        {{"text", text}, {"steps", std::to_string(last)}});
}

std::uint64_t RunSession::Add(EndedRun run) {
    run.id = nextId_++;
    // Must come before the list is cut, as freeColour() leaves out the oldest run by itself.
    run.colour = freeColour();
    run.shown = true;
    // Numbered among the runs that stay listed.
    if (runs_.size() >= kCapacity)
        runs_.resize(kCapacity - 1);
    run.number = nextNumber(RunName(run.parameters, run.disturbed), run.id);
    // Inserting moves the other runs, so pointers from an earlier ShownRuns() are no longer valid.
    runs_.insert(runs_.begin(), std::move(run));
    relabel();
    notify();
    return runs_.front().id;
}

std::uint64_t RunSession::Record(EndedRun run) {
    if (!runs_.empty()) {
        EndedRun& newest = runs_.front();
        const RunParameters& a = newest.parameters;
        const RunParameters& b = run.parameters;
        const bool same = a.v1Ml == b.v1Ml && a.v2Ml == b.v2Ml && a.rs1Mm == b.rs1Mm &&
                          a.rs2Mm == b.rs2Mm && newest.decimals == run.decimals;
        const auto bytes = [](const StepRecord& r) {
            return std::pair(r.V1.bytes(), r.V2.bytes());
        };
        // True when the newest run's records are an exact beginning of the new ones. With 10
        // stored, 14 that start with the same 10 extend the entry; the same 10 again become a new
        // entry. The size test also keeps std::equal within range.
        const bool goesOn = same && run.steps.size() > newest.steps.size() &&
                            std::equal(newest.steps.begin(), newest.steps.end(), run.steps.begin(),
                                       [&](const StepRecord& x, const StepRecord& y) {
                                           return x.step == y.step && x.event.Tub == y.event.Tub &&
                                                  x.event.Ml == y.event.Ml && bytes(x) == bytes(y);
                                       });
        if (goesOn) {
            // The first disturbance changes the run's name, and numbers count per name, so a new
            // one is needed.
            const bool renamed = run.disturbed != newest.disturbed;
            // Only the steps and the disturbed flag are taken over; id, colour and tick stay as
            // they were.
            newest.steps = std::move(run.steps);
            newest.disturbed = run.disturbed;
            if (renamed)
                newest.number = nextNumber(RunName(newest.parameters, newest.disturbed), newest.id);
            relabel();
            notify();
            return newest.id;
        }
    }
    return Add(std::move(run));
}

void RunSession::Remove(std::uint64_t id) {
    const auto it =
        std::find_if(runs_.begin(), runs_.end(), [id](const EndedRun& r) { return r.id == id; });
    // An unknown id changes nothing and notifies nobody.
    if (it == runs_.end())
        return;
    runs_.erase(it);
    relabel();
    notify();
}

void RunSession::SetShown(std::uint64_t id, bool shown) {
    for (EndedRun& run : runs_) {
        // Setting the state a run already has raises no notification.
        if (run.id == id && run.shown != shown) {
            run.shown = shown;
            notify();
            return;
        }
    }
}

// The pointers lead into the session's own list, newest run first, and hold only until that list
// is next changed.
std::vector<const EndedRun*> RunSession::ShownRuns() const {
    std::vector<const EndedRun*> shown;
    for (const EndedRun& run : runs_)
        if (run.shown)
            shown.push_back(&run);
    return shown;
}

int RunSession::freeColour() const {
    // The oldest run is about to be dropped when the list is full: its
    // colour is free for the new one.
    const std::size_t kept = std::min(runs_.size(), kCapacity - 1);
    for (int colour = 0; colour < kColours; ++colour) {
        const bool taken = std::any_of(runs_.begin(), runs_.begin() + kept,
                                       [colour](const EndedRun& r) { return r.colour == colour; });
        if (!taken)
            return colour;
    }
    // With every colour taken, the first one is used twice.
    return 0;
}

// One above the highest number in use, so gaps are not filled: with 1 and 3 left, the next is 4.
// The run named by except is skipped, so that its own old number does not count.
int RunSession::nextNumber(const std::string& name, std::uint64_t except) const {
    int highest = 0;
    for (const EndedRun& run : runs_)
        if (run.id != except && RunName(run.parameters, run.disturbed) == name)
            highest = std::max(highest, run.number);
    return highest + 1;
}

// Goes over all runs, since adding or removing one can change another's label: when the second of
// two equal names goes, the first loses its number in the label but keeps it stored.
void RunSession::relabel() {
    for (EndedRun& run : runs_) {
        const std::string name = RunName(run.parameters, run.disturbed);
        const bool shared = std::any_of(runs_.begin(), runs_.end(), [&](const EndedRun& other) {
            return other.id != run.id && RunName(other.parameters, other.disturbed) == name;
        });
        run.label = shared ? EngineText("session.numbered",
                                        {{"name", name}, {"number", std::to_string(run.number)}})
                           : name;
    }
}

void RunSession::notify() {
    if (changed_)
        changed_();
}

} // namespace lumtaris
