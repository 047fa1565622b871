// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/WindowPosition.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace lumtaris {

// Moves the window so that its frame's centre meets that of the full screen area, panels included;
// without any screen it stays put.
void CentreOnScreen(QWidget& window) {
    QScreen* screen = window.screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->geometry().center());
    window.move(frame.topLeft());
}

} // namespace lumtaris
