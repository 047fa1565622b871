// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/UpDown.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

namespace lumtaris {
namespace {

// Delays of the auto-repeat while an arrow is held, ms.
constexpr int kRepeatDelay = 400;
constexpr int kRepeatInterval = 100;
constexpr int kFocusFrameWidth = 2;

} // namespace

UpDown::UpDown(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::TabFocus);
    // The timer is not single-shot, so one start on a press keeps the steps coming until it is
    // stopped.
    connect(&repeat_, &QTimer::timeout, this, &UpDown::repeatStep);
}

// The bound set last wins and drags the other along, because std::clamp needs min_ <= max_. With
// 0..100, SetMin(150) gives the range 150..150 and moves Position to 150.
void UpDown::SetMin(int min) {
    min_ = min;
    if (max_ < min_)
        max_ = min_;
    SetPosition(position_);
}

void UpDown::SetMax(int max) {
    // Mirrors SetMin: with 0..100, SetMax(-5) gives -5..-5 and Position -5.
    max_ = max;
    if (min_ > max_)
        min_ = max_;
    SetPosition(position_);
}

void UpDown::SetPosition(int position) {
    position_ = std::clamp(position, min_, max_);
    update();
}

void UpDown::SetIncrement(int increment) {
    // Zero and negative increments become 1, so Next never moves down and Prev never up.
    increment_ = std::max(1, increment);
}

void UpDown::Step(Button button) {
    if (!isEnabled())
        return;
    // 64-bit sum so that an increment near the int range cannot overflow.
    const long long target = button == Button::Next
                                 ? static_cast<long long>(position_) + increment_
                                 : static_cast<long long>(position_) - increment_;
    // Both bounds are ints, so the clamped value fits an int again. At 98 with increment 5 and
    // maximum 100, the target 103 becomes 100, a shorter last step.
    const int next = static_cast<int>(std::clamp<long long>(target, min_, max_));
    if (OnChanging && !OnChanging(next))
        return;
    position_ = next;
    update();
    if (OnClick)
        OnClick(button);
}

QSize UpDown::sizeHint() const {
    return QSize(17, 22);
}

QRect UpDown::buttonRect(Button button) const {
    // The lower button takes the odd pixel: a height of 23 splits into 11 and 12, leaving no gap
    // between them.
    const int half = height() / 2;
    return button == Button::Next ? QRect(0, 0, width(), half)
                                  : QRect(0, half, width(), height() - half);
}

void UpDown::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    for (Button button : {Button::Next, Button::Prev}) {
        QStyleOptionButton panel;
        panel.initFrom(this);
        panel.rect = buttonRect(button);
        if (pressed_ && pressedButton_ == button)
            panel.state |= QStyle::State_Sunken;
        else
            panel.state |= QStyle::State_Raised;
        style()->drawPrimitive(QStyle::PE_PanelButtonBevel, &panel, &painter, this);

        QStyleOption arrow;
        arrow.initFrom(this);
        arrow.rect = panel.rect.adjusted(3, 2, -3, -2);
        style()->drawPrimitive(button == Button::Next ? QStyle::PE_IndicatorArrowUp
                                                      : QStyle::PE_IndicatorArrowDown,
                               &arrow, &painter, this);
    }
    // The arrows alone show no focus: Tab would seem to lose it here.
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), kFocusFrameWidth));
        painter.setBrush(Qt::NoBrush);
        // The 2-pixel pen is centred on its path, so an inset of 1 keeps the whole frame inside
        // the widget.
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}

void UpDown::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    pressed_ = true;
    // Whatever is not in the upper half counts as the lower arrow.
    pressedButton_ = buttonRect(Button::Next).contains(event->position().toPoint()) ? Button::Next
                                                                                    : Button::Prev;
    // The first step comes at once; the timer then waits the longer kRepeatDelay, so a short click
    // moves Position only once.
    Step(pressedButton_);
    repeat_.start(kRepeatDelay);
    update();
}

void UpDown::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        pressed_ = false;
        repeat_.stop();
        update();
    }
    QWidget::mouseReleaseEvent(event);
}

void UpDown::repeatStep() {
    if (!pressed_)
        return;
    // The first timeout ends the 400 ms delay; from here on the steps follow every 100 ms.
    repeat_.setInterval(kRepeatInterval);
    Step(pressedButton_);
}

void UpDown::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up:
        Step(Button::Next);
        break;
    case Qt::Key_Down:
        Step(Button::Prev);
        break;
    default:
        // Other keys go to the base class, which ignores them so that a parent can handle them.
        QWidget::keyPressEvent(event);
        break;
    }
}

void UpDown::changeEvent(QEvent* event) {
    // A disabled widget receives no mouse release, so the hold is ended here. Otherwise the timer
    // would run on and stepping would resume once the widget is enabled again.
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        pressed_ = false;
        repeat_.stop();
    }
    QWidget::changeEvent(event);
}

} // namespace lumtaris
