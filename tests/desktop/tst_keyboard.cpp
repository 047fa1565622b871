// SPDX-License-Identifier: GPL-3.0-or-later
// The program by keyboard: every menu through its & letter and its items by
// letter or arrow keys, the run buttons in the Tab order, and Escape closing
// the dialogs that have a cancel (not the continuation dialog, which only its
// buttons end); the page keys and F1.
#include "about/HelpWindow.h"
#include "about/Info_U.h"
#include "about/Splash_U.h"
#include "dialogs/Dialog_U.h"
#include "platform/ComboBox.h"
#include "platform/PageControl.h"
#include "platform/UpDown.h"
#include "results/BMPBetrachter_U.h"
#include "results/Export.h"
#include "settings/Setup_U.h"
#include "tests/mainwindow/MainWindowFixture.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>

using namespace lumtaris;
using namespace lumtaris::testing;

namespace {

// Presses `keys` one after the other: the first at the main window, the
// others at the menu that it opened.
void PressKeys(TForm1& form, const QList<QKeyCombination>& keys) {
    // The first combination goes to the main window, where Alt plus a letter opens a menu. The
    // popup is looked up afresh for each later key, because it exists only once the first key has
    // been handled.
    for (qsizetype i = 0; i < keys.size(); ++i) {
        QWidget* target = i == 0 ? static_cast<QWidget*>(&form) : QApplication::activePopupWidget();
        // A failed check returns from this helper only, so the caller still runs its own checks
        // afterwards.
        QVERIFY2(target, "no menu open");
        QTest::keyClick(target, keys[i].key(), keys[i].keyboardModifiers());
    }
}

// Closes every modal dialog that opens until it is destroyed.
class ModalCloser : public QObject {
public:
    int closed = 0;
    ModalCloser() {
        // The timer also fires inside the nested event loop of a modal dialog. That lets it end a
        // dialog while the call that opened it is still waiting.
        poll_.setInterval(1);
        connect(&poll_, &QTimer::timeout, this, [this] {
            // Only modal QDialogs are touched. Menus and windows that are not modal, such as the
            // help, stay open for the test to deal with.
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                if (dialog->isVisible()) {
                    ++closed;
                    // Rejecting ends the dialog as a cancel would, so the blocked call returns
                    // without accepting any input.
                    dialog->reject();
                }
            }
        });
        poll_.start();
    }

private:
    QTimer poll_;
};

// Presses Escape in the next modal window once it is shown and records
// whether that closed it; closes it with `close` otherwise.
void EscapeInNextModal(bool& closedByEscape, std::function<void(QWidget*)> close) {
    // Call this before the action that opens the window, since that action blocks until the modal
    // ends. `close` is copied because this function has returned by the time the callback runs;
    // `closedByEscape` is a reference and must outlive the modal.
    WhenModalOpens([&closedByEscape, close](QWidget* modal) {
        // A real key press arrives at the focused control and moves up to the window if nobody
        // takes it. Sending it there also covers controls that might swallow Escape.
        QWidget* target = modal->focusWidget() ? modal->focusWidget() : modal;
        QTest::keyClick(target, Qt::Key_Escape);
        closedByEscape = !modal->isVisible();
        // Without this way out a modal that ignores Escape would stay open, and the call that
        // opened it would not return.
        if (!closedByEscape)
            close(modal);
    });
}

} // namespace

