// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace lumtaris {

inline constexpr int kCalculatorOk = 0;
inline constexpr int kCalculatorOutputFailed = 1;
inline constexpr int kCalculatorBadInput = 2;

// lumtaris-tabelle: the arguments after the program name, the table as CSV
// on out, messages on err; returns the exit code. Bad input writes nothing
// on out.
int RunTableCalculator(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace lumtaris
