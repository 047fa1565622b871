// SPDX-License-Identifier: GPL-3.0-or-later
#include "lessons/CompareChart.h"

#include "platform/Fonts.h"
#include "simulation/core/MassAction.h"
#include "simulation/core/Rounding.h"
#include "texts/desktop/DesktopText.h"

#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLegend>
#include <QLineSeries>
#include <QPainter>
#include <QPen>
#include <QValueAxis>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace lumtaris {
namespace {

// Values are 0xRRGGBB without an alpha byte; RunColour turns them into opaque colours. The array's
// length comes from the session's colour count, and RunColour takes its modulus from that length.
constexpr std::array<QRgb, RunSession::kColours> kOkabeIto = {
    0x0072B2, 0xD55E00, 0x009E73, 0xCC79A7, 0xE69F00, 0x56B4E9, 0x000000, 0xF0E442};
// Used for the curves and for the strokes of the legend, so that a legend sample looks like its
// curve.
constexpr qreal kCurveWidth = 2;
constexpr int kMostNumberedTicks = 10;
// Thinner than kCurveWidth, and dotted, so that a forecast is not taken for a measured curve of
// the same colour.
constexpr qreal kPredictedWidth = 1;
// Room right of the plot for half of the step axis's last number ("1000").
constexpr int kRightMargin = 24;

// The legend: a stroke, a gap, the label; between two columns a wider gap.
constexpr qreal kLegendStroke = 24;
constexpr qreal kLegendGap = 6;
constexpr qreal kLegendColumnGap = 18;
constexpr qreal kLegendRowGap = 3;
// A size in pixels of the layout, not of the device: PaintCompareChart scales the legend together
// with the chart.
constexpr int kLegendPixels = 13;
// Below the legend of a picture, to its edge.
constexpr qreal kLegendMargin = 8;

// Volumes are stored in thousandths of a millilitre: 250000 becomes 250.0.
double Ml(Real48 volume) {
    return volume.toDouble() / 1000.0;
}

// A series of one tub's volume over the steps; its points are given once
// the chart has its final plot area (see FillCompareChart).
QLineSeries* Curve(const EndedRun& run, bool tub1) {
    // Created without a parent; the chart takes ownership when FillCompareChart adds the series.
    auto* series = new QLineSeries;
    QPen pen(RunColour(run.colour), kCurveWidth, tub1 ? Qt::SolidLine : Qt::DashLine);
    series->setPen(pen);
    return series;
}

// One point for each record, disturbances included, with the record's own step number as x rather
// than its index.
QList<QPointF> CurvePoints(const EndedRun& run, bool tub1) {
    QList<QPointF> points;
    points.reserve(qsizetype(run.steps.size()));
    for (const StepRecord& record : run.steps)
        points.append({double(record.step), Ml(tub1 ? record.V1 : record.V2)});
    return points;
}

// The predicted equilibrium of each stretch of the run between its start and
// its disturbances, from the volumes the stretch begins with: two
// horizontal lines per stretch, V1 then V2.
std::vector<QLineSeries*> PredictedLines(const EndedRun& run) {
    // Records from `begin` up to, but not including, `i` form one stretch. With 8 records and a
    // disturbance at index 5, the loop closes 0 to 4 at i = 5 and 5 to 7 at i = 8. A run without
    // records never enters the loop and gives no lines.
    std::vector<QLineSeries*> lines;
    const Real48 rs1 = Real48::fromInt(run.parameters.rs1Mm);
    const Real48 rs2 = Real48::fromInt(run.parameters.rs2Mm);
    std::size_t begin = 0;
    for (std::size_t i = 1; i <= run.steps.size(); ++i) {
        // The bounds test must come first: at i == size there is no record to look at, and that
        // last pass closes the final stretch.
        if (i < run.steps.size() && !run.steps[i].isDisturbance())
            continue;
        const StepRecord& first = run.steps[begin];
        const std::optional<PredictedVolumes> predicted =
            PredictedEquilibrium(first.V1, first.V2, rs1, rs2);
        const double from = first.step;
        // A stretch of a single record would give a line of no length, so it is drawn at least one
        // step long: a stretch holding only step 5 runs from 5 to 6.
        const double to = std::max(run.steps[i - 1].step, first.step + 1);
        // Without a prediction the stretch gets no lines, but `begin` still moves on below, so the
        // following stretches are not affected.
        if (predicted) {
            for (const Extended& volume : {predicted->V1, predicted->V2}) {
                auto* line = new QLineSeries;
                const double ml = Ml(Real48(volume));
                line->append(from, ml);
                line->append(to, ml);
                line->setPen(QPen(RunColour(run.colour), kPredictedWidth, Qt::DotLine));
                lines.push_back(line);
            }
        }
        begin = i;
    }
    return lines;
}

// Must agree with what PaintCompareLegend draws: stroke, gap, then the label in the same font.
qreal LegendEntryWidth(const QFontMetricsF& metrics, const QString& label) {
    return kLegendStroke + kLegendGap + metrics.horizontalAdvance(label);
}

// The scale's `ticks` counts intervals, while Qt's tick count includes both ends, hence the + 1.
// Ten intervals give 11 numbered ticks; twelve give 7 numbered ones with a minor tick between
// neighbours, which makes twelve intervals again. The caller hands the axis to a chart, which then
// owns it.
QValueAxis* Axis(const AxisScale& scale, const QString& title) {
    auto* axis = new QValueAxis;
    axis->setRange(0, scale.range);
    // More than ten numbers crowd the axis until Qt cuts them ("1…"): then
    // every second tick is a minor one without a number. An odd count of
    // ticks (130 steps by tens) has its numbers from 0 on every second
    // tick, the last tick without one.
    if (scale.ticks <= kMostNumberedTicks) {
        axis->setTickCount(scale.ticks + 1);
    } else if (scale.ticks % 2 == 0) {
        axis->setTickCount(scale.ticks / 2 + 1);
        axis->setMinorTickCount(1);
    } else {
        // Half of an odd count is not whole, so a fixed tick count cannot end on the range. Ticks
        // are instead placed from 0 at twice the step: with 13 steps of 10 the numbers are 0, 20
        // and so on up to 120.
        axis->setTickType(QValueAxis::TicksDynamic);
        axis->setTickAnchor(0);
        axis->setTickInterval(2 * scale.step);
        axis->setMinorTickCount(1);
    }
    axis->setLabelFormat(QStringLiteral("%d"));
    axis->setTitleText(title);
    return axis;
}

} // namespace

