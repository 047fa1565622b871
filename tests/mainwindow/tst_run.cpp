// SPDX-License-Identifier: GPL-3.0-or-later
// Runs driven through the main window: single steps, the automatic run, the
// abort question, the continuation dialog and the interval spinner.
#include "MainWindowFixture.h"
#include "dialogs/Dialog_U.h"
#include "mainwindow/DiagramPage.h"
#include "mainwindow/GrunddatenPage.h"
#include "platform/ComboBox.h"
#include "platform/Gauge.h"
#include "platform/PageControl.h"
#include "platform/ThreadedTimer.h"
#include "platform/UpDown.h"
#include "results/Diagram.h"
#include "results/ImageView.h"
#include "scene/Scene.h"
#include "simulation/run/RunControl.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>

using namespace lumtaris;
using namespace lumtaris::testing;

namespace {

// Answers the continuation dialog: selects `steps` (when given) and presses
// the button.
enum class Choice { Neu, Weiter, Abbruch };

// Clicks an entry of the dialog's list, as the user picks it.
void PickSteps(TForm5* dialog, const QString& steps) {
    // Matching is exact because a partial match for "1" would also find "10". The size check makes
    // a missing or duplicate entry fail here instead of at first() or on a wrong row. A failed
    // check returns from this helper only, so the caller still runs on and presses its button.
    QListWidget* list = dialog->WievielSchritte_LB;
    const auto found = list->findItems(steps, Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    // The rectangle used for the click is in viewport coordinates. An entry that is scrolled out
    // would have its centre outside the viewport, and the click would miss it.
    list->scrollToItem(found.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(found.first()).center());
    // Proves that the click selected the entry, so that a later press of the button really uses
    // the wanted number of steps.
    QCOMPARE(list->currentItem(), found.first());
}

// Call this before the click that opens the dialog. That click does not return until the modal
// dialog is closed, so the answer has to be waiting by then. The lambda runs after this function
// has returned, which is why it holds its own copies of the choice and the steps.
void AnswerDialog(Choice choice, const QString& steps = {}) {
    WhenModalOpens([choice, steps](QWidget* modal) {
        auto* dialog = qobject_cast<TForm5*>(modal);
        QVERIFY(dialog);
        // Without steps the list keeps whatever selection the dialog gave it; the tests use this
        // for Neu and Abbruch, where no number is picked.
        if (!steps.isEmpty())
            PickSteps(dialog, steps);
        QPushButton* button = choice == Choice::Neu      ? dialog->Neu_Bt
                              : choice == Choice::Weiter ? dialog->Weiter_Bt
                                                         : dialog->Abbruch_Bt;
        QTest::mouseClick(button, Qt::LeftButton);
    });
}

// The click runs synchronously: if it opens the continuation dialog, the answer and the phase that
// follows it are done when this returns.
void ClickSingleStep(TForm1& form) {
    QTest::mouseClick(form.findChild<QPushButton*>("Handschaltung_Bt"), Qt::LeftButton);
}

// Three clicks make one step, one for each phase. With the default inputs 3 clicks complete step 1
// and 48 clicks complete step 16, where the run ends. At a new start the first click also opens
// the continuation dialog, so queue an answer beforehand.
void ClickSingleSteps(TForm1& form, int clicks) {
    for (int click = 0; click < clicks; ++click)
        ClickSingleStep(form);
}

// The text comes back with its leading blanks, so expected values need them too, as in "
// Eintauchen" or " GG erreicht !".
QString Phase(TForm1& form) {
    return form.findChild<lumtaris::GrunddatenPage*>("TabSheet1")->Readouts().Aktion_Lb()->text();
}

// The automatic run without animation, at `interval` ms.
void SetAutomaticInterval(TForm1& form, int interval) {
    form.Options().Animation = false;
    // The minimum is set before the position so that 50 ms, the shortest interval used here, lies
    // within the range when it arrives.
    form.findChild<lumtaris::UpDown*>("UpDown1")->SetMin(50);
    form.findChild<lumtaris::UpDown*>("UpDown1")->SetPosition(interval);
}

// The readouts, the run buttons and the inputs as the window shows them,
// against the engine's record: the window writes none of it itself.
void CompareWithTheRecord(TForm1& form) {
    const RunDisplay& d = form.Run().Display();
    const ReadoutPanel& r = form.findChild<lumtaris::GrunddatenPage*>("TabSheet1")->Readouts();
    // The record holds std::string and the labels hold QString; QCOMPARE needs the same type on
    // both sides.
    const auto text = [](const std::string& t) { return QString::fromStdString(t); };
    QCOMPARE(r.V1_Lb()->text(), text(d.readouts.v1));
    QCOMPARE(r.V2_Lb()->text(), text(d.readouts.v2));
    QCOMPARE(r.S1_Lb()->text(), text(d.readouts.vs1));
    QCOMPARE(r.S2_Lb()->text(), text(d.readouts.vs2));
    QCOMPARE(r.AktionNr_Lb()->text(), text(d.readouts.step));
    QCOMPARE(r.GGbei_Lb()->text(), text(d.readouts.planned));
    QCOMPARE(r.Aktion_Lb()->text(), text(d.readouts.phase));
    QCOMPARE(form.findChild<QPushButton*>("Automatik_Bt")->text(),
             text(d.buttons.automatikCaption));
    QCOMPARE(form.findChild<QPushButton*>("Abbruch_Bt")->isEnabled(), d.buttons.abortEnabled);
    // V1_Me stands in for the locked inputs here; InputsEnabled and InputsDisabled look at the
    // whole group.
    QCOMPARE(form.findChild<QLineEdit*>("V1_Me")->isEnabled(), d.buttons.inputsEnabled);
}

// True if the four fields and both menus are enabled. A menu is asked through its menuAction,
// which carries the state of its entry in the menu bar.
bool InputsEnabled(TForm1& form) {
    return form.findChild<QLineEdit*>("V1_Me")->isEnabled() &&
           form.findChild<QLineEdit*>("V2_Me")->isEnabled() &&
           form.findChild<lumtaris::ComboBox*>("RS1_Cb")->isEnabled() &&
           form.findChild<lumtaris::ComboBox*>("RS2_Cb")->isEnabled() &&
           form.findChild<QMenu*>("Setup1")->menuAction()->isEnabled() &&
           form.findChild<QMenu*>("Info1")->menuAction()->isEnabled();
}

// Not the negation of InputsEnabled: if some inputs are locked and others are not, both functions
// return false. A half-finished lock or unlock therefore fails whichever of the two a test uses.
bool InputsDisabled(TForm1& form) {
    return !form.findChild<QLineEdit*>("V1_Me")->isEnabled() &&
           !form.findChild<QLineEdit*>("V2_Me")->isEnabled() &&
           !form.findChild<lumtaris::ComboBox*>("RS1_Cb")->isEnabled() &&
           !form.findChild<lumtaris::ComboBox*>("RS2_Cb")->isEnabled() &&
           !form.findChild<QMenu*>("Setup1")->menuAction()->isEnabled() &&
           !form.findChild<QMenu*>("Info1")->menuAction()->isEnabled();
}

} // namespace

// QTest calls the private slots in the order they are declared, apart from initTestCase, init and
// the slots ending in _data, which it treats specially. Each test starts its own program windows,
// so what can carry over from one test to the next is the settings file, which init removes.
class TestRun : public QObject {
    Q_OBJECT

private slots:
    void stepOnTheFirstPageAddsToTheDiagramOfTheStart() {
        // The start leaves the hidden diagram for later; a step taken on the
        // first page draws it before adding to it, so the picture is the same
        // as in a window whose diagram page was shown before the step.
        BoxLog log;
        auto shownFirst = StartProgram();
        // Visits the diagram page and goes back, so that both windows stand on the first page when
        // the step is taken and differ only in this visit.
        shownFirst->Form1->findChild<QAction*>("DiagrammTabelle1")->trigger();
        shownFirst->Form1->findChild<QAction*>("Grunddateneingabe1")->trigger();
        auto heldBack = StartProgram();
        for (auto* windows : {shownFirst.get(), heldBack.get()}) {
            // Each window has a run of its own and asks its own question, so one answer is queued
            // per window, directly before that window's first click.
            AnswerDialog(Choice::Neu);
            ClickSingleSteps(*windows->Form1, 3);
            QCOMPARE(windows->Form1->State().StepNo, 1);
        }
        // The picture is read without showing the page. It must be complete from the step alone,
        // since nothing here triggers a late paint.
        const QImage& picture =
            heldBack->Form1->findChild<lumtaris::DiagramPage*>("TabSheet3")->Image1->picture();
        QCOMPARE(
            picture,
            shownFirst->Form1->findChild<lumtaris::DiagramPage*>("TabSheet3")->Image1->picture());
        // Two untouched diagrams would also be equal. Comparing with a freshly made one shows that
        // something was drawn.
        QVERIFY(picture != Diagram().Image1());
    }

