// SPDX-License-Identifier: GPL-3.0-or-later
#include "texts/Pseudo.h"

#include "texts/Placeholders.h"

#include <algorithm>
#include <cstddef>

namespace lumtaris::texts {

namespace {

constexpr std::string_view kOpen = "[";
constexpr std::string_view kClose = "]";
constexpr std::string_view kPad = "ẍ";

// Counts every byte but UTF-8's continuation bytes (10xxxxxx), so "ä" with its two bytes is one
// character.
std::size_t characterCount(std::string_view utf8) {
    std::size_t count = 0;
    for (const char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    return count;
}

bool isBlank(char c) {
    return c == ' ';
}

// The words with the padding spread over them by their lengths, so that a
// line still breaks between its words as a longer language's would.
std::string paddedWords(std::string_view words, std::size_t pads) {
    const std::size_t letters =
        characterCount(words) -
        static_cast<std::size_t>(std::count(words.begin(), words.end(), ' '));
    std::string out;
    std::size_t seen = 0;
    std::size_t given = 0;
    const auto padUpTo = [&](std::size_t lettersSeen) {
        // The share of the padding due after so many letters, rounded up. For "ab cdef" with 3
        // pads and 6 letters, (3 * 2 + 5) / 6 = 1 follows "ab" and the other 2 follow "cdef". Text
        // without letters gets all pads at once instead of a division by zero.
        const std::size_t due = letters == 0 ? pads : (pads * lettersSeen + letters - 1) / letters;
        for (; given < due; ++given)
            out += kPad;
    };
    for (std::size_t i = 0; i < words.size(); ++i) {
        // A word's padding goes in before the blank that ends it, never inside the word, so a
        // placeholder such as {step} stays whole.
        if (isBlank(words[i]) && i > 0 && !isBlank(words[i - 1]))
            padUpTo(seen);
        out += words[i];
        if (!isBlank(words[i]) && (static_cast<unsigned char>(words[i]) & 0xC0) != 0x80)
            ++seen;
    }
    // The last word has no blank after it. With all letters seen the share is exactly `pads`, so
    // rounding loses or adds none.
    padUpTo(letters);
    return out;
}

// Blanks at both ends stay outside the brackets, so the line's indent and trailing space are kept.
std::string pseudoLine(std::string_view line) {
    std::size_t first = 0;
    while (first < line.size() && isBlank(line[first]))
        ++first;
    std::size_t end = line.size();
    while (end > first && isBlank(line[end - 1]))
        --end;
    // An empty or blank line gets no brackets and comes back unchanged.
    if (first == end)
        return std::string(line);
    const std::string_view words = line.substr(first, end - first);
    // The growth in characters, rounded up by the + 99. The two brackets count towards it; if it
    // is no more than they add, there is no padding, and the test keeps the unsigned subtraction
    // from wrapping.
    const std::size_t growth = (characterCount(words) * kPseudoGrowthPercent + 99) / 100;
    const std::size_t marks = kOpen.size() + kClose.size();
    std::string out(line.substr(0, first));
    out += kOpen;
    out += paddedWords(words, growth > marks ? growth - marks : 0);
    out += kClose;
    out += line.substr(end);
    return out;
}

bool isLineEnd(char c) {
    return c == '\n' || c == '\r';
}

// A string of a .po file, on one line.
std::string poString(std::string_view text) {
    std::string out = "\"";
    // Writes the escapes that ParsePo decodes again; all other bytes, UTF-8 included, pass as they
    // are.
    for (const char c : text) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            out += c;
        }
    }
    return out + "\"";
}

// Entries with these context prefixes get their German text unchanged as msgstr.
bool keepsGermanText(const PoEntry& entry) {
    return entry.context.starts_with("number.") || entry.context.starts_with("csv.");
}

bool hasPlaceholders(const PoEntry& entry) {
    return !FindPlaceholders(entry.id).names.empty() ||
           !FindPlaceholders(entry.idPlural).names.empty();
}

} // namespace

std::string PseudoText(std::string_view german) {
    const std::size_t tab = german.find('\t');
    const std::string_view words = german.substr(0, tab);
    std::string out;
    std::size_t start = 0;
    // Runs one step past the end so that the last line is handled without a line end. Line ends
    // are copied as they stand; between "\r" and "\n" lies an empty line, which pseudoLine leaves
    // empty.
    for (std::size_t i = 0; i <= words.size(); ++i) {
        if (i < words.size() && !isLineEnd(words[i]))
            continue;
        out += pseudoLine(words.substr(start, i - start));
        if (i < words.size())
            out += words[i];
        start = i + 1;
    }
    // Everything from the first tab on, the tab included, is added unchanged.
    if (tab != std::string_view::npos)
        out += german.substr(tab);
    return out;
}

// Keeps msgctxt, msgid and the Plural-Forms field of the German catalog, so lookups and the number
// of forms stay the same, and changes only the msgstr texts.
std::string PseudoCatalog(const CatalogFile& german) {
    std::string out = "# Made by lumtaris-catalog from " + german.path +
                      ": the pseudo-language of the tests.\n"
                      "msgid \"\"\nmsgstr \"\"\n\"Language: " +
                      std::string(kPseudoLanguage) +
                      "\\n\"\n\"MIME-Version: 1.0\\n\"\n"
                      "\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                      "\"Content-Transfer-Encoding: 8bit\\n\"\n\"Plural-Forms: " +
                      german.po.pluralForms + "\\n\"\n";
    for (const PoEntry& entry : german.po.entries) {
        out += "\n";
        if (hasPlaceholders(entry))
            out += "#, python-brace-format\n";
        out += "msgctxt " + poString(entry.context) + "\nmsgid " + poString(entry.id) + "\n";
        const auto text = [&entry](const std::string& form) {
            return keepsGermanText(entry) ? form : PseudoText(form);
        };
        if (!entry.HasPlural()) {
            // Entries read by ParsePo have at least one string, which front() relies on.
            out += "msgstr " + poString(text(entry.strings.front())) + "\n";
            continue;
        }
        out += "msgid_plural " + poString(entry.idPlural) + "\n";
        for (std::size_t i = 0; i < entry.strings.size(); ++i)
            out += "msgstr[" + std::to_string(i) + "] " + poString(text(entry.strings[i])) + "\n";
    }
    return out;
}

} // namespace lumtaris::texts
