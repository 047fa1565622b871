// SPDX-License-Identifier: GPL-3.0-or-later
// The phase pictures, probed at the pixels the geometry pins down.
#include "SceneFixture.h"
#include "scene/SceneWidget.h"

#include <QTest>

using namespace lumtaris;
using namespace lumtaris::colours;
using namespace lumtaris::testing;

namespace {

constexpr int kLeftCentre = 219;  // middle of a pipette at the left slot
constexpr int kRightCentre = 569; // and at the right slot

// Liquid seen through a wall keeps only blue: pure, or darkened by the AND.
bool isLiquid(QRgb c) {
    return qRed(c) == 0 && qGreen(c) == 0 && qBlue(c) >= 128;
}

// Non-white columns of `row` between x1 and x2 (inclusive): first and last.
std::pair<int, int> extent(const QImage& image, int row, int x1, int x2) {
    int first = -1, last = -1;
    for (int x = x1; x <= x2; ++x)
        if ((image.pixel(x, row) & 0xffffff) != 0xffffff) {
            if (first < 0)
                first = x;
            last = x;
        }
    return {first, last};
}

int width(const QImage& image, int row, int x1, int x2) {
    const auto [first, last] = extent(image, row, x1, x2);
    return first < 0 ? 0 : last - first + 1;
}

} // namespace

class ScenePictureTest : public QObject {
    Q_OBJECT

private slots:
    void fillHeight_data();
    void fillHeight();
    void zeroMaxVolumeDrawsNoLiquid();
    void overlayTint_data();
    void overlayTint();
    void tubPicture_data();
    void tubPicture();
    void tubWallsChangeOnlyWithTubPicture();
    void picturesMadeLateShowTheDrawingOfTheirTime();
    void pipettes_data();
    void pipettes();
    void liftedColumns();
    void streams_data();
    void streams();
    void startPicture_data();
    void startPicture();
    void caption();
    void widgetShowsThePicture();
};

void ScenePictureTest::fillHeight_data() {
    QTest::addColumn<double>("volume"); // ml in tub 1, largest volume 1000 ml
    QTest::addColumn<bool>("structure");
    QTest::addColumn<int>("height");
    QTest::addRow("at MaxVolume") << 1000.0 << false << 156;
    QTest::addRow("at MaxVolume, structure") << 1000.0 << true << 156;
    QTest::addRow("half") << 500.0 << false << 78;
    QTest::addRow("0.3 pixel shows as 1") << 1.923 << false << 1;
    QTest::addRow("0.9 pixel") << 5.77 << false << 1;
    QTest::addRow("1.4 pixels") << 8.974 << false << 1;
    QTest::addRow("1.6 pixels") << 10.256 << false << 2;
    QTest::addRow("empty") << 0.0 << false << 0;
    QTest::addRow("empty, structure") << 0.0 << true << 0;
}

