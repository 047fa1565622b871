// SPDX-License-Identifier: GPL-3.0-or-later
#include "texts/PoFile.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <utility>

namespace lumtaris::texts {

bool PoEntry::HasFlag(std::string_view flag) const {
    return std::find(flags.begin(), flags.end(), flag) != flags.end();
}

// One empty form among several is enough to make a plural entry untranslated.
bool PoEntry::IsTranslated() const {
    return !HasFlag("fuzzy") && !strings.empty() &&
           std::none_of(strings.begin(), strings.end(),
                        [](const std::string& s) { return s.empty(); });
}

// Searches from the front and gives the first match, or nullptr. Entries without msgctxt are
// passed over, even for an empty context. The pointer goes into `entries` and holds only as long
// as that vector is not changed.
const PoEntry* PoFile::Find(std::string_view context) const {
    for (const PoEntry& entry : entries)
        if (entry.hasContext && entry.context == context)
            return &entry;
    return nullptr;
}

namespace {

// "\r" counts as a blank because lines are split at "\n" only; trimming thus removes the rest of a
// "\r\n" line end.
constexpr std::string_view kBlanks = " \t\r";

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Decodes a quoted string that starts the text; the rest of the line must be
// blank. Returns the fault, or an empty text.
std::string decodeQuoted(std::string_view text, std::string& out) {
    // Decoded characters are appended to `out`, never assigned, which is how strings over several
    // lines are joined. After a fault, what was decoded before it stays in `out`.
    if (text.empty() || text.front() != '"')
        return "a string in double quotes expected";
    std::size_t i = 1;
    for (;;) {
        if (i >= text.size())
            return "the string has no closing quote";
        const char c = text[i++];
        if (c == '"')
            break;
        if (c != '\\') {
            out += c;
            continue;
        }
        // A backslash as the last character has nothing to escape, so the string cannot have been
        // closed.
        if (i >= text.size())
            return "the string has no closing quote";
        const char e = text[i++];
        switch (e) {
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        case 'a':
            out += '\a';
            break;
        case 'b':
            out += '\b';
            break;
        case 'f':
            out += '\f';
            break;
        case 'v':
            out += '\v';
            break;
        case '"':
        case '\\':
        case '\'':
        case '?':
            out += e;
            break;
        case 'x': {
            int value = 0;
            std::size_t digits = 0;
            // Takes as many hexadecimal digits as follow and keeps the low eight bits: "\x141"
            // goes through 0x1 and 0x14 to 0x141, of which 0x41 remains.
            for (int h; i < text.size() && (h = hexValue(text[i])) >= 0; ++i, ++digits)
                value = (value * 16 + h) & 0xff;
            if (digits == 0)
                return "\\x without a hexadecimal digit";
            out += static_cast<char>(value);
            break;
        }
        default:
            // One to three octal digits, the first already in `e`: "\101" gives 1, then 8, then
            // 65, the letter A. Three digits can reach 511, hence the mask to one byte.
            if (e >= '0' && e <= '7') {
                int value = e - '0';
                for (int n = 1; n < 3 && i < text.size() && text[i] >= '0' && text[i] <= '7'; ++n)
                    value = value * 8 + (text[i++] - '0');
                out += static_cast<char>(value & 0xff);
                break;
            }
            return std::string("unknown escape \\") + e;
        }
    }
    if (!trimmed(text.substr(i)).empty())
        return "text after the closing quote";
    return {};
}

std::vector<std::string> splitFlags(std::string_view text) {
    std::vector<std::string> flags;
    while (!text.empty()) {
        // Without a further comma, substr takes the whole rest as the last flag. Empty items, as
        // in "fuzzy,,", are dropped.
        const auto comma = text.find(',');
        const std::string_view flag = trimmed(text.substr(0, comma));
        if (!flag.empty())
            flags.emplace_back(flag);
        if (comma == std::string_view::npos)
            break;
        text.remove_prefix(comma + 1);
    }
    return flags;
}

bool isValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the length of the sequence: 0xC3 shifted by five is 6, so
        // two bytes. A length of 0 means that the byte cannot start a character, such as a stray
        // continuation byte.
        const std::size_t length = c < 0x80         ? 1
                                   : (c >> 5) == 6  ? 2
                                   : (c >> 4) == 14 ? 3
                                   : (c >> 3) == 30 ? 4
                                                    : 0;
        // 0xC0 and 0xC1 could only write ASCII in two bytes, which UTF-8 forbids. The length is
        // checked against the end before the loop below reads the following bytes.
        if (length == 0 || (length > 1 && c < 0xc2) || i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xc0) != 0x80)
                return false;
        i += length;
    }
    return true;
}

