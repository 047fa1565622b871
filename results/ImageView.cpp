// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/ImageView.h"

#include <QPaintEvent>
#include <QPainter>

namespace lumtaris {

ImageView::ImageView(const QImage& picture, QWidget* parent) : QWidget(parent), picture_(picture) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(picture_.size());
}

void ImageView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.drawImage(event->rect().topLeft(), picture_, event->rect());
}

} // namespace lumtaris
