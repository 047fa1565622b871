// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/Dialog_U.h"
#include "platform/Gauge.h"
#include "platform/MessageBox.h"
#include "platform/PlatformError.h"
#include "tests/simulation/run/FakePorts.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace lumtaris;
using lumtaris::test::FakeWindow;

namespace {

// The fake window, raising the platform's own conversion error as the main
// window does.
class Window : public FakeWindow {
public:
    void ConversionFailed(ConversionKind kind, const std::string& text) override {
        const QString t = QString::fromStdString(text);
        // Any kind other than Integer gets the wording for reals. The thrown text ends up in the
        // message box: for V1 holding "1E3" it is "'1E3' ist kein gültiger Integerwert", as
        // conversionErrorKeepsTheDialogOpen checks.
        throw PlatformError(kind == ConversionKind::Integer ? IntegerConversionMessage(t)
                                                            : RealConversionMessage(t));
    }
};

// A complete program around the dialog, built anew by each test so that no state carries over.
// Members are initialised in the order they are declared, and run is given state, options and
// window, form is given run, so none may move above one it depends on. The window's callbacks hold
// this object's address, so it has to stay where it was built.
struct Program {
    SimulationState state;
    ProgramOptions options;
    Window window;
    RunControl run{state, options, window};
    TForm5 form{run};
    ContinuationChoice choice = ContinuationChoice::Abbrechen;

    Program() {
        options.Animation = false;
        run.PrepareStartUpRun();
        // Asking takes two calls: dialog blocks in the modal loop until the form closes and stores
        // the choice, answer then hands it over. Before the first showing, answer gives Abbrechen.
        window.dialog = [this] { choice = form.ShowModal(); };
        window.answer = [this] { return choice; };
    }
};

// Runs its steps one after another inside the dialog's modal loop, each
// once the previous has returned; the last one must close the dialog. Keep
// it alive until the dialog has closed.
class WhileOpen : public QObject {
public:
    // Has to be built before the call that shows the dialog, because that call does not return
    // until the dialog has closed. The timer fires in the modal loop; with this object as context,
    // a pending call is dropped when it is destroyed.
    WhileOpen(TForm5& form, std::vector<std::function<void()>> steps)
        : form_(form), steps_(std::move(steps)) {
        QTimer::singleShot(0, this, [this] { next(); });
    }

private:
    void next() {
        if (index_ >= steps_.size())
            return;
        // Not shown yet, or already closed: look again in 5 ms without using up a step, so that no
        // click goes to a hidden form.
        if (!form_.isVisible()) {
            QTimer::singleShot(5, this, [this] { next(); });
            return;
        }
        // The next call is scheduled after the step has returned. A step may process events
        // itself, as a click that starts a replay does, and with the timer set first the following
        // step would start in the middle of it.
        steps_[index_++]();
        QTimer::singleShot(0, this, [this] { next(); });
    }

    TForm5& form_;
    std::vector<std::function<void()>> steps_;
    std::size_t index_ = 0;
};

// Chooses an entry with a mouse click, so that the list's own selection and focus handling run
// too. The exact match keeps "1" from also finding "10", "15" and "100".
void ClickEntry(QListWidget* list, const QString& text) {
    const QList<QListWidgetItem*> items = list->findItems(text, Qt::MatchExactly);
    QVERIFY(items.size() == 1);
    // The list is 97 pixels high and has 17 entries, so one such as "100" may be out of view.
    // Scrolling moves the entries, hence the rectangle is taken afterwards; it is in viewport
    // coordinates, which is why the click goes to the viewport.
    list->scrollToItem(items[0]);
    const QRect rect = list->visualItemRect(items[0]);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

} // namespace

class DialogTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this after each test function, failed ones included. The responders capture
    // locals of their test by reference and must not be called once it has returned.
    void cleanup() { MessageBoxSeam::clear(); }
    void layout();
    void firstShowingOffersOnlyNewStart();
    void neuStartenPreparesAndTheClickGoesOn();
    void continueByTenFromTheList();
    void stepLimitKeepsTheDialogOpen();
    void escapeAndCloseDoNotEndTheDialog();
    void returnInTheListDoesNothing();
    void conversionErrorKeepsTheDialogOpen();
    void eachReplayShowsItsFirstPhaseAtOnce();
    void waitNoticeOnlyWhileReplaying();
    void opensWithTheFocusOnNeuStarten();
};