// Each test declares its BoxLog before it starts the windows, so that message boxes are answered
// at once instead of blocking, and the log outlives the windows when the scope ends. Most tests
// finish by checking that no box appeared.
class TestKeyboard : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { PrepareApplication(*qApp); }
    void init() {
        RemoveSettingsFile();
        // The seams answer in place of the save and print dialogs: an empty optional means no file
        // was chosen, and false declines the printing. Menu items that save or print can then run
        // unattended.
        PictureSaveDialog::setSeam([](const QString&) { return std::optional<QString>(); });
        WindowPrintDialog::setSeam([](QPrinter&) { return false; });
    }
    // Runs after failed cases too, so no answer set by one case is left behind for whatever
    // follows.
    void cleanup() {
        PictureSaveDialog::clearSeam();
        WindowPrintDialog::clearSeam();
    }

    // The row name shows the caption with its & letter, while the `menu` column holds the object
    // name that the opened popup is compared with.
    void menusOpenByTheirLetter_data() {
        QTest::addColumn<Qt::Key>("letter");
        QTest::addColumn<QString>("menu");
        QTest::addRow("&Datei") << Qt::Key_D << "Datei1";
        QTest::addRow("&Auswahl") << Qt::Key_A << "Auswahl1";
        QTest::addRow("&Setup") << Qt::Key_S << "Setup1";
        QTest::addRow("&Info") << Qt::Key_I << "Info1";
    }

    void menusOpenByTheirLetter() {
        QFETCH(Qt::Key, letter);
        QFETCH(QString, menu);
        BoxLog log;
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        QTest::keyClick(&form, letter, Qt::AltModifier);
        // The popup may appear only after further events, so the check retries while processing
        // them.
        QTRY_VERIFY(QApplication::activePopupWidget());
        QCOMPARE(QApplication::activePopupWidget()->objectName(), menu);
        // The popup is closed before the windows are destroyed, so that no open menu is left to
        // catch the keys of the next row.
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());
    }

    void menuItemsByKeyboard_data() {
        using K = QKeyCombination;
        QTest::addColumn<QList<QKeyCombination>>("keys");
        QTest::addColumn<QString>("item");
        // A menu opened by its letter starts with its first item selected, which is why Return
        // alone triggers the first entry. Each Down moves one entry on, and Up from the first
        // wraps round to the last.
        const K down(Qt::Key_Down), up(Qt::Key_Up), enter(Qt::Key_Return);
        QTest::addRow("Alt+D, C") << QList<K>{K(Qt::AltModifier, Qt::Key_D), K(Qt::Key_C)}
                                  << "TabelleAlsCSV1";
        QTest::addRow("Alt+D, P") << QList<K>{K(Qt::AltModifier, Qt::Key_D), K(Qt::Key_P)}
                                  << "ProtokollAlsPDF1";
        QTest::addRow("Alt+D, D") << QList<K>{K(Qt::AltModifier, Qt::Key_D), K(Qt::Key_D)}
                                  << "ProtokollDrucken1";
        // Three Downs from the selected first item reach the fourth selectable entry.
        QTest::addRow("Alt+D, Down, Down, Down, Return")
            << QList<K>{K(Qt::AltModifier, Qt::Key_D), down, down, down, enter} << "Drucken1";
        QTest::addRow("Alt+D, Up, Return")
            << QList<K>{K(Qt::AltModifier, Qt::Key_D), up, enter} << "Beenden1";
        QTest::addRow("Alt+A, Return")
            << QList<K>{K(Qt::AltModifier, Qt::Key_A), enter} << "Grunddateneingabe1";
        QTest::addRow("Alt+A, Down, Down, Return")
            << QList<K>{K(Qt::AltModifier, Qt::Key_A), down, down, enter} << "DiagrammTabelle1";
        QTest::addRow("Alt+A, V") << QList<K>{K(Qt::AltModifier, Qt::Key_A), K(Qt::Key_V)}
                                  << "VerlaeufeVergleichen1";
        // The first Up wraps from the first item to the last, and the second moves to the one
        // before it.
        QTest::addRow("Alt+A, Up, Up, Return")
            << QList<K>{K(Qt::AltModifier, Qt::Key_A), up, up, enter} << "BMP_Betrachter";
        QTest::addRow("Alt+S, Return")
            << QList<K>{K(Qt::AltModifier, Qt::Key_S), enter} << "GrunddatenEingabe2";
        QTest::addRow("Alt+I, Return")
            << QList<K>{K(Qt::AltModifier, Qt::Key_I), enter} << "Hilfe1";
        QTest::addRow("Alt+I, Down, Return")
            << QList<K>{K(Qt::AltModifier, Qt::Key_I), down, enter} << "Programminformation1";
    }

    void menuItemsByKeyboard() {
        QFETCH(QList<QKeyCombination>, keys);
        QFETCH(QString, item);
        BoxLog log;
        // Some items open a modal dialog from within the last key press. PressKeys could not
        // return then without something closing that dialog from its own event loop.
        ModalCloser closer;
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        auto* action = form.findChild<QAction*>(item);
        QVERIFY(action);
        // The spy is connected before any key is sent, because the action can trigger during the
        // last key press.
        QSignalSpy triggered(action, &QAction::triggered);
        PressKeys(form, keys);
        QTRY_COMPARE(triggered.count(), 1);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        // Page indexes count from 0, so 2 is the third page.
        if (item == QLatin1String("DiagrammTabelle1"))
            QCOMPARE(form.findChild<lumtaris::PageControl*>("PageControl1")->currentIndex(), 2);
        if (item == QLatin1String("Hilfe1")) {
            // The help window is not modal, so ModalCloser has left it open and the test closes it
            // itself.
            auto* help = form.findChild<HelpWindow*>();
            QVERIFY(help && help->isVisible());
            help->close();
        }
        QVERIFY(log.boxes.isEmpty());
    }

    // From the inputs of the first page, Tab goes on to the run buttons;
    // the abort button is reached while a run is going on.
    void tabReachesTheRunButtons() {
        BoxLog log;
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        // The click below opens the continuation dialog and waits in it, so the answer is
        // registered first. Neu_Bt starts a new run, and that enables the abort button that this
        // Tab round needs.
        WhenModalOpens([](QWidget* modal) {
            QTest::mouseClick(static_cast<TForm5*>(modal)->Neu_Bt, Qt::LeftButton);
        });
        QTest::mouseClick(form.findChild<QPushButton*>("Handschaltung_Bt"), Qt::LeftButton);
        QVERIFY(form.findChild<QPushButton*>("Abbruch_Bt")->isEnabled());
        // Without a window manager nothing gives the focus back after the dialog.
        form.activateWindow();
        // QApplication::focusWidget() is null while no window of the program is active, and the
        // loop below sends its keys to that widget.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.findChild<QPushButton*>("Abbruch_Bt")->setFocus(Qt::TabFocusReason);

        // Collects the four run controls in the order Tab first reaches them. Other stops on the
        // way are passed over, and twelve presses bound the search if one of the four cannot be
        // reached.
        QList<QWidget*> visited;
        for (int press = 0; press < 12 && visited.size() < 4; ++press) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* now = QApplication::focusWidget();
            QVERIFY(now);
            if (now == form.findChild<QPushButton*>("Handschaltung_Bt") ||
                now == form.findChild<QPushButton*>("Automatik_Bt") ||
                now == form.findChild<lumtaris::UpDown*>("UpDown1") ||
                now == form.findChild<QPushButton*>("Abbruch_Bt"))
                if (!visited.contains(now))
                    visited << now;
        }
        // The abort button comes last although the focus starts on it: a control is recorded only
        // after a Tab has arrived there, so the round must close first.
        QCOMPARE(visited, QList<QWidget*>({form.findChild<QPushButton*>("Handschaltung_Bt"),
                                           form.findChild<QPushButton*>("Automatik_Bt"),
                                           form.findChild<lumtaris::UpDown*>("UpDown1"),
                                           form.findChild<QPushButton*>("Abbruch_Bt")}));

        // Space on the focused "Einzelschritt" is a click.
        form.findChild<QPushButton*>("Handschaltung_Bt")->setFocus(Qt::TabFocusReason);
        // One step may change the phase within the same step number or move on to another number,
        // so both are remembered and a change in either counts.
        const int step = form.State().StepNo;
        const int phase = form.State().Phase;
        QTest::keyClick(form.findChild<QPushButton*>("Handschaltung_Bt"), Qt::Key_Space);
        QVERIFY(form.State().Phase != phase || form.State().StepNo != step);
        QVERIFY(log.boxes.isEmpty());
    }

    void tabFromTheInputsGoesOnToEinzelschritt() {
        BoxLog log;
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        FocusInto(form.findChild<QLineEdit*>("V1_Me"));
        // The focus is noted before each Tab, so the list begins with V1_Me itself, and four Tabs
        // are enough to fill its five entries. Where the fifth Tab leads is not checked.
        QList<QWidget*> order;
        for (int press = 0; press < 5; ++press) {
            QWidget* now = QApplication::focusWidget();
            // An editable combo box gives the focus to its inner line edit. The box itself is
            // recorded, so that the list can be compared with the named controls.
            if (now == form.findChild<lumtaris::ComboBox*>("RS1_Cb")->lineEdit())
                order << form.findChild<lumtaris::ComboBox*>("RS1_Cb");
            else if (now == form.findChild<lumtaris::ComboBox*>("RS2_Cb")->lineEdit())
                order << form.findChild<lumtaris::ComboBox*>("RS2_Cb");
            else
                order << now;
            QTest::keyClick(now, Qt::Key_Tab);
        }
        const QList<QWidget*> expected{
            form.findChild<QLineEdit*>("V1_Me"), form.findChild<lumtaris::ComboBox*>("RS1_Cb"),
            form.findChild<QLineEdit*>("V2_Me"), form.findChild<lumtaris::ComboBox*>("RS2_Cb"),
            form.findChild<QPushButton*>("Handschaltung_Bt")};
        QCOMPARE(order, expected);
        QVERIFY(log.boxes.isEmpty());
    }

    void escapeClosesTheDialogsWithACancel() {
        BoxLog log;
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        // Used only when Escape did not close the window: it ends the modal so that the test can
        // go on and report the failure.
        const auto reject = [](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); };

        bool closed = false;
        EscapeInNextModal(closed, reject);
        // Remembered so that the check after the dialog shows that Escape left this option as it
        // was.
        const bool gitter = form.Options().Gitter;
        form.GrunddatenEingabe2Click();
        QVERIFY2(closed, "setup dialog");
        QCOMPARE(form.Options().Gitter, gitter);

        // Reset before each window, so that a modal that does not open counts as a failure instead
        // of passing on the previous result.
        closed = false;
        EscapeInNextModal(closed, reject);
        form.BMP_BetrachterClick();
        QVERIFY2(closed, "picture viewer");

        closed = false;
        EscapeInNextModal(closed, reject);
        form.Programminformation1Click();
        QVERIFY2(closed, "program information");

        // Also while the wire figure turns, from inside its frame loop.
        TForm3& info = windows->ProgramInformation();
        // The callback runs inside the frame loop, so the third frame presses Escape in the middle
        // of the turning. If that has no effect, the button click from frame 101 on keeps the test
        // from turning endlessly.
        info.onFrame = [&info](int frame) {
            if (frame == 3)
                QTest::keyClick(&info, Qt::Key_Escape);
            else if (frame > 100)
                info.BitBtn1Click();
        };
        closed = false;
        // EscapeInNextModal does not fit here: it would send the key before the figure turns. This
        // callback starts the figure instead and looks at the window once the click has returned.
        WhenModalOpens([&](QWidget* modal) {
            QTest::mouseClick(info.Image1, Qt::LeftButton); // returns when the figure stops
            closed = !modal->isVisible();
            if (!closed)
                reject(modal);
        });
        form.Programminformation1Click();
        // The callback is removed so that a later showing of the same window does not press Escape
        // by itself.
        info.onFrame = nullptr;
        QVERIFY2(closed, "program information, figure turning");
        QVERIFY(!info.figure().FigureRunning);
        // Fewer than 100 frames means that Escape at frame 3 ended the loop, since the button
        // click only comes in after frame 100.
        QVERIFY(info.framesDrawn() < 100);

        // ShowHelpContents returns while the window is open, so the key can be sent directly,
        // without a callback registered beforehand.
        HelpWindow* help = ShowHelpContents(&form);
        QVERIFY(help);
        QVERIFY(QTest::qWaitForWindowActive(help));
        QTest::keyClick(help->focusWidget() ? help->focusWidget() : help, Qt::Key_Escape);
        QVERIFY2(!help->isVisible(), "help window");
        QVERIFY(log.boxes.isEmpty());
    }

    void escapeLeavesTheContinuationDialogOpen() {
        BoxLog log;
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        // Starts as true, the value that fails the check below, so the test cannot pass if the
        // dialog does not open at all.
        bool closed = true;
        // After the ignored Escape the dialog's own abort button ends it, and the click on
        // "Einzelschritt" returns.
        EscapeInNextModal(closed, [](QWidget* modal) {
            QTest::mouseClick(static_cast<TForm5*>(modal)->Abbruch_Bt, Qt::LeftButton);
        });
        QTest::mouseClick(form.findChild<QPushButton*>("Handschaltung_Bt"), Qt::LeftButton);
        QVERIFY2(!closed, "continuation dialog");
        // Leaving the dialog by its abort button has started no run, so the step number is still
        // 0.
        QCOMPARE(form.State().StepNo, 0);
        QVERIFY(log.boxes.isEmpty());
    }

    // Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PgDown and Ctrl+PgUp from the run
    // buttons, through the page guard; F1 opens the help while the Info menu
    // is usable.
    void pageKeysAndF1() {
        BoxLog log;
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        form.findChild<QPushButton*>("Automatik_Bt")->setFocus(Qt::TabFocusReason);
        // Sends the key to whichever control has the focus at that moment, as changing the page
        // may move it, and returns the index of the page then shown.
        const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) {
            QTest::keyClick(QApplication::focusWidget(), key, modifiers);
            return form.findChild<lumtaris::PageControl*>("PageControl1")->currentIndex();
        };
        // The three pages form a ring. From page 0 the keys lead forward to 1 and 2 and round to
        // 0, then back round to 2, 1 and 0. Ctrl+PgDown acts like Ctrl+Tab, and Ctrl+PgUp like
        // Ctrl+Shift+Tab.
        QCOMPARE(press(Qt::Key_PageDown, Qt::ControlModifier), 1);
        QCOMPARE(press(Qt::Key_Tab, Qt::ControlModifier), 2);
        QCOMPARE(press(Qt::Key_Tab, Qt::ControlModifier), 0);
        QCOMPARE(press(Qt::Key_PageUp, Qt::ControlModifier), 2);
        QCOMPARE(press(Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier), 1);
        QCOMPARE(press(Qt::Key_PageUp, Qt::ControlModifier), 0);
        // The page guard holds for the keys as for a click on a tab.
        FocusInto(form.findChild<QLineEdit*>("V1_Me"));
        // End puts the cursor behind the existing digits, so the 9 is appended and makes a number
        // that the guard refuses: the page stays at 0 and one box appears.
        QTest::keyClick(form.findChild<QLineEdit*>("V1_Me"), Qt::Key_End);
        QTest::keyClicks(form.findChild<QLineEdit*>("V1_Me"), QStringLiteral("9"));
        QCOMPARE(press(Qt::Key_PageDown, Qt::ControlModifier), 0);
        QCOMPARE(log.boxes.size(), 1);
        // The expected box is dropped, so that the check at the end sees only boxes that came
        // later.
        log.boxes.clear();
        // With an accepted value the same key goes through, which shows that the input had held
        // the page back.
        form.findChild<QLineEdit*>("V1_Me")->setText(QStringLiteral("1000"));
        QCOMPARE(press(Qt::Key_PageDown, Qt::ControlModifier), 1);

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        auto* help = form.findChild<HelpWindow*>();
        QVERIFY(help && help->isVisible());
        // Closing must only hide the window here, because the same pointer is asked again after
        // the last F1.
        help->close();
        // A run under way locks the Info menu, and F1 with it.
        WhenModalOpens([](QWidget* modal) {
            // Starts a new run from the continuation dialog, which puts the program into the state
            // that locks the menu.
            QTest::mouseClick(static_cast<TForm5*>(modal)->Neu_Bt, Qt::LeftButton);
        });
        QTest::mouseClick(form.findChild<QPushButton*>("Handschaltung_Bt"), Qt::LeftButton);
        QVERIFY(!form.findChild<QMenu*>("Info1")->menuAction()->isEnabled());
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QTest::keyClick(form.findChild<QPushButton*>("Handschaltung_Bt"), Qt::Key_F1);
        QVERIFY(!help->isVisible());
        QVERIFY(log.boxes.isEmpty());
    }

    void runButtonsSayWhatTheyDo() {
        BoxLog log;
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        // The casts give the list one common element type, as the controls are of different
        // classes. A length above 20 characters rules out an empty tool tip or a bare repeat of a
        // short caption.
        for (QWidget* control :
             {static_cast<QWidget*>(form.findChild<QPushButton*>("Handschaltung_Bt")),
              static_cast<QWidget*>(form.findChild<QPushButton*>("Automatik_Bt")),
              static_cast<QWidget*>(form.findChild<lumtaris::UpDown*>("UpDown1")),
              static_cast<QWidget*>(form.findChild<QPushButton*>("Abbruch_Bt"))})
            QVERIFY2(control->toolTip().size() > 20, qPrintable(control->objectName()));
    }

    // Tab onto the interval spinner shows where the focus went.
    void intervalSpinnerShowsItsFocus() {
        BoxLog log;
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        form.findChild<QPushButton*>("Automatik_Bt")->setFocus(Qt::TabFocusReason);
        // Grabbed while the focus is still on the button before it, so the two pictures differ
        // through the focus that Tab brings.
        const QImage before = form.findChild<lumtaris::UpDown*>("UpDown1")->grab().toImage();
        QTest::keyClick(form.findChild<QPushButton*>("Automatik_Bt"), Qt::Key_Tab);
        // Checked before the second grab, so that a wrong Tab order is not mistaken for a missing
        // focus mark.
        QCOMPARE(QApplication::focusWidget(), form.findChild<lumtaris::UpDown*>("UpDown1"));
        QVERIFY(form.findChild<lumtaris::UpDown*>("UpDown1")->grab().toImage() != before);
        // The arrow key also shows that the focused spinner takes keyboard input: one Up brings
        // its position to 400.
        QTest::keyClick(form.findChild<lumtaris::UpDown*>("UpDown1"), Qt::Key_Up);
        QCOMPARE(form.findChild<lumtaris::UpDown*>("UpDown1")->Position(), 400);
    }
};

// Supplies main() with a QApplication and runs the private slots as tests. The moc output is
// included after it because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
