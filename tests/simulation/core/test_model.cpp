// SPDX-License-Identifier: GPL-3.0-or-later
// The transfer model, its volume texts and the reference runs.
#include "simulation/core/FloatText.h"
#include "simulation/core/ParameterCheck.h"
#include "simulation/core/RunTable.h"
#include "simulation/core/TransferModel.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace lumtaris {
namespace {

// The result passes through Real48 on return, so it has the rounding of a stored field. 1000
// stands for 1 ml; the parameter check tests also use it for radii, as a plain number.
Real48 Mm3(std::int64_t cubicMillimetres) {
    return Extended::fromInt(cubicMillimetres);
}
// A value of hundredths of a cubic millimetre, as a stored field holds it.
Real48 Mm3Hundredths(std::int64_t hundredths) {
    // The division runs in extended precision and is rounded to Real48 once, on return: 60976692
    // becomes 609766.92 mm³, which is 609,77 ml at two places.
    return Extended::fromInt(hundredths) / Extended::fromInt(100);
}

// The volume is in mm³ while the expected text is in ml with a decimal comma. The number of
// decimals may lie outside the range that can be shown, to pin down how it is limited.
struct TextCase {
    const char* name;
    Real48 volume;
    std::int32_t decimals;
    const char* text;
};

class VolumeTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(VolumeTextTest, Text) {
    EXPECT_EQ(VolumeText(GetParam().volume, GetParam().decimals), GetParam().text);
}

// Places below 0 count as 0 and places above 18 as 18. Rounding to six significant digits loses
// the rest: 447514.32 mm³ is 447.51432 ml, kept as 447.514, so further places show zeros.
INSTANTIATE_TEST_SUITE_P(
    Examples, VolumeTextTest,
    testing::Values(
        TextCase{"full_tub", Mm3(1000 * 1000), 2, "1000,00"},
        TextCase{"full_tub_d0", Mm3(1000 * 1000), 0, "1000"},
        TextCase{"full_tub_d1", Mm3(1000 * 1000), 1, "1000,0"},
        TextCase{"hundredths", Mm3Hundredths(60976692), 2, "609,77"},
        TextCase{"half_ml", Mm3(500), 2, "0,50"}, TextCase{"one_decimal", Mm3(37260), 1, "37,3"},
        TextCase{"half_rounds_up", Mm3(2500), 0, "3"}, TextCase{"five_ml", Mm3(5000), 0, "5"},
        TextCase{"below_last_place", Mm3(40), 1, "0,0"}, TextCase{"zero", Mm3(0), 2, "0,00"},
        // 125 x 0.001 is 0.12499999999999999999... in extended; its 18
        // digits are 0.125000000000000000, which rounds up.
        TextCase{"eighteen_digits_first", Mm3(125), 2, "0,13"},
        TextCase{"eighteen_digits_carry", Mm3(995), 2, "1,00"},
        TextCase{"carry_into_new_digit", Mm3(9999995), 2, "10000,00"},
        // Half away from zero on both sides; no minus sign on a zero text.
        TextCase{"negative", Mm3(-1500), 2, "-1,50"}, TextCase{"negative_half", Mm3(-500), 0, "-1"},
        TextCase{"no_previous_step", Mm3(-1), 2, "0,00"},
        // Six significant digits come first once they are fewer than the places.
        TextCase{"six_digits", Mm3Hundredths(123456789), 2, "1234,57"},
        TextCase{"six_digits_large", Mm3(123456789LL * 1000), 2, "123457000,00"},
        TextCase{"places_three", Mm3Hundredths(44751432), 3, "447,514"},
        TextCase{"places_eighteen", Mm3Hundredths(44751432), 18, "447,514000000000000000"},
        TextCase{"places_beyond_eighteen", Mm3Hundredths(44751432), 40, "447,514000000000000000"},
        TextCase{"places_negative", Mm3Hundredths(44751432), -3, "448"},
        TextCase{"tiny", Real48::fromBytes({1, 0, 0, 0, 0, 0}), 2, "0,00"},
        TextCase{"largest", Real48::fromBytes({255, 0xff, 0xff, 0xff, 0xff, 0x7f}), 0,
                 "170141000000000000000000000000000000"}),
    [](const testing::TestParamInfo<TextCase>& info) { return info.param.name; });

// These values go to FixedText directly as Extended, since Real48 has no encoding for infinity or
// NaN. With the exponent 0x7fff, the top mantissa bit alone means infinity; the next bit set as
// well makes it a NaN.
TEST(FixedText, NonFiniteValues) {
    EXPECT_EQ(FixedText(Extended::fromBits(false, 0x7fff, 1ull << 63), 2), "INF");
    EXPECT_EQ(FixedText(Extended::fromBits(true, 0x7fff, 1ull << 63), 2), "-INF");
    EXPECT_EQ(FixedText(Extended::fromBits(false, 0x7fff, 3ull << 62), 2), "NAN");
}

// The start counts as a completed step 0: Phase is 3, so the next AdvanceModel opens step 1 with
// phase 1. The height is the volume times 0.0001, here 1000000 mm³ to 100 mm.
TEST(TransferModel, StartSituation) {
    const SimulationState s = StartOfRun({1000, 0, 50, 45});
    EXPECT_EQ(s.V1, Extended::fromInt(1000000));
    EXPECT_TRUE(s.V2.isZero());
    EXPECT_EQ(s.H1, Extended::fromInt(100));
    EXPECT_TRUE(s.H2.isZero());
    // The comparison is exact, so the expected value is built in extended precision and rounded to
    // Real48 once at the end. It is 2500 x pi x 100, about 785398 mm³.
    EXPECT_EQ(s.VS1, Real48((Extended::fromInt(2500) * constants::pi()) * Extended::fromInt(100)));
    EXPECT_TRUE(s.VS2.isZero());
    // -1 marks that no earlier step exists, a value no real volume can take. Its text at two
    // places is still 0,00, the same as that of an empty tub.
    EXPECT_EQ(s.PrevV1, Extended::fromInt(-1));
    EXPECT_EQ(s.PrevV2, Extended::fromInt(-1));
    EXPECT_EQ(s.StepNo, 0);
    EXPECT_EQ(s.Phase, 3);
    EXPECT_TRUE(s.NeedsInit);
}

// One step takes three AdvanceModel calls: fill the pipettes, lift them out, empty each into the
// other tub. StepNo rises in the first phase and stays for the other two.
TEST(TransferModel, FirstStepOfTheDefaults) {
    SimulationState s = StartOfRun({1000, 0, 50, 45});
    AdvanceModel(s);
    EXPECT_EQ(s.Phase, 1);
    EXPECT_EQ(s.StepNo, 1);
    EXPECT_EQ(VolumeText(s.VS1, 2), "785,40");
    EXPECT_TRUE(s.VS2.isZero());
    EXPECT_EQ(VolumeText(s.V1, 2), "1000,00"); // the pipettes still stand in the liquid

    AdvanceModel(s);
    EXPECT_EQ(s.Phase, 2);
    EXPECT_EQ(s.StepNo, 1);
    // Lifting the pipette takes its content out of the tub: 1000,00 - 785,40 = 214,60. Tub 2
    // receives it only in the next phase.
    EXPECT_EQ(VolumeText(s.V1, 2), "214,60");
    // The height comes from the volume already rounded to Real48, so the expected value must start
    // from the stored V1 for an exact match.
    EXPECT_EQ(s.H1, Real48(Extended(s.V1) * constants::tenThousandth()));

    AdvanceModel(s);
    EXPECT_EQ(s.Phase, 3);
    EXPECT_EQ(VolumeText(s.V1, 2), "214,60");
    EXPECT_EQ(VolumeText(s.V2, 2), "785,40");
    EXPECT_TRUE(s.VS1.isZero());
    EXPECT_TRUE(s.VS2.isZero());
    EXPECT_EQ(s.H2, Real48(Extended(s.V2) * constants::tenThousandth()));
    // With no previous step the first step cannot pass.
    EXPECT_FALSE(EquilibriumTest(s, 2));
}

// The bound is a billionth of the total, 0.0008 mm³, which leaves room for Real48 rounding over 40
// steps but not for a lost transfer.
TEST(TransferModel, PhasesConserveTheLiquid) {
    SimulationState s = StartOfRun({500, 300, 5, 20});
    const double total = 800000;
    for (int phase = 0; phase < 3 * 40; ++phase) {
        AdvanceModel(s);
        double sum = s.V1.toDouble() + s.V2.toDouble();
        // Only after phase 2 is the pipettes' liquid outside both tubs. After phase 1 it is still
        // part of V1 and V2, so adding it there would count it twice.
        if (s.Phase == 2)
            sum += s.VS1.toDouble() + s.VS2.toDouble();
        ASSERT_NEAR(sum, total, total * 1e-9)
            << "phase " << int(s.Phase) << " of step " << s.StepNo;
    }
}

TEST(TransferModel, OtherPhaseValuesDoNothing) {
    SimulationState s = StartOfRun({1000, 0, 50, 45});
    s.Phase = 0;
    const SimulationState before = s;
    AdvanceModel(s);
    EXPECT_EQ(s.StepNo, before.StepNo);
    EXPECT_EQ(s.V1, before.V1);
    // A phase that never advances must not keep the run looping: it returns false and leaves the
    // step number alone.
    EXPECT_FALSE(RunToEquilibrium(s, 2));
    EXPECT_EQ(s.StepNo, before.StepNo);
}

// Null v1 and v2 mean that only the step count and the final phase are checked.
struct RunCase {
    const char* name;
    RunParameters parameters;
    std::int32_t decimals;
    std::int32_t steps;
    const char* v1;
    const char* v2;
};

class RunExampleTest : public testing::TestWithParam<RunCase> {};

TEST_P(RunExampleTest, EndsAtItsStep) {
    const RunCase& c = GetParam();
    SimulationState s = StartOfRun(c.parameters);
    EXPECT_TRUE(RunToEquilibrium(s, c.decimals));
    EXPECT_EQ(s.StepNo, c.steps);
    EXPECT_EQ(s.Phase, 3);
    if (c.v1 != nullptr) {
        EXPECT_EQ(VolumeText(s.V1, c.decimals), c.v1);
        EXPECT_EQ(VolumeText(s.V2, c.decimals), c.v2);
    }
}

// Fewer decimals do not always end a run sooner: the defaults take 12 steps at one place but 13 at
// none, because the rounded texts are compared. A slow run may also stop short of its limit, as
// 752,89 does against 800 x 400 / 425 = 752,94.
INSTANTIATE_TEST_SUITE_P(
    Examples, RunExampleTest,
    testing::Values(RunCase{"defaults", {1000, 0, 50, 45}, 2, 16, "447,51", "552,49"},
                    RunCase{"defaults_d1", {1000, 0, 50, 45}, 1, 12, nullptr, nullptr},
                    RunCase{"defaults_d0", {1000, 0, 50, 45}, 0, 13, nullptr, nullptr},
                    RunCase{"r20_25", {1000, 0, 20, 25}, 2, 27, "609,77", "390,23"},
                    RunCase{"r20_20", {1000, 0, 20, 20}, 2, 37, nullptr, nullptr},
                    RunCase{"r20_10", {1000, 0, 20, 10}, 2, 60, nullptr, nullptr},
                    RunCase{"r50_50", {1000, 0, 50, 50}, 2, 22, nullptr, nullptr},
                    RunCase{"v500_300", {500, 300, 5, 20}, 2, 60, "752,89", "47,11"},
                    RunCase{"r5_5", {1000, 0, 5, 5}, 2, 432, nullptr, nullptr}),
    [](const testing::TestParamInfo<RunCase>& info) { return info.param.name; });

// With equal radii the 1001 ml tend to 500.5 ml in each tub, exactly where whole millilitres round
// up or down. The volumes swing around that value, so the texts keep changing and the run ends
// unsettled.
TEST(TransferModel, CycleAcrossARoundingBoundaryEndsAtTheStepLimit) {
    SimulationState s = StartOfRun({1000, 1, 45, 45});
    EXPECT_FALSE(RunToEquilibrium(s, 0));
    EXPECT_EQ(s.StepNo, kStepLimit);
    EXPECT_EQ(s.Phase, 3);
}

struct JudgeCase {
    const char* name;
    bool settled; // the volume texts equal those of the step before
    std::int32_t step;
    std::int32_t lastStep;
    StepOutcome outcome;
};

class JudgeCompletedStepTest : public testing::TestWithParam<JudgeCase> {};

// The state is set by hand rather than run. Tub 2 matches its previous value in each case, so an
// unsettled case also shows that one tub alone is not enough.
TEST_P(JudgeCompletedStepTest, EquilibriumFirstThenTheBound) {
    const JudgeCase& c = GetParam();
    SimulationState s = StartOfRun({1000, 0, 50, 45});
    s.StepNo = c.step;
    // -1 reads as 0,00 at two places, which differs from the 1000,00 of V1, so the step counts as
    // unsettled.
    s.PrevV1 = c.settled ? s.V1 : Real48::fromInt(-1);
    s.PrevV2 = s.V2;
    EXPECT_EQ(JudgeCompletedStep(s, 2, c.lastStep), c.outcome);
}

// Equilibrium wins even at step 999, the highest step allowed. A caller may set an earlier last
// step such as 16, but 2000 does not extend the run beyond 999.
INSTANTIATE_TEST_SUITE_P(
    Cases, JudgeCompletedStepTest,
    testing::Values(
        JudgeCase{"settled", true, 16, kStepLimit, StepOutcome::Equilibrium},
        JudgeCase{"settled_at_the_bound", true, 999, kStepLimit, StepOutcome::Equilibrium},
        JudgeCase{"before_the_bound", false, 998, kStepLimit, StepOutcome::GoesOn},
        JudgeCase{"at_the_bound", false, 999, kStepLimit, StepOutcome::StepLimit},
        JudgeCase{"at_its_last_step", false, 16, 16, StepOutcome::StepLimit},
        JudgeCase{"a_later_last_step_is_capped", false, 999, 2000, StepOutcome::StepLimit}),
    [](const testing::TestParamInfo<JudgeCase>& info) { return info.param.name; });

// Tub 1 gains liquid throughout, so its final volume is also the maximum. The limit is 1999 x 900
// / 925, about 1944.97 ml, but the run settles at 1944 once a step no longer changes the whole
// millilitres.
TEST(TransferModel, MaxVolumeFollowsTheLargestTub) {
    SimulationState s = StartOfRun({1000, 999, 5, 30});
    RunToEquilibrium(s, 0);
    EXPECT_EQ(VolumeText(s.MaxVolume, 0), "1944");
    EXPECT_EQ(VolumeText(s.MaxVolume, 0), VolumeText(s.V1, 0));
}

struct ReferenceRun {
    RunParameters parameters;
    std::int32_t decimals = 0;
    std::int32_t steps = 0;
    std::string v1, v2, max;
};

// A file that cannot be opened gives an empty list, not an error here; the test using the list
// asserts that it is not empty.
std::vector<ReferenceRun> ReadReferenceRuns() {
    std::ifstream in(std::string(LUMTARIS_TEST_DATA) + "/equilibrium.tsv");
    std::vector<ReferenceRun> runs;
    std::string line;
    std::getline(in, line); // header
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        ReferenceRun r;
        // The order of extraction is the column order of the table. The volumes are read as
        // strings, so their decimal commas stay as written and can be compared with VolumeText
        // directly.
        fields >> r.parameters.v1Ml >> r.parameters.v2Ml >> r.parameters.rs1Mm >>
            r.parameters.rs2Mm >> r.decimals >> r.steps >> r.v1 >> r.v2 >> r.max;
        // A blank or incomplete line fails an extraction and is not added.
        if (fields)
            runs.push_back(r);
    }
    return runs;
}

