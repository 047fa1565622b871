// SPDX-License-Identifier: GPL-3.0-or-later
// The number syntax of the volume edits and the whole-number conversion of the
// inputs and the settings file, on any text: no crash, and the answers agree
// with what the rules fix beyond doubt.
#include "fuzz/FuzzCheck.h"
#include "simulation/core/NumberText.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Leading blanks, an optional sign and one or more digits, within 32 bits.
std::optional<std::int32_t> ReferenceWholeNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    if (i == text.size())
        return std::nullopt;
    std::int64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        if (!IsDigit(text[i]))
            return std::nullopt;
        magnitude = std::min<std::int64_t>(magnitude * 10 + (text[i] - '0'), 1LL << 40);
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// Numbers that every reading of the syntax accepts: blanks, sign, digits, an
// optional fraction with digits and an optional exponent with digits.
bool PlainlyANumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    auto digits = [&] {
        const std::size_t start = i;
        while (i < text.size() && IsDigit(text[i]))
            ++i;
        return i > start;
    };
    if (!digits())
        return false;
    if (i < text.size() && text[i] == '.') {
        ++i;
        if (!digits())
            return false;
    }
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        if (!digits())
            return false;
    }
    return i == text.size();
}

// Texts that no reading of the syntax accepts: a comma anywhere, a trailing
// blank after something else, a final point, a lone sign, nothing at all.
bool PlainlyNotANumber(std::string_view text) {
    if (text.find(',') != std::string_view::npos)
        return true;
    const std::size_t last = text.find_last_not_of(' ');
    if (last == std::string_view::npos)
        return true;
    if (last + 1 != text.size())
        return true;
    if (text.back() == '.')
        return true;
    std::string_view rest = text.substr(text.find_first_not_of(' '));
    return rest == "+" || rest == "-";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    const std::optional<std::int32_t> whole = lumtaris::ParseWholeNumber(text);
    FUZZ_CHECK(whole == ReferenceWholeNumber(text));
    if (whole)
        FUZZ_CHECK(lumtaris::ParseWholeNumber(std::to_string(*whole)) == whole);

    const bool number = lumtaris::IsNumberSyntax(text);
    FUZZ_CHECK(number == lumtaris::IsNumberSyntax(text));
    if (PlainlyANumber(text))
        FUZZ_CHECK(number);
    if (PlainlyNotANumber(text))
        FUZZ_CHECK(!number);
    return 0;
}
