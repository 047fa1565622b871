// SPDX-License-Identifier: GPL-3.0-or-later
#include "lessons/RunSession.h"

#include "simulation/core/Rounding.h"
#include "simulation/core/TransferModel.h"

#include <algorithm>

namespace lumtaris {

EndedRun MakeEndedRun(const std::vector<StepRecord>& steps, const SimulationState& state,
                      std::int32_t decimals) {
    EndedRun run;
    if (!steps.empty()) {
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
    std::string name = std::to_string(p.v1Ml) + " / " + std::to_string(p.v2Ml) + " ml, " +
                       std::to_string(p.rs1Mm) + " / " + std::to_string(p.rs2Mm) + " mm";
    if (disturbed)
        name += " + Störung";
    return name;
}

std::optional<std::int32_t> EquilibriumStep(const std::vector<StepRecord>& steps,
                                            std::int32_t decimals) {
    // As in the run: the step after the start and after each disturbance is
    // compared with the start marker -1 of the previous volumes. A disturbed
    // run counts the equilibrium after its last disturbance.
    const Real48 marker = NoPreviousVolume();
    std::optional<std::int32_t> found;
    for (std::size_t i = 1; i < steps.size(); ++i) {
        if (steps[i].isDisturbance()) {
            found.reset();
            continue;
        }
        const bool afresh = i == 1 || steps[i - 1].isDisturbance();
        const Real48 before1 = afresh ? marker : steps[i - 1].V1;
        const Real48 before2 = afresh ? marker : steps[i - 1].V2;
        if (!found && VolumeText(steps[i].V1, decimals) == VolumeText(before1, decimals) &&
            VolumeText(steps[i].V2, decimals) == VolumeText(before2, decimals))
            found = steps[i].step;
    }
    return found;
}

std::string RunListText(const EndedRun& run) {
    const std::optional<std::int32_t> step = EquilibriumStep(run.steps, run.decimals);
    const std::int32_t last = run.steps.empty() ? 0 : run.steps.back().step;
    std::string text = RunName(run.parameters, run.disturbed) + ": ";
    if (step)
        text += "GG bei Schritt " + std::to_string(*step);
    else
        text += "kein GG bis Schritt " + std::to_string(last);
    if (step && last != *step)
        text += ", " + std::to_string(last) + " Schritte";
    return text;
}

std::uint64_t RunSession::Add(EndedRun run) {
    run.id = nextId_++;
    run.colour = freeColour();
    run.shown = true;
    runs_.insert(runs_.begin(), std::move(run));
    if (runs_.size() > kCapacity)
        runs_.resize(kCapacity);
    notify();
    return runs_.front().id;
}

void RunSession::Remove(std::uint64_t id) {
    const auto it =
        std::find_if(runs_.begin(), runs_.end(), [id](const EndedRun& r) { return r.id == id; });
    if (it == runs_.end())
        return;
    runs_.erase(it);
    notify();
}

void RunSession::SetShown(std::uint64_t id, bool shown) {
    for (EndedRun& run : runs_) {
        if (run.id == id && run.shown != shown) {
            run.shown = shown;
            notify();
            return;
        }
    }
}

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
    return 0;
}

void RunSession::notify() {
    if (changed_)
        changed_();
}

} // namespace lumtaris
