// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace lumtaris::texts {

// A catalog as the build compiles it from the .po files of its folder
// (lumtaris-catalog): the keys, sorted, and for each language every key's
// text, or its plural forms, in key order. A text a language lacks holds
// the German one, so every lookup finds a text.
struct CompiledLanguage {
    std::string_view code; // "de", the file's name without ".po"
    // Key k's forms are forms[firstForm[k]] up to forms[firstForm[k + 1]].
    const std::string_view* forms;
    const std::uint32_t* firstForm;
    int (*pluralForm)(std::uint64_t n);
};

struct CompiledCatalog {
    std::span<const std::string_view> keys;
    std::span<const CompiledLanguage> languages; // German first
    // The language last looked up and the choice of language it was found
    // for: a lookup costs an index, not a search, until SetLanguage.
    mutable const CompiledLanguage* chosen = nullptr;
    mutable std::uint32_t chosenFor = 0;
};

// The language of every catalog, chosen once at start; German until then and
// wherever a catalog has no file for the language chosen.
void SetLanguage(std::string_view code);
std::string_view CurrentLanguage();

const CompiledLanguage& LanguageOf(const CompiledCatalog& catalog);

// The index of a key in a sorted key list, at compile time: a key that is not
// in the catalog stops the build ("... is not a constant expression").
template <std::size_t N>
consteval std::size_t IndexOfKey(const std::string_view (&keys)[N], std::string_view key) {
    const auto found = std::lower_bound(keys, keys + N, key);
    if (found == keys + N || *found != key)
        throw "no text of this key in the catalog";
    return static_cast<std::size_t>(found - keys);
}

// A key of one catalog, checked when the program is compiled.
template <const auto& kKeys> class CatalogKey {
public:
    consteval CatalogKey(const char* key) : index_(IndexOfKey(kKeys, key)) {}
    constexpr std::size_t Index() const { return index_; }

private:
    std::size_t index_;
};

// The current language's text of a key; for a text with plural forms, the
// first (singular) form.
std::string_view TextOf(const CompiledCatalog& catalog, std::size_t key);
// The form of a text with plural forms that the language uses for n.
std::string_view PluralTextOf(const CompiledCatalog& catalog, std::size_t key, std::uint64_t n);

} // namespace lumtaris::texts
