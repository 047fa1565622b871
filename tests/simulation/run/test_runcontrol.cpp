// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakePorts.h"
#include "simulation/core/RunTable.h"
#include "simulation/core/TransferModel.h"
#include "simulation/run/InputConversion.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace lumtaris::test {
namespace {

// Drives the run controller and its continuation dialog against fake window and dialog ports, then
// checks the shared run state and the log of calls the window received. Each test builds its own
// RunFixture, scripts the dialog's answer before the click that opens it, and then presses buttons
// or fires timer ticks by hand, so nothing waits on real time. A step takes three phases, one per
// click or tick, which is where click counts such as 48 for 16 steps come from. Later tests cover
// interval settings, number parsing and the step records, which are compared with a run computed
// directly by the model.
std::vector<std::string> After(const std::vector<std::string>& log, const std::string& mark) {
    auto it = std::find(log.begin(), log.end(), mark);
    return it == log.end() ? std::vector<std::string>{}
                           : std::vector<std::string>(it + 1, log.end());
}

// No call is made after construction, so these values pin what the fixture itself leaves behind: a
// prepared run whose silent calculation has already been undone. Step 0 with phase 3 means the
// next phase is the first one of step 1.
TEST(PrepareRun, DefaultsPlanSixteenStepsAndStandAtTheStart) {
    RunFixture f;
    EXPECT_EQ(f.state.PlannedSteps, 16);
    EXPECT_TRUE(f.state.PlannedEquilibrium);
    EXPECT_EQ(f.state.StepNo, 0);
    EXPECT_EQ(f.state.Phase, 3);
    EXPECT_TRUE(f.state.NeedsInit);
    EXPECT_EQ(VolumeText(f.state.MaxVolume, 2), "1000,00");
    EXPECT_EQ(VolumeText(f.state.V1, 2), "1000,00");
    EXPECT_EQ(f.state.V2, Real48());
    EXPECT_EQ(f.state.H1, Real48::fromInt(100));
    // Minus one is no possible volume, so the first comparison with a previous value cannot match
    // by accident.
    EXPECT_EQ(f.state.PrevV1, Real48::fromInt(-1));
    // The figure can be checked by hand: pi times 50 squared times a height of 100 gives 785398
    // cubic millimetres, shown as 785,40.
    EXPECT_EQ(VolumeText(f.state.VS1, 2), "785,40");
}

TEST(PrepareRun, LaysOutTheRunInTheGivenOrder) {
    RunFixture f;
    f.run.PrepareRun();
    // The displays hear of the start the silent run began at once, after it.
    EXPECT_EQ(f.window.log, (std::vector<std::string>{"StartShown", "RunPlanned"}));
    EXPECT_EQ(f.window.lastState.PlannedSteps, 16);
    EXPECT_EQ(f.window.lastState.StepNo, 0);
}

TEST(PrepareRun, MaxVolumeIsTheLargerInputInMm3) {
    RunFixture f;
    f.window.inputs[ParameterInput::V1] = "300";
    f.window.inputs[ParameterInput::V2] = "700";
    f.run.PrepareRun();
    // The inputs are in thousands of cubic millimetres, so 700 must become at least 700000. The
    // larger value sits in the second input here, which catches code that takes the first one.
    EXPECT_GE(f.state.MaxVolume, Real48::fromInt(700000));
}

// One set of inputs with the start of the expected refusal. The texts go through the same
// conversion as typed input.
struct ParameterCase {
    const char* v1;
    const char* v2;
    const char* rs1;
    const char* rs2;
    const char* message; // nullptr: accepted
};

class CheckParametersTest : public testing::TestWithParam<ParameterCase> {};

TEST_P(CheckParametersTest, RefusesIdenticalParametersAndEmptyTubs) {
    const ParameterCase& c = GetParam();
    RunFixture f;
    f.window.inputs = {{ParameterInput::V1, c.v1},
                       {ParameterInput::V2, c.v2},
                       {ParameterInput::RS1, c.rs1},
                       {ParameterInput::RS2, c.rs2}};
    // The reset brings the inputs into the state, and the log is cleared afterwards so that the
    // comparison below sees nothing but the calls of PrepareRun.
    f.run.ResetToStart();
    f.window.log.clear();
    const int planned = f.state.PlannedSteps;
    f.run.PrepareRun();
    if (c.message) {
        ASSERT_EQ(f.window.infoBoxes.size(), 1u);
        // Searching backwards from position 0 can match at the very start and nowhere else, so a
        // result of 0 means the message begins with the expected text. The complete wording is
        // pinned in MessagesAreExact.
        EXPECT_EQ(f.window.infoBoxes[0].rfind(c.message, 0), 0u) << f.window.infoBoxes[0];
        EXPECT_EQ(f.window.log, (std::vector<std::string>{"Information", "ParametersRefused"}));
        // A refusal must come before the planning, otherwise the old plan would be lost although
        // no new run was laid out.
        EXPECT_EQ(f.state.PlannedSteps, planned);
    } else {
        EXPECT_TRUE(f.window.infoBoxes.empty());
    }
}

// The second case meets both refusals at once, empty tubs and equal radii, and expects the message
// about identical parameters, which fixes the order of the two checks. The last case shows that
// one non-empty tub is enough.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckParametersTest,
    testing::Values(ParameterCase{"500", "500", "20", "20", "Alle Parameter sind identisch."},
                    ParameterCase{"0", "0", "20", "20", "Alle Parameter sind identisch."},
                    ParameterCase{"0", "0", "20", "25",
                                  "Keine Flüssigkeit zum Umfüllen vorhanden."},
                    ParameterCase{"500", "500", "20", "25", nullptr},
                    ParameterCase{"0", "1", "20", "20", nullptr}));

