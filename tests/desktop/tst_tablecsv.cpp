// SPDX-License-Identifier: GPL-3.0-or-later
// The value table of a run driven through the main window, saved as CSV:
// the file equals what lumtaris-tabelle prints for the same parameters, up to
// the step the run has done.
#include "dialogs/Dialog_U.h"
#include "mainwindow/DiagramPage.h"
#include "mainwindow/GrunddatenPage.h"
#include "platform/PageControl.h"
#include "results/Export.h"
#include "simulation/core/RunTable.h"
#include "tests/mainwindow/MainWindowFixture.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

using namespace lumtaris;
using namespace lumtaris::testing;

namespace {

// Runs the command line program to its end and returns its raw output. A start that fails, 30
// seconds without an end or a nonzero exit code all give an empty array, so callers must rule out
// an empty result before they compare.
QByteArray Calculator(const QStringList& arguments) {
    QProcess calculator;
    calculator.start(QStringLiteral(LUMTARIS_TABELLE_PROGRAM), arguments);
    if (!calculator.waitForFinished(30000) || calculator.exitCode() != 0)
        return {};
    return calculator.readAllStandardOutput();
}

// Reads the bytes without text conversion, so line ends are compared as written. A file that
// cannot be opened looks the same as an empty one.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// `clicks` single steps, the first answered with "NEU STARTEN".
void SingleSteps(TForm1& form, int clicks) {
    // Set before the clicks, because the dialog opens during one of them and has to be answered
    // there.
    WhenModalOpens([](QWidget* modal) {
        auto* dialog = qobject_cast<TForm5*>(modal);
        QVERIFY(dialog);
        QTest::mouseClick(dialog->Neu_Bt, Qt::LeftButton);
    });
    for (int click = 0; click < clicks; ++click)
        QTest::mouseClick(form.findChild<QPushButton*>("Handschaltung_Bt"), Qt::LeftButton);
}

} // namespace

