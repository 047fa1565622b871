/*
 * Makes fonts by pixel height or point size, registering substitutes for the two layout faces with
 * Qt before either kind is built.
 */
#include "mainwindow/WindowFonts.h"

namespace lumtaris {

void InstallFontSubstitutes() {
    // The initialiser runs on the first call only, so later fonts do not register the substitutes
    // again.
    static const bool installed = [] {
        QFont::insertSubstitution(QString::fromLatin1(kSansFace),
                                  QStringLiteral("Liberation Sans"));
        QFont::insertSubstitution(QString::fromLatin1(kFixedFace),
                                  QStringLiteral("Liberation Mono"));
        return true;
    }();
    (void)installed;
}

QFont PixelFont(const char* face, int pixels, bool bold) {
    InstallFontSubstitutes();
    QFont font(QString::fromLatin1(face));
    // Unlike a point size, this does not vary with the screen's DPI.
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QFont PointFont(const char* face, int points, bool bold) {
    InstallFontSubstitutes();
    QFont font(QString::fromLatin1(face), points);
    font.setBold(bold);
    return font;
}

} // namespace lumtaris
