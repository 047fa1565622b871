// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Fonts.h"

#include <QString>

namespace lumtaris {

void InstallFaceSubstitutes() {
    // Registered once, before the first font is resolved.
    static const bool installed = [] {
        QFont::insertSubstitution(QString::fromLatin1(kDialogFace),
                                  QStringLiteral("Liberation Sans"));
        QFont::insertSubstitution(QString::fromLatin1(kTypewriterFace),
                                  QStringLiteral("Liberation Mono"));
        return true;
    }();
    (void)installed;
}

QFont FontInPixels(const char* face, int pixels, bool bold) {
    InstallFaceSubstitutes();
    QFont font(QString::fromLatin1(face));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QFont FontInPoints(const char* face, int points, bool bold) {
    InstallFaceSubstitutes();
    QFont font(QString::fromLatin1(face), points);
    font.setBold(bold);
    return font;
}

} // namespace lumtaris
