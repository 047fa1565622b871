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

// The main window as the run logic sees it: records every call in `log`
// (captions left out unless `logCaptions`), holds the inputs, the timer and
// the spinner, and answers the continuation dialog and the message boxes
// from scripts.
class FakeWindow : public RunPorts {
public:
    std::map<ParameterInput, std::string> inputs{{ParameterInput::V1, "1000"},
                                                 {ParameterInput::V2, "0"},
                                                 {ParameterInput::RS1, "50"},
                                                 {ParameterInput::RS2, "45"}};
    std::vector<std::string> log;
    bool logCaptions = false;
    std::vector<std::string> infoBoxes;
    std::vector<std::string> captions; // SceneCaption texts of the last phase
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
    // Plays the dialog while it is "open"; must end in a choice.
    std::function<void()> dialog;
    // Answer to the abort question: true for "&Nein".
    bool answerNo = false;
    bool timerEnabledDuringQuestion = true;
    // PlannedSteps seen by each FillValueTable and DrawDiagram.
    std::vector<int> tableLayouts;
    const SimulationState* state = nullptr;
    // The replay's calls: "Begin", "Frame" and "End", in their order.
    std::vector<std::string> replay;
    // StepNo at each RunEnded (kept out of `log`).
    std::vector<int> runsEndedAt;

    std::string InputText(ParameterInput input) const override { return inputs.at(input); }
    void ConversionFailed(ConversionKind kind, const std::string& text) override {
        log.push_back("ConversionFailed " + text);
        throw FakeConversionError(kind, text);
    }
    void ShowV1() override { log.push_back("ShowV1"); }
    void ShowV2() override { log.push_back("ShowV2"); }
    void ShowVS1() override { log.push_back("ShowVS1"); }
    void ShowVS2() override { log.push_back("ShowVS2"); }
    void ShowStepNo() override { log.push_back("ShowStepNo"); }
    void ShowPhase(PhaseCode phase) override {
        const int code = static_cast<int>(phase);
        lastPhaseCode = code;
        log.push_back("ShowPhase " + std::to_string(code));
        if (code >= 1 && code <= 3)
            captions.clear();
    }
    void ShowPlannedSteps() override { log.push_back("ShowPlannedSteps"); }
    void ShowParameterQuery() override { log.push_back("ShowParameterQuery"); }
    void FillValueTable() override {
        log.push_back("FillValueTable");
        if (state)
            tableLayouts.push_back(state->PlannedSteps);
    }
    void TableAddStep() override { log.push_back("TableAddStep"); }
    void TableAddDisturbance() override { log.push_back("TableAddDisturbance"); }
    void DrawDiagram() override { log.push_back("DrawDiagram"); }
    void DiagramPhaseHeader(int phase) override {
        log.push_back("DiagramPhaseHeader " + std::to_string(phase));
    }
    void DiagramAddStep() override { log.push_back("DiagramAddStep"); }
    void DiagramAddDisturbance() override { log.push_back("DiagramAddDisturbance"); }
    void DiagramEquilibriumBanner() override { log.push_back("DiagramEquilibriumBanner"); }
    void DiagramNoEquilibriumBanner() override { log.push_back("DiagramNoEquilibriumBanner"); }
    void PaintScene() override { log.push_back("PaintScene"); }
    void SceneCaption(CaptionColour colour, int x, int y, const std::string& text) override {
        static const char* names[] = {"Fuchsia", "Lime", "Red"};
        const std::string entry = std::string(names[static_cast<int>(colour)]) + " " +
                                  std::to_string(x) + "," + std::to_string(y) + " " + text;
        captions.push_back(entry);
        if (logCaptions)
            log.push_back("SceneCaption " + entry);
    }
    void SetInputsEnabled(bool enabled) override {
        inputsEnabled = enabled;
        log.push_back(enabled ? "UnlockInputs" : "LockInputs");
    }
    void SetAbortEnabled(bool enabled) override {
        abortEnabled = enabled;
        log.push_back(enabled ? "AbortOn" : "AbortOff");
    }
    void SetAutomatikCaption(const std::string& caption) override {
        automatikCaption = caption;
        log.push_back("Caption " + caption);
    }
    int UpDownPosition() const override { return upDownPosition; }
    void SetUpDownIncrement(int increment) override { upDownIncrement = increment; }
    bool TimerEnabled() const override { return timerEnabled; }
    void SetTimerEnabled(bool enabled) override { timerEnabled = enabled; }
    std::uint16_t TimerInterval() const override { return timerInterval; }
    void SetTimerInterval(std::uint16_t interval) override { timerInterval = interval; }
    void ShowAnimationIntervals() override { ++animationIntervalsShown; }
    void RunEnded() override { runsEndedAt.push_back(state ? state->StepNo : -1); }
    void ShowContinuationDialog() override {
        ++dialogShown;
        log.push_back("ShowContinuationDialog");
        if (!dialog)
            throw std::logic_error("dialog opened without a script");
        dialog();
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
    void BeginReplay() override { replay.push_back("Begin"); }
    void ShowReplayFrame() override { replay.push_back("Frame"); }
    void EndReplay() override { replay.push_back("End"); }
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
        window.state = &state;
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
            if (entry == "ShowPhase 1" || entry == "ShowPhase 2" || entry == "ShowPhase 3")
                ++n;
        return n;
    }
};

} // namespace lumtaris::test