// The colour comes from the run itself, not from its place in the list, so hiding one run does not
// recolour the others. The order of `runs` is kept.
std::vector<CompareLegendEntry> CompareLegendEntries(const std::vector<const EndedRun*>& runs) {
    std::vector<CompareLegendEntry> entries;
    for (const EndedRun* run : runs)
        entries.push_back({RunColour(run->colour), QString::fromStdString(RunLabel(*run))});
    return entries;
}

std::vector<QRectF> LayOutCompareLegend(const std::vector<CompareLegendEntry>& entries,
                                        const QFont& font, qreal width) {
    const QFontMetricsF metrics(font);
    qreal widest = 0;
    for (const CompareLegendEntry& entry : entries)
        widest = std::max(widest, LegendEntryWidth(metrics, entry.label));
    // n columns need n * widest + (n - 1) * gap, which fits when n <= (width + gap) / (widest +
    // gap). With a width of 700 and a widest entry of 220 that is 718 / 238, so 3 columns. The
    // outer max keeps one column when nothing fits or the list is empty, so the division by
    // `columns` below is valid.
    const int columns =
        std::max(1, std::min(int(entries.size()),
                             int((width + kLegendColumnGap) / (widest + kLegendColumnGap))));
    // The columns share the width; the whole is centred when it is narrower.
    const qreal used = columns * widest + (columns - 1) * kLegendColumnGap;
    // In the example above 696 of 700 are used and the legend starts at 2. A single column wider
    // than the legend starts at 0 instead of left of it.
    const qreal left = std::max<qreal>(0, (width - used) / 2);
    const qreal row = metrics.height() + kLegendRowGap;
    std::vector<QRectF> boxes;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int column = int(i) % columns;
        const int line = int(i) / columns;
        boxes.emplace_back(left + column * (widest + kLegendColumnGap), line * row,
                           std::min(widest, width), metrics.height());
    }
    return boxes;
}

