// SPDX-License-Identifier: GPL-3.0-or-later
// lumtaris-tabelle as WebAssembly, for the tests that hold the engine's
// build to the reference tables; the page does without it.
#include "tools/TableCalculator.h"

#include <emscripten/emscripten.h>
#include <sstream>
#include <string>
#include <vector>

namespace {
std::string calculatorOut, calculatorErr;
} // namespace

extern "C" {

// lumtaris-tabelle itself: the arguments separated by line ends; its exit
// code, with its output and its messages in lt_calculator_out/err.
EMSCRIPTEN_KEEPALIVE int lt_calculator(const char* argumentLines) {
    std::vector<std::string> args;
    std::istringstream lines(argumentLines);
    for (std::string line; std::getline(lines, line);)
        args.push_back(line);
    std::ostringstream out;
    std::ostringstream err;
    const int code = lumtaris::RunTableCalculator(args, out, err);
    calculatorOut = out.str();
    calculatorErr = err.str();
    return code;
}

EMSCRIPTEN_KEEPALIVE const char* lt_calculator_out() {
    return calculatorOut.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* lt_calculator_err() {
    return calculatorErr.c_str();
}

} // extern "C"
