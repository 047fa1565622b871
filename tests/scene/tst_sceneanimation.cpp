// SPDX-License-Identifier: GPL-3.0-or-later
// The three animation sequences, ticked by hand as the timer would.
#include "SceneFixture.h"

#include <QElapsedTimer>
#include <QTest>

using namespace lumtaris;
using namespace lumtaris::colours;
using namespace lumtaris::testing;

class SceneAnimationTest : public QObject {
    Q_OBJECT

private slots:
    void lidFlight();
    void lidFlightSmallLid();
    void swap();
    void lidRemoval();
    void lidRemovalWithOneEmptyPipette();
    void newPictureCutsSequenceOff();
    void resetStopsSequence_data();
    void resetStopsSequence();
    void playsOnTheTimer();

private:
    // The picture that a sequence must end on: the same phase without animation.
    static QImage stillPicture(int phase, double v1, double v2, int rs1, int rs2);
};

QImage SceneAnimationTest::stillPicture(int phase, double v1, double v2, int rs1, int rs2) {
    SceneFixture f;
    f.setRadii(rs1, rs2);
    f.setTubs(v1, v2, 1000);
    for (int p = 1; p <= phase; ++p)
        f.paintPhase(p);
    return f.scene.Image2();
}

void SceneAnimationTest::lidFlight() {
    SceneFixture f;
    f.options.Animation = true;
    f.options.DeckelFlugTimer = 30;
    f.options.StechheberTauschTimer = 40;
    f.options.DeckelAufloesTimer = 50;
    f.paintPhase(1);
    QVERIFY(f.timer.Enabled());
    QCOMPARE(f.timer.Interval(), std::uint16_t(30));
    QCOMPARE(f.scene.globals().AnimX, 150);
    QCOMPARE(f.scene.globals().AnimY, 150);

    // First frame: the lids come in from above the outer sides.
    f.ticks(1);
    QCOMPARE(f.pixel(69, 105), Rgb(clLime));
    QCOMPARE(f.pixel(719, 105), Rgb(clRed));
    f.ticks(1);
    QCOMPARE(f.pixel(69, 105), Rgb(clWhite)); // erased at the next frame
    QCOMPARE(f.pixel(99, 135), Rgb(clLime));
    QCOMPARE(f.pixel(689, 135), Rgb(clRed));

    f.ticks(3);
    QVERIFY(f.timer.Enabled());
    f.ticks(1);
    QVERIFY(!f.timer.Enabled());
    QCOMPARE(f.scene.globals().AnimX, -30);
    // The last frame closes the tops: the picture without animation.
    QCOMPARE(f.scene.Image2(), stillPicture(1, 600, 400, 50, 45));
}

