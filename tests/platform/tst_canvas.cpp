// SPDX-License-Identifier: GPL-3.0-or-later
// Pixel-exact checks of the canvas rules on small images: every expected
// picture is a character map a reader can check against the rules by hand.
#include "platform/Canvas.h"

#include <QTest>

#include <map>

using namespace lumtaris;
using namespace lumtaris::colours;

namespace {

// Draws on small in-memory images through a canvas and compares the resulting pixels with expected
// ones. A test makes an image, wraps a canvas around it, sets pen, brush, font or copy mode, and
// draws; the canvas paints straight into the image, so the picture is then read from either of the
// two. Expected pictures are written as rows of characters, which this palette turns into pixels
// and back into text for the comparison. A colour used in a picture therefore needs an entry here.
// Tests share nothing but the palette and the helpers, since each builds its own images.
const std::map<char, QColor> kPalette = {
    {'.', clWhite},  {'#', clBlack},  {'r', clRed},  {'b', clBlue},
    {'s', clSilver}, {'y', clYellow}, {'g', clLime}, {'d', QColor(0, 0, 192)},
};

// RGB32 keeps no transparency, so every pixel is opaque. The fill is needed because a new QImage
// starts with undefined contents.
QImage blankImage(int width, int height, const QColor& color = clWhite) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// Rows of characters from kPalette, one string per image row.
QImage fromMap(const QStringList& rows) {
    // The first row sets the width, so there must be at least one row and the rows must be equally
    // long. A character that is not in the palette makes at() throw instead of painting a wrong
    // colour.
    QImage image(rows.front().size(), rows.size(), QImage::Format_RGB32);
    for (int y = 0; y < rows.size(); ++y)
        for (int x = 0; x < rows[y].size(); ++x)
            image.setPixel(x, y, kPalette.at(rows[y][x].toLatin1()).rgb());
    return image;
}

// Inverse of fromMap. Text is compared instead of images so that a failing test prints both
// pictures in readable form.
QString toMap(const QImage& image) {
    QString text;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Stays when no palette colour matches. The palette has no such key, so fromMap cannot
            // produce it and an unexpected colour never equals an expected picture.
            char c = '?';
            // The mask drops the top byte, the alpha value, and leaves only red, green and blue to
            // compare.
            for (const auto& [key, color] : kPalette)
                if ((image.pixel(x, y) & 0xffffff) == (color.rgb() & 0xffffff))
                    c = key;
            text += QLatin1Char(c);
        }
        text += QLatin1Char('\n');
    }
    return text;
}

// A macro, not a function, because QCOMPARE returns from the function it stands in: a mismatch has
// to end the test itself and report its line. Callers wrap the rows in QStringList({...}), whose
// round brackets keep the commas from splitting the macro argument.
#define COMPARE_MAP(image, rows) QCOMPARE(toMap(image), toMap(fromMap(rows)))

// Cuts off the alpha byte, as at() does, so that the results of the two can be compared directly.
QRgb rgb(const QColor& color) {
    return color.rgb() & 0xffffff;
}
QRgb at(const Canvas& canvas, int x, int y) {
    return canvas.Pixel(x, y) & 0xffffff;
}

} // namespace

// Qt Test runs each private slot as a test of its own, except that a slot ending in _data fills
// the table for the slot of the same name. A new test has to be declared here to be run.
class CanvasTest : public QObject {
    Q_OBJECT

private slots:
    void rectangleExcludesRightAndBottom();
    void rectangleCornersInEitherOrder_data();
    void rectangleCornersInEitherOrder();
    void emptyBoxesPaintNothing();
    void ellipseStaysInItsBox();
    void ellipseSmallShape();
    void arcWithEqualEndsIsTheWholeOutline();
    void polygonOutlinesAndFills();
    void flatPolygonIsALine();
    void linesLeaveTheirEndPoint();
    void widePenCoversItsWidth();
    void copyModes();
    void copyStretchesAndShrinks();
    void copyWithinOneImage();
    void textIsOpaqueAndUnsmoothed();
    void textFontSize();
    void drawingOutsideIsClipped();
};