TEST(CheckParameters, MessagesAreExact) {
    RunFixture f;
    f.window.inputs[ParameterInput::V1] = "0";
    f.run.ResetToStart();
    f.window.inputs[ParameterInput::RS2] = "50";
    // The state is changed directly while the input stays at 50. The second call below must
    // therefore judge the state: going by the input it would find identical parameters again
    // instead of two empty tubs.
    f.state.RS2 = f.state.RS1;
    // The return value true means refused, not accepted.
    EXPECT_TRUE(f.run.CheckParameters());
    f.state.RS2 = Real48::fromInt(45);
    EXPECT_TRUE(f.run.CheckParameters());
    EXPECT_EQ(f.window.infoBoxes,
              (std::vector<std::string>{
                  "Alle Parameter sind identisch. Das Gleichgewicht ist schon vor dem Start "
                  "erreicht. Ändern Sie mindestens einen Parameter!",
                  "Keine Flüssigkeit zum Umfüllen vorhanden. Beide Wannen sind leer. Ändern Sie "
                  "mindestens einen Parameter!"}));
}

TEST(SingleStep, RefusedParametersEndTheClickWithoutADialog) {
    RunFixture f;
    // Equal values are put straight into the state, without a reset, so the click itself has to
    // notice them before it asks anything.
    f.state.V2 = f.state.V1;
    f.state.RS2 = f.state.RS1;
    f.run.Handschaltung_BtClick();
    EXPECT_EQ(f.window.dialogShown, 0);
    EXPECT_EQ(f.phasesShown(), 0);
    EXPECT_EQ(f.window.infoBoxes.size(), 1u);
}

TEST(SingleStep, FirstClickAfterNeuStartenStartsTheRunAndDipsAtOnce) {
    RunFixture f;
    // The answer has to be scripted first, because the click opens the dialog and gets its choice
    // within the same call.
    f.answerDialogNew();
    f.run.Handschaltung_BtClick();
    ASSERT_EQ(f.dialogPort.closed, 1);
    EXPECT_EQ(f.state.DialogChoice, ContinuationChoice::NeuStarten);
    EXPECT_FALSE(f.state.RunHalted);
    // The dialog's own PrepareRun, the start of the run, then phase 1.
    const std::vector<std::string> expected{"AskContinuation", "StartShown", "RunPlanned",
                                            "StartShown",      "RunStarted", "LockInputs",
                                            "AbortOn",         "PhaseDone 1"};
    EXPECT_EQ(f.window.log, expected);
    EXPECT_EQ(f.state.StepNo, 1);
    EXPECT_EQ(f.state.Phase, 1);
    EXPECT_FALSE(f.state.NeedsInit);
    EXPECT_FALSE(f.window.inputsEnabled);
    EXPECT_TRUE(f.window.abortEnabled);
    EXPECT_EQ(VolumeText(f.state.VS1, 2), "785,40");
}

TEST(SingleStep, PhasesTwoAndThreeAreReportedWithTheStateAfterThem) {
    RunFixture f;
    f.answerDialogNew();
    f.run.Handschaltung_BtClick();
    f.window.log.clear();
    f.run.Handschaltung_BtClick();
    EXPECT_EQ(f.window.log, (std::vector<std::string>{"PhaseDone 2"}));
    // The second phase takes 785,40 out of 1000,00 and leaves 214,60, while VS1 still holds its
    // amount. The third phase then adds that amount to V2. The window's copy of the state is
    // checked because a report sent too early would show the old volumes.
    EXPECT_EQ(VolumeText(f.window.lastState.V1, 2), "214,60");
    EXPECT_EQ(VolumeText(f.window.lastState.VS1, 2), "785,40");
    f.window.log.clear();
    f.run.Handschaltung_BtClick();
    EXPECT_EQ(f.window.log, (std::vector<std::string>{"PhaseDone 3"}));
    EXPECT_EQ(VolumeText(f.window.lastState.V2, 2), "785,40");
    EXPECT_EQ(f.window.lastState.Phase, 3);
    // Once a step is complete the previous value has caught up with the current one, ready for the
    // comparison in the next step.
    EXPECT_EQ(f.state.PrevV2, f.state.V2);
}

TEST(SingleStep, DefaultRunEndsAtStepSixteenWithTheFortyEighthPhase) {
    RunFixture f;
    f.answerDialogNew();
    f.window.timerEnabled = true; // an automatic run on as well: the end stops it
    // 47 clicks are 15 whole steps and two phases of the sixteenth, so the run must still be open
    // here. The assertion inside the loop names the click at which a premature end happened.
    for (int click = 1; click <= 47; ++click) {
        f.run.Handschaltung_BtClick();
        ASSERT_NE(f.window.lastPhaseCode, 4) << "ended early at click " << click;
    }
    f.window.log.clear();
    f.run.Handschaltung_BtClick();
    EXPECT_EQ(f.phasesShown(), 1);
    EXPECT_EQ(f.window.dialogShown, 1);
    EXPECT_EQ(f.state.StepNo, 16);
    EXPECT_EQ(f.window.lastPhaseCode, 4);
    // The two volumes still add up to 1000,00. Their ratio of about 1,235 equals 50 squared over
    // 45 squared, the point at which both pipettes carry the same amount.
    EXPECT_EQ(VolumeText(f.state.V1, 2), "447,51");
    EXPECT_EQ(VolumeText(f.state.V2, 2), "552,49");
    EXPECT_TRUE(f.window.inputsEnabled);
    EXPECT_FALSE(f.window.abortEnabled);
    EXPECT_FALSE(f.window.timerEnabled);
    EXPECT_EQ(f.window.automatikCaption, "Automatik alle 350 ms");
    EXPECT_TRUE(f.state.RunHalted);
    EXPECT_TRUE(f.state.NeedsInit);
    EXPECT_TRUE(f.state.Continuable);
    // The completed phase has to be reported before the end of the run. If that report were
    // absent, After would return an empty list and the comparison would fail.
    const std::vector<std::string> end = After(f.window.log, "PhaseDone 3");
    EXPECT_EQ(end, (std::vector<std::string>{"UnlockInputs", "Caption Automatik alle 350 ms",
                                             "AbortOff", "RunEnded Equilibrium"}));
}

