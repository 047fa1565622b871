// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/MessageBox.h"
#include "platform/UpDown.h"
#include "settings/Setup_U.h"
#include "texts/Catalog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace lumtaris;

namespace {

// The parts of the main window the dialog works on, as plain values.
struct FakeMainWindow {
    // The three numbers start as they are at 350 ms with the animation on: position and timer
    // agree, and 250 is the lower bound that goes with a ticked animation.
    int upDownPosition = 350;
    int upDownMin = 250;
    int timerInterval = 350;
    QString automatikCaption;
    // The order is RS1, RS2, V1, V2, the same as in ApplyParameterSet below. A test that reads the
    // parameters back must see 50, 45, 1000 and 0 under those names.
    ParameterTexts texts{QStringLiteral("50"), QStringLiteral("45"), QStringLiteral("1000"),
                         QStringLiteral("0")};
    // A log in call order: "set" with the caption, "redraw" and "prepare". Tests compare the whole
    // list, so a changed order fails as well as a lost call. ApplyAnimation is not logged; its
    // effect shows in the numbers above.
    QStringList calls;

    // Sets position and timer together, because the dialog asks for them through two separate
    // callbacks and they must not disagree. The lower bound stays as it is, so a test that goes
    // below 250 sets upDownMin itself.
    void setInterval(int ms) {
        upDownPosition = ms;
        timerInterval = ms;
    }

    // The callbacks capture this object's address, not a copy of its values. A test can therefore
    // change the fields after the dialog was built and the dialog sees the change, but the object
    // must outlive the port and must not move.
    SetupPort port() {
        SetupPort p;
        p.IntervalPosition = [this] { return upDownPosition; };
        p.TimerInterval = [this] { return timerInterval; };
        p.InputTexts = [this] { return texts; };
        p.ApplyAnimation = [this](bool on) {
            // The new bound and position are worked out from the present position, and the timer
            // and caption then follow the position. With the animation switched on, 150 becomes
            // 250 with bound 250; switched off, 400 stays 400 with bound 50.
            const IntervalSpinnerSetting spinner = IntervalSpinnerForAnimation(on, upDownPosition);
            upDownPosition = spinner.position;
            upDownMin = spinner.lowerBound;
            timerInterval = upDownPosition;
            automatikCaption = QStringLiteral("Automatik alle %1 ms").arg(timerInterval);
        };
        p.ApplyParameterSet = [this](const ParameterSet& set) {
            // Replaces the four texts as a whole, so nothing of the previous parameters is left
            // over beside the new set.
            texts = ParameterTexts{set.RS1.toString(), set.RS2.toString(), set.V1.toString(),
                                   set.V2.toString()};
            calls << QStringLiteral("set ") + set.caption.toString();
        };
        p.RedrawTubPicture = [this] { calls << QStringLiteral("redraw"); };
        p.PrepareRun = [this] { calls << QStringLiteral("prepare"); };
        return p;
    }
};

// Reads the ini file afresh on each call and keeps the lines with an equals sign, which drops
// section headers and blank lines. A file that was never written gives an empty list; the
// cancelled row of equilibriumConstantOption relies on that.
QStringList SetupLines(const QString& path) {
    QStringList lines;
    const IniDocument doc = IniFile(path).Load();
    for (const QString& line : doc.lines()) {
        if (line.contains(u'='))
            lines << line;
    }
    return lines;
}

// Picks the arrow by where the click lands: Next is in the upper half, Prev in the lower. On a
// spinner of 16 by 24 the click goes to (8, 6) or (8, 18), well away from the dividing line.
void ClickArrow(UpDown* spinner, UpDown::Button button) {
    const QPoint at(spinner->width() / 2, button == UpDown::Button::Next
                                              ? spinner->height() / 4
                                              : spinner->height() * 3 / 4);
    QTest::mouseClick(spinner, Qt::LeftButton, {}, at);
}

} // namespace

// Qt Test runs each private slot as a test, with init() before and cleanup() after it, and does so
// again for each data row. A slot ending in _data supplies the rows for its namesake. Tests
// therefore share no options, files or dialog state.
class TestSetupDialog : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void layout_data();
    void layout();
    void tabOrder();
    void everyControlDrawnWhole();
    void returnRightAfterOpeningCancels_data();
    void returnRightAfterOpeningCancels();
    void returnClicksOnlyTheFocusedButton();
    void shortIntervalLowersTimers();
    void longIntervalKeepsTimers();
    void spinnerArrowsShowTheirValue();
    void tickingAnimationRaisesInterval();
    void untickingAnimationKeepsInterval();
    void parameterSetAppliedWithOk();
    void parameterSetCancelledThenApplied();
    void closeBoxAppliesNothing();
    void equilibriumConstantOptionFitsItsColumn();
    void equilibriumConstantOption_data();
    void equilibriumConstantOption();
    void vesselControls();
    void decimalPlacesOutsideTheButtons();
    void writeFailingHalfWay_data();
    void writeFailingHalfWay();
    void languageChosenForTheNextStart_data();
    void languageChosenForTheNextStart();

