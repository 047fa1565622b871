// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/MainWindowPorts.h"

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
#include "simulation/dialog/Dialog_U.h"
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
void MainWindowPorts::ShowV1() {
    form_.TabSheet1->Readouts().ShowV1(form_.State(), form_.Options());
    form_.TabSheet1->Quotient().Show(form_.State(), form_.Options());
}
void MainWindowPorts::ShowV2() {
    form_.TabSheet1->Readouts().ShowV2(form_.State(), form_.Options());
    form_.TabSheet1->Quotient().Show(form_.State(), form_.Options());
}
void MainWindowPorts::ShowVS1() {
    form_.TabSheet1->Readouts().ShowVS1(form_.State(), form_.Options());
}
void MainWindowPorts::ShowVS2() {
    form_.TabSheet1->Readouts().ShowVS2(form_.State(), form_.Options());
}
void MainWindowPorts::ShowStepNo() {
    form_.TabSheet1->Readouts().ShowStepNo(form_.State());
}
void MainWindowPorts::ShowPhase(PhaseCode code) {
    form_.TabSheet1->Readouts().ShowPhase(code);
}
void MainWindowPorts::ShowPlannedSteps() {
    form_.TabSheet1->Readouts().ShowPlannedSteps(form_.State());
}
void MainWindowPorts::ShowParameterQuery() {
    form_.TabSheet1->Readouts().ShowParameterQuery();
}

void MainWindowPorts::FillValueTable() {
    form_.TabSheet3->Table().FillValueTable(form_.State(), form_.Options());
}
void MainWindowPorts::TableAddStep() {
    form_.TabSheet3->Table().TableAddStep(form_.State(), form_.Options());
}
void MainWindowPorts::TableAddDisturbance() {
    form_.TabSheet3->Table().TableAddDisturbance(form_.State(), form_.Options());
}

void MainWindowPorts::DrawDiagram() {
    if (diagramHeld_) {
        heldDiagram_ = DiagramRequest{form_.State(), form_.Options()};
        return;
    }
    form_.DiagramDrawing().DrawDiagram(form_.State(), form_.Options());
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

void MainWindowPorts::DiagramPhaseHeader(int phase) {
    form_.DiagramDrawing().DiagramPhaseHeader(phase, form_.State(), form_.Options());
}
void MainWindowPorts::DiagramAddStep() {
    // The curves start at the whole ml typed into the volume edits.
    form_.DiagramDrawing().DiagramAddStep(form_.State(), StrToInt(form_.V1_Me->text()),
                                          StrToInt(form_.V2_Me->text()));
}
void MainWindowPorts::DiagramAddDisturbance() {
    form_.DiagramDrawing().DiagramAddDisturbance(form_.State(), form_.Options());
}
void MainWindowPorts::DiagramEquilibriumBanner() {
    form_.DiagramDrawing().DiagramEquilibriumBanner();
}

void MainWindowPorts::DiagramNoEquilibriumBanner() {
    form_.DiagramDrawing().DiagramNoEquilibriumBanner(form_.State());
}

void MainWindowPorts::PaintScene() {
    if (replaying_ || (sceneHeld_ && !scene_.PaintStartsAnimation())) {
        scene_.SkipPaintScene();
        heldScene_ = SceneRequest{form_.State(), {}};
        return;
    }
    DrawHeldScene();
    paintSceneNow();
}

void MainWindowPorts::paintSceneNow() {
    scene_.PaintScene(form_.RS1_Cb->Text(), form_.RS2_Cb->Text());
}

void MainWindowPorts::SceneCaption(CaptionColour colour, int x, int y, const std::string& text) {
    if (heldScene_) {
        heldScene_->captions.push_back({colour, x, y, text});
        return;
    }
    sceneCaptionNow(colour, x, y, text);
}

void MainWindowPorts::sceneCaptionNow(CaptionColour colour, int x, int y, const std::string& text) {
    const QColor shown = colour == CaptionColour::Fuchsia ? colours::clFuchsia
                         : colour == CaptionColour::Lime  ? colours::clLime
                                                          : colours::clRed;
    scene_.SceneCaption(shown, x, y, QString::fromStdString(text));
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

void MainWindowPorts::ShowAnimationIntervals() {
    if (TForm2* setup = form_.SetupDialog())
        setup->ShowAnimationIntervals();
}

void MainWindowPorts::ShowContinuationDialog() {
    if (TForm5* dialog = form_.ContinuationDialog())
        dialog->ShowModal();
}

void MainWindowPorts::RunEnded() {
    form_.RecordEndedRun();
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
    SceneRequest request = std::move(*heldScene_);
    heldScene_.reset();
    // The scene reads the one run record. What changed in it after the
    // paint (an end of a run sets RunHalted and NeedsInit) must not show, so
    // the record stands as it was for the paint and its captions.
    SimulationState& live = form_.State();
    const SimulationState now = live;
    live = request.state;
    paintSceneNow();
    for (const SceneCaptionRequest& caption : request.captions)
        sceneCaptionNow(caption.colour, caption.x, caption.y, caption.text);
    live = now;
}

} // namespace lumtaris
