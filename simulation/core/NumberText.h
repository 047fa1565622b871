// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lumtaris {

// The whole-number conversion of the inputs and the settings file: optional
// leading blanks, an optional sign and at least one decimal digit, nothing
// else, within 32 bits. std::nullopt is a conversion error.
std::optional<std::int32_t> ParseWholeNumber(std::string_view text);

// The number syntax of the volume edits' change check (validity only):
// optional leading blanks and sign, then something made of digits (none or
// more), optionally a point with at least one character after it and more
// digits, optionally an exponent "E"/"e" with optional sign and at least one
// digit, and nothing else. So "12.5", ".5", "1E3" and "1.E3" are numbers;
// "", "-", "12.", "1E", "1,5" and "7 " are not.
bool IsNumberSyntax(std::string_view text);

// Which conversion of an input text failed.
enum class ConversionKind {
    Integer, // "'%s' ist kein gültiger Integerwert"
    Real,    // "'%s' ist kein gültiger Gleitkommawert"
};
// The message of a failed conversion, in every front end: the text as it
// was given, between single quotes (UTF-8).
std::string ConversionFaultText(ConversionKind kind, std::string_view text);

} // namespace lumtaris
