// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/Diagram.h"

#include "simulation/core/Disturbance.h"
#include "simulation/core/MassAction.h"
#include "simulation/core/Rounding.h"
#include "simulation/core/TransferModel.h"
#include "simulation/run/DisplayTexts.h"
#include "texts/desktop/DesktopText.h"

#include <QString>

#include <algorithm>

namespace lumtaris {
namespace {

// Plot geometry: the origin (step 0, 0 ml) and the pixels the full ranges span.
constexpr int kOriginX = 45;
constexpr int kOriginY = 430;
constexpr int kXSpan = 500;
constexpr int kYSpan = 400;
constexpr int kAxisEndX = 580; // arrow heads
constexpr int kAxisEndY = 10;
constexpr int kPenWidth = 2;

// The predicted equilibrium: thin lines of kDashOn pixels every kDashPeriod,
// across the plot, under the curves; the caption with K below the step axis,
// left of "Schritt-Nr." (the header line above the plot is taken by the phase).
constexpr int kForecastPenWidth = 1;
constexpr int kDashOn = 4;
constexpr int kDashPeriod = 8;
constexpr QPoint kConstantCaption{60, 457};
// The predicted and the reached end of a run, right of K on its row.
constexpr int kForecastEndGap = 16;

// A disturbance's marker: thin dashes from the top of the plot down to the
// step axis, its caption centred above them.
constexpr int kMarkerTop = 36;
constexpr int kMarkerCaptionY = 24;
constexpr int kMarkerCaptionHalfWidth = 18;

// The header line above the plot: V1's volume, the phase or the run's end
// in the slot between, V2's volume.
constexpr int kHeaderY = 8;
constexpr int kV1HeaderX = 150;
constexpr int kV2HeaderX = 440;
// A banner stays this far left of V2's volume. One that does not fit on the
// header line takes two smaller lines in the slot, above the marker
// captions of the disturbances.
constexpr int kBannerX = 280;
constexpr int kBannerGap = 6;
constexpr int kBannerTopY = 0;
constexpr int kBannerSlotBottom = kMarkerCaptionY;

constexpr int kFramePoints = 8;
constexpr int kHeaderPoints = 10;
constexpr int kBannerPoints = 9;

Extended ext(std::int64_t value) {
    return Extended::fromInt(value);
}

// The next multiple of `unit` from `value` on (value itself if it is one).
int roundUpTo(int value, int unit) {
    return (value + unit - 1) / unit * unit;
}

// The steps' axis stops at multiples of 50; the volume axis goes on to
// multiples of 100 above 1000 ml.
int axisRange(int value, bool hundreds) {
    if (value < 10)
        return 10;
    if (value <= 200)
        return roundUpTo(value, 10);
    if (value <= 375)
        return roundUpTo(value, 25);
    if (!hundreds || value <= 1000)
        return roundUpTo(value, 50);
    return roundUpTo(value, 100);
}

int tickStep(int range, bool hundreds) {
    if (range < 40)
        return 1;
    if (range <= 5 * 20)
        return 5;
    if (range <= 10 * 20)
        return 10;
    if (range <= 25 * 15)
        return 25;
    if (!hundreds || range <= 50 * 20)
        return 50;
    return 100;
}

AxisScale axis(int range, int step) {
    return AxisScale{range, step, range / step};
}

// Left edge of a y tick number, so that numbers of 1 to 4 digits end near the
// axis; 0 for a number too long to be written.
int yNumberLeft(const QString& digits) {
    switch (digits.size()) {
    case 1:
        return 31;
    case 2:
        return 24;
    case 3:
        return 17;
    case 4:
        return 10;
    default:
        return 0;
    }
}

QString volumeHeader(const QString& name, Real48 volume, std::int32_t decimals) {
    return DesktopText(
        "diagram.volume-header",
        {{"name", name}, {"volume", QString::fromStdString(VolumeText(volume, decimals))}});
}

} // namespace

QString EquilibriumConstantCaption(const SimulationState& state) {
    return DesktopText(
        "diagram.constant",
        {{"k", QString::fromStdString(RatioText(EquilibriumConstant(state.RS1, state.RS2)))}});
}

QString ForecastEndCaption(const SimulationState& state, std::int32_t decimals) {
    const std::optional<ForecastGap> gap = ForecastMissed(state, decimals);
    if (!gap)
        return {};
    return DesktopText("diagram.forecast-end",
                       {{"v1", QString::fromStdString(gap->predictedV1)},
                        {"v2", QString::fromStdString(gap->predictedV2)},
                        {"reached_v1", QString::fromStdString(gap->reachedV1)},
                        {"reached_v2", QString::fromStdString(gap->reachedV2)}});
}

AxisScale StepAxisFor(std::int32_t plannedSteps) {
    const int range = axisRange(plannedSteps, false);
    return axis(range, tickStep(range, false));
}

AxisScale VolumeAxisFor(std::int32_t maxMl) {
    const int range = axisRange(maxMl, true);
    return axis(range, tickStep(range, true));
}

DiagramColours DiagramColoursFor(bool schwarzAufWeiss) {
    if (schwarzAufWeiss)
        return {colours::clWhite, colours::clSilver, colours::clBlack, colours::clBlue,
                colours::clGray};
    return {colours::clBlack, colours::clGray, colours::clSilver, colours::clYellow,
            colours::clWhite};
}

Diagram::Diagram() : canvas_(image_), colours_(DiagramColoursFor(false)) {}

void Diagram::makeImage() {
    if (!image_.isNull())
        return;
    image_ = QImage(kWidth, kHeight, QImage::Format_RGB32);
    image_.fill(colours::clBlack);
}

const QImage& Diagram::Image1() const {
    // To the outside the picture is there from the start.
    const_cast<Diagram*>(this)->makeImage();
    return image_;
}

void Diagram::line(int x1, int y1, int x2, int y2) {
    canvas_.MoveTo(x1, y1);
    canvas_.LineTo(x2, y2);
}

// Dashes from x1 on, the last one cut at x2.
void Diagram::dashedLine(int x1, int x2, int y) {
    for (int x = x1; x < x2; x += kDashPeriod)
        line(x, y, std::min(x + kDashOn, x2), y);
}

int Diagram::stepX(std::int32_t step) const {
    return NearestInt(ext(kOriginX) + xScale_.ext() * ext(step));
}

void Diagram::dashedVerticalLine(int x, int y1, int y2) {
    for (int y = y1; y < y2; y += kDashPeriod)
        line(x, y, x, std::min(y + kDashOn, y2));
}

int Diagram::volumeY(Extended volume) const {
    return NearestInt(ext(kOriginY) - volume * constants::thousandth() * yScale_.ext());
}

void Diagram::notify() {
    if (changed_)
        changed_();
}

void Diagram::DrawDiagram(const SimulationState& state, const ProgramOptions& options) {
    makeImage();
    colours_ = DiagramColoursFor(options.SchwarzAufWeiss);
    Canvas& c = canvas_;

    c.brush.color = colours_.background;
    c.FillRect(QRect(0, 0, kWidth, kHeight));

    c.pen.width = kPenWidth;
    c.pen.color = colours_.axes;
    line(kOriginX, kOriginY, kAxisEndX, kOriginY);
    line(kAxisEndX, kOriginY, kAxisEndX - 5, kOriginY - 5);
    line(kAxisEndX, kOriginY, kAxisEndX - 5, kOriginY + 5);
    line(kOriginX, kOriginY, kOriginX, kAxisEndY);
    line(kOriginX, kAxisEndY, kOriginX - 5, kAxisEndY + 5);
    line(kOriginX, kAxisEndY, kOriginX + 5, kAxisEndY + 5);

    c.font.pointSize = kFramePoints;
    c.font.bold = false;
    c.font.color = colours_.text;
    c.TextOut(15, 5, DesktopText("unit.ml"));
    c.TextOut(540, 457, DesktopText("diagram.x-axis"));

    c.pen.color = colours::clLime;
    line(85, 9, 125, 9);
    c.TextOut(60, 2, DesktopText("diagram.v1"));
    c.pen.color = colours::clRed;
    line(85, 21, 125, 21);
    c.TextOut(60, 14, DesktopText("diagram.v2"));

    const AxisScale xAxis = StepAxisFor(state.PlannedSteps);
    xScale_ = ext(kXSpan) / ext(xAxis.range);
    for (int i = 1; i <= xAxis.ticks; ++i) {
        const int x = NearestInt(ext(kOriginX) + xScale_.ext() * ext(i) * ext(xAxis.step));
        c.pen.color = colours_.ticks;
        line(x, kOriginY - 3, x, kOriginY + 3);
        c.TextOut(x - 7, 440, QString::number(i * xAxis.step));
        if (options.Gitter) {
            c.pen.color = colours_.grid;
            line(x, 30, x, 426);
        }
    }

    const std::int32_t maxMl = NearestInt(state.MaxVolume.ext() * constants::thousandth());
    const AxisScale yAxis = VolumeAxisFor(maxMl);
    yScale_ = ext(kYSpan) / ext(yAxis.range);
    for (int j = 1; j <= yAxis.ticks; ++j) {
        const int y = NearestInt(ext(kOriginY) - yScale_.ext() * ext(j) * ext(yAxis.step));
        c.pen.color = colours_.ticks;
        line(43, y, 47, y);
        const QString number = QString::number(j * yAxis.step);
        if (const int left = yNumberLeft(number))
            c.TextOut(left, y - 6, number);
        if (options.Gitter) {
            c.pen.color = colours_.grid;
            line(48, y, kAxisEndX, y);
        }
    }
    if (options.GGKonstante)
        drawForecast(state);
    notify();
}

// Where the state's total settles, piece by piece between the disturbances,
// V1 under V2 as the curves are drawn; then the constant that decides it.
void Diagram::drawForecast(const SimulationState& state) {
    Canvas& c = canvas_;
    const std::vector<ForecastPiece> pieces = PredictedEquilibria(state);
    c.pen.width = kForecastPenWidth;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const int from = pieces[i].fromStep == 0 ? kOriginX + kPenWidth : stepX(pieces[i].fromStep);
        const int to = i + 1 < pieces.size() ? stepX(pieces[i + 1].fromStep) : kOriginX + kXSpan;
        c.pen.color = colours::clLime;
        dashedLine(from, to, volumeY(pieces[i].volumes.V1));
        c.pen.color = colours::clRed;
        dashedLine(from, to, volumeY(pieces[i].volumes.V2));
    }
    c.pen.width = kPenWidth;
    c.font.color = colours_.text;
    c.TextOut(kConstantCaption.x(), kConstantCaption.y(), EquilibriumConstantCaption(state));
}

