// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ThreadedTimer.h"

#include <QElapsedTimer>
#include <QTest>
#include <QThread>

#include <vector>

using namespace lumtaris;

class ThreadedTimerTest : public QObject {
    Q_OBJECT

private slots:
    void silentUnlessEnabledWithInterval_data();
    void silentUnlessEnabledWithInterval();
    void ticksAboutTheIntervalApart();
    void handlerCanStopItself();
    void slowHandlerStretchesThePeriod();
    void ticksNeverNest();
    void handlerAssignedLaterTicks();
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
    QTest::qWait(60);
    QCOMPARE(ticks, 0);
}

void ThreadedTimerTest::ticksAboutTheIntervalApart() {
    ThreadedTimer timer;
    std::vector<qint64> times;
    QElapsedTimer clock;
    timer.OnTimer = [&] { times.push_back(clock.elapsed()); };
    timer.SetInterval(20);
    clock.start();
    timer.SetEnabled(true);
    QTRY_VERIFY_WITH_TIMEOUT(times.size() >= 5, 2000);
    timer.SetEnabled(false);
    const std::size_t count = times.size();
    QVERIFY(times.front() >= 19);
    for (std::size_t i = 1; i < count; ++i)
        QVERIFY2(times[i] - times[i - 1] >= 19, "ticks closer than the interval");
    QTest::qWait(60);
    QCOMPARE(times.size(), count);
}

void ThreadedTimerTest::handlerCanStopItself() {
    ThreadedTimer timer;
    int ticks = 0;
    timer.OnTimer = [&] {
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
    // handler, each wait starts when it returns.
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
    timer.OnTimer = [&] { ++ticks; };
    QTRY_VERIFY_WITH_TIMEOUT(ticks > 0, 2000);
    timer.SetEnabled(false);
}

QTEST_MAIN(ThreadedTimerTest)
#include "tst_threadedtimer.moc"
