// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace lumtaris {

// Centres a top-level window, frame included, on the screen it is on (the
// primary screen before it is first shown). Call from showEvent, when the
// frame is known.
void CentreOnScreen(QWidget& window);

} // namespace lumtaris
