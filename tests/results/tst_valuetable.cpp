// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/ValueTable.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>

#include <memory>

using namespace lumtaris;

namespace {

// Volumes are kept in cubic millimetres, 1000 to the millilitre, so mm3(500000) appears in the
// table as 500 ml.
Real48 mm3(double value) {
    return Real48(Extended::fromDouble(value));
}

// The third page with the table on it, shown, as in the program.
struct TablePage {
    QWidget page;
    ValueTable table{&page};
    SimulationState state;
    ProgramOptions options;

    // The page is shown at once because the tests ask for visible rows and send mouse and wheel
    // events. The volumes start at 1000 ml and 0 ml.
    TablePage() {
        page.resize(793, 515);
        page.show();
        state.V1 = mm3(1000000);
        state.V2 = mm3(0);
    }
    // Starts a new run at step 0. V1 and V2 are left as they are, so a test that wants other start
    // volumes sets them in state before calling this.
    void fill(int plannedSteps) {
        state.PlannedSteps = plannedSteps;
        state.StepNo = 0;
        table.FillValueTable(state, options);
    }
    // Puts one finished step into the state and then adds it. Steps may be skipped: a test can go
    // straight from the fill to step 40.
    void step(int s, double v1, double v2) {
        state.StepNo = s;
        state.V1 = mm3(v1);
        state.V2 = mm3(v2);
        table.TableAddStep(state, options);
    }
};

} // namespace

class TestValueTable : public QObject {
    Q_OBJECT

private slots:
    void stepField_data();
    void stepField();
    void tableField_data();
    void tableField();

    void gridsHaveTheirLayoutBeforeTheFirstFill();
    void fiveStepsGiveSevenRowsAndScrollRange();
    void rowOneHoldsTheStartAfterAFill();
    void stepMakesItsRowCurrentEverywhere_data();
    void stepMakesItsRowCurrentEverywhere();
    void scrollingToTheEndShowsTheLastStep();
    void wheelOverAnyGridMovesTheScrollBar_data();
    void wheelOverAnyGridMovesTheScrollBar();
    void clickingOneGridMovesOnlyThatGrid();
    void whiteSchemeKeepsTheFontColours();
    void fillCallsTheWindowFontHookAndEmptiesOldCells();
};

// The padding shrinks by two blanks for each further digit: eight before 0, six before 42, four
// before 433. The length of the string is therefore not constant, and the blanks must not be
// evened out.
void TestValueTable::stepField_data() {
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("text");
    QTest::addRow("0") << 0 << "        0";
    QTest::addRow("42") << 42 << "      42";
    QTest::addRow("433") << 433 << "    433";
    QTest::addRow("999") << 999 << "    999";
    // Past three digits StepField returns no value, which the test turns into an empty string.
    QTest::addRow("1000 not written") << 1000 << "";
}

void TestValueTable::stepField() {
    QFETCH(int, step);
    QFETCH(QString, text);
    QCOMPARE(StepField(step).value_or(QString()), text);
}

// The input is in cubic millimetres and the text in millilitres with a decimal comma. 37260 is
// 37,26 ml and is rounded to 37,3 with one decimal, while 40 is 0,04 ml and becomes 0,0.
void TestValueTable::tableField_data() {
    QTest::addColumn<double>("volumeMm3");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("text");
    QTest::addRow("1000 ml, D=1") << 1000000.0 << 1 << "1000,0";
    QTest::addRow("37.26 ml, D=1") << 37260.0 << 1 << "    37,3";
    QTest::addRow("0.04 ml, D=1") << 40.0 << 1 << "       0,0";
    QTest::addRow("5 ml, D=0") << 5000.0 << 0 << "         5";
    QTest::addRow("500 ml, D=2") << 500000.0 << 2 << "  500,00";
    QTest::addRow("1000 ml, D=0") << 1000000.0 << 0 << "  1000";
    // Too large for the field: TableField returns no value instead of a cut number.
    QTest::addRow("100000 ml, D=0 not written") << 100000000.0 << 0 << "";
}

