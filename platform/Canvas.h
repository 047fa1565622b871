// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Colours.h"
#include "platform/Fonts.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <initializer_list>
#include <vector>

namespace lumtaris {

enum class CopyMode { SrcCopy, SrcAnd, Whiteness };

struct Pen {
    QColor color = colours::clBlack;
    int width = 1;
};
struct Brush {
    QColor color = colours::clWhite;
};
struct Font {
    QString face = QString::fromLatin1(kDialogFace);
    int pointSize = 8;
    QColor color = colours::clBlack;
    bool bold = false;
    bool italic = false;
};

// Drawing on a 32-bit RGB image with the classic GDI rules and no
// antialiasing: bounding boxes exclude their right and bottom edges, lines do
// not paint their end point, texts are drawn opaque over the brush colour.
//
// Pixels are written directly, not through QPainter, so that every shape
// covers exactly the pixels these rules give (QPainter's outlines reach one
// pixel further right and down). A pen wider than one pixel is stamped as a
// square of its width centred on each outline pixel, and wide lines also
// paint their end point, as the platform's round-capped wide pens do.
// Drawing outside the image is clipped. The canvas keeps a reference: the
// image must outlive it and keep Format_RGB32 (the constructor converts).
class Canvas {
public:
    explicit Canvas(QImage& image);

    QImage& image() { return image_; }
    const QImage& image() const { return image_; }

    Pen pen;
    Brush brush;
    Font font;
    CopyMode copyMode = CopyMode::SrcCopy;

    void Rectangle(int x1, int y1, int x2, int y2);
    void Ellipse(int x1, int y1, int x2, int y2);
    void Polygon(std::initializer_list<QPoint> points);
    void Polygon(const std::vector<QPoint>& points);
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    // The part of the ellipse's outline (box x1..x4 as for Ellipse) running
    // counter-clockwise from the ray towards (x3, y3) to the ray towards
    // (x4, y4); identical rays draw the whole outline. Nothing is filled.
    void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    // The text cell (advance width x font height) is filled with the brush
    // colour first, so blanks erase what lies beneath.
    void TextOut(int x, int y, const QString& text);
    int TextWidth(const QString& text) const;
    int TextHeight(const QString& text) const;
    void FillRect(const QRect& rect); // brush only, right/bottom excluded
    // Copies source rect of `source` onto dest rect of this canvas by copyMode,
    // stretching when the sizes differ; rects exclude right and bottom edges
    // (build them with BoxRect). Shrinking ANDs the source pixels that fall
    // onto one destination pixel (the platform's default stretch mode).
    void CopyRect(const QRect& dest, const Canvas& source, const QRect& sourceRect);
    void CopyRect(const QRect& dest, const QImage& source, const QRect& sourceRect);

    QRgb Pixel(int x, int y) const; // 0 outside the image
    QPoint penPos() const { return penPos_; }
    // The bounding rectangle of what was drawn since the last call, within
    // the image (empty when nothing was), so that a widget showing the image
    // repaints just that part.
    QRect TakeChangedRect();

private:
    // Every drawing operation starts here: detaches the image once and keeps
    // its pixel pointer for the per-pixel helpers below.
    void begin();
    // Notes that pixels within `rect` (and the pen's reach around it) may
    // have changed.
    void touch(const QRect& rect, int penReach = 0);
    void fillSpan(int y, int x1, int x2, QRgb color); // x1..x2 inclusive, clipped
    void plotPen(int x, int y, QRgb color);
    void line(QPoint from, QPoint to, bool paintEnd, QRgb color);
    struct Span {
        int lo, hi; // inclusive; lo > hi for an empty row
    };
    static std::vector<Span> ellipseSpans(int width, int height);
    // Row j's interior: the pixels whose four neighbours all lie inside the
    // ellipse (none on the first and last rows); the rest of the row is its
    // outline.
    static Span interiorOf(const std::vector<Span>& spans, int j);

    QImage& image_;
    QPoint penPos_;
    QRect changed_;
    QRgb* bits_ = nullptr;
    qsizetype stride_ = 0; // pixels per row
    int width_ = 0;
    int height_ = 0;
};

// A rectangle given by its corners (x1, y1)-(x2, y2), right and bottom excluded.
inline QRect BoxRect(int x1, int y1, int x2, int y2) {
    return QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1));
}

// The platform's point size to the font's pixel height on a 96-dpi screen.
int PointsToPixels(int points);

} // namespace lumtaris