private:
    // Opens the dialog and runs `drive` inside its modal loop; a dialog the
    // driver left open (or a failed check inside it) is cancelled.
    int OpenAndDrive(const std::function<void()>& drive);
    // Valid from the end of init() until cleanup(), which destroys the dialog.
    TForm2& dialog() { return *dialog_; }

    // Owns the directory on disk; replacing the pointer in init() deletes the previous test's
    // directory with whatever was written there.
    std::unique_ptr<QTemporaryDir> dir_;
    QString path_;
    // The dialog works on this very object: tests set fields before opening and read back what OK
    // stored. It and main_ are declared before dialog_, so that they are destroyed after the
    // dialog that refers to them.
    ProgramOptions options_;
    FakeMainWindow main_;
    std::unique_ptr<TForm2> dialog_;
    // Message boxes the dialog asked for, in order; filled by the responder set in init().
    QList<BoxRequest> boxes_;
};

// Options and main window are assigned new values in place, so their addresses stay the same. The
// dialog comes last because it is built from the options, the port and the path. No ini file
// exists yet, which lets tests take its existence as proof of a write.
void TestSetupDialog::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    path_ = dir_->filePath(QStringLiteral("Lumtaris.ini"));
    options_ = ProgramOptions{};
    main_ = FakeMainWindow{};
    boxes_.clear();
    // Answers each box with OK at once and records it. A real modal box would wait for a user and
    // hang the test.
    MessageBoxSeam::setResponder([this](const BoxRequest& request) {
        boxes_ << request;
        return QMessageBox::Ok;
    });
    // Created at start-up with the default interval of 350 ms.
    dialog_ = std::make_unique<TForm2>(options_, main_.port(), nullptr, path_);
}

void TestSetupDialog::cleanup() {
    // The dialog goes first, while the responder and the fake main window it is connected to are
    // still there.
    dialog_.reset();
    MessageBoxSeam::clear();
}

// Open() blocks until the dialog closes, so the driver has to be queued beforehand. A failed
// QVERIFY inside the driver leaves just the driver: the failure is recorded, but the test function
// goes on after this call. Tests therefore repeat decisive checks on the result outside.
int TestSetupDialog::OpenAndDrive(const std::function<void()>& drive) {
    // A timer of 0 ms fires once the modal loop handles events, when the dialog is already open.
    // With the dialog as context object the timer is dropped if the dialog is destroyed first.
    // Rejecting a dialog left open is what lets Open() return.
    QTimer::singleShot(0, dialog_.get(), [this, drive] {
        drive();
        if (dialog_->isVisible())
            dialog_->reject();
    });
    return dialog_->Open();
}

void TestSetupDialog::layout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry"); // width or height 0: sized to its text
    // Compared for labels and buttons alone; the rows for the panel, spinners, combo box and
    // frames leave it empty.
    QTest::addColumn<QString>("text");
    // Positions are relative to the parent widget. A control at (8, 29) inside this panel
    // therefore stands at (19, 76) in the dialog.
    QTest::addRow("Panel1") << "Panel1" << QRect(11, 47, 130, 90) << "";
    QTest::addRow("Label5") << "Label5" << QRect(9, 8, 0, 0) << "Nachkommastellen";
    QTest::addRow("GG1_Rb") << "GG1_Rb" << QRect(8, 29, 0, 0) << "0";
    QTest::addRow("GG2_Rb") << "GG2_Rb" << QRect(8, 51, 0, 0) << "1";
    // Moved up from 76 so that Panel1 shows it whole (everyControlDrawnWhole).
    QTest::addRow("GG3_RB") << "GG3_RB" << QRect(9, 71, 0, 0) << "2";
    QTest::addRow("Label4") << "Label4" << QRect(47, 159, 0, 0) << "Grundtypen";
    QTest::addRow("Typ1_Rb") << "Typ1_Rb" << QRect(19, 179, 134, 0) << "konvergierend";
    QTest::addRow("Typ2_Rb") << "Typ2_Rb" << QRect(19, 196, 134, 0) << "zusammenlaufend";
    QTest::addRow("Typ3_Rb") << "Typ3_Rb" << QRect(19, 215, 134, 0) << "kreuzend";
    QTest::addRow("Typ4_Rb") << "Typ4_Rb" << QRect(19, 233, 134, 0) << "oszillierend";
    QTest::addRow("Typ5_Rb") << "Typ5_Rb" << QRect(19, 250, 134, 0) << "divergierend";
    QTest::addRow("Animation_Cb") << "Animation_Cb" << QRect(182, 64, 0, 0) << "Animation";
    QTest::addRow("Label6") << "Label6" << QRect(202, 104, 0, 0) << "Animationstimer";
    QTest::addRow("Label8") << "Label8" << QRect(180, 141, 0, 0) << "Eintauchen";
    QTest::addRow("VFlug_UD") << "VFlug_UD" << QRect(257, 136, 16, 24) << "";
    QTest::addRow("Label10") << "Label10" << QRect(280, 141, 0, 0) << "15 ms";
    QTest::addRow("Label7") << "Label7" << QRect(180, 173, 0, 0) << "Vertauschen";
    QTest::addRow("VTausch_UD") << "VTausch_UD" << QRect(257, 169, 16, 24) << "";
    QTest::addRow("Label11") << "Label11" << QRect(280, 173, 0, 0) << "15 ms";
    QTest::addRow("Label9") << "Label9" << QRect(180, 207, 0, 0) << "Entleeren";
    QTest::addRow("VAufloes_UD") << "VAufloes_UD" << QRect(257, 203, 16, 24) << "";
    QTest::addRow("Label12") << "Label12" << QRect(280, 206, 0, 0) << "15 ms";
    // The height of 0 here means that the height is not checked; the line has no text to be sized
    // to.
    QTest::addRow("Bevel4") << "Bevel4" << QRect(192, 232, 113, 0) << "";
    QTest::addRow("GefaessStruktur_CB")
        << "GefaessStruktur_CB" << QRect(182, 239, 0, 0) << "Farbe Gefäßwand";
    QTest::addRow("LichtVorne_Cb") << "LichtVorne_Cb" << QRect(182, 256, 0, 0) << "Licht von vorne";
    QTest::addRow("Gitter_Cb") << "Gitter_Cb" << QRect(347, 64, 0, 0) << "Gitternetz";
    QTest::addRow("DiagFarbe_Cb") << "DiagFarbe_Cb" << QRect(347, 96, 0, 0) << "weißer Untergrund";
    QTest::addRow("SetupOk_Bt") << "SetupOk_Bt" << QRect(120, 349, 86, 29) << "OK";
    QTest::addRow("SetupAbbrechen_bt")
        << "SetupAbbrechen_bt" << QRect(308, 349, 84, 30) << "Abbrechen";
    QTest::addRow("Label13") << "Label13" << QRect(8, 293, 0, 0) << "Sprache / Language:";
    QTest::addRow("Sprache_Cb") << "Sprache_Cb" << QRect(120, 289, 0, 0) << "";
    // Ends at 316 + 31 = 347, two pixels above the buttons that start at 349. A taller label would
    // run into them.
    QTest::addRow("Label14") << "Label14" << QRect(8, 316, 484, 31)
                             << "Gilt ab dem nächsten Start. / Applies from the next start.";
    // The three column frames share top, width and height, so they must be changed together. They
    // cover x from 8 to 157, 174 to 323 and 337 to 486.
    QTest::addRow("Bevel1") << "Bevel1" << QRect(8, 45, 150, 235) << "";
    QTest::addRow("Bevel2") << "Bevel2" << QRect(174, 45, 150, 235) << "";
    QTest::addRow("Bevel3") << "Bevel3" << QRect(337, 45, 150, 235) << "";
}

