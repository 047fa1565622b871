// SPDX-License-Identifier: GPL-3.0-or-later
#include "texts/Placeholders.h"

namespace lumtaris::texts {

namespace {

// Finds and fills placeholders of the form {name} in a text, where {{ and }} stand for a single
// brace. FindPlaceholders and the fill behind the three filling functions share nameAt, so both
// agree on what a name is. They differ on a stray brace: the first reports it as a fault, the
// second copies it to the output.
bool isNameStart(char c) {
    return c >= 'a' && c <= 'z';
}
bool isNameChar(char c) {
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '_';
}

// The length of the name at the text's start when "{name}" stands there, else 0.
std::size_t nameAt(std::string_view text) {
    // The shortest placeholder is "{a}". For "{name}" the loop stops with end at 5, the closing
    // brace, and the result is 4; 0 can thus stand for none.
    if (text.size() < 3 || text[0] != '{' || !isNameStart(text[1]))
        return 0;
    std::size_t end = 2;
    while (end < text.size() && isNameChar(text[end]))
        ++end;
    return end < text.size() && text[end] == '}' ? end - 1 : 0;
}

template <typename Values>
void fill(std::string& out, std::string_view text, const Values& values) {
    // Cleared before the text is read, so neither the text nor a value may point into out.
    out.clear();
    for (std::size_t i = 0; i < text.size();) {
        // Up to the next brace the text is taken as it is.
        std::size_t brace = i;
        while (brace < text.size() && text[brace] != '{' && text[brace] != '}')
            ++brace;
        out.append(text.data() + i, brace - i);
        i = brace;
        if (i == text.size())
            break;
        const std::string_view rest = text.substr(i);
        // Tested before the name, so "{{name}}" comes out as "{name}" and is not filled.
        if (rest.substr(0, 2) == "{{" || rest.substr(0, 2) == "}}") {
            out += rest[0];
            i += 2;
            continue;
        }
        if (const std::size_t length = nameAt(rest)) {
            const std::string_view name = rest.substr(1, length);
            const Fill* value = nullptr;
            for (const Fill& candidate : values)
                if (candidate.first == name)
                    value = &candidate;
            // A name without a value falls through: its brace is copied and the rest follows as
            // plain text, so it stays visible as "{name}". A value put in is not searched for
            // placeholders again.
            if (value) {
                out += value->second;
                i += length + 2;
                continue;
            }
        }
        out += rest[0];
        ++i;
    }
}

} // namespace

Placeholders FindPlaceholders(std::string_view text) {
    Placeholders found;
    for (std::size_t i = 0; i < text.size();) {
        const std::string_view rest = text.substr(i);
        if (rest.substr(0, 2) == "{{" || rest.substr(0, 2) == "}}") {
            i += 2;
        } else if (const std::size_t length = nameAt(rest)) {
            found.names.emplace_back(rest.substr(1, length));
            i += length + 2;
        } else if (rest[0] == '{' || rest[0] == '}') {
            // Only the first fault is kept, but the search goes on so that the names after it are
            // still found.
            if (found.fault.empty())
                found.fault = "a single \"" + std::string(1, rest[0]) + "\" at \"" +
                              std::string(rest.substr(0, 12)) +
                              "\": a placeholder is {name}, a brace itself {{ or }}";
            ++i;
        } else {
            ++i;
        }
    }
    return found;
}

std::string FillPlaceholders(std::string_view text, std::initializer_list<Fill> values) {
    std::string out;
    fill(out, text, values);
    return out;
}

std::string FillPlaceholders(std::string_view text, const std::vector<Fill>& values) {
    std::string out;
    fill(out, text, values);
    return out;
}

void FillPlaceholdersInto(std::string& out, std::string_view text,
                          std::initializer_list<Fill> values) {
    fill(out, text, values);
}

} // namespace lumtaris::texts
