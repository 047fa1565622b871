#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <initializer_list>

namespace lumtaris {

// The windowing platform's named colours.
namespace colors {
inline const QColor clBlack{0, 0, 0};
inline const QColor clWhite{255, 255, 255};
inline const QColor clGray{128, 128, 128};
inline const QColor clSilver{192, 192, 192};
inline const QColor clYellow{255, 255, 0};
inline const QColor clBlue{0, 0, 255};
inline const QColor clLime{0, 255, 0};
inline const QColor clRed{255, 0, 0};
inline const QColor clFuchsia{255, 0, 255};
} // namespace colors

enum class CopyMode { SrcCopy, SrcAnd, Whiteness };

struct Pen {
    QColor color = colors::clBlack;
    int width = 1;
};
struct Brush {
    QColor color = colors::clWhite;
};
struct Font {
    QString face = QStringLiteral("MS Sans Serif");
    int pointSize = 8;
    QColor color = colors::clBlack;
    bool bold = false;
    bool italic = false;
};

// Drawing on a 32-bit RGB image with the classic GDI rules and no
// antialiasing: bounding boxes exclude their right and bottom edges, lines do
// not paint their end point, texts are drawn opaque over the brush colour.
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
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    // Start and end point on the ellipse's outline; identical points draw the
    // whole outline. Nothing is filled.
    void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void TextOut(int x, int y, const QString& text);
    void FillRect(const QRect& rect); // brush only, right/bottom excluded
    // Copies source rect of `source` onto dest rect of this canvas by copyMode,
    // stretching when the sizes differ; rects exclude right and bottom edges.
    void CopyRect(const QRect& dest, const Canvas& source, const QRect& sourceRect);
    void CopyRect(const QRect& dest, const QImage& source, const QRect& sourceRect);

    QPoint penPos() const { return penPos_; }

private:
    QImage& image_;
    QPoint penPos_;
};

// A rectangle given by its corners (x1, y1)-(x2, y2), right and bottom excluded.
inline QRect BoxRect(int x1, int y1, int x2, int y2) {
    return QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1));
}

} // namespace lumtaris
