// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Canvas.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QPainter>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <numbers>
#include <unordered_map>
#include <utility>

namespace lumtaris {

namespace {

QRgb rgbOf(const QColor& color) {
    return 0xff000000u | (color.rgb() & 0x00ffffffu);
}

// Fills `count` pixels with one colour. Where a wide character is a 32-bit
// unit the C library's vectorised wmemset does it several pixels a store: a
// whole scene row is cleared in a few dozen stores instead of 780.
void fillPixels(QRgb* pixels, qsizetype count, QRgb color) {
    if constexpr (sizeof(wchar_t) == sizeof(QRgb)) {
        wchar_t unit;
        std::memcpy(&unit, &color, sizeof unit);
        std::wmemset(reinterpret_cast<wchar_t*>(pixels), unit, static_cast<std::size_t>(count));
    } else {
        std::fill(pixels, pixels + count, color);
    }
}

QFont qtFont(const Font& font) {
    InstallFaceSubstitutes();
    QFont result(font.face);
    result.setPixelSize(PointsToPixels(font.pointSize));
    result.setBold(font.bold);
    result.setItalic(font.italic);
    result.setStyleStrategy(QFont::NoAntialias);
    return result;
}

struct Box {
    int left, top, right, bottom; // right and bottom excluded
    int width() const { return right - left; }
    int height() const { return bottom - top; }
};

Box normalised(int x1, int y1, int x2, int y2) {
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

// One axis of a stretched copy: the source index range [from, to) that falls
// onto each destination index.
struct SourceRange {
    int from, to;
};

std::vector<SourceRange> stretchMap(int destLength, int sourceLength) {
    std::vector<SourceRange> map(destLength);
    for (int d = 0; d < destLength; ++d) {
        const auto from = static_cast<int>(static_cast<long long>(d) * sourceLength / destLength);
        auto to = static_cast<int>(static_cast<long long>(d + 1) * sourceLength / destLength);
        map[d] = {from, std::max(to, from + 1)};
    }
    return map;
}

// Moves the ranges to the source rectangle's place; a range reaching outside
// the source becomes empty. True when every range lies inside.
bool placeRanges(std::vector<SourceRange>& ranges, int offset, int limit) {
    bool inside = true;
    for (SourceRange& r : ranges) {
        r.from += offset;
        r.to += offset;
        if (r.from < 0 || r.to > limit) {
            r = {0, 0};
            inside = false;
        }
    }
    return inside;
}

// The source pixels that fall onto one destination pixel, ANDed (the
// platform's default stretch mode) and made opaque.
QRgb blockValue(const QImage& source, SourceRange columns, SourceRange rows) {
    QRgb value = 0xffffffffu;
    for (int y = rows.from; y < rows.to; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (int x = columns.from; x < columns.to; ++x)
            value &= row[x];
    }
    return value | 0xff000000u;
}

// `count` source pixels made opaque and laid onto the target, replacing it
// or ANDed with it. The plain loops are left to the compiler's vectoriser;
// on x86-64 a second version for processors with AVX2, chosen when the
// program loads, does eight pixels a step.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
__attribute__((target_clones("avx2", "default")))
#endif
void combineRow(QRgb* target, const QRgb* source, int count, bool andMode) {
    if (andMode) {
        for (int i = 0; i < count; ++i)
            target[i] &= source[i] | 0xff000000u;
    } else {
        for (int i = 0; i < count; ++i)
            target[i] = source[i] | 0xff000000u;
    }
}

// A stretched copy's source pixels per destination pixel depend only on the
// source rectangle and the destination size. An image's cache key changes
// with every write access to it, so a block made from an unchanged source
// stays valid: the scene's outflow streams are stretched once, not at every
// phase-3 picture. A few blocks are kept, the oldest dropped first.
struct StretchedBlock {
    qint64 sourceKey;
    QRect sourceRect;
    QSize size;
    QImage pixels;
};
constexpr std::size_t kStretchedBlocksKept = 4;

const QImage* stretchedBlock(const QImage& source, const QRect& sourceRect, QSize size) {
    thread_local std::vector<StretchedBlock> blocks;
    const qint64 key = source.cacheKey();
    for (const StretchedBlock& b : blocks) {
        if (b.sourceKey == key && b.sourceRect == sourceRect && b.size == size)
            return &b.pixels;
    }
    std::vector<SourceRange> columns = stretchMap(size.width(), sourceRect.width());
    std::vector<SourceRange> rows = stretchMap(size.height(), sourceRect.height());
    if (!placeRanges(columns, sourceRect.left(), source.width()) ||
        !placeRanges(rows, sourceRect.top(), source.height()))
        return nullptr; // parts of the destination stay unchanged: copied directly
    QImage pixels(size, QImage::Format_RGB32);
    for (int j = 0; j < size.height(); ++j) {
        auto* row = reinterpret_cast<QRgb*>(pixels.scanLine(j));
        for (int i = 0; i < size.width(); ++i)
            row[i] = blockValue(source, columns[i], rows[j]);
    }
    if (blocks.size() >= kStretchedBlocksKept)
        blocks.erase(blocks.begin());
    blocks.push_back({key, sourceRect, size, std::move(pixels)});
    return &blocks.back().pixels;
}

// The pixels of a drawing target, for the copies below.
struct Target {
    QRgb* bits;
    qsizetype stride; // pixels per row
    int width, height;
};

// The runs of a source block's pixels that are not white, row by row, in
// the block's columns. ANDing white leaves the target as it is, so an AND
// copy needs only these: the tub picture laid over the liquid is mostly
// white. Worked out at the second copy of an unchanged block, so that a
// block copied once (the sprites of an animation frame) costs no scan; a
// few blocks are kept, the least recently copied dropped first.
struct InkRuns {
    qint64 sourceKey;
    QRect rect;
    bool known = false;            // false: copied once, runs not worked out
    std::vector<int> rowStarts;    // first run of each row, and the end
    std::vector<SourceRange> runs; // columns [from, to) within the block
};
constexpr std::size_t kInkRunsKept = 8;

bool white(QRgb pixel) {
    return (pixel & 0x00ffffffu) == 0x00ffffffu;
}

const InkRuns* inkRunsOf(const QImage& source, const QRect& rect) {
    thread_local std::vector<InkRuns> kept;
    const qint64 key = source.cacheKey();
    auto found = std::find_if(kept.begin(), kept.end(), [&](const InkRuns& r) {
        return r.sourceKey == key && r.rect == rect;
    });
    if (found == kept.end()) {
        if (kept.size() >= kInkRunsKept)
            kept.erase(kept.begin());
        kept.push_back({key, rect, false, {}, {}});
        return nullptr;
    }
    std::rotate(found, found + 1, kept.end());
    InkRuns& runs = kept.back();
    if (!runs.known) {
        for (int j = 0; j < rect.height(); ++j) {
            runs.rowStarts.push_back(static_cast<int>(runs.runs.size()));
            const QRgb* row =
                reinterpret_cast<const QRgb*>(source.constScanLine(rect.top() + j)) + rect.left();
            for (int i = 0; i < rect.width();) {
                if (white(row[i])) {
                    ++i;
                    continue;
                }
                const int from = i;
                while (i < rect.width() && !white(row[i]))
                    ++i;
                runs.runs.push_back({from, i});
            }
        }
        runs.rowStarts.push_back(static_cast<int>(runs.runs.size()));
        runs.known = true;
    }
    return &runs;
}

// Lays the block of `source` starting at sourceTopLeft onto dest (the same
// size), clipped to the target; the block must lie inside the source. An
// AND copy of a lasting source skips the source's white pixels.
void combineBlock(const Target& target, const QRect& dest, const QImage& source,
                  QPoint sourceTopLeft, bool andMode, bool lasting) {
    const int firstColumn = std::max(0, -dest.left());
    const int endColumn = std::min(dest.width(), target.width - dest.left());
    const int firstRow = std::max(0, -dest.top());
    const int endRow = std::min(dest.height(), target.height - dest.top());
    if (firstColumn >= endColumn)
        return;
    const InkRuns* ink =
        andMode && lasting ? inkRunsOf(source, QRect(sourceTopLeft, dest.size())) : nullptr;
    for (int j = firstRow; j < endRow; ++j) {
        const QRgb* from =
            reinterpret_cast<const QRgb*>(source.constScanLine(sourceTopLeft.y() + j)) +
            sourceTopLeft.x();
        QRgb* to = target.bits + (dest.top() + j) * target.stride + dest.left();
        if (!ink) {
            combineRow(to + firstColumn, from + firstColumn, endColumn - firstColumn, andMode);
            continue;
        }
        for (int r = ink->rowStarts[j]; r < ink->rowStarts[j + 1]; ++r) {
            const int runFrom = std::max(ink->runs[r].from, firstColumn);
            const int runTo = std::min(ink->runs[r].to, endColumn);
            if (runFrom < runTo)
                combineRow(to + runFrom, from + runFrom, runTo - runFrom, true);
        }
    }
}

// A canvas font resolved once: making the QFont and its metrics anew for
// every text cost more than drawing most of the texts.
struct ResolvedFont {
    QFont font;
    QFontMetrics metrics;
};

struct FontKey {
    QString face;
    int pointSize;
    bool bold, italic;
    bool operator==(const FontKey&) const = default;
};

struct FontKeyHash {
    std::size_t operator()(const FontKey& k) const {
        return qHashMulti(0, k.face, k.pointSize, k.bold, k.italic);
    }
};

// A text as TextOut lays it down: its cell (advance width x font height) of
// background and glyphs, and the glyph pixels reaching outside the cell,
// relative to its top-left corner. The glyphs are unsmoothed, so each pixel
// is either background or ink and the picture does not depend on what lies
// under the text outside its cell; where that is not so (ink and background
// alike, smoothed glyphs), `direct` says the painter must draw the text.
struct RenderedText {
    int width = 0;
    QImage cell;
    std::vector<QPoint> overhang;
    QRect reach; // the cell and the overhang
    bool direct = false;
};

struct TextKey {
    FontKey font;
    QRgb ink, background;
    QString text;
    bool operator==(const TextKey&) const = default;
};

struct TextKeyHash {
    std::size_t operator()(const TextKey& k) const {
        return qHashMulti(FontKeyHash{}(k.font), k.ink, k.background, k.text);
    }
};

// The scene and the diagram write the same captions at every phase, most of
// the volume texts for several phases running. Shaping and rasterising them
// took a quarter of a continuation replay; laid down from here they cost a
// copy of their cell. Bounded: the whole store is dropped when full.
constexpr std::size_t kTextsKept = 512;

// Fonts and texts outliving the application would be released after Qt's
// font engines are gone: the application's destructor empties the stores.
struct TextStores {
    std::unordered_map<FontKey, ResolvedFont, FontKeyHash> fonts;
    std::unordered_map<TextKey, RenderedText, TextKeyHash> texts;
};

TextStores& textStores() {
    thread_local TextStores stores;
    static std::atomic<bool> emptiedAtExit{false};
    if (!emptiedAtExit.exchange(true)) {
        qAddPostRoutine([] {
            TextStores& s = textStores();
            s.texts.clear();
            s.fonts.clear();
            emptiedAtExit = false;
        });
    }
    return stores;
}

const ResolvedFont& fontOf(const Font& font) {
    auto& fonts = textStores().fonts;
    const FontKey key{font.face, font.pointSize, font.bold, font.italic};
    auto found = fonts.find(key);
    if (found == fonts.end()) {
        const QFont resolved = qtFont(font);
        found = fonts.emplace(key, ResolvedFont{resolved, QFontMetrics(resolved)}).first;
    }
    return found->second;
}

// The platform's text: solid glyphs without smoothing, the cell's top-left
// corner at `topLeft`.
void drawPlainText(QImage& target, const ResolvedFont& resolved, QRgb ink, QPoint topLeft,
                   const QString& text) {
    QPainter painter(&target);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, false);
    painter.setFont(resolved.font);
    painter.setPen(QColor(ink));
    painter.drawText(topLeft.x(), topLeft.y() + resolved.metrics.ascent(), text);
}

RenderedText renderText(const ResolvedFont& resolved, QRgb ink, QRgb background,
                        const QString& text) {
    RenderedText r;
    r.width = resolved.metrics.horizontalAdvance(text);
    const int height = resolved.metrics.height();
    if (ink == background || r.width <= 0 || height <= 0) {
        r.direct = true;
        return r;
    }
    // Glyphs may reach beyond the cell (overhangs, accents): a margin of half
    // a font height on every side, and ink on its edge means it was not enough.
    const int margin = std::max(height / 2, 2);
    QImage scratch(r.width + 2 * margin, height + 2 * margin, QImage::Format_RGB32);
    scratch.fill(background);
    drawPlainText(scratch, resolved, ink, QPoint(margin, margin), text);
    const QRect cell(margin, margin, r.width, height);
    const int scratchWidth = scratch.width();
    const int scratchHeight = scratch.height();
    for (int y = 0; y < scratchHeight; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(scratch.constScanLine(y));
        const bool edgeRow = y == 0 || y == scratchHeight - 1;
        const bool cellRow = y >= margin && y < margin + height;
        for (int x = 0; x < scratchWidth; ++x) {
            if (row[x] == background)
                continue;
            if (row[x] != ink || edgeRow || x == 0 || x == scratchWidth - 1) {
                r.direct = true;
                r.overhang.clear();
                return r;
            }
            if (!cellRow || x < margin || x >= margin + r.width)
                r.overhang.emplace_back(x - margin, y - margin);
        }
    }
    r.cell = scratch.copy(cell);
    r.reach = QRect(0, 0, r.width, height);
    for (const QPoint& p : r.overhang)
        r.reach |= QRect(p, QSize(1, 1));
    return r;
}

const RenderedText& renderedText(const Font& font, QRgb ink, QRgb background, const QString& text) {
    auto& texts = textStores().texts;
    TextKey key{{font.face, font.pointSize, font.bold, font.italic}, ink, background, text};
    auto found = texts.find(key);
    if (found != texts.end())
        return found->second;
    if (texts.size() >= kTextsKept)
        texts.clear();
    RenderedText rendered = renderText(fontOf(font), ink, background, text);
    return texts.emplace(std::move(key), std::move(rendered)).first->second;
}

} // namespace

int PointsToPixels(int points) {
    // MulDiv rounding: halves away from zero.
    const int product = points * 96;
    return product >= 0 ? (product + 36) / 72 : -((-product + 36) / 72);
}

Canvas::Canvas(QImage& image) : image_(image) {
    if (image_.format() != QImage::Format_RGB32)
        image_ = image_.convertToFormat(QImage::Format_RGB32);
}

QRgb Canvas::Pixel(int x, int y) const {
    if (!image_.valid(x, y))
        return 0;
    return reinterpret_cast<const QRgb*>(image_.constScanLine(y))[x];
}

void Canvas::begin() {
    bits_ = reinterpret_cast<QRgb*>(image_.bits());
    stride_ = image_.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));
    width_ = image_.width();
    height_ = image_.height();
}

