// SPDX-License-Identifier: GPL-3.0-or-later
// The table calculator's argument handling on any argument list (the input
// split at zero bytes): exit code 0 or 2 only; bad input leaves standard
// output empty and says why; an accepted list is four or five whole numbers
// in their ranges and gives a table of consecutive steps, one line each,
// whose two volumes keep the starting total.
#include "fuzz/FuzzCheck.h"
#include "simulation/core/NumberText.h"
#include "tools/TableCalculator.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

double Millilitres(const std::string& text) {
    std::string plain = text;
    for (char& c : plain)
        if (c == ',')
            c = '.';
    char* end = nullptr;
    const double value = std::strtod(plain.c_str(), &end);
    FUZZ_CHECK(!plain.empty() && *end == '\0');
    return value;
}

void CheckTable(const std::vector<std::string>& args, const std::string& out,
                const std::string& err) {
    FUZZ_CHECK(args.size() == 4 || args.size() == 5);
    const std::int32_t low[] = {0, 0, 5, 5, 0};
    const std::int32_t high[] = {1000, 1000, 50, 50, 2};
    std::int32_t values[] = {0, 0, 0, 0, 2};
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::optional<std::int32_t> value = lumtaris::ParseWholeNumber(args[i]);
        FUZZ_CHECK(value && *value >= low[i] && *value <= high[i]);
        values[i] = *value;
    }

    FUZZ_CHECK(!out.empty() && out.back() == '\n');
    std::vector<std::string> lines = Split(out.substr(0, out.size() - 1), '\n');
    FUZZ_CHECK(lines.front() == "Schritt;V1 (ml);V2 (ml);VS1 (ml);VS2 (ml)");
    FUZZ_CHECK(lines.size() >= 2 && lines.size() <= 1001);
    const double total = values[0] + values[1];
    const double tolerance = 2 * 0.5 * std::pow(10.0, -values[4]) + 1e-6;
    for (std::size_t step = 0; step + 1 < lines.size(); ++step) {
        const std::vector<std::string> fields = Split(lines[step + 1], ';');
        FUZZ_CHECK(fields.size() == 5);
        FUZZ_CHECK(fields[0] == std::to_string(step));
        FUZZ_CHECK(std::fabs(Millilitres(fields[1]) + Millilitres(fields[2]) - total) <= tolerance);
        if (step == 0)
            FUZZ_CHECK(fields[3].empty() && fields[4].empty());
        else
            FUZZ_CHECK(Millilitres(fields[3]) >= 0 && Millilitres(fields[4]) >= 0);
    }
    if (!err.empty())
        FUZZ_CHECK(lines.size() == 1001 &&
                   err == "Gleichgewicht bis Schritt 999 nicht erreicht.\n");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> args;
    if (!input.empty())
        args = Split(input, '\0');
    if (args.size() > 16)
        return 0;

    std::ostringstream out, err;
    const int code = lumtaris::RunTableCalculator(args, out, err);
    FUZZ_CHECK(code == lumtaris::kCalculatorOk || code == lumtaris::kCalculatorBadInput);

    bool help = false;
    for (const std::string& arg : args)
        help = help || arg == "--help" || arg == "-h";
    if (help) {
        FUZZ_CHECK(code == lumtaris::kCalculatorOk && out.str().starts_with("Aufruf:"));
    } else if (code == lumtaris::kCalculatorBadInput) {
        FUZZ_CHECK(out.str().empty() && !err.str().empty());
    } else {
        CheckTable(args, out.str(), err.str());
    }
    return 0;
}