void CanvasTest::rectangleExcludesRightAndBottom() {
    // Ten columns and nine rows larger than the rectangle, so that the first column and row beyond
    // it exist and can be checked.
    QImage image = blankImage(790, 490, clBlue);
    Canvas canvas(image);
    // Border and interior get the same colour, because only the extent matters here.
    canvas.pen.color = clWhite;
    canvas.brush.color = clWhite;
    // The second corner is exclusive: columns 0 to 779 and rows 0 to 480 are painted, while column
    // 780 and row 481 stay blue.
    canvas.Rectangle(0, 0, 780, 481);
    QCOMPARE(at(canvas, 779, 480), rgb(clWhite));
    QCOMPARE(at(canvas, 0, 0), rgb(clWhite));
    QCOMPARE(at(canvas, 400, 200), rgb(clWhite));
    for (int y = 0; y < 490; y += 7)
        QCOMPARE(at(canvas, 780, y), rgb(clBlue));
    for (int x = 0; x < 790; x += 7)
        QCOMPARE(at(canvas, x, 481), rgb(clBlue));
}

// The rows name the same box by different corners, so one expected picture serves them all.
void CanvasTest::rectangleCornersInEitherOrder_data() {
    QTest::addColumn<QRect>("corners"); // x1, y1, x2, y2 packed as left/top/right/bottom
    QTest::addRow("top-left first") << QRect(QPoint(1, 1), QPoint(6, 5));
    QTest::addRow("bottom-right first") << QRect(QPoint(6, 5), QPoint(1, 1));
    QTest::addRow("mixed") << QRect(QPoint(6, 1), QPoint(1, 5));
}

void CanvasTest::rectangleCornersInEitherOrder() {
    QFETCH(QRect, corners);
    QImage image = blankImage(8, 7);
    Canvas canvas(image);
    canvas.pen.color = clBlack;
    canvas.brush.color = clRed;
    // QRect stores its corners unnormalised; read them back as given.
    canvas.Rectangle(corners.left(), corners.top(), corners.right(), corners.bottom());
    // The box from 1,1 to 6,5 covers columns 1 to 5 and rows 1 to 4. The pen takes the outermost
    // ring of these, which leaves 3 x 2 pixels for the brush.
    COMPARE_MAP(image, QStringList({"........", ".#####..", ".#rrr#..", ".#rrr#..", ".#####..",
                                    "........", "........"}));
}

void CanvasTest::emptyBoxesPaintNothing() {
    QImage image = blankImage(6, 6);
    Canvas canvas(image);
    canvas.brush.color = clRed;
    // No width: from column 2 up to but not including column 2. The next two calls have no height.
    // Not even the border may appear.
    canvas.Rectangle(2, 1, 2, 5);
    canvas.Rectangle(1, 3, 5, 3);
    canvas.Ellipse(1, 3, 5, 3);
    QCOMPARE(image, blankImage(6, 6));
    // The smallest box that is not empty holds one pixel. It is all border, so it shows the black
    // pen and not the red brush.
    canvas.Rectangle(2, 2, 3, 3);
    QCOMPARE(at(canvas, 2, 2), rgb(clBlack));
    QCOMPARE(at(canvas, 3, 2), rgb(clWhite));
}

void CanvasTest::ellipseStaysInItsBox() {
    // The pipette's 50 x 20 ellipse: inside its box, touching all four sides,
    // symmetric, outlined in pen colour around a brush-coloured interior.
    QImage image = blankImage(60, 30);
    Canvas canvas(image);
    canvas.brush.color = clBlue;
    // The corners are given bottom-right first; the box is still columns 5 to 54 and rows 5 to 24.
    canvas.Ellipse(55, 25, 5, 5);
    bool touches[4] = {false, false, false, false};
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x) {
            const QRgb c = at(canvas, x, y);
            const bool inBox = x >= 5 && x < 55 && y >= 5 && y < 25;
            if (!inBox) {
                QCOMPARE(c, rgb(clWhite));
                continue;
            }
            // Mirror images add up to the sum of the outermost pixels: 5 + 54 = 59 across and 5 +
            // 24 = 29 down.
            QCOMPARE(c, at(canvas, 59 - x, y));
            QCOMPARE(c, at(canvas, x, 29 - y));
            // Notes which sides of the box have a painted pixel. Without this, an ellipse drawn
            // too small would still pass the checks for position and symmetry.
            if (c != rgb(clWhite)) {
                touches[0] |= x == 5;
                touches[1] |= x == 54;
                touches[2] |= y == 5;
                touches[3] |= y == 24;
            }
        }
    QVERIFY(touches[0] && touches[1] && touches[2] && touches[3]);
    QCOMPARE(at(canvas, 30, 15), rgb(clBlue));
    QCOMPARE(at(canvas, 5, 15), rgb(clBlack));
    QCOMPARE(at(canvas, 30, 5), rgb(clBlack));
    // The corner of the box lies outside the curve and keeps the background.
    QCOMPARE(at(canvas, 5, 5), rgb(clWhite));
}

