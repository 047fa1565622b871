// SPDX-License-Identifier: GPL-3.0-or-later
// The lesson tools from the main window's menu: runs that end are listed in
// "Verläufe vergleichen", which stays open beside the main window and
// follows new runs, and the report of the current run is saved as a PDF.
#include "MainWindowFixture.h"
#include "dialogs/Dialog_U.h"
#include "lessons/CompareWindow.h"
#include "platform/ComboBox.h"
#include "results/Export.h"

#include <QAction>
#include <QChart>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

using namespace lumtaris;
using namespace lumtaris::testing;

namespace {

// Starts a run through "NEU STARTEN" and single-steps it `steps` steps on.
void RunSteps(TForm1& form, int steps) {
    // Armed before the first click, which opens the dialog and returns only after it is closed.
    // The handler serves one dialog only.
    WhenModalOpens([](QWidget* modal) {
        auto* dialog = qobject_cast<TForm5*>(modal);
        QVERIFY(dialog);
        QTest::mouseClick(dialog->Neu_Bt, Qt::LeftButton);
    });
    // Three clicks make a step, and the click that opens the dialog already counts as the first
    // phase: 60 steps take 180 clicks. `steps` must not go beyond the end of the run, because a
    // further click would open the dialog again with no handler to close it.
    for (int click = 0; click < 3 * steps; ++click)
        QTest::mouseClick(form.findChild<QPushButton*>("Handschaltung_Bt"), Qt::LeftButton);
}

QStringList Captions(const QMenu* menu) {
    QStringList captions;
    // Separators are kept as "-", so that an index in the list is the position in the menu and a
    // separator between two neighbours is noticed.
    for (const QAction* action : menu->actions())
        captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return captions;
}

} // namespace

