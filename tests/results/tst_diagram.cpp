// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/Diagram.h"
#include "results/ImageView.h"
#include "simulation/core/Disturbance.h"
#include "simulation/core/Rounding.h"
#include "simulation/core/TransferModel.h"

#include <QTest>

#include <algorithm>

using namespace lumtaris;

namespace {

Real48 ml(double millilitres) {
    return Real48(Extended::fromDouble(millilitres * 1000.0));
}

const QColor kBlack(0, 0, 0), kWhite(255, 255, 255), kGray(128, 128, 128), kSilver(192, 192, 192),
    kYellow(255, 255, 0), kBlue(0, 0, 255), kLime(0, 255, 0), kRed(255, 0, 0),
    kFuchsia(255, 0, 255);

// A run of `planned` steps whose largest volume is `maxMl`, its frame drawn.
struct DiagramFixture {
    Diagram diagram;
    SimulationState state;
    ProgramOptions options;

    DiagramFixture(int planned, double maxMl, bool grid = true, bool white = false) {
        state.PlannedSteps = planned;
        state.MaxVolume = ml(maxMl);
        options.Gitter = grid;
        options.SchwarzAufWeiss = white;
        diagram.DrawDiagram(state, options);
    }
    QColor at(int x, int y) const { return diagram.Image1().pixelColor(x, y); }
    void step(int s, double v1Ml, double v2Ml, int typedV1 = 0, int typedV2 = 0) {
        state.StepNo = s;
        state.V1 = ml(v1Ml);
        state.V2 = ml(v2Ml);
        diagram.DiagramAddStep(state, typedV1, typedV2);
    }
    // Leftmost column in the rectangle holding `colour`; -1 if none.
    int leftmost(const QRect& rect, const QColor& colour) const {
        for (int x = rect.left(); x <= rect.right(); ++x)
            for (int y = rect.top(); y <= rect.bottom(); ++y)
                if (at(x, y) == colour)
                    return x;
        return -1;
    }
    bool holds(const QRect& rect, const QColor& colour) const {
        return leftmost(rect, colour) >= 0;
    }
};

// A run at its start, with the option GGKonstante as given, its frame drawn
// without grid lines so that only the predicted equilibrium lies on its rows.
struct ForecastFixture : DiagramFixture {
    ForecastFixture(double v1Ml, double v2Ml, int rs1, int rs2, double maxMl, bool on)
        : DiagramFixture(16, maxMl, false) {
        state.V1 = ml(v1Ml);
        state.V2 = ml(v2Ml);
        state.RS1 = Real48::fromInt(rs1);
        state.RS2 = Real48::fromInt(rs2);
        options.GGKonstante = on;
        diagram.DrawDiagram(state, options);
    }
    // The columns of row y from x = 46 to 580 that hold `colour`.
    QList<int> columns(int y, const QColor& colour) const {
        QList<int> found;
        for (int x = 46; x <= 580; ++x)
            if (at(x, y) == colour)
                found << x;
        return found;
    }
};

// Dashes of four pixels every eight from x = 47, the last one ending at 544.
QList<int> DashColumns() {
    QList<int> dashes;
    for (int x = 47; x < 545; ++x)
        if ((x - 47) % 8 < 4)
            dashes << x;
    return dashes;
}

} // namespace

class TestDiagram : public QObject {
    Q_OBJECT

private slots:
    void stepAxis_data();
    void stepAxis();
    void volumeAxis_data();
    void volumeAxis();

    void frameHasAxesArrowHeadsAndLegend();
    void ticksNumbersAndGridLines();
    void gridOffKeepsTicksAndNumbers();
    void tickNumbersEndNearTheAxis();
    void whiteScheme();
    void curvesStartAtTheTypedVolumesAndReachStep433AtX526();
    void v2AlternatesWhereBothCurvesMeet();
    void textsAreOpaque();
    void headerAndBanner();
    void noEquilibriumBannerInTheBannersPlace();
    void redrawWipesTheRunAndImageViewShowsItOneToOne();
    void forecastLines_data();
    void forecastLines();
    void constantCaption_data();
    void constantCaption();
    void optionOffLeavesThePictureAsItWas();
    void curvesEndOnTheirForecastLines();
    void forecastPiecesBetweenDisturbances();
};

