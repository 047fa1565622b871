// SPDX-License-Identifier: GPL-3.0-or-later
// lumtaris-tabelle: the table of a run as CSV for worksheets and spreadsheets.
#include "tools/TableCalculator.h"

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    // As in the program: a file size limit (ulimit -f) fails the write that
    // meets it, which is reported with exit code 1, instead of ending the
    // program by its signal without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    const std::vector<std::string> args(argv + 1, argv + argc);
    return lumtaris::RunTableCalculator(args, std::cout, std::cerr);
}
