// SPDX-License-Identifier: GPL-3.0-or-later
// A scripted monkey on the main window: random keys, pastes and clicks into
// the volume edits and radius boxes, clicks on the page tabs, the run buttons
// and the interval spinner, focus moves and timer ticks, with every message
// box and the continuation dialog answered at random. The seed is fixed and
// the number of events bounded (LUMTARIS_MONKEY_EVENTS, LUMTARIS_MONKEY_SEED).
//
// After every event: nothing crashed, no message box was asked for while
// another was open, no modal window or list is left open, a rejected volume
// still holds the focus, and the state holds radii of 5 to 50 mm and volumes
// of 0 to 1000 ml in the start situation (a run only moves liquid between
// the tubs, so during it the sum stays at most 2000 ml).
#include "dialogs/Dialog_U.h"
#include "mainwindow/GrunddatenPage.h"
#include "platform/ComboBox.h"
#include "platform/PageControl.h"
#include "platform/ThreadedTimer.h"
#include "platform/UpDown.h"
#include "tests/mainwindow/MainWindowFixture.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTabBar>

#include <deque>

using namespace lumtaris;
using namespace lumtaris::testing;

namespace {

// About 3 s, and 6 s under the sanitizers.
constexpr int kDefaultEvents = 5000;
constexpr quint32 kDefaultSeed = 20240611;

int EnvNumber(const char* name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

// Texts a user might paste: valid and invalid numbers, signs, exponents,
// blanks, a comma, a full-width digit, a long run of digits.
const QStringList kPastes{
    QStringLiteral("1000"),
    QStringLiteral("0"),
    QStringLiteral("12.5"),
    QStringLiteral("1E3"),
    QStringLiteral(" 7"),
    QStringLiteral("-1"),
    QStringLiteral("1001"),
    QStringLiteral("abc"),
    QStringLiteral("99999999999999"),
    QString(),
    QStringLiteral("3,5"),
    QString::fromUtf8("\uFF15"),
    QStringLiteral("+500"),
    QStringLiteral("250 "),
    QStringLiteral("45"),
    QStringLiteral("5"),
    QStringLiteral("\t12"),
    QStringLiteral("1e-3"),
};

struct KeyPress {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = {};
    char text = 0; // typed character, 0 for a control key
};

// Digits come up more often than the rest, so that entries get finished.
const KeyPress kKeys[] = {
    {Qt::Key_0, {}, '0'},
    {Qt::Key_1, {}, '1'},
    {Qt::Key_2, {}, '2'},
    {Qt::Key_5, {}, '5'},
    {Qt::Key_7, {}, '7'},
    {Qt::Key_9, {}, '9'},
    {Qt::Key_0, {}, '0'},
    {Qt::Key_1, {}, '1'},
    {Qt::Key_Minus, {}, '-'},
    {Qt::Key_Plus, {}, '+'},
    {Qt::Key_Period, {}, '.'},
    {Qt::Key_Comma, {}, ','},
    {Qt::Key_E, Qt::ShiftModifier, 'E'},
    {Qt::Key_E, {}, 'e'},
    {Qt::Key_A, {}, 'a'},
    {Qt::Key_Space, {}, ' '},
    {Qt::Key_Backspace},
    {Qt::Key_Backspace},
    {Qt::Key_Delete},
    {Qt::Key_Home},
    {Qt::Key_End},
    {Qt::Key_Left},
    {Qt::Key_Up},
    {Qt::Key_Down},
    {Qt::Key_A, Qt::ControlModifier},
    {Qt::Key_Return},
    {Qt::Key_Escape},
};

class Monkey : public QObject {
public:
    Monkey(ProgramWindows& windows, quint32 seed)
        : rng_(seed), form_(*windows.Form1), dialog_(windows.ContinuationDialog()) {
        MessageBoxSeam::setResponder([this](const BoxRequest& box) { return answerBox(box); });
        dialogPoll_.setInterval(0);
        connect(&dialogPoll_, &QTimer::timeout, this, [this] { answerModal(); });
        dialogPoll_.start();
    }
    ~Monkey() override { MessageBoxSeam::clear(); }

    // Runs `events` events; the first fault ends the run with its description.
    QString Run(int events) {
        for (event_ = 1; event_ <= events && fault_.isEmpty(); ++event_) {
            act();
            // Between two inputs of a user the event loop runs; the offscreen
            // platform's window activations arrive only then.
            QCoreApplication::processEvents();
            reactivate();
            note(QStringLiteral("  -> V1 \"%1\" V2 \"%2\" RS1 \"%3\" RS2 \"%4\", focus %5; "
                                "step %6, %7 and %8 ml")
                     .arg(form_.findChild<QLineEdit*>("V1_Me")->text(),
                          form_.findChild<QLineEdit*>("V2_Me")->text(),
                          form_.findChild<lumtaris::ComboBox*>("RS1_Cb")->Text(),
                          form_.findChild<lumtaris::ComboBox*>("RS2_Cb")->Text(),
                          QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                      : QStringLiteral("none"))
                     .arg(form_.State().StepNo)
                     .arg(form_.State().V1.toDouble() / 1000.0)
                     .arg(form_.State().V2.toDouble() / 1000.0));
            check();
        }
        if (!fault_.isEmpty())
            return QStringLiteral("event %1: %2\nlast events:\n  %3")
                .arg(event_ - 1)
                .arg(fault_, QStringList(recent_.begin(), recent_.end()).join("\n  "));
        return {};
    }

    int boxes = 0;
    int dialogs = 0;
    int steps = 0;      // largest step number seen
    int equilibria = 0; // runs or continuation blocks that came to their end

private:
    void note(const QString& what) {
        recent_.push_back(QStringLiteral("#%1 %2").arg(event_).arg(what));
        if (recent_.size() > 60)
            recent_.pop_front();
    }
    void fail(const QString& why) {
        if (fault_.isEmpty())
            fault_ = why;
    }
    int pick(int n) { return int(rng_.bounded(quint32(n))); }

    // --- The boxes and the continuation dialog --------------------------------------

    QMessageBox::StandardButton answerBox(const BoxRequest& box) {
        note(QStringLiteral("box: %1").arg(box.text.left(60)));
        if (answering_)
            fail(QStringLiteral("box \"%1\" asked for while another was open").arg(box.text));
        ++boxes;
        answering_ = true;
        // A real box runs its own message loop: whatever is due (a tick of a
        // timer the handler left running) gets its turn while it is open.
        QCoreApplication::processEvents();
        answering_ = false;
        if (box.kind == BoxKind::Confirmation)
            return pick(2) ? QMessageBox::Yes : QMessageBox::No;
        return QMessageBox::Ok;
    }

    void answerModal() {
        QWidget* modal = QApplication::activeModalWidget();
        if (answering_ || inDialogAnswer_ || !modal || !modal->isVisible())
            return;
        if (modal != &dialog_) {
            fail(QStringLiteral("unexpected modal window %1").arg(modal->objectName()));
            modal->close();
            return;
        }
        if (!dialog_.isActiveWindow())
            return;
        QList<QPushButton*> buttons;
        for (QPushButton* button : {dialog_.Neu_Bt, dialog_.Weiter_Bt, dialog_.Abbruch_Bt})
            if (button->isEnabled())
                buttons << button;
        // All disabled: the replay is running and processes its events.
        if (buttons.isEmpty())
            return;
        ++dialogs;
        inDialogAnswer_ = true;
        const int roll = pick(20);
        QPushButton* button = roll < 11   ? dialog_.Neu_Bt
                              : roll < 16 ? dialog_.Weiter_Bt
                                          : dialog_.Abbruch_Bt;
        if (!button->isEnabled())
            button = buttons.first();
        if (button == dialog_.Weiter_Bt) {
            // Mostly few further steps, so that the replays stay short.
            QListWidget* list = dialog_.WievielSchritte_LB;
            const int row = pick(6) == 0 ? pick(list->count()) : pick(5);
            QListWidgetItem* item = list->item(row);
            list->scrollToItem(item);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualItemRect(item).center());
            note(QStringLiteral("dialog: %1 steps").arg(item->text()));
        }
        note(QStringLiteral("dialog: %1").arg(button->text()));
        QTest::mouseClick(button, Qt::LeftButton);
        inDialogAnswer_ = false;
    }

    // --- Events ---------------------------------------------------------------------------

    void act() {
        const int roll = pick(100);
        if (roll < 18)
            typeIntoVolume();
        else if (roll < 26)
            enterVolume();
        else if (roll < 33)
            paste();
        else if (roll < 42)
            typeIntoRadius();
        else if (roll < 46)
            pickRadiusFromList();
        else if (roll < 53)
            clickTab();
        else if (roll < 71)
            clickRunButton();
        else if (roll < 78)
            moveFocus();
        else if (roll < 81)
            clickUpDown();
        else if (roll < 97)
            tick();
        else
            wait();
    }

    QLineEdit* volumeEdit() {
        return pick(2) ? form_.findChild<QLineEdit*>("V1_Me")
                       : form_.findChild<QLineEdit*>("V2_Me");
    }
    ComboBox* radiusBox() {
        return pick(2) ? form_.findChild<lumtaris::ComboBox*>("RS1_Cb")
                       : form_.findChild<lumtaris::ComboBox*>("RS2_Cb");
    }

    // A click somewhere inside the widget, as the user's mouse lands there.
    void clickInto(QWidget* widget) {
        const QPoint at(1 + pick(qMax(1, widget->width() - 2)),
                        1 + pick(qMax(1, widget->height() - 2)));
        QTest::mouseClick(widget, Qt::LeftButton, {}, at);
    }

    // Keys go where the focus is, as the user's keys do.
    void press(const KeyPress& key) {
        QWidget* target = QApplication::focusWidget();
        if (!target)
            target = &form_;
        if (key.text)
            QTest::keyClick(target, key.text, key.modifiers);
        else
            QTest::keyClick(target, key.key, key.modifiers);
    }

    void typeIntoVolume() {
        QLineEdit* edit = volumeEdit();
        note(QStringLiteral("keys into %1").arg(edit->objectName()));
        clickInto(edit);
        for (int n = 1 + pick(4); n > 0; --n)
            press(kKeys[pick(int(std::size(kKeys)))]);
    }

    // What a user does to mend an entry: select it all, type a whole
    // number (now and then one just outside the range) and leave with Tab.
    void enterVolume() {
        QLineEdit* edit = volumeEdit();
        const int value = pick(10) == 0 ? (pick(2) ? 1001 : -1) : pick(1001);
        note(QStringLiteral("enter %1 into %2").arg(value).arg(edit->objectName()));
        clickInto(edit);
        press({Qt::Key_A, Qt::ControlModifier});
        for (const QChar c : QString::number(value))
            press({Qt::Key_unknown, {}, char(c.toLatin1())});
        press({Qt::Key_Tab});
    }

    void typeIntoRadius() {
        ComboBox* box = radiusBox();
        note(QStringLiteral("keys into %1").arg(box->objectName()));
        clickInto(box->Edit());
        for (int n = 1 + pick(2); n > 0; --n)
            press(kKeys[pick(int(std::size(kKeys)))]);
    }

    void paste() {
        QWidget* target = pick(3) == 0 ? static_cast<QWidget*>(radiusBox()->Edit())
                                       : static_cast<QWidget*>(volumeEdit());
        const QString text = kPastes[pick(int(kPastes.size()))];
        note(QStringLiteral("paste \"%1\" into %2")
                 .arg(text,
                      target->parentWidget() == form_.findChild<lumtaris::ComboBox*>("RS1_Cb")
                          ? QStringLiteral("RS1_Cb")
                      : target->parentWidget() == form_.findChild<lumtaris::ComboBox*>("RS2_Cb")
                          ? QStringLiteral("RS2_Cb")
                          : target->objectName()));
        clickInto(target);
        if (pick(2))
            press({Qt::Key_A, Qt::ControlModifier});
        QApplication::clipboard()->setText(text);
        press({Qt::Key_V, Qt::ControlModifier});
    }

    void pickRadiusFromList() {
        ComboBox* box = radiusBox();
        const int index = pick(box->count());
        note(QStringLiteral("pick %1 from %2").arg(box->itemText(index), box->objectName()));
        // A click on the arrow; the press moves the focus first, and a
        // rejected volume takes it back before the list can open.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 6, box->height() / 2));
        QAbstractItemView* view = box->view();
        QCoreApplication::processEvents();
        if (!view->isVisible())
            return;
        // Chosen by keys: the list ignores a mouse release right after it opened.
        QTest::keyClick(view, Qt::Key_Home);
        for (int i = 0; i < index; ++i)
            QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Return);
        if (!QTest::qWaitFor([view] { return !view->isVisible(); }, 1000)) {
            box->hidePopup();
            fail(QStringLiteral("the list of %1 stayed open").arg(box->objectName()));
        }
    }

