// SPDX-License-Identifier: GPL-3.0-or-later
// lumtaris-tabelle: the table of a run as CSV for worksheets and spreadsheets.
#include "tools/TableCalculator.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return lumtaris::RunTableCalculator(args, std::cout, std::cerr);
}
