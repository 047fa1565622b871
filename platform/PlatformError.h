// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>
#include <stdexcept>

namespace lumtaris {

// An error of the platform's conversions and file writes. It ends the
// operation that raised it; the handler boundary shows it in the error box
// (ShowErrorBox) and the program goes on.
class PlatformError : public std::runtime_error {
public:
    explicit PlatformError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

QString IntegerConversionMessage(const QString& text); // "'%s' ist kein gültiger Integerwert"
QString RealConversionMessage(const QString& text);    // "'%s' ist kein gültiger Gleitkommawert"
QString WriteRefusedMessage(const QString& fileName);  // "Kann nicht nach %s schreiben"
QString FileCreateMessage(const QString& fileName);    // "Datei %s kann nicht erstellt werden"

// The whole-number conversion; throws PlatformError with IntegerConversionMessage.
std::int32_t StrToInt(const QString& text);

} // namespace lumtaris