void TestDiagram::stepAxis_data() {
    QTest::addColumn<int>("planned");
    QTest::addColumn<int>("range");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("ticks");
    QTest::addRow("N=0") << 0 << 10 << 1 << 10;
    QTest::addRow("N=7") << 7 << 10 << 1 << 10;
    QTest::addRow("N=10") << 10 << 10 << 1 << 10;
    QTest::addRow("N=36") << 36 << 40 << 5 << 8;
    QTest::addRow("N=101") << 101 << 110 << 10 << 11;
    QTest::addRow("N=200 still tens") << 200 << 200 << 10 << 20;
    QTest::addRow("N=201") << 201 << 225 << 25 << 9;
    QTest::addRow("N=375 still 25s") << 375 << 375 << 25 << 15;
    QTest::addRow("N=376") << 376 << 400 << 50 << 8;
    QTest::addRow("N=433") << 433 << 450 << 50 << 9;
    QTest::addRow("N=999") << 999 << 1000 << 50 << 20;
}

void TestDiagram::stepAxis() {
    QFETCH(int, planned);
    QFETCH(int, range);
    QFETCH(int, step);
    QFETCH(int, ticks);
    const AxisScale scale = StepAxisFor(planned);
    QCOMPARE(scale.range, range);
    QCOMPARE(scale.step, step);
    QCOMPARE(scale.ticks, ticks);

    DiagramFixture f(planned, 1000);
    QVERIFY(qAbs(f.diagram.DiagramXScale() - 500.0 / range) < 1e-9);
}

void TestDiagram::volumeAxis_data() {
    QTest::addColumn<int>("maxMl");
    QTest::addColumn<int>("range");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("ticks");
    QTest::addRow("M=0") << 0 << 10 << 1 << 10;
    QTest::addRow("M=9") << 9 << 10 << 1 << 10;
    QTest::addRow("M=36") << 36 << 40 << 5 << 8;
    QTest::addRow("M=200 still tens") << 200 << 200 << 10 << 20;
    QTest::addRow("M=201") << 201 << 225 << 25 << 9;
    QTest::addRow("M=375 still 25s") << 375 << 375 << 25 << 15;
    QTest::addRow("M=376") << 376 << 400 << 50 << 8;
    QTest::addRow("M=1000 still 50s") << 1000 << 1000 << 50 << 20;
    QTest::addRow("M=1001") << 1001 << 1100 << 100 << 11;
    QTest::addRow("M=2000") << 2000 << 2000 << 100 << 20;
}

void TestDiagram::volumeAxis() {
    QFETCH(int, maxMl);
    QFETCH(int, range);
    QFETCH(int, step);
    QFETCH(int, ticks);
    const AxisScale scale = VolumeAxisFor(maxMl);
    QCOMPARE(scale.range, range);
    QCOMPARE(scale.step, step);
    QCOMPARE(scale.ticks, ticks);

    DiagramFixture f(16, maxMl);
    QVERIFY(qAbs(f.diagram.DiagramYScale() - 400.0 / range) < 1e-9);
}