TEST(SingleStep, NextClickAfterTheEndOpensTheDialogWithContinuing) {
    RunFixture f;
    f.answerDialogNew();
    for (int click = 0; click < 48; ++click)
        f.run.Handschaltung_BtClick();
    f.answerDialogCancel();
    f.run.Handschaltung_BtClick();
    EXPECT_EQ(f.window.dialogShown, 2);
    // A finished run can be continued, so the dialog offers that choice now, which it does not do
    // before a first run.
    EXPECT_TRUE(f.dialogPort.continueControlsEnabled);
    EXPECT_EQ(f.state.DialogChoice, ContinuationChoice::Abbrechen);
    EXPECT_TRUE(f.state.NeedsInit);
    EXPECT_EQ(f.state.StepNo, 16);
    // ABBRECHEN changes nothing but the halted mark: the next request asks again.
    f.run.Handschaltung_BtClick();
    EXPECT_EQ(f.window.dialogShown, 3);
    EXPECT_EQ(f.state.StepNo, 16);
}

TEST(Dialog, ActivationPreselectsFiveAndFollowsContinuable) {
    RunFixture f;
    // The list counts from zero, so index 9 stands for ten steps and index 4 for five. Both values
    // start out different from the expected ones, which proves that the activation sets them.
    f.dialogPort.selected = 9;
    f.state.ContinueSteps = 10;
    f.dialog.FormActivate();
    EXPECT_EQ(f.dialogPort.selected, 4);
    EXPECT_EQ(f.state.ContinueSteps, 5);
    EXPECT_FALSE(f.dialogPort.continueControlsEnabled);
    f.state.Continuable = true;
    f.dialog.FormActivate();
    EXPECT_TRUE(f.dialogPort.continueControlsEnabled);
}

// Ends the default run at step 16 with single steps.
void RunDefaultsToEquilibrium(RunFixture& f) {
    // Callers inherit one dialog already shown, so their own first dialog is number 2.
    f.answerDialogNew();
    for (int click = 0; click < 48; ++click)
        f.run.Handschaltung_BtClick();
    // A failed assertion leaves this helper but not the test that called it. The helper must keep
    // returning void, because the fatal assertion macros return without a value.
    ASSERT_EQ(f.window.lastPhaseCode, 4);
    // The dialog's closing and gauge records are emptied so that callers count their own replay
    // alone. The window's log and table layouts are kept, and tests that compare those clear them
    // themselves.
    f.dialogPort.closed = 0;
    f.dialogPort.gaugeProgress.clear();
}

TEST(Continue, TenMoreStepsReplayUnderTheLargerLayout) {
    RunFixture f;
    RunDefaultsToEquilibrium(f);
    f.window.tableLayouts.clear();
    f.answerDialogContinue("10");
    f.window.log.clear();
    f.run.Handschaltung_BtClick();

    // The gauge counts phases, not steps: 16 steps done plus 10 more make 26, times three is 78.
    // The closing 0 in the expected list is the gauge being put back after the replay.
    EXPECT_EQ(f.dialogPort.gaugeMax, 78);
    std::vector<int> expectedGauge;
    for (int i = 1; i <= 78; ++i)
        expectedGauge.push_back(i);
    expectedGauge.push_back(0);
    EXPECT_EQ(f.dialogPort.gaugeProgress, expectedGauge);
    // Pending events are handled once per phase here because a frame is due each time. The test
    // with a sparser frame rate gets fewer.
    EXPECT_EQ(f.dialogPort.pendingEventsProcessed, 78);
    EXPECT_EQ(f.state.PlannedSteps, 26);
    EXPECT_EQ(f.state.DialogChoice, ContinuationChoice::Weiterfuehren);
    EXPECT_TRUE(f.state.ContinueMode);
    // Rebuilt twice by the replay, both times for 26 steps.
    EXPECT_EQ(f.window.tableLayouts, (std::vector<int>{26, 26}));
    // The click goes on with the first phase of step 17.
    EXPECT_EQ(f.state.StepNo, 17);
    EXPECT_EQ(f.state.Phase, 1);
    EXPECT_EQ(f.state.ContinueDone, 26);
    EXPECT_FALSE(f.window.inputsEnabled);

    // Steps 17 to 26 are 30 phases, and the first of them was run by the click that opened the
    // dialog, so 29 remain.
    for (int click = 0; click < 29; ++click)
        f.run.Handschaltung_BtClick();
    EXPECT_EQ(f.state.StepNo, 26);
    EXPECT_EQ(f.state.Phase, 3);
    // Using up the block does not open the dialog by itself. The next click does, as the check for
    // 3 further down shows.
    EXPECT_EQ(f.window.dialogShown, 2);
    EXPECT_NE(f.window.lastPhaseCode, 4); // no equilibrium test while continuing

    f.answerDialogCancel();
    f.run.Handschaltung_BtClick();
    EXPECT_EQ(f.window.dialogShown, 3);
    EXPECT_EQ(f.state.StepNo, 26);
    EXPECT_TRUE(f.window.inputsEnabled);
    EXPECT_FALSE(f.window.abortEnabled);
    EXPECT_TRUE(f.dialogPort.continueControlsEnabled);
}