void TestValueTable::tableField() {
    QFETCH(double, volumeMm3);
    QFETCH(int, decimals);
    QFETCH(QString, text);
    QCOMPARE(TableField(mm3(volumeMm3), decimals).value_or(QString()), text);
}

// Nothing is filled here, so these are the values set when the table is built. The grids are
// numbered from 1 and the arrays from 0, hence the g - 1.
void TestValueTable::gridsHaveTheirLayoutBeforeTheFirstFill() {
    TablePage t;
    // The columns stand side by side with one pixel between them: 608 + 49 = 657 and the next
    // starts at 658, 658 + 55 = 713 and the last starts at 714. That one ends at 770, just before
    // the scroll bar at 771.
    const int lefts[] = {608, 658, 714};
    const int widths[] = {49, 55, 56};
    const char* headers[] = {"Schritt", "    V1 ", "    V2 "};
    const QColor colours[] = {QColor(255, 0, 255), QColor(0, 255, 0), QColor(255, 0, 0)};
    for (int g = 1; g <= 3; ++g) {
        QTableView* grid = t.table.StringGrid(g);
        QCOMPARE(grid->objectName(), QStringLiteral("StringGrid%1").arg(g));
        QCOMPARE(grid->geometry(), QRect(lefts[g - 1], 0, widths[g - 1], 479));
        QCOMPARE(grid->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(grid->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        // Only the Tab bit is tested, so a grid may still take the focus by a click.
        QVERIFY(!(grid->focusPolicy() & Qt::TabFocus));
        QCOMPARE(t.table.Cell(g, 0), QString::fromLatin1(headers[g - 1]));
        QCOMPARE(grid->palette().color(QPalette::Text), colours[g - 1]);
        QCOMPARE(grid->palette().color(QPalette::Base), QColor(0, 0, 0));
        QCOMPARE(grid->font().bold(), g == 1);
        QCOMPARE(grid->font().pointSize(), 6);
        QVERIFY(!grid->horizontalHeader()->isHidden());
        QVERIFY(grid->verticalHeader()->isHidden());
    }
    QCOMPARE(t.table.RowCount(), 30);
    QScrollBar* bar = t.table.ScrollBar1();
    QCOMPARE(bar->geometry(), QRect(771, 0, 16, 479));
    QCOMPARE(bar->orientation(), Qt::Vertical);
    QCOMPARE(bar->minimum(), 1);
    // Before the first fill the maximum equals the row count of 30. After a fill it is one less
    // than the row count, as the next test shows.
    QCOMPARE(bar->maximum(), 30);
    QCOMPARE(bar->value(), 1);
    QCOMPARE(bar->singleStep(), 1);
    QCOMPARE(bar->pageStep(), 1);
}

// Five steps need seven rows: the header in row 0, the start in row 1 and steps 1 to 5 in rows 2
// to 6. The scroll bar counts table rows without the header, so it runs from 1 to 6.
void TestValueTable::fiveStepsGiveSevenRowsAndScrollRange() {
    TablePage t;
    t.fill(5);
    QCOMPARE(t.table.RowCount(), 7);
    QCOMPARE(t.table.ScrollBar1()->minimum(), 1);
    QCOMPARE(t.table.ScrollBar1()->maximum(), 6);
    QCOMPARE(t.table.ScrollBar1()->value(), 1);
    QCOMPARE(t.table.Cell(1, 6), QStringLiteral("        5"));
}

void TestValueTable::rowOneHoldsTheStartAfterAFill() {
    TablePage t;
    t.options.Nachkommastellen = 2;
    // Set before the fill, since row 1 is written from the state at that moment.
    t.state.V1 = mm3(500000);
    t.state.V2 = mm3(300000);
    t.fill(60);
    QCOMPARE(t.table.Cell(1, 1), QStringLiteral("        0"));
    QCOMPARE(t.table.Cell(2, 1), QStringLiteral("  500,00"));
    QCOMPARE(t.table.Cell(3, 1), QStringLiteral("  300,00"));
    // The fill writes the step numbers in advance, row n holding step n - 1. The volume columns
    // stay empty until TableAddStep reaches the row.
    for (int row = 2; row <= 61; ++row) {
        QCOMPARE(t.table.Cell(1, row), StepField(row - 1).value());
        QVERIFY(t.table.Cell(2, row).isEmpty());
        QVERIFY(t.table.Cell(3, row).isEmpty());
    }
    for (int g = 1; g <= 3; ++g) {
        QCOMPARE(t.table.CurrentRow(g), 1);
        QCOMPARE(t.table.TopRow(g), 1);
    }
}

// The rows cover a step near the top, the last step of a run, one that needs scrolling, and 999,
// the largest step number that StepField still writes.
void TestValueTable::stepMakesItsRowCurrentEverywhere_data() {
    QTest::addColumn<int>("planned");
    QTest::addColumn<int>("step");
    QTest::addRow("step 1 of 16") << 16 << 1;
    QTest::addRow("step 16 of 16") << 16 << 16;
    QTest::addRow("step 40 of 60, below the first window") << 60 << 40;
    QTest::addRow("step 999 of 999") << 999 << 999;
}

// Adding step s must move the scroll bar and the three grids together to row s + 1. The volumes
// lie on either side of the rounding limit: 447,51 becomes 447,5 and 552,49 becomes 552,5.
void TestValueTable::stepMakesItsRowCurrentEverywhere() {
    QFETCH(int, planned);
    QFETCH(int, step);
    TablePage t;
    t.options.Nachkommastellen = 1;
    t.fill(planned);
    t.step(step, 447510, 552490);
    QCOMPARE(t.table.ScrollBar1()->value(), step + 1);
    for (int g = 1; g <= 3; ++g) {
        QCOMPARE(t.table.CurrentRow(g), step + 1);
        QVERIFY(t.table.RowVisible(g, step + 1));
    }
    // Being visible is not enough. With different top rows, the number and the volumes of one step
    // would stand at different heights.
    QCOMPARE(t.table.TopRow(1), t.table.TopRow(2));
    QCOMPARE(t.table.TopRow(2), t.table.TopRow(3));
    QCOMPARE(t.table.Cell(2, step + 1), QStringLiteral("  447,5"));
    QCOMPARE(t.table.Cell(3, step + 1), QStringLiteral("  552,5"));
}

void TestValueTable::scrollingToTheEndShowsTheLastStep() {
    TablePage t;
    t.fill(200);
    QScrollBar* bar = t.table.ScrollBar1();
    // triggerAction takes the path of a user's action on the bar, so the grids must follow without
    // any further call. With 200 steps the last row is 201.
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    QCOMPARE(bar->value(), 201);
    for (int g = 1; g <= 3; ++g) {
        QCOMPARE(t.table.CurrentRow(g), 201);
        QVERIFY(t.table.RowVisible(g, 201));
        // Row 1 has to be out of sight, which proves that the grids scrolled and did not merely
        // change their current row.
        QVERIFY(!t.table.RowVisible(g, 1));
    }
    QCOMPARE(t.table.TopRow(1), t.table.TopRow(3));

    bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
    for (int g = 1; g <= 3; ++g)
        QCOMPARE(t.table.CurrentRow(g), 200);
    bar->setSliderPosition(1); // a drag back to the top
    for (int g = 1; g <= 3; ++g) {
        QCOMPARE(t.table.CurrentRow(g), 1);
        QCOMPARE(t.table.TopRow(g), 1);
    }
}

// The header has a viewport of its own, so a wheel event there does not pass through the grid's
// viewport. It needs its own row of data.
void TestValueTable::wheelOverAnyGridMovesTheScrollBar_data() {
    QTest::addColumn<int>("gridNumber");
    QTest::addColumn<bool>("overHeader"); // over the fixed row 0
    QTest::addRow("StringGrid1") << 1 << false;
    QTest::addRow("StringGrid2") << 2 << false;
    QTest::addRow("StringGrid3") << 3 << false;
    QTest::addRow("header of StringGrid2") << 2 << true;
}

void TestValueTable::wheelOverAnyGridMovesTheScrollBar() {
    QFETCH(int, gridNumber);
    QFETCH(bool, overHeader);
    TablePage t;
    t.fill(200);
    QTableView* grid = t.table.StringGrid(gridNumber);
    QWidget* viewport = overHeader ? grid->horizontalHeader()->viewport() : grid->viewport();
    // One notch is an angle of 120 in Qt, and a negative angle turns towards the user. The event
    // is sent directly to the viewport, so the bar has its new value when turn returns.
    const auto turn = [&](int notches) {
        const QPoint at = viewport->rect().center();
        QWheelEvent wheel(at, viewport->mapToGlobal(at), {}, QPoint(0, 120 * notches), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &wheel);
    };
    turn(-2); // towards the user: down the table
    QScrollBar* bar = t.table.ScrollBar1();
    // Only the direction is checked, because the number of lines per notch is a setting of
    // QApplication. The grids are compared with the bar's actual value.
    QVERIFY(bar->value() > 1);
    const int down = bar->value();
    for (int g = 1; g <= 3; ++g) {
        QCOMPARE(t.table.CurrentRow(g), down);
        QCOMPARE(t.table.TopRow(g), t.table.TopRow(1));
    }
    turn(1);
    QVERIFY(bar->value() < down);
    for (int g = 1; g <= 3; ++g)
        QCOMPARE(t.table.CurrentRow(g), bar->value());
}

// The coupling goes one way: the scroll bar moves the grids, but a click in a grid moves neither
// the bar nor the other two.
void TestValueTable::clickingOneGridMovesOnlyThatGrid() {
    TablePage t;
    t.fill(20);
    QTableView* grid = t.table.StringGrid(2);
    // The model has no row for the header and its columns count from 0. Index (4, 1) is therefore
    // table row 5 in StringGrid2.
    const QRect cell = grid->visualRect(t.table.model()->index(4, 1));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QCOMPARE(t.table.CurrentRow(2), 5);
    QCOMPARE(t.table.CurrentRow(1), 1);
    QCOMPARE(t.table.CurrentRow(3), 1);
    QCOMPARE(t.table.ScrollBar1()->value(), 1);
}

// SchwarzAufWeiss changes the background only. The three text colours are the same as in the black
// scheme, and the option takes effect at the next fill.
void TestValueTable::whiteSchemeKeepsTheFontColours() {
    TablePage t;
    t.options.SchwarzAufWeiss = true;
    t.fill(10);
    const QColor colours[] = {QColor(255, 0, 255), QColor(0, 255, 0), QColor(255, 0, 0)};
    for (int g = 1; g <= 3; ++g) {
        QTableView* grid = t.table.StringGrid(g);
        QCOMPARE(grid->palette().color(QPalette::Base), QColor(255, 255, 255));
        QCOMPARE(grid->palette().color(QPalette::Text), colours[g - 1]);
        // Left of its text a cell below the current row shows the white background.
        const QRect cell = grid->visualRect(t.table.model()->index(8, g - 1));
        const QImage picture = grid->viewport()->grab().toImage();
        QCOMPARE(picture.pixelColor(cell.left() + 1, cell.center().y()), QColor(255, 255, 255));
    }
    t.options.SchwarzAufWeiss = false;
    t.fill(10);
    QCOMPARE(t.table.StringGrid(1)->palette().color(QPalette::Base), QColor(0, 0, 0));
}

// The second run is shorter, but its 14 rows still include row 2. The old step 1 there can only
// vanish if the fill empties the cells, not because the row was cut off.
void TestValueTable::fillCallsTheWindowFontHookAndEmptiesOldCells() {
    TablePage t;
    int hookCalls = 0;
    t.table.setWindowFontHook([&] { ++hookCalls; });
    t.fill(16);
    QCOMPARE(hookCalls, 1);
    t.step(1, 214600, 785400);
    QVERIFY(!t.table.Cell(2, 2).isEmpty());
    t.fill(12);
    QCOMPARE(hookCalls, 2);
    QCOMPARE(t.table.RowCount(), 14);
    QVERIFY(t.table.Cell(2, 2).isEmpty());
    QVERIFY(t.table.Cell(3, 2).isEmpty());
}

QTEST_MAIN(TestValueTable)
#include "tst_valuetable.moc"
