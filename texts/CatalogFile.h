// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "texts/PluralRule.h"
#include "texts/PoFile.h"

#include <string>
#include <string_view>
#include <vector>

namespace lumtaris::texts {

// The German catalog is the source of every other: its msgid and msgstr are
// the German text, and a translation's msgid is the German text it was made
// from, so that gettext's tools (msgmerge) mark a translation whose German
// text has changed.
inline constexpr std::string_view kGerman = "de";

// One .po file of a catalog folder; its language is its file name ("en.po").
struct CatalogFile {
    std::string path;
    std::string language;
    PoFile po;
    PluralRule plural;
};

// Reads a .po file; a file that cannot be read has a fault in po.errors.
CatalogFile ReadCatalogFile(const std::string& path);

// What keeps a file from being a catalog, and stops the build: faults of its
// reading, an entry without a key (msgctxt) or with a key twice, a key outside
// [a-z0-9._-], a header whose Language is not the file's, a plural rule that
// cannot be read, plural forms other than the rule's count, a malformed
// placeholder.
std::vector<std::string> FileProblems(const CatalogFile& file);

// What keeps the translators' tools from checking a file: a placeholder in an
// entry not flagged python-brace-format, which Poedit, Weblate and msgfmt
// then take for plain text.
std::vector<std::string> ToolProblems(const CatalogFile& file);

// What a translation lacks against the German catalog or has beyond it: a
// key missing or extra, a text not translated, a msgid that is not the
// German text (any more), plural forms where German has none or the other way
// round, placeholders other than the German text's. For the German catalog
// itself: a msgstr unlike its msgid.
std::vector<std::string> ProblemsAgainstGerman(const CatalogFile& german,
                                               const CatalogFile& translation);

} // namespace lumtaris::texts