void SceneAnimationTest::lidFlightSmallLid() {
    SceneFixture f;
    f.options.Animation = true;
    f.setRadii(50, 5);
    f.paintPhase(1);
    f.ticks(6);
    // Pipette 2's lid, 26 x 12, on its top at (556, 249).
    int left = 800, right = -1, top = 800, bottom = -1;
    for (int y = 230; y < 280; ++y)
        for (int x = 530; x < 620; ++x)
            if (f.pixel(x, y) == Rgb(clRed)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    // The black rim around the red fill completes the 26 x 12 box.
    QCOMPARE(f.pixel(left - 1, (top + bottom) / 2), Rgb(clBlack));
    QCOMPARE(f.pixel(right + 1, (top + bottom) / 2), Rgb(clBlack));
    QCOMPARE(right - left + 3, 26);
    QCOMPARE(bottom - top + 3, 12);
    QCOMPARE(left - 1, 556);
    QCOMPARE(top - 1, 249);
}

void SceneAnimationTest::swap() {
    SceneFixture f;
    f.options.Animation = true;
    f.options.StechheberTauschTimer = 40;
    f.paintPhase(1);
    f.paintPhase(2);
    QCOMPARE(f.timer.Interval(), std::uint16_t(40));
    QCOMPARE(f.scene.globals().AnimX, 0);

    f.ticks(3); // s = 150
    QCOMPARE(f.pixel(219 + 150, 30), Rgb(clLime));
    QCOMPARE(f.pixel(569 - 150, 30), Rgb(clRed));
    QCOMPARE(f.pixel(219, 30), Rgb(clWhite));
    QCOMPARE(f.pixel(569, 30), Rgb(clWhite));

    const QString lifted = QStringLiteral("     Nach Anheben    ");
    const QString swapped = QStringLiteral("     und Vertauschen  ");
    const QString step = QStringLiteral("     Schritt-Nr.:1  ");
    f.ticks(3);
    QVERIFY(f.timer.Enabled());
    QCOMPARE(f.pixel(380, 20), Rgb(clWhite)); // no captions yet
    f.ticks(1);
    QVERIFY(!f.timer.Enabled());
    QCOMPARE(f.scene.globals().AnimX, 350);

    // Exchanged, with the captions that the still picture gets from the
    // phase sequence.
    SceneFixture still;
    still.setTubs(600, 400, 1000);
    still.paintPhase(1);
    still.paintPhase(2);
    still.scene.SceneCaption(clFuchsia, 325, 10, lifted);
    still.scene.SceneCaption(clFuchsia, 318, 40, swapped);
    still.scene.SceneCaption(clFuchsia, 330, 90, step);
    QCOMPARE(f.scene.Image2(), still.scene.Image2());
}

void SceneAnimationTest::lidRemoval() {
    SceneFixture f;
    f.options.Animation = true;
    f.options.DeckelAufloesTimer = 50;
    f.paintPhase(1);
    f.paintPhase(2);
    f.paintPhase(3);
    QCOMPARE(f.timer.Interval(), std::uint16_t(50));
    QVERIFY(f.pixel(569, 228) != Rgb(clWhite));
    QVERIFY(f.pixel(219, 228) != Rgb(clWhite));

    f.ticks(2); // a = 52: the lids have left the tops, which stay open
    QCOMPARE(f.pixel(569, 20), Rgb(clBlack));
    QCOMPARE(f.pixel(569, 30), Rgb(clWhite));
    QCOMPARE(f.pixel(219, 24), Rgb(clBlack)); // the smaller pipette 2
    QCOMPARE(f.pixel(219, 30), Rgb(clWhite));
    QCOMPARE(f.pixel(569 + 52, 40), Rgb(clLime));
    QCOMPARE(f.pixel(219 - 52, 40), Rgb(clRed));

    f.ticks(4);
    QVERIFY(f.timer.Enabled());
    QVERIFY(f.pixel(569, 228) != Rgb(clWhite)); // streams until the end
    f.ticks(1);
    QVERIFY(!f.timer.Enabled());
    QCOMPARE(f.scene.globals().AnimX, 364);
    QCOMPARE(f.scene.Image2(), stillPicture(3, 600, 400, 50, 45));
}

void SceneAnimationTest::lidRemovalWithOneEmptyPipette() {
    SceneFixture f;
    f.options.Animation = true;
    f.setTubs(1000, 0, 1000);
    f.paintPhase(1);
    f.paintPhase(2);
    f.paintPhase(3);
    QCOMPARE(f.pixel(219, 228), Rgb(clWhite));
    f.ticks(7);
    QCOMPARE(f.scene.Image2(), stillPicture(3, 1000, 0, 50, 45));
}

void SceneAnimationTest::newPictureCutsSequenceOff() {
    // A step during the swap: the phase-3 picture replaces everything and
    // its own sequence runs from its start values.
    SceneFixture f;
    f.options.Animation = true;
    f.options.StechheberTauschTimer = 40;
    f.options.DeckelAufloesTimer = 50;
    f.paintPhase(1);
    f.paintPhase(2);
    f.ticks(3);
    f.paintPhase(3);
    QVERIFY(f.timer.Enabled());
    QCOMPARE(f.timer.Interval(), std::uint16_t(50));
    QCOMPARE(f.scene.globals().AnimX, 0);
    QCOMPARE(f.scene.globals().AnimY, 0);
    f.ticks(7);
    QVERIFY(!f.timer.Enabled());
    QCOMPARE(f.scene.Image2(), stillPicture(3, 600, 400, 50, 45));
}

void SceneAnimationTest::resetStopsSequence_data() {
    QTest::addColumn<int>("phase");
    QTest::addColumn<int>("ticksBefore");
    QTest::addRow("during the lid flight") << 1 << 2;
    QTest::addRow("during the swap") << 2 << 3;
    QTest::addRow("during the lid removal") << 3 << 4;
}

void SceneAnimationTest::resetStopsSequence() {
    QFETCH(int, phase);
    QFETCH(int, ticksBefore);
    SceneFixture f;
    f.options.Animation = true;
    for (int p = 1; p <= phase; ++p)
        f.paintPhase(p);
    f.ticks(ticksBefore);
    QVERIFY(f.timer.Enabled());
    f.paintStart(); // abort, restart or a changed parameter prepares the run anew
    QVERIFY(!f.timer.Enabled());

    // The animation switched off in the setup dialog ends a sequence too.
    f.paintPhase(phase);
    QVERIFY(f.timer.Enabled());
    f.options.Animation = false;
    f.paintPhase(phase);
    QVERIFY(!f.timer.Enabled());
}

void SceneAnimationTest::playsOnTheTimer() {
    SceneFixture f;
    f.options.Animation = true;
    f.options.DeckelFlugTimer = 30;
    int ticks = 0;
    f.timer.OnTimer = [&] {
        ++ticks;
        f.scene.ThreadedTimer2Timer();
    };
    QElapsedTimer clock;
    clock.start();
    f.paintPhase(1);
    QTRY_VERIFY_WITH_TIMEOUT(!f.timer.Enabled(), 3000);
    QCOMPARE(ticks, 6);
    QVERIFY(clock.elapsed() >= 170);
    QTest::qWait(80);
    QCOMPARE(ticks, 6);
    QCOMPARE(f.scene.Image2(), stillPicture(1, 600, 400, 50, 45));
}

QTEST_MAIN(SceneAnimationTest)
#include "tst_sceneanimation.moc"
