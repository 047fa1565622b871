// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/ProgramStart.h"

#include <QApplication>

#include <csignal>

int main(int argc, char* argv[]) {
    // A file size limit (ulimit -f) then fails the write that meets it, which
    // the program reports, instead of ending the program with its run.
    std::signal(SIGXFSZ, SIG_IGN);
    // The magnification is read by the application object as it is made.
    lumtaris::PrepareDisplayScale();
    QApplication app(argc, argv);
    return lumtaris::RunProgram(app);
}
