// SPDX-License-Identifier: GPL-3.0-or-later
// The session's list of ended runs: newest first, at most eight, each named
// by its parameters and keeping its colour while others come and go.
#include "lessons/RunSession.h"
#include "tests/common/EndedRuns.h"

#include <QFile>
#include <QTest>

#include <set>

using namespace lumtaris;
using lumtaris::testing::Run;

// Feeds computed runs to a RunSession and reads them back through Runs(), whose front is the
// newest. Add makes a new entry for each call, while Record may instead renew the newest entry
// when the given run goes on from it. Names, numbers and colours are checked on the entries,
// changes by counting the callback. The last two tests leave the session aside: EquilibriumStep is
// held against a table of reference runs, and EquilibriumScan against EquilibriumStep. Each test
// builds its own objects, so their order does not matter.
class TestRunSession : public QObject {
    Q_OBJECT

private slots:
    void namesAndListTexts_data();
    void namesAndListTexts();
    void aDisturbedRunCountsTheEquilibriumAfterItsDisturbance();
    void newestFirstCappedAtEight();
    void coloursStayWithTheirRunsAndFreedOnesAreReused();
    void tickingAndRemovingTellTheListeners();
    void runsOfTheSameNameAreNumbered();
    void aRunThatGoesOnKeepsItsEntry();
    void equilibriumStepOfEveryReferenceRun();
    void aScanFollowingARunFindsItsEquilibriumStepAtEveryStep();
};

void TestRunSession::namesAndListTexts_data() {
    // Names and types of the columns have to match the QFETCH lines of namesAndListTexts, which Qt
    // Test calls once for each row added here.
    QTest::addColumn<int>("v1");
    QTest::addColumn<int>("v2");
    QTest::addColumn<int>("rs1");
    QTest::addColumn<int>("rs2");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("listText");
    QTest::addRow("defaults") << 1000 << 0 << 50 << 45 << 2
                              << "1000 / 0 ml, 50 / 45 mm: GG bei Schritt 16";
    QTest::addRow("catalyst 20/10")
        << 1000 << 0 << 20 << 10 << 2 << "1000 / 0 ml, 20 / 10 mm: GG bei Schritt 60";
    // No equilibrium is found for this run, so the text names step 999 as the end of the search.
    QTest::addRow("never settles")
        << 1000 << 1 << 45 << 45 << 0 << "1000 / 1 ml, 45 / 45 mm: kein GG bis Schritt 999";
}

void TestRunSession::namesAndListTexts() {
    QFETCH(int, v1);
    QFETCH(int, v2);
    QFETCH(int, rs1);
    QFETCH(int, rs2);
    QFETCH(int, decimals);
    QFETCH(QString, listText);
    const EndedRun run = Run({v1, v2, rs1, rs2}, decimals);
    QCOMPARE(run.parameters.v1Ml, v1);
    QCOMPARE(run.parameters.v2Ml, v2);
    QCOMPARE(run.parameters.rs1Mm, rs1);
    QCOMPARE(run.parameters.rs2Mm, rs2);
    QCOMPARE(QString::fromStdString(RunListText(run)), listText);
}

void TestRunSession::aDisturbedRunCountsTheEquilibriumAfterItsDisturbance() {
    // MakeEndedRun gets the steps but not the parameters they came from, so the radii are passed
    // in the state and have to match those given to ComputeRun.
    SimulationState state;
    state.RS1 = Real48::fromInt(50);
    state.RS2 = Real48::fromInt(45);
    // +100 ml into tub 1 at the equilibrium of step 16; the next is at 31.
    const EndedRun run = MakeEndedRun(ComputeRun({1000, 0, 50, 45}, 2, {{1, 100}}).steps, state, 2);
    QVERIFY(run.disturbed);
    QCOMPARE(QString::fromStdString(RunListText(run)),
             QStringLiteral("1000 / 0 ml, 50 / 45 mm + Störung: GG bei Schritt 31"));
}

void TestRunSession::newestFirstCappedAtEight() {
    RunSession session;
    // Ten runs, two more than the list holds.
    for (int v1 = 100; v1 <= 1000; v1 += 100)
        session.Add(Run({v1, 0, 50, 45}));
    QCOMPARE(session.Runs().size(), RunSession::kCapacity);
    QStringList names;
    for (const EndedRun& run : session.Runs())
        names << QString::fromStdString(RunName(run.parameters, run.disturbed));
    // The first two runs (100 and 200 ml) have been dropped.
    QCOMPARE(names, QStringList({"1000 / 0 ml, 50 / 45 mm", "900 / 0 ml, 50 / 45 mm",
                                 "800 / 0 ml, 50 / 45 mm", "700 / 0 ml, 50 / 45 mm",
                                 "600 / 0 ml, 50 / 45 mm", "500 / 0 ml, 50 / 45 mm",
                                 "400 / 0 ml, 50 / 45 mm", "300 / 0 ml, 50 / 45 mm"}));
    QCOMPARE(QString::fromStdString(RunName({1000, 0, 50, 45}, true)),
             QStringLiteral("1000 / 0 ml, 50 / 45 mm + Störung"));
}

