// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What every call of the table calculator's argument handling must give,
// whatever the arguments: exit code 0 or 2 only; the help or the version
// line when asked for; bad input leaves standard output empty and says why;
// an accepted list is four or five whole numbers in their ranges with at
// most ten valid disturbances, and gives a table of consecutive steps whose
// two volumes keep the total, changed only by each disturbance's line, in
// the language --lang names (German by default), after a byte-order mark
// with --excel and only then. The
// fuzz target checks it on any argument list, tools-tabelle on each of its
// own, so that the properties follow the program.
#include "fuzz/FuzzCheck.h"
#include "simulation/core/NumberText.h"
#include "simulation/core/ParameterRanges.h"
#include "texts/Catalog.h"
#include "texts/engine/EngineText.h"
#include "tools/TableCalculator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace lumtaris::fuzz {

inline std::vector<std::string> SplitAt(const std::string& text, char separator) {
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

// A number of the arguments: blanks before and after it alike.
inline std::optional<std::int32_t> ArgumentValue(std::string text) {
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return ParseWholeNumber(text);
}

// How a call's table is written: German unless --lang named another.
struct TableLanguage {
    std::string code = "de";
    char fieldSeparator = ';';
    char decimalSeparator = ',';
};

inline double Millilitres(const std::string& text, const TableLanguage& language) {
    std::string plain = text;
    FUZZ_CHECK(plain.find(language.decimalSeparator == ',' ? '.' : ',') == std::string::npos);
    std::replace(plain.begin(), plain.end(), language.decimalSeparator, '.');
    char* end = nullptr;
    const double value = std::strtod(plain.c_str(), &end);
    FUZZ_CHECK(!plain.empty() && *end == '\0');
    return value;
}

// How far a volume text may lie from its value: half a unit of its last
// decimal place or of its sixth significant digit, whichever is coarser.
inline double Rounding(double ml, std::int32_t decimals) {
    double step = std::pow(10.0, -decimals);
    if (ml != 0)
        step = std::max(step, std::pow(10.0, std::floor(std::log10(std::fabs(ml))) - 5));
    return 0.5 * step * (1 + 1e-9);
}

struct AcceptedCall {
    std::vector<std::int32_t> values; // V1, V2, RS1, RS2, D
    std::vector<std::int32_t> disturbanceMl;
    TableLanguage language;
    bool byteOrderMark = false;
};

// The separators of a language the engine catalog has.
inline TableLanguage LanguageOfCall(const std::string& code) {
    const std::string before(texts::CurrentLanguage());
    texts::SetLanguage(code);
    TableLanguage language{code, EngineText("csv.field-separator").front(),
                           DecimalSeparator().front()};
    texts::SetLanguage(before);
    FUZZ_CHECK(language.fieldSeparator != language.decimalSeparator);
    return language;
}

// The call as the program must have read it to accept it.
inline AcceptedCall AcceptedArguments(const std::vector<std::string>& args) {
    AcceptedCall call;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--lang") {
            FUZZ_CHECK(i + 1 < args.size());
            call.language = LanguageOfCall(args[++i]);
            continue;
        }
        if (args[i] == "--excel") {
            call.byteOrderMark = true;
            continue;
        }
        if (args[i] != "--stoerung") {
            FUZZ_CHECK(!(args[i].size() >= 2 && args[i][0] == '-' &&
                         !(args[i][1] >= '0' && args[i][1] <= '9')));
            positional.push_back(args[i]);
            continue;
        }
        FUZZ_CHECK(i + 1 < args.size());
        const std::string& value = args[++i];
        const std::size_t colon = value.find(':');
        FUZZ_CHECK(colon != std::string::npos);
        const std::optional<std::int32_t> tub = ArgumentValue(value.substr(0, colon));
        const std::optional<std::int32_t> ml = ArgumentValue(value.substr(colon + 1));
        FUZZ_CHECK(tub && (*tub == 1 || *tub == 2));
        FUZZ_CHECK(ml && *ml != 0 && *ml >= -1000 && *ml <= 1000);
        call.disturbanceMl.push_back(*ml);
    }
    FUZZ_CHECK(call.disturbanceMl.size() <= 10);
    FUZZ_CHECK(positional.size() == 4 || positional.size() == 5);
    const WholeRange ranges[] = {
        kVolumeRangeMl, kVolumeRangeMl, kRadiusRangeMm, kRadiusRangeMm, {0, 2}};
    call.values = {0, 0, 0, 0, 2};
    for (std::size_t i = 0; i < positional.size(); ++i) {
        const std::optional<std::int32_t> value = ArgumentValue(positional[i]);
        FUZZ_CHECK(value && ranges[i].contains(*value));
        call.values[i] = *value;
    }
    return call;
}

