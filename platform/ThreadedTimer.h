// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>

namespace lumtaris {

// The platform's thread-driven timer, without the thread: ticks arrive on the
// user-interface thread one at a time, the next wait starting only when the
// handler has returned, so a slow handler lengthens the period instead of
// queuing ticks. It ticks only while enabled with a non-zero interval;
// changing either property restarts the wait. Created disabled. The
// platform's thread priority has no counterpart here.
class ThreadedTimer : public QObject {
    Q_OBJECT

public:
    explicit ThreadedTimer(QObject* parent = nullptr);

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    std::uint16_t Interval() const { return interval_; } // ms
    void SetInterval(std::uint16_t milliseconds);

    std::function<void()> OnTimer;

private:
    void rearm();
    void tick();

    QTimer timer_;
    bool enabled_ = false;
    bool inHandler_ = false;
    std::uint16_t interval_ = 1000;
};

} // namespace lumtaris
