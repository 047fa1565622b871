// SPDX-License-Identifier: GPL-3.0-or-later
#include "scene/Scene.h"

#include "platform/ThreadedTimer.h"
#include "simulation/core/Rounding.h"
#include "simulation/core/TransferModel.h"

#include <algorithm>

namespace lumtaris {

using namespace colours;

namespace {

// Places fixed by the picture's geometry (scene pixels).
constexpr int kLeftSlot = 194;  // pipette over tub 1
constexpr int kRightSlot = 544; // pipette over tub 2
constexpr int kTub1Left = 50;
constexpr int kTub2Left = 400;
constexpr int kSmallInsetX = 12; // the smaller pipette: 26 instead of 50 pixels wide
constexpr int kSmallInsetY = 4;  // and ellipses 12 instead of 20 pixels high
constexpr int kCaptionPoints = 12;
// The least room a caption keeps from the picture's right edge.
constexpr int kCaptionMargin = 10;

// Animation sequences: start offsets, steps per tick and last frames.
constexpr int kLidFlightStart = 150;
// The offset runs 150, 120, 90, 60, 30, 0, so the lids land on the sixth tick.
constexpr int kLidFlightStep = 30;
constexpr int kSwapStep = 50;
// The distance between the slots, 544 - 194, so each pipette ends exactly in the other's place. In
// steps of 50 that takes seven ticks.
constexpr int kSwapLast = 350;
constexpr int kLidRemovalStepX = 52;
constexpr int kLidRemovalStepY = 10;
// Must be a multiple of the horizontal step: 6 x 52 = 312, reached on the seventh tick because the
// first one draws at offset 0.
constexpr int kLidRemovalLast = 312;

void writeCaption(Canvas& c, CaptionPlace place, std::string_view text) {
    const QString caption = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // The width is measured in the canvas's present font, so callers set the font before they come
    // here.
    const QPoint at = CaptionPoint(place, c.TextWidth(caption));
    c.TextOut(at.x(), at.y(), caption);
}

// A pipette's end or lid: the 50 x 20 ellipse at (x, y), narrowed by the
// insets of a smaller pipette.
void insetEllipse(Canvas& c, int x, int y, int ix, int iy) {
    c.Ellipse(x + ix, y + iy, x + 50 - ix, y + 20 - iy);
}

// The two walls of the pipette at x0, from `bottom` up to `top`.
void pipetteWalls(Canvas& c, int x0, int ix, int bottom, int top) {
    c.MoveTo(x0 + ix, bottom);
    c.LineTo(x0 + ix, top);
    c.MoveTo(x0 + 49 - ix, bottom);
    c.LineTo(x0 + 49 - ix, top);
}

QImage blank(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(clWhite);
    return image;
}

} // namespace

// The title and step number in the middle, each tub's volume under its label
// at the sides, a pipette's content or radius in the top corners; the titles
// stand where their blanks centre them.
QPoint CaptionPoint(CaptionPlace place) {
    switch (place) {
    case CaptionPlace::Title:
        return {330, 10};
    case CaptionPlace::StartTitle:
        return {332, 10};
    case CaptionPlace::SwapTitle:
        return {325, 10};
    case CaptionPlace::SwapSubtitle:
        return {318, 40};
    case CaptionPlace::Step:
        return {330, 90};
    case CaptionPlace::Tub1Label:
        return {20, 175};
    case CaptionPlace::Tub1Volume:
        return {20, 200};
    case CaptionPlace::Tub2Label:
        return {650, 175};
    case CaptionPlace::Tub2Volume:
        return {650, 200};
    case CaptionPlace::TopLeft:
        return {20, 10};
    case CaptionPlace::TopRight:
        return {630, 10};
    }
    // Reached only by a value outside the enumeration; the result is then the point (0, 0).
    return {};
}

QPoint CaptionPoint(CaptionPlace place, int textWidth) {
    QPoint at = CaptionPoint(place);
    // A text that would run into the right margin is moved left by the excess. One too wide even
    // for that starts at 0 and gives up the margin instead.
    at.setX(std::max(0, std::min(at.x(), Scene::kSceneWidth - kCaptionMargin - textWidth)));
    return at;
}

QImage OutflowPicture() {
    QImage picture(QStringLiteral(":/outflow.png"));
    // A picture that cannot be loaded has an empty size, so this check catches that case too.
    if (picture.size() != QSize(Scene::kOutflowWidth, Scene::kOutflowHeight))
        return blank(Scene::kOutflowWidth, Scene::kOutflowHeight); // white pours nothing
    return picture.convertToFormat(QImage::Format_RGB32);
}

Scene::Scene(const ProgramOptions& options, ThreadedTimer& timer)
    : options_(options), timer_(timer), canvas2_(image2_), canvas3_(image3_), canvas5_(image5_) {}

void Scene::makePictures() {
    if (picturesMade_)
        return;
    // Set before the stored drawings run: layoutImages reaches makePictures again through
    // SaveOutflowBackground and would otherwise recurse. It also keeps the list from growing while
    // it is walked.
    picturesMade_ = true;
    image2_ = blank(kSceneWidth, kSceneHeight);
    image3_ = blank(kSceneWidth, kSpriteHeight);
    image5_ = blank(281, 225);
    // Replayed in the order they were asked for, since a later drawing may cover an earlier one.
    for (const std::function<void()>& drawing : drawingBeforePictures_)
        drawing();
    drawingBeforePictures_.clear();
}

const Scene& Scene::madePictures() const {
    // Making them changes nothing a caller could see before: the pictures
    // are, to the outside, there from the start.
    const_cast<Scene*>(this)->makePictures();
    return *this;
}

void Scene::notifyChanged() {
    if (Changed)
        Changed();
}

void Scene::LayoutImages() {
    // The request is only stored here; the drawing and its change notice come when the pictures
    // are made.
    if (!picturesMade_) {
        drawingBeforePictures_.emplace_back([this] { layoutImages(); });
        return;
    }
    layoutImages();
}

void Scene::layoutImages() {
    for (Canvas* canvas : {&canvas2_, &canvas3_}) {
        canvas->pen = Pen{};
        canvas->brush.color = clWhite;
    }
    canvas2_.Rectangle(0, 0, kSceneWidth, kSceneHeight);
    // This wipes the tub picture as well, so DrawTubPicture has to come after the layout.
    canvas3_.Rectangle(0, 0, kSceneWidth, kSpriteHeight);
    // Gives the saved background the blank scene, so that it has defined content before the first
    // outflow.
    SaveOutflowBackground();
    notifyChanged();
}

// ---- Pipettes ---------------------------------------------------------------

Scene::PipetteLook Scene::pipette1(int slot) const {
    // Lid colour, insets and fill belong to the pipette, and only the slot changes with the swap.
    // The values are read from globals_ at the call, so insets and fill heights must be set before
    // drawing.
    return {slot, globals_.PipetteInset1X, globals_.PipetteInset1Y, clLime,
            globals_.PipetteFillPx1};
}

Scene::PipetteLook Scene::pipette2(int slot) const {
    return {slot, globals_.PipetteInset2X, globals_.PipetteInset2Y, clRed, globals_.PipetteFillPx2};
}

void Scene::setInsets(const SimulationState& state) {
    Globals& g = globals_;
    // Cleared first, because equal radii set nothing below and both pipettes are then drawn full
    // size.
    g.PipetteInset1X = g.PipetteInset1Y = g.PipetteInset2X = g.PipetteInset2Y = 0;
    if (state.RS1 > state.RS2) {
        // With RS1 larger, pipette 2 loses 12 pixels on each side and 4 at top and bottom, giving
        // 26 x 12 ellipses.
        g.PipetteInset2X = kSmallInsetX;
        g.PipetteInset2Y = kSmallInsetY;
    } else if (state.RS1 < state.RS2) {
        g.PipetteInset1X = kSmallInsetX;
        g.PipetteInset1Y = kSmallInsetY;
    }
}

void Scene::drawDipped(const PipetteLook& p, int xt, int h, bool openTop) {
    Canvas& c = canvas2_;
    const int x0 = p.x0, ix = p.ix, iy = p.iy;
    c.pen.color = clBlack;
    c.brush.color = h == 0 ? clSilver : clBlue;
    insetEllipse(c, x0, 425, ix, iy);
    pipetteWalls(c, x0, ix, 435, 255);
    c.brush.color = h != 0 ? clBlue : (options_.GefaessStruktur ? clSilver : clWhite);
    // The liquid's surface in the pipette, raised by the same h as in the tub around it. It starts
    // a pixel further right than the other ellipses to spare the left wall.
    c.Ellipse(x0 + 1 + ix, 425 + iy - h, x0 + 50 - ix, 445 - iy - h);
    // Draws the front edge of the tub's liquid again over the pipette. At h = 40 it lies at y =
    // 435, above the pipette's lower end, and the steps before have covered it.
    c.MoveTo(xt, 475 - h);
    c.LineTo(xt + 240, 475 - h);
    if (openTop) {
        // An arc whose start and end coincide is the whole ellipse as an outline without filling,
        // so the top looks open while its lid is still on the way.
        c.Arc(x0 + ix, 245 + iy, x0 + 50 - ix, 265 - iy, 100, 100, 100, 100);
    } else {
        c.brush.color = p.lid;
        insetEllipse(c, x0, 245, ix, iy);
    }
}

void Scene::DrawPipettesDipped(bool openTops) {
    // Takes the tubs' fill heights, not the pipettes': a dipped pipette stands as full as its tub.
    // PaintScene can therefore call this before it sets PipetteFillPx1 and PipetteFillPx2.
    drawDipped(pipette1(kLeftSlot), kTub1Left, globals_.TubFillPx1, openTops);
    drawDipped(pipette2(kRightSlot), kTub2Left, globals_.TubFillPx2, openTops);
}

void Scene::drawLifted(Canvas& c, const PipetteLook& p, bool swapped) {
    const int x0 = p.x0, ix = p.ix, iy = p.iy, px = p.px;
    c.pen.color = clBlack;
    c.brush.color = p.lid;
    insetEllipse(c, x0, 20, ix, iy);
    pipetteWalls(c, x0, ix, 210, 30);
    // The liquid is a plain box first; the two ellipses drawn after it round off its lower end and
    // its surface. At full size, unswapped and with px = 100, the box runs from y = 110 to 210 and
    // the surface ellipse from 100 to 120.
    c.brush.color = clBlue;
    // The two variants differ by a pixel here, as the swap animation's sprites
    // (drawn like the swapped one) do from the picture they replace.
    if (swapped)
        c.Rectangle(x0 + ix, 212 - iy - px, x0 + 50 - ix, 208 + iy);
    else
        c.Rectangle(x0 + ix, 210 - iy - px, x0 + 51 - ix, 210 + iy);
    // At px = 0 both ellipses are white and fall on nearly the same place, so the pipette shows an
    // empty bottom.
    c.brush.color = px == 0 ? clWhite : clBlue;
    insetEllipse(c, x0, 200, ix, iy);
    c.Ellipse(x0 + 1 + ix, 200 + iy - px, x0 + (swapped ? 50 : 51) - ix, 220 - iy - px);
}

void Scene::DrawPipettesLifted(bool swapped) {
    // After the swap pipette 2 hangs over tub 1 and pipette 1 over tub 2.
    if (swapped) {
        drawLifted(canvas2_, pipette2(kLeftSlot), true);
        drawLifted(canvas2_, pipette1(kRightSlot), true);
    } else {
        drawLifted(canvas2_, pipette1(kLeftSlot), false);
        drawLifted(canvas2_, pipette2(kRightSlot), false);
    }
}

void Scene::drawEmpty(const PipetteLook& p) {
    Canvas& c = canvas2_;
    const int x0 = p.x0, ix = p.ix, iy = p.iy;
    c.pen.color = clBlack;
    c.brush.color = clWhite;
    insetEllipse(c, x0, 20, ix, iy);
    insetEllipse(c, x0, 200, ix, iy);
    pipetteWalls(c, x0, ix, 210, 30);
}

void Scene::DrawPipettesEmptied() {
    // Emptying follows the swap, so the pipettes are in each other's slots here, unlike in
    // DrawPipettesAtStart.
    drawEmpty(pipette2(kLeftSlot));
    drawEmpty(pipette1(kRightSlot));
}

void Scene::DrawPipettesAtStart() {
    drawEmpty(pipette1(kLeftSlot));
    drawEmpty(pipette2(kRightSlot));
}

void Scene::drawPhase3Lids() {
    Canvas& c = canvas2_;
    const Globals& g = globals_;
    c.pen.color = clBlack;
    c.brush.color = clRed;
    // The places where lidRemovalFrame draws its first frame at offset 0. Red lies on the left
    // because pipette 2 hangs there after the swap.
    insetEllipse(c, kLeftSlot, 20, g.PipetteInset2X, g.PipetteInset2Y);
    c.brush.color = clLime;
    insetEllipse(c, kRightSlot, 20, g.PipetteInset1X, g.PipetteInset1Y);
}

// ---- Tubs and liquid --------------------------------------------------------

// 156 pixels for the fullest tub of the run: (level x 19.5) / (MaxVolume x
// 0.0001) x 8, in extended precision like the model. Any liquid shows at
// least one pixel. A run without liquid has no scale: nothing is shown.
std::int32_t Scene::fillHeight(const SimulationState& state, Real48 level) {
    const Extended maxVolume = state.MaxVolume;
    // Also keeps the division below from dividing by zero.
    if (!(maxVolume > Extended::fromInt(0)))
        return 0;
    // The fullest level makes the quotient 19.5, and 19.5 x 8 = 156; half that level gives 78
    // pixels.
    const Extended r = ((Extended(level) * Extended::fromDouble(19.5)) /
                        (maxVolume * constants::tenThousandth())) *
                       Extended::fromInt(8);
    // A quotient of 0.2 would round to 0 and make a small rest of liquid vanish. A level of
    // exactly 0 still gives 0.
    if (r > Extended::fromInt(0) && r <= Extended::fromInt(1))
        return 1;
    return NearestInt(r);
}

void Scene::drawTubLiquid(int xt, int h) {
    Canvas& c = canvas2_;
    c.pen.color = clBlue;
    c.brush.color = clBlue;
    // Front, right side and surface, in that order. Depth is drawn as 80 pixels to the right and
    // 80 up, so the surface's black outline comes last, over the blue edges.
    c.Polygon({{xt, 475}, {xt + 240, 475}, {xt + 240, 475 - h}, {xt, 475 - h}});
    c.Polygon({{xt + 240, 474}, {xt + 319, 395}, {xt + 319, 396 - h}, {xt + 240, 475 - h}});
    c.pen.color = clBlack;
    // Without liquid the same parallelogram lies at the bottom and shows the tub's floor.
    c.brush.color = h != 0 ? clBlue : (options_.GefaessStruktur ? clSilver : clWhite);
    c.Polygon({{xt, 475 - h}, {xt + 239, 475 - h}, {xt + 319, 395 - h}, {xt + 80, 395 - h}});
}

void Scene::DrawTubPicture() {
    const bool structure = options_.GefaessStruktur;
    const bool lightFromFront = options_.LichtVonVorne;
    if (!picturesMade_) {
        // The two options are copied now, so the stored drawing uses the settings of this request
        // even if they change before the pictures are made.
        drawingBeforePictures_.emplace_back(
            [this, structure, lightFromFront] { drawTubPicture(structure, lightFromFront); });
        return;
    }
    drawTubPicture(structure, lightFromFront);
}

void Scene::drawTubPicture(bool structure, bool lightFromFront) {
    Canvas& c = canvas3_;
    const QColor wallFill = structure ? clSilver : clWhite;
    const QColor sideFill = structure ? clGray : clWhite;
    auto line = [&c](int x1, int y1, int x2, int y2) {
        c.MoveTo(x1, y1);
        c.LineTo(x2, y2);
    };
    // Both lightings fill the floor, but only without structure. It comes after the walls, which
    // it would otherwise be hidden by, and before the edges drawn over it.
    auto floor = [&c] {
        c.brush.color = clSilver;
        c.Polygon({{290, 475}, {370, 395}, {130, 395}, {50, 475}});
    };
    c.brush.color = clWhite;
    c.pen = Pen{clWhite, 1};
    // Clears the area of the pipette sprites too; swapFrame draws those anew on each tick. What
    // stays white here lets the scene show through in OverlayTubs.
    c.Rectangle(0, 0, kSceneWidth, kSpriteHeight);
    c.pen.color = clGray;
    if (lightFromFront) {
        // Lit from the front, the back wall and the right side are filled and the near edges are
        // added as lines.
        c.brush.color = wallFill;
        c.Polygon({{130, 395}, {370, 395}, {370, 235}, {130, 235}});
        c.brush.color = sideFill;
        c.Polygon({{290, 475}, {370, 395}, {370, 235}, {290, 315}});
        if (!structure)
            floor();
        line(50, 475, 50, 315);
        line(50, 315, 130, 235);
        line(50, 475, 130, 395);
        line(50, 315, 290, 315);
        line(130, 395, 370, 395);
        line(290, 475, 290, 315);
    } else {
        // In the other lighting the front wall is filled instead, the opening is painted white,
        // and the edges behind are drawn as lines.
        c.brush.color = wallFill;
        c.Polygon({{50, 475}, {290, 475}, {290, 315}, {50, 315}});
        c.brush.color = sideFill;
        c.Polygon({{290, 475}, {370, 395}, {370, 235}, {290, 315}});
        c.brush.color = clWhite;
        c.Polygon({{50, 315}, {290, 315}, {370, 235}, {130, 235}});
        if (!structure)
            floor();
        c.MoveTo(50, 475);
        c.LineTo(130, 395);
        c.LineTo(370, 395);
        line(130, 395, 130, 235);
        line(290, 475, 290, 315);
    }
}

// The tub picture laid over the liquid one pixel to the left of it.
void Scene::OverlayTubs() {
    Canvas& c = canvas2_;
    // Combining by AND leaves the scene unchanged under white and darkens it under grey, so the
    // liquid stays visible behind the walls.
    c.copyMode = CopyMode::SrcAnd;
    const QRect tub = BoxRect(50, 235, 371, 475);
    // One drawn tub serves both places, 350 pixels apart; source and target are both 321 pixels
    // wide, so nothing is scaled.
    c.CopyRect(BoxRect(49, 235, 370, 475), image3_, tub);
    c.CopyRect(BoxRect(399, 235, 720, 475), image3_, tub);
}

const QImage& Scene::outflowPicture() {
    // Decoded when first poured rather than with the window: the start
    // shows no outflow.
    if (image4_.isNull())
        image4_ = OutflowPicture();
    return image4_;
}

void Scene::DrawOutflow(const SimulationState& state) {
    Canvas& c = canvas2_;
    const QImage& outflow = outflowPicture();
    // The white around the stream leaves the scene as it is.
    c.copyMode = CopyMode::SrcAnd;
    const QRect wide = BoxRect(0, 25, 150, 150);
    const QRect narrow = BoxRect(0, 7, 150, 150);
    const bool firstLarger = state.RS1 >= state.RS2;
    // Pipette 1 hangs over tub 2 by now, so its stream falls on the right. An empty pipette pours
    // nothing.
    if (globals_.PipetteFillPx1 != 0) {
        if (firstLarger)
            c.CopyRect(BoxRect(500, 202, 625, 400), outflow, wide);
        else
            c.CopyRect(BoxRect(505, 205, 624, 400), outflow, narrow);
    }
    if (globals_.PipetteFillPx2 != 0) {
        if (firstLarger)
            c.CopyRect(BoxRect(154, 205, 273, 400), outflow, narrow);
        else
            c.CopyRect(BoxRect(150, 202, 275, 400), outflow, wide);
    }
}

void Scene::SaveOutflowBackground() {
    makePictures();
    canvas5_.copyMode = CopyMode::SrcCopy;
    // Both areas are kept side by side in image5_ at their own size, 120 x 199 and 125 x 199
    // pixels. RestoreOutflowBackground uses the same rectangles the other way round, so the two
    // methods must be changed together.
    canvas5_.CopyRect(BoxRect(5, 10, 125, 209), image2_, BoxRect(505, 201, 625, 400));
    canvas5_.CopyRect(BoxRect(155, 10, 280, 209), image2_, BoxRect(150, 201, 275, 400));
}

void Scene::RestoreOutflowBackground() {
    makePictures();
    // A plain copy is needed to remove the streams: AND could only darken them further.
    canvas2_.copyMode = CopyMode::SrcCopy;
    canvas2_.CopyRect(BoxRect(505, 201, 625, 400), image5_, BoxRect(5, 10, 125, 209));
    canvas2_.CopyRect(BoxRect(150, 201, 275, 400), image5_, BoxRect(155, 10, 280, 209));
}

// ---- Texts ------------------------------------------------------------------

void Scene::drawStartTexts(const std::vector<lumtaris::SceneCaption>& captions) {
    Canvas& c = canvas2_;
    // Set before the loop, as writeCaption measures with this font. No change is reported from
    // here; PaintScene does that once at its end.
    c.font.pointSize = kCaptionPoints;
    c.font.color = clBlack;
    c.brush.color = clWhite;
    for (const lumtaris::SceneCaption& caption : captions)
        writeCaption(c, caption.place, caption.text);
}

void Scene::SceneCaption(const QColor& colour, int x, int y, const QString& text) {
    makePictures();
    Canvas& c = canvas2_;
    // The text's background is opaque white, which is how a caption covers an older one at its
    // place.
    c.brush.color = clWhite;
    c.font.pointSize = kCaptionPoints;
    c.font.color = colour;
    c.TextOut(x, y, text);
    // Later drawing with this canvas starts from black again.
    c.font.color = clBlack;
    notifyChanged();
}

void Scene::WriteCaptions(const std::vector<lumtaris::SceneCaption>& captions) {
    // The type needs its namespace here, because inside the class the plain name means the method
    // SceneCaption.
    for (const lumtaris::SceneCaption& caption : captions) {
        const QColor colour = caption.colour == CaptionColour::Fuchsia ? clFuchsia
                              : caption.colour == CaptionColour::Lime  ? clLime
                              : caption.colour == CaptionColour::Red   ? clRed
                                                                       : clBlack;
        const QPoint at = CaptionPoint(caption.place);
        SceneCaption(colour, at.x(), at.y(), QString::fromStdString(caption.text));
    }
}

// ---- The whole picture ------------------------------------------------------

void Scene::startSequence(std::int32_t interval, int animX, int animY) {
    // The offsets are in place before the timer is enabled, so the first tick cannot work with
    // those of an earlier sequence.
    globals_.AnimX = animX;
    globals_.AnimY = animY;
    // The option's low 16 bits, as the timer's interval property holds them.
    timer_.SetInterval(static_cast<std::uint16_t>(interval));
    timer_.SetEnabled(true);
}

void Scene::stopAnimation() {
    timer_.SetEnabled(false);
}

void Scene::SkipPaintScene(const SimulationState& state) {
    Globals& g = globals_;
    // Does the bookkeeping of PaintScene without drawing, so that a later painting finds the same
    // insets and fill heights.
    animationPhase_ = state.Phase;
    animationStep_ = state.StepNo;
    setInsets(state);
    g.TubFillPx1 = fillHeight(state, state.H1);
    g.TubFillPx2 = fillHeight(state, state.H2);
    // The pipettes take their content only in phase 1. Phases 2 and 3 go on using it while the tub
    // levels change, so a skipped phase 1 must still record it.
    if (state.Phase == 1) {
        g.PipetteFillPx1 = g.TubFillPx1;
        g.PipetteFillPx2 = g.TubFillPx2;
    }
    // A sequence still running would go on drawing its frames with the new phase and step.
    stopAnimation();
}

bool Scene::PaintStartsAnimation(const SimulationState& state) const {
    // Must agree with the branches in PaintScene that start a sequence; a change to one needs the
    // other.
    const bool emptied = state.Phase == 3 && !state.NeedsInit;
    return options_.Animation && (state.Phase == 1 || state.Phase == 2 || emptied);
}

void Scene::PaintScene(const SimulationState& state, const QString& radius1Text,
                       const QString& radius2Text) {
    if (!state.RunHalted) {
        // The empty list selects the overload with captions. Only a halted run shows the start
        // texts, so the radius texts are not needed here.
        PaintScene(state, {});
        return;
    }
    PaintScene(state, StartCaptions(state, options_,
                                    {radius1Text.toStdString(), radius2Text.toStdString()}));
}

void Scene::PaintScene(const SimulationState& state,
                       const std::vector<lumtaris::SceneCaption>& startCaptions) {
    makePictures();
    Globals& g = globals_;
    Canvas& c = canvas2_;
    // The timer's frames see no SimulationState; phase and step are kept for them here.
    animationPhase_ = state.Phase;
    animationStep_ = state.StepNo;
    // Has to come before any pipette is drawn, since the insets shape them all.
    setInsets(state);
    c.pen.color = clWhite;
    c.brush.color = clWhite;
    // As high as the sprite picture: the scene clips the last two rows.
    c.Rectangle(0, 0, kSceneWidth, kSpriteHeight);
    if (state.RunHalted) {
        DrawPipettesAtStart();
        drawStartTexts(startCaptions);
    }
    g.TubFillPx1 = fillHeight(state, state.H1);
    drawTubLiquid(kTub1Left, g.TubFillPx1);
    g.TubFillPx2 = fillHeight(state, state.H2);
    drawTubLiquid(kTub2Left, g.TubFillPx2);

    bool sequenceStarted = false;
    const bool emptied = state.Phase == 3 && !state.NeedsInit;
    // Without animation each phase is shown as it looks at the end of its sequence: lids on,
    // pipettes swapped, pipettes emptied.
    if (!options_.Animation) {
        if (state.Phase == 1) {
            g.PipetteFillPx1 = g.TubFillPx1;
            g.PipetteFillPx2 = g.TubFillPx2;
            DrawPipettesDipped(false);
        } else if (state.Phase == 2) {
            DrawPipettesLifted(true);
        } else if (emptied) {
            DrawPipettesEmptied();
        }
    } else if (state.Phase == 1) {
        // The tops stay open because the lids only arrive with the timer's frames.
        DrawPipettesDipped(true);
        g.PipetteFillPx1 = g.TubFillPx1;
        g.PipetteFillPx2 = g.TubFillPx2;
        startSequence(options_.DeckelFlugTimer, kLidFlightStart, kLidFlightStart);
        sequenceStarted = true;
    } else if (state.Phase == 2) {
        // Starts from the places before the swap; swapFrame moves the pipettes across.
        DrawPipettesLifted(false);
        startSequence(options_.StechheberTauschTimer, 0, 0);
        sequenceStarted = true;
    } else if (emptied) {
        DrawPipettesEmptied();
        drawPhase3Lids();
        startSequence(options_.DeckelAufloesTimer, 0, 0);
        sequenceStarted = true;
        // Saved after a first overlay, so that the restore brings the tub
        // walls back with the pixels under the streams.
        OverlayTubs();
        // Must come before DrawOutflow, or the streams would be saved and restored with the
        // background.
        SaveOutflowBackground();
        DrawOutflow(state);
    }
    // In the animated phase 3 this is the second overlay. Applying the same picture again by AND
    // does not alter what it already covered, and it puts the walls over the streams.
    OverlayTubs();
    // Ends a sequence left over from an earlier painting, whose next tick would draw into this
    // picture.
    if (!sequenceStarted)
        stopAnimation();
    notifyChanged();
}

// ---- Animation --------------------------------------------------------------

void Scene::ThreadedTimer2Timer() {
    makePictures();
    switch (animationPhase_) {
    case 1:
        lidFlightFrame();
        break;
    case 2:
        swapFrame();
        break;
    case 3:
        lidRemovalFrame();
        break;
    default:
        stopAnimation(); // no sequence belongs to this state
        return;
    }
    notifyChanged();
}

// One lid of a flying pair: a white ellipse wipes the lid's place of the
// previous tick, then the lid is drawn at its new place.
void Scene::moveLid(QPoint from, const QColor& erasePen, QPoint to, const QColor& lid, int ix,
                    int iy) {
    Canvas& c = canvas2_;
    c.brush.color = clWhite;
    c.pen.color = erasePen;
    // Wiping comes first because old and new place overlap: the lids move by less or little more
    // than their own width of 50 pixels.
    insetEllipse(c, from.x(), from.y(), ix, iy);
    c.brush.color = lid;
    c.pen.color = clBlack;
    insetEllipse(c, to.x(), to.y(), ix, iy);
}

void Scene::lidFlightFrame() {
    Globals& g = globals_;
    const int a = g.AnimX, b = g.AnimY;
    const int ix1 = g.PipetteInset1X, iy1 = g.PipetteInset1Y;
    const int ix2 = g.PipetteInset2X, iy2 = g.PipetteInset2Y;
    // The place to wipe is that of the previous tick, when both offsets were 30 larger: 194 - (a +
    // 30) = 164 - a. The lime lid goes from (44, 95) at a = 150 to (194, 245) at a = 0, exactly on
    // its pipette. The red one mirrors it from the right.
    moveLid({164 - a, 215 - b}, clWhite, {194 - a, 245 - b}, clLime, ix1, iy1);
    moveLid({574 + a, 215 - b}, clWhite, {544 + a, 245 - b}, clRed, ix2, iy2);
    if (a <= 0)
        stopAnimation();
    g.AnimX = a - kLidFlightStep;
    g.AnimY = b - kLidFlightStep;
}

void Scene::DrawPipetteSprites() {
    makePictures();
    Canvas& c = canvas3_;
    // Each sprite sits in its own pipette's slot of image3_, between y = 20 and 220. That is clear
    // of the tub picture, which begins at 235.
    const PipetteLook sprites[] = {pipette1(kLeftSlot), pipette2(kRightSlot)};
    for (const PipetteLook& p : sprites) {
        c.brush.color = clWhite;
        c.pen.color = clWhite;
        c.Rectangle(p.x0, 20, p.x0 + 51, 220);
        drawLifted(c, p, true);
    }
}

void Scene::swapFrame() {
    Canvas& c = canvas2_;
    DrawPipetteSprites();
    // Advanced before drawing, so the first tick already shows the pipettes 50 pixels on.
    globals_.AnimX += kSwapStep;
    const int s = globals_.AnimX;
    // The white fills wipe the pipettes' places of the previous tick.
    c.copyMode = CopyMode::Whiteness;
    // Whiteness ignores the source, so a single pixel serves as one. The place is that of the
    // previous tick: 194 + (s - 50) = s + 144. Both places are wiped before either pipette is
    // drawn, otherwise one wipe could cut into the other pipette as they pass.
    c.CopyRect(BoxRect(s + 144, 20, s + 195, 220), image3_, BoxRect(0, 0, 1, 1));
    c.CopyRect(BoxRect(594 - s, 20, 645 - s, 220), image3_, BoxRect(0, 0, 1, 1));
    c.copyMode = CopyMode::SrcAnd;
    // At s = 350 pipette 1 stands at 544 and pipette 2 at 194. AND keeps both visible where they
    // cross, since the white around one does not cover the other.
    c.CopyRect(BoxRect(s + 194, 20, s + 245, 220), image3_, BoxRect(194, 20, 245, 220));
    c.CopyRect(BoxRect(544 - s, 20, 595 - s, 220), image3_, BoxRect(544, 20, 595, 220));
    if (s >= kSwapLast) {
        // The moving fills have wiped the captions in their way.
        c.brush.color = clWhite;
        c.font.color = clFuchsia;
        c.font.pointSize = kCaptionPoints;
        for (const FixedCaption& caption : kSwapCaptions)
            writeCaption(c, caption.place, caption.text);
        // Uses the step stored by the last painting, as the timer brings no run state with it.
        writeCaption(c, CaptionPlace::Step, StepCaption(animationStep_));
        stopAnimation();
    }
}

void Scene::lidRemovalFrame() {
    Globals& g = globals_;
    const int a = g.AnimX, b = g.AnimY;
    const int ix1 = g.PipetteInset1X, iy1 = g.PipetteInset1Y;
    const int ix2 = g.PipetteInset2X, iy2 = g.PipetteInset2Y;
    // On the second frame the erased place is the pipette's top: it is left
    // behind as an open rim.
    const QColor erasePen = a == kLidRemovalStepX ? clBlack : clWhite;
    // Wipes where the lid was one tick ago, 544 + (a - 52) = 492 + a and 10 pixels higher, then
    // draws it further out. The red lid mirrors this to the left.
    moveLid({492 + a, 10 + b}, erasePen, {544 + a, 20 + b}, clLime, ix1, iy1);
    moveLid({246 - a, 10 + b}, erasePen, {194 - a, 20 + b}, clRed, ix2, iy2);
    if (a >= kLidRemovalLast) {
        stopAnimation();
        // The streams stay in the picture until the lids are gone. By then the red lid stands at
        // 194 - 312 = -118, wholly outside the left edge.
        RestoreOutflowBackground();
    }
    g.AnimX = a + kLidRemovalStepX;
    g.AnimY = b + kLidRemovalStepY;
}

} // namespace lumtaris
