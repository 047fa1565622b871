// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace lumtaris {

// Exit codes of a command line the program answers without starting.
inline constexpr int kCommandLineAnswered = 0;
inline constexpr int kCommandLineRefused = 2;
// A start that found no display to show its windows on.
inline constexpr int kNoDisplay = 1;

// The command line of `lumtaris`, looked at before the window system is
// touched: "--help" / "-h" and "--version" print to `out`; anything else
// given, also beside them, is named on `err`. Then the exit code; nothing
// when there are no arguments and the program starts.
std::optional<int> AnswerCommandLine(const std::vector<std::string>& args, std::ostream& out,
                                     std::ostream& err);

// The one line on standard error of a start without a display, naming what
// the window system was looked for with: the platform `QT_QPA_PLATFORM`
// asks for, else `DISPLAY` and `WAYLAND_DISPLAY` (null or empty when unset).
std::string NoDisplayLine(const char* platform, const char* display, const char* wayland);

} // namespace lumtaris
