#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace lumtaris {

// The whole-number conversion of the inputs and the settings file: optional
// leading blanks, an optional sign and at least one decimal digit, nothing
// else, within 32 bits. std::nullopt is a conversion error.
std::optional<std::int32_t> ParseWholeNumber(std::string_view text);

// The number syntax of the volume edits' change check (validity only).
bool IsNumberSyntax(std::string_view text);

} // namespace lumtaris
