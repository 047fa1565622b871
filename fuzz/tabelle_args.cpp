// SPDX-License-Identifier: GPL-3.0-or-later
// The table calculator's argument handling on any argument list (the input
// split at zero bytes), held to the properties of TableCalculatorCheck.h.
#include "fuzz/TableCalculatorCheck.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> args;
    if (!input.empty())
        args = lumtaris::fuzz::SplitAt(input, '\0');
    // Beyond ten disturbances, their values, --lang with its language and
    // --excel nothing new is read.
    if (args.size() > 29)
        return 0;
    lumtaris::fuzz::CheckTableCalculatorCall(args);
    return 0;
}