TEST(Continue, TheReplayPassesThroughTheBlockEndAndRestarts) {
    RunFixture f;
    RunDefaultsToEquilibrium(f);
    f.state.ContinueSteps = 10;
    f.state.Continuable = true;
    f.window.log.clear();
    // Pressed in an open dialog (the list already chose 10).
    f.dialogPort.selected = 9;
    f.dialog.Weiter_BtClick();
    EXPECT_EQ(f.dialogPort.closed, 1);
    EXPECT_EQ(f.state.StepNo, 16);
    EXPECT_EQ(f.state.Phase, 3);
    EXPECT_EQ(f.state.ContinueDone, 26);
    EXPECT_FALSE(f.state.NeedsInit);
    // The counts show two passes: two starts and 26 completed steps in all, with the run standing
    // at step 16 at the end. The first pass therefore covers 10 steps and is unlocked at its block
    // end, and the second covers 16. The end of a block inside the replay must not be announced as
    // equilibrium.
    EXPECT_EQ(std::count(f.window.log.begin(), f.window.log.end(), "UnlockInputs"), 1);
    EXPECT_EQ(std::count(f.window.log.begin(), f.window.log.end(), "LockInputs"), 2);
    EXPECT_EQ(std::count(f.window.log.begin(), f.window.log.end(), "PhaseDone 3"), 26);
    EXPECT_EQ(std::count(f.window.log.begin(), f.window.log.end(), "RunEnded Equilibrium"), 0);
}

TEST(Continue, TheReplayShowsAFrameOnlyWhenOneIsDue) {
    RunFixture f;
    RunDefaultsToEquilibrium(f);
    f.state.ContinueSteps = 10;
    f.state.Continuable = true;
    f.dialogPort.selected = 9;
    // A frame every tenth phase of the 78.
    int phase = 0;
    // The counter is raised before the test, so a frame is due at phases 1, 11, 21 and so on up to
    // 71, which makes eight out of 78.
    f.dialogPort.frameDue = [&phase] { return ++phase % 10 == 1; };
    f.window.log.clear();
    f.dialog.Weiter_BtClick();

    std::vector<std::string> expected{"Begin"};
    expected.insert(expected.end(), 8, "Frame");
    expected.push_back("End");
    EXPECT_EQ(f.window.replay, expected);
    // Events are handled together with the frames, so skipping a frame skips the event handling
    // too.
    EXPECT_EQ(f.dialogPort.pendingEventsProcessed, 8);
    // Every phase is still run and counted on the gauge.
    EXPECT_EQ(f.dialogPort.gaugeProgress.size(), std::size_t(79));
    EXPECT_EQ(f.state.ContinueDone, 26);
    // Each phase is reported, and each of the two starts of the run.
    EXPECT_EQ(f.phasesShown(), 78);
    EXPECT_EQ(std::count(f.window.log.begin(), f.window.log.end(), "RunStarted"), 2);
}

TEST(RunEnded, AtEquilibriumAndAtTheEndOfAContinuationBlockButNotInItsReplay) {
    RunFixture f;
    RunDefaultsToEquilibrium(f);
    // With braces this is a vector holding the single value 16, not sixteen zeros.
    EXPECT_EQ(f.window.runsEndedAt, std::vector<int>{16});
    f.answerDialogContinue("10");
    f.run.Handschaltung_BtClick(); // the replay, then step 17 dipped
    EXPECT_EQ(f.window.runsEndedAt, std::vector<int>{16});
    // After the first phase of step 17, 28 more leave the run at the second phase of step 26. The
    // step number has already reached the end of the block, but the end is reported only once the
    // step is emptied.
    for (int click = 0; click < 28; ++click)
        f.run.Handschaltung_BtClick();
    EXPECT_EQ(f.state.StepNo, 26);
    EXPECT_EQ(f.window.runsEndedAt, std::vector<int>{16});
    f.run.Handschaltung_BtClick(); // step 26 emptied: the block is used up
    EXPECT_EQ(f.window.runsEndedAt, (std::vector<int>{16, 26}));
}

TEST(Continue, NoTickOfTheAutomaticRunGetsIntoTheReplay) {
    // The single-step button opened the dialog at the end of a block while
    // the automatic run was on; the replay processes pending events.
    RunFixture f;
    RunDefaultsToEquilibrium(f);
    f.window.timerEnabled = true;
    // Stands in for the message loop: a tick that is waiting gets delivered in the middle of the
    // replay if the timer is still on. Such a tick would run an extra phase and move the run off
    // step 16, so the timer has to be off before the first events are handled.
    f.dialogPort.onPendingEvents = [&] {
        if (f.window.timerEnabled)
            f.run.ThreadedTimer1Timer();
    };
    f.state.ContinueSteps = 10;
    f.state.Continuable = true;
    f.dialog.Weiter_BtClick();
    EXPECT_FALSE(f.window.timerEnabled);
    EXPECT_EQ(f.state.StepNo, 16);
    EXPECT_EQ(f.state.Phase, 3);
    EXPECT_EQ(f.state.ContinueDone, 26);
}

struct LimitCase {
    int planned;
    const char* entry;
    int total; // 0: refused
};

class StepLimitTest : public testing::TestWithParam<LimitCase> {};

