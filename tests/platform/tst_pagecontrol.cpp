// SPDX-License-Identifier: GPL-3.0-or-later
// The page control's changing event: a refused change never shows the other
// page, an allowed one shows it, the program's own changes are not asked.
#include "platform/PageControl.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <QVBoxLayout>

using lumtaris::PageControl;

// Every test builds its own Fixture, so the counters start at 0 and page 0 is shown. Tab bar, page
// stack and currentIndex() are read separately, because a half-made change would leave them
// disagreeing.
class TestPageControl : public QObject {
    Q_OBJECT

    struct Fixture {
        // Owns the page control as its child and frees it with the fixture; pages and edit are
        // plain pointers into that tree.
        QWidget window;
        PageControl* pages;
        QLineEdit* edit;
        int asked = 0;
        bool allow = true;
        // What was on screen while the handler was deciding.
        QList<int> tabsWhileAsked;
        QList<QWidget*> pagesWhileAsked;

        Fixture() {
            pages = new PageControl(&window);
            pages->setGeometry(0, 0, 400, 300);
            auto* first = new QWidget;
            edit = new QLineEdit(first);
            pages->addPage(first, QStringLiteral("Eins"));
            pages->addPage(new QLabel(QStringLiteral("zwei")), QStringLiteral("Zwei"));
            pages->addPage(new QLabel(QStringLiteral("drei")), QStringLiteral("Drei"));
            // The handler keeps this, so a fixture has to stay where it was built. It notes the
            // tab and the page before it answers, which lets a test prove that nothing had moved
            // while the question was open.
            pages->setChangingHandler([this] {
                ++asked;
                tabsWhileAsked << pages->tabBar()->currentIndex();
                pagesWhileAsked << pages->findChild<QStackedWidget*>()->currentWidget();
                return allow;
            });
            window.resize(400, 300);
            window.show();
            // Keyboard focus needs an active window. A timeout only warns, so the tests that use
            // the mouse alone still get their chance.
            if (!QTest::qWaitForWindowActive(&window))
                qWarning("window not active");
        }
        // Clicks as a user would, in the tab bar's own coordinates, so the change takes the path
        // that asks the handler.
        void clickTab(int index) {
            QTabBar* bar = pages->tabBar();
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
        }
        // Reads the inner stack directly instead of trusting the index that the page control
        // reports.
        int stackIndex() const { return pages->findChild<QStackedWidget*>()->currentIndex(); }
    };

private slots:
    void refusedClickKeepsPageAndTab() {
        Fixture f;
        // Created after the fixture, so signals sent while the pages were added are not counted.
        QSignalSpy changed(f.pages, &PageControl::currentChanged);
        f.allow = false;
        f.clickTab(2);
        QCOMPARE(f.asked, 1);
        QCOMPARE(f.pages->currentIndex(), 0);
        QCOMPARE(f.pages->tabBar()->currentIndex(), 0);
        QCOMPARE(f.stackIndex(), 0);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(f.tabsWhileAsked, QList<int>{0});
        // value(0) yields a null pointer if the handler never ran, which fails the comparison
        // instead of reading past an empty list.
        QCOMPARE(f.pagesWhileAsked.value(0), f.pages->page(0));
    }

    void allowedClickShowsPage() {
        Fixture f;
        QSignalSpy changed(f.pages, &PageControl::currentChanged);
        f.clickTab(2);
        QCOMPARE(f.asked, 1);
        // Asked before anything moved.
        QCOMPARE(f.tabsWhileAsked, QList<int>{0});
        QCOMPARE(f.pages->currentIndex(), 2);
        QCOMPARE(f.pages->tabBar()->currentIndex(), 2);
        QCOMPARE(f.stackIndex(), 2);
        QCOMPARE(changed.count(), 1);
        // A click on the tab shown is no change and asks nothing.
        f.clickTab(2);
        QCOMPARE(f.asked, 1);
    }

