// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>

namespace lumtaris {

// The faces the windows and pictures were laid out with. Neither is
// installed here: InstallFaceSubstitutes maps them to the metric-compatible
// Liberation faces. The fonts made below name the stand-in face itself.
inline constexpr const char* kDialogFace = "MS Sans Serif";
inline constexpr const char* kTypewriterFace = "Courier New";
// The installed faces that stand in for them, which the drawn pictures and
// the printed report name directly.
inline constexpr const char* kSansFace = "Liberation Sans";
inline constexpr const char* kMonoFace = "Liberation Mono";

// The main window's font in points ("MS Sans Serif", regular), which its
// menus and the tool tips share.
inline constexpr int kWindowFontPoints = 8;

void InstallFaceSubstitutes();

// A font given by its character height in pixels, as the layouts state it.
QFont FontInPixels(const char* face, int pixels, bool bold = false);
// A font given in points.
QFont FontInPoints(const char* face, int points, bool bold = false);

} // namespace lumtaris