    void clickTab() {
        QTabBar* bar = form_.findChild<lumtaris::PageControl*>("PageControl1")->tabBar();
        const int index = pick(bar->count());
        note(QStringLiteral("tab %1").arg(index));
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }

    void clickRunButton() {
        const int roll = pick(10);
        QPushButton* button = roll < 5   ? form_.findChild<QPushButton*>("Handschaltung_Bt")
                              : roll < 8 ? form_.findChild<QPushButton*>("Automatik_Bt")
                                         : form_.findChild<QPushButton*>("Abbruch_Bt");
        note(QStringLiteral("click %1%2")
                 .arg(button->objectName(), button->isEnabled() ? QString() : " (disabled)"));
        QTest::mouseClick(button, Qt::LeftButton);
    }

    void moveFocus() {
        switch (pick(3)) {
        case 0:
            note(QStringLiteral("Tab"));
            press({Qt::Key_Tab});
            break;
        case 1:
            note(QStringLiteral("Shift+Tab"));
            press({Qt::Key_Backtab, Qt::ShiftModifier});
            break;
        default: {
            QWidget* targets[] = {form_.findChild<QLineEdit*>("V1_Me"),
                                  form_.findChild<QLineEdit*>("V2_Me"),
                                  form_.findChild<lumtaris::ComboBox*>("RS1_Cb")->Edit(),
                                  form_.findChild<lumtaris::ComboBox*>("RS2_Cb")->Edit(),
                                  form_.findChild<QPushButton*>("Handschaltung_Bt")};
            QWidget* target = targets[pick(int(std::size(targets)))];
            note(QStringLiteral("focus to %1").arg(target->objectName()));
            target->setFocus(Qt::MouseFocusReason);
            break;
        }
        }
    }

