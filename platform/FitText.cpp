// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FitText.h"

#include <QFont>
#include <QLabel>
#include <QWidget>

#include <algorithm>

namespace lumtaris {

namespace {

bool fitsWidth(const QWidget& widget, const QRect& room) {
    return widget.sizeHint().width() <= room.width();
}

bool brokenIntoLines(QLabel& label, const QRect& room) {
    // Wrapping must be on before the height is asked for, so that it counts the broken lines.
    label.setWordWrap(true);
    const int height = label.heightForWidth(room.width());
    // Only the room below the label's top counts: 40 high from y 10, a label at y 20 has 30 left.
    if (height > room.height() - (label.y() - room.y())) {
        label.setWordWrap(false);
        return false;
    }
    label.resize(room.width(), std::max(height, label.height()));
    return true;
}

void setInSmallerFace(QWidget& widget, const QRect& room) {
    QFont font = widget.font();
    // pixelSize() is -1 for a font set in points; the size then steps in points, and so does the
    // lower bound.
    const bool inPixels = font.pixelSize() > 0;
    int size = inPixels ? font.pixelSize() : font.pointSize();
    while (!fitsWidth(widget, room) && size > kLeastFittedPixels) {
        --size;
        if (inPixels)
            font.setPixelSize(size);
        else
            font.setPointSize(size);
        widget.setFont(font);
    }
    // Widget 80 wide, room 100: a hint of 90 gives 90, one of 120 gives 100.
    widget.resize(std::min(room.width(), std::max(widget.width(), widget.sizeHint().width())),
                  widget.height());
}

} // namespace

void FitIntoRoom(QWidget& widget, const QRect& room) {
    const int needed = widget.sizeHint().width();
    if (needed <= widget.width() && widget.geometry().right() <= room.right())
        return;
    if (auto* label = qobject_cast<QLabel*>(&widget);
        label && !label->wordWrap() && !fitsWidth(widget, room))
        if (brokenIntoLines(*label, room))
            return;
    // A text that already fits the room keeps its face here; only the width changes.
    setInSmallerFace(widget, room);
}

} // namespace lumtaris