void TestSetupDialog::layout() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    // Searches by object name through nested children too, so controls inside Panel1 are found.
    // Renaming an object breaks its row here.
    auto* widget = dialog().findChild<QWidget*>(name);
    QVERIFY(widget);
    QCOMPARE(widget->pos(), geometry.topLeft());
    // Sizes that depend on font and style are given as 0 in the table and skipped, as fixed
    // numbers for them would differ between systems.
    if (geometry.width() > 0)
        QCOMPARE(widget->width(), geometry.width());
    if (geometry.height() > 0)
        QCOMPARE(widget->height(), geometry.height());
    if (auto* label = qobject_cast<QLabel*>(widget))
        QCOMPARE(label->text(), text);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        QCOMPARE(button->text(), text);
    // Everything lies inside the window.
    QVERIFY(QRect(0, 0, 500, 418)
                .contains(widget->geometry().translated(
                    widget->parentWidget()->mapTo(&dialog(), QPoint(0, 0)))));
}

void TestSetupDialog::tabOrder() {
    QCOMPARE(dialog().windowTitle(), QStringLiteral("Setup / Grundeinstellungen"));
    QCOMPARE(dialog().size(), QSize(500, 418));
    QVERIFY(dialog().GG2_Rb->isChecked());
    QVERIFY(dialog().Label6->toolTip().startsWith(QStringLiteral("Längere Animationstimer")));
    // Real Tab presses from the opening's "Abbrechen", with every control
    // shown and usable: the order a reader sees, column by column, then the
    // buttons; round to "Abbrechen" again. Each group of radio buttons is
    // one stop (the arrow keys move inside it).
    options_.GefaessStruktur = true;
    // Tab skips hidden and disabled widgets. The vessel option brings its check boxes into view
    // and the animation option enables the three spinners; without them the expected list would be
    // too long.
    options_.Animation = true;
    main_.setInterval(500);
    const QStringList expected{"Nachkommastellen",   "Grundtypen",       "Animation_Cb",
                               "VFlug_UD",           "VTausch_UD",       "VAufloes_UD",
                               "GefaessStruktur_CB", "LichtVorne_Cb",    "Gitter_Cb",
                               "DiagFarbe_Cb",       "GGKonstante_Cb",   "Sprache_Cb",
                               "SetupOk_Bt",         "SetupAbbrechen_bt"};
    // Turns a widget into the name of its stop. Whichever radio button of a group has the focus,
    // the group's name comes out, so the test does not depend on which one is checked. Without a
    // focused widget the result is empty and the comparison fails.
    const auto stop = [this](QWidget* widget) {
        if (widget && widget->parentWidget() == dialog().Panel1)
            return QStringLiteral("Nachkommastellen");
        for (QRadioButton* typ : {dialog().Typ1_Rb, dialog().Typ2_Rb, dialog().Typ3_Rb,
                                  dialog().Typ4_Rb, dialog().Typ5_Rb})
            if (widget == typ)
                return QStringLiteral("Grundtypen");
        return widget ? widget->objectName() : QString();
    };
    QStringList forward;
    QStringList backward;
    OpenAndDrive([&] {
        // The focus widget is reliable only once the window is active, so the wait has to come
        // before the first look at it.
        QVERIFY(QTest::qWaitForWindowActive(&dialog()));
        QCOMPARE(QApplication::focusWidget(), dialog().SetupAbbrechen_bt);
        // Starts on "Abbrechen" and records after each press: the first of the 14 presses lands on
        // the decimal places, the last is back on "Abbrechen".
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            forward << stop(QApplication::focusWidget());
        }
        // Here the stop is recorded before the press and put at the front. The walk from
        // "Abbrechen" back to the decimal places thus yields a list in forward order, which can be
        // compared with the same expectation.
        for (qsizetype i = 0; i < expected.size(); ++i) {
            backward.prepend(stop(QApplication::focusWidget()));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        }
    });
    // Checked outside the driver, so that a driver that stopped early also fails here, with lists
    // that are too short.
    QCOMPARE(forward, expected);
    QCOMPARE(backward, expected);
}

