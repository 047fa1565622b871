// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTimer>
#include <QWidget>

#include <functional>

namespace lumtaris {

// The platform's up-down control: two stacked arrow buttons without a text
// field. An arrow click (or Up/Down while it has the focus) moves Position
// by Increment within Min..Max, without wrapping. Holding an arrow repeats.
// It is a Tab stop and shows the focus with a frame in the highlight colour.
class UpDown : public QWidget {
    Q_OBJECT
public:
    enum class Button { Next, Prev }; // up arrow, down arrow

    explicit UpDown(QWidget* parent = nullptr);

    int Min() const { return min_; }
    int Max() const { return max_; }
    int Position() const { return position_; }
    int Increment() const { return increment_; }
    // Position is kept within the bounds; setting it by program fires no event.
    void SetMin(int min);
    void SetMax(int max);
    void SetPosition(int position);
    void SetIncrement(int increment);

    // Asked before an arrow changes Position, with the position it would
    // take; returning false leaves Position as it is and fires no OnClick.
    std::function<bool(int newPosition)> OnChanging;
    // After an arrow press: Position already holds the new value. Fired for
    // every press, also when Position stood at its bound and did not move.
    std::function<void(Button button)> OnClick;

    // The same as pressing an arrow once.
    void Step(Button button);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QRect buttonRect(Button button) const;
    void repeatStep();

    int min_ = 0;
    int max_ = 100;
    int position_ = 0;
    int increment_ = 1;
    bool pressed_ = false;
    Button pressedButton_ = Button::Next;
    QTimer repeat_;
};

} // namespace lumtaris
