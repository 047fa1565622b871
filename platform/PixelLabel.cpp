// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PixelLabel.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace lumtaris {

// Paints the label's pixmap through the style, first stretching it to the content area when scaled
// contents are on. The stretch is the costly smooth step, so its result is kept and reused by
// later repaints.
QPixmap PixelLabel::stretched(const QPixmap& picture, QSize size) {
    if (picture.size() == size)
        return picture;
    // The cache key changes with the pixmap's content, so a new picture of the same size is still
    // stretched afresh.
    if (stretchedKey_ != picture.cacheKey() || stretched_.size() != size) {
        stretched_ = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        stretchedKey_ = picture.cacheKey();
    }
    return stretched_;
}

void PixelLabel::paintEvent(QPaintEvent* event) {
    QPixmap shown = pixmap();
    if (shown.isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    QRect area = contentsRect();
    area.adjust(margin(), margin(), -margin(), -margin());
    if (hasScaledContents())
        shown = stretched(shown, area.size());
    if (!isEnabled()) {
        QStyleOption option;
        option.initFrom(this);
        shown = style()->generatedIconPixmap(QIcon::Disabled, shown, &option);
    }
    // The painter carries no smoothing hint, so the magnification to the
    // screen's pixels is nearest-neighbour.
    style()->drawItemPixmap(&painter, area, int(alignment()), shown);
}

} // namespace lumtaris
