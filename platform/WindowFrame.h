// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMargins>
#include <QSize>

class QWidget;

namespace lumtaris {

// Asks the window manager for a title bar without buttons: no system menu,
// no minimise, maximise or close box. Qt asks for that by the functions of
// the Motif hints alone, with no decorations given, which a window manager
// may read as "the usual decorations". Call from showEvent, before the
// window is mapped; nothing happens away from X11.
void RequestTitleBarWithoutButtons(QWidget& window);

// Keeps a window's outer size, frame included, at `outer` once the window
// manager reports its frame (which it does only after the window is shown):
// the client area is the rest, and the window is centred again. Call from
// the window's event handler on its Show, Move and Resize events; it acts
// when the frame differs from the last one seen, and so leaves a size the
// user gave alone.
class OuterSizeKeeper {
public:
    explicit OuterSizeKeeper(QSize outer) : outer_(outer) {}
    void Apply(QWidget& window);

private:
    QSize outer_;
    QMargins frame_{-1, -1, -1, -1};
};

// A modal window of the program that was minimised leaves the windows under
// it dead, and Qt's hand-over of their activation to the modal window does
// nothing while it is minimised: from now on, whenever the window manager
// activates a window of the program, a minimised modal window comes back.
void RestoreMinimisedModalWindowsOnActivation();

} // namespace lumtaris
