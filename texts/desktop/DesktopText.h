// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "texts/Placeholders.h"
#include "texts/desktop/DesktopCatalog.h"

#include <QLocale>
#include <QString>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace lumtaris {

using texts::DesktopKey;

// What a placeholder of a text stands for: {"step", QString::number(step)}.
using TextValue = std::pair<std::string_view, QString>;

// The desktop's own texts, from the desktop catalog (texts/desktop/*.po) in
// the program's language. A key that the German catalog lacks does not
// compile.
QString DesktopText(DesktopKey key);
QString DesktopText(DesktopKey key, std::initializer_list<TextValue> values);
// The form of a text with plural forms that the language uses for n.
QString DesktopPlural(DesktopKey key, std::uint64_t n, std::initializer_list<TextValue> values);
// The same text as UTF-8, for what is said before Qt is started (the command line).
std::string DesktopUtf8(DesktopKey key, std::initializer_list<texts::Fill> values = {});

// The locale of the program's language, for what Qt writes itself (dates, a
// number's shortest form, its own dialogs): German for German and for a
// language Qt does not know.
QLocale DesktopLocale();

// A constant text that looks itself up whenever it is used, so that it
// speaks the language chosen at start rather than the one of the moment the
// constant was made.
class DesktopString {
public:
    consteval DesktopString(const char* key) : key_(key) {}
    operator QString() const { return DesktopText(key_); }
    friend bool operator==(const QString& text, const DesktopString& constant) {
        return text == QString(constant);
    }

private:
    DesktopKey key_;
};

} // namespace lumtaris