TEST_P(StepLimitTest, TotalsBeyond999AreRefused) {
    const LimitCase& c = GetParam();
    RunFixture f;
    RunDefaultsToEquilibrium(f);
    // The planned number is forced, which gives totals near the limit without running hundreds of
    // steps first. ContinueDone is zeroed so that its later value can come only from this replay.
    f.state.PlannedSteps = c.planned;
    f.state.ContinueDone = 0;
    // The activation must precede the choice, because it sets the selection back to five steps and
    // would overwrite the entry.
    f.dialog.FormActivate();
    f.dialogPort.choose(c.entry);
    f.dialog.WievielSchritte_LBExit();
    f.dialog.Weiter_BtClick();
    EXPECT_TRUE(f.dialogPort.dialogControlsEnabled);
    if (c.total != 0) {
        EXPECT_TRUE(f.dialogPort.plainMessages.empty());
        EXPECT_EQ(f.state.PlannedSteps, c.total);
        EXPECT_EQ(f.dialogPort.gaugeMax, 3 * c.total);
        EXPECT_EQ(f.state.ContinueDone, c.total);
        EXPECT_EQ(f.dialogPort.closed, 1);
    } else {
        EXPECT_EQ(f.dialogPort.plainMessages,
                  (std::vector<std::string>{"Bei 1000 ist Schluss - Ungläubiger !!!"}));
        EXPECT_EQ(f.state.PlannedSteps, c.planned);
        EXPECT_FALSE(f.state.ContinueMode);
        // A refusal comes before any phase is replayed, so the gauge has not moved and the dialog
        // stays open for another entry.
        EXPECT_TRUE(f.dialogPort.gaugeProgress.empty());
        EXPECT_EQ(f.dialogPort.closed, 0);
        EXPECT_EQ(f.dialogPort.SelectedStepsText(), c.entry); // the user's entry stays
    }
}

// The limit is exact: 990 and 9 give 999 and are accepted, while 990 and 10 give 1000 and are
// refused.
INSTANTIATE_TEST_SUITE_P(Cases, StepLimitTest,
                         testing::Values(LimitCase{990, "10", 0}, LimitCase{990, "9", 999},
                                         LimitCase{16, "100", 116}, LimitCase{900, "100", 0}));

// The window notes 4 for an end at equilibrium and 6 for an end without it. The codes 1 to 3 are
// ordinary phases.
bool RunEnded(const FakeWindow& window) {
    return window.lastPhaseCode == 4 || window.lastPhaseCode == 6;
}

TEST(StepBound, ARunThatNeverSettlesEndsAtStep999WithoutClaimingEquilibrium) {
    // Both radii large and no decimals: the volumes swing round a rounding
    // boundary and the text comparison never passes.
    RunFixture f;
    f.options.Nachkommastellen = 0;
    f.window.inputs = {{ParameterInput::V1, "1000"},
                       {ParameterInput::V2, "1"},
                       {ParameterInput::RS1, "45"},
                       {ParameterInput::RS2, "45"}};
    // The changed inputs reach the state through the reset, and PrepareRun then plans from them.
    // Planning stops at the limit and records that no equilibrium was found.
    f.run.ResetToStart();
    f.run.PrepareRun();
    ASSERT_EQ(f.state.PlannedSteps, kStepLimit);
    EXPECT_FALSE(f.state.PlannedEquilibrium);
    f.answerDialogNew();
    int clicks = 0;
    // The bound of 4000 lies above the expected 2997 clicks, so a run that fails to end makes the
    // test fail instead of hanging it.
    while (!RunEnded(f.window) && clicks < 4000) {
        f.run.Handschaltung_BtClick();
        ++clicks;
    }
    EXPECT_EQ(clicks, 3 * kStepLimit);
    EXPECT_EQ(f.state.StepNo, kStepLimit);
    EXPECT_EQ(f.window.lastPhaseCode, 6);
    const auto logged = [&](const char* call) {
        return std::count(f.window.log.begin(), f.window.log.end(), call);
    };
    EXPECT_EQ(logged("RunEnded NoEquilibrium"), 1);
    EXPECT_EQ(logged("RunEnded Equilibrium"), 0);
    // Ended as a run at equilibrium ends: halted, timer off, inputs free.
    EXPECT_TRUE(f.state.RunHalted);
    EXPECT_TRUE(f.state.NeedsInit);
    EXPECT_FALSE(f.window.timerEnabled);
    EXPECT_EQ(f.window.runsEndedAt, std::vector<int>{kStepLimit});
    EXPECT_TRUE(f.state.Continuable);
    EXPECT_TRUE(f.window.inputsEnabled);
    // And no continuation beyond it.
    f.dialog.FormActivate();
    f.dialogPort.choose("1");
    f.dialog.Weiter_BtClick();
    EXPECT_EQ(f.dialogPort.plainMessages.size(), 1u);
}

TEST(StepBound, AVisibleRunNeverOutgrowsItsLayout) {
    // The inputs changed to a different run without a new preparation: the
    // run still ends at the planned step, within the table's rows.
    RunFixture f;
    // A radius of 5 moves about 7,85 in the first step instead of 785,40, so this run is far from
    // settled when the 16 steps planned for the default inputs are used up.
    f.window.inputs[ParameterInput::RS1] = "5";
    f.window.inputs[ParameterInput::RS2] = "5";
    int clicks = 0;
    while (!RunEnded(f.window) && clicks < 3000) {
        f.run.StepPhase();
        ++clicks;
    }
    EXPECT_EQ(f.state.StepNo, 16);
    EXPECT_EQ(f.window.lastPhaseCode, 6); // that run has not settled by step 16
}

TEST(Automatic, ClickAfterNeuStartenStartsTheTimerAndTicksStep) {
    RunFixture f;
    f.answerDialogNew();
    f.window.upDownPosition = 400;
    f.run.Automatik_BtClick();
    EXPECT_TRUE(f.window.timerEnabled);
    EXPECT_EQ(f.window.timerInterval, 400);
    EXPECT_EQ(f.window.automatikCaption, "Stopp (T = 400 ms)");
    // Unlike the single-step button, the automatic button runs no phase itself. The first one
    // comes with the first tick.
    EXPECT_EQ(f.phasesShown(), 0);
    f.run.ThreadedTimer1Timer();
    EXPECT_EQ(f.state.StepNo, 1);
    EXPECT_EQ(f.state.Phase, 1);
    f.run.Automatik_BtClick();
    EXPECT_FALSE(f.window.timerEnabled);
    EXPECT_EQ(f.window.automatikCaption, "Automatik alle 400 ms");
}

