// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "simulation/run/ContinuationControl.h"
#include "simulation/run/RunControl.h"
#include "simulation/run/RunPorts.h"

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace lumtaris::test {

// Thrown by the fake window in place of the platform's conversion error.
struct FakeConversionError : std::runtime_error {
    FakeConversionError(ConversionKind k, const std::string& t)
        : std::runtime_error(t), kind(k), text(t) {}
    ConversionKind kind;
    std::string text;
};

// The main window as the run logic sees it: records what every notice says
// has happened in `log`, holds the inputs, the timer and the spinner, and
// answers the continuation dialog and the message boxes from scripts.
class FakeWindow : public RunFrontEnd {
public:
    std::map<ParameterInput, std::string> inputs{{ParameterInput::V1, "1000"},
                                                 {ParameterInput::V2, "0"},
                                                 {ParameterInput::RS1, "50"},
                                                 {ParameterInput::RS2, "45"}};
    std::vector<std::string> log;
    std::vector<std::string> infoBoxes;
    // The phase readout's code as the last event leaves it.
    int lastPhaseCode = 0;
    bool inputsEnabled = true;
    bool abortEnabled = false;
    std::string automatikCaption;
    int upDownPosition = 350;
    int upDownIncrement = 50;
    bool timerEnabled = false;
    std::uint16_t timerInterval = 350;
    int dialogShown = 0;
    int animationIntervalsShown = 0;
    // Plays the dialog while it is "open"; `answer` then gives its choice.
    std::function<void()> dialog;
    std::function<ContinuationChoice()> answer;
    // Answer to the abort question: true for "&Nein".
    bool answerNo = false;
    bool timerEnabledDuringQuestion = true;
    // PlannedSteps seen by each layout of the value table.
    std::vector<int> tableLayouts;
    // The state each notice that draws was handed, as it stood then.
    SimulationState lastState;
    // Every record handed over, in its order.
    std::vector<RunDisplay> displays;
    // The replay's calls: "Begin", "Frame" and "End", in their order.
    std::vector<std::string> replay;
    // StepNo at each RunEnded (kept out of `log`).
    std::vector<int> runsEndedAt;

    std::string InputText(ParameterInput input) const override { return inputs.at(input); }
    void ConversionFailed(ConversionKind kind, const std::string& text) override {
        log.push_back("ConversionFailed " + text);
        throw FakeConversionError(kind, text);
    }
    int UpDownPosition() const override { return upDownPosition; }
    void SetUpDownIncrement(int increment) override { upDownIncrement = increment; }
    bool TimerEnabled() const override { return timerEnabled; }
    void SetTimerEnabled(bool enabled) override { timerEnabled = enabled; }
    std::uint16_t TimerInterval() const override { return timerInterval; }
    void SetTimerInterval(std::uint16_t interval) override { timerInterval = interval; }

    void Changed(const RunDisplay& d) override {
        displays.push_back(d);
        const SimulationState& s = d.state;
        switch (d.happened) {
        case RunHappening::StartShown:
            record("StartShown", s);
            lastPhaseCode = static_cast<int>(PhaseCode::Start);
            break;
        case RunHappening::RunPlanned:
            record("RunPlanned", s);
            tableLayouts.push_back(s.PlannedSteps);
            break;
        case RunHappening::RunStarted:
            record("RunStarted", s);
            tableLayouts.push_back(s.PlannedSteps);
            break;
        case RunHappening::StartUpRunReady:
            record("StartUpRunReady", s);
            tableLayouts.push_back(s.PlannedSteps);
            break;
        case RunHappening::PhaseDone:
            record("PhaseDone " + std::to_string(s.Phase), s);
            lastPhaseCode = s.Phase;
            break;
        case RunHappening::DisturbanceApplied:
            record("DisturbanceApplied", s);
            break;
        case RunHappening::RunEnded:
            lastState = s;
            runsEndedAt.push_back(s.StepNo);
            if (d.ending == RunEnding::Equilibrium) {
                log.push_back("RunEnded Equilibrium");
                lastPhaseCode = static_cast<int>(PhaseCode::Equilibrium);
            } else if (d.ending == RunEnding::NoEquilibrium) {
                log.push_back("RunEnded NoEquilibrium");
                lastPhaseCode = static_cast<int>(PhaseCode::NoEquilibrium);
            }
            break;
        case RunHappening::ParametersRefused:
            log.push_back("ParametersRefused");
            break;
        case RunHappening::VolumeTaken:
        case RunHappening::RadiusTaken:
            break;
        case RunHappening::InputsEnabled:
            inputsEnabled = d.buttons.inputsEnabled;
            log.push_back(inputsEnabled ? "UnlockInputs" : "LockInputs");
            break;
        case RunHappening::AbortEnabled:
            abortEnabled = d.buttons.abortEnabled;
            log.push_back(abortEnabled ? "AbortOn" : "AbortOff");
            break;
        case RunHappening::AutomatikCaption:
            automatikCaption = d.buttons.automatikCaption;
            log.push_back("Caption " + automatikCaption);
            break;
        case RunHappening::AnimationIntervalsChanged:
            ++animationIntervalsShown;
            break;
        case RunHappening::ReplayBegins:
            replay.push_back("Begin");
            break;
        case RunHappening::ReplayFrame:
            replay.push_back("Frame");
            break;
        case RunHappening::ReplayEnds:
            replay.push_back("End");
            break;
        }
    }
    ContinuationChoice AskContinuation() override {
        ++dialogShown;
        log.push_back("AskContinuation");
        if (!dialog)
            throw std::logic_error("dialog opened without a script");
        dialog();
        return answer ? answer() : ContinuationChoice::Abbrechen;
    }
    void ShowInformation(const std::string& text) override {
        infoBoxes.push_back(text);
        log.push_back("Information");
    }
    bool AskConfirmationNo(const std::string& text) override {
        log.push_back("Ask " + text);
        timerEnabledDuringQuestion = timerEnabled;
        return answerNo;
    }

private:
    void record(std::string entry, const SimulationState& s) {
        log.push_back(std::move(entry));
        lastState = s;
    }
};

// The continuation dialog's controls: the list, the gauge and the buttons'
// enabled states.
class FakeDialog : public ContinuationDialogPort {
public:
    int selected = -1;
    bool continueControlsEnabled = true;
    bool dialogControlsEnabled = true;
    int gaugeMax = 100;
    std::vector<int> gaugeProgress;
    int pendingEventsProcessed = 0;
    std::vector<std::string> plainMessages;
    int closed = 0;

    void SelectStepsEntry(int index) override { selected = index; }
    std::string SelectedStepsText() const override {
        return selected < 0 ? std::string() : std::string(kFurtherStepsEntries.at(selected));
    }
    void SetContinueControlsEnabled(bool enabled) override { continueControlsEnabled = enabled; }
    void SetDialogControlsEnabled(bool enabled) override { dialogControlsEnabled = enabled; }
    int replaysBegun = 0;
    void ReplayBegins() override { ++replaysBegun; }
    void SetGaugeMaxValue(int maxValue) override { gaugeMax = maxValue; }
    void SetGaugeProgress(int progress) override { gaugeProgress.push_back(progress); }
    // What the platform would deliver among the pending events.
    std::function<void()> onPendingEvents;
    void ProcessPendingEvents() override {
        ++pendingEventsProcessed;
        if (onPendingEvents)
            onPendingEvents();
    }
    // When the dialog's clock says a display frame is due; every phase
    // unless a test says otherwise.
    std::function<bool()> frameDue;
    bool DisplayFrameDue() override { return !frameDue || frameDue(); }
    void ShowPlainMessage(const std::string& text) override { plainMessages.push_back(text); }
    void CloseDialog() override { ++closed; }

    void choose(const std::string& entry) {
        for (std::size_t i = 0; i < kFurtherStepsEntries.size(); ++i)
            if (kFurtherStepsEntries[i] == entry)
                selected = static_cast<int>(i);
    }
};

// One program's worth of run logic over the fakes, started up as the main
// window does: the parameters prepared, the run laid out, the flags set.
struct RunFixture {
    SimulationState state;
    ProgramOptions options;
    FakeWindow window;
    FakeDialog dialogPort;
    RunControl run{state, options, window};
    ContinuationControl dialog{run, dialogPort};

    RunFixture() {
        window.answer = [this] { return dialog.Choice(); };
        options.Animation = false;
        run.PrepareStartUpRun();
        window.log.clear();
        window.tableLayouts.clear();
    }

    // The next showing of the dialog activates it and presses one button,
    // with `entry` picked in the list first (for WEITERFÜHREN).
    void answerDialogNew() {
        window.dialog = [this] {
            dialog.FormActivate();
            dialog.Neu_BtClick();
        };
    }
    void answerDialogContinue(const std::string& entry) {
        window.dialog = [this, entry] {
            dialog.FormActivate();
            dialogPort.choose(entry);
            dialog.WievielSchritte_LBExit();
            dialog.Weiter_BtClick();
        };
    }
    void answerDialogCancel() {
        window.dialog = [this] {
            dialog.FormActivate();
            dialog.Abbruch_BtClick();
        };
    }

    int phasesShown() const {
        int n = 0;
        for (const std::string& entry : window.log)
            if (entry.rfind("PhaseDone ", 0) == 0)
                ++n;
        return n;
    }
};

} // namespace lumtaris::test