void TestSetupDialog::everyControlDrawnWhole() {
    // With the vessel controls shown, every control of the dialog is visible.
    options_.GefaessStruktur = true;
    OpenAndDrive([this] {
        for (QWidget* control : dialog().findChildren<QWidget*>()) {
            // Hidden widgets have no meaningful place to check. Unnamed ones, such as children a
            // Qt widget makes for itself, are not controls of the dialog and could not be named in
            // a failure message.
            if (!control->isVisible() || control->objectName().isEmpty())
                continue;
            const QString name = control->objectName();
            // Its parent shows all of it, and it is at least as large as its
            // text needs.
            QVERIFY2(control->parentWidget()->rect().contains(control->geometry()),
                     qPrintable(name));
            if (qobject_cast<QAbstractButton*>(control) || qobject_cast<QLabel*>(control)) {
                // For labels and buttons this hint comes from text, font and style, so the check
                // follows the system's font instead of fixed pixels.
                const QSize needed = control->minimumSizeHint();
                QVERIFY2(control->width() >= needed.width(), qPrintable(name));
                QVERIFY2(control->height() >= needed.height(), qPrintable(name));
            }
        }
    });
}

void TestSetupDialog::returnRightAfterOpeningCancels_data() {
    // Where the focus stood when the opening before closed ("": none before).
    QTest::addColumn<QString>("focusBefore");
    QTest::addColumn<bool>("okBefore"); // that opening closed with OK, else Escape
    // With an empty name the earlier opening is skipped altogether, so the second value has no
    // effect in this row.
    QTest::addRow("first opening") << QString() << false;
    QTest::addRow("after Escape on Gitter_Cb") << "Gitter_Cb" << false;
    QTest::addRow("after OK") << "SetupOk_Bt" << true;
}

void TestSetupDialog::returnRightAfterOpeningCancels() {
    QFETCH(QString, focusBefore);
    QFETCH(bool, okBefore);
    if (!focusBefore.isEmpty()) {
        OpenAndDrive([&] {
            auto* control = dialog().findChild<QWidget*>(focusBefore);
            control->setFocus(Qt::TabFocusReason);
            // Space clicks the focused push button, which closes with OK; Escape rejects the
            // dialog from whichever control has the focus.
            QTest::keyClick(control, okBefore ? Qt::Key_Space : Qt::Key_Escape);
        });
        // An earlier OK has written the file. It must go, or the last check could not tell whether
        // the second opening wrote one.
        QFile::remove(path_);
    }
    // Stays null if the window never becomes active, so the comparison after the loop fails
    // instead of passing unnoticed.
    QWidget* focused = nullptr;
    const int result = OpenAndDrive([&] {
        QVERIFY(QTest::qWaitForWindowActive(&dialog()));
        focused = QApplication::focusWidget();
        // A key click needs a target; the dialog itself takes the key if nothing has the focus.
        QTest::keyClick(focused ? focused : &dialog(), Qt::Key_Return);
    });
    QCOMPARE(focused, dialog().SetupAbbrechen_bt);
    QCOMPARE(result, int(QDialog::Rejected));
    QVERIFY(!QFile::exists(path_));
}

// A QDialog normally passes Return on to its default button. Here Return on a radio button must
// leave the dialog open, and Return on the focused OK must accept it.
void TestSetupDialog::returnClicksOnlyTheFocusedButton() {
    bool stayedOpen = false;
    const int result = OpenAndDrive([&] {
        dialog().Typ3_Rb->setFocus(Qt::TabFocusReason);
        QTest::keyClick(dialog().Typ3_Rb, Qt::Key_Return);
        // Taken between the two key presses, because after the second one the dialog is closed in
        // either case.
        stayedOpen = dialog().isVisible();
        dialog().SetupOk_Bt->setFocus(Qt::TabFocusReason);
        QTest::keyClick(dialog().SetupOk_Bt, Qt::Key_Return);
    });
    QVERIFY(stayedOpen);
    QCOMPARE(result, int(QDialog::Accepted));
    QVERIFY(QFile::exists(path_));
}