void Diagram::DiagramPhaseHeader(int phase, const SimulationState& state,
                                 const ProgramOptions& options) {
    makeImage();
    Canvas& c = canvas_;
    c.font.pointSize = kHeaderPoints;
    c.font.color = colours::clFuchsia;
    switch (phase) {
    case 1:
        c.TextOut(290, 8, DesktopText("diagram.phase.dipped"));
        break;
    case 2:
        c.TextOut(283, 8, DesktopText("diagram.phase.lifted"));
        break;
    case 3:
        c.TextOut(280, 8, DesktopText("diagram.phase.emptied"));
        break;
    default:
        break;
    }
    volumeHeaders(state, options);
    notify();
}

void Diagram::volumeHeaders(const SimulationState& state, const ProgramOptions& options) {
    Canvas& c = canvas_;
    c.font.pointSize = kHeaderPoints;
    c.font.color = colours::clLime;
    c.TextOut(kV1HeaderX, kHeaderY,
              volumeHeader(DesktopText("diagram.v1"), state.V1, options.Nachkommastellen));
    c.font.color = colours::clRed;
    c.TextOut(kV2HeaderX, kHeaderY,
              volumeHeader(DesktopText("diagram.v2"), state.V2, options.Nachkommastellen));
}

void Diagram::DiagramAddDisturbance(const SimulationState& state, const ProgramOptions& options) {
    makeImage();
    const Disturbance* d = DisturbanceAtStep(state, state.StepNo);
    if (d == nullptr)
        return;
    Canvas& c = canvas_;
    const int x = stepX(state.StepNo);
    c.pen.width = kForecastPenWidth;
    c.pen.color = colours_.text;
    dashedVerticalLine(x, kMarkerTop, kOriginY);
    c.font.pointSize = kFramePoints;
    c.font.bold = false;
    c.font.color = colours_.text;
    c.TextOut(x - kMarkerCaptionHalfWidth, kMarkerCaptionY, DesktopText("diagram.disturbance"));

    c.pen.width = kPenWidth;
    std::int32_t& lastY = d->Tub == 1 ? curve1Y_ : curve2Y_;
    c.pen.color = d->Tub == 1 ? colours::clLime : colours::clRed;
    const int y = volumeY(d->Tub == 1 ? state.V1 : state.V2);
    line(x, lastY, x, y);
    lastY = y;
    (d->Tub == 1 ? curve1X_ : curve2X_) = x;
    volumeHeaders(state, options);
    notify();
}

