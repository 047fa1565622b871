// SPDX-License-Identifier: GPL-3.0-or-later
// lumtaris-tabelle: the table of a run as CSV for worksheets and spreadsheets.
#include "texts/Catalog.h"
#include "tools/TableCalculator.h"

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    // As in the program: a file size limit (ulimit -f) fails the write that
    // meets it, which is reported with exit code 1, instead of ending the
    // program by its signal without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    // Like every other program of the computer it speaks the language the
    // environment is set to; --lang chooses another.
    lumtaris::texts::SetLanguage(
        lumtaris::EnvironmentLanguage({std::getenv("LANGUAGE"), std::getenv("LC_ALL"),
                                       std::getenv("LC_MESSAGES"), std::getenv("LANG")}));
    const std::vector<std::string> args(argv + 1, argv + argc);
    return lumtaris::RunTableCalculator(args, std::cout, std::cerr);
}
