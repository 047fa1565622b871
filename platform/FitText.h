// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>

class QWidget;

namespace lumtaris {

// The smallest face a caption is set in to fit its room.
inline constexpr int kLeastFittedPixels = 8;

// Keeps a caption of a window laid out by hand inside the room its layout
// gives it (`room`, in its parent's coordinates), for the languages whose
// words are longer than German's. A text that fits is left as it is, so the
// German windows stay as they were drawn; a text wider than its widget but
// not than the room widens the widget. A label too wide is broken at its
// blanks, and sized to the room's width, when its lines fit the room's
// height; otherwise, and for a button, its face is made smaller pixel by
// pixel until the text fits or the face is kLeastFittedPixels.
void FitIntoRoom(QWidget& widget, const QRect& room);

} // namespace lumtaris
