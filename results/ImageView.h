// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QWidget>

#include <functional>

namespace lumtaris {

// Shows a picture that another object owns and draws into (the diagram's
// Image1, the scene's Image2) pixel for pixel at the widget's top-left
// corner, neither stretched nor sized to a new picture. The owner calls
// update() after drawing.
class ImageView : public QWidget {
public:
    // Sized to the picture.
    ImageView(const QImage& picture, QWidget* parent = nullptr);
    // The picture asked for only when it is painted or its size is wanted,
    // so that its owner may make it late; the owner sizes the view.
    ImageView(std::function<const QImage&()> picture, QWidget* parent = nullptr);

    const QImage& picture() const { return picture_(); }
    QSize sizeHint() const override { return picture().size(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<const QImage&()> picture_;
};

} // namespace lumtaris