void TestRunSession::coloursStayWithTheirRunsAndFreedOnesAreReused() {
    RunSession session;
    std::vector<std::uint64_t> ids;
    for (int i = 0; i < 8; ++i)
        ids.push_back(session.Add(Run({100 + i, 0, 50, 45})));
    std::set<int> colours;
    for (const EndedRun& run : session.Runs())
        colours.insert(run.colour);
    QCOMPARE(colours.size(), std::size_t(8));
    // The newest run holds the last colour given; removing the third oldest
    // frees its colour for the next run.
    const int thirdColour = session.Runs()[5].colour;
    // ids goes from oldest to newest, Runs() the other way: ids[2] of eight stands at index 7 - 2
    // = 5.
    session.Remove(ids[2]);
    session.Add(Run({500, 0, 50, 45}));
    QCOMPARE(session.Runs().front().colour, thirdColour);
    // A ninth run takes the colour of the oldest, which it pushes out.
    const int oldestColour = session.Runs().back().colour;
    // oldestColour was copied beforehand because this call drops the run it was read from.
    session.Add(Run({600, 0, 50, 45}));
    QCOMPARE(session.Runs().size(), std::size_t(8));
    QCOMPARE(session.Runs().front().colour, oldestColour);
}

void TestRunSession::tickingAndRemovingTellTheListeners() {
    RunSession session;
    int changes = 0;
    session.setChangedCallback([&] { ++changes; });
    const std::uint64_t first = session.Add(Run({1000, 0, 20, 10}));
    const std::uint64_t second = session.Add(Run({1000, 0, 40, 20}));
    // One call for each Add; both runs start out shown.
    QCOMPARE(changes, 2);
    QCOMPARE(session.ShownRuns().size(), std::size_t(2));
    session.SetShown(second, false);
    session.SetShown(second, false); // no change, no call
    QCOMPARE(changes, 3);
    QCOMPARE(session.ShownRuns().size(), std::size_t(1));
    QCOMPARE(session.ShownRuns().front()->id, first);
    session.Remove(first);
    // The id is gone by now, so nothing changes and the count stays at 4.
    session.Remove(first);
    QCOMPARE(changes, 4);
    // The run left over was unticked above: still in the list, but not among those shown.
    QVERIFY(session.ShownRuns().empty());
    QCOMPARE(session.Runs().size(), std::size_t(1));
}

void TestRunSession::runsOfTheSameNameAreNumbered() {
    RunSession session;
    const std::uint64_t first = session.Add(Run({1000, 0, 50, 45}));
    QCOMPARE(QString::fromStdString(session.Runs().front().label),
             QStringLiteral("1000 / 0 ml, 50 / 45 mm"));
    // A run of another name in between gets no number and does not affect the counting.
    session.Add(Run({1000, 0, 40, 20}));
    session.Add(Run({1000, 0, 50, 45}));
    QStringList labels;
    for (const EndedRun& run : session.Runs())
        labels << QString::fromStdString(RunListText(run));
    // Once a second run of the name arrives, the older one is numbered as well, although its label
    // was plain before.
    QCOMPARE(labels, QStringList({"1000 / 0 ml, 50 / 45 mm (2): GG bei Schritt 16",
                                  "1000 / 0 ml, 40 / 20 mm: GG bei Schritt 12",
                                  "1000 / 0 ml, 50 / 45 mm (1): GG bei Schritt 16"}));
    // Alone again, a run needs no number; a third takes the next one.
    session.Remove(first);
    QCOMPARE(QString::fromStdString(session.Runs().front().label),
             QStringLiteral("1000 / 0 ml, 50 / 45 mm"));
    // Numbers are not given out again: this is the second run of its name now in the list, but the
    // third added.
    session.Add(Run({1000, 0, 50, 45}));
    QCOMPARE(QString::fromStdString(session.Runs().front().label),
             QStringLiteral("1000 / 0 ml, 50 / 45 mm (3)"));
}

