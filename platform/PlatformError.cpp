// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PlatformError.h"

#include "simulation/core/NumberText.h"

namespace lumtaris {

QString IntegerConversionMessage(const QString& text) {
    return QString::fromStdString(ConversionFaultText(ConversionKind::Integer, text.toStdString()));
}

QString RealConversionMessage(const QString& text) {
    return QString::fromStdString(ConversionFaultText(ConversionKind::Real, text.toStdString()));
}

QString WriteRefusedMessage(const QString& fileName) {
    return QStringLiteral("Kann nicht nach %1 schreiben").arg(fileName);
}

QString FileCreateMessage(const QString& fileName) {
    return QStringLiteral("Datei %1 kann nicht erstellt werden").arg(fileName);
}

std::int32_t StrToInt(const QString& text) {
    auto value = ParseWholeNumber(text.toStdString());
    if (!value)
        throw PlatformError(IntegerConversionMessage(text));
    return *value;
}

} // namespace lumtaris