void CanvasTest::ellipseSmallShape() {
    QImage image = blankImage(8, 6);
    Canvas canvas(image);
    canvas.brush.color = clRed;
    // Six columns by four rows: at this size the curve only cuts one pixel off each corner.
    canvas.Ellipse(1, 1, 7, 5);
    COMPARE_MAP(image, QStringList({"........", "..####..", ".#rrrr#.", ".#rrrr#.", "..####..",
                                    "........"}));
}

void CanvasTest::arcWithEqualEndsIsTheWholeOutline() {
    QImage outline = blankImage(60, 30, clSilver);
    Canvas ellipse(outline);
    // Filling the reference in the background colour leaves just its outline visible, so it can be
    // compared with an arc.
    ellipse.brush.color = clSilver;
    ellipse.Ellipse(5, 5, 55, 25);

    QImage image = blankImage(60, 30, clSilver);
    Canvas canvas(image);
    canvas.brush.color = clRed; // an arc fills nothing
    // Start and end are the same point, which stands for a full turn and not for an empty arc. The
    // point need not lie on the curve.
    canvas.Arc(5, 5, 55, 25, 100, 100, 100, 100);
    QCOMPARE(toMap(image), toMap(outline));

    // A quarter, counter-clockwise from the right to the top: only pixels of
    // the upper right part of the outline.
    QImage quarter = blankImage(60, 30, clSilver);
    Canvas part(quarter);
    // The centre is 30,15. The start point lies to its right and the end point above it, both
    // outside the box, so they give directions rather than points on the curve.
    part.Arc(5, 5, 55, 25, 60, 15, 30, 0);
    int painted = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x)
            if (at(part, x, y) == rgb(clBlack)) {
                ++painted;
                // The middle falls between two pixels, columns 29 and 30 and rows 14 and 15, so
                // the quarter may reach one pixel past the centre line.
                QVERIFY(x >= 29 && y <= 15);
                QCOMPARE(at(ellipse, x, y), rgb(clBlack));
            }
    // The checks above run only for black pixels and would pass if the arc painted nothing.
    QVERIFY(painted > 20);
}

void CanvasTest::polygonOutlinesAndFills() {
    QImage image = blankImage(8, 7);
    Canvas canvas(image);
    canvas.brush.color = clRed;
    // Unlike the far corner of Rectangle, the vertices themselves are painted: 5,4 is the last
    // pixel, and the picture equals that of Rectangle(1, 1, 6, 5). The outline closes by itself
    // from the last point to the first.
    canvas.Polygon({QPoint(1, 1), QPoint(5, 1), QPoint(5, 4), QPoint(1, 4)});
    COMPARE_MAP(image, QStringList({"........", ".#####..", ".#rrr#..", ".#rrr#..", ".#####..",
                                    "........", "........"}));

    // The tub's side face shape: a 45-degree parallelogram.
    QImage slanted = blankImage(8, 7);
    Canvas side(slanted);
    side.brush.color = clRed;
    side.Polygon({QPoint(1, 5), QPoint(4, 2), QPoint(4, 0), QPoint(1, 3)});
    COMPARE_MAP(slanted, QStringList({"....#...", "...##...", "..#r#...", ".#r#....", ".##.....",
                                      ".#......", "........"}));
}

void CanvasTest::flatPolygonIsALine() {
    // A liquid face of height 0 shrinks to a line over its whole width.
    QImage image = blankImage(10, 3);
    Canvas canvas(image);
    canvas.pen.color = clBlue;
    canvas.brush.color = clBlue;
    // Both ends are painted, columns 1 to 8, although the shape has no interior to fill.
    canvas.Polygon({QPoint(1, 1), QPoint(8, 1), QPoint(8, 1), QPoint(1, 1)});
    COMPARE_MAP(image, QStringList({"..........", ".bbbbbbbb.", ".........."}));
}

