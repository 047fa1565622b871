// SPDX-License-Identifier: GPL-3.0-or-later
// A disturbance of the equilibrium: its rule, its record and the silent run
// over the whole disturbed run.
#include "simulation/core/Disturbance.h"
#include "simulation/core/RunTable.h"
#include "simulation/core/TransferModel.h"

#include <gtest/gtest.h>
#include <vector>

namespace lumtaris {
namespace {

// Two tubs are brought to equilibrium, disturbed by adding or taking out millilitres, and checked
// for volumes, record and outcome. DisturbAtEquilibrium changes a settled state at once, while
// RecordDisturbance only notes an amount that a run applies when it settles. The tests of the rule
// start from DefaultsAtEquilibrium, and a refusal is checked by comparing the state with a copy
// taken before the call. The last tests hand whole lists of requests to ComputeRun and check how
// and at which step the run ends.
bool SameRecord(const SimulationState& a, const SimulationState& b) {
    return a.V1.bytes() == b.V1.bytes() && a.V2.bytes() == b.V2.bytes() &&
           a.H1.bytes() == b.H1.bytes() && a.H2.bytes() == b.H2.bytes() &&
           a.PrevV1.bytes() == b.PrevV1.bytes() && a.PrevV2.bytes() == b.PrevV2.bytes() &&
           a.MaxVolume.bytes() == b.MaxVolume.bytes() && a.DisturbanceCount == b.DisturbanceCount;
}

// The defaults at their equilibrium: 447,51 / 552,49 ml after step 16.
SimulationState DefaultsAtEquilibrium() {
    SimulationState s = StartOfRun({1000, 0, 50, 45});
    // EXPECT rather than ASSERT, because ASSERT works only in functions that return void. The 2 is
    // the number of decimals at which the equilibrium is judged.
    EXPECT_TRUE(RunToEquilibrium(s, 2));
    EXPECT_EQ(s.StepNo, 16);
    return s;
}

TEST(Disturbance, RuleAddsTheAmountAndStartsTheTestAfresh) {
    SimulationState s = DefaultsAtEquilibrium();
    const SimulationState before = s;
    ASSERT_TRUE(DisturbAtEquilibrium(s, 1, 100));
    // Extended sum of the stored volume and 100 x the single-precision 1000.
    EXPECT_EQ(s.V1, Real48(Extended(before.V1) + Extended::fromInt(100000)));
    EXPECT_EQ(VolumeText(s.V1, 2), "547,51");
    // The level has to follow the changed volume at once, or the next dip would work with the old
    // level.
    EXPECT_EQ(s.H1, LevelOf(s.V1));
    EXPECT_EQ(s.V2.bytes(), before.V2.bytes());
    EXPECT_EQ(s.H2.bytes(), before.H2.bytes());
    // With -1 in place of the previous volumes there is nothing left to match, so the equilibrium
    // test below fails until the run settles again.
    EXPECT_EQ(s.PrevV1, Extended::fromInt(-1));
    EXPECT_EQ(s.PrevV2, Extended::fromInt(-1));
    EXPECT_FALSE(EquilibriumTest(s, 2));
    ASSERT_EQ(s.DisturbanceCount, 1);
    EXPECT_EQ(s.Disturbances[0].Step, 16);
    EXPECT_EQ(s.Disturbances[0].Tub, 1);
    EXPECT_EQ(s.Disturbances[0].Ml, 100);
    // The pointer leads into the state's own array, hence the comparison of addresses; it is good
    // only as long as that state lives.
    EXPECT_EQ(DisturbanceAtStep(s, 16), &s.Disturbances[0]);
    EXPECT_EQ(DisturbanceAtStep(s, 15), nullptr);
}

struct RuleCase {
    const char* name;
    std::int32_t tub;
    std::int32_t ml;
    bool accepted;
    // Null in the refused cases, where the test compares the whole state instead of reading this
    // text.
    const char* v2; // V2 after it, two decimals
};

class DisturbanceRuleTest : public testing::TestWithParam<RuleCase> {};

// 552,49 ml stand in tub 2 at the defaults' equilibrium.
TEST_P(DisturbanceRuleTest, AcceptsOrLeavesTheStateAsItWas) {
    const RuleCase& c = GetParam();
    SimulationState s = DefaultsAtEquilibrium();
    const SimulationState before = s;
    EXPECT_EQ(DisturbAtEquilibrium(s, c.tub, c.ml), c.accepted);
    if (c.accepted)
        EXPECT_EQ(VolumeText(s.V2, 2), c.v2);
    else
        EXPECT_TRUE(SameRecord(s, before));
}

// Tub 2 holds 552,49 ml: taking 552 leaves 0,49, while 553 would go below zero and is refused. The
// amount itself may reach 1000 ml but not 1001, and zero is no disturbance.
INSTANTIATE_TEST_SUITE_P(Cases, DisturbanceRuleTest,
                         testing::Values(RuleCase{"takes_out", 2, -300, true, "252,49"},
                                         RuleCase{"takes_all_whole_ml", 2, -552, true, "0,49"},
                                         RuleCase{"takes_more_than_held", 2, -553, false, nullptr},
                                         RuleCase{"most_added", 2, 1000, true, "1552,49"},
                                         RuleCase{"zero", 2, 0, false, nullptr},
                                         RuleCase{"beyond_bound", 2, 1001, false, nullptr},
                                         RuleCase{"below_bound", 2, -1001, false, nullptr},
                                         RuleCase{"no_such_tub", 3, 100, false, nullptr}),
                         [](const testing::TestParamInfo<RuleCase>& info) {
                             // The name becomes part of the test's name, so it must be unique and
                             // made of letters, digits and underscores.
                             return info.param.name;
                         });

TEST(Disturbance, ATubCanBeEmptiedExactly) {
    SimulationState s = StartOfRun({500, 300, 20, 20});
    // ApplyDisturbance also works on a fresh start, without an equilibrium. 500 ml are 500000 mm³,
    // a whole number the 6-byte real holds exactly, so the difference is a true zero.
    ASSERT_TRUE(ApplyDisturbance(s, 1, -500));
    EXPECT_TRUE(s.V1.isZero());
    EXPECT_TRUE(s.H1.isZero());
    EXPECT_EQ(WholeMlInTub(s, 1), 0);
    EXPECT_EQ(WholeMlInTub(s, 2), 300);
}

TEST(Disturbance, WholeMlInTubIsTheMostTheRuleTakesOut) {
    SimulationState s = DefaultsAtEquilibrium();
    // The volume is cut, not rounded: 447,51 ml gives 447, since 448 could not be taken out.
    EXPECT_EQ(WholeMlInTub(s, 1), 447);
    EXPECT_EQ(WholeMlInTub(s, 2), 552);
    // 1500000 mm³ are 1500 ml, more than one disturbance may move, so the answer is held at the
    // bound.
    s.V1 = Extended::fromInt(1500000);
    EXPECT_EQ(WholeMlInTub(s, 1), kDisturbanceMlMax);
}

TEST(Disturbance, RecordHoldsTenAtMost) {
    SimulationState s = StartOfRun({1000, 0, 50, 45});
    for (int i = 0; i < kMaxDisturbances; ++i)
        ASSERT_TRUE(RecordDisturbance(s, 1 + i % 2, 10));
    EXPECT_FALSE(RecordDisturbance(s, 1, 10));
    SimulationState atEquilibrium = DefaultsAtEquilibrium();
    // A full record is moved into a settled state, so the refusal below can only come from the
    // lack of room. The volume must then stay untouched, or it would change without an entry.
    atEquilibrium.Disturbances = s.Disturbances;
    atEquilibrium.DisturbanceCount = s.DisturbanceCount;
    const Real48 v1 = atEquilibrium.V1;
    EXPECT_FALSE(DisturbAtEquilibrium(atEquilibrium, 1, 10));
    EXPECT_EQ(atEquilibrium.V1.bytes(), v1.bytes());
    ClearDisturbances(s);
    EXPECT_EQ(s.DisturbanceCount, 0);
    EXPECT_EQ(s.Disturbances[0].Tub, 0);
}

TEST(Disturbance, Texts) {
    EXPECT_EQ(DisturbanceAmountText(100), "+100 ml");
    EXPECT_EQ(DisturbanceAmountText(-300), "-300 ml");
    EXPECT_EQ(DisturbanceEventText({16, 2, -1000}), "Störung: Wanne 2 -1000 ml");
    EXPECT_EQ(DisturbanceAtStepText(16, {16, 1, 100}), "Störung bei Schritt 16: Wanne 1 +100 ml");
}

TEST(SilentRun, ReproducesARecordedDisturbanceToTheNewEquilibrium) {
    SimulationState s = StartOfRun({1000, 0, 50, 45});
    // Only tub and amount are given here; the run fills in the step when it reaches the
    // equilibrium, which is checked below as step 16.
    ASSERT_TRUE(RecordDisturbance(s, 1, 100));
    std::vector<std::int32_t> disturbedAt;
    const RunEnd end = RunSilently(
        s, 2, [](const SimulationState&) {},
        [&](const SimulationState& state, const Disturbance& d) {
            disturbedAt.push_back(d.Step);
            // The callback sees the state after the amount was added: 447,51 + 100 = 547,51.
            EXPECT_EQ(VolumeText(state.V1, 2), "547,51");
            EXPECT_EQ(VolumeText(state.V2, 2), "552,49");
        });
    EXPECT_EQ(end, RunEnd::Equilibrium);
    EXPECT_EQ(disturbedAt, std::vector<std::int32_t>{16});
    EXPECT_EQ(s.Disturbances[0].Step, 16);
    EXPECT_EQ(s.StepNo, 31);
    // 492,27 + 607,73 = 1100 ml, the 1000 of the start and the 100 added.
    EXPECT_EQ(VolumeText(s.V1, 2), "492,27");
    EXPECT_EQ(VolumeText(s.V2, 2), "607,73");
    // The record outlives a new start, so the next silent run repeats it.
    SimulationState again = StartOfRun({1000, 0, 50, 45});
    again.Disturbances = s.Disturbances;
    again.DisturbanceCount = s.DisturbanceCount;
    EXPECT_TRUE(RunToEquilibrium(again, 2));
    EXPECT_TRUE(SameRecord(again, s));
}

TEST(SilentRun, MaxVolumeCoversTheDisturbance) {
    // 1000 ml poured into tub 2 at step 432 make it the fullest tub of the run.
    const RunRecord run = ComputeRun({1000, 0, 5, 5}, 2, {{2, 1000}});
    ASSERT_EQ(run.end, RunEnd::Equilibrium);
    EXPECT_EQ(VolumeText(run.maxVolume, 2), "1499,46");
    EXPECT_EQ(VolumeText(ComputeRun({1000, 0, 5, 5}, 2).maxVolume, 2), "1000,00");
}

struct EndCase {
    const char* name;
    RunParameters parameters;
    std::int32_t decimals;
    std::vector<DisturbanceRequest> disturbances;
    RunEnd end;
    // Counts only the disturbances carried out; a refused one is not included.
    std::int32_t applied;
    std::int32_t lastStep;
};

class SilentRunEndTest : public testing::TestWithParam<EndCase> {};

TEST_P(SilentRunEndTest, EndsAsItShould) {
    const EndCase& c = GetParam();
    const RunRecord run = ComputeRun(c.parameters, c.decimals, c.disturbances);
    EXPECT_EQ(run.end, c.end);
    EXPECT_EQ(run.reachedEquilibrium, c.end == RunEnd::Equilibrium);
    EXPECT_EQ(run.disturbancesApplied, c.applied);
    // The start is itself an entry, step 0, so a run refused before its first step still has a
    // last step.
    EXPECT_EQ(run.steps.back().step, c.lastStep);
}

// A refusal ends the run at the equilibrium where it happens, and later requests are not tried.
// Eleven requests exceed the record's ten places, so that run ends at step 0 with none applied.
INSTANTIATE_TEST_SUITE_P(
    Cases, SilentRunEndTest,
    testing::Values(
        EndCase{
            "two_in_turn", {1000, 0, 50, 45}, 2, {{2, -300}, {1, 250}}, RunEnd::Equilibrium, 2, 42},
        EndCase{"takes_more_than_held",
                {743, 43, 11, 47},
                2,
                {{2, -151}},
                RunEnd::DisturbanceRefused,
                0,
                6},
        EndCase{"first_of_two_refused",
                {209, 270, 28, 17},
                2,
                {{1, -130}, {2, -19}},
                RunEnd::DisturbanceRefused,
                0,
                21},
        // This run never settles, so its disturbance is never reached.
        EndCase{"bound_first",
                {1000, 1, 45, 45},
                0,
                {{1, 10}},
                RunEnd::DisturbanceUnreached,
                0,
                kStepLimit},
        EndCase{"eleven",
                {1000, 0, 50, 45},
                2,
                std::vector<DisturbanceRequest>(11, {1, 10}),
                RunEnd::DisturbanceRefused,
                0,
                0}),
    [](const testing::TestParamInfo<EndCase>& info) { return info.param.name; });

} // namespace
} // namespace lumtaris