void TestDiagram::frameHasAxesArrowHeadsAndLegend() {
    DiagramFixture f(433, 1000);
    QCOMPARE(f.diagram.Image1().size(), QSize(605, 479));
    QCOMPARE(f.at(300, 400), kBlack);
    QCOMPARE(f.at(604, 478), kBlack);
    // x axis, two pixels thick, up to its arrow head at 580
    QCOMPARE(f.at(300, 429), kSilver);
    QCOMPARE(f.at(300, 430), kSilver);
    QCOMPARE(f.at(300, 428), kBlack);
    QCOMPARE(f.at(300, 431), kBlack);
    QCOMPARE(f.at(578, 428), kSilver); // towards (575, 425)
    QCOMPARE(f.at(578, 432), kSilver); // towards (575, 435)
    QCOMPARE(f.at(584, 430), kBlack);
    // y axis up to its arrow head at 10
    QCOMPARE(f.at(45, 200), kSilver);
    QCOMPARE(f.at(44, 200), kSilver);
    QCOMPARE(f.at(47, 200), kBlack);
    QCOMPARE(f.at(42, 13), kSilver); // towards (40, 15)
    QCOMPARE(f.at(48, 13), kSilver); // towards (50, 15)
    QCOMPARE(f.at(45, 6), kBlack);
    // legend lines and names
    QCOMPARE(f.at(100, 9), kLime);
    QCOMPARE(f.at(100, 21), kRed);
    QVERIFY(f.holds(QRect(60, 2, 14, 12), kYellow));    // "V1"
    QVERIFY(f.holds(QRect(60, 14, 14, 12), kYellow));   // "V2"
    QVERIFY(f.holds(QRect(15, 5, 14, 12), kYellow));    // "ml"
    QVERIFY(f.holds(QRect(540, 457, 60, 12), kYellow)); // "Schritt-Nr."
}

void TestDiagram::ticksNumbersAndGridLines() {
    // 450 steps, ticks every 50 at x = nearest(45 + 50 i x 500 / 450): 101, 156, ...
    DiagramFixture f(433, 1000);
    for (int x : {101, 156, 212, 545}) {
        QCOMPARE(f.at(x, 432), kWhite);
        QCOMPARE(f.at(x, 200), kGray);
        QVERIFY2(f.holds(QRect(x - 7, 440, 22, 12), kYellow), qPrintable(QString::number(x)));
    }
    QCOMPARE(f.at(102, 200), kBlack); // 2-pixel grid line: x - 1 and x
    QCOMPARE(f.at(101, 28), kBlack);  // grid lines end at y = 30
    // 1000 ml, ticks every 50 ml at y = 430 - 20 j
    for (int y : {410, 230, 30}) {
        QCOMPARE(f.at(43, y), kWhite);
        QCOMPARE(f.at(300, y), kGray);
        QVERIFY(f.holds(QRect(10, y - 6, 30, 12), kYellow));
    }
    QCOMPARE(f.at(300, 408), kBlack);
    QCOMPARE(f.at(583, 410), kBlack); // horizontal grid lines end at x = 580
}

void TestDiagram::gridOffKeepsTicksAndNumbers() {
    DiagramFixture f(433, 1000, false);
    QCOMPARE(f.at(101, 432), kWhite);
    QCOMPARE(f.at(101, 200), kBlack);
    QCOMPARE(f.at(43, 410), kWhite);
    QCOMPARE(f.at(300, 410), kBlack);
    QVERIFY(f.holds(QRect(94, 440, 22, 12), kYellow));
    QVERIFY(f.holds(QRect(10, 404, 30, 12), kYellow));
}

void TestDiagram::tickNumbersEndNearTheAxis() {
    // Largest volume 1001 ml: 1100 ml range in steps of 100; 1000 and 1100
    // have four digits and start at x = 10, 100 .. 900 at x = 17.
    DiagramFixture big(16, 1001);
    const int y1000 = NearestInt(Extended::fromDouble(430 - 1000 * 400.0 / 1100));
    const int y500 = NearestInt(Extended::fromDouble(430 - 500 * 400.0 / 1100));
    const int first1000 = big.leftmost(QRect(0, y1000 - 6, 42, 12), kYellow);
    const int first500 = big.leftmost(QRect(0, y500 - 6, 42, 12), kYellow);
    QVERIFY2(first1000 >= 10 && first1000 <= 12, qPrintable(QString::number(first1000)));
    QVERIFY2(first500 >= 17 && first500 <= 19, qPrintable(QString::number(first500)));
    // Largest volume 0: 10 ml in steps of 1; 5 at x = 31, 10 at x = 24.
    DiagramFixture small(16, 0);
    const int first5 = small.leftmost(QRect(0, 230 - 6, 42, 12), kYellow);
    const int first10 = small.leftmost(QRect(0, 30 - 6, 42, 12), kYellow);
    QVERIFY2(first5 >= 31 && first5 <= 33, qPrintable(QString::number(first5)));
    QVERIFY2(first10 >= 24 && first10 <= 26, qPrintable(QString::number(first10)));
}

