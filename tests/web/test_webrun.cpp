// SPDX-License-Identifier: GPL-3.0-or-later
// The run of the browser edition, natively: the same ends, tables and
// messages as the desktop's run and the calculator.
#include "simulation/core/ParameterCheck.h"
#include "simulation/core/RunTable.h"
#include "web/engine/WebRun.h"

#include <gtest/gtest.h>
#include <string>

namespace lumtaris::web {
namespace {

int PhasesToEnd(WebRun& run) {
    int phases = 0;
    do {
        run.StepPhase();
        ++phases;
    } while (run.Status() == RunStatus::Running);
    return phases;
}

TEST(WebRun, DefaultsReachEquilibriumAtStep16WithTheCalculatorsTable) {
    WebRun run;
    ASSERT_EQ(run.Prepare({1000, 0, 50, 45}, 2), "");
    EXPECT_EQ(run.Status(), RunStatus::Prepared);
    EXPECT_EQ(run.State().PlannedSteps, 16);
    EXPECT_EQ(PhasesToEnd(run), 48);
    EXPECT_EQ(run.Status(), RunStatus::Equilibrium);
    EXPECT_EQ(run.TableText(), RunTableText(ComputeRun({1000, 0, 50, 45}, 2).steps, 2));
    // The state the page reads: texts of every number, the pipettes emptied.
    const std::string json = run.StateJson();
    EXPECT_NE(json.find("\"status\":\"equilibrium\""), std::string::npos);
    EXPECT_NE(json.find("\"v1Text\":\"447,51\""), std::string::npos);
    EXPECT_NE(json.find("\"vs1Text\":\"0,00\""), std::string::npos);
}

TEST(WebRun, ARunThatNeverSettlesEndsAtStep999WithoutEquilibrium) {
    WebRun run;
    ASSERT_EQ(run.Prepare({951, 0, 50, 50}, 0), "");
    PhasesToEnd(run);
    EXPECT_EQ(run.Status(), RunStatus::NoEquilibrium);
    EXPECT_EQ(run.State().StepNo, 999);
    EXPECT_EQ(run.TableText(), RunTableText(ComputeRun({951, 0, 50, 50}, 0).steps, 0));
    EXPECT_EQ(run.Continue(1), "Bei 1000 ist Schluß - Ungläubiger !!!");
    EXPECT_EQ(run.Status(), RunStatus::NoEquilibrium);
}

TEST(WebRun, RefusedParametersKeepThePreviousRun) {
    WebRun run;
    ASSERT_EQ(run.Prepare({1000, 0, 50, 45}, 2), "");
    run.StepPhase();
    EXPECT_EQ(run.Prepare({500, 500, 20, 20}, 2), kIdenticalParametersText);
    EXPECT_EQ(run.Prepare({0, 0, 20, 25}, 2), kNoLiquidText);
    EXPECT_EQ(run.Parameters().v1Ml, 1000);
    EXPECT_EQ(run.State().StepNo, 1);
    EXPECT_EQ(run.Status(), RunStatus::Running);
}

TEST(WebRun, AContinuationGoesOnWithoutTheTestAndAStepAfterTheEndStartsAnew) {
    WebRun run;
    ASSERT_EQ(run.Prepare({1000, 0, 50, 45}, 2), "");
    EXPECT_EQ(run.Continue(5), ""); // nothing to continue yet
    EXPECT_EQ(run.Status(), RunStatus::Prepared);
    PhasesToEnd(run);
    ASSERT_EQ(run.Continue(10), "");
    EXPECT_EQ(PhasesToEnd(run), 30);
    EXPECT_EQ(run.Status(), RunStatus::BlockDone);
    EXPECT_EQ(run.State().StepNo, 26);
    EXPECT_EQ(run.Steps().size(), 27u);
    // The continued table begins with the table of the run to equilibrium.
    const RunRecord planned = ComputeRun({1000, 0, 50, 45}, 2);
    EXPECT_EQ(run.TableText().rfind(RunTableText(planned.steps, 2), 0), 0u);
    run.StepPhase();
    EXPECT_EQ(run.Status(), RunStatus::Running);
    EXPECT_EQ(run.State().StepNo, 1);
    EXPECT_EQ(run.State().PlannedSteps, 16);
    EXPECT_EQ(run.Steps().size(), 1u);
}

TEST(WebRun, ContinuationsStopShortOfStep1000) {
    WebRun run;
    ASSERT_EQ(run.Prepare({1000, 0, 50, 45}, 2), "");
    PhasesToEnd(run);
    for (int block = 0; block < 9; ++block) {
        ASSERT_EQ(run.Continue(100), "");
        PhasesToEnd(run);
    }
    EXPECT_EQ(run.State().StepNo, 916);
    EXPECT_EQ(run.Continue(84), "Bei 1000 ist Schluß - Ungläubiger !!!");
    EXPECT_EQ(run.Continue(83), "");
    PhasesToEnd(run);
    EXPECT_EQ(run.State().StepNo, 999);
}

struct VolumeCase {
    const char* text;
    const char* typing;
    const char* entry;
};

class VolumeChecks : public testing::TestWithParam<VolumeCase> {};

TEST_P(VolumeChecks, AreTheDesktops) {
    EXPECT_EQ(VolumeTypingFault(GetParam().text), GetParam().typing);
    EXPECT_EQ(VolumeEntryFault(GetParam().text), GetParam().entry);
}

constexpr const char* kNotANumber = "Nur Zahlenwert zwischen 0 und 1000 als Eingabe erlaubt !";
constexpr const char* kMissing = "Bitte Wannenvolumen zwischen 0 und 1000 ml eingeben!";
constexpr const char* kOutOfRange = "Wannenvolumen nur zwischen 0 und 1000 ml!";

INSTANTIATE_TEST_SUITE_P(
    Inputs, VolumeChecks,
    testing::Values(VolumeCase{"", "", kMissing}, VolumeCase{"0", "", ""},
                    VolumeCase{"1000", "", ""}, VolumeCase{" 7", "", ""},
                    VolumeCase{"1001", "", kOutOfRange},
                    VolumeCase{"1a", kNotANumber, "'1a' ist kein gültiger Integerwert"},
                    VolumeCase{"-1", "", kOutOfRange},
                    VolumeCase{"-", kNotANumber, "'-' ist kein gültiger Integerwert"},
                    VolumeCase{"1,5", kNotANumber, "'1,5' ist kein gültiger Integerwert"},
                    VolumeCase{"12.5", "", "'12.5' ist kein gültiger Integerwert"}));

} // namespace
} // namespace lumtaris::web
