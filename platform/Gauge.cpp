#include "platform/Gauge.h"

#include <QPainter>

#include <algorithm>

namespace lumtaris {

Gauge::Gauge(QWidget* parent) : QWidget(parent), back_(palette().color(QPalette::Button)) {}

void Gauge::SetMinValue(int value) {
    min_ = value;
    if (max_ < min_)
        max_ = min_;
    SetProgress(progress_);
}

void Gauge::SetMaxValue(int value) {
    max_ = value;
    if (min_ > max_)
        min_ = max_;
    SetProgress(progress_);
}

void Gauge::SetProgress(int value) {
    const int clamped = std::clamp(value, min_, max_);
    if (clamped == progress_)
        return;
    progress_ = clamped;
    update();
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

    const long long span = max_ - min_;
    const int barWidth =
        span == 0
            ? 0
            : static_cast<int>(static_cast<long long>(progress_ - min_) * inner.width() / span);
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
