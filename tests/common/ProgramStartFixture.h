// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's windows started for tests and benchmarks, as the program's
// entry starts them. Free of Qt Test, so that the benchmarks use it too.
#include "mainwindow/Main_U.h"
#include "mainwindow/ProgramStart.h"

#include <QApplication>
#include <QByteArray>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QWidget>
#include <QWindow>

#include <memory>

namespace lumtaris::testing {

// A settings folder without a settings file while it lives, so that a start
// reads the defaults and not the file of whoever runs the program.
class PrivateSettingsFolder {
public:
    PrivateSettingsFolder() : previous_(qgetenv("XDG_CONFIG_HOME")) {
        qputenv("XDG_CONFIG_HOME", folder_.path().toLocal8Bit());
    }
    ~PrivateSettingsFolder() {
        if (previous_.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", previous_);
    }
    PrivateSettingsFolder(const PrivateSettingsFolder&) = delete;
    PrivateSettingsFolder& operator=(const PrivateSettingsFolder&) = delete;

private:
    QTemporaryDir folder_;
    QByteArray previous_;
};

struct StartOptions {
    // The application prepared first, as the entry does; tests prepare it
    // once for all their cases.
    bool prepareApplication = false;
    // The splash at the main window's first activation.
    bool splash = false;
    // Left hidden for a look at the start before anything shows, such as a
    // start the screen check refused.
    bool show = true;
};

inline std::unique_ptr<ProgramWindows> StartProgramWindows(StartOptions options = {}) {
    if (options.prepareApplication)
        PrepareApplication(*qApp);
    std::unique_ptr<ProgramWindows> windows = CreateProgramWindows(options.splash);
    if (options.show)
        windows->Form1->show();
    return windows;
}

// True once the window system shows `window`, false after five seconds.
inline bool WaitUntilExposed(QWidget& window) {
    QElapsedTimer clock;
    clock.start();
    while (!(window.windowHandle() && window.windowHandle()->isExposed())) {
        if (clock.elapsed() > 5000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

} // namespace lumtaris::testing