TEST(Automatic, SecondClickBeforeTheFirstTickStopsWithoutAskingAgain) {
    RunFixture f;
    f.answerDialogNew();
    f.run.Automatik_BtClick();
    ASSERT_TRUE(f.window.timerEnabled);
    f.run.Automatik_BtClick();
    EXPECT_EQ(f.window.dialogShown, 1);
    EXPECT_FALSE(f.window.timerEnabled);
    // No tick has come yet, so the run has not started and the inputs were never locked.
    EXPECT_TRUE(f.window.inputsEnabled);
    EXPECT_EQ(f.window.automatikCaption, "Automatik alle 350 ms");
}

TEST(Automatic, NoTickReachesTheRunWhileASingleStepAsksTheDialog) {
    RunFixture f;
    f.answerDialogNew();
    f.run.Automatik_BtClick();
    ASSERT_TRUE(f.window.timerEnabled);
    // Starts as true so that the check below also fails if the dialog is never opened.
    bool timerDuringDialog = true;
    // Replaces the scripted answer with one that notes the timer before pressing Neu. The click
    // has to pause the timer while the dialog is open and switch it on again afterwards.
    f.window.dialog = [&] {
        timerDuringDialog = f.window.timerEnabled;
        f.dialog.FormActivate();
        f.dialog.Neu_BtClick();
    };
    f.run.Handschaltung_BtClick();
    EXPECT_FALSE(timerDuringDialog);
    EXPECT_TRUE(f.window.timerEnabled);
    EXPECT_EQ(f.state.StepNo, 1);
    EXPECT_EQ(f.state.Phase, 1);
}

TEST(Automatic, ClickRightAfterWeiterfuehrenDoesNotStartTheTimer) {
    RunFixture f;
    RunDefaultsToEquilibrium(f);
    f.answerDialogContinue("5");
    f.run.Automatik_BtClick();
    EXPECT_EQ(f.state.DialogChoice, ContinuationChoice::Weiterfuehren);
    // Continuing replays the run up to step 16 and stops there. A second click starts the timer,
    // without another dialog.
    EXPECT_FALSE(f.window.timerEnabled);
    EXPECT_EQ(f.state.StepNo, 16);
    f.run.Automatik_BtClick();
    EXPECT_TRUE(f.window.timerEnabled);
    EXPECT_EQ(f.window.dialogShown, 2);
    // Three ticks a step; the tick after step 21 finds the block used up.
    for (int tick = 0; tick < 15; ++tick)
        f.run.ThreadedTimer1Timer();
    EXPECT_EQ(f.state.StepNo, 21);
    EXPECT_TRUE(f.window.timerEnabled);
    f.window.log.clear();
    f.run.ThreadedTimer1Timer();
    EXPECT_FALSE(f.window.timerEnabled);
    EXPECT_EQ(f.phasesShown(), 0);
    EXPECT_TRUE(f.state.NeedsInit);
    EXPECT_TRUE(f.state.Continuable);
    EXPECT_TRUE(f.window.inputsEnabled);
    EXPECT_FALSE(f.window.abortEnabled);
    EXPECT_EQ(f.window.automatikCaption, "Automatik alle 350 ms");
}

TEST(Abort, AnsweredNoLetsTheAutomaticRunGoOn) {
    RunFixture f;
    f.answerDialogNew();
    f.run.Automatik_BtClick();
    // Five ticks end at the second phase of step 2, so the single tick after the refused abort
    // must bring the third.
    for (int tick = 0; tick < 5; ++tick)
        f.run.ThreadedTimer1Timer();
    const std::string caption = f.window.automatikCaption;
    const std::int32_t step = f.state.StepNo;
    f.window.answerNo = true;
    f.window.log.clear();
    f.run.Abbruch_BtClick();
    // The timer has to rest while the question is open, or ticks would change the run behind it.
    // The answer no then restores the timer and leaves the caption untouched.
    EXPECT_FALSE(f.window.timerEnabledDuringQuestion);
    EXPECT_TRUE(f.window.timerEnabled);
    EXPECT_EQ(f.window.automatikCaption, caption);
    EXPECT_EQ(f.window.log,
              (std::vector<std::string>{"Ask Simulationsdurchlauf wirklich abbrechen ?"}));
    EXPECT_EQ(f.state.StepNo, step);
    f.run.ThreadedTimer1Timer();
    EXPECT_EQ(f.state.Phase, 3);
}

TEST(Abort, AnsweredYesLaysTheRunOutAnew) {
    RunFixture f;
    f.answerDialogNew();
    f.run.Automatik_BtClick();
    for (int tick = 0; tick < 7; ++tick)
        f.run.ThreadedTimer1Timer();
    f.window.answerNo = false;
    f.window.log.clear();
    f.run.Abbruch_BtClick();
    EXPECT_FALSE(f.window.timerEnabled);
    EXPECT_EQ(f.window.automatikCaption, "Automatik alle 350 ms");
    EXPECT_FALSE(f.window.abortEnabled);
    EXPECT_TRUE(f.window.inputsEnabled);
    EXPECT_TRUE(f.state.RunHalted);
    EXPECT_TRUE(f.state.NeedsInit);
    EXPECT_EQ(f.state.StepNo, 0);
    EXPECT_EQ(f.state.PlannedSteps, 16);
    // The new layout comes last, after the stop and the unlocking, so the displays end up showing
    // the fresh plan at step 0.
    EXPECT_EQ(f.window.log.back(), "RunPlanned");
    // The next request goes through the dialog again.
    f.run.Handschaltung_BtClick();
    EXPECT_EQ(f.window.dialogShown, 2);
}