void CanvasTest::linesLeaveTheirEndPoint() {
    QImage image = blankImage(8, 8);
    Canvas canvas(image);
    canvas.MoveTo(1, 1);
    // Paints columns 1 to 4 and leaves out 5.
    canvas.LineTo(5, 1);
    canvas.MoveTo(1, 3);
    // Paints 1,3 then 2,4 and 3,5. The end point 4,6 stays unpainted but becomes the start of the
    // next line.
    canvas.LineTo(4, 6);
    canvas.LineTo(7, 6); // a path: its corner is painted by the second line
    canvas.MoveTo(7, 4);
    // Drawn upwards, the line leaves out its upper end: rows 4 to 1 are painted and row 0 is not.
    canvas.LineTo(7, 0);
    QCOMPARE(canvas.penPos(), QPoint(7, 0));
    COMPARE_MAP(image, QStringList({"........", ".####..#", ".......#", ".#.....#", "..#....#",
                                    "...#....", "....###.", "........"}));
}

void CanvasTest::widePenCoversItsWidth() {
    QImage image = blankImage(8, 6);
    Canvas canvas(image);
    canvas.pen.width = 2;
    canvas.MoveTo(2, 3);
    // As if a 2 x 2 square, reaching one pixel left of and above the position, moved from 2,3 to
    // 5,3: columns 1 to 5 and rows 2 to 3. So column 5 is painted here, which a line one pixel
    // wide would leave out.
    canvas.LineTo(5, 3);
    COMPARE_MAP(image, QStringList({"........", "........", ".#####..", ".#####..", "........",
                                    "........"}));
}

void CanvasTest::copyModes() {
    QImage sourceImage = blankImage(4, 4, clSilver);
    QImage image = blankImage(6, 6, clBlue);
    Canvas canvas(image);
    canvas.copyMode = CopyMode::SrcAnd;
    // AND works on each colour channel: silver 192,192,192 with blue 0,0,255 gives 0,0,192. Only
    // pixels 1 and 2 in each direction change.
    canvas.CopyRect(BoxRect(1, 1, 3, 3), sourceImage, BoxRect(0, 0, 2, 2));
    QCOMPARE(at(canvas, 1, 1), qRgb(0, 0, 192) & 0xffffff);
    QCOMPARE(at(canvas, 2, 2), qRgb(0, 0, 192) & 0xffffff);
    QCOMPARE(at(canvas, 3, 2), rgb(clBlue));
    QCOMPARE(at(canvas, 2, 3), rgb(clBlue));
    QCOMPARE(at(canvas, 0, 0), rgb(clBlue));

    // White is transparent under AND.
    canvas.CopyRect(BoxRect(0, 4, 6, 6), blankImage(6, 2), BoxRect(0, 0, 6, 2));
    QCOMPARE(at(canvas, 0, 5), rgb(clBlue));

    // A plain copy replaces what was there: silver stays silver on blue.
    canvas.copyMode = CopyMode::SrcCopy;
    canvas.CopyRect(BoxRect(4, 0, 6, 1), sourceImage, BoxRect(0, 0, 2, 1));
    QCOMPARE(at(canvas, 4, 0), rgb(clSilver));
    QCOMPARE(at(canvas, 5, 0), rgb(clSilver));
    QCOMPARE(at(canvas, 4, 1), rgb(clBlue));

    canvas.copyMode = CopyMode::Whiteness;
    // Whiteness fills the target and takes nothing from the source, so the canvas can name itself
    // as one.
    canvas.CopyRect(BoxRect(0, 0, 2, 6), canvas, BoxRect(0, 0, 2, 6));
    // Sums up all the copies: white covers columns 0 and 1, which leaves only column 2 of the AND
    // result and the silver pair at the top right.
    COMPARE_MAP(image, QStringList({"..bbss", "..dbbb", "..dbbb", "..bbbb", "..bbbb", "..bbbb"}));
}

void CanvasTest::copyStretchesAndShrinks() {
    const QImage source = fromMap({"rb", "yg"});
    QImage image = blankImage(5, 5);
    Canvas canvas(image);
    // Each source pixel becomes a 2 x 2 block.
    canvas.CopyRect(BoxRect(0, 0, 4, 4), source, BoxRect(0, 0, 2, 2));
    COMPARE_MAP(image, QStringList({"rrbb.", "rrbb.", "yygg.", "yygg.", "....."}));

    // Shrinking ANDs the pixels that fall together: red & yellow = red,
    // blue & lime = black.
    QImage small = blankImage(2, 2);
    Canvas shrink(small);
    shrink.CopyRect(BoxRect(0, 0, 2, 1), fromMap({"rybg"}), BoxRect(0, 0, 4, 1));
    COMPARE_MAP(small, QStringList({"r#", ".."}));
}