void TestSetupDialog::shortIntervalLowersTimers() {
    main_.setInterval(300);
    OpenAndDrive([this] {
        // The timers start at 30. Opening at 300 ms has already lowered the options themselves to
        // 15, before OK is pressed.
        QCOMPARE(options_.DeckelFlugTimer, 15);
        QCOMPARE(options_.StechheberTauschTimer, 15);
        QCOMPARE(options_.DeckelAufloesTimer, 15);
        for (UpDown* spinner : {dialog().VFlug_UD, dialog().VTausch_UD, dialog().VAufloes_UD}) {
            QCOMPARE(spinner->Min(), 5);
            QCOMPARE(spinner->Max(), 15);
            QCOMPARE(spinner->Position(), 15);
            QVERIFY(spinner->isEnabled());
        }
        QCOMPARE(dialog().Label10->text(), QStringLiteral("15 ms"));
        // At the upper bound the arrow has no effect: the position stays 15 and does not wrap
        // round to 5.
        ClickArrow(dialog().VFlug_UD, UpDown::Button::Next);
        QCOMPARE(dialog().VFlug_UD->Position(), 15);
        QTest::mouseClick(dialog().SetupOk_Bt, Qt::LeftButton);
    });
    const QStringList lines = SetupLines(path_);
    QVERIFY(lines.contains(QStringLiteral("Deckel-Flugtimer=15")));
    QVERIFY(lines.contains(QStringLiteral("Stechheber-Tauschtimer=15")));
    QVERIFY(lines.contains(QStringLiteral("Deckel-Auflöstimer=15")));
}

void TestSetupDialog::longIntervalKeepsTimers() {
    // The dialog was created at 350 ms (bound 15); the interval is now longer.
    main_.setInterval(500);
    OpenAndDrive([this] {
        for (UpDown* spinner : {dialog().VFlug_UD, dialog().VTausch_UD, dialog().VAufloes_UD}) {
            // The bound is worked out again at each opening: 50 at 500 ms. A bound of 15 left over
            // from the creation of the dialog would have cut the 30 to 15.
            QCOMPARE(spinner->Max(), 50);
            QCOMPARE(spinner->Position(), 30);
        }
        QCOMPARE(dialog().Label12->text(), QStringLiteral("30 ms"));
        QTest::mouseClick(dialog().SetupOk_Bt, Qt::LeftButton);
    });
    QCOMPARE(options_.DeckelFlugTimer, 30);
    QVERIFY(SetupLines(path_).contains(QStringLiteral("Stechheber-Tauschtimer=30")));
}

void TestSetupDialog::spinnerArrowsShowTheirValue() {
    main_.setInterval(600);
    OpenAndDrive([this] {
        ClickArrow(dialog().VFlug_UD, UpDown::Button::Next);
        ClickArrow(dialog().VTausch_UD, UpDown::Button::Prev);
        // One press moves by 5. Five presses take 30 down to 5, and the sixth is stopped by the
        // lower bound.
        for (int i = 0; i < 6; ++i)
            ClickArrow(dialog().VAufloes_UD, UpDown::Button::Prev);
        QCOMPARE(dialog().Label10->text(), QStringLiteral("35 ms"));
        QCOMPARE(dialog().Label11->text(), QStringLiteral("25 ms"));
        QCOMPARE(dialog().Label12->text(), QStringLiteral("5 ms"));
        QCOMPARE(options_.DeckelFlugTimer, 30); // taken over only by OK
        QTest::mouseClick(dialog().SetupOk_Bt, Qt::LeftButton);
    });
    QCOMPARE(options_.DeckelFlugTimer, 35);
    QCOMPARE(options_.StechheberTauschTimer, 25);
    QCOMPARE(options_.DeckelAufloesTimer, 5);
}

void TestSetupDialog::tickingAnimationRaisesInterval() {
    options_.Animation = false;
    main_.setInterval(150);
    // 50 is the lower bound that goes with the animation switched off; setInterval() leaves the
    // bound alone.
    main_.upDownMin = 50;
    OpenAndDrive([this] {
        QVERIFY(!dialog().Animation_Cb->isChecked());
        QVERIFY(!dialog().VFlug_UD->isEnabled());
        QVERIFY(!dialog().Label6->isEnabled());
        QTest::mouseClick(dialog().Animation_Cb, Qt::LeftButton);
        QVERIFY(dialog().Animation_Cb->isChecked());
        QVERIFY(dialog().VFlug_UD->isEnabled());
        QVERIFY(dialog().Label12->isEnabled());
        // The option is not yet on, so nothing is capped by the tick.
        QCOMPARE(options_.DeckelFlugTimer, 30);
        QTest::mouseClick(dialog().SetupOk_Bt, Qt::LeftButton);
    });
    QVERIFY(options_.Animation);
    // OK applies the animation through the port, which lifts the interval of 150 to the new lower
    // bound and takes timer and caption along.
    QCOMPARE(main_.upDownMin, 250);
    QCOMPARE(main_.upDownPosition, 250);
    QCOMPARE(main_.timerInterval, 250);
    QCOMPARE(main_.automatikCaption, QStringLiteral("Automatik alle 250 ms"));
    // The file still gets 150: it is written from the interval as it was before the animation
    // raised it to 250.
    QVERIFY(SetupLines(path_).contains(QStringLiteral("Timer=150")));
    QVERIFY(SetupLines(path_).contains(QStringLiteral("Animation=1")));
    // Read back, a timer of 150 together with a ticked animation gives the default 350, neither
    // the 150 in the file nor the 250 now in use.
    QCOMPARE(ReadSettings(path_).interval.position, 350);
}