TEST(Abort, RefusedPreparationLeavesTheRunStoppedAndUnlocked) {
    RunFixture f;
    f.answerDialogNew();
    f.run.Automatik_BtClick();
    f.run.ThreadedTimer1Timer();
    // Makes the preparation that follows the abort fail its parameter check. The stop and the
    // unlocking must not depend on that preparation succeeding, while the run stays at step 1
    // because nothing new was laid out.
    f.state.V2 = f.state.V1;
    f.state.RS2 = f.state.RS1;
    f.run.Abbruch_BtClick();
    EXPECT_EQ(f.window.lastPhaseCode, 1);
    EXPECT_FALSE(f.window.timerEnabled);
    EXPECT_TRUE(f.window.inputsEnabled);
    EXPECT_EQ(f.state.StepNo, 1);
}

struct SpinCase {
    int position;
    int increment;
};

class UpDownIncrementTest : public testing::TestWithParam<SpinCase> {};

TEST_P(UpDownIncrementTest, StepSizeFollowsThePosition) {
    RunFixture f;
    f.window.upDownPosition = GetParam().position;
    f.run.UpDown1Click();
    EXPECT_EQ(f.window.upDownIncrement, GetParam().increment);
    EXPECT_EQ(f.window.timerInterval, GetParam().position);
}

// Neighbouring positions mark where the step size changes: 450 still gives 50 and 500 gives 100,
// then 999 gives 100 and 1000 gives 200.
INSTANTIATE_TEST_SUITE_P(Cases, UpDownIncrementTest,
                         testing::Values(SpinCase{50, 50}, SpinCase{450, 50}, SpinCase{500, 100},
                                         SpinCase{999, 100}, SpinCase{1000, 200},
                                         SpinCase{3900, 200}, SpinCase{4100, 500},
                                         SpinCase{9000, 500}));

TEST(UpDown1, CaptionFollowsTheTimerState) {
    RunFixture f;
    f.window.upDownPosition = 600;
    f.run.UpDown1Click();
    EXPECT_EQ(f.window.automatikCaption, "Automatik alle 600 ms");
    f.window.timerEnabled = true;
    f.window.upDownPosition = 700;
    f.run.UpDown1Click();
    EXPECT_EQ(f.window.automatikCaption, "Stopp (T = 700 ms)");
}

struct CapCase {
    bool animation;
    int interval;
    bool capped;
};

class AnimationCapTest : public testing::TestWithParam<CapCase> {};

TEST_P(AnimationCapTest, ShortIntervalsCutTheAnimationTimers) {
    const CapCase& c = GetParam();
    RunFixture f;
    f.options.Animation = c.animation;
    f.options.DeckelFlugTimer = 30;
    f.options.StechheberTauschTimer = 15;
    f.options.DeckelAufloesTimer = 10;
    f.window.upDownPosition = c.interval;
    f.run.UpDown1Click();
    // The cap is 15. Of the three timers only the one at 30 lies above it, so the values 15 and 10
    // stay as they are, and the new intervals are shown only when something was cut.
    EXPECT_EQ(f.options.DeckelFlugTimer, c.capped ? 15 : 30);
    EXPECT_EQ(f.options.StechheberTauschTimer, 15);
    EXPECT_EQ(f.options.DeckelAufloesTimer, 10);
    EXPECT_EQ(f.window.animationIntervalsShown, c.capped ? 1 : 0);
}

// With the animation on, 350 still cuts and 400 no longer does. With it off, even 300 changes
// nothing.
INSTANTIATE_TEST_SUITE_P(Cases, AnimationCapTest,
                         testing::Values(CapCase{true, 350, true}, CapCase{true, 250, true},
                                         CapCase{true, 400, false}, CapCase{false, 300, false}));

// The interval of 250 would cut the value if it came through the up-down control. Starting and
// stopping with the button must leave the user's setting alone.
TEST(UpDown1, TheAutomaticButtonNeverCapsTheAnimation) {
    RunFixture f;
    f.options.Animation = true;
    f.options.DeckelFlugTimer = 30;
    f.window.upDownPosition = 250;
    f.answerDialogNew();
    f.run.Automatik_BtClick();
    f.run.Automatik_BtClick();
    EXPECT_EQ(f.options.DeckelFlugTimer, 30);
}

TEST(Conversion, UnconvertibleInputEndsTheResetAndLeavesTheRunAlone) {
    RunFixture f;
    const SimulationState before = f.state;
    f.window.inputs[ParameterInput::RS2] = "4x";
    // The exception is caught by hand because its kind and text are checked, not just its type.
    try {
        f.run.ResetToStart();
        FAIL() << "no conversion error";
    } catch (const FakeConversionError& e) {
        EXPECT_EQ(e.kind, ConversionKind::Real);
        EXPECT_EQ(e.text, "4x");
    }
    EXPECT_EQ(f.state.V1, before.V1);
    EXPECT_EQ(f.state.RS1, before.RS1);
    EXPECT_EQ(f.state.RS2, before.RS2);
}

TEST(Conversion, PrepareRunNeedsWholeNumbersInTheVolumeEdits) {
    RunFixture f;
    // This text is a valid real number, as the parser cases below show, but the volume fields are
    // read as integers here. The failed conversion has to come before the old plan of 16 steps is
    // replaced.
    f.window.inputs[ParameterInput::V1] = "1E3";
    try {
        f.run.PrepareRun();
        FAIL() << "no conversion error";
    } catch (const FakeConversionError& e) {
        EXPECT_EQ(e.kind, ConversionKind::Integer);
        EXPECT_EQ(e.text, "1E3");
    }
    EXPECT_EQ(f.state.PlannedSteps, 16);
}

