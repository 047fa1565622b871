// SPDX-License-Identifier: GPL-3.0-or-later
#include "texts/Catalog.h"

#include <string>

namespace lumtaris::texts {

namespace {

// Finds the text of a key in the chosen language: SetLanguage stores the code and raises a
// counter, and each catalog searches its languages again when its cached choice has another count.
std::string& currentLanguage() {
    static std::string code = "de";
    return code;
}

// Counts the choices of language; 0 is no catalog's cache.
std::uint32_t choice = 1;

} // namespace

void SetLanguage(std::string_view code) {
    currentLanguage() = std::string(code);
    ++choice;
}

// The view points into the stored code, so it must not be kept across a call of SetLanguage.
std::string_view CurrentLanguage() {
    return currentLanguage();
}

const CompiledLanguage& LanguageOf(const CompiledCatalog& catalog) {
    if (catalog.chosenFor == choice)
        return *catalog.chosen;
    const std::string_view code = currentLanguage();
    // German stands first and stays chosen when no language has the code.
    catalog.chosen = &catalog.languages.front();
    for (const CompiledLanguage& language : catalog.languages)
        if (language.code == code)
            catalog.chosen = &language;
    catalog.chosenFor = choice;
    return *catalog.chosen;
}

std::string_view TextOf(const CompiledCatalog& catalog, std::size_t key) {
    const CompiledLanguage& language = LanguageOf(catalog);
    return language.forms[language.firstForm[key]];
}

std::string_view PluralTextOf(const CompiledCatalog& catalog, std::size_t key, std::uint64_t n) {
    const CompiledLanguage& language = LanguageOf(catalog);
    const std::uint32_t first = language.firstForm[key];
    const std::uint32_t count = language.firstForm[key + 1] - first;
    // A form beyond the last is cut to the last: with two forms, form 2 gives index 1.
    const auto form = static_cast<std::uint32_t>(language.pluralForm(n));
    return language.forms[first + std::min(form, count - 1)];
}

} // namespace lumtaris::texts
