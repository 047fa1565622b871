// SPDX-License-Identifier: GPL-3.0-or-later
#include "texts/engine/EngineText.h"

namespace lumtaris {

std::string_view EngineText(EngineKey key) {
    return texts::TextOf(texts::kEngineCatalog, key.Index());
}

std::string EngineText(EngineKey key, std::initializer_list<texts::Fill> values) {
    return texts::FillPlaceholders(EngineText(key), values);
}

std::string EnginePlural(EngineKey key, std::uint64_t n,
                         std::initializer_list<texts::Fill> values) {
    return texts::FillPlaceholders(texts::PluralTextOf(texts::kEngineCatalog, key.Index(), n),
                                   values);
}

std::string_view DecimalSeparator() {
    return EngineText("number.decimal-separator");
}

} // namespace lumtaris
