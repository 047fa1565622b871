// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ThreadedTimer.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThread>

#include <vector>

using namespace lumtaris;

// Runs a ThreadedTimer in the test's own event loop and records what its handler sees. The tests
// follow one pattern: locals captured by reference in OnTimer, then the interval, then enabling,
// then a wait that keeps processing events so that ticks can arrive. Some handlers stop the timer
// from inside themselves, and a fixed wait afterwards shows that no tick was left over. Deadlines
// are checked through NextDue() and the free function NextTickDue(), which need no tolerance for
// late arrival.
class ThreadedTimerTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name plus "_data" and runs it once per row.
    void silentUnlessEnabledWithInterval_data();
    void silentUnlessEnabledWithInterval();
    void ticksAboutTheIntervalApart();
    void handlerCanStopItself();
    void slowHandlerStretchesThePeriod();
    void ticksNeverNest();
    void handlerAssignedLaterTicks();
    void nextTickDue_data();
    void nextTickDue();
    void handlerTimeDoesNotLengthenThePeriod();
    void changeInHandlerStartsThePeriodAnew();
};

void ThreadedTimerTest::silentUnlessEnabledWithInterval_data() {
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("interval");
    QTest::addRow("created disabled") << false << 5;
    QTest::addRow("enabled, interval 0") << true << 0;
}

void ThreadedTimerTest::silentUnlessEnabledWithInterval() {
    QFETCH(bool, enabled);
    QFETCH(int, interval);
    ThreadedTimer timer;
    QVERIFY(!timer.Enabled());
    int ticks = 0;
    timer.OnTimer = [&] { ++ticks; };
    timer.SetInterval(static_cast<std::uint16_t>(interval));
    timer.SetEnabled(enabled);
    // Silence can only be shown by waiting: 60 ms would hold twelve ticks of the 5 ms row.
    QTest::qWait(60);
    QCOMPARE(ticks, 0);
}

void ThreadedTimerTest::ticksAboutTheIntervalApart() {
    ThreadedTimer timer;
    std::vector<qint64> times;
    QElapsedTimer clock;
    timer.OnTimer = [&] { times.push_back(clock.elapsed()); };
    timer.SetInterval(20);
    // Started before enabling, so a measured time can only be longer than the time since the
    // start, and the lower bound below holds.
    clock.start();
    timer.SetEnabled(true);
    QTRY_VERIFY_WITH_TIMEOUT(times.size() >= 5, 2000);
    timer.SetEnabled(false);
    const std::size_t count = times.size();
    // Tick n is due n intervals after the start; a late one does not push
    // the ones after it back (whole milliseconds: one less).
    for (std::size_t i = 0; i < count; ++i)
        QVERIFY2(times[i] >= qint64(20 * (i + 1)) - 1, "a tick came before its time");
    // Three more intervals, in which a tick still under way after disabling would change the size.
    QTest::qWait(60);
    QCOMPARE(times.size(), count);
}

void ThreadedTimerTest::handlerCanStopItself() {
    ThreadedTimer timer;
    int ticks = 0;
    timer.OnTimer = [&] {
        // A fourth tick would leave the count at 4, so the comparison after the wait would fail.
        if (++ticks == 3)
            timer.SetEnabled(false);
    };
    timer.SetInterval(5);
    timer.SetEnabled(true);
    QTRY_COMPARE_WITH_TIMEOUT(ticks, 3, 2000);
    QTest::qWait(50);
    QCOMPARE(ticks, 3);
    QVERIFY(!timer.Enabled());
}

void ThreadedTimerTest::slowHandlerStretchesThePeriod() {
    // 40 ms of work at a 5 ms interval: ticks are not queued behind the
    // handler, the ones it overran are dropped.
    ThreadedTimer timer;
    std::vector<qint64> ends;
    QElapsedTimer clock;
    clock.start();
    timer.OnTimer = [&] {
        QThread::msleep(40);
        ends.push_back(clock.elapsed());
        if (ends.size() == 3)
            timer.SetEnabled(false);
    };
    timer.SetInterval(5);
    timer.SetEnabled(true);
    QTRY_COMPARE_WITH_TIMEOUT(ends.size(), std::size_t(3), 2000);
    // A handler that starts at its due time and works 40 ms misses the ticks up to 40, so the next
    // is due at 45. The ends then lie 45 ms apart, less one for elapsed() cutting to whole
    // milliseconds.
    for (std::size_t i = 1; i < ends.size(); ++i)
        QVERIFY(ends[i] - ends[i - 1] >= 44);
    QTest::qWait(30);
    QCOMPARE(ends.size(), std::size_t(3));
}