void TestDiagram::whiteScheme() {
    DiagramFixture f(433, 1000, true, true);
    QCOMPARE(f.at(300, 400), kWhite);
    QCOMPARE(f.at(300, 430), kBlack);
    QCOMPARE(f.at(45, 200), kBlack);
    QCOMPARE(f.at(101, 432), kGray);
    QCOMPARE(f.at(101, 200), kSilver);
    QCOMPARE(f.at(300, 410), kSilver);
    QVERIFY(f.holds(QRect(94, 440, 22, 12), kBlue));
    QVERIFY(!f.holds(QRect(94, 440, 22, 12), kYellow));
    QCOMPARE(f.at(100, 9), kLime);
    QCOMPARE(f.at(100, 21), kRed);
    f.step(1, 600, 400, 1000, 0);
    QCOMPARE(f.at(45, 50), kLime);
    QCOMPARE(f.at(45, 400), kRed);
}

void TestDiagram::curvesStartAtTheTypedVolumesAndReachStep433AtX526() {
    DiagramFixture f(433, 1000);
    // Leftovers of an earlier run must not matter to step 1.
    f.step(5, 100, 900);
    f.diagram.DrawDiagram(f.state, f.options);

    f.step(1, 610, 390, 1000, 0);
    QCOMPARE(f.diagram.Curve1X(), 46);  // nearest(45 + 500 / 450)
    QCOMPARE(f.diagram.Curve1Y(), 186); // 430 - 610 x 0.4
    QCOMPARE(f.diagram.Curve2X(), 46);
    QCOMPARE(f.diagram.Curve2Y(), 274);
    QCOMPARE(f.at(45, 31), kLime); // from (45, 30), the typed 1000 ml
    QCOMPARE(f.at(45, 428), kRed); // from (45, 430), the typed 0 ml
    QCOMPARE(f.at(45, 150), kLime);

    f.step(433, 610, 390);
    QCOMPARE(f.diagram.Curve1X(), 526);
    QCOMPARE(f.diagram.Curve2X(), 526);
    QCOMPARE(f.at(300, 186), kLime);
    QCOMPARE(f.at(526, 186), kLime);
    QCOMPARE(f.at(527, 186), kBlack);
    QCOMPARE(f.at(526, 274), kRed);
    QCOMPARE(f.at(527, 274), kBlack);
}

void TestDiagram::v2AlternatesWhereBothCurvesMeet() {
    // 10 steps at 50 pixels per step; 500 ml sits at y = 230.
    DiagramFixture f(10, 1000);
    f.step(1, 500, 500, 500, 500);
    QCOMPARE(f.at(70, 230), kLime);
    f.step(2, 500.2, 499.8); // still the same whole ml
    QCOMPARE(f.at(120, 230), kRed);
    f.step(3, 500, 500);
    QCOMPARE(f.at(170, 230), kLime);
    f.step(4, 500, 500);
    QCOMPARE(f.at(220, 230), kRed);
    // Apart by whole ml, an odd step keeps V2 red.
    f.step(5, 500.6, 499.4);
    QCOMPARE(f.at(270, 230), kRed);
}

