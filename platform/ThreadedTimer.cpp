// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ThreadedTimer.h"

#include <algorithm>

namespace lumtaris {

using Clock = std::chrono::steady_clock;

Clock::time_point NextTickDue(Clock::time_point due, Clock::time_point now,
                              std::chrono::milliseconds interval) {
    const Clock::time_point next = due + interval;
    if (next > now || interval.count() <= 0)
        return next;
    // Whole periods past `next`, so that the phase is kept.
    const auto missed = (now - next) / interval + 1;
    return next + missed * interval;
}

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
    if (inHandler_) {
        changedInHandler_ = true;
        return;
    }
    if (enabled_ && interval_ != 0)
        armFor(Clock::now() + std::chrono::milliseconds(interval_));
    else
        timer_.stop();
}

void ThreadedTimer::armFor(Clock::time_point due) {
    due_ = due;
    // QTimer counts whole milliseconds: rounded up, a tick is never early.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(due - Clock::now());
    timer_.start(std::max(wait, std::chrono::milliseconds(0)));
}

void ThreadedTimer::tick() {
    if (!enabled_ || interval_ == 0)
        return;
    changedInHandler_ = false;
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
    if (changedInHandler_ || !enabled_ || interval_ == 0) {
        rearm();
        return;
    }
    armFor(NextTickDue(due_, Clock::now(), std::chrono::milliseconds(interval_)));
}

} // namespace lumtaris