    // The rows stop after the start, after each of the three phases of step 1, and after the 48
    // clicks that end the default run at step 16.
    void sceneOnAHiddenPageIsDrawnWhenShown_data() {
        QTest::addColumn<int>("clicks");
        QTest::addRow("start") << 0;
        QTest::addRow("dipped") << 1;
        QTest::addRow("lifted") << 2;
        QTest::addRow("emptied") << 3;
        // The end of the run follows the last paint: the picture shows the
        // run as it was painted, not the halted one.
        QTest::addRow("equilibrium") << 48;
    }
    void sceneOnAHiddenPageIsDrawnWhenShown() {
        // With the animation off, a paint of the scene while its page is
        // hidden waits until the page is shown; the picture is the one a
        // scene drawn at every phase shows.
        QFETCH(int, clicks);
        BoxLog log;
        auto shownFirst = StartProgram();
        auto heldBack = StartProgram();
        shownFirst->Form1->findChild<QAction*>("LumtarisSimulation1")->trigger();
        shownFirst->Form1->findChild<QAction*>("Grunddateneingabe1")->trigger();
        for (auto* windows : {shownFirst.get(), heldBack.get()}) {
            // Set before the first click, because the paints are held back only while the
            // animation is off.
            windows->Form1->Options().Animation = false;
            // The start row makes no click, so no dialog would open to take a queued answer.
            if (clicks > 0) {
                AnswerDialog(Choice::Neu);
                ClickSingleSteps(*windows->Form1, clicks);
            }
        }
        // Showing the page brings the held-back paint about; it has to come before the picture is
        // read below.
        heldBack->Form1->findChild<QAction*>("LumtarisSimulation1")->trigger();
        QVERIFY(heldBack->Form1->SceneDrawing().Image2() ==
                shownFirst->Form1->SceneDrawing().Image2());
        // Two null images compare equal, so the check above would also pass if neither scene had
        // been painted.
        QVERIFY(heldBack->Form1->SceneDrawing().Image2() != QImage());
    }

