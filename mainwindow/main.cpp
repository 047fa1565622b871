// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/CommandLine.h"
#include "mainwindow/ProgramStart.h"
#include "settings/SettingsFile.h"

#include <QApplication>

#include <csignal>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

int main(int argc, char* argv[]) {
    // Before the first text, so that the command line speaks it too.
    lumtaris::ChooseProgramLanguage();
    // Answered before the application object, which needs a display: so
    // `lumtaris --version` works in a terminal without one and opens no window.
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (const std::optional<int> exitCode = lumtaris::AnswerCommandLine(args, std::cout, std::cerr))
        return *exitCode;
    // A file size limit (ulimit -f) then fails the write that meets it, which
    // the program reports, instead of ending the program with its run.
    std::signal(SIGXFSZ, SIG_IGN);
    // The magnification is read by the application object as it is made.
    lumtaris::PrepareDisplayScale();
    const std::unique_ptr<QApplication> app = lumtaris::MakeApplication(argc, argv);
    return lumtaris::RunProgram(*app);
}