void Canvas::touch(const QRect& rect, int penReach) {
    const QRect reached =
        rect.normalized().adjusted(-penReach, -penReach, penReach, penReach) & image_.rect();
    if (!reached.isEmpty())
        changed_ = changed_.isEmpty() ? reached : changed_ | reached;
}

QRect Canvas::TakeChangedRect() {
    return std::exchange(changed_, QRect());
}

void Canvas::fillSpan(int y, int x1, int x2, QRgb color) {
    if (y < 0 || y >= height_)
        return;
    x1 = std::max(x1, 0);
    x2 = std::min(x2, width_ - 1);
    if (x1 > x2)
        return;
    fillPixels(bits_ + y * stride_ + x1, x2 - x1 + 1, color);
}

void Canvas::plotPen(int x, int y, QRgb color) {
    if (pen.width <= 1) {
        if (static_cast<unsigned>(x) < static_cast<unsigned>(width_) &&
            static_cast<unsigned>(y) < static_cast<unsigned>(height_))
            bits_[y * stride_ + x] = color;
        return;
    }
    const int before = pen.width / 2;
    const int after = (pen.width - 1) / 2;
    for (int row = y - before; row <= y + after; ++row)
        fillSpan(row, x - before, x + after, color);
}

void Canvas::line(QPoint from, QPoint to, bool paintEnd, QRgb color) {
    if (pen.width <= 1 && (from.y() == to.y() || from.x() == to.x())) {
        // Along an axis the steps below cover the pixels from the start up
        // to the end point: one span, or one pixel a row.
        const bool horizontal = from.y() == to.y();
        const int start = horizontal ? from.x() : from.y();
        const int end = horizontal ? to.x() : to.y();
        int lo = std::min(start, end);
        int hi = std::max(start, end);
        if (!paintEnd) {
            if (start == end)
                return;
            if (end > start)
                --hi;
            else
                ++lo;
        }
        if (horizontal) {
            fillSpan(from.y(), lo, hi, color);
        } else if (static_cast<unsigned>(from.x()) < static_cast<unsigned>(width_)) {
            for (int y = std::max(lo, 0); y <= std::min(hi, height_ - 1); ++y)
                bits_[y * stride_ + from.x()] = color;
        }
        return;
    }
    const bool thin = pen.width <= 1;
    auto plot = [&](int px, int py) {
        if (!thin) {
            plotPen(px, py, color);
        } else if (static_cast<unsigned>(px) < static_cast<unsigned>(width_) &&
                   static_cast<unsigned>(py) < static_cast<unsigned>(height_)) {
            bits_[py * stride_ + px] = color;
        }
    };
    int x = from.x();
    int y = from.y();
    const int dx = std::abs(to.x() - x);
    const int dy = -std::abs(to.y() - y);
    const int sx = x < to.x() ? 1 : -1;
    const int sy = y < to.y() ? 1 : -1;
    int error = dx + dy;
    while (x != to.x() || y != to.y()) {
        plot(x, y);
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
    if (paintEnd)
        plot(x, y);
}

void Canvas::MoveTo(int x, int y) {
    penPos_ = QPoint(x, y);
}

void Canvas::LineTo(int x, int y) {
    begin();
    const QPoint to(x, y);
    touch(QRect(penPos_, to), pen.width);
    line(penPos_, to, pen.width > 1, rgbOf(pen.color));
    penPos_ = to;
}

void Canvas::Rectangle(int x1, int y1, int x2, int y2) {
    begin();
    const Box box = normalised(x1, y1, x2, y2);
    if (box.width() <= 0 || box.height() <= 0)
        return;
    touch(BoxRect(box.left, box.top, box.right, box.bottom), pen.width);
    const QRgb fill = rgbOf(brush.color);
    for (int y = box.top + 1; y < box.bottom - 1; ++y)
        fillSpan(y, box.left + 1, box.right - 2, fill);
    const QRgb outline = rgbOf(pen.color);
    const int right = box.right - 1;
    const int bottom = box.bottom - 1;
    if (pen.width <= 1) {
        fillSpan(box.top, box.left, right, outline);
        fillSpan(bottom, box.left, right, outline);
        for (int y = box.top + 1; y < bottom; ++y) {
            fillSpan(y, box.left, box.left, outline);
            fillSpan(y, right, right, outline);
        }
        return;
    }
    for (int x = box.left; x <= right; ++x) {
        plotPen(x, box.top, outline);
        plotPen(x, bottom, outline);
    }
    for (int y = box.top + 1; y < bottom; ++y) {
        plotPen(box.left, y, outline);
        plotPen(right, y, outline);
    }
}

void Canvas::FillRect(const QRect& rect) {
    begin();
    touch(rect);
    const QRgb fill = rgbOf(brush.color);
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        fillSpan(y, rect.left(), rect.right(), fill);
}

// Rows of the ellipse inscribed in a width x height box, relative to its
// top-left corner: a pixel belongs to it when its centre lies inside the
// ellipse that touches the box's outer edges. Every row keeps at least its
// middle pixel, so the ellipse touches all four sides of its box.
std::vector<Canvas::Span> Canvas::ellipseSpans(int width, int height) {
    std::vector<Span> spans(height);
    const double a = width / 2.0;
    const double b = height / 2.0;
    for (int j = 0; j < (height + 1) / 2; ++j) {
        const double dy = (j + 0.5 - b) / b;
        const double t = 1.0 - dy * dy;
        int lo = width;
        if (t >= 0) {
            const double half = a * std::sqrt(t);
            lo = static_cast<int>(std::ceil(a - half - 0.5 - 1e-9));
        }
        lo = std::clamp(lo, 0, (width - 1) / 2);
        spans[j] = {lo, width - 1 - lo};
        spans[height - 1 - j] = spans[j];
    }
    return spans;
}

Canvas::Span Canvas::interiorOf(const std::vector<Span>& spans, int j) {
    const Span& s = spans[j];
    if (j == 0 || j == static_cast<int>(spans.size()) - 1)
        return {s.hi + 1, s.hi};
    return {std::max({s.lo + 1, spans[j - 1].lo, spans[j + 1].lo}),
            std::min({s.hi - 1, spans[j - 1].hi, spans[j + 1].hi})};
}

void Canvas::Ellipse(int x1, int y1, int x2, int y2) {
    begin();
    const Box box = normalised(x1, y1, x2, y2);
    if (box.width() <= 0 || box.height() <= 0)
        return;
    touch(BoxRect(box.left, box.top, box.right, box.bottom), pen.width);
    const std::vector<Span> spans = ellipseSpans(box.width(), box.height());
    const QRgb fill = rgbOf(brush.color);
    const QRgb outline = rgbOf(pen.color);
    const int rows = box.height();
    for (int j = 0; j < rows; ++j) {
        const Span& s = spans[j];
        const Span inner = interiorOf(spans, j);
        const int y = box.top + j;
        if (inner.lo <= inner.hi) {
            fillSpan(y, box.left + inner.lo, box.left + inner.hi, fill);
            for (int i = s.lo; i < inner.lo; ++i)
                plotPen(box.left + i, y, outline);
            for (int i = inner.hi + 1; i <= s.hi; ++i)
                plotPen(box.left + i, y, outline);
        } else {
            for (int i = s.lo; i <= s.hi; ++i)
                plotPen(box.left + i, y, outline);
        }
    }
}

void Canvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    begin();
    const Box box = normalised(x1, y1, x2, y2);
    if (box.width() <= 0 || box.height() <= 0)
        return;
    touch(BoxRect(box.left, box.top, box.right, box.bottom), pen.width);
    const std::vector<Span> spans = ellipseSpans(box.width(), box.height());
    const double cx = box.left + box.width() / 2.0;
    const double cy = box.top + box.height() / 2.0;
    // Angles counted counter-clockwise as seen on the screen (y grows downwards).
    auto angleOf = [&](double x, double y) {
        const double angle = std::atan2(cy - y, x - cx);
        return angle < 0 ? angle + 2 * std::numbers::pi : angle;
    };
    const double start = angleOf(x3, y3);
    double sweep = angleOf(x4, y4) - start;
    if (sweep <= 0)
        sweep += 2 * std::numbers::pi;
    const QRgb outline = rgbOf(pen.color);
    const int rows = box.height();
    for (int j = 0; j < rows; ++j) {
        const Span& s = spans[j];
        const Span inner = interiorOf(spans, j);
        const int y = box.top + j;
        for (int i = s.lo; i <= s.hi; ++i) {
            if (i >= inner.lo && i <= inner.hi)
                continue;
            const int x = box.left + i;
            double offset = angleOf(x + 0.5, y + 0.5) - start;
            if (offset < 0)
                offset += 2 * std::numbers::pi;
            if (offset <= sweep)
                plotPen(x, y, outline);
        }
    }
}