// A curve's segment to step s at x, from its last point (at step 1 the ml
// typed into the volume's edit, at the left edge) to the volume's point.
void Diagram::curveSegment(std::int32_t& lastX, std::int32_t& lastY, int x, std::int32_t s,
                           std::int32_t typedMl, Real48 volume) {
    if (s == 1) {
        lastX = kOriginX;
        lastY = NearestInt(ext(kOriginY) - ext(typedMl) * yScale_.ext());
    }
    const int y = volumeY(volume);
    line(lastX, lastY, x, y);
    lastX = x;
    lastY = y;
}

void Diagram::DiagramAddStep(const SimulationState& state, std::int32_t typedV1Ml,
                             std::int32_t typedV2Ml) {
    makeImage();
    const std::int32_t s = state.StepNo;
    const Extended thousandth = constants::thousandth();
    const int x = stepX(s);

    canvas_.pen.color = colours::clLime;
    curveSegment(curve1X_, curve1Y_, x, s, typedV1Ml, state.V1);

    // Where both tubs hold the same whole ml the V2 segment, drawn on top,
    // alternates green and red from step to step.
    const bool sameMl =
        NearestInt(state.V1.ext() * thousandth) == NearestInt(state.V2.ext() * thousandth);
    canvas_.pen.color = sameMl && s % 2 != 0 ? colours::clLime : colours::clRed;
    curveSegment(curve2X_, curve2Y_, x, s, typedV2Ml, state.V2);
    notify();
}

