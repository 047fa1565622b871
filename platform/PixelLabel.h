// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>
#include <QPixmap>

namespace lumtaris {

// A label showing a picture as its pixels are: on a scaled screen
// (QT_SCALE_FACTOR, the desktop's scaling) each picture pixel is magnified
// to a block of screen pixels with no smoothing, as the diagram and scene
// are. QLabel itself would resample the picture smoothly and blur it.
// With scaled contents the picture is first stretched to the label's size
// in the window's own pixels, as it is on an unscaled screen, and that
// stretched picture is then magnified in the same way.
class PixelLabel : public QLabel {
public:
    explicit PixelLabel(QWidget* parent = nullptr) : QLabel(parent) {}

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap stretched(const QPixmap& picture, QSize size);

    qint64 stretchedKey_ = 0;
    QPixmap stretched_;
};

} // namespace lumtaris
