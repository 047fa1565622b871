// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "simulation/core/Real48.h"

#include <optional>
#include <string_view>

namespace lumtaris {

// The text-to-real conversion of the parameter inputs: optional blanks
// around, an optional sign, digits with an optional decimal separator of the
// language (a comma in German; at least one digit), an optional exponent
// "E"/"e" with optional sign and digits.
// std::nullopt is a conversion error.
std::optional<Extended> ParseRealText(std::string_view text);

} // namespace lumtaris