void DialogTest::layout() {
    Program p;
    TForm5& f = p.form;
    QCOMPARE(f.windowTitle(), QString("Ablaufsteuerung"));
    QCOMPARE(f.size(), QSize(445, 359));
    QVERIFY(!(f.windowFlags() & Qt::WindowCloseButtonHint));
    QCOMPARE(f.Label1->text(), QString("Simulation"));
    QCOMPARE(f.Label1->geometry(), QRect(144, 12, 167, 36));
    // Set in pixels, like the geometry; for a font set in points pixelSize() would give -1.
    QCOMPARE(f.Label1->font().pixelSize(), 30);
    QCOMPARE(f.Neu_Bt->text(), QString("NEU STARTEN"));
    QCOMPARE(f.Neu_Bt->geometry(), QRect(8, 80, 137, 41));
    QCOMPARE(f.Weiter_Bt->text(), QString("WEITERFÜHREN"));
    QCOMPARE(f.Weiter_Bt->geometry(), QRect(152, 80, 137, 41));
    QCOMPARE(f.Abbruch_Bt->text(), QString("ABBRECHEN"));
    QCOMPARE(f.Abbruch_Bt->geometry(), QRect(296, 80, 137, 41));
    QVERIFY(f.Abbruch_Bt->font().bold() && f.Abbruch_Bt->font().italic());
    QCOMPARE(f.Shape3->geometry(), QRect(216, 48, 3, 25));
    QCOMPARE(f.WievielSchritte_LB->geometry(), QRect(192, 136, 57, 97));
    // Joined into one string, the comparison covers number, order and text of the entries. Other
    // tests rely on the order: index 0 is "1", and "5" at index 4 lies five places above "10".
    QStringList entries;
    for (int i = 0; i < f.WievielSchritte_LB->count(); ++i)
        entries << f.WievielSchritte_LB->item(i)->text();
    QCOMPARE(entries.join(' '), QString("1 2 3 4 5 6 7 8 9 10 15 20 25 30 40 50 100"));
    QCOMPARE(f.WievielSchritte_LB->toolTip(), QString("Anzahl der weiteren Schritte auswählen."));
    QCOMPARE(f.Skalieren_Gauge->geometry(), QRect(8, 248, 425, 49));
    QCOMPARE(f.Skalieren_Gauge->ForeColor(), QColor(0, 0, 255));
    QCOMPARE(f.Skalieren_Gauge->Progress(), 0);
    QCOMPARE(f.Label2->text(), QString("BITTE WARTEN - Darstellungen werden neu skaliert."));
    QCOMPARE(f.Label2->geometry(), QRect(68, 304, 316, 16));
}

// On a fresh run the first hand click opens the dialog. The steps run within Handschaltung_BtClick
// and just take notes; the checks follow when it has returned, since a failed check inside a
// lambda would leave the lambda but not the test.
void DialogTest::firstShowingOffersOnlyNewStart() {
    Program p;
    // Each flag starts at the opposite of what is expected, so a step that did not run cannot
    // pass.
    bool weiter = true, list = true, gauge = true, wait = true, neu = false, abbruch = false;
    QString selected;
    WhileOpen script1(p.form, {[&] {
                                   weiter = p.form.Weiter_Bt->isEnabled();
                                   list = p.form.WievielSchritte_LB->isEnabled();
                                   gauge = p.form.Skalieren_Gauge->isEnabled();
                                   wait = p.form.Label2->isEnabled();
                                   neu = p.form.Neu_Bt->isEnabled();
                                   abbruch = p.form.Abbruch_Bt->isEnabled();
                                   selected = p.form.WievielSchritte_LB->currentItem()->text();
                               },
                               [&] { QTest::mouseClick(p.form.Abbruch_Bt, Qt::LeftButton); }});
    p.run.Handschaltung_BtClick();
    QVERIFY(!weiter && !list && !gauge && !wait);
    QVERIFY(neu && abbruch);
    QCOMPARE(selected, QString("5"));
    QCOMPARE(p.state.DialogChoice, ContinuationChoice::Abbrechen);
    QVERIFY(p.state.RunHalted);
    QVERIFY(!p.form.isVisible());
    QCOMPARE(p.state.StepNo, 0);
}

