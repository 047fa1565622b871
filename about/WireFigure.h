// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>

#include <array>
#include <cstdint>

namespace lumtaris {

class Canvas;

// The turning wire-frame figure of the information window: the letters "LUT"
// drawn as a front and a back outline, turning about the vertical axis, with
// a cube tumbling about two axes over them. One frame is drawn per call of
// DrawFrame, turned one degree further than the one before.
struct Vertex {
    float x = 0, y = 0, z = 0, w = 0;
};
using Matrix = std::array<std::array<float, 4>, 4>; // applied to row vectors

class WireFigure {
public:
    static constexpr int kVertexCount = 71;
    static constexpr int kSide = 250;      // Image2 is kSide x kSide
    static constexpr int kBackOffset = 40; // back outline record = front + 40
    static constexpr float kBackDepth = 0.3f;
    static constexpr std::uint16_t kLetterScale = 9;
    static constexpr std::uint16_t kCubeScale = 70;

    bool FigureRunning = false;
    std::array<Vertex, kVertexCount> FigureVertices{};
    std::array<Vertex, kVertexCount> ProjectedVertices{};
    float LetterAngle = 0, CubeAngle = 0; // degrees
    float LetterStep = 1, CubeStep = 1;
    std::uint16_t FigureScale = kLetterScale;
    std::uint16_t centreX = kSide / 2, centreY = kSide / 2;
    Matrix Rx{}, Ry{};

    void InitFigure(Canvas& canvas);
    void ClearFigure(Canvas& canvas);
    void LoadFigureVertices();
    void BuildFigureMatrices(float degrees);
    static Matrix MultiplyMatrices(const Matrix& a, const Matrix& b);
    void TransformVertex(int i, const Matrix& m);
    void DrawFigureEdge(Canvas& canvas, int i, int j);
    // Steps 1 to 6 of one pass of the figure loop.
    void DrawFrame(Canvas& canvas);

    // Screen point of ProjectedVertices[i] at the current FigureScale.
    QPoint ScreenPoint(int i) const;
};

} // namespace lumtaris
