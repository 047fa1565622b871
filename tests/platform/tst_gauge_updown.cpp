// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Gauge.h"
#include "platform/UpDown.h"

#include <QImage>
#include <QSignalSpy>
#include <QTest>

#include <vector>

using namespace lumtaris;

// Tests the gauge's arithmetic and drawing and the spin control's stepping, clamping and
// callbacks. Gauge is filled through its setters and judged by its progress, its text and the
// pixels of a grabbed image. UpDown is driven by simulated clicks and keys: the next position is
// offered to OnChanging, and a refusal there stops both the move and OnClick.
class GaugeUpDownTest : public QObject {
    Q_OBJECT

private slots:
    void gaugePercent_data();
    void gaugePercent();
    void gaugeDrawsBarAndText();
    void upDownClicks_data();
    void upDownClicks();
    void upDownKeys();
    void upDownChangingCanRefuse();
    void upDownBoundsKeepPosition();
};

void GaugeUpDownTest::gaugePercent_data() {
    QTest::addColumn<int>("max");
    QTest::addColumn<int>("progress");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QString>("text");
    QTest::addRow("start") << 78 << 0 << 0 << "0%";
    QTest::addRow("first phase of 78") << 78 << 1 << 1 << "1%";
    // 77 of 78 is 98.7 percent: the text is cut, not rounded, so 100% appears only when the work
    // is done.
    QTest::addRow("truncated") << 78 << 77 << 77 << "98%";
    QTest::addRow("done") << 78 << 78 << 78 << "100%";
    QTest::addRow("above max clamps") << 78 << 100 << 78 << "100%";
    QTest::addRow("below min clamps") << 78 << -5 << 0 << "0%";
    // A maximum of 0 must not lead to a division by zero; the text stays at 0%.
    QTest::addRow("empty range") << 0 << 0 << 0 << "0%";
    QTest::addRow("long replay") << 2997 << 1499 << 1499 << "50%";
}

void GaugeUpDownTest::gaugePercent() {
    QFETCH(int, max);
    QFETCH(int, progress);
    Gauge gauge;
    gauge.SetMaxValue(max);
    gauge.SetProgress(progress);
    QTEST(gauge.Progress(), "shown");
    QTEST(gauge.PercentText(), "text");
}

void GaugeUpDownTest::gaugeDrawsBarAndText() {
    Gauge gauge;
    gauge.resize(425, 49);
    gauge.SetForeColor(QColor(0, 0, 255));
    gauge.SetBackColor(QColor(240, 240, 240));
    gauge.SetMaxValue(4);
    gauge.SetProgress(1);
    const QImage image = gauge.grab().toImage();
    // A quarter of the inner width is blue, the rest the back colour; the
    // text sits in the middle.
    QCOMPARE(image.pixelColor(20, 5), QColor(0, 0, 255));
    QCOMPARE(image.pixelColor(400, 5), QColor(240, 240, 240));
    // The bar ends near x = 106, a quarter of 425, so 120 lies just past it and still left of the
    // text.
    QCOMPARE(image.pixelColor(120, 5), QColor(240, 240, 240));
    int textPixels = 0;
    // The strip around the middle (x = 212) begins well right of the bar, so a pixel that is not
    // the back colour belongs to the text.
    for (int x = 180; x < 245; ++x)
        for (int y = 10; y < 40; ++y)
            if (image.pixelColor(x, y) != QColor(240, 240, 240))
                ++textPixels;
    QVERIFY(textPixels > 20);
}

void GaugeUpDownTest::upDownClicks_data() {
    QTest::addColumn<bool>("up");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("expected");
    QTest::addRow("up") << true << 350 << 400;
    QTest::addRow("down") << false << 350 << 300;
    // 8980 + 50 would be 9030, so the step ends at 9000; likewise 80 - 50 = 30 is raised to 50 in
    // the next row.
    QTest::addRow("up stops at max") << true << 8980 << 9000;
    QTest::addRow("down stops at min") << false << 80 << 50;
}

void GaugeUpDownTest::upDownClicks() {
    QFETCH(bool, up);
    UpDown spin;
    spin.resize(17, 22);
    spin.SetMax(9000);
    spin.SetMin(50);
    spin.SetIncrement(50);
    QFETCH(int, start);
    spin.SetPosition(start);
    std::vector<UpDown::Button> clicks;
    spin.OnClick = [&](UpDown::Button b) { clicks.push_back(b); };
    // The control is 22 pixels high: y = 4 hits the upper button, y = 18 the lower.
    QTest::mouseClick(&spin, Qt::LeftButton, {}, QPoint(8, up ? 4 : 18));
    QTEST(spin.Position(), "expected");
    QCOMPARE(clicks.size(), std::size_t(1));
    QCOMPARE(clicks[0], up ? UpDown::Button::Next : UpDown::Button::Prev);
}

void GaugeUpDownTest::upDownKeys() {
    UpDown spin;
    spin.SetMax(100);
    spin.SetIncrement(10);
    spin.SetPosition(50);
    int clicks = 0;
    spin.OnClick = [&](UpDown::Button) { ++clicks; };
    QTest::keyClick(&spin, Qt::Key_Up);
    QCOMPARE(spin.Position(), 60);
    QTest::keyClick(&spin, Qt::Key_Down);
    QTest::keyClick(&spin, Qt::Key_Down);
    QCOMPARE(spin.Position(), 40);
    QCOMPARE(clicks, 3);
    spin.setEnabled(false);
    QTest::keyClick(&spin, Qt::Key_Up);
    QCOMPARE(spin.Position(), 40);
}

void GaugeUpDownTest::upDownChangingCanRefuse() {
    UpDown spin;
    spin.resize(17, 22);
    spin.SetMax(100);
    spin.SetIncrement(10);
    spin.SetPosition(50);
    // No step leads to -1, so a callback that never ran shows up in the comparison with 60.
    int asked = -1;
    int clicks = 0;
    spin.OnChanging = [&](int next) {
        asked = next;
        return false;
    };
    spin.OnClick = [&](UpDown::Button) { ++clicks; };
    QTest::mouseClick(&spin, Qt::LeftButton, {}, QPoint(8, 4));
    QCOMPARE(asked, 60);
    QCOMPARE(spin.Position(), 50);
    QCOMPARE(clicks, 0);
}

void GaugeUpDownTest::upDownBoundsKeepPosition() {
    UpDown spin;
    spin.SetMax(9000);
    spin.SetPosition(350);
    spin.SetMin(250); // the animation's lower bound raises a short interval
    spin.SetPosition(100);
    QCOMPARE(spin.Position(), 250);
    // A maximum below the minimum pulls the minimum and the position down with it, from 250 to
    // 200, so the range never turns inside out.
    spin.SetMax(200);
    QCOMPARE(spin.Position(), 200);
    QCOMPARE(spin.Min(), 200);
}

QTEST_MAIN(GaugeUpDownTest)
#include "tst_gauge_updown.moc"
