// SPDX-License-Identifier: GPL-3.0-or-later
// The whole main window at work, offscreen: one phase with every display
// refreshed, and the continuation replay of a 999-step run.
#include "dialogs/Dialog_U.h"
#include "platform/PageControl.h"
#include "simulation/run/RunControl.h"
#include "tests/common/ProgramStartFixture.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace lumtaris;

// The program's windows with the defaults (no settings file), the main
// window shown on `page`.
struct Program {
    testing::PrivateSettingsFolder config;
    std::unique_ptr<ProgramWindows> windows;

    explicit Program(int page)
        : windows(testing::StartProgramWindows({.prepareApplication = true})) {
        windows->Form1->findChild<lumtaris::PageControl*>("PageControl1")->setCurrentIndex(page);
        QApplication::processEvents();
    }
    TForm1& form() { return *windows->Form1; }
};

// Arg: the page shown (0 readouts, 1 scene, 2 diagram and table).
void BM_StepPhase(benchmark::State& bench) {
    Program program(static_cast<int>(bench.range(0)));
    TForm1& form = program.form();
    RunControl& run = form.Run();
    for (auto _ : bench) {
        if (form.State().NeedsInit) {
            // A new run: its start rebuilds table and diagram, which is not
            // the cost of a phase.
            bench.PauseTiming();
            run.PrepareRun();
            run.StepPhase();
            QApplication::processEvents();
            bench.ResumeTiming();
            continue;
        }
        run.StepPhase();
        // The repaint of what the phase changed.
        QApplication::processEvents();
    }
}
BENCHMARK(BM_StepPhase)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// "WEITERFÜHREN" by 9 after a run that ended at step 990: 2997 phases, the
// pending events processed after each, as the dialog does.
// Arg: the page shown behind the dialog.
void BM_Replay999(benchmark::State& bench) {
    Program program(static_cast<int>(bench.range(0)));
    TForm1& form = program.form();
    TForm5& dialog = program.windows->ContinuationDialog();
    RunControl& run = form.Run();
    // The default run to its end at step 16.
    run.PrepareRun();
    do
        run.StepPhase();
    while (!form.State().NeedsInit);
    const SimulationState ended = form.State();
    dialog.show();
    for (auto _ : bench) {
        bench.PauseTiming();
        form.State() = ended;
        form.State().PlannedSteps = 990;
        dialog.SelectStepsEntry(8); // "9"
        dialog.WievielSchritte_LBExit();
        bench.ResumeTiming();
        dialog.Weiter_BtClick();
        if (form.State().PlannedSteps != 999 ||
            form.State().DialogChoice != ContinuationChoice::Weiterfuehren)
            bench.SkipWithError("the replay did not run");
    }
}
BENCHMARK(BM_Replay999)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