void DialogTest::neuStartenPreparesAndTheClickGoesOn() {
    Program p;
    // A nonzero start shows that "NEU STARTEN" resets the count.
    p.state.ContinueDone = 7;
    WhileOpen script2(p.form, {[&] { QTest::mouseClick(p.form.Neu_Bt, Qt::LeftButton); }});
    p.run.Handschaltung_BtClick();
    QVERIFY(!p.form.isVisible());
    QCOMPARE(p.state.DialogChoice, ContinuationChoice::NeuStarten);
    QCOMPARE(p.state.ContinueDone, std::uint16_t(0));
    // The click that opened the dialog is not used up by it: once the dialog has closed, the same
    // call carries out phase 1 of step 1.
    QCOMPARE(p.state.StepNo, 1);
    QCOMPARE(p.state.Phase, std::uint8_t(1));
    QVERIFY(!p.window.inputsEnabled);
}

void DialogTest::continueByTenFromTheList() {
    Program p;
    WhileOpen script3(p.form, {[&] { QTest::mouseClick(p.form.Neu_Bt, Qt::LeftButton); }});
    p.run.Handschaltung_BtClick();
    // 16 steps of three phases take 48 clicks. The first was made above, together with the new
    // start, so 47 remain.
    for (int click = 1; click < 48; ++click)
        p.run.Handschaltung_BtClick();
    QCOMPARE(p.window.lastPhaseCode, 4);

    QString selectedAtOpen;
    bool weiterEnabled = false;
    WhileOpen script4(p.form, {[&] {
                                   selectedAtOpen =
                                       p.form.WievielSchritte_LB->currentItem()->text();
                                   weiterEnabled = p.form.Weiter_Bt->isEnabled();
                                   ClickEntry(p.form.WievielSchritte_LB, "10");
                               },
                               [&] { QTest::mouseClick(p.form.Weiter_Bt, Qt::LeftButton); }});
    p.run.Handschaltung_BtClick();
    QCOMPARE(selectedAtOpen, QString("5"));
    QVERIFY(weiterEnabled);
    QVERIFY(!p.form.isVisible());
    QCOMPARE(p.state.ContinueSteps, std::uint16_t(10));
    // 16 steps done and 10 more make 26; the gauge counts phases, 26 * 3 = 78. Its progress is
    // back at 0 because the replay is over.
    QCOMPARE(p.state.PlannedSteps, 26);
    QCOMPARE(p.state.DialogChoice, ContinuationChoice::Weiterfuehren);
    QCOMPARE(p.form.Skalieren_Gauge->MaxValue(), 78);
    QCOMPARE(p.form.Skalieren_Gauge->Progress(), 0);
    QVERIFY(p.form.Neu_Bt->isEnabled() && p.form.WievielSchritte_LB->isEnabled());
    // Here too the opening click goes on by itself, into the first of the added steps.
    QCOMPARE(p.state.StepNo, 17);
    QCOMPARE(p.window.tableLayouts.back(), 26);

    // The next showing preselects "5" again.
    WhileOpen script5(p.form, {[&] {
                          selectedAtOpen = p.form.WievielSchritte_LB->currentItem()->text();
                          QTest::mouseClick(p.form.Abbruch_Bt, Qt::LeftButton);
                      }});
    p.form.ShowModal();
    QCOMPARE(selectedAtOpen, QString("5"));
}

