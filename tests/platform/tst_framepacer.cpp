// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FramePacer.h"

#include <QElapsedTimer>
#include <QTest>

using namespace lumtaris;

// Checks that the pacer grants a frame on the first call, refuses another within the same frame
// time, and grants again once that time has passed or Reset was called.
class FramePacerTest : public QObject {
    Q_OBJECT

private slots:
    void oneFramePerScreenFrame();
    void resetShowsTheNextFrameAtOnce();
};

void FramePacerTest::oneFramePerScreenFrame() {
    FramePacer pacer;
    QVERIFY(pacer.FrameNanoseconds() > 0);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(pacer.FrameDue());
    const bool againAtOnce = pacer.FrameDue();
    // Only a machine that stalled for a whole frame in between may see it due.
    QVERIFY(!againAtOnce || clock.nsecsElapsed() >= pacer.FrameNanoseconds());
    // The division drops the fraction of a millisecond; the extra 5 ms make up for it.
    QTest::qWait(int(pacer.FrameNanoseconds() / 1000000) + 5);
    QVERIFY(pacer.FrameDue());
}

void FramePacerTest::resetShowsTheNextFrameAtOnce() {
    FramePacer pacer;
    QVERIFY(pacer.FrameDue());
    pacer.Reset();
    QVERIFY(pacer.FrameDue());
}

QTEST_MAIN(FramePacerTest)
#include "tst_framepacer.moc"
