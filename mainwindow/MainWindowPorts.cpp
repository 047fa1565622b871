// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/MainWindowPorts.h"

#include "dialogs/Dialog_U.h"
#include "mainwindow/DiagramPage.h"
#include "mainwindow/GrunddatenPage.h"
#include "mainwindow/Main_U.h"
#include "mainwindow/ProgramStart.h"
#include "mainwindow/SimulationPage.h"
#include "platform/ComboBox.h"
#include "platform/MessageBox.h"
#include "platform/PlatformError.h"
#include "platform/ThreadedTimer.h"
#include "platform/UpDown.h"
#include "results/Diagram.h"
#include "scene/Scene.h"
#include "settings/Setup_U.h"
#include "simulation/run/RunControl.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

namespace lumtaris {

std::string MainWindowPorts::InputText(ParameterInput input) const {
    switch (input) {
    case ParameterInput::V1:
        return form_.V1_Me->text().toStdString();
    case ParameterInput::V2:
        return form_.V2_Me->text().toStdString();
    case ParameterInput::RS1:
        return form_.RS1_Cb->Text().toStdString();
    case ParameterInput::RS2:
        return form_.RS2_Cb->Text().toStdString();
    }
    return {};
}

void MainWindowPorts::ConversionFailed(ConversionKind kind, const std::string& text) {
    const QString shown = QString::fromStdString(text);
    throw PlatformError(kind == ConversionKind::Integer ? IntegerConversionMessage(shown)
                                                        : RealConversionMessage(shown));
}

// Q follows the tub readouts, whoever shows them.
void MainWindowPorts::ShowVolume(int tub, const State& s, const Options& o) {
    if (tub == 1)
        form_.TabSheet1->Readouts().ShowV1(s, o);
    else
        form_.TabSheet1->Readouts().ShowV2(s, o);
    form_.TabSheet1->Quotient().Show(s, o);
}

void MainWindowPorts::ShowPipetteContent(int tub, const State& s, const Options& o) {
    if (tub == 1)
        form_.TabSheet1->Readouts().ShowVS1(s, o);
    else
        form_.TabSheet1->Readouts().ShowVS2(s, o);
}

void MainWindowPorts::StartShown(const State& s, const Options& o) {
    ReadoutPanel& readouts = form_.TabSheet1->Readouts();
    readouts.ShowPhase(PhaseCode::Start);
    readouts.ShowStepNo(s);
    ShowVolume(1, s, o);
    readouts.ShowVS1(s, o);
    ShowVolume(2, s, o);
    readouts.ShowVS2(s, o);
}

void MainWindowPorts::RunPlanned(const State& s, const Options& o) {
    form_.TabSheet1->Readouts().ShowPlannedSteps(s);
    RunStarted(s, o);
}

void MainWindowPorts::RunStarted(const State& s, const Options& o) {
    fillValueTable(s, o);
    drawDiagram(s, o);
    paintScene(s, o);
}

void MainWindowPorts::StartUpRunReady(const State& s, const Options& o) {
    drawDiagram(s, o);
    fillValueTable(s, o);
}

// The readouts only show V1, V2, VS1, VS2 and StepNo, so showing them after
// the whole phase's arithmetic shows the same values as showing each right
// after its field was stored.
void MainWindowPorts::PhaseDone(const State& s, const Options& o, int phase) {
    ReadoutPanel& readouts = form_.TabSheet1->Readouts();
    switch (phase) {
    case 1:
        readouts.ShowPhase(PhaseCode::Dipped);
        readouts.ShowStepNo(s);
        readouts.ShowVS1(s, o);
        readouts.ShowVS2(s, o);
        ShowVolume(1, s, o);
        ShowVolume(2, s, o);
        form_.DiagramDrawing().DiagramPhaseHeader(1, s, o);
        break;
    case 2:
        readouts.ShowPhase(PhaseCode::Lifted);
        readouts.ShowVS1(s, o);
        readouts.ShowVS2(s, o);
        ShowVolume(1, s, o);
        ShowVolume(2, s, o);
        form_.DiagramDrawing().DiagramPhaseHeader(2, s, o);
        break;
    case 3:
        readouts.ShowPhase(PhaseCode::Emptied);
        ShowVolume(1, s, o);
        ShowVolume(2, s, o);
        readouts.ShowVS1(s, o);
        readouts.ShowVS2(s, o);
        form_.TabSheet3->Table().TableAddStep(s, o);
        form_.DiagramDrawing().DiagramPhaseHeader(3, s, o);
        // The curves start at the whole ml typed into the volume edits.
        form_.DiagramDrawing().DiagramAddStep(s, StrToInt(form_.V1_Me->text()),
                                              StrToInt(form_.V2_Me->text()));
        break;
    default:
        return;
    }
    paintScene(s, o, phase);
}

void MainWindowPorts::DisturbanceApplied(const State& s, const Options& o) {
    ShowVolume(1, s, o);
    ShowVolume(2, s, o);
    form_.TabSheet3->Table().TableAddDisturbance(s, o);
    form_.DiagramDrawing().DiagramAddDisturbance(s, o);
    paintScene(s, o, 3);
}

void MainWindowPorts::RunEnded(const State& s, const Options& o, RunEnding how) {
    switch (how) {
    case RunEnding::Equilibrium:
        form_.DiagramDrawing().DiagramEquilibriumBanner();
        form_.TabSheet1->Readouts().ShowPhase(PhaseCode::Equilibrium);
        break;
    case RunEnding::NoEquilibrium:
        form_.DiagramDrawing().DiagramNoEquilibriumBanner(s);
        form_.TabSheet1->Readouts().ShowPhase(PhaseCode::NoEquilibrium);
        break;
    case RunEnding::ContinuationBlock:
        break;
    }
    // Where the run stopped beside where K said it would.
    if (how != RunEnding::ContinuationBlock) {
        form_.DiagramDrawing().DiagramForecastEnd(s, o);
        form_.TabSheet1->Quotient().Show(s, o);
    }
    form_.RecordEndedRun();
}

void MainWindowPorts::ParametersRefused() {
    form_.TabSheet1->Readouts().ShowParameterQuery();
}

void MainWindowPorts::fillValueTable(const State& s, const Options& o) {
    form_.TabSheet3->Table().FillValueTable(s, o);
}

void MainWindowPorts::drawDiagram(const State& s, const Options& o) {
    if (diagramHeld_) {
        heldDiagram_ = DiagramRequest{s, o};
        return;
    }
    form_.DiagramDrawing().DrawDiagram(s, o);
}

void MainWindowPorts::DrawHeldDiagram() {
    if (!diagramHeld_)
        return;
    diagramHeld_ = false;
    if (!heldDiagram_)
        return;
    const DiagramRequest request = *heldDiagram_;
    heldDiagram_.reset();
    form_.DiagramDrawing().DrawDiagram(request.state, request.options);
}

RadiusTexts MainWindowPorts::radiusTexts(int captionPhase) const {
    if (captionPhase != 3)
        return {};
    return {form_.RS1_Cb->Text().toStdString(), form_.RS2_Cb->Text().toStdString()};
}

void MainWindowPorts::paintScene(const State& s, const Options& o, int captionPhase) {
    if (replaying_ || (sceneHeld_ && !scene_.PaintStartsAnimation(s))) {
        scene_.SkipPaintScene(s);
        heldScene_ = SceneRequest{s, captionPhase, o, radiusTexts(captionPhase)};
        return;
    }
    DrawHeldScene();
    paintSceneNow(s);
    scene_.WriteCaptions(PhaseCaptions(s, captionPhase, o, radiusTexts(captionPhase)));
}

void MainWindowPorts::paintSceneNow(const State& s) {
    scene_.PaintScene(s, form_.RS1_Cb->Text(), form_.RS2_Cb->Text());
}

void MainWindowPorts::SetInputsEnabled(bool enabled) {
    form_.V1_Me->setEnabled(enabled);
    form_.V2_Me->setEnabled(enabled);
    form_.RS1_Cb->setEnabled(enabled);
    form_.RS2_Cb->setEnabled(enabled);
    form_.Setup1->menuAction()->setEnabled(enabled);
    form_.Info1->menuAction()->setEnabled(enabled);
}

void MainWindowPorts::SetAbortEnabled(bool enabled) {
    form_.Abbruch_Bt->setEnabled(enabled);
}

void MainWindowPorts::SetAutomatikCaption(const std::string& caption) {
    form_.Automatik_Bt->setText(QString::fromStdString(caption));
}

int MainWindowPorts::UpDownPosition() const {
    return form_.UpDown1->Position();
}
void MainWindowPorts::SetUpDownIncrement(int increment) {
    form_.UpDown1->SetIncrement(increment);
}

bool MainWindowPorts::TimerEnabled() const {
    return form_.ThreadedTimer1->Enabled();
}
void MainWindowPorts::SetTimerEnabled(bool enabled) {
    form_.ThreadedTimer1->SetEnabled(enabled);
}
std::uint16_t MainWindowPorts::TimerInterval() const {
    return form_.ThreadedTimer1->Interval();
}
void MainWindowPorts::SetTimerInterval(std::uint16_t interval) {
    form_.ThreadedTimer1->SetInterval(interval);
}

void MainWindowPorts::AnimationIntervalsChanged(const Options&) {
    // A setup dialog not made yet takes them from the options when it is.
    if (TForm2* setup = form_.SetupDialogWindow().IfMade())
        setup->ShowAnimationIntervals();
}

ContinuationChoice MainWindowPorts::AskContinuation() {
    return form_.ContinuationDialogWindow().Get().ShowModal();
}

void MainWindowPorts::ShowInformation(const std::string& text) {
    lumtaris::ShowInformation(&form_, QString::fromStdString(text));
}

bool MainWindowPorts::AskConfirmationNo(const std::string& text) {
    return lumtaris::AskConfirmationNo(&form_, QString::fromStdString(text));
}

void MainWindowPorts::BeginReplay() {
    replaying_ = true;
}

void MainWindowPorts::ShowReplayFrame() {
    if (form_.TabSheet2->isVisible())
        DrawHeldScene();
}

void MainWindowPorts::EndReplay() {
    replaying_ = false;
    DrawHeldScene();
}

void MainWindowPorts::DrawHeldScene() {
    sceneHeld_ = false;
    if (!heldScene_)
        return;
    // What changed in the run after the paint was asked for (an end of a run
    // sets RunHalted and NeedsInit) must not show: the request keeps the
    // state it was asked with.
    SceneRequest request = std::move(*heldScene_);
    heldScene_.reset();
    paintSceneNow(request.state);
    scene_.WriteCaptions(
        PhaseCaptions(request.state, request.captionPhase, request.options, request.radii));
}

} // namespace lumtaris
