// SPDX-License-Identifier: GPL-3.0-or-later
// The lesson tools' figures of the browser edition, natively: the
// disturbance through run control against the calculator, K and the
// predicted equilibrium, and a prediction set against the run's end.
#include "simulation/core/RunTable.h"
#include "web/engine/WebLesson.h"
#include "web/engine/WebRun.h"

#include <gtest/gtest.h>
#include <string>

namespace lumtaris::web {
namespace {

bool Has(const std::string& json, const std::string& part) {
    return json.find(part) != std::string::npos;
}

std::string Lesson(const WebRun& run) {
    return LessonJson(run.Record(), run.Steps(), run.Decimals(), run.CanDisturb());
}

TEST(WebLesson, DisturbedRunsGiveTheCalculatorsTable) {
    WebRun run;
    ASSERT_EQ(run.Prepare({1000, 0, 50, 45}, 2), "");
    EXPECT_FALSE(run.CanDisturb());
    EXPECT_FALSE(run.Disturb(2, -300));
    run.RunToEnd();
    ASSERT_TRUE(run.CanDisturb());
    EXPECT_TRUE(Has(Lesson(run), "\"held1\":447,\"held2\":552"));
    // More than the tub holds is refused and changes nothing.
    EXPECT_FALSE(run.Disturb(2, -553));
    ASSERT_TRUE(run.Disturb(2, -300));
    EXPECT_FALSE(run.CanDisturb());
    run.RunToEnd();
    ASSERT_TRUE(run.Disturb(1, 250));
    run.RunToEnd();
    EXPECT_EQ(run.TableText(),
              RunTableText(ComputeRun({1000, 0, 50, 45}, 2, {{2, -300}, {1, 250}}).steps, 2));
    // The forecast goes piece by piece, one from each disturbance.
    const std::string lesson = Lesson(run);
    EXPECT_TRUE(Has(lesson, "{\"from\":0,\"v1Text\":\"447,51\",\"v2Text\":\"552,49\""));
    EXPECT_TRUE(Has(lesson, "\"name\":\"1000 / 0 ml, 50 / 45 mm + Störung\""));
    EXPECT_TRUE(Has(lesson, "\"disturbances\":2"));
    // The table's disturbance lines in the page's minus sign.
    EXPECT_TRUE(Has(run.RowsJson(0), "\"event\":\"Störung: Wanne 2 \u2212"
                                     "300 ml\""));
}

TEST(WebLesson, ConstantAndForecastOfTheSmallRatio) {
    WebRun run;
    ASSERT_EQ(run.Prepare({500, 300, 5, 20}, 0), "");
    const std::string lesson = Lesson(run);
    EXPECT_TRUE(Has(lesson, "\"k\":\"0,0625\",\"q\":\"0,600\""));
    EXPECT_TRUE(Has(lesson, "\"v1Text\":\"752,94\",\"v2Text\":\"47,06\""));
    EXPECT_TRUE(Has(lesson, "\"equilibriumStep\":0"));
}

// The rounded volumes stop changing at 748 / 52 ml, short of 752,94 / 47,06.
TEST(WebLesson, PredictionAgainstAnEndShortOfTheTruth) {
    WebRun run;
    ASSERT_EQ(run.Prepare({500, 300, 5, 20}, 0), "");
    run.RunToEnd();
    const std::string check =
        PredictionCheckJson(run.Record(), run.Steps(), run.Decimals(), {760, std::nullopt, 50});
    EXPECT_TRUE(Has(check, "\"v1\":{\"result\":\"748\",\"predicted\":true,\"prediction\":\"760\","
                           "\"deviation\":\"\u2212"
                           "12\"}"));
    EXPECT_TRUE(Has(check, "\"v2\":{\"result\":\"52\",\"predicted\":false}"));
    EXPECT_TRUE(Has(check, "\"step\":{\"result\":\"" + std::to_string(run.Record().StepNo) +
                               "\",\"predicted\":true"));
    EXPECT_TRUE(Has(check, "\"trueV1\":\"752,94\",\"trueV2\":\"47,06\",\"short\":true"));
    EXPECT_TRUE(Has(Lesson(run), "\"stoppedShort\":true"));
    // With two decimals the defaults end on their rounded truth.
    ASSERT_EQ(run.Prepare({1000, 0, 50, 45}, 2), "");
    run.RunToEnd();
    EXPECT_TRUE(
        Has(PredictionCheckJson(run.Record(), run.Steps(), run.Decimals(), {}), "\"short\":false"));
    EXPECT_TRUE(Has(Lesson(run), "\"stoppedShort\":false"));
}

// At no decimals 1000 / 0 ml, 10 / 5 mm stops at 219 / 781 ml, short of
// 200 / 800; before its end no run has stopped short.
TEST(WebLesson, ARunStopsShortOnlyAtItsEnd) {
    WebRun run;
    ASSERT_EQ(run.Prepare({1000, 0, 10, 5}, 0), "");
    EXPECT_TRUE(Has(Lesson(run), "\"stoppedShort\":false"));
    run.RunToEnd();
    EXPECT_EQ(VolumeText(run.Record().V1, 0), "219");
    EXPECT_TRUE(Has(Lesson(run), "\"stoppedShort\":true"));
    // A disturbance starts a new piece, short again only at its own end.
    ASSERT_TRUE(run.Disturb(1, 100));
    EXPECT_TRUE(Has(Lesson(run), "\"stoppedShort\":false"));
}

TEST(WebLesson, SignedDeviations) {
    EXPECT_EQ(SignedVolumeText(Extended::fromInt(48000), 0), "+48");
    // The page's minus sign, never the CSV's hyphen-minus.
    EXPECT_EQ(SignedVolumeText(Extended::fromInt(-4500), 2), "\u2212"
                                                             "4,50");
    EXPECT_EQ(SignedVolumeText(Extended::fromInt(0), 2), "0,00");
    EXPECT_EQ(SignedVolumeText(Extended::fromInt(-400), 0), "0");
}

} // namespace
} // namespace lumtaris::web
