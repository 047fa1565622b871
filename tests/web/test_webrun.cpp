// SPDX-License-Identifier: GPL-3.0-or-later
// The run of the browser edition, natively: the same ends, tables and
// messages as the desktop's run and the calculator.
#include "simulation/core/ParameterCheck.h"
#include "simulation/core/RunTable.h"
#include "simulation/run/ContinuationControl.h"
#include "web/engine/WebRun.h"

#include <gtest/gtest.h>
#include <string>

namespace lumtaris::web {
namespace {

// Drives WebRun through the calls a page makes and compares its status, record, table and JSON
// with fixed texts and with ComputeRun, the calculator's result for the same parameters. Each test
// of a run starts with a fresh WebRun and calls Prepare before it steps, ticks or continues.
// PhasesToEnd steps first and asks afterwards, because a prepared or ended run is not Running and
// a plain while loop would take no step. Three phases make one step, so the count it returns is
// three times the steps taken. The last tests check free functions that answer the page's entry
// fields and lists, which need no run.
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
    // The braces hold the two volumes in ml and the two radii in mm; the second argument is the
    // number of decimals. An empty answer means the parameters were accepted.
    ASSERT_EQ(run.Prepare({1000, 0, 50, 45}, 2), "");
    EXPECT_EQ(run.Status(), RunStatus::Prepared);
    EXPECT_EQ(run.Record().PlannedSteps, 16);
    // 16 steps of three phases are 48 calls, so the run ends with the last phase of step 16 and
    // needs no further call to notice it.
    EXPECT_EQ(PhasesToEnd(run), 48);
    EXPECT_EQ(run.Status(), RunStatus::Equilibrium);
    // The whole text is compared, so a difference in rounding, padding or row order fails here.
    // Both sides need the same decimals, since these shape the numbers.
    EXPECT_EQ(run.TableText(), RunTableText(ComputeRun({1000, 0, 50, 45}, 2).steps, 2));
    // The state the page reads: texts of every number, the pipettes emptied.
    const std::string json = run.StateJson();
    // Only fragments are searched, so fields may be added or moved without breaking the test.
    // These texts carry no padding, unlike those under "readouts".
    EXPECT_NE(json.find("\"status\":\"equilibrium\""), std::string::npos);
    EXPECT_NE(json.find("\"readout\":\"equilibrium\""), std::string::npos);
    EXPECT_NE(json.find("\"v1Text\":\"447,51\""), std::string::npos);
    EXPECT_NE(json.find("\"vs1Text\":\"0,00\""), std::string::npos);
    EXPECT_NE(json.find("\"inputsEnabled\":true"), std::string::npos);
}

TEST(WebRun, ARunThatNeverSettlesEndsAtStep999WithoutEquilibrium) {
    WebRun run;
    ASSERT_EQ(run.Prepare({951, 0, 50, 50}, 0), "");
    PhasesToEnd(run);
    EXPECT_EQ(run.Status(), RunStatus::NoEquilibrium);
    // 999 is the last step a run may reach; without that limit the loop in PhasesToEnd would not
    // end for these parameters.
    EXPECT_EQ(run.Record().StepNo, 999);
    EXPECT_EQ(run.TableText(), RunTableText(ComputeRun({951, 0, 50, 50}, 0).steps, 0));
    // Even one more step would be step 1000, so the smallest continuation is refused, and the
    // refusal must leave the status as it was.
    EXPECT_EQ(run.Continue(1), kStepLimitMessage);
    EXPECT_EQ(run.Status(), RunStatus::NoEquilibrium);
}

// The desktop's "Schritte bis Gleichgewicht" for a run that never settles.
TEST(WebRun, ARunThatNeverSettlesShowsNoStepOfEquilibrium) {
    WebRun run;
    ASSERT_EQ(run.Prepare({1000, 1, 45, 45}, 0), "");
    // Already asked before the first phase: Prepare has to find out by itself that the run will
    // not settle, not only when step 999 is reached.
    EXPECT_EQ(run.Display().readouts.planned, "---");
    EXPECT_NE(run.StateJson().find("\"planned\":\"---\""), std::string::npos);
    PhasesToEnd(run);
    EXPECT_EQ(run.Status(), RunStatus::NoEquilibrium);
    EXPECT_EQ(run.Display().readouts.planned, "---");
}

TEST(WebRun, RefusedParametersAnswerEveryStepRequestWithTheirMessage) {
    WebRun run;
    ASSERT_EQ(run.Prepare({1000, 0, 50, 45}, 2), "");
    // Equal volumes with equal radii are refused. The next line is refused for another reason, and
    // its message must replace this one in all later answers.
    EXPECT_EQ(run.Prepare({500, 500, 20, 20}, 2), kIdenticalParametersText);
    EXPECT_EQ(run.Prepare({0, 0, 20, 25}, 2), kNoLiquidText);
    EXPECT_NE(run.StateJson().find("\"readout\":\"query\""), std::string::npos);
    EXPECT_EQ(run.StepPhase(), kNoLiquidText);
    EXPECT_EQ(run.ToggleAutomatic(), kNoLiquidText);
    // The refused calls must leave no trace: no step counted and no timer started, although both
    // were asked for.
    EXPECT_EQ(run.Record().StepNo, 0);
    EXPECT_FALSE(run.TimerEnabled());
    // Accepted parameters lift the refusal, so the same object steps again without being made
    // anew.
    ASSERT_EQ(run.Prepare({0, 100, 20, 25}, 2), "");
    EXPECT_EQ(run.StepPhase(), "");
    EXPECT_EQ(run.Record().StepNo, 1);
}

TEST(WebRun, AContinuationGoesOnWithoutTheTestAndAStepAfterTheEndStartsAnew) {
    WebRun run;
    ASSERT_EQ(run.Prepare({1000, 0, 50, 45}, 2), "");
    EXPECT_EQ(run.Continue(5), ""); // nothing to continue yet
    // The empty answer above does not mean that something was done: the status shows that the run
    // is still waiting for its first step.
    EXPECT_EQ(run.Status(), RunStatus::Prepared);
    PhasesToEnd(run);
    ASSERT_EQ(run.Continue(10), "");
    EXPECT_EQ(run.Status(), RunStatus::Running);
    // Continue only plans; the step number stays at 16 until the next phase. The plan becomes 16 +
    // 10 = 26.
    EXPECT_EQ(run.Record().StepNo, 16);
    EXPECT_EQ(run.Record().PlannedSteps, 26);
    // Ten more steps of three phases. The run passes through them without stopping at equilibrium,
    // so it ends as BlockDone, not as Equilibrium.
    EXPECT_EQ(PhasesToEnd(run), 30);
    EXPECT_EQ(run.Status(), RunStatus::BlockDone);
    EXPECT_EQ(run.Record().StepNo, 26);
    // Rows 0 to 26, since the start situation has a row of its own.
    EXPECT_EQ(run.Steps().size(), 27u);
    // The continued table begins with the table of the run to equilibrium.
    const RunRecord planned = ComputeRun({1000, 0, 50, 45}, 2);
    // rfind with position 0 looks at the start only, so a result of 0 means that the text begins
    // with the planned table.
    EXPECT_EQ(run.TableText().rfind(RunTableText(planned.steps, 2), 0), 0u);
    // This one call both begins the new run and does the first phase of step 1. The row of step 1
    // comes with its third phase, so the table holds just row 0 again and the plan is back at 16.
    EXPECT_EQ(run.StepPhase(), "");
    EXPECT_EQ(run.Status(), RunStatus::Running);
    EXPECT_EQ(run.Record().StepNo, 1);
    EXPECT_EQ(run.Record().PlannedSteps, 16);
    EXPECT_EQ(run.Steps().size(), 1u);
}

TEST(WebRun, ContinuationsStopShortOfStep1000) {
    WebRun run;
    ASSERT_EQ(run.Prepare({1000, 0, 50, 45}, 2), "");
    PhasesToEnd(run);
    // From step 16, nine times 100 gives 916, and 50 and 30 more give 996, close enough to the
    // limit to try both sides of it.
    for (const int steps : {100, 100, 100, 100, 100, 100, 100, 100, 100, 50, 30}) {
        ASSERT_EQ(run.Continue(steps), "");
        PhasesToEnd(run);
    }
    EXPECT_EQ(run.Record().StepNo, 996);
    // 996 + 4 would be step 1000 and is refused; 996 + 3 is step 999 and is accepted.
    EXPECT_EQ(run.Continue(4), kStepLimitMessage);
    EXPECT_EQ(run.Status(), RunStatus::BlockDone);
    EXPECT_EQ(run.Continue(3), "");
    PhasesToEnd(run);
    EXPECT_EQ(run.Record().StepNo, 999);
    // Only the dialog's entries are offered.
    EXPECT_EQ(run.Continue(11), "");
    // 11 lies between the entries 10 and 15. It gets an empty answer and not the limit's message,
    // although 999 + 11 is beyond the limit, so the entry is checked before the limit.
    EXPECT_EQ(run.Record().StepNo, 999);
}

TEST(WebRun, TheAutomaticRunFollowsItsTimerAndTheAbortItsAnswer) {
    WebRun run;
    ASSERT_EQ(run.Prepare({1000, 0, 50, 45}, 2), "");
    EXPECT_EQ(run.ToggleAutomatic(), "");
    EXPECT_TRUE(run.TimerEnabled());
    EXPECT_NE(run.StateJson().find("Stopp (T = 350 ms)"), std::string::npos);
    // A tick does one phase, so after two ticks the run stands in phase 2 of step 1.
    run.Tick();
    run.Tick();
    EXPECT_EQ(run.Record().StepNo, 1);
    // The argument is the answer to the abort question: with false the timer and the phase stay as
    // they are, with true the run goes back to its prepared state.
    run.Abort(false);
    EXPECT_TRUE(run.TimerEnabled());
    EXPECT_EQ(run.Record().Phase, 2);
    run.Abort(true);
    EXPECT_FALSE(run.TimerEnabled());
    EXPECT_EQ(run.Status(), RunStatus::Prepared);
    EXPECT_EQ(run.Record().StepNo, 0);
    // The interval moves by the spinner's steps.
    for (int i = 0; i < 3; ++i)
        run.ChangeInterval(+1);
    // Below 500 a click moves by 50: 350, 400, 450, 500. From 500 upwards it moves by 100, so the
    // next click gives 600.
    EXPECT_EQ(run.TimerInterval(), 500);
    run.ChangeInterval(+1);
    EXPECT_EQ(run.TimerInterval(), 600);
    for (int i = 0; i < 40; ++i)
        run.ChangeInterval(-1);
    // Forty clicks are far more than the way down from 600 needs, which shows that the interval
    // stops at its lower bound.
    EXPECT_EQ(run.TimerInterval(), 50);
}

bool Has(const std::string& json, const std::string& part) {
    return json.find(part) != std::string::npos;
}

// The page reads the engine's record: the readouts as the desktop shows
// them, the scene's captions, the banner, the question, and what the last
// call did with the table.
TEST(WebRun, TheStateCarriesTheEnginesRecordAndWhatTheCallDid) {
    WebRun run;
    ASSERT_EQ(run.Prepare({1000, 0, 50, 45}, 2), "");
    std::string json = run.StateJson();
    // The readouts are padded to a fixed width, seven characters for volumes and three for steps,
    // so the spaces in these texts belong to the result.
    EXPECT_TRUE(Has(json, "\"readouts\":{\"v1\":\"1000,00\",\"v2\":\"   0,00\",\"vs1\":\"   0,00\","
                          "\"vs2\":\"   0,00\",\"step\":\"  0\",\"planned\":\" 16\","
                          "\"phase\":\"Startsituation\"}"))
        << json;
    EXPECT_TRUE(Has(json, "\"start\":[{\"place\":\"startTitle\",\"colour\":\"black\","
                          "\"text\":\"    Startsituation   \"}"));
    EXPECT_TRUE(Has(json, "\"abortQuestion\":\"Simulationsdurchlauf wirklich abbrechen ?\""));
    EXPECT_TRUE(Has(json, "\"automatikCaption\":\"Automatik alle 350 ms\""));

    run.StepPhase();
    json = run.StateJson();
    // The order counts: the first phase call starts the run before it does the phase, and the page
    // gets these events in the order they happened.
    EXPECT_TRUE(Has(json, "\"happened\":[\"startShown\",\"runPlanned\",\"runStarted\","
                          "\"inputsEnabled\",\"abortEnabled\",\"phaseDone\"]"))
        << json;
    // The first call sets up a new table with the start row. The third call below ends step 1 and
    // adds just that row, with tableAnew false so that the page keeps the rows it has.
    EXPECT_TRUE(Has(json, "\"tableAnew\":true,\"rowsAdded\":[{\"step\":0,"));
    EXPECT_TRUE(Has(json, "\"phase\":[{\"place\":\"title\",\"colour\":\"fuchsia\","
                          "\"text\":\"      Eintauchen     \"}"));
    run.StepPhase();
    run.StepPhase();
    json = run.StateJson();
    // The list covers the last call alone; the events of the run's start must not come back with a
    // later phase.
    EXPECT_TRUE(Has(json, "\"happened\":[\"phaseDone\"]"));
    EXPECT_TRUE(Has(json, "\"tableAnew\":false,\"rowsAdded\":[{\"step\":1,\"v1\":\"214,60\","));

    // Goes on from the end of step 1 to equilibrium, not from the beginning.
    run.RunToEnd();
    json = run.StateJson();
    EXPECT_TRUE(Has(json, "\"banner\":\"Gleichgewicht erreicht \""));
    EXPECT_TRUE(Has(json, "\"phase\":\" GG erreicht !\""));
}

// The name of the shown table tells every table apart and never comes from
// a text the inputs refused.
TEST(WebRun, TheTablesFileNameIsMadeFromTheShownRun) {
    // The lambdas capture nothing and so convert to plain function pointers; what a case needs
    // comes in through its WebRun.
    struct Case {
        const char* what;
        void (*act)(WebRun&);
        const char* name;
    };
    const Case cases[] = {
        {"prepared",
         [](WebRun& run) {
             run.Prepare({1000, 0, 50, 45}, 2);
         },
         "lumtaris-1000-0-50-45.csv"},
        {"ended",
         [](WebRun& run) {
             run.Prepare({1000, 0, 50, 45}, 2);
             run.RunToEnd();
         },
         "lumtaris-1000-0-50-45.csv"},
        {"other decimals",
         [](WebRun& run) {
             // The decimals enter the name as "-nk0" here, while the default of 2 adds nothing.
             run.Prepare({500, 300, 5, 20}, 0);
         },
         "lumtaris-500-300-5-20-nk0.csv"},
        {"refused after a run",
         [](WebRun& run) {
             run.Prepare({1000, 0, 50, 45}, 2);
             run.RunToEnd();
             // The refused parameters would give 500-500-20-20, but the table shown is still that
             // of the run before, and so is the name.
             run.Prepare({500, 500, 20, 20}, 2);
         },
         "lumtaris-1000-0-50-45.csv"},
        {"under way",
         [](WebRun& run) {
             run.Prepare({1000, 0, 50, 45}, 2);
             // Seven phases are two whole steps and the first phase of the third, so the table
             // ends with row 2 and the name with "bis2".
             for (int i = 0; i < 7; ++i)
                 run.StepPhase();
         },
         "lumtaris-1000-0-50-45-bis2.csv"},
        {"continued",
         [](WebRun& run) {
             run.Prepare({1000, 0, 50, 45}, 2);
             run.RunToEnd();
             // 16 + 10 = 26. The suffix sets this table apart from the one that stops at
             // equilibrium, which has none.
             run.Continue(10);
             run.RunToEnd();
         },
         "lumtaris-1000-0-50-45-bis26.csv"},
        {"continued, then started anew",
         [](WebRun& run) {
             run.Prepare({1000, 0, 50, 45}, 2);
             run.RunToEnd();
             run.Continue(10);
             run.RunToEnd();
             // The block is done, so this second call starts a new run and takes it to
             // equilibrium; the suffix of the continuation has to go.
             run.RunToEnd();
         },
         "lumtaris-1000-0-50-45.csv"},
        {"disturbed twice",
         [](WebRun& run) {
             // Each disturbance adds the tub's number and the signed amount, in the order they
             // were made.
             run.Prepare({1000, 0, 50, 45}, 2);
             run.RunToEnd();
             run.Disturb(1, 100);
             run.RunToEnd();
             run.Disturb(2, -50);
             run.RunToEnd();
         },
         "lumtaris-1000-0-50-45-w1+100-w2-50.csv"},
        {"disturbed, on its way",
         [](WebRun& run) {
             run.Prepare({1000, 0, 50, 45}, 2);
             run.RunToEnd();
             run.Disturb(1, 100);
             // Three phases make one step after the equilibrium at step 16, hence "bis17".
             run.StepPhase();
             run.StepPhase();
             run.StepPhase();
         },
         "lumtaris-1000-0-50-45-w1+100-bis17.csv"},
    };
    for (const Case& c : cases) {
        // A fresh object for each case, so that no run or disturbance of one case shows in the
        // name of the next.
        WebRun run;
        c.act(run);
        EXPECT_EQ(run.TableFileName(), c.name) << c.what;
        // The page takes the name from the state, so both ways to it must agree.
        EXPECT_NE(run.StateJson().find(std::string("\"tableFileName\":\"") + c.name + '"'),
                  std::string::npos)
            << c.what;
    }
}

// Ten disturbances of a thousand ml and the last step still make a name
// that every browser saves.
TEST(WebRun, TheLongestTableFileNameStaysShort) {
    WebRun run;
    ASSERT_EQ(run.Prepare({1000, 999, 50, 45}, 0), "");
    run.RunToEnd();
    for (int i = 0; i < 10; ++i) {
        // The tubs take turns: 1 + i % 2 gives 1, 2, 1, 2. Each run has to end before the next
        // disturbance, and ten is the most that are taken.
        ASSERT_TRUE(run.Disturb(1 + i % 2, 1000)) << i;
        run.RunToEnd();
    }
    run.Continue(100);
    run.StepPhase();
    // By the pattern above: 27 characters for the parameters with "-nk0", ten times 8 for
    // "-w1+1000", up to 7 for "-bis999" and 4 for ".csv" make 118.
    EXPECT_LE(run.TableFileName().size(), 128u) << run.TableFileName();
}

// The volume's exit check says what the desktop says, and quotes a text too
// long to read by its start.
TEST(WebRun, AVolumesMessageQuotesALongTextByItsStart) {
    const std::string digits(5000, '7');
    // 32 characters and the ellipsis. The forty nines below are still quoted whole, so a text is
    // not shortened as soon as it passes 32.
    const std::string quoted = std::string(32, '7') + "…";
    // keepText is true where the text is no integer at all, and false for a number out of range, a
    // missing one or a good one.
    struct Case {
        std::string text;
        std::string json;
    } cases[] = {
        {"500", R"({"fault":"","keepText":false})"},
        {"1.5e3", R"({"fault":"'1.5e3' ist kein gültiger Integerwert","keepText":true})"},
        {"1001", R"({"fault":")" + std::string(kVolumeOutOfRange) + R"(","keepText":false})"},
        {"", R"({"fault":")" + std::string(kVolumeMissing) + R"(","keepText":false})"},
        {std::string(40, '9'), "{\"fault\":\"'" + std::string(40, '9') +
                                   "' ist kein gültiger Integerwert\",\"keepText\":true}"},
        {digits,
         "{\"fault\":\"'" + quoted + "' ist kein gültiger Integerwert\",\"keepText\":true}"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VolumeEntryJson(c.text), c.json) << c.text.substr(0, 50);
    // A long text is cut between characters, never inside one.
    EXPECT_EQ(QuotedInMessage(std::string(31, '1') + "ä" + std::string(20, '1')),
              std::string(31, '1') + "ä…");
}

// The disturbance's amount takes what the desktop's spin box takes: whole ml
// with a sign, the page's minus sign too; the bounds are checked with the
// tub's content. What it refuses is named by its fault.
TEST(WebRun, TheDisturbanceAmountIsWholeMlWithASign) {
    // Amounts beyond an int stop at 2147483647 with either sign, so they still reach the check of
    // the bounds as a number. A lone sign counts as empty, one decimal separator with digits on
    // both sides as decimals, and digits of other scripts as not whole.
    struct Case {
        const char* text;
        std::string json;
    } cases[] = {
        {"100", R"({"ml":100})"},
        {"+100", R"({"ml":100})"},
        {" -50 ", R"({"ml":-50})"},
        {"0", R"({"ml":0})"},
        {"99999999999", R"({"ml":2147483647})"},
        {"-99999999999", R"({"ml":-2147483647})"},
        {"\u2212"
         "50",
         R"({"ml":-50})"},
        {"1,5", R"({"fault":"decimals"})"},
        {"12.5", R"({"fault":"decimals"})"},
        {"-0,5", R"({"fault":"decimals"})"},
        {"5.", R"({"fault":"notWhole"})"},
        {"1,5,3", R"({"fault":"notWhole"})"},
        {"0x10", R"({"fault":"notWhole"})"},
        {"1e2", R"({"fault":"notWhole"})"},
        {"+-5", R"({"fault":"notWhole"})"},
        {"-", R"({"fault":"empty"})"},
        {"", R"({"fault":"empty"})"},
        {"١٠", R"({"fault":"notWhole"})"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DisturbanceAmountJson(c.text), c.json) << c.text;
}

// What the page offers beside the run: the desktop's lists and bounds.
TEST(WebRun, TheFixedListsAreTheDesktops) {
    const std::string lists = ListsJson();
    EXPECT_TRUE(Has(lists, "\"readyMadeSets\":[{\"caption\":\"konvergierend\",\"v1\":\"1000\","
                           "\"v2\":\"0\",\"rs1\":\"20\",\"rs2\":\"25\"},"))
        << lists;
    EXPECT_TRUE(Has(lists, "{\"caption\":\"divergierend\",\"v1\":\"500\",\"v2\":\"300\","
                           "\"rs1\":\"5\",\"rs2\":\"20\"}]"));
    EXPECT_TRUE(Has(lists, "\"radii\":[\"5\",\"10\",\"15\",\"20\",\"25\",\"30\",\"35\",\"40\","
                           "\"45\",\"50\"]"));
    // These are the entries Continue accepts, so a change here also changes which continuations do
    // anything.
    EXPECT_TRUE(Has(lists, "\"continuationSteps\":[\"1\",\"2\",\"3\",\"4\",\"5\",\"6\",\"7\","
                           "\"8\",\"9\",\"10\",\"15\",\"20\",\"25\",\"30\",\"40\",\"50\",\"100\"],"
                           "\"preselectedSteps\":\"5\""));
    EXPECT_TRUE(Has(lists, "\"defaults\":{\"v1\":1000,\"v2\":0,\"rs1\":50,\"rs2\":45,"
                           "\"decimals\":2}"));
    // The same limits the tests above run into: 50 ms at the lower end, step 999 and ten
    // disturbances.
    EXPECT_TRUE(Has(lists, "\"bounds\":{\"volumeMl\":[0,1000],\"radiusMm\":[5,50],"
                           "\"decimals\":[0,2],\"intervalMs\":[50,9000],\"stepLimit\":999,"
                           "\"disturbanceMl\":[-1000,1000],\"disturbances\":10}"));
}

} // namespace
} // namespace lumtaris::web