class TestLessonTools : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { PrepareApplication(*qApp); }
    void init() { RemoveSettingsFile(); }
    // The seam set by the report test refers to that test's local folder, so it is taken away
    // after each test, a failed one included.
    void cleanup() { PictureSaveDialog::clearSeam(); }

    void menuItemsStandBelowTheirNeighbours() {
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        const QStringList datei = Captions(form.findChild<QMenu*>("Datei1"));
        QCOMPARE(datei.mid(0, 3),
                 QStringList({"Tabelle als &CSV speichern …", "Protokoll als &PDF speichern …",
                              "Protokoll &drucken …"}));
        const QStringList auswahl = Captions(form.findChild<QMenu*>("Auswahl1"));
        QCOMPARE(auswahl.indexOf("Verläufe &vergleichen …"),
                 auswahl.indexOf("Bild-Betrachter") + 1);
        // Made when first opened.
        QVERIFY(!form.Comparison());
    }

    void endedRunsAreComparedInAWindowThatStaysBesideTheMainWindow() {
        // Made before the windows, so that a message box during the start is logged too; the test
        // ends by asking for an empty log.
        BoxLog log;
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        form.findChild<lumtaris::ComboBox*>("RS1_Cb")->SetText(QStringLiteral("20"));
        form.findChild<lumtaris::ComboBox*>("RS2_Cb")->SetText(QStringLiteral("10"));
        RunSteps(form, 60);
        QCOMPARE(form.State().StepNo, 60);
        // The ended run is recorded although the comparison window does not exist yet, which is
        // why the window lists it as soon as it opens.
        QCOMPARE(form.Session().Runs().size(), std::size_t(1));

        form.findChild<QAction*>("VerlaeufeVergleichen1")->trigger();
        CompareWindow* window = form.Comparison();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        // A modal window would block the clicks on the main window that follow.
        QVERIFY(!window->isModal());
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(window->windowTitle(), QStringLiteral("Verläufe vergleichen"));
        QCOMPARE(window->Laeufe_Lb->count(), 1);

        // The main window goes on with the open window beside it.
        form.findChild<lumtaris::ComboBox*>("RS1_Cb")->SetText(QStringLiteral("40"));
        form.findChild<lumtaris::ComboBox*>("RS2_Cb")->SetText(QStringLiteral("20"));
        RunSteps(form, 12);
        QCOMPARE(form.State().StepNo, 12);
        // The open window takes up the new run without being opened again. The newest run comes
        // first, so the 12-step run is item 0 and the earlier one moves to item 1.
        QCOMPARE(window->Laeufe_Lb->count(), 2);
        QCOMPARE(window->Laeufe_Lb->item(0)->text(),
                 QStringLiteral("1000 / 0 ml, 40 / 20 mm: GG bei Schritt 12"));
        QCOMPARE(window->Laeufe_Lb->item(1)->text(),
                 QStringLiteral("1000 / 0 ml, 20 / 10 mm: GG bei Schritt 60"));
        // Each run brings two series, so two runs give four.
        QCOMPARE(window->Chart()->series().size(), 4);

        // Opened again, it is the same window.
        form.findChild<QAction*>("VerlaeufeVergleichen1")->trigger();
        QCOMPARE(form.Comparison(), window);
        QVERIFY(log.boxes.isEmpty());
    }

    // The run of a lesson: to its equilibrium, disturbed twice, each time to
    // the new equilibrium, then continued. It is one run, one entry; the
    // same run started afresh is a second, numbered.
    void aDisturbedOrContinuedRunKeepsItsOneEntry() {
        BoxLog log;
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        form.Options().Animation = false;
        RunSteps(form, 16);
        // Opened before the disturbances, so that the list is seen to follow each change of the
        // run.
        form.findChild<QAction*>("VerlaeufeVergleichen1")->trigger();
        CompareWindow* window = form.Comparison();
        QVERIFY(window);
        for (int disturbance = 0; disturbance < 2; ++disturbance) {
            QVERIFY(form.State().NeedsInit);
            const std::int32_t step = form.State().StepNo;
            // Return goes to the widget that has the focus in the dialog and confirms the amount
            // it opens with.
            WhenModalOpens(
                [](QWidget* modal) { QTest::keyClick(modal->focusWidget(), Qt::Key_Return); });
            // Brings the action's state up to date as opening the menu would. A disabled action
            // ignores trigger(), and the armed handler would then wait for some later dialog.
            emit form.findChild<QMenu*>("Auswahl1")->aboutToShow();
            form.findChild<QAction*>("GleichgewichtStoeren1")->trigger();
            QCOMPARE(form.State().DisturbanceCount, disturbance + 1);
            // The click comes before the test, so at least one phase is run after the disturbance
            // whatever NeedsInit says at that moment.
            do
                QTest::mouseClick(form.findChild<QPushButton*>("Handschaltung_Bt"), Qt::LeftButton);
            while (!form.State().NeedsInit);
            // The steps are counted on from the old equilibrium, not from zero, and the entry in
            // the list is replaced rather than joined by a second.
            QVERIFY(form.State().StepNo > step);
            QCOMPARE(window->Laeufe_Lb->count(), 1);
        }
        const QString disturbed = window->Laeufe_Lb->item(0)->text();
        // Only the beginning is compared; the step of the last equilibrium is left open. The full
        // text is kept to show below that continuing changes it.
        QVERIFY2(disturbed.startsWith(QString::fromUtf8("1000 / 0 ml, 50 / 45 mm + Störung: GG bei "
                                                        "Schritt ")),
                 qPrintable(disturbed));

        // "WEITERFÜHREN" by one step, and the step.
        WhenModalOpens([](QWidget* modal) {
            auto* dialog = qobject_cast<TForm5*>(modal);
            QVERIFY(dialog);
            dialog->SelectStepsEntry(0);
            dialog->WievielSchritte_LBExit();
            QTest::mouseClick(dialog->Weiter_Bt, Qt::LeftButton);
        });
        // Read before the clicks, since the first of them already continues the run.
        const std::int32_t settled = form.State().StepNo;
        // The click that continues is the step's first phase.
        for (int click = 0; click < 3; ++click)
            QTest::mouseClick(form.findChild<QPushButton*>("Handschaltung_Bt"), Qt::LeftButton);
        QCOMPARE(form.State().StepNo, settled + 1);
        QCOMPARE(window->Laeufe_Lb->count(), 1);
        QVERIFY(window->Laeufe_Lb->item(0)->text() != disturbed);
        // Two series, those of a single run: the continued run has not been added beside its
        // earlier state.
        QCOMPARE(window->Chart()->series().size(), 2);

        // Started afresh with the same values, the run gets an entry of its own on top, and its
        // text no longer mentions the disturbance.
        RunSteps(form, 16);
        QCOMPARE(window->Laeufe_Lb->count(), 2);
        QCOMPARE(window->Laeufe_Lb->item(0)->text(),
                 QStringLiteral("1000 / 0 ml, 50 / 45 mm: GG bei Schritt 16"));
        QVERIFY(log.boxes.isEmpty());
    }

    // 500 / 300 ml, 5 / 20 mm without decimals stops where the rounded
    // volumes stop changing, 748 / 52 ml, short of the 752,94 / 47,06 ml K
    // predicts: page 1 and the diagram say both.
    void theEndBesideThePredictionWhereTheyDiffer_data() {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QString>("k");
        QTest::addColumn<QString>("end");
        // K is the square of the ratio of the radii: (5 / 20)² = 0,0625. The 800 ml then divide as
        // V2 = K · V1, so V1 = 800 / 1,0625 = 752,94 and V2 = 47,06 ml.
        QTest::addRow("rounding stops it early")
            << QByteArray("V1=500\r\nV2=300\r\nRS1=5\r\nRS2=20\r\nNachkommastellen=0\r\n")
            << "K = 0,0625"
            << "Vorhersage 752,94 / 47,06 ml, erreicht 748 / 52 ml";
        // (50 / 45)² = 1,2346 gives V1 = 1000 / 2,2346 = 447,51 ml, the volume the run reaches
        // with two decimals. An empty `end` means that no second text is expected.
        QTest::addRow("the prediction holds")
            << QByteArray("V1=1000\r\nV2=0\r\nRS1=50\r\nRS2=45\r\nNachkommastellen=2\r\n")
            << "K = 1,23"
            << "";
    }
    void theEndBesideThePredictionWhereTheyDiffer() {
        QFETCH(QByteArray, settings);
        QFETCH(QString, k);
        QFETCH(QString, end);
        // Written before the windows are made, which read it at the start. The row's lines follow
        // the section heading and so belong to [Setup] too.
        WriteSettingsFile("[Setup]\r\nGGKonstante=1\r\n" + settings);
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        form.Options().Animation = false;
        QVERIFY(form.Options().GGKonstante);
        // A copy of the diagram before the run, needed to tell below whether text was drawn into
        // the empty strip.
        const QImage before = form.DiagramDrawing().Image1();
        WhenModalOpens([](QWidget* modal) {
            auto* dialog = qobject_cast<TForm5*>(modal);
            QVERIFY(dialog);
            QTest::mouseClick(dialog->Neu_Bt, Qt::LeftButton);
        });
        do
            QTest::mouseClick(form.findChild<QPushButton*>("Handschaltung_Bt"), Qt::LeftButton);
        while (!form.State().NeedsInit);
        const auto* constant = form.findChild<QLabel*>("K_Lb");
        const auto* ends = form.findChild<QLabel*>("GGEnde_Lb");
        QVERIFY(constant && ends);
        QCOMPARE(constant->text(), k);
        // isVisible() also asks whether the widget's parents are shown, so for the first row the
        // label's page has to be the one in view.
        QCOMPARE(ends->isVisible(), !end.isEmpty());
        if (!end.isEmpty())
            QCOMPARE(ends->text(), end);
        // Right of K below the step axis: text where the frame had none.
        const QImage& diagram = form.DiagramDrawing().Image1();
        // The strip spans x 240 to 529 and y 457 to 468. It must differ from the copy exactly when
        // the row expects a text, so a stray drawing there fails the second row.
        const QRect row(240, 457, 290, 12);
        QCOMPARE(diagram.copy(row) != before.copy(row), !end.isEmpty());
    }

    void reportOfTheCurrentRunIsSavedFromTheMenu() {
        BoxLog log;
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        // With the starting values the equilibrium is reached at step 16, so the report has to
        // call the run ended.
        RunSteps(form, 16);
        QTemporaryDir folder;
        // Answers the save dialog with a name without an extension; the file is then expected as
        // "bericht.pdf", so the program has to add it.
        PictureSaveDialog::setSeam(
            [&](const QString&) { return std::optional<QString>(folder.filePath("bericht")); });
        form.findChild<QAction*>("ProtokollAlsPDF1")->trigger();
        const QString pdf = folder.filePath("bericht.pdf");
        QVERIFY(QFile::exists(pdf));
        QProcess text;
        // The "-" sends the text to standard output, and -layout keeps label and value on one line
        // as printed, which the searches below rely on. Without the pdftotext tool the wait fails,
        // and the test with it.
        text.start("pdftotext", {"-layout", pdf, "-"});
        QVERIFY(text.waitForFinished(30000));
        const QString report = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY(report.contains("V1 (Volumen Wanne 1): 1000 ml"));
        QVERIFY(report.contains("RS2 (Radius Stechheber 2): 45 mm"));
        QVERIFY(report.contains("Gleichgewicht erreicht bei Schritt 16"));
        QVERIFY(!report.contains("Lauf nicht beendet"));
        // Fixes the length of the report for this run at two pages, and shows that the footer
        // knows the total.
        QVERIFY(report.contains("Seite 2 von 2"));
        QVERIFY(log.boxes.isEmpty());
    }
};

QTEST_MAIN(TestLessonTools)
#include "tst_lessontools.moc"