void Canvas::Polygon(std::initializer_list<QPoint> points) {
    Polygon(std::vector<QPoint>(points));
}

void Canvas::Polygon(const std::vector<QPoint>& points) {
    begin();
    if (points.empty())
        return;
    // Alternate fill, sampled at the integer points: a pixel is filled when
    // its point lies inside, left and top boundaries included, right and
    // bottom excluded. The outline then covers all boundaries.
    int top = points.front().y();
    int bottom = top;
    for (const QPoint& p : points) {
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    int left = points.front().x();
    int right = left;
    for (const QPoint& p : points) {
        left = std::min(left, p.x());
        right = std::max(right, p.x());
    }
    touch(QRect(QPoint(left, top), QPoint(right, bottom)), pen.width);
    top = std::max(top, 0);
    bottom = std::min(bottom, image_.height());
    const QRgb fill = rgbOf(brush.color);
    // The edges that cross rows, each from its first point to the next.
    struct Edge {
        QPoint a, b;
        int low, high;
    };
    const std::size_t n = points.size();
    std::vector<Edge> edges;
    edges.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const QPoint a = points[i];
        const QPoint b = points[(i + 1) % n];
        if (a.y() != b.y())
            edges.push_back({a, b, std::min(a.y(), b.y()), std::max(a.y(), b.y())});
    }
    std::vector<double> crossings;
    for (int y = top; y < bottom; ++y) {
        crossings.clear();
        for (const Edge& e : edges) {
            if (y < e.low || y >= e.high)
                continue;
            const QPoint a = e.a;
            const QPoint b = e.b;
            crossings.push_back(a.x() +
                                static_cast<double>(y - a.y()) * (b.x() - a.x()) / (b.y() - a.y()));
        }
        std::sort(crossings.begin(), crossings.end());
        for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
            const int from = static_cast<int>(std::ceil(crossings[k]));
            const int to = static_cast<int>(std::ceil(crossings[k + 1])) - 1;
            fillSpan(y, from, to, fill);
        }
    }
    const QRgb outline = rgbOf(pen.color);
    for (std::size_t i = 0; i < n; ++i)
        line(points[i], points[(i + 1) % n], pen.width > 1, outline);
    penPos_ = points.front();
}

