// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <cstdint>
#include <functional>

namespace lumtaris {

// When the tick after one due at `due` is due, its handler having returned
// at `now`: one interval after `due`, so that the handler's own time does not
// lengthen the period; when the handler overran that, the ticks missed are
// dropped and the next comes at the next point of the period after `now`.
std::chrono::steady_clock::time_point NextTickDue(std::chrono::steady_clock::time_point due,
                                                  std::chrono::steady_clock::time_point now,
                                                  std::chrono::milliseconds interval);

// The platform's thread-driven timer, without the thread: ticks arrive on the
// user-interface thread one at a time, every interval from the moment it was
// enabled (NextTickDue), never two at once and never while its handler runs.
// It ticks only while enabled with a non-zero interval; changing either
// property, also from inside the handler, starts the period anew. Created
// disabled. The platform's thread priority has no counterpart here.
class ThreadedTimer : public QObject {
    Q_OBJECT

public:
    explicit ThreadedTimer(QObject* parent = nullptr);

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    std::uint16_t Interval() const { return interval_; } // ms
    void SetInterval(std::uint16_t milliseconds);

    std::function<void()> OnTimer;

    // When the next tick is due; meaningful while the timer runs.
    std::chrono::steady_clock::time_point NextDue() const { return due_; }

private:
    void rearm();
    void armFor(std::chrono::steady_clock::time_point due);
    void tick();

    QTimer timer_;
    bool enabled_ = false;
    bool inHandler_ = false;
    bool changedInHandler_ = false;
    std::chrono::steady_clock::time_point due_;
    std::uint16_t interval_ = 1000;
};

} // namespace lumtaris
