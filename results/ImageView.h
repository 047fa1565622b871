// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QWidget>

namespace lumtaris {

// Shows a picture that another object owns and draws into (the diagram's
// Image1, the scene's Image2) pixel for pixel at the widget's top-left
// corner, neither stretched nor sized to a new picture. The owner calls
// update() after drawing.
class ImageView : public QWidget {
public:
    ImageView(const QImage& picture, QWidget* parent = nullptr);

    const QImage& picture() const { return picture_; }
    QSize sizeHint() const override { return picture_.size(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QImage& picture_;
};

} // namespace lumtaris