void ScenePictureTest::fillHeight() {
    QFETCH(double, volume);
    QFETCH(bool, structure);
    QFETCH(int, height);
    SceneFixture f;
    f.options.GefaessStruktur = structure;
    f.scene.DrawTubPicture();
    f.setTubs(volume, 1000, 1000);
    f.paintPhase(2);
    QCOMPARE(f.scene.globals().TubFillPx1, height);
    QCOMPARE(f.scene.globals().TubFillPx2, 156);
    // The front face: `height` liquid rows ending at the bottom row 475,
    // under the black front edge of the surface.
    int rows = 0;
    while (isLiquid(f.pixel(100, 475 - rows)))
        ++rows;
    QCOMPARE(rows, height);
    QCOMPARE(f.pixel(100, 475 - height), Rgb(clBlack));
    if (height == 156)
        QCOMPARE(f.pixel(100, 319), Rgb(clBlack));
    if (height == 0) {
        // Only the floor: no liquid in front of it, silver behind the wall.
        for (int y = 320; y < 475; ++y)
            for (int x = 55; x < 285; x += 3)
                QVERIFY2(!isLiquid(f.pixel(x, y)),
                         qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        QCOMPARE(f.pixel(150, 450), Rgb(clSilver));
    }
}

void ScenePictureTest::zeroMaxVolumeDrawsNoLiquid() {
    SceneFixture f;
    f.setTubs(0, 0, 0);
    f.paintPhase(1);
    QCOMPARE(f.scene.globals().TubFillPx1, 0);
    QCOMPARE(f.scene.globals().TubFillPx2, 0);
    QCOMPARE(f.pixel(100, 475), Rgb(clBlack));
}

void ScenePictureTest::overlayTint_data() {
    QTest::addColumn<bool>("structure");
    QTest::addColumn<bool>("lightFromFront");
    QTest::addColumn<int>("front"); // blue of the liquid behind the front wall
    QTest::addColumn<int>("side");  // behind the right side wall
    QTest::addColumn<int>("floor"); // in front of the floor
    QTest::addRow("plain walls") << false << false << 255 << 255 << 192;
    QTest::addRow("plain walls, light from the front") << false << true << 255 << 255 << 192;
    QTest::addRow("structure") << true << false << 192 << 128 << 192;
    QTest::addRow("structure, light from the front") << true << true << 255 << 128 << 255;
}

void ScenePictureTest::overlayTint() {
    QFETCH(bool, structure);
    QFETCH(bool, lightFromFront);
    QFETCH(int, front);
    QFETCH(int, side);
    QFETCH(int, floor);
    SceneFixture f;
    f.options.GefaessStruktur = structure;
    f.options.LichtVonVorne = lightFromFront;
    f.scene.DrawTubPicture();
    f.setTubs(1000, 1000, 1000);
    f.paintPhase(3);
    for (int xt : {0, 350}) {
        QCOMPARE(f.pixel(xt + 100, 400), qRgb(0, 0, front) & 0xffffff);
        QCOMPARE(f.pixel(xt + 330, 360), qRgb(0, 0, side) & 0xffffff);
        QCOMPARE(f.pixel(xt + 150, 450), qRgb(0, 0, floor) & 0xffffff);
    }
}

void ScenePictureTest::tubPicture_data() {
    QTest::addColumn<bool>("structure");
    QTest::addColumn<bool>("lightFromFront");
    QTest::addColumn<QColor>("backWall");
    QTest::addColumn<QColor>("frontWall");
    QTest::addColumn<QColor>("sideWall");
    QTest::addColumn<QColor>("floor");
    QTest::addRow("plain") << false << false << clWhite << clWhite << clWhite << clSilver;
    QTest::addRow("plain, light from the front")
        << false << true << clWhite << clWhite << clWhite << clSilver;
    QTest::addRow("structure") << true << false << clWhite << clSilver << clGray << clSilver;
    QTest::addRow("structure, light from the front")
        << true << true << clSilver << clWhite << clGray << clWhite;
}

void ScenePictureTest::tubPicture() {
    QFETCH(bool, structure);
    QFETCH(bool, lightFromFront);
    QFETCH(QColor, backWall);
    QFETCH(QColor, frontWall);
    QFETCH(QColor, sideWall);
    QFETCH(QColor, floor);
    SceneFixture f;
    f.options.GefaessStruktur = structure;
    f.options.LichtVonVorne = lightFromFront;
    f.scene.DrawTubPicture();
    const QImage& tub = f.scene.Image3();
    auto at = [&tub](int x, int y) { return tub.pixel(x, y) & 0xffffff; };
    QCOMPARE(at(200, 260), Rgb(backWall)); // through the opening
    QCOMPARE(at(70, 350), Rgb(frontWall));
    QCOMPARE(at(330, 380), Rgb(sideWall));
    QCOMPARE(at(150, 450), Rgb(floor));
    // Grey edges, the tub only at the place of tub 1.
    QCOMPARE(at(290, 400), Rgb(clGray));
    QCOMPARE(at(130, 300), Rgb(clGray));
    QCOMPARE(at(400 + 70, 350), Rgb(clWhite));
    QCOMPARE(at(0, 0), Rgb(clWhite));
}

void ScenePictureTest::tubWallsChangeOnlyWithTubPicture() {
    SceneFixture f;
    f.options.GefaessStruktur = true;
    f.scene.DrawTubPicture();
    f.paintPhase(3);
    const QImage before = f.scene.Image2();
    const QImage tubBefore = f.scene.Image3();
    f.options.LichtVonVorne = true; // changed in the setup dialog, not confirmed
    f.paintPhase(3);
    QCOMPARE(f.scene.Image3(), tubBefore);
    QCOMPARE(f.scene.Image2(), before);
}

// The start's drawing waits until the pictures are first needed; what they
// show then is what they would have shown had it been done at once.
void ScenePictureTest::picturesMadeLateShowTheDrawingOfTheirTime() {
    SceneFixture atOnce;
    (void)atOnce.scene.Image2();
    SceneFixture late;
    for (SceneFixture* f : {&atOnce, &late}) {
        // Changed after the tub picture was asked for, and not drawn again.
        f->options.GefaessStruktur = true;
        f->options.LichtVonVorne = true;
        f->paintPhase(3);
    }
    QCOMPARE(late.scene.Image3(), atOnce.scene.Image3());
    QCOMPARE(late.scene.Image2(), atOnce.scene.Image2());
    QCOMPARE(late.scene.Image5(), atOnce.scene.Image5());
}

// Which pipette hangs where and how it ends at the top, by phase.
void ScenePictureTest::pipettes_data() {
    QTest::addColumn<int>("phase"); // 0: the start picture
    QTest::addColumn<bool>("animation");
    QTest::addColumn<int>("rs1");
    QTest::addColumn<int>("rs2");
    QTest::addColumn<int>("topRow");   // middle row of the upper ends
    QTest::addColumn<QColor>("left");  // middle of the upper end at the left slot
    QTest::addColumn<QColor>("right"); // and at the right slot
    QTest::addColumn<int>("leftWidth");
    QTest::addColumn<int>("rightWidth");
    const QColor open = clWhite;
    struct Radii {
        const char* name;
        int rs1, rs2, width1, width2;
    };
    const Radii radii[] = {
        {"RS1 > RS2", 50, 5, 50, 26}, {"RS1 < RS2", 20, 30, 26, 50}, {"RS1 = RS2", 30, 30, 50, 50}};
    for (const Radii& r : radii) {
        auto row = [&](const char* what, int phase, bool animation, int topRow, QColor left,
                       QColor right, bool swapped) {
            QTest::addRow("%s, %s", what, r.name)
                << phase << animation << r.rs1 << r.rs2 << topRow << left << right
                << (swapped ? r.width2 : r.width1) << (swapped ? r.width1 : r.width2);
        };
        row("start", 0, false, 30, open, open, false);
        row("start, animation", 0, true, 30, open, open, false);
        row("dipped, lids", 1, false, 255, clLime, clRed, false);
        row("dipped, open tops", 1, true, 255, open, open, false);
        row("lifted, swapped", 2, false, 30, clRed, clLime, true);
        row("lifted, not yet swapped", 2, true, 30, clLime, clRed, false);
        row("emptied", 3, false, 30, open, open, true);
        row("emptied, with lids", 3, true, 30, clRed, clLime, true);
    }
}

void ScenePictureTest::pipettes() {
    QFETCH(int, phase);
    QFETCH(bool, animation);
    QFETCH(int, rs1);
    QFETCH(int, rs2);
    QFETCH(int, topRow);
    QFETCH(QColor, left);
    QFETCH(QColor, right);
    QFETCH(int, leftWidth);
    QFETCH(int, rightWidth);
    SceneFixture f;
    f.options.Animation = animation;
    f.setRadii(rs1, rs2);
    if (phase == 0)
        f.paintStart();
    else
        f.paintPhase(phase);
    QCOMPARE(f.pixel(kLeftCentre, topRow), Rgb(left));
    QCOMPARE(f.pixel(kRightCentre, topRow), Rgb(right));
    const QImage& image = f.scene.Image2();
    QCOMPARE(width(image, topRow, 184, 254), leftWidth);
    QCOMPARE(width(image, topRow, 534, 604), rightWidth);
    // Nothing of a pipette at the other height.
    const int otherRow = topRow == 30 ? 255 : 30;
    QCOMPARE(f.pixel(kLeftCentre, otherRow), Rgb(clWhite));
    QCOMPARE(f.pixel(kRightCentre, otherRow), Rgb(clWhite));
}

void ScenePictureTest::liftedColumns() {
    // Each lifted pipette holds the column taken up in its tub at phase 1.
    SceneFixture f;
    f.setTubs(1000, 0, 1000);
    f.paintPhase(1);
    f.setTubs(600, 0, 1000); // the level after lifting
    f.paintPhase(2);
    QCOMPARE(f.scene.globals().PipetteFillPx1, 156);
    QCOMPARE(f.scene.globals().PipetteFillPx2, 0);
    // Pipette 1 now at the right slot, its column's surface reaching up to
    // row 44 (its black rim) below the lid's rows 20 to 39.
    QCOMPARE(f.pixel(kRightCentre, 44), Rgb(clBlack));
    QCOMPARE(f.pixel(kRightCentre, 46), Rgb(clBlue));
    QCOMPARE(f.pixel(kRightCentre, 42), Rgb(clWhite));
    QCOMPARE(f.pixel(kRightCentre, 30), Rgb(clLime));
    // Pipette 2, empty, at the left: a white lower end.
    QCOMPARE(f.pixel(kLeftCentre, 150), Rgb(clWhite));
    QCOMPARE(f.pixel(kLeftCentre, 212), Rgb(clWhite));
}

void ScenePictureTest::streams_data() {
    QTest::addColumn<bool>("animation");
    QTest::addColumn<double>("v1");
    QTest::addColumn<double>("v2");
    QTest::addColumn<int>("rs1");
    QTest::addColumn<int>("rs2");
    QTest::addColumn<int>("right"); // stream width below the pipette at the right slot
    QTest::addColumn<int>("left");
    constexpr int wide = 52, narrow = 38, none = 0;
    QTest::addRow("RS1 > RS2") << true << 600.0 << 400.0 << 50 << 45 << wide << narrow;
    QTest::addRow("RS1 = RS2") << true << 600.0 << 400.0 << 30 << 30 << wide << narrow;
    QTest::addRow("RS1 < RS2") << true << 600.0 << 400.0 << 20 << 30 << narrow << wide;
    QTest::addRow("tub 2 was empty") << true << 1000.0 << 0.0 << 50 << 45 << wide << none;
    QTest::addRow("tub 1 was empty") << true << 0.0 << 1000.0 << 20 << 45 << none << wide;
    QTest::addRow("animation off") << false << 600.0 << 400.0 << 50 << 45 << none << none;
}

void ScenePictureTest::streams() {
    QFETCH(bool, animation);
    QFETCH(double, v1);
    QFETCH(double, v2);
    QFETCH(int, rs1);
    QFETCH(int, rs2);
    QFETCH(int, right);
    QFETCH(int, left);
    SceneFixture f;
    f.options.Animation = animation;
    f.setRadii(rs1, rs2);
    f.setTubs(v1, v2, 1000);
    f.paintPhase(1);
    f.paintPhase(2);
    f.paintPhase(3);
    // Row 228 lies between the pipettes' lower ends and the tubs.
    const QImage& image = f.scene.Image2();
    QCOMPARE(width(image, 228, 480, 640), right);
    QCOMPARE(width(image, 228, 130, 290), left);
    if (right != 0) {
        const QRgb c = f.pixel(kRightCentre, 228);
        QVERIFY(qBlue(c) == 255 && qRed(c) < 255);
    }
}

void ScenePictureTest::startPicture_data() {
    QTest::addColumn<bool>("animation");
    QTest::addRow("animation off") << false;
    QTest::addRow("animation on") << true;
}

void ScenePictureTest::startPicture() {
    QFETCH(bool, animation);
    SceneFixture f;
    f.options.Animation = animation;
    f.setTubs(600, 400, 1000);
    f.state.RunHalted = true;
    f.state.NeedsInit = true;
    f.state.Phase = 3;
    f.state.StepNo = 0;
    f.scene.PaintScene(f.state, QStringLiteral("50"), QStringLiteral("4x5"));
    const struct {
        int x, y;
        QString text;
    } texts[] = {
        {332, 10, QStringLiteral("    Startsituation   ")},
        {330, 90, QStringLiteral("     Schritt-Nr.:0  ")},
        {20, 175, QStringLiteral("V1 =")},
        {20, 200, QStringLiteral("600,00 ml")},
        {630, 10, QStringLiteral("Radius = 4x5 mm")}, // written unchanged
        {650, 175, QStringLiteral("V2 =")},
        {650, 200, QStringLiteral("400,00 ml")},
        {20, 10, QStringLiteral("Radius = 50 mm")},
    };
    for (const auto& t : texts) {
        const QRect cell = TextCell(t.x, t.y, t.text);
        QCOMPARE(f.region(cell), TextAlone(t.x, t.y, t.text, clBlack).copy(cell));
    }
    // Empty pipettes over their own tubs; no lids, no streams, no animation.
    QCOMPARE(f.pixel(kLeftCentre, 30), Rgb(clWhite));
    QCOMPARE(f.pixel(kLeftCentre, 20), Rgb(clBlack));
    QCOMPARE(f.pixel(kRightCentre, 30), Rgb(clWhite));
    QCOMPARE(width(f.scene.Image2(), 228, 480, 640), 0);
    QVERIFY(!f.timer.Enabled());

    // The texts belong to the start picture only.
    f.paintPhase(1);
    const QRect cell = TextCell(332, 10, texts[0].text);
    QImage white(cell.size(), QImage::Format_RGB32);
    white.fill(clWhite);
    QCOMPARE(f.region(cell), white);
}

void ScenePictureTest::caption() {
    SceneFixture f;
    f.paintPhase(1);
    const QString text = QStringLiteral("      Eintauchen     ");
    f.scene.SceneCaption(clFuchsia, 330, 10, text);
    const QRect cell = TextCell(330, 10, text);
    QCOMPARE(f.region(cell), TextAlone(330, 10, text, clFuchsia).copy(cell));
}

void ScenePictureTest::widgetShowsThePicture() {
    SceneFixture f;
    SceneWidget widget(f.scene);
    QCOMPARE(widget.size(), QSize(780, 481));
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    f.paintPhase(2);
    QTest::qWait(20);
    const QImage shown = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.copy(0, 0, 780, 479), f.scene.Image2());
}

QTEST_MAIN(ScenePictureTest)
#include "tst_scenepicture.moc"
