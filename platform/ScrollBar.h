// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <QScrollBar>

namespace lumtaris {

// A scroll bar that repaints for a new value only when its look changes: the
// value table's bar spans up to a thousand rows over a few hundred pixels,
// and is moved by one row at every step of a run.
class ScrollBar : public QScrollBar {
public:
    explicit ScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // What a new value can change of the painted bar: the slider's place and
    // whether the bar stands at either end of its range.
    struct Look {
        QRect slider;
        bool atMinimum = false;
        bool atMaximum = false;
        bool operator==(const Look&) const = default;
    };
    Look look() const;

    Look painted_;
};

} // namespace lumtaris