// The limit lies between the two attempts: 990 + 10 = 1000 is refused with a message, 990 + 9 =
// 999 is accepted and gives a gauge of 999 * 3 = 2997 phases.
void DialogTest::stepLimitKeepsTheDialogOpen() {
    Program p;
    p.state.Continuable = true;
    p.state.PlannedSteps = 990;
    std::vector<BoxRequest> boxes;
    bool enabledBehindBox = true;
    // Answers in place of a box on screen, while the click on "WEITERFÜHREN" is still being
    // handled, so what it reads from the form is the state behind the open box.
    MessageBoxSeam::setResponder([&](const BoxRequest& r) {
        boxes.push_back(r);
        enabledBehindBox = p.form.Neu_Bt->isEnabled();
        return QMessageBox::Ok;
    });
    bool openAfterRefusal = false;
    QString keptEntry;
    bool usable = false;
    WhileOpen script6(p.form, {[&] { ClickEntry(p.form.WievielSchritte_LB, "10"); },
                               [&] { QTest::mouseClick(p.form.Weiter_Bt, Qt::LeftButton); },
                               [&] {
                                   // The refused click has returned by now, so this is the dialog
                                   // as the user gets it back.
                                   openAfterRefusal = p.form.isVisible();
                                   keptEntry = p.form.WievielSchritte_LB->currentItem()->text();
                                   usable = p.form.Weiter_Bt->isEnabled() &&
                                            p.form.Neu_Bt->isEnabled() &&
                                            p.form.Abbruch_Bt->isEnabled() &&
                                            p.form.WievielSchritte_LB->isEnabled();
                                   ClickEntry(p.form.WievielSchritte_LB, "9");
                               },
                               [&] { QTest::mouseClick(p.form.Weiter_Bt, Qt::LeftButton); }});
    p.form.ShowModal();
    QCOMPARE(boxes.size(), std::size_t(1));
    QCOMPARE(boxes[0].kind, BoxKind::Plain);
    QCOMPARE(boxes[0].text, QString("Bei 1000 ist Schluss - Ungläubiger !!!"));
    QVERIFY(!enabledBehindBox);
    QVERIFY(openAfterRefusal);
    QCOMPARE(keptEntry, QString("10"));
    QVERIFY(usable);
    QVERIFY(!p.form.isVisible());
    QCOMPARE(p.state.PlannedSteps, 999);
    QCOMPARE(p.form.Skalieren_Gauge->MaxValue(), 2997);
}

void DialogTest::escapeAndCloseDoNotEndTheDialog() {
    Program p;
    bool openAfterEscape = false;
    bool openAfterClose = false;
    // Each step looks at the effect of the one before. Were the dialog to close on Escape,
    // ShowModal would return with the remaining steps not run and the flags still false, so the
    // test would fail instead of hanging.
    WhileOpen script7(p.form, {[&] { QTest::keyClick(&p.form, Qt::Key_Escape); },
                               [&] {
                                   openAfterEscape = p.form.isVisible();
                                   p.form.close();
                               },
                               [&] {
                                   openAfterClose = p.form.isVisible();
                                   QTest::mouseClick(p.form.Abbruch_Bt, Qt::LeftButton);
                               }});
    p.form.ShowModal();
    QVERIFY(openAfterEscape);
    QVERIFY(openAfterClose);
    QVERIFY(!p.form.isVisible());
}

