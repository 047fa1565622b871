// SPDX-License-Identifier: GPL-3.0-or-later
// Parameter input through the real widgets: the change and exit checks of
// the volume edits, the radius boxes, the page guard, and one message per
// fault when real message boxes take the focus away.
#include "MainWindowFixture.h"
#include "dialogs/Dialog_U.h"
#include "mainwindow/DiagramPage.h"
#include "mainwindow/ParameterInput.h"
#include "platform/ComboBox.h"
#include "platform/PageControl.h"

#include <QAbstractItemView>
#include <QAction>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTableView>
#include <QWindow>

#include <numbers>

using namespace lumtaris;
using namespace lumtaris::testing;

namespace {

// The tests drive the parameter inputs with simulated keys, pastes and clicks, then compare the
// message texts, the focus, EingabeOk, the simulation state and the number of table rebuilds. Each
// test starts the program anew, so no row depends on the one before. A volume passes two stages:
// each change of the text is checked at once, and range and whole-number conversion follow when
// the edit is left or the page is changed. A radius takes effect with the change itself. Tests
// with BoxLog look at the logic of the messages, those with RealBoxes at the focus changes that a
// real box brings.
const QString kNotANumber = QString::fromUtf8(kVolumeNotANumber);
const QString kMissing = QString::fromUtf8(kVolumeMissing);
const QString kOutOfRange = QString::fromUtf8(kVolumeOutOfRange);

// Every PrepareRun rebuilds the value table once.
struct PrepareCount {
    // Counts from its construction on, so it has to be created after StartProgram if rebuilds
    // during the start are to stay out of the count.
    QSignalSpy spy;
    // The form must already hold TabSheet3: findChild gives null for an unknown name, and the
    // table is reached straight through its result.
    explicit PrepareCount(TForm1& form)
        : spy(form.findChild<lumtaris::DiagramPage*>("TabSheet3")->Table().model(),
              &QAbstractItemModel::modelReset) {}
    int count() const { return int(spy.count()); }
};

// The index counts from 0, so 2 is the third tab. The click goes to the middle of the tab's own
// rectangle and therefore hits it whatever its width.
void ClickTab(TForm1& form, int index) {
    QTabBar* bar = form.findChild<lumtaris::PageControl*>("PageControl1")->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

// Selecting changes no text and so triggers no change check; the next key or paste then replaces
// the old text in one change instead of adding to it.
void SelectAll(QWidget* input) {
    QTest::keyClick(input, Qt::Key_A, Qt::ControlModifier);
}

// The item must be in the list, since findText gives -1 otherwise and there is no row to click. A
// failed wait in here returns from this helper only; the calling test runs on to its own checks.
void PickFromList(ComboBox* box, const QString& item) {
    box->showPopup();
    QAbstractItemView* view = box->view();
    // The list is a window of its own and may appear late; QTRY_VERIFY keeps the event loop
    // running until it does.
    QTRY_VERIFY(view->isVisible());
    const QModelIndex index = view->model()->index(box->findText(item), 0);
    // An item scrolled out of sight has a rectangle outside the viewport, and a click there would
    // miss it.
    view->scrollTo(index);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    // The list may close with a delay; without the wait the caller could look at the focus while
    // the popup still holds it.
    QTRY_VERIFY(!view->isVisible());
}

} // namespace

// Qt Test runs each private slot as a test and takes the rows from the slot of the same name
// ending in _data. Volume edits come first, then the radius boxes, the page guard and the tests
// with real boxes.
class TestParameterInput : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { PrepareApplication(*qApp); }
    // Runs before every data row, so that values saved by an earlier run of the program cannot
    // replace the defaults the tests count on: 1000 ml in V1, radii 50 and 45.
    void init() { RemoveSettingsFile(); }

