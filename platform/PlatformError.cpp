// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PlatformError.h"

#include "simulation/core/NumberText.h"
#include "texts/desktop/DesktopText.h"

namespace lumtaris {

// Builds the message texts for failed number conversions and refused file writes, and parses whole
// numbers, where StrToInt turns a failed parse into a PlatformError carrying the integer message.
QString IntegerConversionMessage(const QString& text) {
    return QString::fromStdString(ConversionFaultText(ConversionKind::Integer, text.toStdString()));
}

QString RealConversionMessage(const QString& text) {
    return QString::fromStdString(ConversionFaultText(ConversionKind::Real, text.toStdString()));
}

QString WriteRefusedMessage(const QString& fileName) {
    return DesktopText("file.write-refused", {{"file", fileName}});
}

QString FileCreateMessage(const QString& fileName) {
    return DesktopText("file.create-refused", {{"file", fileName}});
}

std::int32_t StrToInt(const QString& text) {
    auto value = ParseWholeNumber(text.toStdString());
    // Tests whether a number was parsed, not its value, so a parsed 0 is returned; the dereference
    // below relies on this check.
    if (!value)
        throw PlatformError(IntegerConversionMessage(text));
    return *value;
}

} // namespace lumtaris