void DialogTest::returnInTheListDoesNothing() {
    // "10" chosen with the keyboard, then Return: the dialog has no default
    // button, so neither "NEU STARTEN" nor any other button fires.
    Program p;
    // Makes "WEITERFÜHREN" and the list usable. Tab passes over disabled widgets, which would
    // upset the count of three below.
    p.state.Continuable = true;
    QWidget* focusInList = nullptr;
    QString chosen;
    bool openAfterReturn = false;
    WhileOpen script9(p.form, {[&] {
                                   // Without an active window focusWidget() would give null.
                                   QVERIFY(QTest::qWaitForWindowActive(&p.form));
                                   // From "NEU STARTEN", where the dialog opens, over
                                   // "WEITERFÜHREN" and "ABBRECHEN" to the list.
                                   for (int tab = 0; tab < 3; ++tab)
                                       QTest::keyClick(&p.form, Qt::Key_Tab);
                                   focusInList = QApplication::focusWidget();
                                   QVERIFY(focusInList);
                                   for (int down = 0; down < 5; ++down)
                                       QTest::keyClick(focusInList, Qt::Key_Down);
                                   chosen = p.form.WievielSchritte_LB->currentItem()->text();
                                   // Return and the number pad's Enter are different key codes in
                                   // Qt, so both are tried.
                                   QTest::keyClick(focusInList, Qt::Key_Return);
                                   QTest::keyClick(focusInList, Qt::Key_Enter);
                               },
                               [&] {
                                   openAfterReturn = p.form.isVisible();
                                   QTest::mouseClick(p.form.Abbruch_Bt, Qt::LeftButton);
                               }});
    p.form.ShowModal();
    QCOMPARE(focusInList, p.form.WievielSchritte_LB);
    QCOMPARE(chosen, QString("10"));
    QVERIFY(openAfterReturn);
    QCOMPARE(p.state.DialogChoice, ContinuationChoice::Abbrechen);
    // autoDefault counts as well: in a QDialog such a button becomes the default one when it gets
    // the focus, and Return would then press it.
    for (QPushButton* button : {p.form.Neu_Bt, p.form.Weiter_Bt, p.form.Abbruch_Bt})
        QVERIFY(!button->isDefault() && !button->autoDefault());
}

void DialogTest::conversionErrorKeepsTheDialogOpen() {
    Program p;
    // Readable as the real number 1000 but not as an integer. Set after Program's constructor, so
    // that the start-up run does not meet it.
    p.window.inputs[ParameterInput::V1] = "1E3";
    std::vector<BoxRequest> boxes;
    MessageBoxSeam::setResponder([&](const BoxRequest& r) {
        boxes.push_back(r);
        return QMessageBox::Ok;
    });
    bool stillOpen = false;
    WhileOpen script8(p.form, {[&] { QTest::mouseClick(p.form.Neu_Bt, Qt::LeftButton); },
                               [&] {
                                   // The click has returned, the error already turned into a box,
                                   // and the dialog waits for another choice.
                                   stillOpen = p.form.isVisible();
                                   QTest::mouseClick(p.form.Abbruch_Bt, Qt::LeftButton);
                               }});
    p.run.Handschaltung_BtClick();
    QVERIFY(stillOpen);
    QCOMPARE(boxes.size(), std::size_t(1));
    QCOMPARE(boxes[0].kind, BoxKind::Error);
    QCOMPARE(boxes[0].text, QString("'1E3' ist kein gültiger Integerwert"));
    QCOMPARE(p.state.DialogChoice, ContinuationChoice::Abbrechen);
    QCOMPARE(p.state.StepNo, 0);
}

// Two continuations within one display frame: the second shows its first
// phase at once, as the first did, instead of waiting for the frame the
// first one began.
void DialogTest::eachReplayShowsItsFirstPhaseAtOnce() {
    Program p;
    WhileOpen start(p.form, {[&] { QTest::mouseClick(p.form.Neu_Bt, Qt::LeftButton); }});
    p.run.Handschaltung_BtClick();
    for (int click = 1; click < 48; ++click)
        p.run.Handschaltung_BtClick();
    for (int replay = 0; replay < 2; ++replay) {
        p.window.replay.clear();
        p.form.SelectStepsEntry(0); // "1"
        // The handlers are called directly, without showing the dialog, which keeps the two
        // replays close together in time. As no focus moves, leaving the list has to be called by
        // hand before the continuation.
        p.form.WievielSchritte_LBExit();
        p.form.Weiter_BtClick();
        // Keeps the index below in range; one step alone has three phases.
        QVERIFY(p.window.replay.size() >= 3);
        QCOMPARE(p.window.replay[1], std::string("Frame"));
    }
}

