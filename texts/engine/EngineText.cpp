// SPDX-License-Identifier: GPL-3.0-or-later
#include "texts/engine/EngineText.h"

#include <ostream>

namespace lumtaris {

// Looks up the engine's texts in the language set at the moment of the call and fills their
// placeholders, into a new string or one the caller supplies. The number helpers take their
// separators from the same catalog, so a number follows the language of the text around it.
std::string_view EngineText(EngineKey key) {
    return texts::TextOf(texts::kEngineCatalog, key.Index());
}

std::string EngineText(EngineKey key, std::initializer_list<texts::Fill> values) {
    return texts::FillPlaceholders(EngineText(key), values);
}

void EngineTextInto(std::string& text, EngineKey key, std::initializer_list<texts::Fill> values) {
    texts::FillPlaceholdersInto(text, EngineText(key), values);
}

std::ostream& operator<<(std::ostream& out, const EngineString& constant) {
    return out << std::string_view(constant);
}

std::string EnginePlural(EngineKey key, std::uint64_t n,
                         std::initializer_list<texts::Fill> values) {
    return texts::FillPlaceholders(texts::PluralTextOf(texts::kEngineCatalog, key.Index(), n),
                                   values);
}

std::string_view DecimalSeparator() {
    return EngineText("number.decimal-separator");
}

std::string GroupedWholeNumber(std::int64_t value) {
    // Negated as unsigned, because the magnitude of the lowest int64_t does not fit the signed
    // type.
    const std::string digits = std::to_string(value < 0 ? 0 - static_cast<std::uint64_t>(value)
                                                        : static_cast<std::uint64_t>(value));
    const std::string_view separator = EngineText("number.group-separator");
    std::string text = value < 0 ? "-" : "";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // True where the digits still to come are a multiple of three: 16384 gets its separator at
        // i = 2, as 5 - 2 = 3.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += separator;
        text += digits[i];
    }
    return text;
}

} // namespace lumtaris
