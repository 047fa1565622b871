// SPDX-License-Identifier: GPL-3.0-or-later
#include "lessons/CompareChart.h"

#include "simulation/core/MassAction.h"
#include "simulation/core/Rounding.h"

#include <QChart>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPen>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <optional>

namespace lumtaris {
namespace {

constexpr QRgb kOkabeIto[] = {0x0072B2, 0xD55E00, 0x009E73, 0xCC79A7,
                              0xE69F00, 0x56B4E9, 0x000000, 0xF0E442};
constexpr qreal kCurveWidth = 2;
constexpr int kMostNumberedTicks = 10;
constexpr qreal kPredictedWidth = 1;
// A change of the total (ml) above this between two records is a
// disturbance, not the rounding of the stored volumes.
constexpr double kTotalJumpMl = 0.5;

double Ml(Real48 volume) {
    return volume.toDouble() / 1000.0;
}

// A series of one tub's volume over the steps; its points are given once
// the chart has its final plot area (see FillCompareChart).
QLineSeries* Curve(const EndedRun& run, bool tub1) {
    auto* series = new QLineSeries;
    QPen pen(RunColour(run.colour), kCurveWidth, tub1 ? Qt::SolidLine : Qt::DashLine);
    series->setPen(pen);
    return series;
}

QList<QPointF> CurvePoints(const EndedRun& run, bool tub1) {
    QList<QPointF> points;
    points.reserve(qsizetype(run.steps.size()));
    for (const StepRecord& record : run.steps)
        points.append({double(record.step), Ml(tub1 ? record.V1 : record.V2)});
    return points;
}

// The predicted equilibrium of each stretch of the run whose total stays the
// same: two horizontal lines per stretch, V1 then V2.
std::vector<QLineSeries*> PredictedLines(const EndedRun& run) {
    std::vector<QLineSeries*> lines;
    const Real48 rs1 = Real48::fromInt(run.parameters.rs1Mm);
    const Real48 rs2 = Real48::fromInt(run.parameters.rs2Mm);
    std::size_t begin = 0;
    for (std::size_t i = 1; i <= run.steps.size(); ++i) {
        const bool stretchEnds =
            i == run.steps.size() ||
            std::abs(Ml(run.steps[i].V1) + Ml(run.steps[i].V2) - Ml(run.steps[i - 1].V1) -
                     Ml(run.steps[i - 1].V2)) > kTotalJumpMl;
        if (!stretchEnds)
            continue;
        const StepRecord& first = run.steps[begin];
        const std::optional<PredictedVolumes> predicted =
            PredictedEquilibrium(first.V1, first.V2, rs1, rs2);
        const double from = first.step;
        const double to = std::max(run.steps[i - 1].step, first.step + 1);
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

QValueAxis* Axis(const AxisScale& scale, const QString& title) {
    auto* axis = new QValueAxis;
    axis->setRange(0, scale.range);
    // More than ten numbers crowd the axis: then every second tick is a
    // minor one without a number.
    if (scale.ticks > kMostNumberedTicks && scale.ticks % 2 == 0) {
        axis->setTickCount(scale.ticks / 2 + 1);
        axis->setMinorTickCount(1);
    } else {
        axis->setTickCount(scale.ticks + 1);
    }
    axis->setLabelFormat(QStringLiteral("%d"));
    axis->setTitleText(title);
    return axis;
}

} // namespace

QColor RunColour(int index) {
    const int n = int(std::size(kOkabeIto));
    return QColor::fromRgb(kOkabeIto[((index % n) + n) % n]);
}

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
    return {StepAxisFor(steps),
            VolumeAxisFor(NearestInt(Extended(largest) * constants::thousandth()))};
}

void FillCompareChart(QChart& chart, const std::vector<const EndedRun*>& runs,
                      const CompareOptions& options) {
    chart.removeAllSeries();
    for (QAbstractAxis* axis : chart.axes())
        chart.removeAxis(axis), delete axis;

    const CompareScales scales = CompareScalesFor(runs);
    QValueAxis* x = Axis(scales.steps, QStringLiteral("Schritt-Nr."));
    QValueAxis* y = Axis(scales.volume, QStringLiteral("ml"));
    chart.addAxis(x, Qt::AlignBottom);
    chart.addAxis(y, Qt::AlignLeft);
    chart.setTitle(runs.empty() ? QStringLiteral("Kein Lauf ausgewählt")
                                : QStringLiteral("V1 durchgezogen, V2 gestrichelt"));

    const auto add = [&](QLineSeries* series, const QString& name, bool inLegend) {
        series->setName(name);
        chart.addSeries(series);
        series->attachAxis(x);
        series->attachAxis(y);
        const QList<QLegendMarker*> markers = chart.legend()->markers(series);
        for (QLegendMarker* marker : markers)
            marker->setVisible(inLegend);
    };
    // Qt Charts works out a curve's outline for every change of its points,
    // axes or plot area; with the points given last each is worked out once.
    std::vector<std::pair<QLineSeries*, QList<QPointF>>> curves;
    for (const EndedRun* run : runs) {
        const QString name = QString::fromStdString(RunName(run->parameters, run->disturbed));
        for (const bool tub1 : {true, false}) {
            QLineSeries* curve = Curve(*run, tub1);
            add(curve, name, tub1);
            curves.emplace_back(curve, CurvePoints(*run, tub1));
        }
        if (options.predictedLines)
            for (QLineSeries* line : PredictedLines(*run))
                add(line, name, false);
    }
    chart.legend()->setVisible(!runs.empty());
    chart.legend()->setAlignment(Qt::AlignBottom);
    // Laid out now, as a shown view would from the event loop: the plot
    // area is then final.
    chart.layout()->activate();
    for (auto& [curve, points] : curves)
        curve->replace(points);
}

void PaintCompareChart(QPainter& painter, const QRectF& target,
                       const std::vector<const EndedRun*>& runs, const CompareOptions& options,
                       QSizeF layout) {
    QGraphicsScene scene;
    auto* chart = new QChart;
    scene.addItem(chart);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    chart->setGeometry(QRectF(QPointF(0, 0), layout));
    FillCompareChart(*chart, runs, options);
    scene.render(&painter, target, QRectF(QPointF(0, 0), layout), Qt::IgnoreAspectRatio);
}

QImage RenderCompareChart(const std::vector<const EndedRun*>& runs, const CompareOptions& options,
                          QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    PaintCompareChart(painter, QRectF(QPointF(0, 0), QSizeF(size)), runs, options);
    return image;
}

std::string CompareCsvText(const std::vector<const EndedRun*>& runs) {
    std::string text;
    for (const EndedRun* run : runs) {
        if (!text.empty())
            text += '\n';
        text += RunName(run->parameters, run->disturbed) + '\n';
        text += RunTableText(run->steps, run->decimals);
    }
    return text;
}

} // namespace lumtaris
