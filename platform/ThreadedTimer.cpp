// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ThreadedTimer.h"

namespace lumtaris {

ThreadedTimer::ThreadedTimer(QObject* parent) : QObject(parent) {
    timer_.setSingleShot(true);
    // Frames of the scene animation come every 5 ms; a coarse timer would
    // stretch them by up to a twentieth.
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &ThreadedTimer::tick);
}

void ThreadedTimer::SetEnabled(bool enabled) {
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    rearm();
}

void ThreadedTimer::SetInterval(std::uint16_t milliseconds) {
    if (milliseconds == interval_)
        return;
    interval_ = milliseconds;
    rearm();
}

void ThreadedTimer::rearm() {
    // A handler that changes the timer is followed by one rearm after it returns.
    if (inHandler_)
        return;
    if (enabled_ && interval_ != 0)
        timer_.start(interval_);
    else
        timer_.stop();
}

void ThreadedTimer::tick() {
    if (!enabled_ || interval_ == 0)
        return;
    // Without a handler the timer keeps waiting, so one assigned later ticks.
    if (OnTimer) {
        struct HandlerScope {
            bool& flag;
            explicit HandlerScope(bool& f) : flag(f) { flag = true; }
            ~HandlerScope() { flag = false; }
        } scope(inHandler_);
        // The handler may replace OnTimer; run the one that was set at the tick.
        const std::function<void()> handler = OnTimer;
        handler();
    }
    rearm();
}

} // namespace lumtaris
