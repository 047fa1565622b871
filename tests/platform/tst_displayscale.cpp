// SPDX-License-Identifier: GPL-3.0-or-later
// The magnification: which offered scale a number stands for, which lower
// scale lets 800 x 600 window pixels fit a screen, and that a new start of
// the program gets the environment the user started it with.
#include "platform/DisplayScale.h"

#include <QTest>

using namespace lumtaris;

// Feeds plain numbers and sizes to the scale functions and compares the results, so no real screen
// takes part. The first three tests are driven by tables: the slot ending in _data fills the rows
// and its partner runs once for each. The last two tests change environment variables of the
// process itself and read them back after the scale has been applied.
class TestDisplayScale : public QObject {
    Q_OBJECT

private slots:
    void choice_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("choice");
        QTest::addRow("automatic") << 0 << 0;
        QTest::addRow("offered") << 125 << 125;
        // Rounds down to an offered scale, even though 200 is nearer.
        QTest::addRow("between two") << 199 << 150;
        QTest::addRow("below the smallest") << 60 << 100;
        QTest::addRow("above the largest") << 400 << 200;
        // A marker and not a percentage, so it must not be raised to 100 as 60 is.
        QTest::addRow("full screen") << 1 << 1;
    }
    void choice() {
        QFETCH(int, number);
        QFETCH(int, choice);
        QCOMPARE(ScaleChoice(number), choice);
    }

    void fitting_data() {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("fitting"); // 0: nothing to lower
        // 800 x 600 at 200 percent is exactly 1600 x 1200; an exact fit counts as fitting.
        QTest::addRow("200 percent on 1600 x 1200 fits") << QSize(1600, 1200) << 200 << 0;
        QTest::addRow("200 percent one pixel short") << QSize(1600, 1199) << 200 << 150;
        // 150 percent would need 1200 x 900, while 125 needs 1000 x 750.
        QTest::addRow("200 percent on 1024 x 768") << QSize(1024, 768) << 200 << 125;
        QTest::addRow("125 percent exactly on 1000 x 750") << QSize(1000, 750) << 125 << 0;
        QTest::addRow("150 percent on 1000 x 750") << QSize(1000, 750) << 150 << 125;
        QTest::addRow("the desktop's 200 percent on 1920 x 1080")
            << QSize(1920, 1080) << 200 << 150;
        QTest::addRow("125 percent on 800 x 600") << QSize(800, 600) << 125 << 100;
        // There is no scale below 100 to offer, so the result is empty.
        QTest::addRow("too small even at 100 percent") << QSize(1024, 599) << 100 << 0;
        QTest::addRow("too small at any scale") << QSize(640, 480) << 200 << 0;
    }
    void fitting() {
        QFETCH(QSize, screen);
        QFETCH(int, current);
        QFETCH(int, fitting);
        // An empty result becomes 0, as the table writes it.
        QCOMPARE(FittingScaleBelow(screen, current, QSize(800, 600)).value_or(0), fitting);
    }

    void fullScreen_data() {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("percent");
        QTest::addRow("1024 x 768") << QSize(1024, 768) << 128;
        // 1280 / 800 allows 160 percent, but 800 / 600 only 133.3; the smaller one counts, without
        // its fraction.
        QTest::addRow("1280 x 800, rounded down") << QSize(1280, 800) << 133;
        QTest::addRow("1920 x 1080, the height decides") << QSize(1920, 1080) << 180;
        QTest::addRow("800 x 600") << QSize(800, 600) << 100;
        // By size alone this would be 80 percent; the result does not go below 100.
        QTest::addRow("smaller than the window") << QSize(640, 480) << 100;
    }
    void fullScreen() {
        QFETCH(QSize, screen);
        QFETCH(int, percent);
        QCOMPARE(FullScreenPercent(screen, QSize(800, 600)), percent);
        // It fits, and one percent more would not.
        QVERIFY(percent == 100 || ScaleFits(screen, percent, QSize(800, 600)));
        QVERIFY(!ScaleFits(screen, percent + 1, QSize(800, 600)));
    }

    // The variables Qt scales by are set for this run only: a new start
    // (which reads the settings afresh) gets the user's own values back.
    void restartGetsTheUsersEnvironment() {
        // One variable has a value of the user's and the other has none, to cover both cases. Both
        // must be arranged before the scale is applied, which overwrites them.
        qputenv("QT_SCALE_FACTOR", "1.1");
        qunsetenv("QT_ENABLE_HIGHDPI_SCALING");
        ApplyScaleBeforeStart(150);
        QCOMPARE(qgetenv("QT_SCALE_FACTOR"), QByteArray("1.5"));
        QCOMPARE(qgetenv("QT_ENABLE_HIGHDPI_SCALING"), QByteArray("0"));

        const QProcessEnvironment restart = RestartEnvironment({{QStringLiteral("X"), "1"}});
        QCOMPARE(restart.value(QStringLiteral("QT_SCALE_FACTOR")), QStringLiteral("1.1"));
        // A variable the user had not set must be missing, not merely empty.
        QVERIFY(!restart.contains(QStringLiteral("QT_ENABLE_HIGHDPI_SCALING")));
        QCOMPARE(restart.value(QStringLiteral("X")), QStringLiteral("1"));
        QCOMPARE(restart.value(QStringLiteral("PATH")), qEnvironmentVariable("PATH"));
        QVERIFY(!restart.contains(QStringLiteral("QT_SCALE_FACTOR_ROUNDING_POLICY")));
    }

    void fractionsArePassedOnUnrounded() {
        ApplyScaleBeforeStart(128);
        QCOMPARE(qgetenv("QT_SCALE_FACTOR"), QByteArray("1.28"));
        // Keeps Qt from rounding 1.28 to a whole factor.
        QCOMPARE(qgetenv("QT_SCALE_FACTOR_ROUNDING_POLICY"), QByteArray("PassThrough"));
    }
};

QTEST_GUILESS_MAIN(TestDisplayScale)
#include "tst_displayscale.moc"
