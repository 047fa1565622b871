// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Fonts.h"

#include <QString>

namespace lumtaris {

void InstallFaceSubstitutes() {
    // Registered once, before the first font is resolved.
    static const bool installed = [] {
        QFont::insertSubstitution(QString::fromLatin1(kDialogFace), QString::fromLatin1(kSansFace));
        QFont::insertSubstitution(QString::fromLatin1(kTypewriterFace),
                                  QString::fromLatin1(kMonoFace));
        return true;
    }();
    (void)installed;
}

namespace {

// The installed face that stands in for `face`. A font that names a face
// which is not installed costs the font database a search for that face's
// fallbacks besides those of its substitute; the windows use many such fonts.
QString StandInFace(const char* face) {
    InstallFaceSubstitutes();
    return QFont::substitute(QString::fromLatin1(face));
}

} // namespace

QFont FontInPixels(const char* face, int pixels, bool bold) {
    QFont font(StandInFace(face));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QFont FontInPoints(const char* face, int points, bool bold) {
    QFont font(StandInFace(face), points);
    font.setBold(bold);
    return font;
}

} // namespace lumtaris
