// SPDX-License-Identifier: GPL-3.0-or-later
// The record the engine hands its front ends after every change: the
// readouts as the first page shows them, the scene's captions, the diagram's
// banner, the run buttons and the table's new rows.
#include "FakePorts.h"
#include "simulation/core/TransferModel.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace lumtaris::test {
namespace {

// The last record handed over with `what`.
const RunDisplay& Last(const FakeWindow& window, RunHappening what) {
    const auto it = std::find_if(window.displays.rbegin(), window.displays.rend(),
                                 [what](const RunDisplay& d) { return d.happened == what; });
    if (it == window.displays.rend())
        throw std::logic_error("no such notice");
    return *it;
}

std::vector<std::string> Readouts(const RunDisplay& d) {
    const ReadoutTexts& r = d.readouts;
    return {r.v1, r.v2, r.vs1, r.vs2, r.step, r.planned, r.phase};
}

std::vector<std::string> Rows(const RunDisplay& d) {
    std::vector<std::string> rows;
    for (const StepRecord& r : d.rowsAdded)
        rows.push_back(std::to_string(r.step) + " " + VolumeText(r.V1, 2) + " " +
                       VolumeText(r.V2, 2) + " " + VolumeText(r.VS1, 2) + " " +
                       VolumeText(r.VS2, 2));
    return rows;
}

// Single steps until the run ends, a new run started through the dialog.
void RunToItsEnd(RunFixture& f) {
    f.answerDialogNew();
    do
        f.run.Handschaltung_BtClick();
    while (!f.state.NeedsInit);
}

TEST(RunDisplay, TheStartShowsTheRunLaidOut) {
    RunFixture f;
    const RunDisplay& d = f.run.Display();
    EXPECT_EQ(Readouts(d), (std::vector<std::string>{"1000,00", "   0,00", "   0,00", "   0,00",
                                                     "  0", " 16", "Startsituation"}));
    EXPECT_EQ(d.banner, "");
    EXPECT_TRUE(d.buttons.inputsEnabled);
    EXPECT_FALSE(d.buttons.abortEnabled);
    EXPECT_EQ(d.abortQuestion, "Simulationsdurchlauf wirklich abbrechen ?");
    // The program's start stands halted: the picture is the start's.
    ASSERT_EQ(d.scene.start.size(), 8u);
    EXPECT_EQ(d.scene.start[0].place, CaptionPlace::StartTitle);
    EXPECT_EQ(d.scene.start[0].text, "    Startsituation   ");
    EXPECT_EQ(d.scene.start[4].text, "Radius = 45 mm");
    EXPECT_TRUE(d.scene.phase.empty());
    const RunDisplay& ready = Last(f.window, RunHappening::StartUpRunReady);
    EXPECT_TRUE(ready.tableAnew);
    EXPECT_EQ(Rows(ready), std::vector<std::string>{"0 1000,00 0,00 0,00 0,00"});

    f.window.upDownPosition = 500;
    f.run.ShowStoppedInterval();
    EXPECT_EQ(f.window.timerInterval, 500);
    EXPECT_EQ(f.run.Display().buttons.automatikCaption, "Automatik alle 500 ms");
}

TEST(RunDisplay, EachPhaseOfTheFirstStep) {
    RunFixture f;
    f.answerDialogNew();
    f.run.Handschaltung_BtClick();
    const RunDisplay& started = Last(f.window, RunHappening::RunStarted);
    EXPECT_TRUE(started.tableAnew);
    EXPECT_EQ(Rows(started), std::vector<std::string>{"0 1000,00 0,00 0,00 0,00"});
    const RunDisplay& dipped = Last(f.window, RunHappening::PhaseDone);
    EXPECT_EQ(Readouts(dipped),
              (std::vector<std::string>{"1000,00", "   0,00", " 785,40", "   0,00", "  1", " 16",
                                        "  Eintauchen"}));
    EXPECT_TRUE(dipped.rowsAdded.empty());
    EXPECT_FALSE(dipped.buttons.inputsEnabled);
    EXPECT_TRUE(dipped.buttons.abortEnabled);
    EXPECT_TRUE(dipped.scene.start.empty());
    ASSERT_FALSE(dipped.scene.phase.empty());
    EXPECT_EQ(dipped.scene.phase[0].text, "      Eintauchen     ");

    f.run.Handschaltung_BtClick();
    EXPECT_EQ(Readouts(Last(f.window, RunHappening::PhaseDone)),
              (std::vector<std::string>{" 214,60", "   0,00", " 785,40", "   0,00", "  1", " 16",
                                        " Nach Anheben"}));
    f.run.Handschaltung_BtClick();
    const RunDisplay& emptied = Last(f.window, RunHappening::PhaseDone);
    // The emptying clears the pipettes; the row keeps what they carried.
    EXPECT_EQ(Readouts(emptied),
              (std::vector<std::string>{" 214,60", " 785,40", "   0,00", "   0,00", "  1", " 16",
                                        " Nach Umfüllen"}));
    EXPECT_FALSE(emptied.tableAnew);
    EXPECT_EQ(Rows(emptied), std::vector<std::string>{"1 214,60 785,40 785,40 0,00"});
    EXPECT_EQ(emptied.scene.phase.back().text, "Radius = 45 mm");
}

struct EndCase {
    const char* v1;
    const char* rs2;
    std::int32_t decimals;
    const char* planned;
    const char* banner;
    const char* phase;
};

class RunDisplayEnd : public testing::TestWithParam<EndCase> {};

TEST_P(RunDisplayEnd, SaysHowTheRunEnded) {
    const EndCase& c = GetParam();
    RunFixture f;
    f.window.inputs[ParameterInput::V1] = c.v1;
    f.window.inputs[ParameterInput::RS2] = c.rs2;
    f.options.Nachkommastellen = c.decimals;
    f.run.ResetToStart();
    f.run.PrepareRun();
    EXPECT_EQ(f.run.Display().readouts.planned, c.planned);
    RunToItsEnd(f);
    const RunDisplay& end = Last(f.window, RunHappening::RunEnded);
    EXPECT_EQ(end.banner, c.banner);
    EXPECT_EQ(end.readouts.phase, c.phase);
    EXPECT_TRUE(end.buttons.inputsEnabled);
    EXPECT_FALSE(end.buttons.abortEnabled);
    EXPECT_EQ(end.buttons.automatikCaption, "Automatik alle 350 ms");
    // The next layout wipes the banner.
    f.run.PrepareRun();
    EXPECT_EQ(f.run.Display().banner, "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunDisplayEnd,
    testing::Values(EndCase{"1000", "45", 2, " 16", "Gleichgewicht erreicht ", " GG erreicht !"},
                    EndCase{"951", "50", 0, "---", "kein Gleichgewicht bis Schritt 999",
                            " kein GG !"}));

TEST(RunDisplay, AContinuationBlockEndsWithoutABanner) {
    RunFixture f;
    RunToItsEnd(f);
    f.answerDialogContinue("5");
    // The click replays the run and goes on with step 17; 14 clicks more
    // empty the pipettes of step 21, the block's last.
    for (int click = 0; click < 15; ++click)
        f.run.Handschaltung_BtClick();
    const RunDisplay& end = Last(f.window, RunHappening::RunEnded);
    EXPECT_EQ(end.ending, RunEnding::ContinuationBlock);
    EXPECT_EQ(end.banner, "");
    EXPECT_EQ(end.readouts.step, " 21");
}

TEST(RunDisplay, RefusedParametersAskForThemAndKeepThePlannedSteps) {
    RunFixture f;
    f.state.V2 = f.state.V1;
    f.state.RS2 = f.state.RS1;
    f.run.PrepareRun();
    EXPECT_EQ(f.run.Display().happened, RunHappening::ParametersRefused);
    EXPECT_EQ(f.run.Display().readouts.phase, "Parameter ?");
    EXPECT_EQ(f.run.Display().readouts.planned, " 16");
}

// The start situation takes an accepted input at once, with the tub's level
// and the pipette's first dip, before the run is laid out from the inputs.
TEST(RunDisplay, AnAcceptedInputSetsItsTubOrPipetteAtOnce) {
    RunFixture f;
    f.run.TakeVolume(2, 300);
    EXPECT_EQ(f.run.Display().happened, RunHappening::VolumeTaken);
    EXPECT_EQ(f.state.V2, Real48(WholeMlInMm3(300)));
    EXPECT_EQ(f.state.H2, LevelOf(f.state.V2));
    EXPECT_EQ(f.state.VS2, PipetteContent(Real48::fromInt(45), f.state.H2));
    f.run.TakeRadius(1, 20);
    EXPECT_EQ(f.state.RS1, Real48::fromInt(20));
    EXPECT_EQ(f.state.VS1, PipetteContent(Real48::fromInt(20), Real48::fromInt(100)));
    // At step 0 the pipettes show empty, whatever the record holds.
    EXPECT_EQ(Readouts(f.run.Display()),
              (std::vector<std::string>{"1000,00", " 300,00", "   0,00", "   0,00", "  0", " 16",
                                        "Startsituation"}));
}

// A language chosen since the volumes were last written (the page's setting)
// writes them anew, with its own separator, though the volumes stay.
TEST(RunDisplay, TheVolumesFollowALanguageChosenLater) {
    RunFixture f;
    texts::SetLanguage("en");
    f.run.TakeVolume(1, 1000);
    const std::string english = f.run.Display().readouts.v1;
    texts::SetLanguage("de");
    EXPECT_EQ(english, "1000.00");
    f.run.TakeVolume(1, 1000);
    EXPECT_EQ(f.run.Display().readouts.v1, "1000,00");
}

TEST(RunDisplay, ADisturbanceAddsItsRowAndShowsTheTubs) {
    RunFixture f;
    RunToItsEnd(f);
    ASSERT_TRUE(f.run.DisturbEquilibrium(1, 100));
    const RunDisplay& d = Last(f.window, RunHappening::DisturbanceApplied);
    ASSERT_EQ(d.rowsAdded.size(), 1u);
    EXPECT_TRUE(d.rowsAdded[0].isDisturbance());
    EXPECT_EQ(d.rowsAdded[0].step, 16);
    EXPECT_EQ(d.readouts.v1, " 547,51");
    EXPECT_EQ(d.scene.phase[0].text, "    Nach Umfüllen    ");
}

} // namespace
} // namespace lumtaris::test