void TestDiagram::textsAreOpaque() {
    // The blanks of the phase-2 header erase the phase-1 word beneath, so
    // its cell looks as if phase 2 had been written on a fresh frame.
    DiagramFixture both(16, 1000);
    both.diagram.DiagramPhaseHeader(1, both.state, both.options);
    both.diagram.DiagramPhaseHeader(2, both.state, both.options);
    DiagramFixture only(16, 1000);
    only.diagram.DiagramPhaseHeader(2, only.state, only.options);

    QImage scratch(10, 10, QImage::Format_RGB32);
    Canvas measure(scratch);
    measure.font.pointSize = 10;
    const QString word = QStringLiteral("    Nach Anheben    ");
    const QRect cell(283, 8, measure.TextWidth(word), measure.TextHeight(word));
    QVERIFY(both.holds(cell, kFuchsia));
    QCOMPARE(both.diagram.Image1().copy(cell), only.diagram.Image1().copy(cell));
}

void TestDiagram::headerAndBanner() {
    DiagramFixture f(16, 1000);
    f.state.V1 = ml(214.6);
    f.state.V2 = ml(785.4);
    f.diagram.DiagramPhaseHeader(3, f.state, f.options);
    QVERIFY(f.holds(QRect(280, 8, 150, 14), kFuchsia));
    QVERIFY(f.holds(QRect(150, 8, 130, 14), kLime));
    QVERIFY(f.holds(QRect(440, 8, 150, 14), kRed));
    QVERIFY(!f.holds(QRect(150, 8, 100, 14), kRed));

    DiagramFixture banner(16, 1000);
    banner.diagram.DiagramEquilibriumBanner();
    QVERIFY(banner.holds(QRect(280, 8, 150, 13), kFuchsia));
    QVERIFY(!banner.holds(QRect(150, 8, 120, 13), kFuchsia));
}

void TestDiagram::noEquilibriumBannerInTheBannersPlace() {
    // The end of 1000 / 1 ml, 45 / 45 mm at 0 decimals: the banner is longer
    // than the slot between the two volumes and takes two lines in it.
    DiagramFixture f(999, 1000);
    f.options.Nachkommastellen = 0;
    f.state.StepNo = 999;
    f.state.V1 = ml(500);
    f.state.V2 = ml(501);
    f.diagram.DiagramPhaseHeader(3, f.state, f.options);
    const QImage before = f.diagram.Image1();
    f.diagram.DiagramNoEquilibriumBanner(f.state);
    const QImage& after = f.diagram.Image1();

    // Only the slot changed: both volumes, the legend and the plot stay.
    const QRect slot(280, 0, 440 - 6 - 280, 24);
    for (int y = 0; y < Diagram::kHeight; ++y)
        for (int x = 0; x < Diagram::kWidth; ++x)
            if (!slot.contains(x, y) && after.pixel(x, y) != before.pixel(x, y))
                QFAIL(
                    qPrintable(QStringLiteral("changed outside the slot at %1, %2").arg(x).arg(y)));
    QVERIFY(f.holds(QRect(440, 8, 150, 14), kRed));
    QVERIFY(f.holds(QRect(150, 8, 120, 14), kLime));

    // The slot holds both lines whole, nothing of the phase's text: it looks
    // as the banner on a fresh frame.
    QImage scratch(10, 10, QImage::Format_RGB32);
    Canvas measure(scratch);
    measure.font.pointSize = 8;
    const QString first = QStringLiteral("kein Gleichgewicht");
    const QString second = QStringLiteral("bis Schritt 999");
    const int height = measure.TextHeight(first);
    QVERIFY(measure.TextWidth(first) <= slot.width());
    QVERIFY(f.holds(QRect(280, 0, measure.TextWidth(first), height), kFuchsia));
    QVERIFY(f.holds(QRect(280, 24 - height, measure.TextWidth(second), height), kFuchsia));
    QVERIFY(f.holds(QRect(280 + measure.TextWidth(second) - 8, 24 - height, 8, height), kFuchsia));
    DiagramFixture fresh(999, 1000);
    fresh.diagram.DiagramNoEquilibriumBanner(f.state);
    QCOMPARE(after.copy(slot), fresh.diagram.Image1().copy(slot));
}

