// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lumtaris::texts {

// A catalog's texts name what the program puts into them: "{step}", "{v1}".
// A name is a lower-case letter followed by lower-case letters, digits or
// "_"; "{{" and "}}" stand for a brace itself. gettext and the translation
// tools know this form as python-brace-format and check it.

struct Placeholders {
    std::vector<std::string> names; // in the order they stand, repeats included
    std::string fault;              // a brace that opens no placeholder, or empty
};

Placeholders FindPlaceholders(std::string_view text);

using Fill = std::pair<std::string_view, std::string_view>;

// The text with every placeholder replaced by its value. A placeholder
// without a value is left as it stands, so that the fault shows.
std::string FillPlaceholders(std::string_view text, std::initializer_list<Fill> values);
std::string FillPlaceholders(std::string_view text, const std::vector<Fill>& values);
// The same into `out`, over the storage it has (a replay fills thousands).
void FillPlaceholdersInto(std::string& out, std::string_view text,
                          std::initializer_list<Fill> values);

} // namespace lumtaris::texts