// Which string a continuation line adds to.
enum class Part { None, Context, Id, IdPlural, String };

class Reader {
public:
    // Feeds the lines one by one to readLine, which collects them in entry_ until finishEntry
    // moves it into file_. The result is moved out at the end, so a Reader serves for one text
    // only.
    PoFile Read(std::string_view text) {
        if (startsWith(text, "\xEF\xBB\xBF"))
            text.remove_prefix(3);
        std::size_t lineNo = 0;
        for (std::size_t start = 0; start <= text.size();) {
            // Without a further "\n" the line runs to the end of the text, and `start` then passes
            // the size and ends the loop.
            const auto end = std::min(text.find('\n', start), text.size());
            readLine(trimmed(text.substr(start, end - start)), ++lineNo);
            start = end + 1;
        }
        // The last entry need not have a blank line after it.
        finishEntry();
        return std::move(file_);
    }

private:
    void fail(std::size_t line, std::string message) {
        file_.errors.push_back({line, std::move(message)});
    }

    void readLine(std::string_view line, std::size_t lineNo) {
        if (line.empty()) {
            finishEntry();
            return;
        }
        if (line.front() == '#') {
            readComment(line);
            return;
        }
        if (line.front() == '"') {
            readContinuation(line, lineNo);
            return;
        }
        readKeyword(line, lineNo);
    }

    void readComment(std::string_view line) {
        // A comment after msgstr already belongs to the next entry, even without a blank line
        // between them. The old entry must be closed first, or it would receive the new one's
        // flags and notes.
        if (part_ == Part::String)
            finishEntry();
        if (startsWith(line, "#~")) {
            // An obsolete entry: what was noted for it goes with it.
            if (part_ == Part::None)
                entry_ = {};
            return;
        }
        // Previous texts and source references are not kept. These tests must stand before the
        // last branch, which takes any other "#" line as a translator's comment.
        if (startsWith(line, "#|") || startsWith(line, "#:"))
            return;
        if (startsWith(line, "#,")) {
            for (std::string& flag : splitFlags(line.substr(2)))
                entry_.flags.push_back(std::move(flag));
        } else if (startsWith(line, "#.")) {
            entry_.notes.emplace_back(trimmed(line.substr(2)));
        } else {
            entry_.comments.emplace_back(trimmed(line.substr(1)));
        }
    }

    void readContinuation(std::string_view line, std::size_t lineNo) {
        std::string* target = currentString();
        if (!target) {
            fail(lineNo, "a string with no keyword before it");
            return;
        }
        // decodeQuoted appends to the string begun by the last keyword: msgid "" followed by "ab"
        // and "cd" gives "abcd".
        if (std::string fault = decodeQuoted(line, *target); !fault.empty())
            fail(lineNo, fault);
    }

    // The field that part_ points to. Part::String is set only after a string was added, so back()
    // has an element; the pointer must not be kept while `strings` grows.
    std::string* currentString() {
        switch (part_) {
        case Part::Context:
            return &entry_.context;
        case Part::Id:
            return &entry_.id;
        case Part::IdPlural:
            return &entry_.idPlural;
        case Part::String:
            return &entry_.strings.back();
        case Part::None:
            return nullptr;
        }
        return nullptr;
    }