void Diagram::DiagramBanner(const QString& text) {
    makeImage();
    banner(text);
}

void Diagram::DiagramEquilibriumBanner() {
    DiagramBanner(QString::fromStdString(EndBannerText(RunEnding::Equilibrium, 0)));
}

void Diagram::DiagramForecastEnd(const SimulationState& state, const ProgramOptions& options) {
    if (!options.GGKonstante)
        return;
    const QString caption = ForecastEndCaption(state, options.Nachkommastellen);
    if (caption.isEmpty())
        return;
    makeImage();
    Canvas& c = canvas_;
    c.font.pointSize = kFramePoints;
    c.font.bold = false;
    c.font.color = colours_.text;
    c.brush.color = colours_.background;
    const int x =
        kConstantCaption.x() + c.TextWidth(EquilibriumConstantCaption(state)) + kForecastEndGap;
    c.TextOut(x, kConstantCaption.y(), caption);
    notify();
}

void Diagram::DiagramNoEquilibriumBanner(const SimulationState& state) {
    DiagramBanner(QString::fromStdString(EndBannerText(RunEnding::NoEquilibrium, state.StepNo)));
}

void Diagram::banner(const QString& text) {
    Canvas& c = canvas_;
    c.font.pointSize = kBannerPoints;
    c.font.color = colours::clFuchsia;
    const int room = kV2HeaderX - kBannerGap - kBannerX;
    if (c.TextWidth(text) <= room) {
        c.TextOut(kBannerX, kHeaderY, text);
        notify();
        return;
    }
    // The phase's text goes first: the two lines do not cover all of it.
    c.brush.color = colours_.background;
    c.FillRect(QRect(kBannerX, kBannerTopY, room, kBannerSlotBottom - kBannerTopY));
    c.font.pointSize = kFramePoints;
    // Broken at the blank that gives the two most even lines.
    qsizetype split = -1;
    int widest = 0;
    for (qsizetype at = text.indexOf(QLatin1Char(' ')); at > 0;
         at = text.indexOf(QLatin1Char(' '), at + 1)) {
        const int width = std::max(c.TextWidth(text.left(at)), c.TextWidth(text.mid(at + 1)));
        if (split < 0 || width < widest)
            split = at, widest = width;
    }
    const QString first = split > 0 ? text.left(split) : text;
    const QString second = split > 0 ? text.mid(split + 1) : QString();
    c.TextOut(kBannerX, kBannerTopY, first);
    c.TextOut(kBannerX, kBannerSlotBottom - c.TextHeight(second), second);
    notify();
}

} // namespace lumtaris