    // Columns up to okAfterTyping describe the change check, the later ones what Tab brings. Two
    // rows with the same characters can differ, because typing is checked after each key and a
    // paste only as a whole.
    void volumeEdit_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("pasted");
        QTest::addColumn<QStringList>("whileTyping");
        QTest::addColumn<QString>("textAfterTyping");
        QTest::addColumn<bool>("okAfterTyping");
        // Holds only the messages that Tab causes; the log is emptied between the two stages.
        QTest::addColumn<QStringList>("onLeaving");
        QTest::addColumn<bool>("focusKept");
        QTest::addColumn<int>("acceptedMl"); // -1: V1 keeps its 1000 ml
        const QStringList none;
        QTest::addRow("1000 digit by digit")
            << "1000" << false << none << "1000" << true << none << false << 1000;
        QTest::addRow("700") << "700" << false << none << "700" << true << none << false << 700;
        // With V2 at 0 as well the run is refused, though the input is not.
        QTest::addRow("0") << "0" << false << none << "0" << true
                           << QStringList{"Keine Flüssigkeit zum Umfüllen vorhanden. Beide Wannen "
                                          "sind leer. Ändern Sie mindestens einen Parameter!"}
                           << false << 0;
        // A blank typed first is no number yet; pasted in one piece it passes.
        QTest::addRow("blank typed") << " " << false << QStringList{kNotANumber} << "" << false
                                     << QStringList{kMissing} << true << -1;
        QTest::addRow("leading blank pasted")
            << " 7" << true << none << " 7" << true << none << false << 7;
        // The 1 passes, the a is refused and the whole text is deleted with it. Leaving then finds
        // an empty edit, hence the second, different message.
        QTest::addRow("1 then a") << "1a" << false << QStringList{kNotANumber} << "" << false
                                  << QStringList{kMissing} << true << -1;
        // Typing raises no message though the value is too large: the range is checked only on
        // leaving, so EingabeOk is still true after the last digit.
        QTest::addRow("1001") << "1001" << false << none << "1001" << true
                              << QStringList{kOutOfRange} << true << -1;
        QTest::addRow("minus first") << "-" << false << QStringList{kNotANumber} << "" << false
                                     << QStringList{kMissing} << true << -1;
        // The change check refuses 12. as it stands, while the pasted 12.5 further down passes it
        // and fails only at the integer conversion on leaving.
        QTest::addRow("point at the end") << "12." << false << QStringList{kNotANumber} << ""
                                          << false << QStringList{kMissing} << true << -1;
        QTest::addRow("E at the end") << "1E" << false << QStringList{kNotANumber} << "" << false
                                      << QStringList{kMissing} << true << -1;
        // Typed, the minus sign alone would already be refused. Pasted, -1 is a number from the
        // start and gets as far as the range check.
        QTest::addRow("-1 pasted")
            << "-1" << true << none << "-1" << true << QStringList{kOutOfRange} << true << -1;
        // A conversion error differs from a range error: the focus moves on, the text is not
        // required to be empty, and V1 keeps its old value all the same.
        QTest::addRow("1E3 pasted")
            << "1E3" << true << none << "1E3" << true
            << QStringList{"'1E3' ist kein gültiger Integerwert"} << false << -1;
        QTest::addRow("12.5 pasted")
            << "12.5" << true << none << "12.5" << true
            << QStringList{"'12.5' ist kein gültiger Integerwert"} << false << -1;
    }

    void volumeEdit() {
        QFETCH(QString, typed);
        QFETCH(bool, pasted);
        QFETCH(QStringList, whileTyping);
        QFETCH(QString, textAfterTyping);
        QFETCH(bool, okAfterTyping);
        QFETCH(QStringList, onLeaving);
        QFETCH(bool, focusKept);
        QFETCH(int, acceptedMl);

        BoxLog log;
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        PrepareCount prepared(form);
        FocusInto(form.findChild<QLineEdit*>("V1_Me"));
        SelectAll(form.findChild<QLineEdit*>("V1_Me"));
        // Emptying the edit is a change too, but it must not raise a message; a missing volume is
        // reported only on leaving.
        QTest::keyClick(form.findChild<QLineEdit*>("V1_Me"), Qt::Key_Backspace);
        QVERIFY(log.boxes.isEmpty());
        // A paste reaches the edit as one change with the full text, keyClicks as one change per
        // character.
        if (pasted) {
            QGuiApplication::clipboard()->setText(typed);
            QTest::keySequence(form.findChild<QLineEdit*>("V1_Me"), QKeySequence::Paste);
        } else {
            QTest::keyClicks(form.findChild<QLineEdit*>("V1_Me"), typed);
        }
        QCOMPARE(log.texts(), whileTyping);
        QCOMPARE(form.findChild<QLineEdit*>("V1_Me")->text(), textAfterTyping);
        QCOMPARE(form.EingabeOk, okAfterTyping);
        QCOMPARE(QApplication::focusWidget(), form.findChild<QLineEdit*>("V1_Me"));

        log.boxes.clear();
        QTest::keyClick(form.findChild<QLineEdit*>("V1_Me"), Qt::Key_Tab);
        QCOMPARE(log.texts(), onLeaving);
        QCOMPARE(QApplication::focusWidget() == form.findChild<QLineEdit*>("V1_Me"), focusKept);
        // A reference to the live state, so the comparisons below see what leaving the edit has
        // written.
        const SimulationState& s = form.State();
        if (acceptedMl >= 0) {
            QVERIFY(form.EingabeOk);
            // The state holds mm³ and 1 ml is 1000 mm³: 700 ml must give 700000.
            QCOMPARE(s.V1.toDouble(), acceptedMl * 1000.0);
            // The level follows from the volume at 0.1 mm per ml: 700 ml stand 70 mm high, 1000 ml
            // stand 100 mm.
            QCOMPARE(s.H1.toDouble(), acceptedMl * 0.1);
            // An accepted volume rebuilds the table once. The exception is 0 ml, which is taken
            // over but answered with the message about empty tubs, so no run is prepared.
            QCOMPARE(prepared.count(), onLeaving.isEmpty() ? 1 : 0);
        } else {
            // A refused volume leaves the default 1000 ml, that is 1000000 mm³, in place and
            // rebuilds nothing.
            QCOMPARE(s.V1.toDouble(), 1000.0 * 1000.0);
            QCOMPARE(prepared.count(), 0);
        }
        // When the focus is held, the faulty text is gone and the input counts as invalid. Rows
        // with a conversion error do not come here.
        if (focusKept) {
            QVERIFY(!form.EingabeOk);
            QCOMPARE(form.findChild<QLineEdit*>("V1_Me")->text(), QString());
        }
    }

    void pickingARadiusFromTheList() {
        BoxLog log;
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        PrepareCount prepared(form);
        FocusInto(form.findChild<lumtaris::ComboBox*>("RS1_Cb"));
        PickFromList(form.findChild<lumtaris::ComboBox*>("RS1_Cb"), QStringLiteral("10"));
        QCOMPARE(form.findChild<lumtaris::ComboBox*>("RS1_Cb")->Text(), QStringLiteral("10"));
        const SimulationState& s = form.State();
        QCOMPARE(s.RS1.toDouble(), 10.0);
        // Pipette 1 with the level of tub 1 (100 mm): pi x 10 x 10 x 100 mm³.
        QVERIFY(qAbs(s.VS1.toDouble() - std::numbers::pi * 100 * 100) < 1e-6);
        // The pick alone prepares the run, before the box is left.
        QCOMPARE(prepared.count(), 1);
        // Sent to whichever widget has the focus after the list has closed, as a real key would
        // be.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != form.findChild<lumtaris::ComboBox*>("RS1_Cb"));
        // Leaving the box prepares the run a second time, although the radius has not changed
        // since the pick.
        QCOMPARE(prepared.count(), 2);
        QVERIFY(log.boxes.isEmpty());
        // A longer list item is not cut by the typing limit.
        FocusInto(form.findChild<lumtaris::ComboBox*>("RS1_Cb"));
        PickFromList(form.findChild<lumtaris::ComboBox*>("RS1_Cb"), QStringLiteral("50"));
        QCOMPARE(form.findChild<lumtaris::ComboBox*>("RS1_Cb")->Text(), QStringLiteral("50"));
        // Radius 50 with the same 100 mm: pi x 2500 x 100 is about 785398 mm³, or 785.40 ml.
        QVERIFY(qAbs(s.VS1.toDouble() - std::numbers::pi * 2500 * 100) < 1e-6);
    }

    void typedRadiusStandsForTheSmallest_data() {
        QTest::addColumn<int>("box");
        QTest::addColumn<QString>("typed"); // empty: the text is deleted
        QTest::addRow("RS2 typed 7") << 2 << "7";
        QTest::addRow("RS1 typed 0") << 1 << "0";
        QTest::addRow("RS1 deleted") << 1 << "";
        QTest::addRow("RS2 deleted") << 2 << "";
    }

    // Typing a digit such as 7 or 0, or deleting the text, makes the box show 5 at once, without
    // being left, and the state takes the same value.
    void typedRadiusStandsForTheSmallest() {
        QFETCH(int, box);
        QFETCH(QString, typed);
        BoxLog log;
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        PrepareCount prepared(form);
        ComboBox* radius = box == 1 ? form.findChild<lumtaris::ComboBox*>("RS1_Cb")
                                    : form.findChild<lumtaris::ComboBox*>("RS2_Cb");
        FocusInto(radius);
        SelectAll(radius);
        // keyClicks with an empty string would send nothing, so the deletion needs a key of its
        // own.
        if (typed.isEmpty())
            QTest::keyClick(radius, Qt::Key_Delete);
        else
            QTest::keyClicks(radius, typed);
        QCOMPARE(radius->Text(), QStringLiteral("5"));
        const Real48 value = box == 1 ? form.State().RS1 : form.State().RS2;
        QCOMPARE(value.toDouble(), 5.0);
        // The text changes twice, first to the typed one and then to 5, yet the run is prepared
        // only once.
        QCOMPARE(prepared.count(), 1);
        QVERIFY(log.boxes.isEmpty());
    }

    void radiusTypingIsLimitedToOneCharacter() {
        BoxLog log;
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        PrepareCount prepared(form);
        FocusInto(form.findChild<lumtaris::ComboBox*>("RS1_Cb"));
        // With the caret at the end and nothing selected, 50 is already longer than the limit, so
        // the 1 finds no room and no change follows.
        QTest::keyClick(form.findChild<lumtaris::ComboBox*>("RS1_Cb"), Qt::Key_End);
        QTest::keyClicks(form.findChild<lumtaris::ComboBox*>("RS1_Cb"), "1");
        QCOMPARE(form.findChild<lumtaris::ComboBox*>("RS1_Cb")->Text(), QStringLiteral("50"));
        QCOMPARE(prepared.count(), 0);

        SelectAll(form.findChild<lumtaris::ComboBox*>("RS1_Cb"));
        // The 1 replaces the selection and becomes 5; the 2 then finds the single place taken. One
        // change, one rebuild.
        QTest::keyClicks(form.findChild<lumtaris::ComboBox*>("RS1_Cb"), "12");
        QCOMPARE(form.findChild<lumtaris::ComboBox*>("RS1_Cb")->Text(), QStringLiteral("5"));
        QCOMPARE(prepared.count(), 1);

        // A paste is cut to the room left.
        SelectAll(form.findChild<lumtaris::ComboBox*>("RS1_Cb"));
        QGuiApplication::clipboard()->setText(QStringLiteral("45"));
        QTest::keySequence(form.findChild<lumtaris::ComboBox*>("RS1_Cb"), QKeySequence::Paste);
        // Only the 4 of 45 fits, and it is turned into 5 like a typed digit. The text is the same
        // as before the paste, but the run is prepared again.
        QCOMPARE(form.findChild<lumtaris::ComboBox*>("RS1_Cb")->Text(), QStringLiteral("5"));
        QCOMPARE(prepared.count(), 2);
        QVERIFY(log.boxes.isEmpty());
    }

    // Unlike a volume edit, the box reports the letter as a conversion error and leaves it
    // standing, while RS2 keeps its default of 45.
    void radiusLetterIsAConversionError() {
        BoxLog log;
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        PrepareCount prepared(form);
        FocusInto(form.findChild<lumtaris::ComboBox*>("RS2_Cb"));
        SelectAll(form.findChild<lumtaris::ComboBox*>("RS2_Cb"));
        QTest::keyClicks(form.findChild<lumtaris::ComboBox*>("RS2_Cb"), "a");
        QCOMPARE(log.texts(), QStringList{"'a' ist kein gültiger Integerwert"});
        // The comparison above has shown that there is exactly one entry, so index 0 exists.
        QCOMPARE(log.boxes[0].kind, BoxKind::Error);
        QCOMPARE(form.findChild<lumtaris::ComboBox*>("RS2_Cb")->Text(), QStringLiteral("a"));
        QCOMPARE(form.State().RS2.toDouble(), 45.0);
        QCOMPARE(prepared.count(), 0);
    }

    void pageGuardKeepsAnInvalidVolumeOnPageOne_data() {
        QTest::addColumn<bool>("byMenu");
        QTest::addRow("tab click") << false;
        QTest::addRow("menu command") << true;
    }

    void pageGuardKeepsAnInvalidVolumeOnPageOne() {
        QFETCH(bool, byMenu);
        BoxLog log;
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        // Also catches a page that is shown briefly and switched back, which the final index would
        // not reveal.
        QSignalSpy pageChanges(form.findChild<lumtaris::PageControl*>("PageControl1"),
                               &PageControl::currentChanged);
        // Triggering the action does not move the focus by itself, whereas a click on the tab bar
        // may; both ways have to end in the same single message.
        const auto toDiagramPage = [&] {
            if (byMenu)
                form.findChild<QAction*>("DiagrammTabelle1")->trigger();
            else
                ClickTab(form, 2);
        };
        FocusInto(form.findChild<QLineEdit*>("V1_Me"));
        SelectAll(form.findChild<QLineEdit*>("V1_Me"));
        QTest::keyClicks(form.findChild<QLineEdit*>("V1_Me"), "1200");
        QVERIFY(log.boxes.isEmpty());
        toDiagramPage();
        QCOMPARE(log.texts(), QStringList{kOutOfRange});
        QCOMPARE(form.findChild<QLineEdit*>("V1_Me")->text(), QString());
        QCOMPARE(QApplication::focusWidget(), form.findChild<QLineEdit*>("V1_Me"));
        QCOMPARE(form.findChild<lumtaris::PageControl*>("PageControl1")->currentIndex(), 0);
        // The bar has an index of its own and could mark the new tab while the old page is still
        // shown.
        QCOMPARE(form.findChild<lumtaris::PageControl*>("PageControl1")->tabBar()->currentIndex(),
                 0);
        QCOMPARE(pageChanges.count(), 0);
        QVERIFY(!form.EingabeOk);

        log.boxes.clear();
        // The refused text was deleted and the edit has the focus, so the digits can be typed
        // without selecting anything first.
        QTest::keyClicks(form.findChild<QLineEdit*>("V1_Me"), "500");
        toDiagramPage();
        QVERIFY(log.boxes.isEmpty());
        QCOMPARE(form.findChild<lumtaris::PageControl*>("PageControl1")->currentIndex(), 2);
        QCOMPARE(form.State().V1.toDouble(), 500.0 * 1000.0);
        // Once the page has changed, the focus is on the button for single steps, no longer on the
        // edit.
        QCOMPARE(QApplication::focusWidget(), form.findChild<QPushButton*>("Handschaltung_Bt"));
    }

    void pageGuardLetsAConversionErrorPass() {
        // The exit check ends in the error box and leaves EingabeOk as the
        // change check set it.
        BoxLog log;
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        FocusInto(form.findChild<QLineEdit*>("V1_Me"));
        SelectAll(form.findChild<QLineEdit*>("V1_Me"));
        QGuiApplication::clipboard()->setText(QStringLiteral("12.5"));
        QTest::keySequence(form.findChild<QLineEdit*>("V1_Me"), QKeySequence::Paste);
        ClickTab(form, 1);
        QCOMPARE(log.texts(), QStringList{"'12.5' ist kein gültiger Integerwert"});
        // 12.5 passed the change check, so EingabeOk is true and the page changes, although the
        // volume was not taken over.
        QCOMPARE(form.findChild<lumtaris::PageControl*>("PageControl1")->currentIndex(), 1);
        QCOMPARE(form.findChild<QLineEdit*>("V1_Me")->text(), QStringLiteral("12.5"));
    }

    // With real boxes the box takes the focus away from the main window and
    // gives it back: still one message per fault, never a chain of boxes.
    void oneRealBoxWhenLeavingAnEmptyEditForAnother() {
        // Both edits are emptied so that each would have a reason to complain: if V2 got the focus
        // and lost it to the box, its exit check could raise a second one.
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        form.findChild<QLineEdit*>("V1_Me")->clear();
        form.findChild<QLineEdit*>("V2_Me")->clear();
        FocusInto(form.findChild<QLineEdit*>("V1_Me"));
        RealBoxes boxes;
        QTest::mouseClick(form.findChild<QLineEdit*>("V2_Me"), Qt::LeftButton);
        QApplication::processEvents();
        QCOMPARE(boxes.texts, QStringList{kMissing});
        // The window system gives the focus back after the box has closed, possibly later than the
        // call returns, so the test waits for it.
        QTRY_COMPARE(QApplication::focusWidget(), form.findChild<QLineEdit*>("V1_Me"));
        // Leaves time for a follow-up box that is only triggered by the returning focus.
        QTest::qWait(50);
        QCOMPARE(boxes.texts.size(), 1);

        QTest::keyClick(form.findChild<QLineEdit*>("V1_Me"), Qt::Key_Tab);
        QTest::qWait(50);
        // A second attempt to leave is a new fault and is reported again: two messages for two
        // attempts.
        QCOMPARE(boxes.texts, QStringList({kMissing, kMissing}));
        QCOMPARE(QApplication::focusWidget(), form.findChild<QLineEdit*>("V1_Me"));
    }

    void oneRealBoxForALetterTyped() {
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        FocusInto(form.findChild<QLineEdit*>("V1_Me"));
        // Puts the caret behind the default 1000, so the x makes 1000x and the whole text is
        // dropped, not just the letter.
        QTest::keyClick(form.findChild<QLineEdit*>("V1_Me"), Qt::Key_End);
        RealBoxes boxes;
        QTest::keyClicks(form.findChild<QLineEdit*>("V1_Me"), "x");
        QTest::qWait(50);
        QCOMPARE(boxes.texts, QStringList{kNotANumber});
        QCOMPARE(form.findChild<QLineEdit*>("V1_Me")->text(), QString());
        QTRY_COMPARE(QApplication::focusWidget(), form.findChild<QLineEdit*>("V1_Me"));
    }

    void oneRealBoxOnATabClickWith1200() {
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        FocusInto(form.findChild<QLineEdit*>("V1_Me"));
        SelectAll(form.findChild<QLineEdit*>("V1_Me"));
        QTest::keyClicks(form.findChild<QLineEdit*>("V1_Me"), "1200");
        RealBoxes boxes;
        // The click takes the focus from the edit and also asks for another page. Either could
        // lead to the check, but the user must see one message.
        ClickTab(form, 2);
        QTest::qWait(50);
        QCOMPARE(boxes.texts, QStringList{kOutOfRange});
        QCOMPARE(form.findChild<lumtaris::PageControl*>("PageControl1")->currentIndex(), 0);
        QTRY_COMPARE(QApplication::focusWidget(), form.findChild<QLineEdit*>("V1_Me"));
    }

    void rejectedVolumeSwallowsTheClickThatLeftIt_data() {
        QTest::addColumn<bool>("throughWindow");
        QTest::addRow("through the window system") << true;
        QTest::addRow("sent to the button") << false;
    }

    void rejectedVolumeSwallowsTheClickThatLeftIt() {
        QFETCH(bool, throughWindow);
        // The press on "Einzelschritt" moved the focus out of the edit; the
        // message answers it and the press goes no further.
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        FocusInto(form.findChild<QLineEdit*>("V1_Me"));
        SelectAll(form.findChild<QLineEdit*>("V1_Me"));
        QTest::keyClicks(form.findChild<QLineEdit*>("V1_Me"), "1200");
        RealBoxes boxes(true);
        bool dialogOpened = false;
        // Should the step dialog open after all, it is noted and cancelled; otherwise its modal
        // loop would hold up the test. The cast passes over message boxes.
        ModalWatch dialogWatch(
            [&dialogOpened](QWidget* modal) {
                if (auto* dialog = qobject_cast<TForm5*>(modal)) {
                    dialogOpened = true;
                    dialog->Abbruch_Bt->click();
                }
            },
            false, false);
        // Through the window system the button is held while the focus
        // moves, as with a real mouse.
        QWindow* window = form.windowHandle();
        // A click on the window needs window coordinates, so the middle of the button is mapped to
        // the form.
        const QPoint centre =
            form.findChild<QPushButton*>("Handschaltung_Bt")
                ->mapTo(&form, form.findChild<QPushButton*>("Handschaltung_Bt")->rect().center());
        // Two spies, because a press without its release emits pressed but never clicked.
        QSignalSpy pressed(form.findChild<QPushButton*>("Handschaltung_Bt"), &QPushButton::pressed);
        QSignalSpy clicked(form.findChild<QPushButton*>("Handschaltung_Bt"), &QPushButton::clicked);
        if (throughWindow)
            QTest::mouseClick(window, Qt::LeftButton, {}, centre);
        else
            QTest::mouseClick(form.findChild<QPushButton*>("Handschaltung_Bt"), Qt::LeftButton);
        // Gives a late box or dialog the chance to appear before its absence is checked.
        QTest::qWait(50);
        // Nor is the button left half pressed, waiting for a release that the
        // box took.
        QCOMPARE(pressed.count(), 0);
        QCOMPARE(clicked.count(), 0);
        QVERIFY(!form.findChild<QPushButton*>("Handschaltung_Bt")->isDown());
        QCOMPARE(boxes.texts, QStringList{kOutOfRange});
        QVERIFY(!dialogOpened);
        // No step was carried out either, so the click had no effect beyond the message.
        QCOMPARE(form.State().StepNo, 0);
        QTRY_COMPARE(QApplication::focusWidget(), form.findChild<QLineEdit*>("V1_Me"));
    }
};

// Creates the QApplication that initTestCase reaches through qApp. The moc file is included below
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(TestParameterInput)
#include "tst_parameterinput.moc"
