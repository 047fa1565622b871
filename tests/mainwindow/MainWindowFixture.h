// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Shared helpers of the main window tests: the program's windows without the
// splash, a log of the message boxes answered through MessageBoxSeam, and
// the settings file of the test's private configuration folder.
#include "mainwindow/Main_U.h"
#include "mainwindow/ProgramStart.h"
#include "platform/MessageBox.h"
#include "settings/SettingsFile.h"
#include "tests/common/BoxLog.h"
#include "tests/common/ProgramStartFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QList>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace lumtaris::testing {

inline void RemoveSettingsFile() {
    QFile::remove(SettingsFilePath());
}

inline void WriteSettingsFile(const QByteArray& text) {
    QFile file(SettingsFilePath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

inline QByteArray ReadSettingsFile() {
    QFile file(SettingsFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The six windows, the main window shown and active.
inline std::unique_ptr<ProgramWindows> StartProgram() {
    auto windows = StartProgramWindows();
    if (!QTest::qWaitForWindowActive(windows->Form1.get()))
        qWarning("main window did not become active");
    return windows;
}

// Focus into a line edit or combo box as a user's click would put it there.
inline void FocusInto(QWidget* widget) {
    widget->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
}

// A left click through the window system, as a user's: its press moves the
// focus by the widget's focus policy (QTest::mouseClick on the widget itself
// leaves the focus where it was). A window manager activates the window
// clicked into; offscreen, a closed dialog leaves no window active.
inline void UserClick(QWidget* widget, QPoint at = {}) {
    if (at.isNull())
        at = widget->rect().center();
    QWidget* window = widget->window();
    if (!window->isActiveWindow()) {
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
    }
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, widget->mapTo(window, at));
}

// Real message boxes, closed with OK from their own modal loop as soon as
// they are shown; `texts` lists every box that appeared. With `byMouse` the
// OK button is clicked through the window system, as a user's click is.
class RealBoxes : public QObject {
public:
    QStringList texts;

    explicit RealBoxes(bool byMouse = false) {
        MessageBoxSeam::clear();
        poll_.setInterval(1);
        QObject::connect(&poll_, &QTimer::timeout, this, [this, byMouse] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || !box->isActiveWindow())
                return;
            texts << box->text();
            QAbstractButton* ok = box->button(QMessageBox::Ok);
            if (!ok)
                ok = box->buttons().value(0);
            QWidget* owner = box->parentWidget() ? box->parentWidget()->window() : nullptr;
            if (byMouse)
                QTest::mouseClick(box->windowHandle(), Qt::LeftButton, {},
                                  ok->mapTo(box, ok->rect().center()));
            else
                ok->click();
            // Without a window manager nothing gives the owner the focus back.
            if (owner)
                QTimer::singleShot(0, owner, [owner] { owner->activateWindow(); });
        });
        poll_.start();
    }

private:
    QTimer poll_;
};

// Runs `action` on each modal window that opens (a dialog shown with exec),
// from inside its modal loop, while the watch lives.
class ModalWatch : public QObject {
public:
    // `once`: only the first modal window; `active`: wait until it is the
    // active window (for actions that move the focus inside it).
    explicit ModalWatch(std::function<void(QWidget*)> action, bool once = false, bool active = true)
        : action_(std::move(action)), once_(once), active_(active) {
        poll_.setInterval(1);
        QObject::connect(&poll_, &QTimer::timeout, this, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible() || (active_ && !modal->isActiveWindow()) ||
                modal == last_)
                return;
            last_ = modal;
            if (once_)
                poll_.stop();
            if (action_)
                action_(modal);
            last_ = modal->isVisible() ? modal : nullptr;
        });
        poll_.start();
    }

    void SetAction(std::function<void(QWidget*)> action) { action_ = std::move(action); }

private:
    std::function<void(QWidget*)> action_;
    bool once_;
    bool active_;
    QTimer poll_;
    QWidget* last_ = nullptr;
};

// Runs `action` on the next modal window that opens. Arm it before the
// click that opens it; it ends with the application if none opens.
inline void WhenModalOpens(std::function<void(QWidget*)> action) {
    auto* watch = new ModalWatch(nullptr, true);
    watch->setParent(qApp);
    watch->SetAction([watch, action](QWidget* modal) {
        watch->deleteLater();
        action(modal);
    });
}

} // namespace lumtaris::testing
