// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "texts/Placeholders.h"
#include "texts/engine/EngineCatalog.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace lumtaris {

using texts::EngineKey;

// The texts the engine hands every front end, from the engine's catalog
// (texts/engine/*.po) in the program's language; no Qt. A key that the
// German catalog lacks does not compile.
std::string_view EngineText(EngineKey key);
std::string EngineText(EngineKey key, std::initializer_list<texts::Fill> values);
// The form of a text with plural forms that the language uses for n.
std::string EnginePlural(EngineKey key, std::uint64_t n, std::initializer_list<texts::Fill> values);

// What separates a number's integer digits from its decimals in the
// program's language ("," in German).
std::string_view DecimalSeparator();

// A whole number with its digits grouped by threes as the program's language
// writes them in a sentence ("16.384" in German).
std::string GroupedWholeNumber(std::int64_t value);

} // namespace lumtaris
