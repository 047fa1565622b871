// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Gauge.h"

#include <QPainter>

#include <algorithm>

namespace lumtaris {
namespace {

// The filled part of the bar's inner width.
int barWidthOf(int min, int max, int progress, int innerWidth) {
    const long long span = max - min;
    return span == 0 ? 0
                     : static_cast<int>(static_cast<long long>(progress - min) * innerWidth / span);
}

int innerWidthOf(const QWidget& gauge) {
    return gauge.rect().adjusted(1, 1, -1, -1).width();
}

// What the gauge's pixels depend on besides its size and colours.
struct Shown {
    int bar;
    int percent;
    bool operator==(const Shown&) const = default;
};

} // namespace

Gauge::Gauge(QWidget* parent) : QWidget(parent), back_(palette().color(QPalette::Button)) {}

// A long replay moves the progress by one phase of thousands at a time,
// which mostly changes neither the bar by a pixel nor the percentage: the
// gauge repaints only when one of them changes, also for a new range under
// an unchanged progress.
template <typename Change> void Gauge::changeShown(Change change) {
    auto shown = [this] {
        return Shown{barWidthOf(min_, max_, progress_, innerWidthOf(*this)), PercentDone()};
    };
    const Shown before = shown();
    change();
    progress_ = std::clamp(progress_, min_, max_);
    if (shown() != before)
        update();
}

void Gauge::SetMinValue(int value) {
    changeShown([&] {
        min_ = value;
        if (max_ < min_)
            max_ = min_;
    });
}

void Gauge::SetMaxValue(int value) {
    changeShown([&] {
        max_ = value;
        if (min_ > max_)
            min_ = max_;
    });
}

void Gauge::SetProgress(int value) {
    changeShown([&] { progress_ = value; });
}

void Gauge::SetForeColor(const QColor& color) {
    fore_ = color;
    update();
}

void Gauge::SetBackColor(const QColor& color) {
    back_ = color;
    update();
}

int Gauge::PercentDone() const {
    if (max_ == min_)
        return 0;
    return static_cast<int>(static_cast<long long>(progress_ - min_) * 100 / (max_ - min_));
}

QString Gauge::PercentText() const {
    return QString::number(PercentDone()) + QLatin1Char('%');
}

QSize Gauge::sizeHint() const {
    return QSize(100, 20);
}

void Gauge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect frame = rect();
    const QRect inner = frame.adjusted(1, 1, -1, -1);
    painter.fillRect(frame, palette().color(QPalette::Dark));
    painter.fillRect(inner, back_);

    const int barWidth = barWidthOf(min_, max_, progress_, inner.width());
    const QRect bar(inner.left(), inner.top(), barWidth, inner.height());
    painter.fillRect(bar, fore_);

    // The text takes the back colour where it lies on the bar and the bar
    // colour elsewhere, so that it stays readable at every percentage.
    const QString text = PercentText();
    painter.setFont(font());
    painter.save();
    painter.setClipRect(bar);
    painter.setPen(back_);
    painter.drawText(inner, Qt::AlignCenter, text);
    painter.restore();
    painter.setClipRect(
        QRect(bar.right() + 1, inner.top(), inner.width() - barWidth, inner.height()));
    painter.setPen(isEnabled() ? fore_ : palette().color(QPalette::Disabled, QPalette::WindowText));
    painter.drawText(inner, Qt::AlignCenter, text);
}

} // namespace lumtaris
