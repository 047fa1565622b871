// SPDX-License-Identifier: GPL-3.0-or-later
#include "about/WireFigure.h"

#include "platform/Canvas.h"

#include <cmath>

namespace lumtaris {
namespace {

// Draws one frame of a turning wire figure from a single table of numbered records: front outline
// points, their copies kBackOffset further on, and cube corners in between. Each frame turns the
// stored FigureVertices afresh into ProjectedVertices, so rounding does not build up from frame to
// frame. Edges name two records and are drawn at the current FigureScale around the centre.
// InitFigure and LoadFigureVertices must both have run before the first DrawFrame.
struct Letter {
    int first, last; // records of the front outline, one closed polyline
};

// Block letters on the integer grid, x -5..6 and y -3..3: L, U and T, three
// units wide with a gap of one unit, each outline closed.
constexpr int kLetterOutline[][2] = {
    // L, records 1 to 6
    {-5, 3},
    {-4, 3},
    {-4, -2},
    {-2, -2},
    {-2, -3},
    {-5, -3},
    // U, records 7 to 14
    {-1, 3},
    {0, 3},
    {0, -2},
    {1, -2},
    {1, 3},
    {2, 3},
    {2, -3},
    {-1, -3},
    // T, records 15 to 22
    {3, 3},
    {6, 3},
    {6, 2},
    {5, 2},
    {5, -3},
    {4, -3},
    {4, 2},
    {3, 2}};
constexpr Letter kLetters[] = {{1, 6}, {7, 14}, {15, 22}};
// Record i takes row i - 1 of kLetterOutline, so record 23 lies past its 22 rows. Front records 1
// to 23 have their back copies at 41 to 63.
constexpr int kFirstFront = 1, kLastFront = 23; // 23 is a spare record at the origin

// The row order is fixed by kCubeEdges: row r becomes record 25 + r, so moving a row would join
// the wrong corners.
constexpr int kCubeCorners[8][3] = {{-1, -1, -1}, {-1, -1, 1}, {1, -1, 1}, {1, -1, -1},
                                    {-1, 1, -1},  {1, 1, -1},  {1, 1, 1},  {-1, 1, 1}};
// These records must stay in the gap between the front outline, which ends at 23, and the back
// one, which starts at 41.
constexpr int kFirstCube = 25, kLastCube = 32;
// Pairs of record numbers, not of corner rows. The two ends of each pair differ in one coordinate
// only, for example 25 (-1, -1, -1) and 26 (-1, -1, 1).
constexpr int kCubeEdges[12][2] = {{25, 26}, {26, 27}, {27, 28}, {28, 25}, {25, 29}, {29, 30},
                                   {30, 28}, {30, 31}, {31, 27}, {31, 32}, {32, 26}, {32, 29}};

constexpr int kLetterPenWidth = 6;
constexpr int kCubePenWidth = 3;

void drawOutlines(WireFigure& figure, Canvas& canvas, int offset) {
    for (const Letter& letter : kLetters) {
        for (int i = letter.first; i < letter.last; ++i)
            figure.DrawFigureEdge(canvas, i + offset, i + 1 + offset);
        // The loop stops at the last record, so the closing edge is drawn here: for L 6 to 1, or
        // 46 to 41 with the back offset.
        figure.DrawFigureEdge(canvas, letter.last + offset, letter.first + offset);
    }
}

} // namespace

void WireFigure::InitFigure(Canvas& canvas) {
    centreX = std::uint16_t(canvas.image().width() / 2);
    centreY = std::uint16_t(canvas.image().height() / 2);
    LetterAngle = 0;
    CubeAngle = 0;
    LetterStep = 1;
    CubeStep = 1;
    FigureRunning = false;
    ClearFigure(canvas);
}

void WireFigure::ClearFigure(Canvas& canvas) {
    canvas.brush.color = colours::clWhite;
    // Fills the fixed kSide square, whatever the size of the canvas image.
    canvas.FillRect(BoxRect(0, 0, kSide, kSide));
    canvas.pen.color = colours::clBlack;
}

void WireFigure::LoadFigureVertices() {
    // Cleared records have w = 0, which TransformVertex would divide by, so only records loaded
    // below may be transformed.
    FigureVertices.fill(Vertex{});
    FigureVertices[0] = {0, 0, 0, 1};
    for (int i = kFirstFront; i <= kLastFront; ++i) {
        Vertex front{0, 0, 0, 1};
        if (i - 1 < int(std::size(kLetterOutline)))
            front = {float(kLetterOutline[i - 1][0]), float(kLetterOutline[i - 1][1]), 0, 1};
        FigureVertices[i] = front;
        FigureVertices[i + kBackOffset] = {front.x, front.y, kBackDepth, 1};
    }
    for (int i = kFirstCube; i <= kLastCube; ++i) {
        const int* corner = kCubeCorners[i - kFirstCube];
        FigureVertices[i] = {float(corner[0]), float(corner[1]), float(corner[2]), 1};
    }
}

// Overwrites both Rx and Ry, so whatever needs the matrices of one angle must be transformed
// before the next call.
void WireFigure::BuildFigureMatrices(float degrees) {
    const long double radians = (long double)degrees * 3.14159265358979323846L * (1.0L / 180);
    const float c = float(std::cos(radians));
    const float s = float(std::sin(radians));
    Rx = {{{1, 0, 0, 0}, {0, c, s, 0}, {0, -s, c, 0}, {0, 0, 0, 1}}};
    Ry = {{{c, 0, s, 0}, {0, 1, 0, 0}, {-s, 0, c, 0}, {0, 0, 0, 1}}};
}

Matrix WireFigure::MultiplyMatrices(const Matrix& a, const Matrix& b) {
    Matrix product{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k)
                product[i][j] = product[i][j] + a[i][k] * b[k][j];
    return product;
}

// For a row vector the sum runs down column j of m. It is formed in long double and rounded to
// float once; the rotations used here leave w at 1.
void WireFigure::TransformVertex(int i, const Matrix& m) {
    const Vertex& v = FigureVertices[i];
    const float in[4] = {v.x, v.y, v.z, v.w};
    float out[4];
    for (int j = 0; j < 4; ++j)
        out[j] = float((long double)in[0] * m[0][j] + (long double)in[1] * m[1][j] +
                       (long double)in[2] * m[2][j] + (long double)in[3] * m[3][j]);
    ProjectedVertices[i] = {out[0] / out[3], out[1] / out[3], out[2] / out[3], 1};
}

// The depth z is ignored, so there is no perspective. Screen y grows downwards, hence the minus:
// at angle 0, scale 9 and centre 125, the point (-5, 3) lands on (80, 98).
QPoint WireFigure::ScreenPoint(int i) const {
    const Vertex& v = ProjectedVertices[i];
    // Rounded to the nearest integer, halves to the even neighbour.
    return QPoint(int(std::lrint(double(centreX) + double(FigureScale) * v.x)),
                  int(std::lrint(double(centreY) - double(FigureScale) * v.y)));
}

void WireFigure::DrawFigureEdge(Canvas& canvas, int i, int j) {
    const QPoint from = ScreenPoint(i), to = ScreenPoint(j);
    canvas.MoveTo(from.x(), from.y());
    canvas.LineTo(to.x(), to.y());
}

void WireFigure::DrawFrame(Canvas& canvas) {
    ClearFigure(canvas);

    BuildFigureMatrices(LetterAngle);
    for (int i = kFirstFront; i <= kLastFront; ++i) {
        TransformVertex(i, Ry);
        TransformVertex(i + kBackOffset, Ry);
    }

    BuildFigureMatrices(CubeAngle);
    // With row vectors the left matrix acts first: the cube turns about the y axis, then about the
    // x axis.
    const Matrix tumble = MultiplyMatrices(Ry, Rx);
    for (int i = kFirstCube; i <= kLastCube; ++i)
        TransformVertex(i, tumble);

    LetterAngle += LetterStep;
    CubeAngle += CubeStep;
    // One subtraction is enough for the step of 1 set by InitFigure: 359 + 1 gives 360, which
    // becomes 0.
    if (LetterAngle >= 360)
        LetterAngle -= 360;
    if (CubeAngle >= 360)
        CubeAngle -= 360;

    // The colour test reads the advanced angle while the outlines were turned
    // by the one before: the colours swap on the frame turned by 89 degrees
    // and swap back on the one turned by 270.
    const bool frontLime = LetterAngle >= 90 && LetterAngle <= 270;
    FigureScale = kLetterScale;
    canvas.pen.width = kLetterPenWidth;
    canvas.pen.color = frontLime ? colours::clLime : colours::clRed;
    drawOutlines(*this, canvas, 0);
    canvas.pen.color = frontLime ? colours::clRed : colours::clLime;
    // Drawn after the front, so it covers it where they meet. At angle 0 both outlines fall on the
    // same points and only the back colour shows.
    drawOutlines(*this, canvas, kBackOffset);

    // A cube corner is at most 70 times the root of 3, about 121 pixels, from the centre, so the
    // cube fits the 250 pixel square at every angle.
    FigureScale = kCubeScale;
    canvas.pen.color = colours::clBlue;
    canvas.pen.width = kCubePenWidth;
    for (const auto& edge : kCubeEdges)
        DrawFigureEdge(canvas, edge[0], edge[1]);
}

} // namespace lumtaris