void TestDiagram::redrawWipesTheRunAndImageViewShowsItOneToOne() {
    DiagramFixture f(10, 1000);
    int changes = 0;
    f.diagram.setChangedCallback([&] { ++changes; });
    f.step(1, 500, 500, 500, 500);
    f.diagram.DiagramPhaseHeader(1, f.state, f.options);
    f.diagram.DiagramEquilibriumBanner();
    QCOMPARE(changes, 3);
    QCOMPARE(f.at(70, 230), kLime);

    ImageView view(f.diagram.Image1());
    QCOMPARE(view.size(), QSize(605, 479));
    QCOMPARE(view.grab().toImage().convertToFormat(QImage::Format_RGB32),
             f.diagram.Image1().convertToFormat(QImage::Format_RGB32));

    f.diagram.DrawDiagram(f.state, f.options);
    QCOMPARE(changes, 4);
    QCOMPARE(f.at(70, 230), kGray); // the grid line at 230, no curve left
    QCOMPARE(f.at(70, 240), kBlack);
}

void TestDiagram::forecastLines_data() {
    QTest::addColumn<double>("v1");
    QTest::addColumn<double>("v2");
    QTest::addColumn<int>("rs1");
    QTest::addColumn<int>("rs2");
    QTest::addColumn<double>("maxMl");
    QTest::addColumn<int>("y1");
    QTest::addColumn<int>("y2");
    // 0.4 px per ml: 430 - 447.514 x 0.4 = 250.99, 430 - 552.486 x 0.4 = 209.01.
    QTest::addRow("defaults") << 1000.0 << 0.0 << 50 << 45 << 1000.0 << 251 << 209;
    // 800 ml share as 16 : 1 on a range of 800 ml (0.5 px per ml):
    // 430 - 752.941 x 0.5 = 53.53, 430 - 47.059 x 0.5 = 406.47.
    QTest::addRow("divergierend") << 500.0 << 300.0 << 5 << 20 << 752.89 << 54 << 406;
    // Equal radii: both lines on one row, V2's drawn last.
    QTest::addRow("equal radii") << 1000.0 << 0.0 << 20 << 20 << 1000.0 << 230 << 230;
}

void TestDiagram::forecastLines() {
    QFETCH(double, v1);
    QFETCH(double, v2);
    QFETCH(int, rs1);
    QFETCH(int, rs2);
    QFETCH(double, maxMl);
    QFETCH(int, y1);
    QFETCH(int, y2);
    const ForecastFixture f(v1, v2, rs1, rs2, maxMl, true);
    QCOMPARE(f.columns(y2, kRed), DashColumns());
    if (y1 != y2)
        QCOMPARE(f.columns(y1, kLime), DashColumns());
    // One pixel thin; the gaps and the rest of the row keep the background.
    for (const int y : {y1 - 1, y1 + 1, y2 - 1, y2 + 1}) {
        QVERIFY(f.columns(y, kLime).isEmpty());
        QVERIFY(f.columns(y, kRed).isEmpty());
    }
    // Right of the tick marks only the dashes lie on the row.
    const QList<int> black = f.columns(y2, kBlack);
    const auto blackFrom48 =
        std::count_if(black.begin(), black.end(), [](int x) { return x >= 48; });
    QCOMPARE(blackFrom48, 580 - 48 + 1 - (DashColumns().size() - 1));
}