void CanvasTest::copyWithinOneImage() {
    QImage image = fromMap({"rby...."});
    Canvas canvas(image);
    // Source and target overlap. Copying pixel by pixel from the left would read pixels already
    // overwritten and smear the red into rrrr, so the source has to be read as it was before the
    // copy.
    canvas.CopyRect(BoxRect(1, 0, 4, 1), canvas, BoxRect(0, 0, 3, 1));
    COMPARE_MAP(image, QStringList({"rrby..."}));
}

void CanvasTest::textIsOpaqueAndUnsmoothed() {
    QImage image = blankImage(120, 40, clBlue);
    Canvas canvas(image);
    canvas.brush.color = clYellow;
    canvas.font.pointSize = 12;
    canvas.font.color = clRed;
    const QString text = QStringLiteral("Wanne 1");
    canvas.TextOut(3, 2, text);
    const int width = canvas.TextWidth(text);
    const int height = canvas.TextHeight(text);
    QVERIFY(width > 30);
    // Writing text moves the pen position right by the width of the text and leaves the row
    // unchanged.
    QCOMPARE(canvas.penPos(), QPoint(3 + width, 2));
    int red = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x) {
            const QRgb c = at(canvas, x, y);
            const bool inCell = x >= 3 && x < 3 + width && y >= 2 && y < 2 + height;
            if (!inCell) {
                QCOMPARE(c, rgb(clBlue));
                continue;
            }
            // Smoothed glyph edges would show mixtures of red and yellow; only the two pure
            // colours are allowed inside the cell.
            QVERIFY2(c == rgb(clYellow) || c == rgb(clRed), "a smoothed text pixel");
            red += c == rgb(clRed);
        }
    // Makes sure that glyphs were drawn at all and not just their background.
    QVERIFY(red > 40);
    QCOMPARE(at(canvas, 3, 2), rgb(clYellow));

    // Blanks erase what lies beneath.
    canvas.brush.color = clWhite;
    canvas.TextOut(3, 2, QStringLiteral("          "));
    // The cell is painted in the brush colour even where the text has no glyph pixels.
    QCOMPARE(at(canvas, 10, 10), rgb(clWhite));
    for (int y = 2; y < 2 + height; ++y)
        for (int x = 3; x < 3 + canvas.TextWidth(QStringLiteral("          ")); ++x)
            QCOMPARE(at(canvas, x, y), rgb(clWhite));
}

void CanvasTest::textFontSize() {
    // The values fit 96 pixels to 72 points, rounded to the nearest: 8 x 96 / 72 = 10.67 gives 11,
    // and 10 points, 13.33, give 13.
    QCOMPARE(PointsToPixels(8), 11);
    QCOMPARE(PointsToPixels(9), 12);
    QCOMPARE(PointsToPixels(10), 13);
    QCOMPARE(PointsToPixels(12), 16);
    QImage image = blankImage(10, 10);
    Canvas canvas(image);
    canvas.font.pointSize = 8;
    const int small = canvas.TextHeight(QStringLiteral("X"));
    canvas.font.pointSize = 12;
    const int large = canvas.TextHeight(QStringLiteral("X"));
    // A range, because the exact height depends on the font in use.
    QVERIFY2(large > small && large >= 16 && large <= 22, qPrintable(QString::number(large)));
}

void CanvasTest::drawingOutsideIsClipped() {
    // The scene image is 779 rows high while the painter clears 481.
    QImage image = blankImage(6, 4, clBlue);
    Canvas canvas(image);
    canvas.pen.color = clWhite;
    // From here on, shapes, lines, copies and text reach past the edges of the image. What they
    // paint is not compared; the calls have to return and leave the image at its size.
    canvas.Rectangle(-3, -3, 20, 20);
    canvas.Ellipse(-10, -10, 30, 30);
    canvas.Polygon({QPoint(-5, -5), QPoint(50, 2), QPoint(3, 60)});
    canvas.MoveTo(-100, 2);
    canvas.LineTo(100, 2);
    // Both boxes reach beyond their images, so source and target need clipping.
    canvas.CopyRect(BoxRect(-2, -2, 10, 10), blankImage(3, 3), BoxRect(-5, -5, 20, 20));
    canvas.TextOut(4, 2, QStringLiteral("abc"));
    QCOMPARE(image.size(), QSize(6, 4));
}

// Fonts need a GUI application object, which this macro creates before the tests run.
QTEST_MAIN(CanvasTest)
#include "tst_canvas.moc"
