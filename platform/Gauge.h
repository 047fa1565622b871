// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QWidget>

namespace lumtaris {

// The platform's progress gauge: a horizontal bar filled from the left in
// ForeColor over BackColor, with the percentage done as text in the middle.
class Gauge : public QWidget {
    Q_OBJECT
public:
    explicit Gauge(QWidget* parent = nullptr);

    int MinValue() const { return min_; }
    int MaxValue() const { return max_; }
    int Progress() const { return progress_; }
    // Progress is kept within MinValue..MaxValue.
    void SetMinValue(int value);
    void SetMaxValue(int value);
    void SetProgress(int value);

    QColor ForeColor() const { return fore_; }
    QColor BackColor() const { return back_; }
    void SetForeColor(const QColor& color);
    void SetBackColor(const QColor& color);

    // Whole percent done, truncated; 0 while the range is empty.
    int PercentDone() const;
    QString PercentText() const; // "42%"

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Applies `change` to the range or the progress, keeps the progress in
    // the range and repaints when that changes what the gauge shows.
    template <typename Change> void changeShown(Change change);

    int min_ = 0;
    int max_ = 100;
    int progress_ = 0;
    QColor fore_{0, 0, 255};
    QColor back_;
};

} // namespace lumtaris