    void clickUpDown() {
        const bool up = pick(2);
        note(QStringLiteral("UpDown1 %1").arg(up ? "up" : "down"));
        const QRect arrows = form_.findChild<lumtaris::UpDown*>("UpDown1")->rect();
        QTest::mouseClick(form_.findChild<lumtaris::UpDown*>("UpDown1"), Qt::LeftButton, {},
                          QPoint(arrows.width() / 2, up ? 2 : arrows.height() - 3));
    }

    // The timers' ticks, delivered at once instead of after their intervals.
    void tick() {
        for (int ticks = 1 + pick(8); ticks > 0; --ticks) {
            if (form_.findChild<lumtaris::ThreadedTimer*>("ThreadedTimer1")->Enabled()) {
                note(QStringLiteral("automatic tick"));
                form_.ThreadedTimer1Timer();
            }
            for (int frames = pick(60);
                 frames > 0 &&
                 form_.findChild<lumtaris::ThreadedTimer*>("ThreadedTimer2")->Enabled();
                 --frames)
                form_.ThreadedTimer2Timer();
        }
    }

    void wait() {
        const int ms = pick(4);
        note(QStringLiteral("wait %1 ms").arg(ms));
        QTest::qWait(ms);
    }

    // The offscreen platform leaves no window active when a dialog closes;
    // a window manager gives the activation back to the main window.
    void reactivate() {
        if (QApplication::activeWindow() == &form_)
            return;
        form_.activateWindow();
        if (!QTest::qWaitForWindowActive(&form_, 1000))
            fail(QStringLiteral("the main window cannot be activated again"));
    }

