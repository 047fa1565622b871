// SPDX-License-Identifier: GPL-3.0-or-later
// The comparison of runs: the axes for chosen sets of runs, the curves and
// legend of the chart, its CSV against the calculator run by run, the
// picture's name rule and formats, and the window following the session.
#include "lessons/CompareChart.h"
#include "lessons/CompareWindow.h"
#include "results/Export.h"
#include "tests/common/BoxLog.h"
#include "tests/common/EndedRuns.h"
#include "tests/common/SmallDisk.h"
#include "tools/TableCalculator.h"

#include <QChart>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QImageReader>
#include <QLegend>
#include <QLineSeries>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QValueAxis>

#include <memory>
#include <sstream>

using namespace lumtaris;
using lumtaris::testing::Run;

namespace {

// Feeds finished runs to the chart, CSV and window code and compares the outcome with numbers
// worked out beforehand or with a second source of the same text. The tests put runs in a
// RunSession, which lists the newest first, so index 0 is the run added last. File and print
// dialogs are replaced by callbacks called seams, and message boxes are recorded and answered
// through log_, so a button's click() runs to its end without anybody at the screen. Calculator
// supplies the reference for the CSV: it passes the run's values as text arguments and returns
// what the table calculator wrote to its output stream.
std::string Calculator(const RunParameters& p, std::int32_t decimals) {
    std::ostringstream out, err;
    RunTableCalculator({std::to_string(p.v1Ml), std::to_string(p.v2Ml), std::to_string(p.rs1Mm),
                        std::to_string(p.rs2Mm), std::to_string(decimals)},
                       out, err);
    return out.str();
}

// A file that cannot be opened gives an empty array, the same as an empty file, so comparing with
// non-empty content fails in both cases.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// True when the file opened and every byte was accepted. The file closes on return, so the next
// reader finds the whole content.
bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

using Runs = QList<RunParameters>;

} // namespace

// Lets test data columns carry lists of RunParameters through QVariant. The macro specialises a Qt
// template and has to stand at global scope, hence its place after the unnamed namespace.
Q_DECLARE_METATYPE(RunParameters)

class TestCompare : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void scalesFollowTheChosenRuns_data();
    void scalesFollowTheChosenRuns();
    void eachRunHasItsColourSolidV1DashedV2AndOneLegendEntry();
    void predictedLinesAreWhereTheTotalSettles();
    void csvHoldsEachRunAsTheCalculatorWritesIt();
    void picturesAreSavedAsPngOrBmpByTheirName();
    void anExtendedNameAsksBeforeItReplaces_data();
    void anExtendedNameAsksBeforeItReplaces();
    void windowFollowsTheSessionAndTicksRedraw();
    void printToAFileGoesThroughTheWriter();
    void everyNameIsWholeInTheWindowAndThePicture_data();
    void everyNameIsWholeInTheWindowAndThePicture();

private:
    // Replaced in init(), which deletes the former folder with its files.
    std::unique_ptr<QTemporaryDir> folder_;
    // Keeps the message boxes shown during a test; its answer callback, where a test sets one,
    // picks the button.
    std::unique_ptr<testing::BoxLog> log_;
};

// Qt Test calls this before every test function and before every data row, so no row finds files
// or recorded boxes of an earlier one.
void TestCompare::init() {
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    log_ = std::make_unique<testing::BoxLog>();
}

// Runs after a failed test too. The picture seam's lambda refers to the test's surroundings, so it
// must not stay set for the next test.
void TestCompare::cleanup() {
    log_.reset();
    PictureSaveDialog::clearSeam();
}

