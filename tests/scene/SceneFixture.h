// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A scene over its own state, options and animation timer. Volumes are given
// in ml; the fixture keeps levels and the largest volume consistent the way
// the run preparation does.
#include "platform/Canvas.h"
#include "platform/ThreadedTimer.h"
#include "scene/Scene.h"
#include "simulation/core/TransferModel.h"

#include <QImage>
#include <QString>

namespace lumtaris::testing {

inline Real48 Ml(double ml) {
    return Real48(Extended::fromDouble(ml * 1000.0));
}
inline Real48 Mm(int mm) {
    return Real48::fromInt(mm);
}

struct SceneFixture {
    SimulationState state;
    ProgramOptions options;
    ThreadedTimer timer;
    Scene scene{options, timer};

    SceneFixture() {
        options.Animation = false;
        options.GefaessStruktur = false;
        options.LichtVonVorne = false;
        setTubs(600, 400, 1000);
        setRadii(50, 45);
        scene.LayoutImages();
        scene.DrawTubPicture();
    }

    void setTubs(double v1, double v2, double maxVolume) {
        state.V1 = Ml(v1);
        state.V2 = Ml(v2);
        state.H1 = LevelOf(state.V1);
        state.H2 = LevelOf(state.V2);
        state.MaxVolume = Ml(maxVolume);
    }
    void setRadii(int rs1, int rs2) {
        state.RS1 = Mm(rs1);
        state.RS2 = Mm(rs2);
    }
    // The start picture of a prepared run.
    void paintStart() {
        state.RunHalted = true;
        state.NeedsInit = true;
        state.Phase = 3;
        state.StepNo = 0;
        paint();
    }
    // A phase picture of a running run.
    void paintPhase(int phase, int step = 1) {
        state.RunHalted = false;
        state.NeedsInit = false;
        state.Phase = static_cast<std::uint8_t>(phase);
        state.StepNo = step;
        paint();
    }
    void paint() { scene.PaintScene(state, QStringLiteral("50"), QStringLiteral("45")); }
    void ticks(int count) {
        for (int i = 0; i < count; ++i)
            scene.ThreadedTimer2Timer();
    }

    QRgb pixel(int x, int y) const { return scene.Image2().pixel(x, y) & 0xffffff; }
    QImage region(const QRect& rect) const { return scene.Image2().copy(rect); }
};

inline QRgb Rgb(const QColor& color) {
    return color.rgb() & 0xffffff;
}

// A text drawn alone on a white scene-sized picture with the captions' font,
// to compare a region of the scene with.
inline QImage TextAlone(int x, int y, const QString& text, const QColor& colour) {
    QImage image(Scene::kSceneWidth, Scene::kSceneHeight, QImage::Format_RGB32);
    image.fill(colours::clWhite);
    Canvas canvas(image);
    canvas.font.pointSize = 12;
    canvas.font.color = colour;
    canvas.TextOut(x, y, text);
    return image;
}

inline QRect TextCell(int x, int y, const QString& text) {
    QImage image(1, 1, QImage::Format_RGB32);
    Canvas canvas(image);
    canvas.font.pointSize = 12;
    return QRect(x, y, canvas.TextWidth(text), canvas.TextHeight(text));
}

} // namespace lumtaris::testing