    // The focus is in a line edit inside the first page, so the page control has to catch the key
    // from one of its children. Refused, the page stays 0; allowed, it becomes 1.
    void ctrlTabPassesTheHandler() {
        Fixture f;
        f.edit->setFocus();
        f.allow = false;
        QTest::keyClick(f.edit, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(f.asked, 1);
        QCOMPARE(f.pages->currentIndex(), 0);
        f.allow = true;
        QTest::keyClick(f.edit, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(f.pages->currentIndex(), 1);
        // The line edit is hidden along with page 0 by now, so the key goes to the page control
        // itself.
        QTest::keyClick(f.pages, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(f.pages->currentIndex(), 0);
    }

    // Starting on page 0 of three, a step forward gives 1 and a step back goes round to 2.
    // Shift+Tab can arrive as Key_Tab or as Key_Backtab, so both are tried.
    void pageKeysFromOutsideThePages_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("page");
        const int ctrl = Qt::ControlModifier;
        const int ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
        QTest::addRow("Ctrl+Tab") << int(Qt::Key_Tab) << ctrl << 1;
        QTest::addRow("Ctrl+PgDown") << int(Qt::Key_PageDown) << ctrl << 1;
        QTest::addRow("Ctrl+Shift+Tab, round the start") << int(Qt::Key_Tab) << ctrlShift << 2;
        QTest::addRow("Ctrl+Shift+Backtab (X11)") << int(Qt::Key_Backtab) << ctrlShift << 2;
        QTest::addRow("Ctrl+PgUp, round the start") << int(Qt::Key_PageUp) << ctrl << 2;
    }

    void pageKeysFromOutsideThePages() {
        // From a button beside the page control, as the run buttons are.
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, page);
        Fixture f;
        // A child of the window and not of the page control, so keys pressed here do not pass
        // through the page control on their way up to the window.
        auto* button = new QPushButton(QStringLiteral("Einzelschritt"), &f.window);
        button->show();
        button->setFocus();
        QTest::keyClick(button, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(f.asked, 1);
        QCOMPARE(f.pages->currentIndex(), page);
        // Changing pages by key must leave the focus where the user was working.
        QCOMPARE(QApplication::focusWidget(), button);
        // The same key again, now refused: the handler is asked a second time and the page reached
        // by the first press stays.
        f.allow = false;
        QTest::keyClick(button, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(f.asked, 2);
        QCOMPARE(f.pages->currentIndex(), page);
    }

    void wheelAndTabBarKeysChangeNothing() {
        Fixture f;
        QTabBar* bar = f.pages->tabBar();
        QCOMPARE(bar->focusPolicy(), Qt::NoFocus);
        // One notch of the wheel towards the user, over the first tab; a plain QTabBar may step to
        // the next tab on this.
        QWheelEvent wheel(QPointF(bar->tabRect(0).center()),
                          bar->mapToGlobal(bar->tabRect(0).center()), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(bar, &wheel);
        // Sent straight to the bar, which would not normally receive keys without focus, to show
        // that even then an arrow key neither changes the tab nor asks the handler.
        QTest::keyClick(bar, Qt::Key_Right);
        QCOMPARE(f.pages->currentIndex(), 0);
        QCOMPARE(bar->currentIndex(), 0);
        QCOMPARE(f.asked, 0);
    }

    // The handler would refuse, yet the page changes: setCurrentIndex() goes round it, and tab bar
    // and stack must still follow.
    void programChangeIsNotAsked() {
        Fixture f;
        f.allow = false;
        f.pages->setCurrentIndex(1);
        QCOMPARE(f.asked, 0);
        QCOMPARE(f.pages->currentIndex(), 1);
        QCOMPARE(f.pages->tabBar()->currentIndex(), 1);
        QCOMPARE(f.stackIndex(), 1);
    }
};

QTEST_MAIN(TestPageControl)
#include "tst_pagecontrol.moc"