void TestCompare::scalesFollowTheChosenRuns_data() {
    QTest::addColumn<Runs>("runs");
    QTest::addColumn<int>("stepRange");
    QTest::addColumn<int>("stepTick");
    QTest::addColumn<int>("volumeRange");
    QTest::addColumn<int>("volumeTick");
    // Numbers on each axis: more than ten ticks get a number on every second.
    QTest::addColumn<int>("stepNumbers");
    // The first and last number both count. 60 steps by 5 make 12 ticks, so every second is
    // numbered: 6 gaps, 7 numbers. 1000 ml by 50 make 20 ticks, so 10 gaps and 11 numbers.
    QTest::addColumn<int>("volumeNumbers");
    // 20/10 mm settles at step 60, 40/20 mm at step 12, both at 200/800 ml.
    QTest::addRow("catalyst pair")
        << Runs{{1000, 0, 20, 10}, {1000, 0, 40, 20}} << 60 << 5 << 1000 << 50 << 7 << 11;
    // 12 steps get a range of 20 by ones: 20 ticks, every second numbered, so 11 numbers.
    QTest::addRow("40/20 alone") << Runs{{1000, 0, 40, 20}} << 20 << 1 << 1000 << 50 << 11 << 11;
    // The total is 105 ml, yet a range of 100 is enough: V1 starts at 100 and V2 settles near 105
    // x 30² / (30² + 10²) = 94.5. The 30 ticks of the step axis give 16 numbers.
    QTest::addRow("small volumes, 23 steps")
        << Runs{{100, 5, 30, 10}} << 30 << 1 << 100 << 5 << 16 << 11;
    // The longer run decides the range. 450 by 50 makes 9 ticks, not more than ten, so each keeps
    // its number: 10 with the zero.
    QTest::addRow("432 and 16 steps")
        << Runs{{1000, 0, 5, 5}, {1000, 0, 50, 45}} << 450 << 50 << 1000 << 50 << 10 << 11;
    // Without runs the axes still need a usable range. Exactly ten ticks is not yet more than ten,
    // so all are numbered.
    QTest::addRow("none") << Runs{} << 10 << 1 << 10 << 1 << 11 << 11;
}

// Checks the scales twice: as CompareScalesFor returns them, and as FillCompareChart puts them on
// the axes.
void TestCompare::scalesFollowTheChosenRuns() {
    QFETCH(Runs, runs);
    QFETCH(int, stepRange);
    QFETCH(int, stepTick);
    QFETCH(int, volumeRange);
    QFETCH(int, volumeTick);
    QFETCH(int, stepNumbers);
    QFETCH(int, volumeNumbers);
    std::vector<EndedRun> ended;
    for (const RunParameters& p : runs)
        ended.push_back(Run(p));
    // The pointers go into ended, so they are taken in a second loop once that vector is complete.
    // Taken during the first loop, they would dangle as soon as push_back moved the elements.
    std::vector<const EndedRun*> shown;
    for (const EndedRun& run : ended)
        shown.push_back(&run);
    const CompareScales scales = CompareScalesFor(shown);
    QCOMPARE(scales.steps.range, stepRange);
    QCOMPARE(scales.steps.step, stepTick);
    QCOMPARE(scales.volume.range, volumeRange);
    QCOMPARE(scales.volume.step, volumeTick);

    QChart chart;
    FillCompareChart(chart, shown, {});
    // value(0) gives a null pointer when the chart has no such axis, and the cast passes it on, so
    // the QVERIFY below stops the test before it is used. The row without runs needs both axes as
    // well.
    const auto x = qobject_cast<QValueAxis*>(chart.axes(Qt::Horizontal).value(0));
    const auto y = qobject_cast<QValueAxis*>(chart.axes(Qt::Vertical).value(0));
    QVERIFY(x && y);
    QCOMPARE(x->max(), double(stepRange));
    QCOMPARE(x->tickCount(), stepNumbers);
    QCOMPARE(y->max(), double(volumeRange));
    QCOMPARE(y->tickCount(), volumeNumbers);
    // One minor tick stands between two numbers when only every second tick is numbered. 60 / 5 =
    // 12 ticks against 7 - 1 = 6 gaps gives 1; 450 / 50 = 9 against 10 - 1 = 9 gives 0.
    const auto minor = [](int ticks, int numbers) { return ticks == numbers - 1 ? 0 : 1; };
    QCOMPARE(x->minorTickCount(), minor(stepRange / stepTick, stepNumbers));
    QCOMPARE(y->minorTickCount(), minor(volumeRange / volumeTick, volumeNumbers));
}