    // Nine clicks are three steps. The continued row has to start from 48 clicks, because the
    // dialog offers to go on once the run has ended; ten more steps then lead to 16 + 10 = 26.
    void valueTableOnAHiddenPageIsShownAsMadeAtStart_data() {
        QTest::addColumn<int>("clicks");
        QTest::addColumn<bool>("continued");
        QTest::addColumn<bool>("schwarzAufWeiss");
        QTest::addRow("start") << 0 << false << false;
        QTest::addRow("three steps") << 9 << false << false;
        QTest::addRow("three steps, white") << 9 << false << true;
        QTest::addRow("equilibrium") << 48 << false << false;
        // Ten more steps than the page has rows: the grids have scrolled.
        QTest::addRow("continued") << 48 << true << false;
    }
    void valueTableOnAHiddenPageIsShownAsMadeAtStart() {
        // The grids of a page not yet shown are made when it is; they show
        // what grids made at start and kept up to date at every step show.
        QFETCH(int, clicks);
        QFETCH(bool, continued);
        QFETCH(bool, schwarzAufWeiss);
        BoxLog log;
        auto shownFirst = StartProgram();
        auto heldBack = StartProgram();
        shownFirst->Form1->findChild<QAction*>("DiagrammTabelle1")->trigger();
        // Confirms the starting point: the page of this window has no grid yet, while the other
        // window has made its grids by showing the page.
        QVERIFY(!heldBack->Form1->findChild<lumtaris::DiagramPage*>("TabSheet3")
                     ->findChild<QTableView*>());
        for (auto* windows : {shownFirst.get(), heldBack.get()}) {
            TForm1& form = *windows->Form1;
            // Set after the grids of the first window exist and before those of the second do, so
            // the row with this option also checks that both ways of making them follow it.
            form.Options().SchwarzAufWeiss = schwarzAufWeiss;
            if (clicks > 0) {
                AnswerDialog(Choice::Neu);
                ClickSingleSteps(form, clicks);
            }
            if (continued) {
                AnswerDialog(Choice::Weiter, QStringLiteral("10"));
                // The first of the 30 clicks answers the dialog and does the first phase of step
                // 17; the other 29 complete the ten steps.
                ClickSingleSteps(form, 30);
                QCOMPARE(form.State().StepNo, 26);
            }
        }
        // The run itself must not have made the grids. Otherwise both windows would have been kept
        // up to date step by step and the comparison would show nothing.
        QVERIFY(!heldBack->Form1->findChild<lumtaris::DiagramPage*>("TabSheet3")
                     ->findChild<QTableView*>());
        heldBack->Form1->findChild<QAction*>("DiagrammTabelle1")->trigger();
        QCOMPARE(heldBack->Form1->findChild<lumtaris::DiagramPage*>("TabSheet3")
                     ->findChildren<QTableView*>()
                     .size(),
                 3);
        const ValueTable& late =
            heldBack->Form1->findChild<lumtaris::DiagramPage*>("TabSheet3")->Table();
        const ValueTable& early =
            shownFirst->Form1->findChild<lumtaris::DiagramPage*>("TabSheet3")->Table();
        // The current row and the top row are compared before the pictures, so a wrong row or
        // scroll position is reported as a number and not just as differing images.
        for (int grid = 1; grid <= 3; ++grid) {
            QCOMPARE(late.CurrentRow(grid), early.CurrentRow(grid));
            QCOMPARE(late.TopRow(grid), early.TopRow(grid));
        }
        // Makes sure that the grids really scrolled in this row. If they had not, equal top rows
        // would say nothing about restoring the scroll position.
        if (continued)
            QVERIFY(early.TopRow(1) > 1);
        // Compares the rendered pages, which also covers texts and colours that the row numbers do
        // not.
        QCOMPARE(
            heldBack->Form1->findChild<lumtaris::DiagramPage*>("TabSheet3")->grab().toImage(),
            shownFirst->Form1->findChild<lumtaris::DiagramPage*>("TabSheet3")->grab().toImage());
    }