void TestRunSession::aRunThatGoesOnKeepsItsEntry() {
    RunSession session;
    int changes = 0;
    session.setChangedCallback([&] { ++changes; });
    SimulationState radii;
    radii.RS1 = Real48::fromInt(50);
    radii.RS2 = Real48::fromInt(45);
    // The parameters are the same each time, so two runs agree in their steps up to the point
    // where their disturbances differ. Record can tell from this that one goes on from the other.
    const auto ended = [&](const std::vector<DisturbanceRequest>& disturbances) {
        return MakeEndedRun(ComputeRun({1000, 0, 50, 45}, 2, disturbances).steps, radii, 2);
    };
    const std::uint64_t id = session.Record(ended({}));
    session.Record(Run({1000, 0, 40, 20}));
    session.SetShown(session.Runs().front().id, false);
    // Only the newest entry is gone on from: the same run again is a new one.
    const std::uint64_t again = session.Record(ended({}));
    QVERIFY(again != id);
    const int colour = session.Runs().front().colour;
    // Disturbed twice, each time to its new equilibrium, and continued.
    QCOMPARE(session.Record(ended({{1, 100}})), again);
    QCOMPARE(session.Record(ended({{1, 100}, {2, -200}})), again);
    EndedRun continued = ended({{1, 100}, {2, -200}});
    // A continuation in its simplest form: the last record once more, with the next step number.
    continued.steps.push_back(continued.steps.back());
    ++continued.steps.back().step;
    QCOMPARE(session.Record(continued), again);
    // The first undisturbed run, the 40 / 20 one and the one that went on.
    QCOMPARE(session.Runs().size(), std::size_t(3));
    const EndedRun& entry = session.Runs().front();
    QCOMPARE(entry.colour, colour);
    QVERIFY(entry.disturbed);
    QCOMPARE(entry.steps.size(), continued.steps.size());
    // No number here: with the disturbance its name differs from that of the first run.
    QCOMPARE(QString::fromStdString(entry.label),
             QStringLiteral("1000 / 0 ml, 50 / 45 mm + Störung"));
    // Two new runs and the unticking make 3, the repeated run 4, and going on from it three times
    // 7.
    QCOMPARE(changes, 7);
    // Other decimals make another run, even where its steps begin alike.
    QVERIFY(session.Record(MakeEndedRun(ComputeRun({1000, 0, 50, 45}, 3).steps, radii, 3)) !=
            again);
}

void TestRunSession::equilibriumStepOfEveryReferenceRun() {
    QFile table(QStringLiteral(LUMTARIS_TEST_DATA "/equilibrium.tsv"));
    QVERIFY(table.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList rows = QString::fromUtf8(table.readAll()).split('\n', Qt::SkipEmptyParts);
    // A header and at least one run; with less, the loop would check nothing and pass.
    QVERIFY(rows.size() > 1);
    for (const QString& row : rows.mid(1)) {
        const QStringList f = row.split('\t');
        QCOMPARE(f.size(), 9);
        // Columns 0 to 3 hold the parameters, 4 the decimals and 5 the expected step; the other
        // three are not read here.
        const RunParameters p{f[0].toInt(), f[1].toInt(), f[2].toInt(), f[3].toInt()};
        const int decimals = f[4].toInt();
        const int steps = f[5].toInt();
        const std::optional<std::int32_t> found =
            EquilibriumStep(ComputeRun(p, decimals).steps, decimals);
        // A step at the limit stands for a run that did not settle, for which nothing may be
        // found. The row is printed to tell which run failed.
        QVERIFY2(steps < kStepLimit ? found == steps : !found, qPrintable(row));
    }
}

// The scan asked after every record, as the page asks at every phase, says
// what the whole rule says of the records so far, through disturbances; a
// run laid out anew with fewer records or other decimals starts it afresh.
void TestRunSession::aScanFollowingARunFindsItsEquilibriumStepAtEveryStep() {
    const std::vector<StepRecord> disturbed =
        ComputeRun({1000, 0, 50, 45}, 2, {{1, 100}, {2, -200}}).steps;
    // One scan serves the whole test, since what it keeps from call to call is what could go
    // wrong; EquilibriumStep keeps nothing and gives the value to compare with.
    EquilibriumScan scan;
    std::vector<StepRecord> shown;
    int found = 0;
    for (const StepRecord& record : disturbed) {
        shown.push_back(record);
        const std::optional<std::int32_t> step = scan.Over(shown, 2);
        QCOMPARE(step, EquilibriumStep(shown, 2));
        found += step.has_value();
    }
    // Both outcomes must have come up, a step found and none found; otherwise the comparisons
    // above could have agreed on one kind alone.
    QVERIFY(found > 0);
    QVERIFY(found < int(disturbed.size()));
    const std::vector<StepRecord> other = ComputeRun({500, 300, 20, 10}, 0).steps;
    QCOMPARE(scan.Over(other, 0), EquilibriumStep(other, 0));
    // Makes sure that the line above compared two steps and not two empty values.
    QVERIFY(scan.Over(other, 0).has_value());
    // The same parameters with three decimals instead of none.
    const std::vector<StepRecord> moreDecimals = ComputeRun({500, 300, 20, 10}, 3).steps;
    QCOMPARE(scan.Over(moreDecimals, 3), EquilibriumStep(moreDecimals, 3));
}

// No widget is used, so an application object without a GUI is enough.
QTEST_GUILESS_MAIN(TestRunSession)
#include "tst_runsession.moc"