// The series come in the session's order, newest run first, with V1 before V2 for each run. Two
// runs therefore give four series, and the indices below rely on that.
void TestCompare::eachRunHasItsColourSolidV1DashedV2AndOneLegendEntry() {
    RunSession session;
    session.Add(Run({1000, 0, 20, 10}));
    session.Add(Run({1000, 0, 40, 20}));
    QGraphicsScene scene;
    auto* shown = new QChart;
    // The scene takes ownership of the chart and deletes it, so there is no delete here.
    scene.addItem(shown);
    QChart& chart = *shown;
    FillCompareChart(chart, session.ShownRuns(), {});
    // Lays the chart out at once, as no event loop runs here to do it later.
    chart.layout()->activate();
    const QList<QAbstractSeries*> series = chart.series();
    QCOMPARE(series.size(), 4);
    // static_cast does not check the type or the index; the size check above has to come first.
    const auto newest1 = static_cast<QLineSeries*>(series[0]);
    const auto newest2 = static_cast<QLineSeries*>(series[1]);
    const auto older1 = static_cast<QLineSeries*>(series[2]);
    QCOMPARE(newest1->pen().color(), RunColour(session.Runs()[0].colour));
    QCOMPARE(older1->pen().color(), RunColour(session.Runs()[1].colour));
    QVERIFY(newest1->pen().color() != older1->pen().color());
    QCOMPARE(newest1->pen().style(), Qt::SolidLine);
    QCOMPARE(newest2->pen().style(), Qt::DashLine);
    // V1 of 40/20 mm: 13 points, step 0 to 12, from 1000 ml down to 200 ml.
    QCOMPARE(newest1->count(), 13);
    QCOMPARE(newest1->at(0), QPointF(0, 1000));
    QCOMPARE(newest1->at(12).x(), 12.0);
    // The exact end value is 1000 x 20² / (40² + 20²) = 200 ml. The run stops when it has settled,
    // which may be slightly off that, hence the margin of half a millilitre.
    QVERIFY(qAbs(newest1->at(12).y() - 200) < 0.5);
    // One legend entry for each run, in the list's order, in its colour.
    QStringList legend;
    for (const CompareLegendEntry& entry : CompareLegendEntries(session.ShownRuns()))
        legend << entry.label;
    // The run added last stands first.
    QCOMPARE(legend, QStringList({"1000 / 0 ml, 40 / 20 mm", "1000 / 0 ml, 20 / 10 mm"}));
    QCOMPARE(CompareLegendEntries(session.ShownRuns()).front().colour, newest1->pen().color());
    // The chart's own legend stays hidden because the entries are drawn separately from
    // CompareLegendEntries.
    QVERIFY(!chart.legend()->isVisible());
}

void TestCompare::predictedLinesAreWhereTheTotalSettles() {
    const EndedRun run = Run({1000, 0, 50, 45});
    QChart chart;
    // With the option set, the two predicted lines follow the run's two curves, at index 2 for V1
    // and 3 for V2.
    FillCompareChart(chart, {&run}, CompareOptions{true});
    const QList<QAbstractSeries*> series = chart.series();
    QCOMPARE(series.size(), 4);
    const auto v1 = static_cast<QLineSeries*>(series[2]);
    const auto v2 = static_cast<QLineSeries*>(series[3]);
    QCOMPARE(v1->pen().style(), Qt::DotLine);
    // 1000 ml x 45² / (50² + 45²) and x 50² / (50² + 45²), over the whole run.
    QCOMPARE(v1->count(), 2);
    // 45² = 2025 and 50² + 45² = 4525, so V1 is 1000 x 2025 / 4525 = 447.51 ml and V2 the
    // remaining 552.49 ml.
    QVERIFY(qAbs(v1->at(0).y() - 447.51) < 0.01);
    // Looks at the other end of the line than the V1 check does; the lines are level, so either
    // end has the predicted value.
    QVERIFY(qAbs(v2->at(1).y() - 552.49) < 0.01);
    QCOMPARE(v1->at(0).x(), 0.0);
    // This run ends at step 16, so the line must reach exactly that far.
    QCOMPARE(v1->at(1).x(), 16.0);
}

// Each run is added with its own number of decimals, and its part of the CSV has to use that
// number, not a common one.
void TestCompare::csvHoldsEachRunAsTheCalculatorWritesIt() {
    RunSession session;
    session.Add(Run({1000, 0, 20, 10}, 2));
    session.Add(Run({1000, 0, 40, 20}, 1));
    session.Add(Run({300, 700, 20, 35}, 0));
    // Hides the middle run, 40/20 mm. The CSV then has to leave it out and keep the order of the
    // other two.
    session.SetShown(session.Runs()[1].id, false);
    // Newest run first: its name on a line, then the calculator's table. A further newline goes
    // before the name of the next run.
    const std::string expected = "300 / 700 ml, 20 / 35 mm\n" + Calculator({300, 700, 20, 35}, 0) +
                                 "\n1000 / 0 ml, 20 / 10 mm\n" + Calculator({1000, 0, 20, 10}, 2);
    QCOMPARE(CompareCsvText(session.ShownRuns()), expected);

    CompareWindow window(session);
    // Stands in for the file dialog and returns a name without an extension, so the save itself
    // has to add .csv.
    PictureSaveDialog::setSeam(
        [&](const QString&) { return std::optional<QString>(folder_->filePath("vergleich")); });
    window.CsvSpeichern_Bt->click();
    QCOMPARE(ReadFile(folder_->filePath("vergleich.csv")), QByteArray::fromStdString(expected));
    // The target did not exist and the write succeeded, so there is nothing to ask or report.
    QVERIFY(log_->boxes.isEmpty());
}