TEST(Conversion, AFailingReplayLeavesTheDialogUsable) {
    RunFixture f;
    RunDefaultsToEquilibrium(f);
    f.state.ContinueSteps = 5;
    // The decimal separator is a comma, so the point makes the conversion fail when the replay
    // starts. No frame lies between Begin and End because no phase was reached.
    f.window.inputs[ParameterInput::V1] = "12.5";
    EXPECT_THROW(f.dialog.Weiter_BtClick(), FakeConversionError);
    // The windows draw again what they held back for the replay.
    EXPECT_EQ(f.window.replay, (std::vector<std::string>{"Begin", "End"}));
    EXPECT_TRUE(f.dialogPort.dialogControlsEnabled);
    // The gauge must be put back on the failing path too. The dialog stays open, and its cancel
    // button still has to work.
    EXPECT_EQ(f.dialogPort.gaugeProgress.back(), 0);
    EXPECT_EQ(f.dialogPort.closed, 0);
    f.dialog.Abbruch_BtClick();
    EXPECT_EQ(f.dialogPort.closed, 1);
}

struct RealCase {
    const char* text;
    bool valid;
    double value;
};

class RealTextTest : public testing::TestWithParam<RealCase> {};

TEST_P(RealTextTest, ParsesTheInputsNumberForm) {
    const RealCase& c = GetParam();
    std::optional<Extended> value = ParseRealText(c.text);
    // This must be a fatal assertion, because the value is dereferenced below and an empty
    // optional has none.
    ASSERT_EQ(value.has_value(), c.valid);
    if (c.valid) {
        EXPECT_DOUBLE_EQ(value->toDouble(), c.value);
    }
}

// Surrounding blanks, a sign, a leading comma and either case of the exponent letter are accepted.
// A point, a lone sign, an exponent without digits, a second comma and an exponent out of range
// give no value.
INSTANTIATE_TEST_SUITE_P(Cases, RealTextTest,
                         testing::Values(RealCase{"1000", true, 1000}, RealCase{"0", true, 0},
                                         RealCase{" 45 ", true, 45}, RealCase{"-7", true, -7},
                                         RealCase{"+7", true, 7}, RealCase{"12,5", true, 12.5},
                                         RealCase{",5", true, 0.5}, RealCase{"1E3", true, 1000},
                                         RealCase{"25e-1", true, 2.5},
                                         RealCase{"0,001", true, 0.001}, RealCase{"12.5", false, 0},
                                         RealCase{"", false, 0}, RealCase{" ", false, 0},
                                         RealCase{"-", false, 0}, RealCase{"1E", false, 0},
                                         RealCase{"1,2,3", false, 0}, RealCase{"a", false, 0},
                                         RealCase{"1E99999", false, 0}));

TEST(RealText, WholeNumbersAreExact) {
    EXPECT_EQ(*ParseRealText("1000"), Extended::fromInt(1000));
    EXPECT_EQ(*ParseRealText("123456789012345678"), Extended::fromInt(123456789012345678LL));
}

// Turns the first count records into table lines with two decimals, so runs are compared as
// displayed and differences below that do not matter. A count beyond the end, such as 99, takes
// all the records.
std::vector<std::string> TableLines(const std::vector<StepRecord>& steps, std::size_t count) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < std::min(count, steps.size()); ++i)
        lines.push_back(RunTableLine(steps[i], 2));
    return lines;
}

TEST(StepsDone, ARunToEquilibriumRecordsWhatThePreparationComputed) {
    RunFixture f;
    EXPECT_EQ(TableLines(f.run.StepsDone(), 99), (std::vector<std::string>{"0;1000,00;0,00;;"}));
    f.answerDialogNew();
    for (int click = 0; click < 48; ++click)
        f.run.Handschaltung_BtClick();
    ASSERT_EQ(f.window.lastPhaseCode, 4);
    const RunRecord computed = ComputeRun({1000, 0, 50, 45}, 2);
    // Step 0, the state before the first transfer, has a record of its own, so 16 steps give 17
    // records.
    ASSERT_EQ(computed.steps.size(), 17u);
    EXPECT_EQ(TableLines(f.run.StepsDone(), 99), TableLines(computed.steps, 99));
}

TEST(StepsDone, AStepIsRecordedWhenItsPipettesAreEmptied) {
    RunFixture f;
    f.window.inputs = {{ParameterInput::V1, "300"},
                       {ParameterInput::V2, "700"},
                       {ParameterInput::RS1, "20"},
                       {ParameterInput::RS2, "35"}};
    f.run.PrepareRun();
    f.answerDialogNew();
    // Four whole steps and two phases of the fifth. Records 0 to 4 are expected, and a step
    // recorded before its third phase would add a sixth line.
    for (int click = 0; click < 3 * 4 + 2; ++click)
        f.run.Handschaltung_BtClick();
    EXPECT_EQ(f.state.StepNo, 5);
    EXPECT_EQ(f.state.Phase, 2);
    const RunRecord computed = ComputeRun({300, 700, 20, 35}, 2);
    EXPECT_EQ(TableLines(f.run.StepsDone(), 99), TableLines(computed.steps, 5));
}

TEST(StepsDone, AContinuationReplaysTheStepsAndANewPreparationForgetsThem) {
    RunFixture f;
    RunDefaultsToEquilibrium(f);
    f.answerDialogContinue("10");
    f.run.Handschaltung_BtClick(); // replays 16 steps, then dips step 17
    // Held as a reference on purpose: the same list grows from 17 to 18 records as step 17 is
    // completed and shrinks to the start record after PrepareRun. A copy would show neither.
    const std::vector<StepRecord>& done = f.run.StepsDone();
    ASSERT_EQ(done.size(), 17u);
    EXPECT_EQ(TableLines(done, 17), TableLines(ComputeRun({1000, 0, 50, 45}, 2).steps, 17));
    f.run.Handschaltung_BtClick();
    f.run.Handschaltung_BtClick();
    ASSERT_EQ(done.size(), 18u);
    EXPECT_EQ(done.back().step, 17);
    f.run.PrepareRun();
    EXPECT_EQ(TableLines(done, 99), (std::vector<std::string>{"0;1000,00;0,00;;"}));
}

} // namespace
} // namespace lumtaris::test