void DialogTest::waitNoticeOnlyWhileReplaying() {
    Program p;
    WhileOpen start(p.form, {[&] { QTest::mouseClick(p.form.Neu_Bt, Qt::LeftButton); }});
    p.run.Handschaltung_BtClick();
    for (int click = 1; click < 48; ++click)
        p.run.Handschaltung_BtClick();

    bool shownAtOpen = true;
    bool shownWithHundredChosen = true;
    bool shownDuringReplay = false;
    // Looked at while the replay lets pending events through.
    QTimer during;
    // Progress above 0 means the replay is under way, so a timeout before it starts does not
    // count. One sighting is enough: the flag stays true once set.
    connect(&during, &QTimer::timeout, this, [&] {
        if (p.form.Skalieren_Gauge->Progress() > 0)
            shownDuringReplay = shownDuringReplay || p.form.Label2->isVisible();
    });
    WhileOpen script(p.form, {[&] {
                                  shownAtOpen = p.form.Label2->isVisible();
                                  ClickEntry(p.form.WievielSchritte_LB, "100");
                              },
                              [&] {
                                  shownWithHundredChosen = p.form.Label2->isVisible();
                                  // Started in the same step as the click, which does not return
                                  // until the replay is over. With interval 0 the timer fires
                                  // whenever the replay processes events.
                                  during.start(0);
                                  QTest::mouseClick(p.form.Weiter_Bt, Qt::LeftButton);
                              }});
    p.run.Handschaltung_BtClick();
    during.stop();
    QCOMPARE(p.state.PlannedSteps, 116);
    QVERIFY(!shownAtOpen);
    QVERIFY(!shownWithHundredChosen);
    QVERIFY(shownDuringReplay);
    QVERIFY(!p.form.Label2->isVisible());
}

void DialogTest::opensWithTheFocusOnNeuStarten() {
    // Closed last time from the list and "ABBRECHEN", opened again: the
    // focus is on "NEU STARTEN", Return does nothing and Space presses it.
    Program p;
    // With the list enabled, the click on "10" can move the focus into it, and the second opening
    // has to bring it back.
    p.state.Continuable = true;
    QWidget* focusAtFirstOpening = nullptr;
    WhileOpen first(p.form, {[&] {
                                 QVERIFY(QTest::qWaitForWindowActive(&p.form));
                                 focusAtFirstOpening = QApplication::focusWidget();
                                 ClickEntry(p.form.WievielSchritte_LB, "10");
                             },
                             [&] { QTest::mouseClick(p.form.Abbruch_Bt, Qt::LeftButton); }});
    p.form.ShowModal();
    QCOMPARE(focusAtFirstOpening, p.form.Neu_Bt);

    QWidget* focusAtSecondOpening = nullptr;
    bool openAfterReturn = false;
    WhileOpen second(p.form, {[&] {
                                  QVERIFY(QTest::qWaitForWindowActive(&p.form));
                                  focusAtSecondOpening = QApplication::focusWidget();
                                  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                              },
                              [&] {
                                  openAfterReturn = p.form.isVisible();
                                  // Sent after the effect of Return has been noted, because Space
                                  // closes the dialog through the focused button.
                                  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
                              }});
    p.form.ShowModal();
    QCOMPARE(focusAtSecondOpening, p.form.Neu_Bt);
    QVERIFY(openAfterReturn);
    QCOMPARE(p.state.DialogChoice, ContinuationChoice::NeuStarten);
    QVERIFY(!p.form.isVisible());
}

// Creates the QApplication that widgets need.
QTEST_MAIN(DialogTest)
#include "tst_dialog.moc"