// "c999" would have replaced c999.png (or c999.csv) without a word.
void TestCompare::anExtendedNameAsksBeforeItReplaces_data() {
    QTest::addColumn<bool>("csv"); // else the picture
    // The button is held as an int and turned back into a StandardButton where the box is
    // answered.
    QTest::addColumn<int>("answer");
    QTest::addRow("picture, nein") << false << int(QMessageBox::No);
    QTest::addRow("picture, ja") << false << int(QMessageBox::Yes);
    QTest::addRow("csv, nein") << true << int(QMessageBox::No);
    QTest::addRow("csv, ja") << true << int(QMessageBox::Yes);
}

void TestCompare::anExtendedNameAsksBeforeItReplaces() {
    QFETCH(bool, csv);
    QFETCH(int, answer);
    RunSession session;
    session.Add(Run({1000, 0, 20, 10}));
    CompareWindow window(session);
    const QString target = folder_->filePath(csv ? "c999.csv" : "c999.png");
    QVERIFY(WriteFile(target, "alt"));
    // answer is copied into the lambda because log_ lives until cleanup(), longer than the local
    // variable.
    log_->answer = [answer](const BoxRequest&) { return QMessageBox::StandardButton(answer); };
    PictureSaveDialog::setSeam(
        [&](const QString&) { return std::optional<QString>(folder_->filePath("c999")); });
    (csv ? window.CsvSpeichern_Bt : window.BildSpeichern_Bt)->click();
    // Comparing the whole list also proves that the question came exactly once and names the file
    // with its extension.
    QCOMPARE(log_->texts(), QStringList{target + QStringLiteral(" existiert bereits.\nSoll die "
                                                                "Datei ersetzt werden?")});
    // Compares two truth values: the content has changed exactly when the answer was Yes.
    QCOMPARE(ReadFile(target) != "alt", answer == QMessageBox::Yes);
}

