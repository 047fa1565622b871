// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/ProgramOptions.h"
#include "simulation/core/SimulationState.h"
#include "simulation/run/RunPorts.h"

#include <optional>
#include <string>
#include <vector>

namespace lumtaris {

class Scene;
class TForm1;

// The run logic's view of the main window: the inputs, readouts, table,
// diagram, scene, run buttons, UpDown1, ThreadedTimer1 and the modal windows.
class MainWindowPorts : public RunPorts {
public:
    MainWindowPorts(TForm1& form, Scene& scene) : form_(form), scene_(scene) {}

    std::string InputText(ParameterInput input) const override;
    [[noreturn]] void ConversionFailed(ConversionKind kind, const std::string& text) override;

    void ShowV1() override;
    void ShowV2() override;
    void ShowVS1() override;
    void ShowVS2() override;
    void ShowStepNo() override;
    void ShowPhase(PhaseCode code) override;
    void ShowPlannedSteps() override;
    void ShowParameterQuery() override;

    void FillValueTable() override;
    void TableAddStep() override;
    void TableAddDisturbance() override;

    void DrawDiagram() override;
    void DiagramPhaseHeader(int phase) override;
    void DiagramAddStep() override;
    void DiagramAddDisturbance() override;
    void DiagramEquilibriumBanner() override;
    void DiagramNoEquilibriumBanner() override;

    void PaintScene() override;
    void SceneCaption(CaptionColour colour, int x, int y, const std::string& text) override;

    void SetInputsEnabled(bool enabled) override;
    void SetAbortEnabled(bool enabled) override;
    void SetAutomatikCaption(const std::string& caption) override;

    int UpDownPosition() const override;
    void SetUpDownIncrement(int increment) override;

    bool TimerEnabled() const override;
    void SetTimerEnabled(bool enabled) override;
    std::uint16_t TimerInterval() const override;
    void SetTimerInterval(std::uint16_t interval) override;

    void ShowAnimationIntervals() override;

    void RunEnded() override;

    void ShowContinuationDialog() override;
    void ShowInformation(const std::string& text) override;
    bool AskConfirmationNo(const std::string& text) override;

    void BeginReplay() override;
    void ShowReplayFrame() override;
    void EndReplay() override;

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

    // A scene paint held back during a replay: the state it was asked with
    // and the captions written over it since.
    struct SceneCaptionRequest {
        CaptionColour colour;
        int x, y;
        std::string text;
    };
    struct SceneRequest {
        SimulationState state;
        std::vector<SceneCaptionRequest> captions;
    };
    void paintSceneNow();
    void sceneCaptionNow(CaptionColour colour, int x, int y, const std::string& text);

    TForm1& form_;
    Scene& scene_;
    bool diagramHeld_ = false;
    std::optional<DiagramRequest> heldDiagram_;
    bool replaying_ = false;
    bool sceneHeld_ = false;
    std::optional<SceneRequest> heldScene_;
};

} // namespace lumtaris