void TestSetupDialog::untickingAnimationKeepsInterval() {
    main_.setInterval(400);
    OpenAndDrive([this] {
        // The animation is on by default, so one click unticks it.
        QTest::mouseClick(dialog().Animation_Cb, Qt::LeftButton);
        QVERIFY(!dialog().VTausch_UD->isEnabled());
        QVERIFY(!dialog().Label8->isEnabled());
        QTest::mouseClick(dialog().SetupOk_Bt, Qt::LeftButton);
    });
    QVERIFY(!options_.Animation);
    // Without the animation the lower bound drops to 50, but a position already above it is kept.
    QCOMPARE(main_.upDownMin, 50);
    QCOMPARE(main_.upDownPosition, 400);
    QCOMPARE(main_.timerInterval, 400);
    QVERIFY(SetupLines(path_).contains(QStringLiteral("Animation=0")));
}

void TestSetupDialog::parameterSetAppliedWithOk() {
    const int result = OpenAndDrive([this] {
        QTest::mouseClick(dialog().Typ5_Rb, Qt::LeftButton);
        QVERIFY(dialog().Typ5_Rb->isChecked());
        QTest::mouseClick(dialog().SetupOk_Bt, Qt::LeftButton);
        QVERIFY(!dialog().isVisible());
    });
    QCOMPARE(result, int(QDialog::Accepted));
    // The set must be in place before the picture is redrawn and the run prepared, as both come
    // after the parameters have changed.
    QCOMPARE(main_.calls, (QStringList{"set divergierend", "redraw", "prepare"}));
    QCOMPARE(main_.texts.V1, QStringLiteral("500"));
    QCOMPARE(main_.texts.V2, QStringLiteral("300"));
    QCOMPARE(main_.texts.RS1, QStringLiteral("5"));
    QCOMPARE(main_.texts.RS2, QStringLiteral("20"));
    // OK uses up the choice. If the button stayed checked, the next OK would apply the set again
    // over parameters changed in the meantime.
    QVERIFY(!dialog().Typ5_Rb->isChecked());
    for (int k = 1; k <= 5; ++k)
        QVERIFY(!dialog().TypRadio(k)->isChecked());

    // The file keeps the parameters from before the set until the program closes.
    const auto parameters = [this] {
        // Reads the file on each call, so the same lambda shows it before and after
        // WriteParameters. The order is V1, V2, RS1, RS2, unlike that of ParameterTexts.
        const StartupSettings s = ReadSettings(path_);
        return QList<int>{s.V1, s.V2, s.RS1, s.RS2};
    };
    QCOMPARE(parameters(), (QList<int>{1000, 0, 50, 45}));
    IniFile file(path_);
    // The write must reach the disk within this call, because the file object is still alive when
    // the parameters are read back.
    WriteParameters(file, main_.timerInterval, main_.texts);
    QCOMPARE(parameters(), (QList<int>{500, 300, 5, 20}));
}

void TestSetupDialog::parameterSetCancelledThenApplied() {
    OpenAndDrive([this] {
        QTest::mouseClick(dialog().Typ3_Rb, Qt::LeftButton);
        QTest::mouseClick(dialog().Gitter_Cb, Qt::LeftButton);
        QTest::mouseClick(dialog().SetupAbbrechen_bt, Qt::LeftButton);
        QVERIFY(!dialog().isVisible());
    });
    QVERIFY(main_.calls.isEmpty());
    // The grid is on by default; the click unticked the box, and cancelling left the option alone.
    QVERIFY(options_.Gitter);
    QVERIFY(!QFile::exists(path_));

    OpenAndDrive([this] {
        // Cancelling treats the two kinds of control differently: the chosen type survives to the
        // next opening, since no option stands behind it, while the grid box is set from its
        // option again.
        QVERIFY(dialog().Typ3_Rb->isChecked());
        QVERIFY(dialog().Gitter_Cb->isChecked()); // refilled from the options
        QTest::mouseClick(dialog().SetupOk_Bt, Qt::LeftButton);
    });
    QCOMPARE(main_.calls, (QStringList{"set kreuzend", "redraw", "prepare"}));
    QCOMPARE(main_.texts.RS2, QStringLiteral("10"));
}

void TestSetupDialog::equilibriumConstantOptionFitsItsColumn() {
    QCheckBox* box = dialog().GGKonstante_Cb;
    // The caption is broken over two lines to fit the column; the break is turned into a space to
    // compare the wording alone.
    QCOMPARE(box->text().replace(u'\n', u' '), QStringLiteral("Gleichgewichtskonstante zeigen"));
    QVERIFY(box->width() >= box->sizeHint().width());
    QVERIFY(box->height() >= box->sizeHint().height());
    QVERIFY(QRect(0, 0, 500, 418).contains(box->geometry()));
    QVERIFY(box->geometry().top() > dialog().DiagFarbe_Cb->geometry().bottom());
    // The box's own margin may lie over the frame of its column (it paints no
    // background there), but what it draws stays inside the frame.
    dialog().show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog()));
    // Renders the box into an image, so that what it really draws can be measured, not just its
    // rectangle.
    const QImage drawn = box->grab().toImage();
    const QRgb background = box->palette().color(QPalette::Window).rgb();
    // Ends as the rightmost image column with a pixel that differs from the background. A box that
    // drew nothing leaves -1 and fails the next check.
    int inkRight = -1;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (drawn.pixel(x, y) != background)
                inkRight = std::max(inkRight, x);
    QVERIFY(inkRight > 0);
    const QFrame* column = dialog().Bevel3;
    // contentsRect() is in the frame's own coordinates; shifting it by the frame's position makes
    // it comparable with box->x(), which is in the dialog's.
    const QRect inside = column->contentsRect().translated(column->pos());
    // right() is the last pixel still inside, so ink on that column is allowed; the message names
    // the pixel after it as the frame.
    QVERIFY2(box->x() + inkRight <= inside.right(),
             qPrintable(QStringLiteral("ink to %1, frame at %2")
                            .arg(box->x() + inkRight)
                            .arg(inside.right() + 1)));
    QVERIFY(box->x() > inside.left());
}