    // --- The checks after each event ---------------------------------------------------

    void check() {
        const SimulationState& s = form_.State();
        const double rs1 = s.RS1.toDouble(), rs2 = s.RS2.toDouble();
        const double v1 = s.V1.toDouble() / 1000.0, v2 = s.V2.toDouble() / 1000.0;
        steps = qMax(steps, s.StepNo);
        if (s.NeedsInit && s.Continuable && s.StepNo > 0 && !wasEnded_)
            ++equilibria;
        wasEnded_ = s.NeedsInit && s.Continuable && s.StepNo > 0;
        if (rs1 < 5 || rs1 > 50 || rs2 < 5 || rs2 > 50)
            fail(QStringLiteral("radii %1 and %2 mm").arg(rs1).arg(rs2));
        if (v1 < 0 || v2 < 0 || v1 + v2 > 2000.0 + 1e-6)
            fail(QStringLiteral("volumes %1 and %2 ml").arg(v1).arg(v2));
        if (s.StepNo == 0 && (v1 > 1000 || v2 > 1000))
            fail(QStringLiteral("start volumes %1 and %2 ml").arg(v1).arg(v2));
        // A rejected volume keeps the focus until it is mended.
        QWidget* focus = QApplication::focusWidget();
        if (!form_.EingabeOk && focus != form_.findChild<QLineEdit*>("V1_Me") &&
            focus != form_.findChild<QLineEdit*>("V2_Me"))
            fail(QStringLiteral("a rejected volume let the focus go to %1")
                     .arg(focus ? focus->objectName() : QStringLiteral("nowhere")));
        if (QWidget* modal = QApplication::activeModalWidget())
            fail(QStringLiteral("modal window %1 left open").arg(modal->objectName()));
        if (QWidget* popup = QApplication::activePopupWidget()) {
            fail(QStringLiteral("popup %1 left open").arg(popup->objectName()));
            popup->close();
        }
    }

