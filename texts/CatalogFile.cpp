// SPDX-License-Identifier: GPL-3.0-or-later
#include "texts/CatalogFile.h"

#include "texts/Placeholders.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>

namespace lumtaris::texts {

namespace {

// Reads one .po file into a CatalogFile and checks it, alone and against the German catalog.
// Reading does not stop at a fault but notes it in po.errors, and FileProblems turns these notes
// into messages, so a caller has to ask for them before it relies on the entries. The checks
// change nothing and return lists of messages; an empty list means that nothing was found. The
// helpers give the messages their common form, path and line first and then the key.
std::string languageOfPath(const std::string& path) {
    const auto slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    // "texts/en.po" gives "en". A name that is nothing but ".po" is left alone, so the cut never
    // makes an empty language.
    if (name.size() > 3 && name.compare(name.size() - 3, 3, ".po") == 0)
        name.resize(name.size() - 3);
    return name;
}

bool isKeyChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
}

std::string where(const CatalogFile& file, const PoEntry& entry) {
    return file.path + ":" + std::to_string(entry.line) + ": ";
}

std::string keyOf(const PoEntry& entry) {
    return "\"" + entry.context + "\"";
}

// The German texts of an entry: its singular and, where it has one, its plural.
std::vector<std::string> germanSources(const PoEntry& entry) {
    std::vector<std::string> sources{entry.id};
    if (entry.HasPlural())
        sources.push_back(entry.idPlural);
    return sources;
}

// A set, so neither order nor repetition counts: "{n} of {max}" and "{max}: {n}, {n}" name the
// same. The loop binds to a member of the returned Placeholders, which keeps that temporary alive
// until the loop ends.
std::set<std::string> namesIn(const std::vector<std::string>& texts) {
    std::set<std::string> names;
    for (const std::string& text : texts)
        for (std::string& name : FindPlaceholders(text).names)
            names.insert(std::move(name));
    return names;
}

std::string listed(const std::set<std::string>& names) {
    std::string out;
    for (const std::string& name : names)
        out += (out.empty() ? "{" : ", {") + name + "}";
    return out.empty() ? "none" : out;
}

std::vector<std::string> textsOf(const PoEntry& entry) {
    std::vector<std::string> texts = germanSources(entry);
    texts.insert(texts.end(), entry.strings.begin(), entry.strings.end());
    return texts;
}

// Stops at the first faulty text of an entry, since the German catalog has the same text as msgid
// and msgstr and would report each fault twice.
void checkPlaceholders(const CatalogFile& file, const PoEntry& entry,
                       std::vector<std::string>& problems) {
    for (const std::string& text : textsOf(entry)) {
        const Placeholders found = FindPlaceholders(text);
        if (!found.fault.empty()) {
            problems.push_back(where(file, entry) + keyOf(entry) + ": " + found.fault);
            return;
        }
    }
}

} // namespace

CatalogFile ReadCatalogFile(const std::string& path) {
    CatalogFile file;
    file.path = path;
    file.language = languageOfPath(path);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        file.po.errors.push_back({0, "cannot be read"});
        return file;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    file.po = ParsePo(text);
    // Without a Plural-Forms header the file keeps the rule PluralRule starts with, and
    // FileProblems counts forms against that one.
    if (!file.po.pluralForms.empty()) {
        std::string fault;
        if (auto rule = PluralRule::Parse(file.po.pluralForms, &fault))
            file.plural = *rule;
        else
            file.po.errors.push_back({0, fault});
    }
    return file;
}

std::vector<std::string> FileProblems(const CatalogFile& file) {
    std::vector<std::string> problems;
    for (const PoError& error : file.po.errors)
        problems.push_back(file.path + ":" + std::to_string(error.line) + ": " + error.message);
    if (file.po.language != file.language)
        problems.push_back(file.path + ": the header says Language: \"" + file.po.language +
                           "\", the file's name \"" + file.language + "\"");
    std::set<std::string> keys;
    for (const PoEntry& entry : file.po.entries) {
        // The later checks work by key, so an entry without one is reported once and left out of
        // them.
        if (!entry.hasContext || entry.context.empty()) {
            problems.push_back(where(file, entry) + "\"" + entry.id +
                               "\" has no key: every text needs its msgctxt");
            continue;
        }
        if (!std::all_of(entry.context.begin(), entry.context.end(), isKeyChar))
            problems.push_back(where(file, entry) + keyOf(entry) +
                               ": a key is written with a-z, 0-9, \".\", \"_\" and \"-\"");
        // insert tells by its second value whether the key was new; the first entry passes and
        // each repetition is reported.
        if (!keys.insert(entry.context).second)
            problems.push_back(where(file, entry) + keyOf(entry) + " stands twice");
        if (entry.HasPlural() && static_cast<int>(entry.strings.size()) != file.plural.FormCount())
            problems.push_back(where(file, entry) + keyOf(entry) + " has " +
                               std::to_string(entry.strings.size()) + " plural forms, " +
                               "the catalog's Plural-Forms " +
                               std::to_string(file.plural.FormCount()));
        checkPlaceholders(file, entry, problems);
    }
    return problems;
}

