// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Canvas.h"
#include "settings/ProgramOptions.h"
#include "simulation/core/Real48.h"
#include "simulation/core/SimulationState.h"

#include <QImage>

#include <cstdint>
#include <functional>

namespace lumtaris {

// One axis of the diagram: the range it spans (steps or ml), the distance
// between two ticks and their number (range / step).
struct AxisScale {
    int range = 0;
    int step = 0;
    int ticks = 0;
};
// x axis for `plannedSteps`; the bounds are inclusive as written: 200 still
// rounds up to a multiple of 10, 375 to one of 25.
AxisScale StepAxisFor(std::int32_t plannedSteps);
// y axis for the largest volume in whole ml; 1000 still rounds to 50.
AxisScale VolumeAxisFor(std::int32_t maxMl);

// Colours of the diagram by the option SchwarzAufWeiss.
struct DiagramColours {
    QColor background, grid, axes, text, ticks;
};
DiagramColours DiagramColoursFor(bool schwarzAufWeiss);

// "K = (RS1/RS2)² = 1,23" for the radii of `state`; "—" in place of the
// number when RS2 is 0.
QString EquilibriumConstantCaption(const SimulationState& state);

// "Vorhersage 752,94 / 47,06 ml, erreicht 748 / 52 ml" for a run standing at
// an end that its prediction misses (ForecastMissed); empty where the
// prediction holds.
QString ForecastEndCaption(const SimulationState& state, std::int32_t decimals);

// The diagram of the third page: both tub volumes over the step number,
// painted into the persistent bitmap Image1 (605 x 479). The bitmap is the
// record of the run: nothing is redrawn from a history, and it is what the
// BMP export saves.
//
// Entry points (user-interface thread):
//   DrawDiagram               run preparation, the rebuild at the first step
//                             of a run, start-up: wipes and draws the frame
//                             for PlannedSteps and MaxVolume; with the option
//                             GGKonstante also the predicted equilibrium of
//                             the state's total, piece by piece after the
//                             disturbances the run reaches, and K
//   DiagramPhaseHeader(p)     at each phase p = 1, 2, 3 after the readouts
//   DiagramAddStep            after phase 3, StepNo = the completed step; the
//                             whole ml typed into V1_Me and V2_Me start the
//                             curves at step 1
//   DiagramBanner(text)       at the run's end, the record's banner: "Gleichgewicht
//                             erreicht " (DiagramEquilibriumBanner) or "kein
//                             Gleichgewicht bis Schritt " + the step
//                             (DiagramNoEquilibriumBanner)
// Each entry point calls the changed callback last, so the widget that shows
// Image1 can repaint.
class Diagram {
public:
    static constexpr int kWidth = 605;
    static constexpr int kHeight = 479;

    Diagram();
    Diagram(const Diagram&) = delete;
    Diagram& operator=(const Diagram&) = delete;

    void setChangedCallback(std::function<void()> changed) { changed_ = std::move(changed); }

    void DrawDiagram(const SimulationState& state, const ProgramOptions& options);
    void DiagramPhaseHeader(int phase, const SimulationState& state, const ProgramOptions& options);
    void DiagramAddStep(const SimulationState& state, std::int32_t typedV1Ml,
                        std::int32_t typedV2Ml);
    // The disturbance recorded at StepNo, just applied: a vertical segment of
    // the disturbed tub's curve at the step, a thin dashed marker under the
    // text "Störung", and the header's volumes after it. The curve goes on
    // from the segment's end.
    void DiagramAddDisturbance(const SimulationState& state, const ProgramOptions& options);
    void DiagramBanner(const QString& text);
    void DiagramEquilibriumBanner();
    // At the run's end with GGKonstante: the predicted end beside the
    // reached one, right of K below the step axis, where they differ.
    void DiagramForecastEnd(const SimulationState& state, const ProgramOptions& options);
    void DiagramNoEquilibriumBanner(const SimulationState& state);

    const QImage& Image1() const;
    // What Image1 got drawn since the last call: the part to repaint.
    QRect TakeChangedRect() { return canvas_.TakeChangedRect(); }
    double DiagramXScale() const { return xScale_.toDouble(); }
    double DiagramYScale() const { return yScale_.toDouble(); }
    int Curve1X() const { return curve1X_; }
    int Curve1Y() const { return curve1Y_; }
    int Curve2X() const { return curve2X_; }
    int Curve2Y() const { return curve2Y_; }
    const DiagramColours& colours() const { return colours_; }

private:
    void line(int x1, int y1, int x2, int y2);
    void dashedLine(int x1, int x2, int y);
    int stepX(std::int32_t step) const;
    void dashedVerticalLine(int x, int y1, int y2);
    void volumeHeaders(const SimulationState& state, const ProgramOptions& options);
    int volumeY(Extended volume) const;
    void drawForecast(const SimulationState& state);
    void curveSegment(std::int32_t& lastX, std::int32_t& lastY, int x, std::int32_t s,
                      std::int32_t typedMl, Real48 volume);
    void banner(const QString& text);
    void notify();
    // The picture is made black when first drawn on or looked at: the start
    // shows page 1, and clearing 1.1 MB costs it a noticeable part of its time.
    void makeImage();

    QImage image_;
    Canvas canvas_; // keeps pen, brush and font between the calls, like the bitmap
    DiagramColours colours_;
    Real48 xScale_; // pixels per step
    Real48 yScale_; // pixels per ml
    std::int32_t curve1X_ = 0, curve1Y_ = 0;
    std::int32_t curve2X_ = 0, curve2Y_ = 0;
    std::function<void()> changed_;
};

} // namespace lumtaris
