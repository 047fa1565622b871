// SPDX-License-Identifier: GPL-3.0-or-later
// The equilibrium constant, the quotient and the predicted equilibrium
// against figures checked by hand, and against the transfer model itself.
#include "simulation/core/Disturbance.h"
#include "simulation/core/FloatText.h"
#include "simulation/core/MassAction.h"
#include "simulation/core/TransferModel.h"

#include <cmath>
#include <gtest/gtest.h>

namespace lumtaris {
namespace {

Real48 Whole(std::int32_t value) {
    return Real48::fromInt(value);
}
Real48 Ml(std::int32_t ml) {
    return Real48::fromInt(ml * 1000);
}

struct ForecastCase {
    const char* name;
    std::int32_t v1Ml, v2Ml, rs1, rs2;
    double v1Mm3, v2Mm3; // worked out by hand from the fractions below
    const char* k;
};

class ForecastTest : public testing::TestWithParam<ForecastCase> {};

TEST_P(ForecastTest, HandCheckedFigures) {
    const ForecastCase& c = GetParam();
    const auto forecast = PredictedEquilibrium(Ml(c.v1Ml), Ml(c.v2Ml), Whole(c.rs1), Whole(c.rs2));
    ASSERT_TRUE(forecast);
    EXPECT_NEAR(forecast->V1.toDouble(), c.v1Mm3, 1e-6);
    EXPECT_NEAR(forecast->V2.toDouble(), c.v2Mm3, 1e-6);
    EXPECT_EQ(RatioText(EquilibriumConstant(Whole(c.rs1), Whole(c.rs2))), c.k);
}

INSTANTIATE_TEST_SUITE_P(
    Examples, ForecastTest,
    testing::Values(
        // 1000 ml x 45² / (50² + 45²) = 1000 x 2025 / 4525; K = 2500 / 2025.
        ForecastCase{"defaults", 1000, 0, 50, 45, 447513.81215469613, 552486.18784530387, "1,23"},
        // The defaults after 100 ml more: 1100 x 2025 / 4525.
        ForecastCase{"defaults_plus_100", 1100, 0, 50, 45, 492265.19337016575, 607734.80662983425,
                     "1,23"},
        // Only the total counts, not how it is shared at the start.
        ForecastCase{"same_total_other_start", 300, 800, 50, 45, 492265.19337016575,
                     607734.80662983425, "1,23"},
        ForecastCase{"equal_radii", 1000, 0, 20, 20, 500000.0, 500000.0, "1,00"},
        // 800 ml x 400 / 425; K = 25 / 400 = 0.0625 in its three digits.
        ForecastCase{"divergierend", 500, 300, 5, 20, 752941.17647058824, 47058.823529411765,
                     "0,0625"},
        ForecastCase{"largest_k", 0, 1000, 50, 5, 9900.9900990099, 990099.00990099, "100"},
        ForecastCase{"empty_tubs", 0, 0, 50, 45, 0.0, 0.0, "1,23"}),
    [](const testing::TestParamInfo<ForecastCase>& info) { return info.param.name; });

TEST(MassAction, QuotientAndTheCasesWithoutAValue) {
    EXPECT_EQ(RatioText(ReactionQuotient(Ml(1000), Ml(0))), "0,00");
    EXPECT_EQ(RatioText(ReactionQuotient(Ml(400), Ml(600))), "1,50");
    // Three significant digits, whatever the size.
    EXPECT_EQ(RatioText(EquilibriumConstant(Whole(5), Whole(20))), "0,0625");
    EXPECT_EQ(RatioText(EquilibriumConstant(Whole(5), Whole(45))), "0,0123");
    EXPECT_EQ(RatioText(EquilibriumConstant(Whole(45), Whole(45))), "1,00");
    EXPECT_EQ(RatioText(EquilibriumConstant(Whole(50), Whole(10))), "25,0");
    EXPECT_EQ(RatioText(EquilibriumConstant(Whole(50), Whole(5))), "100");
    EXPECT_EQ(RatioText(ReactionQuotient(Ml(748), Ml(52))), "0,0695");
    EXPECT_EQ(RatioText(ReactionQuotient(Ml(1000), Real48(Extended::fromDouble(99960)))), "0,100");
    EXPECT_EQ(RatioText(ReactionQuotient(Ml(1), Ml(1000))), "1000");
    EXPECT_EQ(RatioText(ReactionQuotient(Ml(0), Ml(1000))), "\u2014");
    EXPECT_EQ(RatioText(ReactionQuotient(Ml(0), Ml(0))), "\u2014");
    EXPECT_FALSE(EquilibriumConstant(Whole(50), Whole(0)));
    EXPECT_FALSE(PredictedEquilibrium(Ml(1000), Ml(0), Whole(0), Whole(0)));
    EXPECT_TRUE(PredictedEquilibrium(Ml(1000), Ml(0), Whole(50), Whole(0)));
}

struct RunCase {
    const char* name;
    std::int32_t v1Ml, v2Ml, rs1, rs2;
};

class ModelApproachesForecastTest : public testing::TestWithParam<RunCase> {};

// The forecast is where the model goes: from the start on, each tub's
// distance from its predicted volume shrinks at every step (the volumes may
// swing across it), the run settles within a few hundredths of a ml of it,
// and there Q is K but for the rounding.
TEST_P(ModelApproachesForecastTest, DistanceShrinksAtEveryStep) {
    const RunCase& c = GetParam();
    SimulationState s;
    SetStartSituation(s, Whole(c.v1Ml), Whole(c.v2Ml), Whole(c.rs1), Whole(c.rs2));
    const auto forecast = PredictedEquilibrium(s.V1, s.V2, s.RS1, s.RS2);
    ASSERT_TRUE(forecast);
    const double v1Forecast = forecast->V1.toDouble();
    const double v2Forecast = forecast->V2.toDouble();
    double lastDistance = std::fabs(s.V1.toDouble() - v1Forecast);
    const bool settled = RunToEquilibrium(s, 2, [&](const SimulationState& now) {
        if (now.Phase != 3)
            return;
        const double distance = std::fabs(now.V1.toDouble() - v1Forecast);
        EXPECT_LE(distance, lastDistance) << "step " << now.StepNo;
        lastDistance = distance;
    });
    ASSERT_TRUE(settled);
    EXPECT_NEAR(s.V1.toDouble(), v1Forecast, 100.0); // 0.1 ml
    EXPECT_NEAR(s.V2.toDouble(), v2Forecast, 100.0);
    // Three digits show how far short of K the rounding stopped it (the
    // divergent case: Q = 0,0626 beside K = 0,0625), never more than 1 %.
    const double q = ReactionQuotient(s.V1, s.V2)->toDouble();
    const double k = EquilibriumConstant(s.RS1, s.RS2)->toDouble();
    EXPECT_NEAR(q, k, k / 100);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ModelApproachesForecastTest,
    testing::Values(RunCase{"defaults", 1000, 0, 50, 45}, RunCase{"konvergierend", 1000, 0, 20, 25},
                    RunCase{"kreuzend", 1000, 0, 20, 10}, RunCase{"oszillierend", 1000, 0, 50, 50},
                    RunCase{"divergierend", 500, 300, 5, 20},
                    RunCase{"from_tub_2", 0, 1000, 35, 15}),
    [](const testing::TestParamInfo<RunCase>& info) { return info.param.name; });

// Q is no measure that shrinks step by step: from the defaults' start Q = 0
// jumps past K = 1,23 at once, then swings back across it.
TEST(MassAction, QuotientSwingsAcrossKWithTheDefaults) {
    SimulationState s;
    SetStartSituation(s, Whole(1000), Whole(0), Whole(50), Whole(45));
    const double k = EquilibriumConstant(s.RS1, s.RS2)->toDouble();
    for (int phase = 0; phase < 3; ++phase)
        AdvanceModel(s);
    const double q1 = ReactionQuotient(s.V1, s.V2)->toDouble();
    EXPECT_GT(q1 - k, k); // further from K than the start's 0
    for (int phase = 0; phase < 3; ++phase)
        AdvanceModel(s);
    EXPECT_LT(ReactionQuotient(s.V1, s.V2)->toDouble(), k);
}

// The defaults disturbed twice: +100 ml into tub 1 at the first equilibrium
// (step 16), then 300 ml out of tub 2 at the next; a third disturbance is
// recorded but its equilibrium not reached yet.
TEST(MassAction, OnePieceForEveryDisturbanceReached) {
    SimulationState s;
    SetStartSituation(s, Whole(1000), Whole(0), Whole(50), Whole(45));
    ASSERT_TRUE(RecordDisturbance(s, 1, 100));
    ASSERT_TRUE(RecordDisturbance(s, 2, -300));
    ASSERT_TRUE(RecordDisturbance(s, 1, 50));
    s.Disturbances[0].Step = 16;
    s.Disturbances[1].Step = 31;
    const std::vector<ForecastPiece> pieces = PredictedEquilibria(s);
    ASSERT_EQ(pieces.size(), 3u);
    const double share1 = 2025.0 / 4525.0;
    const int steps[] = {0, 16, 31};
    const double totals[] = {1000e3, 1100e3, 800e3};
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_EQ(pieces[i].fromStep, steps[i]);
        EXPECT_NEAR(pieces[i].volumes.V1.toDouble(), totals[i] * share1, 1e-6);
        EXPECT_NEAR(pieces[i].volumes.V2.toDouble(), totals[i] * (1 - share1), 1e-6);
    }
    EXPECT_EQ(FixedText(pieces[1].volumes.V1 * constants::thousandth(), 2), "492,27");

    // The silent run fills in the step, and the last piece is where it settles.
    SimulationState start;
    SetStartSituation(start, Whole(1000), Whole(0), Whole(50), Whole(45));
    ASSERT_TRUE(RecordDisturbance(start, 1, 100));
    SimulationState run = start;
    ASSERT_EQ(RunSilently(
                  run, 2, [](const SimulationState&) {},
                  [](const SimulationState&, const Disturbance&) {}),
              RunEnd::Equilibrium);
    start.Disturbances = run.Disturbances;
    const std::vector<ForecastPiece> ran = PredictedEquilibria(start);
    ASSERT_EQ(ran.size(), 2u);
    EXPECT_EQ(ran[1].fromStep, 16);
    EXPECT_EQ(VolumeText(run.V1, 2), FixedText(ran[1].volumes.V1 * constants::thousandth(), 2));
    EXPECT_EQ(VolumeText(run.V2, 2), FixedText(ran[1].volumes.V2 * constants::thousandth(), 2));

    SimulationState flat;
    SetStartSituation(flat, Whole(1000), Whole(0), Whole(0), Whole(0));
    EXPECT_TRUE(PredictedEquilibria(flat).empty());
}

} // namespace
} // namespace lumtaris
