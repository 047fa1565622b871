// SPDX-License-Identifier: GPL-3.0-or-later
// The run logic alone, over ports that do nothing: what a phase and the
// continuation replay cost with the record made, before any display is drawn.
#include "simulation/run/ContinuationControl.h"
#include "simulation/run/RunControl.h"

#include <benchmark/benchmark.h>
#include <map>

namespace {

using namespace lumtaris;

class SilentWindow : public RunFrontEnd {
public:
    std::map<ParameterInput, std::string> inputs{{ParameterInput::V1, "1000"},
                                                 {ParameterInput::V2, "0"},
                                                 {ParameterInput::RS1, "50"},
                                                 {ParameterInput::RS2, "45"}};
    std::string InputText(ParameterInput input) const override { return inputs.at(input); }
    // The fixed inputs are all plain integers, so a failed conversion ends the benchmark with an
    // exception rather than timing a run that never started.
    void ConversionFailed(ConversionKind, const std::string& text) override {
        throw std::runtime_error(text);
    }
    int UpDownPosition() const override { return 350; }
    void SetUpDownIncrement(int) override {}
    bool TimerEnabled() const override { return false; }
    void SetTimerEnabled(bool) override {}
    std::uint16_t TimerInterval() const override { return 350; }
    void SetTimerInterval(std::uint16_t) override {}

    // Passing the record's address to the benchmark library keeps the compiler from dropping the
    // work that filled it.
    void Changed(const RunDisplay& d) override { benchmark::DoNotOptimize(&d); }
    ContinuationChoice AskContinuation() override { return ContinuationChoice::Abbrechen; }
    void ShowInformation(const std::string&) override {}
    bool AskConfirmationNo(const std::string&) override { return true; }
};

class SilentDialog : public ContinuationDialogPort {
public:
    void SelectStepsEntry(int) override {}
    // Agrees with the ContinueSteps of 5 that the replay benchmark sets.
    std::string SelectedStepsText() const override { return "5"; }
    void SetContinueControlsEnabled(bool) override {}
    void SetDialogControlsEnabled(bool) override {}
    void SetGaugeMaxValue(int) override {}
    void SetGaugeProgress(int) override {}
    void ProcessPendingEvents() override {}
    void ShowPlainMessage(const std::string&) override {}
    void CloseDialog() override {}
};

void BM_RunLogicStepPhase(benchmark::State& bench) {
    SimulationState state;
    ProgramOptions options;
    options.Animation = false;
    SilentWindow window;
    RunControl run(state, options, window);
    run.ResetToStart();
    run.PrepareRun();
    for (auto _ : bench) {
        run.StepPhase();
        // Stay inside the planned run so that every call is an ordinary phase.
        if (state.NeedsInit) {
            run.ResetToStart();
            // Cleared after the reset, so the next StepPhase goes on as a phase instead of meeting
            // an ended run. This restart is part of the measured time.
            state.NeedsInit = false;
        }
    }
}
BENCHMARK(BM_RunLogicStepPhase);

void BM_RunLogicReplay999(benchmark::State& bench) {
    SimulationState state;
    ProgramOptions options;
    options.Animation = false;
    SilentWindow window;
    SilentDialog dialogPort;
    RunControl run(state, options, window);
    ContinuationControl dialog(run, dialogPort);
    // Set before the run is reset and prepared. With radius 5 a step moves 25 * pi / 10000, about
    // 0.8 % of a tub's volume, against 79 % with 50, so the volumes settle slowly.
    window.inputs[ParameterInput::RS1] = "5";
    window.inputs[ParameterInput::RS2] = "5";
    run.ResetToStart();
    run.PrepareRun();
    for (auto _ : bench) {
        bench.PauseTiming();
        // Makes the state an ended, continuable run again before each replay, untimed: 994 + 5 =
        // 999 steps.
        state.PlannedSteps = 994;
        state.ContinueSteps = 5;
        state.NeedsInit = true;
        state.Continuable = true;
        bench.ResumeTiming();
        dialog.Weiter_BtClick();
    }
}
BENCHMARK(BM_RunLogicReplay999)->Unit(benchmark::kMillisecond);

} // namespace