inline void CheckTable(const AcceptedCall& call, std::string out, const std::string& err) {
    const std::int32_t decimals = call.values[4];
    const bool disturbed = !call.disturbanceMl.empty();
    const std::size_t fieldCount = disturbed ? 6 : 5;
    const TableLanguage& language = call.language;
    const bool german = language.code == "de";
    FUZZ_CHECK(out.starts_with("\xEF\xBB\xBF") == call.byteOrderMark);
    if (call.byteOrderMark)
        out.erase(0, 3);
    FUZZ_CHECK(!out.empty() && out.back() == '\n');
    const std::vector<std::string> lines = SplitAt(out.substr(0, out.size() - 1), '\n');
    if (german)
        FUZZ_CHECK(lines.front() == std::string("Schritt;V1 (ml);V2 (ml);VS1 (ml);VS2 (ml)") +
                                        (disturbed ? ";Ereignis" : ""));
    else
        FUZZ_CHECK(SplitAt(lines.front(), language.fieldSeparator).size() == fieldCount);
    FUZZ_CHECK(lines.size() >= 2);

    double total = call.values[0] + call.values[1];
    std::int32_t step = -1;
    std::size_t disturbances = 0;
    for (std::size_t at = 1; at < lines.size(); ++at) {
        const std::vector<std::string> fields = SplitAt(lines[at], language.fieldSeparator);
        FUZZ_CHECK(fields.size() == fieldCount);
        const bool event = disturbed && !fields[5].empty();
        if (event) {
            // After the step it follows: the volumes after it, no pipettes.
            FUZZ_CHECK(at > 1 && fields[0] == std::to_string(step));
            FUZZ_CHECK(fields[3].empty() && fields[4].empty());
            FUZZ_CHECK(disturbances < call.disturbanceMl.size());
            FUZZ_CHECK(!german || fields[5].starts_with("Störung: Wanne "));
            total += call.disturbanceMl[disturbances++];
        } else {
            FUZZ_CHECK(fields[0] == std::to_string(++step));
            if (step == 0)
                FUZZ_CHECK(fields[3].empty() && fields[4].empty());
            else
                FUZZ_CHECK(Millilitres(fields[3], language) >= 0 &&
                           Millilitres(fields[4], language) >= 0);
        }
        const double v1 = Millilitres(fields[1], language), v2 = Millilitres(fields[2], language);
        FUZZ_CHECK(v1 >= 0 && v2 >= 0);
        FUZZ_CHECK(std::fabs(v1 + v2 - total) <=
                   Rounding(v1, decimals) + Rounding(v2, decimals) + 1e-6);
    }
    FUZZ_CHECK(disturbances == call.disturbanceMl.size());
    FUZZ_CHECK(step <= 999);
    if (!err.empty())
        FUZZ_CHECK(step == 999 && (german ? err == "Gleichgewicht bis Schritt 999 nicht erreicht.\n"
                                          : err.find("999") != std::string::npos));
}

inline void CheckTableCalculatorCall(const std::vector<std::string>& args) {
    std::ostringstream outStream, errStream;
    const int code = RunTableCalculator(args, outStream, errStream);
    const std::string out = outStream.str(), err = errStream.str();
    FUZZ_CHECK(code == kCalculatorOk || code == kCalculatorBadInput);

    // The first of the answering options answers, whatever else is given.
    const auto asked = std::find_if(args.begin(), args.end(), [](const std::string& a) {
        return a == "--help" || a == "-h" || a == "--version";
    });
    if (asked != args.end()) {
        FUZZ_CHECK(code == kCalculatorOk && err.empty());
        FUZZ_CHECK(out.starts_with(*asked == "--version" ? "Version " : "Aufruf:") ||
                   std::find(args.begin(), args.end(), "--lang") != args.end());
        FUZZ_CHECK(out.back() == '\n');
    } else if (code == kCalculatorBadInput) {
        FUZZ_CHECK(out.empty() && err.starts_with("lumtaris-tabelle: ") && err.back() == '\n');
    } else {
        CheckTable(AcceptedArguments(args), out, err);
    }
}

} // namespace lumtaris::fuzz