void TestCompare::printToAFileGoesThroughTheWriter() {
    RunSession session;
    session.Add(Run({1000, 0, 20, 10}));
    CompareWindow window(session);
    const QString pdf = folder_->filePath("vergleich.pdf");
    const QByteArray old = "%PDF-1.4 der alte Vergleich\n";
    QVERIFY(WriteFile(pdf, old));
    // Does what a user would do in the dialog, choosing PDF output and a file, and returns true
    // for an accepted dialog.
    WindowPrintDialog::setSeam([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    {
        // Room for the old file only (ulimit -f 1).
        testing::FileSizeLimit limit(1024);
        // The finished page is larger than 1024 bytes, as the last check of this test shows, so
        // this write cannot complete. The limit ends with the block, before the second print.
        window.Drucken_Bt->click();
    }
    QCOMPARE(log_->texts(), QStringList{QStringLiteral("Kann nicht nach %1 schreiben").arg(pdf)});
    // The old bytes survive only if the new ones are not written straight over them.
    QCOMPARE(ReadFile(pdf), old);
    // A partial file left beside the old one under a visible name would be a second entry.
    QCOMPARE(QDir(folder_->path()).entryList(QDir::Files), QStringList{"vergleich.pdf"});
    // With room, the same print replaces it with the landscape page.
    window.Drucken_Bt->click();
    // This lambda refers to the local pdf, and cleanup() clears only the picture seam, so the
    // print seam is removed here.
    WindowPrintDialog::clearSeam();
    // Still the one box of the failed print: the second print went through without a message.
    QCOMPARE(log_->boxes.size(), 1);
    QVERIFY(ReadFile(pdf).startsWith("%PDF-"));
    QVERIFY(ReadFile(pdf).size() > 1024);
}

void TestCompare::picturesAreSavedAsPngOrBmpByTheirName() {
    RunSession session;
    session.Add(Run({1000, 0, 20, 10}));
    CompareWindow window(session);
    // The name without an extension has to become a PNG; the one ending in .bmp keeps its format.
    for (const char* name : {"vergleich", "vergleich.bmp"}) {
        // Set anew in each pass, since the lambda refers to the loop's current name.
        PictureSaveDialog::setSeam(
            [&](const QString&) { return std::optional<QString>(folder_->filePath(name)); });
        window.BildSpeichern_Bt->click();
    }
    QImageReader png(folder_->filePath("vergleich.png"));
    QCOMPARE(png.format(), QByteArray("png"));
    QCOMPARE(png.size(), kComparePictureSize);
    QImageReader bmp(folder_->filePath("vergleich.bmp"));
    QCOMPARE(bmp.format(), QByteArray("bmp"));
    // The BMP serves for the colour search below because its pixels can be compared exactly.
    const QImage picture = bmp.read();
    QCOMPARE(picture.size(), kComparePictureSize);
    // The run's colour is in the picture.
    bool found = false;
    // rgb() gives a fully opaque value, which an opaque picture's pixel() can equal. Smoothed
    // edges mix with the background, so one fully covered pixel of a line or legend mark is what
    // counts.
    const QRgb colour = RunColour(session.Runs()[0].colour).rgb();
    for (int y = 0; y < picture.height() && !found; ++y)
        for (int x = 0; x < picture.width() && !found; ++x)
            found = picture.pixel(x, y) == colour;
    QVERIFY(found);
    QVERIFY(log_->boxes.isEmpty());
}

// Follows both directions: changes of the session reach the window through the callback, and ticks
// or buttons in the window change the session, which calls back in turn.
void TestCompare::windowFollowsTheSessionAndTicksRedraw() {
    RunSession session;
    CompareWindow window(session);
    // Set before the first Add, as the window hears of later runs through this callback.
    session.setChangedCallback([&] { window.SessionChanged(); });
    QCOMPARE(window.Laeufe_Lb->count(), 0);
    QVERIFY(!window.BildSpeichern_Bt->isEnabled());
    session.Add(Run({1000, 0, 20, 10}));
    session.Add(Run({1000, 0, 40, 20}));
    QCOMPARE(window.Laeufe_Lb->count(), 2);
    QCOMPARE(window.Laeufe_Lb->item(0)->text(),
             QStringLiteral("1000 / 0 ml, 40 / 20 mm: GG bei Schritt 12"));
    QCOMPARE(window.Chart()->series().size(), 4);
    QVERIFY(window.BildSpeichern_Bt->isEnabled());

    // Unticking the newest run hides it in the session, and the chart drops its two series.
    window.Laeufe_Lb->item(0)->setCheckState(Qt::Unchecked);
    QCOMPARE(window.Chart()->series().size(), 2);
    QVERIFY(!session.Runs()[0].shown);
    // The item is fetched again because a refresh of the list may have replaced it; the tick has
    // to stay off after that.
    QCOMPARE(window.Laeufe_Lb->item(0)->checkState(), Qt::Unchecked);

    // One run is still shown: two curves plus its two predicted lines make four series.
    window.Gleichgewicht_Cb->click();
    QCOMPARE(window.Chart()->series().size(), 4);

    // Row 1 is the 20/10 mm run, the only one still shown. After its removal a run is left in the
    // list but none in the chart, so saving depends on the shown runs and not on the list's
    // length.
    window.Laeufe_Lb->setCurrentRow(1);
    window.Entfernen_Bt->click();
    QCOMPARE(window.Laeufe_Lb->count(), 1);
    QCOMPARE(window.Chart()->series().size(), 0);
    QVERIFY(!window.CsvSpeichern_Bt->isEnabled());

    // Escape closes it, wherever the focus stands.
    for (QWidget* focus : {static_cast<QWidget*>(window.Laeufe_Lb),
                           static_cast<QWidget*>(window.Gleichgewicht_Cb)}) {
        // Shown again in each pass, because Escape hid the window in the pass before. The window
        // has to be active before the focus is set and the key sent.
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        focus->setFocus();
        QTest::keyClick(focus, Qt::Key_Escape);
        QVERIFY(!window.isVisible());
    }
}

void TestCompare::everyNameIsWholeInTheWindowAndThePicture_data() {
    QTest::addColumn<Runs>("runs");
    // 129 steps: 13 ticks by tens.
    QTest::addRow("three") << Runs{{1000, 0, 40, 20}, {1000, 0, 12, 8}, {1000, 0, 50, 45}};
    // Eight different names, from 1000/1000 ml with 50/45 mm to 993/1000 ml with 43/45 mm, to fill
    // the legend.
    Runs eight;
    for (int i = 0; i < 8; ++i)
        eight << RunParameters{1000 - i, 1000, 50 - i, 45};
    QTest::addRow("eight") << eight;
}

void TestCompare::everyNameIsWholeInTheWindowAndThePicture() {
    QFETCH(Runs, runs);
    RunSession session;
    for (const RunParameters& p : runs)
        session.Add(Run(p));
    // Taken from all runs of the session, not just the shown ones, so the comparison below also
    // proves that a newly added run is shown.
    QStringList names;
    for (const EndedRun& run : session.Runs())
        names << QString::fromStdString(RunName(run.parameters, run.disturbed));

    // The window at its default size: each legend entry wholly in its box,
    // the boxes within the legend, the legend within the window.
    CompareWindow window(session);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const CompareLegendView& legend = *window.Legende_View;
    QStringList labels;
    for (const CompareLegendEntry& entry : legend.Entries())
        labels << entry.label;
    QCOMPARE(labels, names);
    const QFontMetricsF metrics(legend.font());
    // Laid out with the view's own font and actual width, which is known once the window is
    // exposed.
    const std::vector<QRectF> boxes =
        LayOutCompareLegend(legend.Entries(), legend.font(), legend.width());
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        // Each box needs its label's width and 30 more. The message names the label that does not
        // fit.
        QVERIFY2(boxes[i].width() >= 24 + 6 + metrics.horizontalAdvance(labels[qsizetype(i)]),
                 qPrintable(labels[qsizetype(i)]));
        QVERIFY(QRectF(legend.rect()).contains(boxes[i]));
    }
    // mapTo turns the legend's corner into window coordinates; without it the two rectangles would
    // have different origins.
    QVERIFY(window.rect().contains(QRect(legend.mapTo(&window, QPoint(0, 0)), legend.size())));

    // The picture: its legend's boxes hold the labels in the picture's font.
    const QFontMetricsF pictureMetrics(CompareLegendFont());
    const std::vector<CompareLegendEntry> entries = CompareLegendEntries(session.ShownRuns());
    // The same layout function with the picture's font and fixed width, so its boxes can differ
    // from those of the window.
    const std::vector<QRectF> pictureBoxes =
        LayOutCompareLegend(entries, CompareLegendFont(), kComparePictureSize.width());
    for (std::size_t i = 0; i < pictureBoxes.size(); ++i) {
        QVERIFY(pictureBoxes[i].width() >=
                24 + 6 + pictureMetrics.horizontalAdvance(labels[qsizetype(i)]));
        QVERIFY(pictureBoxes[i].right() <= kComparePictureSize.width());
    }
    // However many rows the names need, the legend has to stay under a fifth of the picture's
    // height and leave the rest to the chart.
    QVERIFY(CompareLegendHeight(entries, CompareLegendFont(), kComparePictureSize.width()) <
            kComparePictureSize.height() / 5);

    // The step axis's numbers have room beside each other, the last one
    // right of the plot.
    const QChart& chart = *window.Chart();
    const auto* steps = qobject_cast<QValueAxis*>(chart.axes(Qt::Horizontal).value(0));
    QVERIFY(steps);
    // The largest number on the axis has the most digits, so its width stands for the others.
    const qreal last =
        QFontMetricsF(steps->labelsFont()).horizontalAdvance(QString::number(int(steps->max())));
    // Steps from one number to the next. With dynamic ticks the interval says so directly;
    // otherwise the count includes both ends, so a range of 60 with 7 numbers gives 60 / 6 = 10.
    const qreal numbered = steps->tickType() == QValueAxis::TicksDynamic
                               ? steps->tickInterval()
                               : steps->max() / (steps->tickCount() - 1);
    // Turns that interval into a width on screen: with a range of 130 and numbers by tens, each
    // gets a thirteenth of the plot.
    QVERIFY(chart.plotArea().width() * numbered / steps->max() >= last + 4);
    // A number is centred below its tick, so half of the last one reaches beyond the plot's right
    // edge and would be cut off without this margin.
    QVERIFY2(chart.size().width() - chart.plotArea().right() >= last / 2 + 2,
             qPrintable(QStringLiteral("%1 right of the plot for %2")
                            .arg(chart.size().width() - chart.plotArea().right())
                            .arg(last)));
}

QTEST_MAIN(TestCompare)
#include "tst_compare.moc"