std::vector<std::string> ToolProblems(const CatalogFile& file) {
    std::vector<std::string> problems;
    for (const PoEntry& entry : file.po.entries) {
        const std::vector<std::string> texts = textsOf(entry);
        const bool named = std::any_of(texts.begin(), texts.end(), [](const std::string& text) {
            return !FindPlaceholders(text).names.empty();
        });
        if (named && !entry.HasFlag("python-brace-format"))
            problems.push_back(where(file, entry) + keyOf(entry) +
                               " has placeholders: flag it \"#, python-brace-format\"");
    }
    return problems;
}

std::vector<std::string> ProblemsAgainstGerman(const CatalogFile& german,
                                               const CatalogFile& translation) {
    std::vector<std::string> problems;
    // The German catalog may be given as both arguments or read a second time; either way it gets
    // the check for German alone.
    const bool isGerman = &german == &translation || translation.language == kGerman;
    for (const PoEntry& source : german.po.entries) {
        const PoEntry* entry = translation.po.Find(source.context);
        if (!entry) {
            problems.push_back(translation.path + ": " + keyOf(source) + " is missing");
            continue;
        }
        const std::string at = where(translation, *entry) + keyOf(*entry);
        if (isGerman) {
            // For an entry with "Schritt" and "Schritte" the msgstr must be exactly these two, in
            // this order; without a plural it is the msgid alone.
            if (entry->strings != germanSources(*entry))
                problems.push_back(at + ": the German catalog's msgstr must be its msgid");
            continue;
        }
        // Comes before the comparison of the texts, which would differ as well and report the same
        // cause a second time.
        if (entry->HasPlural() != source.HasPlural()) {
            problems.push_back(at + (source.HasPlural() ? ": German has plural forms, this not"
                                                        : ": plural forms where German has none"));
            continue;
        }
        // No continue here: an outdated translation is still checked for being translated and for
        // its placeholders, which are compared with today's German text.
        if (germanSources(*entry) != germanSources(source))
            problems.push_back(at + ": translated from another German text than today's (msgmerge "
                                    "it with the German catalog, then check the translation)");
        if (!entry->IsTranslated()) {
            problems.push_back(at + " is not translated" +
                               (entry->HasFlag("fuzzy") ? " (fuzzy)" : ""));
            continue;
        }
        // Names from the German singular and plural together, so a name that stands in just one of
        // them is expected too.
        const std::set<std::string> expected = namesIn(germanSources(source));
        const std::set<std::string> named = namesIn(entry->strings);
        auto differ = [&](const std::set<std::string>& names) {
            problems.push_back(at + ": placeholders " + listed(names) + ", German has " +
                               listed(expected));
        };
        if (!entry->HasPlural()) {
            if (named != expected)
                differ(named);
            continue;
        }
        // A language's singular may leave the number out ("one step"), so
        // only all forms together must name every placeholder.
        for (const std::string& text : entry->strings) {
            // Each form may name fewer than German but nothing else. With {n} expected, "one step"
            // passes and "{m} steps" is reported. std::includes needs sorted ranges, which the
            // sets provide.
            const std::set<std::string> names = namesIn({text});
            if (!std::includes(expected.begin(), expected.end(), names.begin(), names.end()))
                differ(names);
        }
        // "one step" with "{n} steps" passes; "one step" with "steps" is reported here, since no
        // form names {n}.
        if (!std::includes(named.begin(), named.end(), expected.begin(), expected.end()))
            differ(named);
    }
    // The way back: the loop above goes by the German keys and cannot see an extra one. Entries
    // without a key are left to FileProblems.
    for (const PoEntry& entry : translation.po.entries)
        if (entry.hasContext && !german.po.Find(entry.context))
            problems.push_back(where(translation, entry) + keyOf(entry) +
                               " is not in the German catalog");
    return problems;
}

} // namespace lumtaris::texts