    QRandomGenerator rng_;
    TForm1& form_;
    TForm5& dialog_;
    QTimer dialogPoll_;
    bool answering_ = false;
    bool inDialogAnswer_ = false;
    bool wasEnded_ = false;
    int event_ = 0;
    QString fault_;
    std::deque<QString> recent_;
};

} // namespace

class TestMonkey : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { PrepareApplication(*qApp); }
    void init() { RemoveSettingsFile(); }

    void randomUseNeverBreaksTheProgram() {
        const int events = EnvNumber("LUMTARIS_MONKEY_EVENTS", kDefaultEvents);
        const auto seed = quint32(EnvNumber("LUMTARIS_MONKEY_SEED", int(kDefaultSeed)));
        auto windows = StartProgram();
        QElapsedTimer clock;
        clock.start();
        Monkey monkey(*windows, seed);
        const QString fault = monkey.Run(events);
        qInfo("%d events (seed %u) in %lld ms: %d boxes, %d dialog answers, %d ended runs, "
              "up to step %d",
              events, seed, clock.elapsed(), monkey.boxes, monkey.dialogs, monkey.equilibria,
              monkey.steps);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        // The monkey reached the places it is meant to shake.
        QVERIFY(monkey.boxes > 0);
        QVERIFY(monkey.dialogs > 0);
        QVERIFY(monkey.steps > 0);
    }
};

QTEST_MAIN(TestMonkey)
#include "tst_monkey.moc"
