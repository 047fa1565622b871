// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/ImageView.h"

#include <QPaintEvent>
#include <QPainter>

namespace lumtaris {

// Paints the exposed part of a picture that a callback fetches afresh at each paint, so no copy is
// kept; the first constructor captures a reference, so its picture must outlive the view.
ImageView::ImageView(const QImage& picture, QWidget* parent)
    : ImageView([&picture]() -> const QImage& { return picture; }, parent) {
    resize(picture.size());
}

ImageView::ImageView(std::function<const QImage&()> picture, QWidget* parent)
    : QWidget(parent), picture_(std::move(picture)) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ImageView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.drawImage(event->rect().topLeft(), picture(), event->rect());
}

} // namespace lumtaris
