// SPDX-License-Identifier: GPL-3.0-or-later
#include "texts/desktop/DesktopText.h"

#include "texts/Placeholders.h"

#include <string>
#include <vector>

namespace lumtaris {

namespace {

// Looks up desktop texts in the catalog for the current language and hands them on as QString or
// UTF-8. The QString forms with values go through filled, which converts the values to UTF-8, lets
// FillPlaceholders work on bytes and converts back. DesktopLocale derives Qt's locale from the
// same language code.
QString filled(std::string_view text, std::initializer_list<TextValue> values) {
    std::vector<std::string> utf8;
    utf8.reserve(values.size());
    std::vector<texts::Fill> fills;
    fills.reserve(values.size());
    for (const TextValue& value : values)
        utf8.push_back(value.second.toStdString());
    // A second pass, so that the conversions are finished before the first fill takes its string
    // from utf8, whose elements no longer move.
    std::size_t i = 0;
    for (const TextValue& value : values)
        fills.emplace_back(value.first, utf8[i++]);
    const std::string result = texts::FillPlaceholders(text, fills);
    return QString::fromUtf8(result.data(), static_cast<qsizetype>(result.size()));
}

} // namespace

QLocale DesktopLocale() {
    const std::string_view code = texts::CurrentLanguage();
    const QLocale locale(QString::fromUtf8(code.data(), static_cast<qsizetype>(code.size())));
    // A code Qt cannot resolve gives the C locale, which would write dates and numbers the English
    // way.
    if (locale.language() == QLocale::C || locale.language() == QLocale::German)
        return QLocale(QLocale::German, QLocale::Germany);
    return locale;
}

QString DesktopText(DesktopKey key) {
    const std::string_view text = texts::TextOf(texts::kDesktopCatalog, key.Index());
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString DesktopText(DesktopKey key, std::initializer_list<TextValue> values) {
    return filled(texts::TextOf(texts::kDesktopCatalog, key.Index()), values);
}

std::string DesktopUtf8(DesktopKey key, std::initializer_list<texts::Fill> values) {
    return texts::FillPlaceholders(texts::TextOf(texts::kDesktopCatalog, key.Index()), values);
}

QString DesktopPlural(DesktopKey key, std::uint64_t n, std::initializer_list<TextValue> values) {
    return filled(texts::PluralTextOf(texts::kDesktopCatalog, key.Index(), n), values);
}

} // namespace lumtaris
