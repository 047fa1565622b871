// SPDX-License-Identifier: GPL-3.0-or-later
// A disturbance of the visible run: when it may be made, how the run is laid
// out and replayed up to it, and how it goes on to the new equilibrium.
#include "FakePorts.h"
#include "simulation/core/Disturbance.h"
#include "simulation/core/TransferModel.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>

namespace lumtaris::test {
namespace {

// Single steps until the run ends (a new run is started through the dialog).
void RunToItsEnd(RunFixture& f) {
    f.answerDialogNew();
    int clicks = 0;
    do {
        f.run.Handschaltung_BtClick();
    } while (!f.state.NeedsInit && ++clicks < 3 * 1000);
}

long Logged(const RunFixture& f, const char* call) {
    return std::count(f.window.log.begin(), f.window.log.end(), call);
}

// The dialog was last answered "ABBRECHEN" at the equilibrium; the
// disturbance then leaves the run running: that old answer must not keep
// the next single step from going on.
TEST(DisturbedRun, AnEarlierCancelledDialogDoesNotStopTheStepsAfterIt) {
    RunFixture f;
    RunToItsEnd(f);
    f.answerDialogCancel();
    f.run.Handschaltung_BtClick();
    ASSERT_EQ(f.state.DialogChoice, ContinuationChoice::Abbrechen);
    ASSERT_TRUE(f.run.DisturbEquilibrium(2, -100));
    const int dialogs = f.window.dialogShown;
    f.run.Handschaltung_BtClick();
    EXPECT_EQ(f.window.dialogShown, dialogs);
    EXPECT_EQ(f.state.StepNo, 17);
    EXPECT_EQ(f.state.Phase, 1);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(DisturbedRun, PouringAtTheEquilibriumGoesOnToTheNewOne) {
    RunFixture f;
    EXPECT_FALSE(f.run.CanDisturb()); // prepared, not run
    RunToItsEnd(f);
    ASSERT_EQ(f.state.StepNo, 16);
    ASSERT_TRUE(f.run.CanDisturb());
    f.window.log.clear();
    f.window.tableLayouts.clear();

    ASSERT_TRUE(f.run.DisturbEquilibrium(1, 100));
    // Laid out anew for the whole disturbed run, then replayed up to the
    // disturbance, which leaves the run standing after it, running.
    EXPECT_EQ(f.state.PlannedSteps, 31);
    EXPECT_EQ(f.window.tableLayouts.front(), 31);
    EXPECT_EQ(f.state.StepNo, 16);
    EXPECT_EQ(VolumeText(f.state.V1, 2), "547,51");
    EXPECT_EQ(VolumeText(f.state.V2, 2), "552,49");
    EXPECT_FALSE(f.state.NeedsInit);
    EXPECT_FALSE(f.window.inputsEnabled);
    EXPECT_TRUE(f.window.abortEnabled);
    EXPECT_EQ(Logged(f, "DisturbanceApplied"), 1);
    EXPECT_EQ(Logged(f, "RunEnded Equilibrium"), 0);
    EXPECT_EQ(f.window.log.back(), "DisturbanceApplied");
    // The windows were told the phases were a replay, and when it ended.
    EXPECT_EQ(f.window.replay, (std::vector<std::string>{"Begin", "End"}));
    EXPECT_FALSE(f.run.CanDisturb());

    // Single steps take it on without a dialog, to the new equilibrium.
    const int dialogs = f.window.dialogShown;
    for (int click = 0; click < 3 * 15; ++click)
        f.run.Handschaltung_BtClick();
    EXPECT_EQ(f.window.dialogShown, dialogs);
    EXPECT_EQ(f.window.lastPhaseCode, 4);
    EXPECT_EQ(f.state.StepNo, 31);
    EXPECT_EQ(VolumeText(f.state.V1, 2), "492,27");
    EXPECT_EQ(VolumeText(f.state.V2, 2), "607,73");
    // What the window saves as CSV is the calculator's table.
    EXPECT_EQ(RunTableText(f.run.StepsDone(), 2),
              ReadFile(std::string(LUMTARIS_TEST_DATA) + "/disturbed/1000_0_50_45_2_1x+100.csv"));
    EXPECT_TRUE(f.run.CanDisturb()); // a second one at the new equilibrium
}

TEST(DisturbedRun, TwoDisturbancesAndAContinuationReplayBoth) {
    RunFixture f;
    RunToItsEnd(f);
    ASSERT_TRUE(f.run.DisturbEquilibrium(2, -300));
    RunToItsEnd(f);
    ASSERT_EQ(f.state.StepNo, 29);
    ASSERT_TRUE(f.run.DisturbEquilibrium(1, 250));
    RunToItsEnd(f);
    ASSERT_EQ(f.state.StepNo, 42);
    const std::string reference =
        ReadFile(std::string(LUMTARIS_TEST_DATA) + "/disturbed/1000_0_50_45_2_2x-300_1x+250.csv");
    EXPECT_EQ(RunTableText(f.run.StepsDone(), 2), reference);

    // A continuation replays the run with its disturbances.
    f.answerDialogContinue("5");
    f.run.Handschaltung_BtClick();
    EXPECT_EQ(f.state.PlannedSteps, 47);
    EXPECT_EQ(RunTableText(f.run.StepsDone(), 2).substr(0, reference.size() - 32),
              reference.substr(0, reference.size() - 32));
    EXPECT_FALSE(f.run.CanDisturb()); // a continuation is not an equilibrium
}

TEST(DisturbedRun, RefusedWhereTheRunCannotTakeIt) {
    RunFixture f;
    RunToItsEnd(f);
    const SimulationState before = f.state;
    EXPECT_FALSE(f.run.DisturbEquilibrium(2, -553)); // 552,49 ml in tub 2
    EXPECT_FALSE(f.run.DisturbEquilibrium(1, 0));
    EXPECT_EQ(f.state.DisturbanceCount, 0);
    EXPECT_EQ(f.state.V2.bytes(), before.V2.bytes());
    EXPECT_TRUE(f.state.NeedsInit);

    // A run that ended at the bound did not settle.
    f.options.Nachkommastellen = 0;
    f.window.inputs = {{ParameterInput::V1, "1000"},
                       {ParameterInput::V2, "1"},
                       {ParameterInput::RS1, "45"},
                       {ParameterInput::RS2, "45"}};
    f.run.PrepareRun();
    RunToItsEnd(f);
    ASSERT_EQ(f.state.StepNo, kStepLimit);
    EXPECT_FALSE(f.run.CanDisturb());
    EXPECT_FALSE(f.run.DisturbEquilibrium(1, 100));
}

TEST(DisturbedRun, APreparationEndsTheDisturbedRun) {
    RunFixture f;
    RunToItsEnd(f);
    ASSERT_TRUE(f.run.DisturbEquilibrium(1, 100));
    f.run.PrepareRun(); // a parameter change or a confirmed abort
    EXPECT_EQ(f.state.DisturbanceCount, 0);
    EXPECT_EQ(f.state.PlannedSteps, 16);
    RunToItsEnd(f);
    EXPECT_EQ(f.state.StepNo, 16);
    EXPECT_EQ(RunTableText(f.run.StepsDone(), 2).substr(0, 7), "Schritt");
    EXPECT_EQ(RunTableText(f.run.StepsDone(), 2).find("Ereignis"), std::string::npos);
}

} // namespace
} // namespace lumtaris::test
