// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/ProgramOptions.h"
#include "simulation/core/SimulationState.h"
#include "simulation/run/RunDisplay.h"
#include "simulation/run/RunPorts.h"

#include <optional>
#include <string>
#include <vector>

namespace lumtaris {

class Scene;
class TForm1;

// The run logic's view of the main window: the inputs, UpDown1 and
// ThreadedTimer1 it reads; the readouts, table, diagram and scene into which
// it copies the engine's record, each drawing what the record says has
// happened, from the texts and the state it holds; the run buttons and the
// modal windows.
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
    void Changed(const RunDisplay& display) override;
    ContinuationChoice AskContinuation() override;
    void ShowInformation(const std::string& text) override;
    bool AskConfirmationNo(const std::string& text) override;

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
    // remembers the state it was asked with and the texts written over it:
    // each paint covers the whole picture, so the last one is what shows.
    // A paint that starts an animation sequence ends the hold, so that the
    // animation runs as it always has.
    void HoldScene() { sceneHeld_ = true; }
    void DrawHeldScene();

private:
    struct DiagramRequest {
        SimulationState state;
        ProgramOptions options;
    };

    // A scene paint held back: the state it was asked with and the texts of
    // the record for it (a replay holds back thousands of paints and draws a
    // few, each over the last one's storage).
    struct SceneRequest {
        SimulationState state;
        SceneTexts texts;
    };
    // The readouts of the record; `quotient`: Q follows the tub readouts.
    void showReadouts(const RunDisplay& d, bool quotient);
    // The table, the diagram and the scene from the start situation.
    void layOut(const RunDisplay& d);
    void showPhase(const RunDisplay& d);
    void showDisturbance(const RunDisplay& d);
    void showEnd(const RunDisplay& d);
    void fillValueTable(const SimulationState& s, const ProgramOptions& o);
    void drawDiagram(const SimulationState& s, const ProgramOptions& o);
    void paintScene(const RunDisplay& d);
    void paintSceneNow(const SimulationState& s, const SceneTexts& texts);
    void showButtons(const RunDisplay& d);

    TForm1& form_;
    Scene& scene_;
    bool diagramHeld_ = false;
    std::optional<DiagramRequest> heldDiagram_;
    bool replaying_ = false;
    bool sceneHeld_ = false;
    std::optional<SceneRequest> heldScene_;
};

} // namespace lumtaris
