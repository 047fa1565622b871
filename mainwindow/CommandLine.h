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

// The command line of `lumtaris`, looked at before the window system is
// touched: "--help" / "-h" and "--version" print to `out`; anything else
// given is named on `err`. Then the exit code; nothing when there are no
// arguments and the program starts.
std::optional<int> AnswerCommandLine(const std::vector<std::string>& args, std::ostream& out,
                                     std::ostream& err);

} // namespace lumtaris