// Each test puts a path in place of the save dialog's answer, starts the export through the window
// and compares the bytes of the file.
class TestTableCsv : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { PrepareApplication(*qApp); }
    // Runs before each test, so the settings one test writes do not reach the next.
    void init() {
        RemoveSettingsFile();
        QVERIFY(folder_.isValid());
    }
    // The seam's lambdas hold references to strings local to a test, so none may stay set after
    // it.
    void cleanup() { PictureSaveDialog::clearSeam(); }

    void finishedDefaultRunEqualsTheCalculator() {
        BoxLog log;
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        // Three clicks make one step, so 48 clicks do steps 1 to 16.
        SingleSteps(form, 48);
        QCOMPARE(
            form.findChild<lumtaris::GrunddatenPage*>("TabSheet1")->Readouts().Aktion_Lb()->text(),
            QStringLiteral(" GG erreicht !"));

        const QString chosen = folder_.filePath(QStringLiteral("lauf"));
        PictureSaveDialog::setSeam([&](const QString&) { return std::optional<QString>(chosen); });
        // The action is triggered directly below, which would work without a menu entry; this
        // shows that the menu offers it.
        QVERIFY(form.findChild<QMenu*>("Datei1")->actions().contains(
            form.findChild<QAction*>("TabelleAlsCSV1")));
        form.findChild<QAction*>("TabelleAlsCSV1")->trigger();

        const QByteArray saved = ReadFile(chosen + QStringLiteral(".csv"));
        // The order is V1, V2, RS1, RS2 and the number of decimals.
        const QByteArray expected = Calculator({"1000", "0", "50", "45", "2"});
        // Without this, a failed calculator and an unwritten file would both be empty and compare
        // equal.
        QVERIFY(!expected.isEmpty());
        QCOMPARE(saved.split('\n'), expected.split('\n'));
        // One header and the rows of steps 0 to 16, each ended by a line feed.
        QCOMPARE(saved.count('\n'), 1 + 17);
        QVERIFY(log.boxes.isEmpty());
    }

    // Another parameter set and one decimal from the settings file; the run
    // stands in the middle of step 6 when the diagram page's button saves it.
    void halfDoneRunGivesTheStepsDoneSoFar() {
        WriteSettingsFile("[Setup]\r\nV1=300\r\nV2=700\r\nRS1=20\r\nRS2=35\r\n"
                          "Nachkommastellen=1\r\n");
        BoxLog log;
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        // 17 clicks: five whole steps and two of the three clicks of step 6. StepNo is then
        // already 6, but the last complete row is step 5.
        SingleSteps(form, 3 * 5 + 2);
        QCOMPARE(form.State().StepNo, 6);

        form.findChild<QAction*>("DiagrammTabelle1")->trigger();
        QCOMPARE(form.findChild<lumtaris::PageControl*>("PageControl1")->currentIndex(), 2);
        // The ending .txt is replaced, not extended: the file read below is halb.csv.
        const QString chosen = folder_.filePath(QStringLiteral("halb.txt"));
        PictureSaveDialog::setSeam([&](const QString&) { return std::optional<QString>(chosen); });
        QToolButton* button = form.findChild<lumtaris::DiagramPage*>("TabSheet3")->TabelleAlsCSV_SB;
        QVERIFY(button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);

        const QList<QByteArray> saved = ReadFile(folder_.filePath("halb.csv")).split('\n');
        const QList<QByteArray> whole = Calculator({"300", "700", "20", "35", "1"}).split('\n');
        // Header, steps 0 to 5 and the empty piece after the last line feed make 8; more than 8
        // means the whole run goes on past step 5, so the saved table really is shorter.
        QVERIFY(whole.size() > 1 + 6 + 1);
        // The header and steps 0 to 5, each line ended.
        QCOMPARE(saved, whole.mid(0, 1 + 6) + QList<QByteArray>{QByteArray()});
        const RunRecord computed = ComputeRun({300, 700, 20, 35}, 1);
        QCOMPARE(saved.at(6).toStdString(), RunTableLine(computed.steps.at(5), 1));
        QVERIFY(log.boxes.isEmpty());
    }

    void theMenuItemAndTheButton() {
        BoxLog log;
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        QCOMPARE(form.findChild<QAction*>("TabelleAlsCSV1")->text(),
                 QStringLiteral("Tabelle als &CSV speichern …"));
        QToolButton* bmp = form.findChild<lumtaris::DiagramPage*>("TabSheet3")->DiagAlsBMP_SB;
        QToolButton* csv = form.findChild<lumtaris::DiagramPage*>("TabSheet3")->TabelleAlsCSV_SB;
        QCOMPARE(csv->size(), bmp->size());
        QCOMPARE(csv->y(), bmp->y());
        // QRect::right() is x + width - 1: beside a button at x 10, 20 wide, right() is 29 and 30
        // is the first x that passes.
        QVERIFY(csv->x() > bmp->geometry().right());
        QCOMPARE(csv->toolTip(), QStringLiteral("Tabelle als CSV-Datei speichern."));

        // Before any step the table holds the start situation alone; a
        // file that cannot be made is named in the error box.
        const QString chosen = folder_.filePath(QStringLiteral("fehlt/start"));
        // The folder "fehlt" is never created, so the file cannot be opened for writing.
        PictureSaveDialog::setSeam([&](const QString&) { return std::optional<QString>(chosen); });
        form.findChild<QAction*>("TabelleAlsCSV1")->trigger();
        QCOMPARE(log.boxes.size(), 1);
        QCOMPARE(log.boxes[0].text,
                 QStringLiteral("Datei %1.csv kann nicht erstellt werden").arg(chosen));
        const QString start = folder_.filePath(QStringLiteral("start"));
        PictureSaveDialog::setSeam([&](const QString&) { return std::optional<QString>(start); });
        form.findChild<QAction*>("TabelleAlsCSV1")->trigger();
        // The start row has no VS1 and VS2, but keeps their separators.
        QCOMPARE(ReadFile(start + QStringLiteral(".csv")),
                 QByteArray("Schritt;V1 (ml);V2 (ml);VS1 (ml);VS2 (ml)\n0;1000,00;0,00;;\n"));
        // The BMP export keeps a name field of its own.
        QVERIFY(form.SaveDialog1->FileName().isEmpty());
        // Still the one box from the failed attempt; the second save added none.
        QCOMPARE(log.boxes.size(), 1);
    }

private:
    // One folder for all tests of the class, removed with the object; the tests keep apart by
    // using different file names.
    QTemporaryDir folder_;
};

QTEST_MAIN(TestTableCsv)
#include "tst_tablecsv.moc"
