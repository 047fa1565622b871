// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "scene/PhaseCaptions.h"
#include "settings/ProgramOptions.h"
#include "simulation/core/SimulationState.h"
#include "simulation/run/RunPorts.h"

#include <optional>
#include <string>
#include <vector>

namespace lumtaris {

class Scene;
class TForm1;

// The run logic's view of the main window: the inputs, UpDown1 and
// ThreadedTimer1 it reads; the readouts, table, diagram and scene that draw
// each event from the state it hands them; the run buttons and the modal
// windows.
class MainWindowPorts : public RunFrontEnd {
public:
    MainWindowPorts(TForm1& form, Scene& scene) : form_(form), scene_(scene) {}

    // RunInputs
    std::string InputText(ParameterInput input) const override;
    [[noreturn]] void ConversionFailed(ConversionKind kind, const std::string& text) override;
    int UpDownPosition() const override;
    void SetUpDownIncrement(int increment) override;
    bool TimerEnabled() const override;
    void SetTimerEnabled(bool enabled) override;
    std::uint16_t TimerInterval() const override;
    void SetTimerInterval(std::uint16_t interval) override;

    // RunPorts
    void StartShown(const State& s, const Options& o) override;
    void RunPlanned(const State& s, const Options& o) override;
    void RunStarted(const State& s, const Options& o) override;
    void StartUpRunReady(const State& s, const Options& o) override;
    void PhaseDone(const State& s, const Options& o, int phase) override;
    void DisturbanceApplied(const State& s, const Options& o) override;
    void RunEnded(const State& s, const Options& o, RunEnding how) override;
    void ParametersRefused() override;
    void SetInputsEnabled(bool enabled) override;
    void SetAbortEnabled(bool enabled) override;
    void SetAutomatikCaption(const std::string& caption) override;
    void AnimationIntervalsChanged(const Options& o) override;

    ContinuationChoice AskContinuation() override;
    void ShowInformation(const std::string& text) override;
    bool AskConfirmationNo(const std::string& text) override;

    void BeginReplay() override;
    void ShowReplayFrame() override;
    void EndReplay() override;

    // The readouts of one tub (1 or 2), for the inputs of the first page.
    void ShowVolume(int tub, const State& s, const Options& o);
    void ShowPipetteContent(int tub, const State& s, const Options& o);

    // The diagram lies on a hidden page at start, and drawing it costs the
    // start a good part of its time: from HoldDiagram until DrawHeldDiagram
    // a full redraw only remembers the state and options it was asked with,
    // and DrawHeldDiagram draws the last of them, as it would have come out
    // at once. The window calls it when the diagram's page is shown or its
    // picture is needed; the ports that add to the diagram draw it first.
    void HoldDiagram() { diagramHeld_ = true; }
    void DrawHeldDiagram();
    // The scene too lies on a hidden page at start. From HoldScene until
    // DrawHeldScene (its page shown, its picture needed) a paint only
    // remembers the state it was asked with and the captions written over
    // it: each paint covers the whole picture, so the last one is what shows.
    // A paint that starts an animation sequence ends the hold, so that the
    // animation runs as it always has.
    void HoldScene() { sceneHeld_ = true; }
    void DrawHeldScene();

private:
    struct DiagramRequest {
        SimulationState state;
        ProgramOptions options;
    };

    // A scene paint held back: the state it was asked with and what its
    // captions are made of, made only when it is drawn (a replay holds back
    // thousands of paints and draws a few).
    struct SceneRequest {
        SimulationState state;
        int captionPhase = 0;
        ProgramOptions options;
        RadiusTexts radii;
    };
    void fillValueTable(const State& s, const Options& o);
    void drawDiagram(const State& s, const Options& o);
    // The scene of `s` with the captions of `captionPhase` (none for 0).
    void paintScene(const State& s, const Options& o, int captionPhase = 0);
    void paintSceneNow(const State& s);
    // The radius inputs' texts where the captions of `captionPhase` name them.
    RadiusTexts radiusTexts(int captionPhase) const;

    TForm1& form_;
    Scene& scene_;
    bool diagramHeld_ = false;
    std::optional<DiagramRequest> heldDiagram_;
    bool replaying_ = false;
    bool sceneHeld_ = false;
    std::optional<SceneRequest> heldScene_;
};

} // namespace lumtaris