void ThreadedTimerTest::ticksNeverNest() {
    // A handler that processes pending messages (as the replay loop does) is
    // not entered again by its own timer.
    ThreadedTimer timer;
    int depth = 0;
    int deepest = 0;
    int ticks = 0;
    timer.OnTimer = [&] {
        ++depth;
        deepest = std::max(deepest, depth);
        // Processes events inside the handler for about twenty periods of 1 ms; a nested tick
        // would raise deepest to 2.
        QTest::qWait(20);
        --depth;
        if (++ticks == 3)
            timer.SetEnabled(false);
    };
    timer.SetInterval(1);
    timer.SetEnabled(true);
    QTRY_COMPARE_WITH_TIMEOUT(ticks, 3, 2000);
    QCOMPARE(deepest, 1);
}

void ThreadedTimerTest::handlerAssignedLaterTicks() {
    ThreadedTimer timer;
    timer.SetInterval(5);
    timer.SetEnabled(true);
    int ticks = 0;
    // Set only after enabling, so the tick must look at OnTimer when it fires; a copy taken on
    // enabling would leave the count at 0.
    timer.OnTimer = [&] { ++ticks; };
    QTRY_VERIFY_WITH_TIMEOUT(ticks > 0, 2000);
    timer.SetEnabled(false);
}

// The expected value is the first multiple of the interval after the return: 49 gives 50, 50 gives
// 100, and 170 has passed 150 and gives 200.
void ThreadedTimerTest::nextTickDue_data() {
    // Milliseconds after the due time of the tick just handled.
    QTest::addColumn<int>("returned");
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("next");
    QTest::addRow("handler of 1.5 ms at 50 ms") << 2 << 50 << 50;
    QTest::addRow("returned just before the next") << 49 << 50 << 50;
    QTest::addRow("returned at the next: dropped") << 50 << 50 << 100;
    QTest::addRow("overran one period") << 51 << 50 << 100;
    QTest::addRow("overran three periods") << 170 << 50 << 200;
    QTest::addRow("animation frame") << 0 << 5 << 5;
}

void ThreadedTimerTest::nextTickDue() {
    QFETCH(int, returned);
    QFETCH(int, interval);
    QFETCH(int, next);
    using namespace std::chrono;
    // The starting point is arbitrary, since only the distance from it is compared.
    const steady_clock::time_point due = steady_clock::now();
    QCOMPARE(NextTickDue(due, due + milliseconds(returned), milliseconds(interval)) - due,
             steady_clock::duration(milliseconds(next)));
}

void ThreadedTimerTest::handlerTimeDoesNotLengthenThePeriod() {
    // 20 ms of work in each tick at 300 ms: the ticks stay 300 ms apart
    // from the moment the timer was enabled, and none comes early.
    using namespace std::chrono;
    ThreadedTimer timer;
    std::vector<steady_clock::time_point> dues;
    std::vector<steady_clock::time_point> arrivals;
    timer.OnTimer = [&] {
        // Taken before the sleep, so that the handler's own work does not count as lateness.
        arrivals.push_back(steady_clock::now());
        dues.push_back(timer.NextDue());
        QThread::msleep(20);
        if (dues.size() == 3)
            timer.SetEnabled(false);
    };
    timer.SetInterval(300);
    // Read before enabling, so the first due time cannot be less than 300 ms later; the upper
    // bound leaves 50 ms for a delay between the two calls.
    const steady_clock::time_point enabled = steady_clock::now();
    timer.SetEnabled(true);
    QTRY_COMPARE_WITH_TIMEOUT(dues.size(), std::size_t(3), 5000);
    QVERIFY(dues[0] - enabled >= milliseconds(300));
    QVERIFY(dues[0] - enabled < milliseconds(350));
    for (std::size_t i = 0; i < dues.size(); ++i) {
        QVERIFY2(arrivals[i] >= dues[i], "a tick came before its time");
        // Exact, because due times are calculated and not measured; adding the handler's work
        // would give 320 ms.
        if (i > 0)
            QCOMPARE(dues[i] - dues[i - 1], steady_clock::duration(milliseconds(300)));
    }
}

void ThreadedTimerTest::changeInHandlerStartsThePeriodAnew() {
    using namespace std::chrono;
    ThreadedTimer timer;
    steady_clock::time_point changed;
    steady_clock::time_point secondDue;
    int ticks = 0;
    timer.OnTimer = [&] {
        if (++ticks == 1) {
            // Separates the two possible starting points. With the first tick due at 30 ms and the
            // change at 50, counting from the due time gives 70, only 20 after the change, while
            // counting from the return gives at least 90.
            QThread::msleep(20);
            timer.SetInterval(40);
            changed = steady_clock::now();
        } else {
            secondDue = timer.NextDue();
            timer.SetEnabled(false);
        }
    };
    timer.SetInterval(30);
    timer.SetEnabled(true);
    QTRY_COMPARE_WITH_TIMEOUT(ticks, 2, 5000);
    // Counted from the handler's return, not from the first tick's due time.
    QVERIFY(secondDue - changed >= milliseconds(40));
}

QTEST_MAIN(ThreadedTimerTest)
#include "tst_threadedtimer.moc"