TEST(ReferenceRuns, EveryRowEndsAtItsStepWithItsTexts) {
    const std::vector<ReferenceRun> runs = ReadReferenceRuns();
    ASSERT_FALSE(runs.empty());
    for (const ReferenceRun& r : runs) {
        SCOPED_TRACE(testing::Message() << r.parameters.v1Ml << " / " << r.parameters.v2Ml
                                        << " ml, " << r.parameters.rs1Mm << " / "
                                        << r.parameters.rs2Mm << " mm, D=" << r.decimals);
        const RunRecord run = ComputeRun(r.parameters, r.decimals);
        EXPECT_EQ(run.steps.back().step, r.steps);
        // A row whose step count equals the limit stands for a run that did not settle.
        EXPECT_EQ(run.reachedEquilibrium, r.steps < kStepLimit);
        EXPECT_EQ(VolumeText(run.steps.back().V1, r.decimals), r.v1);
        EXPECT_EQ(VolumeText(run.steps.back().V2, r.decimals), r.v2);
        EXPECT_EQ(VolumeText(run.maxVolume, r.decimals), r.max);
    }
}

// The 17 records are the start plus 16 steps. The start line leaves the pipette columns blank. At
// step 16 both pipettes carry 351,48 ml, so the exchange cancels out.
TEST(RunTable, DefaultRun) {
    const RunRecord run = ComputeRun({1000, 0, 50, 45}, 2);
    ASSERT_EQ(run.steps.size(), 17u);
    EXPECT_TRUE(run.reachedEquilibrium);
    EXPECT_EQ(RunTableHeader(), "Schritt;V1 (ml);V2 (ml);VS1 (ml);VS2 (ml)");
    EXPECT_EQ(RunTableLine(run.steps[0], 2), "0;1000,00;0,00;;");
    // The pipette columns show what was carried during the step, although the state itself has VS1
    // and VS2 at zero once the step is complete.
    EXPECT_EQ(RunTableLine(run.steps[1], 2), "1;214,60;785,40;785,40;0,00");
    EXPECT_EQ(RunTableLine(run.steps[16], 2), "16;447,51;552,49;351,48;351,48");
    for (std::size_t i = 0; i < run.steps.size(); ++i)
        EXPECT_EQ(run.steps[i].step, static_cast<std::int32_t>(i));
}