    void tabLeavesAClickedGridForTheRunButtons() {
        // The grids are made when their page is first shown, after every
        // other control of the window; Tab and Shift+Tab out of one still
        // reach the run buttons, as they did from grids made with the page.
        BoxLog log;
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        form.findChild<QAction*>("DiagrammTabelle1")->trigger();
        // Lets the newly shown page finish its pending layout and show events before a click is
        // aimed at a position in the grid.
        QApplication::processEvents();
        QTableView* grid =
            form.findChild<lumtaris::DiagramPage*>("TabSheet3")->Table().StringGrid(2);
        UserClick(grid->viewport(), QPoint(10, 30));
        // The click goes to the viewport, but the focus belongs to the grid itself. Both key
        // presses below start from there.
        QCOMPARE(QApplication::focusWidget(), grid);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form.findChild<QPushButton*>("Handschaltung_Bt"));
        // Tab has moved the focus to the button, so the grid is clicked again; otherwise Shift+Tab
        // would start from the button.
        UserClick(grid->viewport(), QPoint(10, 30));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), form.findChild<lumtaris::UpDown*>("UpDown1"));
    }

    // QTest runs this once, before the first test, wherever it is declared.
    void initTestCase() { PrepareApplication(*qApp); }
    // Runs before each test and each data row, so settings written by one test do not reach the
    // next. A test that needs settings writes the file itself before it calls StartProgram.
    void init() { RemoveSettingsFile(); }

    void singleStepAfterNewStartDoesStartAndFirstPhase() {
        BoxLog log;
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        AnswerDialog(Choice::Neu);
        // This one click answers the dialog, starts the run and does the first phase, so the step
        // is already 1 and not 0.
        ClickSingleStep(form);
        const SimulationState& s = form.State();
        QCOMPARE(s.StepNo, 1);
        QCOMPARE(int(s.Phase), 1);
        QVERIFY(!s.NeedsInit);
        QCOMPARE(s.DialogChoice, ContinuationChoice::NeuStarten);
        QCOMPARE(Phase(form), QStringLiteral("  Eintauchen"));
        QCOMPARE(form.findChild<lumtaris::GrunddatenPage*>("TabSheet1")
                     ->Readouts()
                     .AktionNr_Lb()
                     ->text(),
                 QStringLiteral("  1"));
        QVERIFY(InputsDisabled(form));
        QVERIFY(form.findChild<QPushButton*>("Abbruch_Bt")->isEnabled());
        // The continuation dialog does not count as a box in this log; an entry here would be a
        // message or a question that nobody expects in a normal start.
        QVERIFY(log.boxes.isEmpty());
    }

    void quotientAndConstantFollowTheRunWithTheirOption() {
        BoxLog log;
        {
            // The block closes the first program before the settings file is written and the
            // second program starts. Without the option the label does not exist at all; it is not
            // merely hidden.
            auto plain = StartProgram();
            QVERIFY(!plain->Form1->findChild<lumtaris::GrunddatenPage*>("TabSheet1")
                         ->findChild<QLabel*>(QStringLiteral("Q_Lb")));
        }
        WriteSettingsFile("[Setup]\r\nGGKonstante=1\r\n");
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        auto* q = form.findChild<lumtaris::GrunddatenPage*>("TabSheet1")
                      ->findChild<QLabel*>(QStringLiteral("Q_Lb"));
        auto* k = form.findChild<lumtaris::GrunddatenPage*>("TabSheet1")
                      ->findChild<QLabel*>(QStringLiteral("K_Lb"));
        QVERIFY(q && k && q->isVisible() && k->isVisible());
        // Before the first step V2 is still zero, so the quotient is 0,00. The texts use a decimal
        // comma.
        QCOMPARE(q->text(), QStringLiteral("Q = V2 / V1 = 0,00"));
        QCOMPARE(k->text(), QStringLiteral("K = 1,23"));
        AnswerDialog(Choice::Neu);
        ClickSingleSteps(form, 3);
        QCOMPARE(q->text(), QStringLiteral("Q = V2 / V1 = 3,66"));
        // 3 + 45 = 48 clicks reach the end of the run, where the quotient has to agree with the
        // constant shown beside it.
        ClickSingleSteps(form, 45);
        QCOMPARE(Phase(form), QStringLiteral(" GG erreicht !"));
        QCOMPARE(q->text(), QStringLiteral("Q = V2 / V1 = 1,23"));
        // The diagram of the run has the predicted V1 of 447,51 ml at y = 251.
        QCOMPARE(form.DiagramDrawing().Image1().pixelColor(47, 251), QColor(0, 255, 0));
        QVERIFY(log.boxes.isEmpty());
    }

    void defaultRunEndsAtStep16OnThe48thStep() {
        BoxLog log;
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        AnswerDialog(Choice::Neu);
        // 47 clicks are 15 full steps and two phases of step 16. The check inside the loop catches
        // a run that ends too early at the very click where it happens.
        for (int click = 1; click <= 47; ++click) {
            ClickSingleStep(form);
            QVERIFY(!form.State().NeedsInit);
        }
        // The step number is already 16 before the last click and stays 16 after it, so only the
        // phase text and the flags can tell the ended run from the running one.
        QCOMPARE(form.State().StepNo, 16);
        QVERIFY(Phase(form) != QStringLiteral(" GG erreicht !"));
        ClickSingleStep(form);
        const SimulationState& s = form.State();
        QCOMPARE(s.StepNo, 16);
        QCOMPARE(Phase(form), QStringLiteral(" GG erreicht !"));
        // The ended run asks for a new start or a continuation at the next request, and it can
        // still be continued. This state is what the tests for continuing build on.
        QVERIFY(s.NeedsInit);
        QVERIFY(s.Continuable);
        QVERIFY(s.RunHalted);
        QVERIFY(!form.findChild<lumtaris::ThreadedTimer*>("ThreadedTimer1")->Enabled());
        QVERIFY(InputsEnabled(form));
        QVERIFY(!form.findChild<QPushButton*>("Abbruch_Bt")->isEnabled());
        QCOMPARE(form.findChild<QPushButton*>("Automatik_Bt")->text(),
                 QStringLiteral("Automatik alle 350 ms"));
        // Step n stands in row n + 1, so step 16 is in row 17.
        QCOMPARE(form.findChild<lumtaris::DiagramPage*>("TabSheet3")->Table().CurrentRow(2), 17);
        QVERIFY(log.boxes.isEmpty());
    }

    void windowShowsTheEnginesRecord() {
        BoxLog log;
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        // The window must match the record before a run as well, not just after a click.
        CompareWithTheRecord(form);
        AnswerDialog(Choice::Neu);
        for (int click = 1; click <= 48; ++click) {
            ClickSingleStep(form);
            // Comparing after each of the 48 clicks covers the three phases, the locking of the
            // inputs at the start and their release at the end.
            CompareWithTheRecord(form);
        }
        QVERIFY(form.State().NeedsInit);
        // A continuation replays the run behind the dialog's gauge.
        form.findChild<lumtaris::PageControl*>("PageControl1")->setCurrentIndex(1);
        AnswerDialog(Choice::Weiter, QStringLiteral("10"));
        ClickSingleStep(form);
        // The replay passes through many steps inside a single click; afterwards the window must
        // show the state the engine ended in.
        CompareWithTheRecord(form);
        QVERIFY(log.boxes.isEmpty());
    }

    void aRunThatNeverSettlesEndsAtStep999WithoutClaimingIt() {
        // No decimals and equal large radii: the volumes swing 500 / 501 ml
        // round a rounding boundary at every step.
        WriteSettingsFile("[Setup]\r\nV1=1000\r\nV2=1\r\nRS1=45\r\nRS2=45\r\n"
                          "Nachkommastellen=0\r\n");
        BoxLog log;
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        const ReadoutPanel& readouts =
            form.findChild<lumtaris::GrunddatenPage*>("TabSheet1")->Readouts();
        // With these inputs no step is predicted for the equilibrium, so the readout shows dashes
        // from the start, and it must still do so at the end.
        QCOMPARE(readouts.GGbei_Lb()->text(), QStringLiteral("---"));
        AnswerDialog(Choice::Neu);
        // 3 * 999 - 1 = 2996 clicks stop one phase short of the end of step 999, so the next click
        // has to be the one that ends the run.
        ClickSingleSteps(form, 3 * 999 - 1);
        QVERIFY(!form.State().NeedsInit);
        ClickSingleStep(form);
        const SimulationState& s = form.State();
        QCOMPARE(s.StepNo, 999);
        QCOMPARE(Phase(form), QStringLiteral(" kein GG !"));
        QCOMPARE(readouts.GGbei_Lb()->text(), QStringLiteral("---"));
        QVERIFY(s.NeedsInit);
        QVERIFY(!form.findChild<lumtaris::ThreadedTimer*>("ThreadedTimer1")->Enabled());
        QVERIFY(InputsEnabled(form));
        QVERIFY(!form.findChild<QPushButton*>("Abbruch_Bt")->isEnabled());
        // Row 1000 belongs to step 999 and row 999 to step 998. The differing values show that the
        // volumes were still swinging when the limit ended the run.
        QCOMPARE(form.findChild<lumtaris::DiagramPage*>("TabSheet3")->Table().Cell(2, 1000),
                 QStringLiteral("    500"));
        QCOMPARE(form.findChild<lumtaris::DiagramPage*>("TabSheet3")->Table().Cell(2, 999),
                 QStringLiteral("    501"));
        QVERIFY(log.boxes.isEmpty());
    }

    void continuingByTenReplaysAndAllowsTenMoreSteps() {
        BoxLog log;
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        AnswerDialog(Choice::Neu);
        ClickSingleSteps(form, 48);
        QCOMPARE(Phase(form), QStringLiteral(" GG erreicht !"));

        // The dialog object exists before it opens, so its gauge can be watched from the first
        // paint on.
        TForm5& dialog = windows->ContinuationDialog();
        QList<int> painted;
        struct PaintLog : QObject {
            QList<int>& painted;
            Gauge* gauge;
            PaintLog(QList<int>& p, Gauge* g) : painted(p), gauge(g) {}
            // The filter sees the paint event before the gauge does, so it notes the progress
            // about to be drawn. Returning false passes the event on and the gauge still paints. A
            // progress of zero is left out because it is the resting value before and after the
            // replay.
            bool eventFilter(QObject*, QEvent* event) override {
                if (event->type() == QEvent::Paint && gauge->Progress() > 0)
                    painted << gauge->Progress();
                return false;
            }
        } paintLog(painted, dialog.Skalieren_Gauge);
        dialog.Skalieren_Gauge->installEventFilter(&paintLog);

        AnswerDialog(Choice::Weiter, QStringLiteral("10"));
        ClickSingleStep(form);
        // The replay is over when the click returns; later paints must not be added to the list.
        dialog.Skalieren_Gauge->removeEventFilter(&paintLog);

        // A reference into the form, not a copy: the checks after the next clicks read the new
        // values through it.
        const SimulationState& s = form.State();
        QCOMPARE(s.DialogChoice, ContinuationChoice::Weiterfuehren);
        // The ten chosen steps are added to the 16 already planned: 16 + 10 = 26.
        QCOMPARE(s.PlannedSteps, 26);
        // The dialog left the run after step 16; the click went on with the
        // first phase of step 17.
        QCOMPARE(s.StepNo, 17);
        QCOMPARE(int(s.Phase), 1);
        QCOMPARE(int(s.ContinueDone), 26);
        // Three phases for each of the 26 steps make 78.
        QCOMPARE(dialog.Skalieren_Gauge->MaxValue(), 78);
        QCOMPARE(dialog.Skalieren_Gauge->Progress(), 0);
        // The gauge moved: it was repainted from the first phase on, once a
        // display frame, each time further on.
        QVERIFY(!painted.isEmpty());
        QCOMPARE(painted.first(), 1);
        // The values may have gaps, because several phases can pass between two paints, but they
        // have to grow strictly and stay within the maximum.
        for (qsizetype i = 1; i < painted.size(); ++i)
            QVERIFY2(
                painted[i - 1] < painted[i] && painted[i] <= 78,
                qPrintable(
                    QStringLiteral("painted %1 after %2").arg(painted[i]).arg(painted[i - 1])));
        // Two more rows than planned steps: step 26 stands in row 27, and with row 0 that makes
        // 28.
        QCOMPARE(form.findChild<lumtaris::DiagramPage*>("TabSheet3")->Table().RowCount(), 28);
        // 26 steps take an x range of 30.
        QCOMPARE(form.DiagramDrawing().DiagramXScale(), 500.0 / 30.0);
        // Continuing changes the planned number of steps, not the step at which the equilibrium is
        // reached.
        QCOMPARE(
            form.findChild<lumtaris::GrunddatenPage*>("TabSheet1")->Readouts().GGbei_Lb()->text(),
            QStringLiteral(" 16"));

        // One of the 30 phases was done by the click that closed the dialog, so 29 remain to
        // complete step 26.
        ClickSingleSteps(form, 29);
        QCOMPARE(s.StepNo, 26);
        QCOMPARE(int(s.Phase), 3);
        QCOMPARE(form.findChild<lumtaris::DiagramPage*>("TabSheet3")->Table().CurrentRow(1), 27);

        // The request after step 26 opens the dialog again.
        bool opened = false;
        // The flag is captured by reference; it outlives the call, because the dialog opens and
        // closes within the single step below.
        WhenModalOpens([&opened](QWidget* modal) {
            opened = qobject_cast<TForm5*>(modal) != nullptr;
            QTest::mouseClick(static_cast<TForm5*>(modal)->Abbruch_Bt, Qt::LeftButton);
        });
        ClickSingleStep(form);
        QVERIFY(opened);
        // Abbruch leaves the run where it was: no phase is done, and the inputs stay open.
        QCOMPARE(s.StepNo, 26);
        QVERIFY(InputsEnabled(form));
        QVERIFY(log.boxes.isEmpty());
    }

    void stepLimitRefusesTheThousandthStep() {
        BoxLog log;
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        AnswerDialog(Choice::Neu);
        ClickSingleSteps(form, 48);
        // Raises the plan by hand so that the limit is one choice away: 990 + 10 = 1000 is
        // refused, 990 + 9 = 999 is the largest plan accepted.
        form.State().PlannedSteps = 990;

        // "10" is refused with the step-limit message, the dialog stays open
        // and "9" is then accepted.
        WhenModalOpens([&log](QWidget* modal) {
            auto* dialog = qobject_cast<TForm5*>(modal);
            QVERIFY(dialog);
            PickSteps(dialog, QStringLiteral("10"));
            QTest::mouseClick(dialog->Weiter_Bt, Qt::LeftButton);
            // Checked inside the handler, while the dialog is still open. The message has been
            // shown and answered by the time the click on the button returns.
            QCOMPARE(log.texts(), QStringList{"Bei 1000 ist Schluss - Ungläubiger !!!"});
            QVERIFY(dialog->isVisible());
            QVERIFY(dialog->Weiter_Bt->isEnabled());
            PickSteps(dialog, QStringLiteral("9"));
            QTest::mouseClick(dialog->Weiter_Bt, Qt::LeftButton);
        });
        // The whole handler above, with its refused and its accepted choice, runs within this
        // click.
        ClickSingleStep(form);
        const SimulationState& s = form.State();
        QCOMPARE(s.DialogChoice, ContinuationChoice::Weiterfuehren);
        QCOMPARE(s.PlannedSteps, 999);
        // The continuation counts from the planned 990 and not from step 16: the replay runs up to
        // step 990, and the click then does the first phase of step 991.
        QCOMPARE(s.StepNo, 991);
        QCOMPARE(form.findChild<lumtaris::DiagramPage*>("TabSheet3")->Table().RowCount(), 1001);
        // Just the refusal raised a message; the choice of 9 was accepted silently.
        QCOMPARE(log.boxes.size(), 1);
    }

    void abortDuringTheAutomaticRun() {
        BoxLog log;
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        AnswerDialog(Choice::Neu);
        // The automatic button asks for a new start just as the single step does, and it is
        // answered by the choice queued above.
        QTest::mouseClick(form.findChild<QPushButton*>("Automatik_Bt"), Qt::LeftButton);
        QVERIFY(form.findChild<lumtaris::ThreadedTimer*>("ThreadedTimer1")->Enabled());
        QCOMPARE(form.findChild<QPushButton*>("Automatik_Bt")->text(),
                 QStringLiteral("Stopp (T = 350 ms)"));
        // Waiting this way keeps the event loop running, without which the timer's ticks would not
        // be handled. The abort is tried once the run has really begun.
        QTRY_VERIFY_WITH_TIMEOUT(form.State().StepNo >= 1, 3000);

        // "&Nein": the run goes on with the same interval and caption; while
        // the question was open the timer was off.
        bool timerOffWhileAsked = false;
        // The function is called while the question is open, so it can look at the timer at that
        // moment. The flag starts as false, so the test also fails if no question appears.
        log.answer = [&](const BoxRequest& box) {
            timerOffWhileAsked =
                !form.findChild<lumtaris::ThreadedTimer*>("ThreadedTimer1")->Enabled();
            return box.kind == BoxKind::Confirmation ? QMessageBox::No : QMessageBox::Ok;
        };
        QTest::mouseClick(form.findChild<QPushButton*>("Abbruch_Bt"), Qt::LeftButton);
        QCOMPARE(log.boxes.size(), 1);
        QCOMPARE(log.boxes[0].kind, BoxKind::Confirmation);
        QCOMPARE(log.boxes[0].caption, QStringLiteral("Bestätigen"));
        QCOMPARE(log.boxes[0].text, QStringLiteral("Simulationsdurchlauf wirklich abbrechen ?"));
        QVERIFY(timerOffWhileAsked);
        QVERIFY(form.findChild<lumtaris::ThreadedTimer*>("ThreadedTimer1")->Enabled());
        QCOMPARE(form.findChild<lumtaris::ThreadedTimer*>("ThreadedTimer1")->Interval(), 350);
        QCOMPARE(form.findChild<QPushButton*>("Automatik_Bt")->text(),
                 QStringLiteral("Stopp (T = 350 ms)"));
        // An enabled timer alone does not prove that the run goes on, so the test waits for the
        // step number to grow past the value it had after the question.
        const int stepBefore = form.State().StepNo;
        QTRY_VERIFY_WITH_TIMEOUT(form.State().StepNo > stepBefore, 3000);

        // "&Ja": the run is laid out anew from the inputs.
        log.answer = [](const BoxRequest&) { return QMessageBox::Yes; };
        QTest::mouseClick(form.findChild<QPushButton*>("Abbruch_Bt"), Qt::LeftButton);
        const SimulationState& s = form.State();
        QVERIFY(!form.findChild<lumtaris::ThreadedTimer*>("ThreadedTimer1")->Enabled());
        QCOMPARE(form.findChild<QPushButton*>("Automatik_Bt")->text(),
                 QStringLiteral("Automatik alle 350 ms"));
        QVERIFY(!form.findChild<QPushButton*>("Abbruch_Bt")->isEnabled());
        QVERIFY(InputsEnabled(form));
        QVERIFY(s.NeedsInit);
        QVERIFY(s.RunHalted);
        // Step 0 and the planned 16 are the values laid out from the unchanged default inputs;
        // nothing remains of the steps already taken.
        QCOMPARE(s.StepNo, 0);
        QCOMPARE(s.PlannedSteps, 16);
        QCOMPARE(Phase(form), QStringLiteral("Startsituation"));
    }

    void endedRunStaysAfterTheNextClick_data() {
        QTest::addColumn<bool>("onPageTab");
        QTest::addRow("page tab") << true;
        QTest::addRow("Einzelschritt, then ABBRECHEN") << false;
    }

    void endedRunStaysAfterTheNextClick() {
        // "Abbruch / Zurücksetzen" answered "&Nein" keeps the focus on the
        // abort button; the end of the run unlocks the inputs and then
        // disables that button. The next click elsewhere must not be taken
        // as leaving V1_Me, whose exit check would lay out a new run.
        QFETCH(bool, onPageTab);
        BoxLog log;
        log.answer = [](const BoxRequest&) { return QMessageBox::No; };
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        // A short interval lets the run reach its end within the ten seconds that the wait below
        // allows.
        SetAutomaticInterval(form, 50);
        AnswerDialog(Choice::Neu);
        UserClick(form.findChild<QPushButton*>("Automatik_Bt"));
        QTRY_VERIFY_WITH_TIMEOUT(form.State().StepNo >= 1, 3000);
        UserClick(form.findChild<QPushButton*>("Abbruch_Bt"));
        // This is the precondition of the test. If the focus were elsewhere, disabling the abort
        // button at the end would not move it.
        QCOMPARE(QApplication::focusWidget(), form.findChild<QPushButton*>("Abbruch_Bt"));
        QTRY_COMPARE_WITH_TIMEOUT(Phase(form), QStringLiteral(" GG erreicht !"), 10000);
        QVERIFY(!form.findChild<QPushButton*>("Abbruch_Bt")->isEnabled());

        if (onPageTab) {
            QTabBar* tabs = form.findChild<lumtaris::PageControl*>("PageControl1")->tabBar();
            UserClick(tabs, tabs->tabRect(2).center());
            QCOMPARE(form.findChild<lumtaris::PageControl*>("PageControl1")->currentIndex(), 2);
        } else {
            // The ended run makes the single step open the dialog; Abbruch closes it without
            // changing the run, so both data rows share the checks below.
            AnswerDialog(Choice::Abbruch);
            UserClick(form.findChild<QPushButton*>("Handschaltung_Bt"));
        }
        const SimulationState& s = form.State();
        QCOMPARE(s.StepNo, 16);
        QVERIFY(s.Continuable);
        QCOMPARE(Phase(form), QStringLiteral(" GG erreicht !"));
        QCOMPARE(form.findChild<lumtaris::DiagramPage*>("TabSheet3")->Table().CurrentRow(1), 17);
        // The one box is the abort question. A second one would mean that the click had set off an
        // input check.
        QCOMPARE(log.boxes.size(), 1);
    }

    void newStartAtTheEndOfABlockStopsTheAutomaticRun() {
        // The single step that finds a continuation block used up while the
        // automatic run is on: after "NEU STARTEN" the automatic run is off.
        BoxLog log;
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        AnswerDialog(Choice::Neu);
        ClickSingleSteps(form, 48);
        // A block of one step: 16 + 1 = 17 planned. The next click does its first phase.
        AnswerDialog(Choice::Weiter, QStringLiteral("1"));
        ClickSingleStep(form);
        QCOMPARE(form.State().StepNo, 17);
        // A long interval: the steps below are the user's, between two ticks.
        SetAutomaticInterval(form, 9000);
        QTest::mouseClick(form.findChild<QPushButton*>("Automatik_Bt"), Qt::LeftButton);
        QCOMPARE(form.findChild<QPushButton*>("Automatik_Bt")->text(),
                 QStringLiteral("Stopp (T = 9000 ms)"));
        // The two remaining phases of step 17 use up the block while the timer is still on, so the
        // next click has to open the dialog.
        ClickSingleSteps(form, 2);

        AnswerDialog(Choice::Neu);
        ClickSingleStep(form);
        const SimulationState& s = form.State();
        QCOMPARE(s.DialogChoice, ContinuationChoice::NeuStarten);
        QCOMPARE(s.StepNo, 1);
        QVERIFY(!form.findChild<lumtaris::ThreadedTimer*>("ThreadedTimer1")->Enabled());
        // The new start switches the run off but keeps the chosen interval, so the caption names
        // 9000 ms and not the default.
        QCOMPARE(form.findChild<QPushButton*>("Automatik_Bt")->text(),
                 QStringLiteral("Automatik alle 9000 ms"));
        QVERIFY(log.boxes.isEmpty());
    }

    // A click moves the position by the old increment, and the new increment then follows from the
    // position reached: 450 + 50 = 500 gives 100, 900 + 100 = 1000 gives 200, 3900 + 200 = 4100
    // gives 500, and 500 - 100 = 400 gives 50.
    void upDownStepSizes_data() {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("increment");
        QTest::addColumn<int>("expectedPosition");
        QTest::addColumn<int>("expectedIncrement");
        QTest::addRow("450 up") << 450 << 50 << 500 << 100;
        QTest::addRow("900 up") << 900 << 100 << 1000 << 200;
        QTest::addRow("3900 up") << 3900 << 200 << 4100 << 500;
        QTest::addRow("500 down") << 500 << 100 << 400 << 50;
    }

    void upDownStepSizes() {
        QFETCH(int, position);
        QFETCH(int, increment);
        QFETCH(int, expectedPosition);
        QFETCH(int, expectedIncrement);
        BoxLog log;
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        form.findChild<lumtaris::UpDown*>("UpDown1")->SetPosition(position);
        form.findChild<lumtaris::UpDown*>("UpDown1")->SetIncrement(increment);
        const bool up = expectedPosition > position;
        const QRect arrows = form.findChild<lumtaris::UpDown*>("UpDown1")->rect();
        // The upper arrow is hit two pixels below the top edge, the lower one just above the
        // bottom edge. With a height of 20 the points are at y = 2 and y = 17.
        const QPoint arrow(arrows.width() / 2, up ? 2 : arrows.height() - 3);
        QTest::mouseClick(form.findChild<lumtaris::UpDown*>("UpDown1"), Qt::LeftButton, {}, arrow);
        QCOMPARE(form.findChild<lumtaris::UpDown*>("UpDown1")->Position(), expectedPosition);
        QCOMPARE(form.findChild<lumtaris::UpDown*>("UpDown1")->Increment(), expectedIncrement);
        // The timer and the caption have to follow the spinner at once, even though no run is on.
        QCOMPARE(int(form.findChild<lumtaris::ThreadedTimer*>("ThreadedTimer1")->Interval()),
                 expectedPosition);
        QCOMPARE(form.findChild<QPushButton*>("Automatik_Bt")->text(),
                 QStringLiteral("Automatik alle %1 ms").arg(expectedPosition));
    }

    void animationIntervalsCappedAt350() {
        BoxLog log;
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        ProgramOptions& options = form.Options();
        // The intervals below belong to the animation, so the test first makes sure that it is on
        // by default.
        QVERIFY(options.Animation);
        form.findChild<lumtaris::UpDown*>("UpDown1")->SetPosition(450);
        QTest::mouseClick(form.findChild<lumtaris::UpDown*>("UpDown1"), Qt::LeftButton, {},
                          QPoint(8, form.findChild<lumtaris::UpDown*>("UpDown1")->height() - 3));
        // One click on the lower arrow takes 50 from 450. At 400 the animation intervals are 30;
        // the next click to 350 halves them to 15.
        QCOMPARE(form.findChild<lumtaris::UpDown*>("UpDown1")->Position(), 400);
        QCOMPARE(options.DeckelFlugTimer, 30);
        // The automatic button never changes them.
        AnswerDialog(Choice::Neu);
        QTest::mouseClick(form.findChild<QPushButton*>("Automatik_Bt"), Qt::LeftButton);
        // Until the first tick the run is still only prepared.
        QTRY_VERIFY_WITH_TIMEOUT(form.State().StepNo >= 1, 3000);
        // The same button stops the run again. The animation interval is read afterwards, so both
        // switching on and switching off are covered.
        QTest::mouseClick(form.findChild<QPushButton*>("Automatik_Bt"), Qt::LeftButton);
        QVERIFY(!form.findChild<lumtaris::ThreadedTimer*>("ThreadedTimer1")->Enabled());
        QCOMPARE(options.StechheberTauschTimer, 30);
        QTest::mouseClick(form.findChild<lumtaris::UpDown*>("UpDown1"), Qt::LeftButton, {},
                          QPoint(8, form.findChild<lumtaris::UpDown*>("UpDown1")->height() - 3));
        QCOMPARE(form.findChild<lumtaris::UpDown*>("UpDown1")->Position(), 350);
        QCOMPARE(options.DeckelFlugTimer, 15);
        QCOMPARE(options.StechheberTauschTimer, 15);
        QCOMPARE(options.DeckelAufloesTimer, 15);
    }
};

// Supplies main with a QApplication, which the widgets need and initTestCase reaches as qApp. The
// moc file is included after it because the Q_OBJECT class is defined in this source and not in a
// header.
QTEST_MAIN(TestRun)
#include "tst_run.moc"
