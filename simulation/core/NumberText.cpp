// SPDX-License-Identifier: GPL-3.0-or-later
#include "simulation/core/NumberText.h"

#include "texts/engine/EngineText.h"

namespace lumtaris {

std::optional<std::int32_t> ParseWholeNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // Blanks or a sign alone are no number.
    if (i == text.size())
        return std::nullopt;
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
        // The bound is one above the largest positive value, so that -2147483648 can still pass.
        // Testing after each digit keeps the 64-bit sum from overflowing, however long the text
        // is.
        if (value > 2147483648LL)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    // Only 2147483648 without a minus sign gets this far and fails.
    if (value > 2147483647LL)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

bool IsNumberSyntax(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    auto isDigit = [&](std::size_t k) { return k < n && text[k] >= '0' && text[k] <= '9'; };
    while (i < n && text[i] == ' ')
        ++i;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        ++i;
    if (i == n)
        return false;
    // Digits are optional here, so "E5" passes as well.
    while (isDigit(i))
        ++i;
    if (i < n && text[i] == '.') {
        ++i;
        // Only the presence of a next character is tested; one that does not fit, as in "1.x",
        // fails at the final comparison.
        if (i == n)
            return false; // a point must be followed by something
        while (isDigit(i))
            ++i;
    }
    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            ++i;
        if (!isDigit(i))
            return false;
        while (isDigit(i))
            ++i;
    }
    // Whatever the steps above did not consume, such as a comma or a trailing blank, makes the
    // text invalid.
    return i == n;
}

std::string ConversionFaultText(ConversionKind kind, std::string_view text) {
    return kind == ConversionKind::Integer
               ? EngineText("conversion.not-an-integer", {{"text", text}})
               : EngineText("conversion.not-a-real", {{"text", text}});
}

} // namespace lumtaris