    void readKeyword(std::string_view line, std::size_t lineNo) {
        // A quote ends the keyword too, so msgid"x" is read without a blank between them.
        const auto space = line.find_first_of(" \t\"");
        const std::string_view keyword = line.substr(0, space);
        const std::string_view rest =
            space == std::string_view::npos ? std::string_view{} : trimmed(line.substr(space));
        // After msgstr these two keywords open a new entry, so a missing blank line does not
        // matter.
        if ((keyword == "msgctxt" || keyword == "msgid") && part_ == Part::String)
            finishEntry();
        // Line numbers start at 1, so 0 means that no keyword was seen yet.
        if (entry_.line == 0)
            entry_.line = lineNo;

        // part_ records how far the entry has come: Context, Id, IdPlural, String, with Context
        // and IdPlural optional. A keyword out of order is reported and leaves part_ as it was.
        if (keyword == "msgctxt") {
            if (part_ != Part::None)
                return fail(lineNo, "msgctxt must come first in its entry");
            entry_.hasContext = true;
            part_ = Part::Context;
        } else if (keyword == "msgid") {
            if (part_ != Part::None && part_ != Part::Context)
                return fail(lineNo, "a second msgid in one entry");
            part_ = Part::Id;
        } else if (keyword == "msgid_plural") {
            if (part_ != Part::Id)
                return fail(lineNo, "msgid_plural must follow msgid");
            part_ = Part::IdPlural;
        } else if (keyword == "msgstr") {
            if (part_ != Part::Id)
                return fail(lineNo,
                            part_ == Part::IdPlural
                                ? "an entry with msgid_plural needs msgstr[0], msgstr[1], ..."
                                : "msgstr must follow msgid");
            entry_.strings.emplace_back();
            part_ = Part::String;
        } else if (startsWith(keyword, "msgstr[") && keyword.back() == ']') {
            // "msgstr[" has seven characters and the "]" is one more, so "msgstr[1]" leaves "1".
            // As the last character is known to be "]", the keyword has at least eight and the
            // subtraction cannot wrap.
            const std::string_view index = keyword.substr(7, keyword.size() - 8);
            const std::string expected = std::to_string(entry_.strings.size());
            // In Part::String only idPlural tells a further plural form from an index after a
            // plain msgstr.
            const bool inPlural =
                part_ == Part::IdPlural || (part_ == Part::String && !entry_.idPlural.empty());
            if (!inPlural)
                return fail(lineNo, "msgstr[n] belongs to an entry with msgid_plural");
            // The number due is the count of strings so far, so forms must come in order without
            // gaps or repeats. It is compared as text, so "01" does not pass for "1".
            if (index != expected)
                return fail(lineNo, "msgstr[" + std::string(index) + "] where msgstr[" + expected +
                                        "] was due");
            entry_.strings.emplace_back();
            part_ = Part::String;
        } else {
            return fail(lineNo, "unknown keyword \"" + std::string(keyword) + "\"");
        }
        // Comes after part_ and the new string are set, so that currentString gives the field of
        // this keyword.
        if (std::string fault = decodeQuoted(rest, *currentString()); !fault.empty())
            fail(lineNo, fault);
    }

    void finishEntry() {
        // Comments before a blank line stay with the entry that follows.
        if (part_ == Part::None)
            return;
        // The header is sorted out before the test for duplicates, so it enters neither seen_ nor
        // `entries`. The duplicate key is the pair of context and msgid; insert gets copies of
        // both, which leaves entry_ whole for the move.
        if (part_ != Part::String) {
            fail(entry_.line, "an entry without msgstr");
        } else if (entry_.IsHeader()) {
            readHeader();
        } else if (!seen_.insert({entry_.context, entry_.id}).second) {
            fail(entry_.line, "a second entry with the same msgctxt and msgid");
        } else {
            file_.entries.push_back(std::move(entry_));
        }
        // Resets everything, including line and flags, so that nothing of this entry reaches the
        // next, whether it was stored or refused.
        entry_ = {};
        part_ = Part::None;
    }

    void readHeader() {
        // finishEntry calls this only in Part::String, so there is at least one string. Its
        // escapes are decoded, so the fields stand on real lines.
        const std::string& header = entry_.strings.front();
        if (headerSeen_)
            fail(entry_.line, "a second header");
        headerSeen_ = true;
        file_.language = HeaderField(header, "Language").value_or("");
        file_.pluralForms = HeaderField(header, "Plural-Forms").value_or("");
        if (const auto type = HeaderField(header, "Content-Type")) {
            std::string lower = *type;
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            // Lower-casing keeps the length, so the position found in `lower` also fits *type,
            // from which the message takes the original spelling. The 8 is the length of
            // "charset="; a Content-Type without it is accepted.
            const auto charset = lower.find("charset=");
            if (charset != std::string::npos && trimmed(lower.substr(charset + 8)) != "utf-8")
                fail(entry_.line, "the catalog must be UTF-8, not " + type->substr(charset + 8));
        }
    }

    PoFile file_;
    PoEntry entry_;
    Part part_ = Part::None;
    bool headerSeen_ = false;
    std::set<std::pair<std::string, std::string>> seen_;
};

} // namespace

PoFile ParsePo(std::string_view text) {
    PoFile file = Reader().Read(text);
    if (!isValidUtf8(text))
        file.errors.push_back({0, "the file is not valid UTF-8"});
    return file;
}

std::optional<std::string> HeaderField(std::string_view header, std::string_view name) {
    while (!header.empty()) {
        const auto end = header.find('\n');
        const std::string_view line = header.substr(0, end);
        const auto colon = line.find(':');
        // The first line with this exact name wins, and only its first colon separates, so a value
        // may hold colons itself. An empty value is returned as an empty string, unlike a missing
        // field, which gives std::nullopt.
        if (colon != std::string_view::npos && trimmed(line.substr(0, colon)) == name)
            return std::string(trimmed(line.substr(colon + 1)));
        if (end == std::string_view::npos)
            break;
        header.remove_prefix(end + 1);
    }
    return std::nullopt;
}

} // namespace lumtaris::texts