// With OK the result is the state before, flipped if the box was clicked. With "Abbrechen" it is
// the state before, whatever was clicked.
void TestSetupDialog::equilibriumConstantOption_data() {
    QTest::addColumn<bool>("before");
    QTest::addColumn<bool>("click");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("after");
    QTest::addRow("ticked, OK") << false << true << true << true;
    QTest::addRow("unticked, OK") << true << true << true << false;
    QTest::addRow("left, OK") << true << false << true << true;
    QTest::addRow("ticked, Abbrechen") << false << true << false << false;
}

void TestSetupDialog::equilibriumConstantOption() {
    QFETCH(bool, before);
    QFETCH(bool, click);
    QFETCH(bool, ok);
    QFETCH(bool, after);
    options_.GGKonstante = before;
    OpenAndDrive([&] {
        QCOMPARE(dialog().GGKonstante_Cb->isChecked(), before);
        if (click)
            QTest::mouseClick(dialog().GGKonstante_Cb, Qt::LeftButton);
        QTest::mouseClick(ok ? dialog().SetupOk_Bt : dialog().SetupAbbrechen_bt, Qt::LeftButton);
    });
    QCOMPARE(options_.GGKonstante, after);
    const QStringList lines = SetupLines(path_);
    if (ok) {
        // The bool is cast to int so that the expected line ends in 1 or 0, as the file stores it.
        QVERIFY(lines.contains(QStringLiteral("GGKonstante=%1").arg(int(after))));
        // The run is prepared after each OK, even if neither a parameter set nor this option was
        // changed, as in the row "left, OK".
        QVERIFY(main_.calls.contains(QStringLiteral("prepare")));
    } else {
        QVERIFY(lines.isEmpty());
    }
}

void TestSetupDialog::closeBoxAppliesNothing() {
    const int result = OpenAndDrive([this] {
        QTest::mouseClick(dialog().DiagFarbe_Cb, Qt::LeftButton);
        QTest::mouseClick(dialog().GG1_Rb, Qt::LeftButton);
        // Closing a visible QDialog through its window counts as a rejection, the same result as
        // "Abbrechen".
        dialog().close();
    });
    QCOMPARE(result, int(QDialog::Rejected));
    QVERIFY(!options_.SchwarzAufWeiss);
    QCOMPARE(options_.Nachkommastellen, 2);
    QVERIFY(main_.calls.isEmpty());
    QVERIFY(!QFile::exists(path_));
    // The controls keep their state until the next opening refills them.
    QVERIFY(dialog().DiagFarbe_Cb->isChecked());
    // Does by hand the refill that an opening would do, so the test can look at the controls
    // without a second modal loop.
    dialog().FillFromOptions();
    QVERIFY(!dialog().DiagFarbe_Cb->isChecked());
    QVERIFY(dialog().GG3_RB->isChecked());
}

void TestSetupDialog::vesselControls() {
    // Both lambdas ask about all three controls together. If just some were visible, neither would
    // return true, so a half-shown group fails either way. They have to run while the dialog is
    // open, since isVisible() is false for children of a hidden window.
    const auto vesselControlsShown = [this] {
        return dialog().GefaessStruktur_CB->isVisible() && dialog().LichtVorne_Cb->isVisible() &&
               dialog().Bevel4->isVisible();
    };
    const auto vesselControlsHidden = [this] {
        return !dialog().GefaessStruktur_CB->isVisible() && !dialog().LichtVorne_Cb->isVisible() &&
               !dialog().Bevel4->isVisible();
    };
    OpenAndDrive([&] {
        QVERIFY(dialog().Gitter_Cb->isVisible());
        QVERIFY(vesselControlsHidden());
        QTest::mouseClick(dialog().SetupOk_Bt, Qt::LeftButton);
    });
    QVERIFY(SetupLines(path_).contains(QStringLiteral("Gefäßstruktur=0")));

    // Only the file brings them: "Gefäßstruktur=1" read at start-up.
    QFile::remove(path_);
    {
        // The inner block closes the file, and so flushes it, before ReadSettings opens it.
        QFile file(path_);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The bytes e4 and df are ä and ß in a one-byte Latin encoding, not UTF-8. The second hex
        // escape ends at the s because that is no hex digit; a letter from a to f there would be
        // taken into it.
        file.write("[Setup]\r\nGef\xe4\xdfstruktur=1\r\nLicht von Vorne=1\r\n");
    }
    // Assigned into the object the dialog already works on, so the next opening shows the new
    // values without a new dialog.
    options_ = ReadSettings(path_).options;
    OpenAndDrive([&] {
        QVERIFY(vesselControlsShown());
        QVERIFY(dialog().GefaessStruktur_CB->isChecked());
        QVERIFY(dialog().LichtVorne_Cb->isChecked());
        QVERIFY(dialog().LichtVorne_Cb->isEnabled());
        QTest::mouseClick(dialog().GefaessStruktur_CB, Qt::LeftButton);
        // Unticking the wall colour disables the light box at once; that the group disappears is
        // checked at the next opening.
        QVERIFY(!dialog().LichtVorne_Cb->isEnabled());
        QTest::mouseClick(dialog().SetupOk_Bt, Qt::LeftButton);
    });
    QVERIFY(!options_.GefaessStruktur);
    QVERIFY(SetupLines(path_).contains(QStringLiteral("Gefäßstruktur=0")));
    OpenAndDrive([&] { QVERIFY(vesselControlsHidden()); });
}