TEST(RunTable, LineTakesOneStepsValues) {
    EXPECT_EQ(RunTableLine(3, Mm3(2500), Mm3(0), Mm3(125), Mm3(40), 1), "3;2,5;0,0;0,1;0,0");
    // Step 0 drops the pipette values even when they are passed in and not zero.
    EXPECT_EQ(RunTableLine(0, Mm3(2500), Mm3(0), Mm3(125), Mm3(40), 0), "0;3;0;;");
}

// Identical parameters are reported before missing liquid, so two empty tubs with equal radii get
// the first text. A difference in either the volumes or the radii is enough to pass that check.
TEST(ParameterCheck, RefusesIdenticalParametersAndEmptyTubs) {
    const Real48 full = Mm3(1000000), empty = Mm3(0), r45 = Mm3(45), r50 = Mm3(50);
    EXPECT_EQ(ParameterFault(full, full, r45, r45), kIdenticalParametersText);
    EXPECT_EQ(ParameterFault(empty, empty, r45, r45), kIdenticalParametersText);
    EXPECT_EQ(ParameterFault(empty, empty, r50, r45), kNoLiquidText);
    EXPECT_EQ(ParameterFault(full, full, r50, r45), std::nullopt);
    EXPECT_EQ(ParameterFault(full, empty, r45, r45), std::nullopt);
    // The comparison is exact: volumes a last bit apart are different.
    const Real48 nextToFull = Real48::fromBytes({148, 1, 0, 0, 0x24, 0x74});
    // The lowest mantissa bit of 1000000 is worth 2^-20 mm³, about a millionth, far below what any
    // volume text shows.
    EXPECT_EQ(ParameterFault(full, nextToFull, r45, r45), std::nullopt);
    SimulationState s = StartOfRun({0, 0, 5, 10});
    EXPECT_EQ(ParameterFault(s), kNoLiquidText);
}

} // namespace
} // namespace lumtaris
