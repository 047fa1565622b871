#pragma once

#include <QFont>
#include <QString>

namespace lumtaris {

// The faces the windows were laid out with; InstallFontSubstitutes maps them
// to the metric-compatible faces installed here.
inline constexpr const char* kSansFace = "MS Sans Serif";
inline constexpr const char* kFixedFace = "Courier New";

void InstallFontSubstitutes();

// A font given by its character height in pixels, as the layout states it.
QFont PixelFont(const char* face, int pixels, bool bold);
// A font given in points (the window font, size 8; the table's 6).
QFont PointFont(const char* face, int points, bool bold);

} // namespace lumtaris
