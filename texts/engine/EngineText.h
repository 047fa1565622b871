// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "texts/Placeholders.h"
#include "texts/engine/EngineCatalog.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <string>
#include <string_view>

namespace lumtaris {

using texts::EngineKey;

// The texts the engine hands every front end, from the engine's catalog
// (texts/engine/*.po) in the program's language; no Qt. A key that the
// German catalog lacks does not compile.
std::string_view EngineText(EngineKey key);
std::string EngineText(EngineKey key, std::initializer_list<texts::Fill> values);
// The same into `text`, over the storage it has.
void EngineTextInto(std::string& text, EngineKey key, std::initializer_list<texts::Fill> values);
// The form of a text with plural forms that the language uses for n.
std::string EnginePlural(EngineKey key, std::uint64_t n, std::initializer_list<texts::Fill> values);

// A constant text of the engine's catalog that looks itself up whenever it is
// used, so that it speaks the language chosen at start rather than the one of
// the moment the constant was made. It reads as a std::string_view.
class EngineString {
public:
    consteval EngineString(const char* key) : key_(key) {}
    operator std::string_view() const { return EngineText(key_); }
    // A range of chars, as Qt's byte array views and std::string take it.
    const char* data() const { return EngineText(key_).data(); }
    std::size_t size() const { return EngineText(key_).size(); }
    const char* begin() const { return data(); }
    const char* end() const { return data() + size(); }
    friend bool operator==(std::string_view text, const EngineString& constant) {
        return text == std::string_view(constant);
    }
    friend std::ostream& operator<<(std::ostream& out, const EngineString& constant);

private:
    EngineKey key_;
};

// What separates a number's integer digits from its decimals in the
// program's language ("," in German).
std::string_view DecimalSeparator();

// A whole number with its digits grouped by threes as the program's language
// writes them in a sentence ("16.384" in German).
std::string GroupedWholeNumber(std::int64_t value);

} // namespace lumtaris
