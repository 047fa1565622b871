// SPDX-License-Identifier: GPL-3.0-or-later
#include "simulation/run/InputConversion.h"

#include "texts/engine/EngineText.h"

#include <cstdint>

namespace lumtaris {
namespace {

// Powers of ten beyond this leave the extended range; such texts are refused
// like any other unconvertible text.
constexpr int kMaxDecimalExponent = 4931;
// Significant digits kept in the mantissa; fits an int64 and is more than the
// 64-bit significand can tell apart.
constexpr int kMantissaDigits = 18;

// Works by repeated squaring: each set bit of the exponent multiplies in its power, so 13 (binary
// 1101) gives 10^1 * 10^4 * 10^8. An exponent of 0 or less yields 1, so callers pass the magnitude
// and divide for negative powers.
Extended PowerOfTen(int exponent) {
    Extended result = Extended::fromInt(1);
    Extended factor = Extended::fromInt(10);
    for (int e = exponent; e > 0; e >>= 1) {
        if (e & 1)
            result = result * factor;
        factor = factor * factor;
    }
    return result;
}

} // namespace

std::optional<Extended> ParseRealText(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';

    std::int64_t mantissa = 0;
    int kept = 0;
    long exponent = 0;
    int digits = 0;
    auto isDigit = [&](std::size_t k) { return k < n && text[k] >= '0' && text[k] <= '9'; };
    for (; isDigit(i); ++i, ++digits) {
        if (kept < kMantissaDigits) {
            mantissa = mantissa * 10 + (text[i] - '0');
            // Leading zeros leave the mantissa at 0 and use up none of the kept digits.
            if (mantissa != 0)
                ++kept;
        } else {
            // A whole digit beyond the kept ones is dropped but still raises the value tenfold; a
            // dropped fraction digit changes nothing.
            ++exponent;
        }
    }
    const std::string_view separator = DecimalSeparator();
    if (i < n && text.substr(i, separator.size()) == separator) {
        i += separator.size();
        for (; isDigit(i); ++i, ++digits) {
            if (kept < kMantissaDigits) {
                mantissa = mantissa * 10 + (text[i] - '0');
                // Zeros right after the separator count here too: with a point as separator,
                // "0.05" ends at mantissa 5 and exponent -2.
                --exponent;
                if (mantissa != 0)
                    ++kept;
            }
        }
    }
    // Digits on either side of the separator count, so "5." and ".5" pass while a lone sign fails.
    if (digits == 0)
        return std::nullopt;
    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool expNegative = false;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            expNegative = text[i++] == '-';
        if (!isDigit(i))
            return std::nullopt;
        long written = 0;
        // Every digit is consumed, but the value stops growing at six digits, so a long exponent
        // cannot overflow.
        for (; isDigit(i); ++i)
            if (written < 100000)
                written = written * 10 + (text[i] - '0');
        exponent += expNegative ? -written : written;
    }
    while (i < n && text[i] == ' ')
        ++i;
    if (i != n)
        return std::nullopt;

    // Zero is settled before the range check, so "0E99999" converts instead of being refused.
    if (mantissa == 0)
        return Extended();
    if (exponent > kMaxDecimalExponent || exponent < -kMaxDecimalExponent)
        return std::nullopt;
    Extended value = Extended::fromInt(mantissa);
    if (exponent > 0)
        value = value * PowerOfTen(static_cast<int>(exponent));
    else if (exponent < 0)
        value = value / PowerOfTen(static_cast<int>(-exponent));
    return negative ? -value : value;
}

} // namespace lumtaris