int Canvas::TextWidth(const QString& text) const {
    return fontOf(font).metrics.horizontalAdvance(text);
}

int Canvas::TextHeight(const QString& text) const {
    (void)text;
    return fontOf(font).metrics.height();
}

void Canvas::TextOut(int x, int y, const QString& text) {
    const QRgb ink = rgbOf(font.color);
    const QRgb background = rgbOf(brush.color);
    const RenderedText& rendered = renderedText(font, ink, background, text);
    if (rendered.direct) {
        touch(image_.rect()); // the glyphs' reach is not known
        const ResolvedFont& resolved = fontOf(font);
        FillRect(QRect(x, y, rendered.width, resolved.metrics.height()));
        drawPlainText(image_, resolved, ink, QPoint(x, y), text);
    } else {
        begin();
        touch(rendered.reach.translated(x, y));
        if (!rendered.cell.isNull())
            combineBlock(Target{bits_, stride_, width_, height_},
                         QRect(QPoint(x, y), rendered.cell.size()), rendered.cell, QPoint(0, 0),
                         false, false);
        for (const QPoint& p : rendered.overhang) {
            const int px = x + p.x();
            const int py = y + p.y();
            if (static_cast<unsigned>(px) < static_cast<unsigned>(width_) &&
                static_cast<unsigned>(py) < static_cast<unsigned>(height_))
                bits_[py * stride_ + px] = ink;
        }
    }
    penPos_ = QPoint(x + rendered.width, y);
}

