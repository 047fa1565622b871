// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Canvas.h"
#include "settings/ProgramOptions.h"
#include "simulation/core/SimulationState.h"
#include "simulation/run/DisplayTexts.h"
#include "simulation/run/RunDisplay.h"

#include <QColor>
#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace lumtaris {

class ThreadedTimer;

// Where each caption of the engine's record stands in the picture (scene
// pixels, its top left corner).
QPoint CaptionPoint(CaptionPlace place);
// The same for a caption `textWidth` pixels wide: one that would run past
// the picture's right edge (a language whose words are longer than German's)
// moves left to end inside it.
QPoint CaptionPoint(CaptionPlace place, int textWidth);

// The picture of the second page: two tubs in oblique projection, their
// liquid and the two pipettes in the position of the current phase, and the
// short animation that follows each phase picture.
//
// Entry points, all on the user-interface thread:
//   Scene scene(options, ThreadedTimer2);
//   ThreadedTimer2.OnTimer = [&] { scene.ThreadedTimer2Timer(); };
//   scene.LayoutImages();    // window layout: blank pictures, saved stream areas
//   scene.DrawTubPicture();  // start-up and after the setup dialog's OK
//   scene.PaintScene(state, texts.start); // after each phase and each run preparation,
//                                         // with the start's texts of the record
//   scene.WriteCaptions(texts.phase);     // the phase captions after PaintScene
//   scene.Image2();          // the picture shown, saved and printed
// `Changed` is called whenever Image2 has new pixels (SceneWidget repaints).
//
// The scene draws from the state it is handed and reads the options at
// each call; it keeps its own pixel globals and what the running animation
// sequence belongs to (the phase and step of the paint that started it).
// The animation timer belongs to the main window and is only given its
// interval and switched on and off here. A PaintScene that starts no
// sequence (start picture, animation off) stops a running one, so a reset
// or abort never gets stale frames drawn over its new picture.
class Scene {
public:
    // Pixel values kept between calls (32-bit signed, zero at program start).
    struct Globals {
        std::int32_t TubFillPx1 = 0, TubFillPx2 = 0;
        std::int32_t PipetteFillPx1 = 0, PipetteFillPx2 = 0;
        std::int32_t PipetteInset1X = 0, PipetteInset1Y = 0;
        std::int32_t PipetteInset2X = 0, PipetteInset2Y = 0;
        std::int32_t AnimX = 0, AnimY = 0;
    };

    static constexpr int kSceneWidth = 780;
    static constexpr int kSceneHeight = 479; // the painter's 481 rows are clipped
    static constexpr int kSpriteHeight = 481;
    static constexpr int kOutflowWidth = 177;
    static constexpr int kOutflowHeight = 196;

    Scene(const ProgramOptions& options, ThreadedTimer& timer);
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    void LayoutImages();
    void DrawTubPicture();
    // While the run is halted the picture is the start's, with
    // `startCaptions` in it.
    void PaintScene(const SimulationState& state,
                    const std::vector<lumtaris::SceneCaption>& startCaptions);
    // The same with the start's texts made here (StartCaptions); rs1, rs2
    // the texts of RS1_Cb, RS2_Cb.
    void PaintScene(const SimulationState& state, const QString& radius1Text,
                    const QString& radius2Text);
    // A paint of the phase of `state` whose picture nobody will see (a
    // replay shows the scene once per display frame at most): keeps only
    // what such a paint leaves for the phases after it, the pipettes' fill
    // heights, and stops the animation that a later paint would replace
    // anyway.
    void SkipPaintScene(const SimulationState& state);
    // Whether PaintScene would start one of the animation's sequences for `state`.
    bool PaintStartsAnimation(const SimulationState& state) const;
    // A caption over the picture: opaque on white, 12 points, in `colour`;
    // the font colour goes back to black afterwards.
    void SceneCaption(const QColor& colour, int x, int y, const QString& text);
    // The captions of a phase, in their order.
    void WriteCaptions(const std::vector<lumtaris::SceneCaption>& captions);

    void ThreadedTimer2Timer();
    void DrawPipetteSprites();
    void SaveOutflowBackground();
    void RestoreOutflowBackground();

    // The pictures as they stand, each drawing asked for so far done.
    const QImage& Image2() const { return madePictures().image2_; }
    const QImage& Image3() const { return madePictures().image3_; }
    const QImage& Image5() const { return madePictures().image5_; }
    const Globals& globals() const { return globals_; }
    // What Image2 got drawn since the last call: the part to repaint.
    QRect TakeChangedRect() { return canvas2_.TakeChangedRect(); }

    std::function<void()> Changed;

private:
    struct PipetteLook {
        int x0;          // slot
        int ix, iy;      // insets
        QColor lid;      // the pipette's colour
        std::int32_t px; // column height
    };
    PipetteLook pipette1(int slot) const;
    PipetteLook pipette2(int slot) const;

    void setInsets(const SimulationState& state);
    static std::int32_t fillHeight(const SimulationState& state, Real48 level);
    void drawTubLiquid(int xt, int h);
    void drawStartTexts(const std::vector<lumtaris::SceneCaption>& captions);
    void OverlayTubs();
    void DrawOutflow(const SimulationState& state);
    void DrawPipettesAtStart();
    void DrawPipettesDipped(bool openTops);
    void DrawPipettesLifted(bool swapped);
    void DrawPipettesEmptied();
    void drawDipped(const PipetteLook& p, int xt, int h, bool openTop);
    // Also the swap animation's sprites, drawn into Image3 like a swapped pair.
    void drawLifted(Canvas& c, const PipetteLook& p, bool swapped);
    void drawEmpty(const PipetteLook& p);
    void drawPhase3Lids();
    void startSequence(std::int32_t interval, int animX, int animY);
    void stopAnimation();

    void moveLid(QPoint from, const QColor& erasePen, QPoint to, const QColor& lid, int ix, int iy);
    void lidFlightFrame();
    void swapFrame();
    void lidRemovalFrame();
    void notifyChanged();
    const QImage& outflowPicture();

    // The pictures are made when they are first drawn on or looked at, not
    // with the scene: the start shows page 1, and clearing three pictures of
    // up to 1.5 MB costs it a noticeable part of its time. The start's own
    // drawing (LayoutImages, DrawTubPicture) waits with them, in its order
    // and with the options of its call.
    void makePictures();
    const Scene& madePictures() const;
    void layoutImages();
    void drawTubPicture(bool structure, bool lightFromFront);

    const ProgramOptions& options_;
    ThreadedTimer& timer_;
    // The phase and step of the paint that started the running sequence.
    std::uint8_t animationPhase_ = 0;
    std::int32_t animationStep_ = 0;

    QImage image2_;
    QImage image3_;
    QImage image4_; // the outflow, see outflowPicture()
    QImage image5_;
    Canvas canvas2_;
    Canvas canvas3_;
    Canvas canvas5_;
    bool picturesMade_ = false;
    std::vector<std::function<void()>> drawingBeforePictures_;
    Globals globals_;
};

// The outflow picture stored with the program: a pale blue cone of falling
// liquid on white, narrow at the top, white in its outer columns.
QImage OutflowPicture();

} // namespace lumtaris
