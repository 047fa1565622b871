// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace lumtaris {

inline constexpr int kCalculatorOk = 0;
inline constexpr int kCalculatorOutputFailed = 1;
inline constexpr int kCalculatorBadInput = 2;

// lumtaris-tabelle: the arguments after the program name, the table as CSV
// on out, messages on err; returns the exit code. Bad input writes nothing
// on out. It speaks the program's language (texts::CurrentLanguage()), or
// the one --lang names for this call alone.
int RunTableCalculator(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The locale variables of the environment that name a language, each null
// when it is not set.
struct LocaleEnvironment {
    const char* language = nullptr; // LANGUAGE, GNU's list "en_GB:en"
    const char* lcAll = nullptr;
    const char* lcMessages = nullptr;
    const char* lang = nullptr;
};

// The catalog language the environment asks for, read as gettext reads it:
// the first of LC_ALL, LC_MESSAGES and LANG that is set names the locale;
// under any locale but C or POSIX, LANGUAGE's list comes before it. The first
// of these with an engine catalog ("en_GB.UTF-8" is "en"); German when none
// has.
std::string EnvironmentLanguage(const LocaleEnvironment& environment);

} // namespace lumtaris
