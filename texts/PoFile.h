// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumtaris::texts {

// One entry of a gettext catalog. The program's catalogs name each text by
// its context (msgctxt), which is the key the code looks it up by; msgid is
// the German text it was translated from and msgstr the text itself.
struct PoEntry {
    std::string context;
    bool hasContext = false;
    std::string id;
    std::string idPlural;              // empty unless the entry has plural forms
    std::vector<std::string> strings;  // msgstr, or msgstr[0], msgstr[1], ...
    std::vector<std::string> comments; // "# ": the translator's own notes
    std::vector<std::string> notes;    // "#.": the notes for translators (glossary)
    std::vector<std::string> flags;    // "#,": fuzzy, python-brace-format, ...
    std::size_t line = 0;              // where the entry's first keyword stands

    bool IsHeader() const { return !hasContext && id.empty(); }
    bool HasPlural() const { return !idPlural.empty(); }
    bool HasFlag(std::string_view flag) const;
    // A fuzzy entry and one with an empty msgstr are not translated: gettext
    // shows the text it falls back to instead.
    bool IsTranslated() const;
};

struct PoError {
    std::size_t line = 0;
    std::string message;
};

struct PoFile {
    std::vector<PoEntry> entries; // the header entry not among them
    std::string language;         // the header's "Language:" field
    std::string pluralForms;      // the header's "Plural-Forms:" field, as written
    std::vector<PoError> errors;  // empty when the whole file was read

    const PoEntry* Find(std::string_view context) const;
};

// Reads the text of a .po file (UTF-8): entries with their comments and
// flags, strings over several lines joined, C escapes (\n, \t, \", \\, octal
// and \x) decoded. Obsolete entries (#~) are skipped. Every fault is an error
// with its line: a keyword out of order, a string without its closing quote,
// an unknown escape, a duplicate context, a header that declares another
// charset than UTF-8.
PoFile ParsePo(std::string_view text);

// The value of one field of a header ("Language", "Plural-Forms").
std::optional<std::string> HeaderField(std::string_view header, std::string_view name);

} // namespace lumtaris::texts
