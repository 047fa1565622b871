// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lessons/RunSession.h"
#include "results/Diagram.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRectF>
#include <QSize>

#include <string>
#include <vector>

class QChart;
class QPainter;

namespace lumtaris {

// The comparison diagram: V1 (solid) and V2 (dashed) of every shown run over
// the step number, each run in its own colour, drawn with Qt Charts.

// The palette of Okabe and Ito, which readers with any common colour vision
// deficiency tell apart; the yellow, weakest on white, comes last. One
// colour for each run the session keeps.
QColor RunColour(int index);

// Both axes scaled to the runs shown, by the rules of the main window's
// diagram: the x range covers the longest run, the y range the largest
// volume any of them reached (in whole ml).
struct CompareScales {
    AxisScale steps;
    AxisScale volume;
};
CompareScales CompareScalesFor(const std::vector<const EndedRun*>& runs);

// Options of the picture.
struct CompareOptions {
    bool predictedLines = false; // the equilibrium each run's total settles at
};

// The picture's size when it is saved.
inline constexpr QSize kComparePictureSize{1000, 700};

// The legend under the chart: for each run a stroke of its colour and its
// whole label, in as many equal columns as the width takes, row by row in the
// list's order. Nothing is shortened; a window made narrower than one label
// is the one case that cuts it.
struct CompareLegendEntry {
    QColor colour;
    QString label;
};
std::vector<CompareLegendEntry> CompareLegendEntries(const std::vector<const EndedRun*>& runs);
// Where each entry stands in a legend `width` wide, from its top left.
std::vector<QRectF> LayOutCompareLegend(const std::vector<CompareLegendEntry>& entries,
                                        const QFont& font, qreal width);
qreal CompareLegendHeight(const std::vector<CompareLegendEntry>& entries, const QFont& font,
                          qreal width);
void PaintCompareLegend(QPainter& painter, const QRectF& area,
                        const std::vector<CompareLegendEntry>& entries, const QFont& font);
// The font of the legend in the saved and printed picture.
QFont CompareLegendFont();

// Fills `chart` (emptied first) with the runs' curves and axes; its own
// legend stays hidden (see above).
void FillCompareChart(QChart& chart, const std::vector<const EndedRun*>& runs,
                      const CompareOptions& options);

// The comparison drawn into a picture of `size` pixels, white background:
// the chart above its legend.
QImage RenderCompareChart(const std::vector<const EndedRun*>& runs, const CompareOptions& options,
                          QSize size);
// The same, scaled into `target` of an open painter (a printer's page); the
// chart is laid out at `layout` pixels, which decides how large its texts are
// beside its curves.
void PaintCompareChart(QPainter& painter, const QRectF& target,
                       const std::vector<const EndedRun*>& runs, const CompareOptions& options,
                       QSizeF layout = QSizeF(kComparePictureSize));

// One CSV of the runs: for each, a line naming it and its table in the
// calculator's format (RunTableText); the blocks are separated by an empty
// line.
std::string CompareCsvText(const std::vector<const EndedRun*>& runs);

} // namespace lumtaris
