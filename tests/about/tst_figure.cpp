// SPDX-License-Identifier: GPL-3.0-or-later
// The wire figure of the information window, frame by frame.
#include "about/WireFigure.h"
#include "platform/Canvas.h"

#include <QTest>

#include <cmath>

using namespace lumtaris;

namespace {

const QRgb kLime = qRgb(0, 255, 0);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kWhite = qRgb(255, 255, 255);

struct Run {
    QImage image{WireFigure::kSide, WireFigure::kSide, QImage::Format_RGB32};
    WireFigure figure;
    Run() {
        image.fill(Qt::black);
        Canvas canvas(image);
        figure.InitFigure(canvas);
        figure.LoadFigureVertices();
        figure.FigureRunning = true;
    }
    // Draws frames until frame `n` (counted from 1) is on the image.
    void drawTo(int n) {
        Canvas canvas(image);
        for (int i = 0; i < n; ++i)
            figure.DrawFrame(canvas);
    }
};

QRect boundsOf(const QImage& image, QRgb colour) {
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

} // namespace

class TestFigure : public QObject {
    Q_OBJECT
private slots:
    void modelHasFrontBackAndCube();
    void firstFrameShowsLimeWordAndSquare();
    void outlinesSwapColoursAtNinetyAnd271_data();
    void outlinesSwapColoursAtNinetyAnd271();
    void edgeOnAtFrame91();
    void anglesWrapAfterAFullTurn();
    void cubeTurnsFirstAboutYThenAboutX();
};

void TestFigure::modelHasFrontBackAndCube() {
    WireFigure figure;
    figure.LoadFigureVertices();
    const auto& v = figure.FigureVertices;
    QCOMPARE(v[0].w, 1.0f);
    float minX = 99, maxX = -99, minY = 99, maxY = -99;
    for (int i = 1; i <= 23; ++i) {
        QCOMPARE(v[i].z, 0.0f);
        QCOMPARE(v[i].w, 1.0f);
        QCOMPARE(v[i].x, std::round(v[i].x)); // the integer grid
        QCOMPARE(v[i].y, std::round(v[i].y));
        QCOMPARE(v[i + 40].x, v[i].x);
        QCOMPARE(v[i + 40].y, v[i].y);
        QCOMPARE(v[i + 40].z, 0.3f);
        minX = std::min(minX, v[i].x);
        maxX = std::max(maxX, v[i].x);
        minY = std::min(minY, v[i].y);
        maxY = std::max(maxY, v[i].y);
    }
    QCOMPARE(minX, -5.0f);
    QCOMPARE(maxX, 6.0f);
    QCOMPARE(minY, -3.0f);
    QCOMPARE(maxY, 3.0f);
    QCOMPARE(v[25].x, -1.0f);
    QCOMPARE(v[25].y, -1.0f);
    QCOMPARE(v[25].z, -1.0f);
    QCOMPARE(v[31].x, 1.0f);
    QCOMPARE(v[31].y, 1.0f);
    QCOMPARE(v[31].z, 1.0f);
    QCOMPARE(v[40].w, 0.0f); // records not in the model stay zero
    QCOMPARE(v[70].w, 0.0f);
}

void TestFigure::firstFrameShowsLimeWordAndSquare() {
    Run run;
    QCOMPARE(run.figure.LetterAngle, 0.0f);
    QCOMPARE(boundsOf(run.image, kWhite), QRect(0, 0, 250, 250)); // ClearFigure
    run.drawTo(1);
    QCOMPARE(run.figure.LetterAngle, 1.0f);
    QCOMPARE(run.figure.CubeAngle, 1.0f);

    // Red front outlines under lime back ones in the same place: only lime shows.
    QVERIFY(boundsOf(run.image, kRed).isEmpty());
    const QRect word = boundsOf(run.image, kLime);
    // 99 x 54 pixels from (80, 98) to (179, 152), widened by the 6-pixel pen.
    QVERIFY2(word.left() >= 76 && word.left() <= 78, qPrintable(QString::number(word.left())));
    QVERIFY(word.right() >= 180 && word.right() <= 182);
    QVERIFY(word.top() >= 94 && word.top() <= 96);
    QVERIFY(word.bottom() >= 153 && word.bottom() <= 155);
    QCOMPARE(run.image.pixel(84, 98), kLime); // top of the L

    // The cube face-on: a square around the centre from (55, 55) to (195, 195),
    // drawn with a 3-pixel pen.
    QCOMPARE(boundsOf(run.image, kBlue), QRect(QPoint(54, 54), QPoint(196, 196)));
    for (int t : {55, 100, 125, 160, 195}) {
        QCOMPARE(run.image.pixel(55, t), kBlue);
        QCOMPARE(run.image.pixel(195, t), kBlue);
        QCOMPARE(run.image.pixel(t, 55), kBlue);
        QCOMPARE(run.image.pixel(t, 195), kBlue);
    }
    QCOMPARE(run.image.pixel(65, 125), kWhite);
    QCOMPARE(run.image.pixel(52, 125), kWhite);
}

void TestFigure::outlinesSwapColoursAtNinetyAnd271_data() {
    // Nearly edge-on the back outline lies a depth of 0.3 units beside the
    // front one; the rightmost stroke tells which outline is which colour.
    QTest::addColumn<int>("frame");
    QTest::addColumn<QRgb>("rightmost");
    QTest::addRow("frame 89, turned 88: front red") << 89 << kRed;
    QTest::addRow("frame 90, turned 89: front lime") << 90 << kLime;
    QTest::addRow("frame 270, turned 269: front lime, back red") << 270 << kRed;
    QTest::addRow("frame 271, turned 270: front red, back lime") << 271 << kLime;
}

void TestFigure::outlinesSwapColoursAtNinetyAnd271() {
    QFETCH(int, frame);
    QFETCH(QRgb, rightmost);
    Run run;
    run.drawTo(frame);
    const QRect lime = boundsOf(run.image, kLime);
    const QRect red = boundsOf(run.image, kRed);
    QVERIFY(!lime.isEmpty() && !red.isEmpty());
    if (rightmost == kLime)
        QVERIFY2(lime.right() > red.right(),
                 qPrintable(QStringLiteral("lime %1, red %2").arg(lime.right()).arg(red.right())));
    else
        QVERIFY2(red.right() > lime.right(),
                 qPrintable(QStringLiteral("lime %1, red %2").arg(lime.right()).arg(red.right())));
}

void TestFigure::edgeOnAtFrame91() {
    Run run;
    run.drawTo(91);
    const QRect strokes = boundsOf(run.image, kLime) | boundsOf(run.image, kRed);
    QVERIFY2(strokes.left() >= 117 && strokes.right() <= 130,
             qPrintable(QStringLiteral("%1..%2").arg(strokes.left()).arg(strokes.right())));
    QVERIFY(strokes.top() <= 96 && strokes.bottom() >= 153); // still the word's height
}

void TestFigure::anglesWrapAfterAFullTurn() {
    Run run;
    run.drawTo(359);
    QCOMPARE(run.figure.LetterAngle, 359.0f);
    run.drawTo(1);
    QCOMPARE(run.figure.LetterAngle, 0.0f);
    QCOMPARE(run.figure.CubeAngle, 0.0f);
    // Frame 361 is turned by 0 degrees again: the same picture as frame 1.
    Run first;
    first.drawTo(1);
    run.drawTo(1);
    QCOMPARE(run.image, first.image);
}

void TestFigure::cubeTurnsFirstAboutYThenAboutX() {
    WireFigure figure;
    figure.LoadFigureVertices();
    figure.BuildFigureMatrices(90);
    const Matrix m = WireFigure::MultiplyMatrices(figure.Ry, figure.Rx);
    figure.TransformVertex(26, m); // (-1, -1, 1)
    // About y by 90: (x, z) -> (-z, x) gives (-1, -1, -1); then about x by 90:
    // (y, z) -> (-z, y) gives (-1, 1, -1).
    const Vertex& p = figure.ProjectedVertices[26];
    QVERIFY(std::abs(p.x - -1) < 1e-6f);
    QVERIFY(std::abs(p.y - 1) < 1e-6f);
    QVERIFY(std::abs(p.z - -1) < 1e-6f);
    QCOMPARE(p.w, 1.0f);
}

QTEST_GUILESS_MAIN(TestFigure)
#include "tst_figure.moc"