void TestDiagram::constantCaption_data() {
    QTest::addColumn<int>("rs1");
    QTest::addColumn<int>("rs2");
    QTest::addColumn<QString>("caption");
    QTest::addRow("defaults") << 50 << 45 << QStringLiteral("K = (RS1/RS2)² = 1,23");
    QTest::addRow("swapped") << 45 << 50 << QStringLiteral("K = (RS1/RS2)² = 0,810");
    QTest::addRow("largest") << 50 << 5 << QStringLiteral("K = (RS1/RS2)² = 100");
    QTest::addRow("smallest") << 5 << 50 << QStringLiteral("K = (RS1/RS2)² = 0,0100");
    QTest::addRow("no second radius") << 50 << 0 << QStringLiteral("K = (RS1/RS2)² = —");
}

void TestDiagram::constantCaption() {
    QFETCH(int, rs1);
    QFETCH(int, rs2);
    QFETCH(QString, caption);
    const ForecastFixture on(1000, 0, rs1, rs2, 1000, true);
    QCOMPARE(EquilibriumConstantCaption(on.state), caption);
    // Below the step numbers, left of "Schritt-Nr.", in the texts' colour.
    QImage scratch(10, 10, QImage::Format_RGB32);
    Canvas measure(scratch); // the frame's 8 points
    const QRect cell(60, 457, measure.TextWidth(caption), measure.TextHeight(caption));
    QVERIFY(cell.right() < 540 && cell.bottom() < 479);
    QVERIFY(on.holds(cell, kYellow));
    const ForecastFixture off(1000, 0, rs1, rs2, 1000, false);
    QVERIFY(!off.holds(cell, kYellow));
}

void TestDiagram::optionOffLeavesThePictureAsItWas() {
    ForecastFixture f(1000, 0, 50, 45, 1000, true);
    DiagramFixture plain(16, 1000, false);
    QVERIFY(f.diagram.Image1() != plain.diagram.Image1());
    f.options.GGKonstante = false;
    f.diagram.DrawDiagram(f.state, f.options);
    QCOMPARE(f.diagram.Image1(), plain.diagram.Image1());
}

void TestDiagram::curvesEndOnTheirForecastLines() {
    ForecastFixture f(1000, 0, 50, 45, 1000, true);
    SimulationState run = f.state;
    SetStartSituation(run, Real48::fromInt(1000), Real48(), run.RS1, run.RS2);
    QVERIFY(RunToEquilibrium(run, 2, [&](const SimulationState& now) {
        if (now.Phase == 3)
            f.diagram.DiagramAddStep(now, 1000, 0);
    }));
    QCOMPARE(run.StepNo, 16);
    QCOMPARE(f.diagram.Curve1Y(), 251);
    QCOMPARE(f.diagram.Curve2Y(), 209);
}

void TestDiagram::forecastPiecesBetweenDisturbances() {
    // The defaults with 100 ml more in tub 1 at step 16, 31 steps in all:
    // 12.5 px per step puts step 16 at x = 245. Before it 1000 ml settle at
    // y = 251 and 209, after it 1100 ml at 430 - 492.265 x 0.4 = 233.09 and
    // 430 - 607.735 x 0.4 = 186.91. A disturbance not reached yet draws nothing.
    ForecastFixture f(1000, 0, 50, 45, 1000, true);
    f.state.PlannedSteps = 31;
    QVERIFY(RecordDisturbance(f.state, 1, 100));
    QVERIFY(RecordDisturbance(f.state, 2, -500));
    f.state.Disturbances[0].Step = 16;
    f.diagram.DrawDiagram(f.state, f.options);
    const struct {
        int y;
        QColor colour;
        bool before;
    } pieces[] = {{251, kLime, true}, {209, kRed, true}, {233, kLime, false}, {187, kRed, false}};
    for (const auto& piece : pieces) {
        const QList<int> dashes = f.columns(piece.y, piece.colour);
        QVERIFY(!dashes.isEmpty());
        if (piece.before) {
            QCOMPARE(dashes.first(), 47);
            QVERIFY(dashes.last() < 245);
        } else {
            QCOMPARE(dashes.first(), 245);
            QCOMPARE(dashes.last(), 544);
        }
    }
}

QTEST_MAIN(TestDiagram)
#include "tst_diagram.moc"
