// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ScrollBar.h"

#include <QStyle>
#include <QStyleOptionSlider>

namespace lumtaris {

ScrollBar::ScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent) {}

ScrollBar::Look ScrollBar::look() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    return {
        style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
        value() == minimum(), value() == maximum()};
}

void ScrollBar::sliderChange(SliderChange change) {
    // Compared with what was painted last: a repaint still pending shows the
    // new value anyway.
    if (change == SliderValueChange && look() == painted_)
        return;
    QScrollBar::sliderChange(change);
}

void ScrollBar::paintEvent(QPaintEvent* event) {
    painted_ = look();
    QScrollBar::paintEvent(event);
}

} // namespace lumtaris
