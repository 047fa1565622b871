// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "texts/CatalogFile.h"

#include <string>
#include <string_view>

namespace lumtaris::texts {

// The pseudo-language of the tests, which no user is offered: the German
// catalog with every text made longer by about 40 %, as the longer languages
// (Finnish, Russian) are, and marked, so that a window shows what such a
// language would do to it. The build makes it from de.po (lumtaris-catalog
// pseudo) beside each compiled catalog's own languages.
inline constexpr std::string_view kPseudoLanguage = "qps";

// How much longer a text's every line grows at least, in percent.
inline constexpr int kPseudoGrowthPercent = 40;

// A German text in the pseudo-language: each line's words (its leading and
// trailing blanks stay outside) between "[" and "]", each word padded with
// "ẍ" by its length, 40 % more characters in all; placeholders, "&" keys and
// what follows a tab (a menu's shortcut) stay as they are.
std::string PseudoText(std::string_view german);

// The pseudo-language's catalog file (.po text) made from the German one.
// The number format (number.*, csv.*) stays German's: the pseudo-language
// lengthens texts, it does not change how numbers are written.
std::string PseudoCatalog(const CatalogFile& german);

} // namespace lumtaris::texts