void Canvas::CopyRect(const QRect& dest, const Canvas& source, const QRect& sourceRect) {
    CopyRect(dest, source.image(), sourceRect);
}

void Canvas::CopyRect(const QRect& dest, const QImage& source, const QRect& sourceRect) {
    if (dest.width() <= 0 || dest.height() <= 0)
        return;
    begin();
    touch(dest);
    if (copyMode == CopyMode::Whiteness) {
        const QRgb white = rgbOf(colours::clWhite);
        for (int y = dest.top(); y <= dest.bottom(); ++y)
            fillSpan(y, dest.left(), dest.right(), white);
        return;
    }
    if (sourceRect.width() <= 0 || sourceRect.height() <= 0)
        return;
    // A copy within one image reads the pixels as they were before it began.
    const bool sameImage = &source == &image_;
    const QImage detached = sameImage ? source.copy() : QImage();
    const QImage& from = sameImage ? detached : source;
    const QImage converted =
        from.format() == QImage::Format_RGB32 || from.format() == QImage::Format_ARGB32
            ? QImage()
            : from.convertToFormat(QImage::Format_RGB32);
    const QImage& pixels = converted.isNull() ? from : converted;

    const bool andMode = copyMode == CopyMode::SrcAnd;
    const Target target{bits_, stride_, width_, height_};
    // Only a source that stays as it is can keep what is worked out of it.
    const bool lasting = !sameImage && converted.isNull();
    if (dest.size() == sourceRect.size() && pixels.rect().contains(sourceRect)) {
        // Unstretched, the common case of the animation: whole rows at a time.
        combineBlock(target, dest, pixels, sourceRect.topLeft(), andMode, lasting);
        return;
    }
    if (const QImage* block = lasting ? stretchedBlock(pixels, sourceRect, dest.size()) : nullptr) {
        combineBlock(target, dest, *block, QPoint(0, 0), andMode, true);
        return;
    }

    // Source ranges per destination column and row, in source pixels; a
    // range reaching outside the source leaves its destination unchanged.
    std::vector<SourceRange> columns = stretchMap(dest.width(), sourceRect.width());
    std::vector<SourceRange> rows = stretchMap(dest.height(), sourceRect.height());
    placeRanges(columns, sourceRect.left(), pixels.width());
    placeRanges(rows, sourceRect.top(), pixels.height());
    const int firstColumn = std::max(0, -dest.left());
    const int endColumn = std::min(dest.width(), width_ - dest.left());
    const int firstRow = std::max(0, -dest.top());
    const int endRow = std::min(dest.height(), height_ - dest.top());
    for (int j = firstRow; j < endRow; ++j) {
        const SourceRange rowRange = rows[j];
        if (rowRange.from == rowRange.to)
            continue;
        QRgb* row = bits_ + (dest.top() + j) * stride_ + dest.left();
        for (int i = firstColumn; i < endColumn; ++i) {
            if (columns[i].from == columns[i].to)
                continue;
            const QRgb value = blockValue(pixels, columns[i], rowRange);
            row[i] = andMode ? (row[i] & value) : value;
        }
    }
}

} // namespace lumtaris
