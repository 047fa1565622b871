// SPDX-License-Identifier: GPL-3.0-or-later
// The pace of the automatic run: 100 ticks of "Automatik alle 50 ms" with a
// handler as long as a phase with its displays, the mean period against the
// interval. Wall time of a real event loop, so one iteration each.
#include "platform/ThreadedTimer.h"

#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <chrono>

namespace {

using namespace lumtaris;
using Clock = std::chrono::steady_clock;

constexpr int kTicks = 100;
constexpr std::uint16_t kInterval = 50;
// A phase with every display repainted costs 0.3 ms; a slow machine, or a
// shown table, several times that.
constexpr auto kHandlerWork = std::chrono::microseconds(1500);

void Work() {
    const Clock::time_point until = Clock::now() + kHandlerWork;
    while (Clock::now() < until) {
    }
}

void BM_AutomaticPace(benchmark::State& state) {
    for (auto _ : state) {
        ThreadedTimer timer;
        QEventLoop loop;
        int ticks = 0;
        Clock::time_point first;
        Clock::time_point last;
        timer.OnTimer = [&] {
            last = Clock::now();
            if (ticks++ == 0)
                first = last;
            Work();
            if (ticks == kTicks + 1) {
                timer.SetEnabled(false);
                loop.quit();
            }
        };
        timer.SetInterval(kInterval);
        timer.SetEnabled(true);
        loop.exec();
        const double mean =
            std::chrono::duration<double, std::milli>(last - first).count() / kTicks;
        state.counters["mean_period_ms"] = mean;
        state.counters["off_percent"] = (mean - kInterval) * 100.0 / kInterval;
    }
}
BENCHMARK(BM_AutomaticPace)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same with the wait armed only when the handler has returned, as the
// timer did before: the handler's time and the wake-up's delay add to every
// period.
void BM_AutomaticPaceArmedAfterHandler(benchmark::State& state) {
    for (auto _ : state) {
        QTimer timer;
        timer.setSingleShot(true);
        timer.setTimerType(Qt::PreciseTimer);
        QEventLoop loop;
        int ticks = 0;
        Clock::time_point first;
        Clock::time_point last;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            last = Clock::now();
            if (ticks++ == 0)
                first = last;
            Work();
            if (ticks == kTicks + 1)
                loop.quit();
            else
                timer.start(kInterval);
        });
        timer.start(kInterval);
        loop.exec();
        const double mean =
            std::chrono::duration<double, std::milli>(last - first).count() / kTicks;
        state.counters["mean_period_ms"] = mean;
        state.counters["off_percent"] = (mean - kInterval) * 100.0 / kInterval;
    }
}
BENCHMARK(BM_AutomaticPaceArmedAfterHandler)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