qreal CompareLegendHeight(const std::vector<CompareLegendEntry>& entries, const QFont& font,
                          qreal width) {
    // Filling by rows puts the last entry in the lowest row, so its bottom edge is that of the
    // whole legend. No entries give a height of 0, which PaintCompareChart takes as no legend at
    // all.
    const std::vector<QRectF> boxes = LayOutCompareLegend(entries, font, width);
    return boxes.empty() ? 0 : boxes.back().bottom() + kLegendRowGap;
}

void PaintCompareLegend(QPainter& painter, const QRectF& area,
                        const std::vector<CompareLegendEntry>& entries, const QFont& font) {
    // Boxes and entries share their index. The layout is the one CompareLegendHeight measures, so
    // an area of that height holds all rows if width and font are the same.
    const std::vector<QRectF> boxes = LayOutCompareLegend(entries, font, area.width());
    painter.save();
    painter.setFont(font);
    // Keeps a label that is wider than the area from running out over its neighbours; restore()
    // lifts the clip again.
    painter.setClipRect(area);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const QRectF box = boxes[i].translated(area.topLeft());
        painter.setPen(QPen(entries[i].colour, kCurveWidth));
        const qreal y = box.center().y();
        painter.drawLine(QPointF(box.left(), y), QPointF(box.left() + kLegendStroke, y));
        // The text is drawn with the current pen and would otherwise take on the run's colour.
        painter.setPen(Qt::black);
        painter.drawText(box.adjusted(kLegendStroke + kLegendGap, 0, 0, 0),
                         Qt::AlignLeft | Qt::AlignVCenter, entries[i].label);
    }
    painter.restore();
}

QFont CompareLegendFont() {
    QFont font(QString::fromLatin1(kSansFace));
    font.setPixelSize(kLegendPixels);
    return font;
}

QColor RunColour(int index) {
    // The double modulo brings any index into the palette, negative ones too: with 8 colours, 9
    // gives 1 and -1 gives 7.
    const int n = int(std::size(kOkabeIto));
    return QColor::fromRgb(kOkabeIto[((index % n) + n) % n]);
}

// Only recorded volumes and steps count. The forecast lines do not enter, so switching them on
// leaves both axes as they are.
CompareScales CompareScalesFor(const std::vector<const EndedRun*>& runs) {
    std::int32_t steps = 0;
    Real48 largest;
    for (const EndedRun* run : runs) {
        for (const StepRecord& record : run->steps) {
            steps = std::max(steps, record.step);
            if (Extended(record.V1) > Extended(largest))
                largest = record.V1;
            if (Extended(record.V2) > Extended(largest))
                largest = record.V2;
        }
    }
    // The volume axis is chosen from the largest volume rounded to whole millilitres: 249600
    // counts as 250.
    return {StepAxisFor(steps),
            VolumeAxisFor(NearestInt(Extended(largest) * constants::thousandth()))};
}