void TestSetupDialog::decimalPlacesOutsideTheButtons() {
    // The buttons stand for 0, 1 and 2. A value without a button leaves the selection as it was,
    // here on 1 from creation, and OK then stores that 1 in place of the 5.
    options_.Nachkommastellen = 5;
    OpenAndDrive([this] {
        QVERIFY(dialog().GG2_Rb->isChecked()); // as created
        QTest::mouseClick(dialog().SetupOk_Bt, Qt::LeftButton);
    });
    QCOMPARE(options_.Nachkommastellen, 1);
    QVERIFY(SetupLines(path_).contains(QStringLiteral("Nachkommastellen=1")));
}

void TestSetupDialog::writeFailingHalfWay_data() {
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QStringList>("written");
    // The expected list is empty because the bad number must be noticed before a single line
    // reaches the file.
    QTest::addRow("empty V1") << "empty-v1" << QStringList{};
    QTest::addRow("refused write") << "refused" << QStringList{};
}

void TestSetupDialog::writeFailingHalfWay() {
    QFETCH(QString, failure);
    QFETCH(QStringList, written);
    QString message;
    if (failure == "empty-v1") {
        main_.texts.V1.clear();
        message = QStringLiteral("'' ist kein gültiger Integerwert");
    } else {
        // A directory under the name of the ini file makes the write fail on the file system's
        // side.
        QVERIFY(QDir().mkpath(path_));
        message = QStringLiteral("Kann nicht nach %1 schreiben").arg(path_);
    }
    OpenAndDrive([this, message] {
        QTest::mouseClick(dialog().Typ1_Rb, Qt::LeftButton);
        QTest::mouseClick(dialog().Gitter_Cb, Qt::LeftButton);
        QTest::mouseClick(dialog().Animation_Cb, Qt::LeftButton);
        QTest::mouseClick(dialog().SetupOk_Bt, Qt::LeftButton);
        // Exactly one box, and the dialog is still open after it, so the user can correct the
        // input or cancel.
        QCOMPARE(boxes_.size(), 1);
        QCOMPARE(boxes_.front().kind, BoxKind::Error);
        QCOMPARE(boxes_.front().text, message);
        QVERIFY(dialog().isVisible());
        QTest::mouseClick(dialog().SetupAbbrechen_bt, Qt::LeftButton);
    });
    // A failed write must leave everything as before: no set applied, both options still on
    // although their boxes were unticked, the lower bound still 250. The dialog has to write first
    // and take over its values afterwards.
    QVERIFY(main_.calls.isEmpty());
    QVERIFY(options_.Gitter);
    QVERIFY(options_.Animation);
    QCOMPARE(main_.upDownMin, 250);
    QVERIFY(dialog().Typ1_Rb->isChecked());
    // In the other row the path is a directory, so there are no lines to compare.
    if (failure == "empty-v1")
        QCOMPARE(SetupLines(path_), written);
}

void TestSetupDialog::languageChosenForTheNextStart_data() {
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("downs"); // presses of the down arrow in the list
    QTest::addColumn<int>("after");
    // The entries stand in the order system, German, English: two steps down from the first or one
    // from German reach English. The language value is also the index in the list, so reordering
    // the entries would change what stored files mean.
    QTest::addRow("automatic to English") << int(kLanguageOfSystem) << 2 << int(kLanguageEnglish);
    QTest::addRow("English kept") << int(kLanguageEnglish) << 0 << int(kLanguageEnglish);
    QTest::addRow("German to English") << int(kLanguageGerman) << 1 << int(kLanguageEnglish);
}

void TestSetupDialog::languageChosenForTheNextStart() {
    QFETCH(int, before);
    QFETCH(int, downs);
    QFETCH(int, after);
    options_.Sprache = before;
    OpenAndDrive([&] {
        QCOMPARE(dialog().Sprache_Cb->currentIndex(), before);
        QCOMPARE(dialog().Sprache_Cb->itemText(kLanguageEnglish), QStringLiteral("English"));
        dialog().Sprache_Cb->setFocus(Qt::TabFocusReason);
        // With the focus on the closed combo box, each Down selects the next entry without opening
        // the list.
        for (int i = 0; i < downs; ++i)
            QTest::keyClick(dialog().Sprache_Cb, Qt::Key_Down);
        QTest::mouseClick(dialog().SetupOk_Bt, Qt::LeftButton);
    });
    QCOMPARE(options_.Sprache, after);
    QVERIFY(SetupLines(path_).contains(QStringLiteral("Sprache=%1").arg(after)));
    // The windows keep their language until the next start, as Label14 says.
    QCOMPARE(texts::CurrentLanguage(), "de");
    QCOMPARE(dialog().windowTitle(), QStringLiteral("Setup / Grundeinstellungen"));
}

// Supplies main() with a QApplication, which widgets need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestSetupDialog)
#include "tst_setupdialog.moc"
