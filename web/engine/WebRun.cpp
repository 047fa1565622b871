// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/engine/WebRun.h"

#include "settings/IntervalRules.h"
#include "simulation/core/Disturbance.h"
#include "simulation/core/NumberText.h"
#include "simulation/core/ParameterRanges.h"
#include "simulation/core/TransferModel.h"
#include "web/engine/Json.h"

#include <algorithm>
#include <stdexcept>

namespace lumtaris::web {
namespace {

const char* StatusName(RunStatus status) {
    switch (status) {
    case RunStatus::Prepared:
        return "prepared";
    case RunStatus::Running:
        return "running";
    case RunStatus::Equilibrium:
        return "equilibrium";
    case RunStatus::NoEquilibrium:
        return "noEquilibrium";
    case RunStatus::BlockDone:
        return "blockDone";
    }
    return "prepared";
}

const char* ReadoutName(PhaseReadout readout) {
    switch (readout) {
    case PhaseReadout::Start:
        return "start";
    case PhaseReadout::Dipped:
        return "1";
    case PhaseReadout::Lifted:
        return "2";
    case PhaseReadout::Emptied:
        return "3";
    case PhaseReadout::Equilibrium:
        return "equilibrium";
    case PhaseReadout::NoEquilibrium:
        return "noEquilibrium";
    case PhaseReadout::ParameterQuery:
        return "query";
    }
    return "start";
}

void AppendRow(std::string& out, const StepRecord& r, std::int32_t decimals) {
    JsonObject row(out);
    row.Int("step", r.step);
    row.Text("v1", VolumeText(r.V1, decimals));
    row.Text("v2", VolumeText(r.V2, decimals));
    // Step 0 carries no pipette amounts; a disturbance line neither.
    const bool carried = r.step != 0 && !r.isDisturbance();
    row.Text("vs1", carried ? VolumeText(r.VS1, decimals) : std::string());
    row.Text("vs2", carried ? VolumeText(r.VS2, decimals) : std::string());
    row.Ml("v1Ml", r.V1);
    row.Ml("v2Ml", r.V2);
    if (r.isDisturbance())
        row.Text("event", DisturbanceEventText(r.event));
}

int EntryOfSteps(std::int32_t steps) {
    const std::string text = std::to_string(steps);
    for (std::size_t i = 0; i < kFurtherStepsEntries.size(); ++i)
        if (kFurtherStepsEntries[i] == text)
            return static_cast<int>(i);
    return -1;
}

} // namespace

WebRun::WebRun() : run_(state_, options_, *this), dialog_(run_, *this) {
    // The page draws each phase at once; the desktop's lid animation and its
    // higher lower bound of the interval do not apply.
    options_.Animation = false;
    automatikCaption_ = AutomatikStoppedCaption(timerInterval_);
}

std::string WebRun::TakeMessage() {
    std::string message;
    message.swap(message_);
    return message;
}

std::string WebRun::Prepare(const RunParameters& parameters, std::int32_t decimals) {
    inputs_[0] = std::to_string(parameters.v1Ml);
    inputs_[1] = std::to_string(parameters.v2Ml);
    inputs_[2] = std::to_string(parameters.rs1Mm);
    inputs_[3] = std::to_string(parameters.rs2Mm);
    options_.Nachkommastellen = decimals;
    // As the accepted inputs of the first page do: the record takes the
    // parameters at once, and the run is laid out from them.
    state_.V1 = WholeMlInMm3(parameters.v1Ml);
    state_.V2 = WholeMlInMm3(parameters.v2Ml);
    state_.RS1 = Real48::fromInt(parameters.rs1Mm);
    state_.RS2 = Real48::fromInt(parameters.rs2Mm);
    timerEnabled_ = false;
    if (!prepared_)
        run_.PrepareStartUpRun();
    else
        run_.PrepareRun();
    prepared_ = true;
    automatikCaption_ = AutomatikStoppedCaption(timerInterval_);
    return TakeMessage();
}

std::string WebRun::StepPhase() {
    if (!prepared_)
        return {};
    answer_ = DialogAnswer{};
    run_.Handschaltung_BtClick();
    return TakeMessage();
}

std::string WebRun::ToggleAutomatic() {
    if (!prepared_)
        return {};
    answer_ = DialogAnswer{};
    run_.Automatik_BtClick();
    return TakeMessage();
}

void WebRun::Tick() {
    if (prepared_ && timerEnabled_)
        run_.ThreadedTimer1Timer();
}

void WebRun::Abort(bool confirmed) {
    if (!prepared_ || !abortEnabled_)
        return;
    abortConfirmed_ = confirmed;
    run_.Abbruch_BtClick();
}

void WebRun::ChangeInterval(int direction) {
    position_ = std::clamp(position_ + (direction > 0 ? increment_ : -increment_),
                           interval_rules::kLowest, interval_rules::kHighest);
    run_.UpDown1Click();
}

std::string WebRun::Continue(std::int32_t steps) {
    const int entry = EntryOfSteps(steps);
    const RunStatus status = Status();
    if (entry < 0 || !(status == RunStatus::Equilibrium || status == RunStatus::NoEquilibrium ||
                       status == RunStatus::BlockDone))
        return {};
    // A used-up block ends at the click that asks for more, as on the desktop.
    if (!state_.NeedsInit)
        run_.EndContinuationBlock();
    dialog_.FormActivate();
    selectedEntry_ = entry;
    dialog_.WievielSchritte_LBExit();
    dialog_.Weiter_BtClick();
    // Refused by the step bound: the dialog is left by "ABBRECHEN".
    if (dialog_.Choice() != ContinuationChoice::Weiterfuehren)
        dialog_.Abbruch_BtClick();
    return TakeMessage();
}

bool WebRun::CanDisturb() const {
    return prepared_ && run_.CanDisturb();
}

bool WebRun::Disturb(std::int32_t tub, std::int32_t ml) {
    return CanDisturb() && run_.DisturbEquilibrium(tub, ml);
}

void WebRun::RunToEnd() {
    if (!prepared_)
        return;
    do
        StepPhase();
    while (Status() == RunStatus::Running);
}

ContinuationChoice WebRun::AskContinuation() {
    dialog_.FormActivate();
    selectedEntry_ = answer_.entry;
    dialog_.WievielSchritte_LBExit();
    if (answer_.choice == ContinuationChoice::NeuStarten)
        dialog_.Neu_BtClick();
    else
        dialog_.Abbruch_BtClick();
    return dialog_.Choice();
}

std::string WebRun::SelectedStepsText() const {
    if (selectedEntry_ < 0 || selectedEntry_ >= static_cast<int>(kFurtherStepsEntries.size()))
        return {};
    return std::string(kFurtherStepsEntries[static_cast<std::size_t>(selectedEntry_)]);
}

std::string WebRun::InputText(ParameterInput input) const {
    return inputs_[static_cast<int>(input)];
}

// The page hands in only texts its checks have accepted.
void WebRun::ConversionFailed(ConversionKind kind, const std::string& text) {
    throw std::invalid_argument(ConversionFaultText(kind, text));
}

void WebRun::StartShown(const State&, const Options&) {
    readout_ = PhaseReadout::Start;
}

void WebRun::RunPlanned(const State& s, const Options&) {
    ended_ = false;
    ++layouts_;
    plannedAtLayout_ = s.PlannedSteps;
}

void WebRun::RunStarted(const State&, const Options&) {
    ended_ = false;
    ++layouts_;
}

void WebRun::PhaseDone(const State&, const Options&, int phase) {
    readout_ = phase == 1   ? PhaseReadout::Dipped
               : phase == 2 ? PhaseReadout::Lifted
                            : PhaseReadout::Emptied;
}

void WebRun::RunEnded(const State&, const Options&, RunEnding how) {
    ended_ = true;
    ending_ = how;
    if (how == RunEnding::Equilibrium)
        readout_ = PhaseReadout::Equilibrium;
    else if (how == RunEnding::NoEquilibrium)
        readout_ = PhaseReadout::NoEquilibrium;
}

RunStatus WebRun::Status() const {
    if (ended_) {
        switch (ending_) {
        case RunEnding::Equilibrium:
            return RunStatus::Equilibrium;
        case RunEnding::NoEquilibrium:
            return RunStatus::NoEquilibrium;
        case RunEnding::ContinuationBlock:
            return RunStatus::BlockDone;
        }
    }
    return state_.NeedsInit ? RunStatus::Prepared : RunStatus::Running;
}

std::string WebRun::TableText() const {
    return RunTableText(Steps(), options_.Nachkommastellen);
}

std::string WebRun::StateJson() const {
    const std::int32_t d = options_.Nachkommastellen;
    std::string out;
    {
        JsonObject o(out);
        o.Bool("prepared", prepared_);
        o.Text("status", StatusName(Status()));
        o.Text("readout", ReadoutName(readout_));
        o.Int("step", state_.StepNo);
        o.Int("phase", state_.Phase);
        o.Int("planned", state_.PlannedSteps);
        o.Int("plannedAtLayout", plannedAtLayout_);
        o.Int("layout", layouts_);
        o.Int("decimals", d);
        o.Int("rows", static_cast<std::int64_t>(Steps().size()));
        o.Text("rs1", inputs_[2]);
        o.Text("rs2", inputs_[3]);
        o.Bool("timerEnabled", timerEnabled_);
        o.Int("interval", timerInterval_);
        o.Int("position", position_);
        o.Text("automatikCaption", automatikCaption_);
        o.Bool("inputsEnabled", inputsEnabled_);
        o.Bool("abortEnabled", abortEnabled_);
        o.Bool("continuable", state_.Continuable);
        // The pipettes are shown empty at the start situation, whatever the
        // record holds for the first dip.
        const bool atStart = state_.StepNo == 0;
        const Real48 zero;
        o.Text("v1Text", VolumeText(state_.V1, d));
        o.Text("v2Text", VolumeText(state_.V2, d));
        o.Text("vs1Text", VolumeText(atStart ? zero : state_.VS1, d));
        o.Text("vs2Text", VolumeText(atStart ? zero : state_.VS2, d));
        o.Text("maxText", VolumeText(state_.MaxVolume, d));
        o.Ml("v1", state_.V1);
        o.Ml("v2", state_.V2);
        o.Ml("vs1", atStart ? zero : state_.VS1);
        o.Ml("vs2", atStart ? zero : state_.VS2);
        o.Ml("max", state_.MaxVolume);
    }
    return out;
}

std::string WebRun::RowsJson(std::size_t from) const {
    std::string out = "[";
    const std::vector<StepRecord>& steps = Steps();
    for (std::size_t i = from; i < steps.size(); ++i) {
        if (i != from)
            out += ',';
        AppendRow(out, steps[i], options_.Nachkommastellen);
    }
    out += ']';
    return out;
}

} // namespace lumtaris::web