void FillCompareChart(QChart& chart, const std::vector<const EndedRun*>& runs,
                      const CompareOptions& options) {
    // The series go before the axes they are attached to. removeAllSeries deletes its series, but
    // removeAxis hands the axis back to the caller, so it is deleted here; otherwise each redraw
    // would leak two.
    chart.removeAllSeries();
    for (QAbstractAxis* axis : chart.axes())
        chart.removeAxis(axis), delete axis;

    const CompareScales scales = CompareScalesFor(runs);
    QValueAxis* x = Axis(scales.steps, DesktopText("chart.x-axis"));
    QValueAxis* y = Axis(scales.volume, DesktopText("unit.ml"));
    chart.addAxis(x, Qt::AlignBottom);
    chart.addAxis(y, Qt::AlignLeft);
    chart.setTitle(runs.empty() ? DesktopText("chart.no-run") : DesktopText("chart.lines"));

    // The series must belong to the chart before an axis can be attached to it; addSeries also
    // passes its ownership to the chart.
    const auto add = [&](QLineSeries* series, const QString& name) {
        series->setName(name);
        chart.addSeries(series);
        series->attachAxis(x);
        series->attachAxis(y);
    };
    // Qt Charts works out a curve's outline for every change of its points,
    // axes or plot area; with the points given last each is worked out once.
    std::vector<std::pair<QLineSeries*, QList<QPointF>>> curves;
    for (const EndedRun* run : runs) {
        const QString name = QString::fromStdString(RunLabel(*run));
        for (const bool tub1 : {true, false}) {
            QLineSeries* curve = Curve(*run, tub1);
            add(curve, name);
            curves.emplace_back(curve, CurvePoints(*run, tub1));
        }
        // Unlike the curves, these lines already have their points when they are added; with two
        // points each that costs little.
        if (options.predictedLines)
            for (QLineSeries* line : PredictedLines(*run))
                add(line, name);
    }
    chart.legend()->setVisible(false);
    QMargins margins = chart.margins();
    margins.setRight(kRightMargin);
    chart.setMargins(margins);
    // Laid out now, as a shown view would from the event loop: the plot
    // area is then final.
    chart.layout()->activate();
    // The series were added empty, so this is the step that makes the curves visible.
    for (auto& [curve, points] : curves)
        curve->replace(points);
}

void PaintCompareChart(QPainter& painter, const QRectF& target,
                       const std::vector<const EndedRun*>& runs, const CompareOptions& options,
                       QSizeF layout) {
    // The scene owns the chart once it is added and deletes it at the end of the function.
    QGraphicsScene scene;
    auto* chart = new QChart;
    scene.addItem(chart);
    // An animated chart would be rendered before its curves reached their final places.
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    const std::vector<CompareLegendEntry> entries = CompareLegendEntries(runs);
    const QFont font = CompareLegendFont();
    // The legend is measured first because the chart gets the height that is left. In a layout 700
    // high, a legend of 40 with its margin of 8 leaves 652; without runs the chart takes all 700.
    const qreal legend = CompareLegendHeight(entries, font, layout.width());
    const qreal below = legend > 0 ? legend + kLegendMargin : 0;
    const QSizeF plot(layout.width(), layout.height() - below);
    // The size has to be set before the chart is filled, since FillCompareChart lays it out and
    // needs the final plot area.
    chart->setGeometry(QRectF(QPointF(0, 0), plot));
    FillCompareChart(*chart, runs, options);
    // The legend below the chart, in the same scaling.
    painter.save();
    // Moved before scaling, so that the target's corner is not scaled too. From here on all
    // drawing is in layout pixels: a target of 2000 x 1400 for a layout of 1000 x 700 doubles
    // everything. Width and height scale separately, so a target of other proportions stretches
    // the picture.
    painter.translate(target.topLeft());
    painter.scale(target.width() / layout.width(), target.height() / layout.height());
    scene.render(&painter, QRectF(QPointF(0, 0), plot), QRectF(QPointF(0, 0), plot),
                 Qt::IgnoreAspectRatio);
    PaintCompareLegend(painter, QRectF(0, plot.height(), layout.width(), legend), entries, font);
    painter.restore();
}

QImage RenderCompareChart(const std::vector<const EndedRun*>& runs, const CompareOptions& options,
                          QSize size) {
    QImage image(size, QImage::Format_RGB32);
    // A new QImage has undefined content, and the strip with the legend is not covered by the
    // chart's background.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Laid out at the default size whatever `size` is, so a larger picture shows larger texts, not
    // more room.
    PaintCompareChart(painter, QRectF(QPointF(0, 0), QSizeF(size)), runs, options);
    return image;
}

std::string CompareCsvText(const std::vector<const EndedRun*>& runs) {
    std::string text;
    for (const EndedRun* run : runs) {
        // Added before every block but the first. It makes an empty line when the preceding table
        // ends with a line break.
        if (!text.empty())
            text += '\n';
        text += RunLabel(*run) + '\n';
        // Each table is written with the decimals of its own run, so they may differ within one
        // text.
        text += RunTableText(run->steps, run->decimals);
    }
    return text;
}

} // namespace lumtaris
