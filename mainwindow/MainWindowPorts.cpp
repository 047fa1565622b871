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
    // Reached only with a value outside the enumeration; the input then reads as empty.
    return {};
}

// Ends by throwing, so the run step that asked for the number is left at this point and does not
// go on with a made-up value.
void MainWindowPorts::ConversionFailed(ConversionKind kind, const std::string& text) {
    const QString shown = QString::fromStdString(text);
    throw PlatformError(kind == ConversionKind::Integer ? IntegerConversionMessage(shown)
                                                        : RealConversionMessage(shown));
}

// Redraws only what the happening touches, from the record's own texts and state. The switch has
// no default, so a compiler that checks enumerations can name a happening added without a case.
void MainWindowPorts::Changed(const RunDisplay& d) {
    switch (d.happened) {
    case RunHappening::StartShown:
    case RunHappening::VolumeTaken:
        showReadouts(d, true);
        break;
    case RunHappening::RadiusTaken:
    case RunHappening::ParametersRefused:
        showReadouts(d, false);
        break;
    case RunHappening::RunPlanned:
        showReadouts(d, false);
        layOut(d);
        break;
    case RunHappening::RunStarted:
        layOut(d);
        break;
    // The scene is not painted here. While the start still holds the diagram, the first call only
    // stores a request, whereas the table is filled at once.
    case RunHappening::StartUpRunReady:
        drawDiagram(d.state, d.options);
        fillValueTable(d.state, d.options);
        break;
    case RunHappening::PhaseDone:
        showPhase(d);
        break;
    case RunHappening::DisturbanceApplied:
        showDisturbance(d);
        break;
    case RunHappening::RunEnded:
        showEnd(d);
        break;
    case RunHappening::InputsEnabled:
    case RunHappening::AbortEnabled:
    case RunHappening::AutomatikCaption:
        showButtons(d);
        break;
    case RunHappening::AnimationIntervalsChanged:
        // A setup dialog not made yet takes them from the options when it is.
        if (TForm2* setup = form_.SetupDialogWindow().IfMade())
            setup->ShowAnimationIntervals();
        break;
    // From here until ReplayEnds paintScene stores its requests instead of painting, each over the
    // one before.
    case RunHappening::ReplayBegins:
        replaying_ = true;
        break;
    // Draws the latest stored paint, if there is one. With the page hidden the request stays
    // stored, for a later frame or for the end of the replay.
    case RunHappening::ReplayFrame:
        if (form_.TabSheet2->isVisible())
            DrawHeldScene();
        break;
    // The last stored paint is drawn even if the page is hidden, so the picture ends at the
    // replay's last state. A hold begun by HoldScene ends with it.
    case RunHappening::ReplayEnds:
        replaying_ = false;
        DrawHeldScene();
        break;
    }
}

void MainWindowPorts::showReadouts(const RunDisplay& d, bool quotient) {
    form_.TabSheet1->Readouts().Show(d.readouts);
    if (quotient)
        form_.TabSheet1->Quotient().Show(d.state, d.options);
}

void MainWindowPorts::layOut(const RunDisplay& d) {
    fillValueTable(d.state, d.options);
    drawDiagram(d.state, d.options);
    paintScene(d);
}

// In a fixed order: the readouts, the table row (phase 3), the diagram's
// header and step (phase 3), the scene.
void MainWindowPorts::showPhase(const RunDisplay& d) {
    const SimulationState& s = d.state;
    showReadouts(d, true);
    if (s.Phase == 3)
        form_.TabSheet3->Table().TableAddStep(s, d.options);
    // DiagramDrawing() first draws a redraw that was held back, so the header and the step land on
    // top of it. Drawn later, the full redraw would cover them. The header is passed on in each
    // phase, the curves grow only in phase 3.
    form_.DiagramDrawing().DiagramPhaseHeader(s.Phase, s, d.options);
    // The curves start at the whole ml typed into the volume edits.
    if (s.Phase == 3)
        form_.DiagramDrawing().DiagramAddStep(s, StrToInt(form_.V1_Me->text()),
                                              StrToInt(form_.V2_Me->text()));
    paintScene(d);
}

void MainWindowPorts::showDisturbance(const RunDisplay& d) {
    showReadouts(d, true);
    form_.TabSheet3->Table().TableAddDisturbance(d.state, d.options);
    form_.DiagramDrawing().DiagramAddDisturbance(d.state, d.options);
    paintScene(d);
}

void MainWindowPorts::showEnd(const RunDisplay& d) {
    // An ending without a banner text leaves the diagram as it is.
    if (!d.banner.empty())
        form_.DiagramDrawing().DiagramBanner(QString::fromStdString(d.banner));
    showReadouts(d, false);
    // Where the run stopped beside where K said it would.
    if (d.ending != RunEnding::ContinuationBlock) {
        form_.DiagramDrawing().DiagramForecastEnd(d.state, d.options);
        form_.TabSheet1->Quotient().Show(d.state, d.options);
    }
    // Done for each ending, a continuation block included. If the run is then continued, its next
    // end takes over the same entry in the session (see RunSession::Record) and adds no second
    // one.
    form_.RecordEndedRun();
}

void MainWindowPorts::fillValueTable(const SimulationState& s, const ProgramOptions& o) {
    form_.TabSheet3->Table().FillValueTable(s, o);
}

void MainWindowPorts::drawDiagram(const SimulationState& s, const ProgramOptions& o) {
    // Copies the state and the options, since the run goes on changing them. A later request
    // replaces an earlier one: three redraws asked for while held cost one drawing.
    if (diagramHeld_) {
        heldDiagram_ = DiagramRequest{s, o};
        return;
    }
    form_.DiagramDrawing().DrawDiagram(s, o);
}

void MainWindowPorts::DrawHeldDiagram() {
    if (!diagramHeld_)
        return;
    // Cleared even when nothing was asked for, so that later redraws are drawn at once.
    diagramHeld_ = false;
    if (!heldDiagram_)
        return;
    // Taken out before drawing, so that the store is already empty while the diagram is drawn.
    const DiagramRequest request = *heldDiagram_;
    heldDiagram_.reset();
    form_.DiagramDrawing().DrawDiagram(request.state, request.options);
}

void MainWindowPorts::paintScene(const RunDisplay& d) {
    // A replay stores each paint, even one that would start an animation. Outside a replay only
    // the hold of the start stores, and it gives way to a paint that starts an animation.
    if (replaying_ || (sceneHeld_ && !scene_.PaintStartsAnimation(d.state))) {
        scene_.SkipPaintScene(d.state);
        // Over the storage of the request before, which the replay's next
        // paint replaces anyway.
        if (!heldScene_)
            heldScene_.emplace();
        heldScene_->state = d.state;
        heldScene_->texts = d.scene;
        return;
    }
    // Ends the hold and draws an older stored paint before the new one, so the scene receives them
    // in the order they were asked for.
    DrawHeldScene();
    paintSceneNow(d.state, d.scene);
}

// The captions come second because a paint covers the whole picture and would wipe out texts
// written before it.
void MainWindowPorts::paintSceneNow(const SimulationState& s, const SceneTexts& texts) {
    scene_.PaintScene(s, texts.start);
    scene_.WriteCaptions(texts.phase);
}

// The controls the notice names.
void MainWindowPorts::showButtons(const RunDisplay& d) {
    // Only the controls of the one happening are set, although the record carries the state of all
    // of them.
    const RunButtons& b = d.buttons;
    switch (d.happened) {
    case RunHappening::InputsEnabled:
        form_.V1_Me->setEnabled(b.inputsEnabled);
        form_.V2_Me->setEnabled(b.inputsEnabled);
        form_.RS1_Cb->setEnabled(b.inputsEnabled);
        form_.RS2_Cb->setEnabled(b.inputsEnabled);
        form_.Setup1->menuAction()->setEnabled(b.inputsEnabled);
        // Locks F1 as well: TForm1::createMenu ties the help command to the enabled state of this
        // menu.
        form_.Info1->menuAction()->setEnabled(b.inputsEnabled);
        break;
    case RunHappening::AbortEnabled:
        form_.Abbruch_Bt->setEnabled(b.abortEnabled);
        break;
    case RunHappening::AutomatikCaption:
        form_.Automatik_Bt->setText(QString::fromStdString(b.automatikCaption));
        break;
    default:
        break;
    }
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

// Modal: the run logic waits here until the user has chosen.
ContinuationChoice MainWindowPorts::AskContinuation() {
    return form_.ContinuationDialogWindow().Get().ShowModal();
}

void MainWindowPorts::ShowInformation(const std::string& text) {
    // The namespace is spelled out because the member of the same name hides the free function.
    lumtaris::ShowInformation(&form_, QString::fromStdString(text));
}

bool MainWindowPorts::AskConfirmationNo(const std::string& text) {
    return lumtaris::AskConfirmationNo(&form_, QString::fromStdString(text));
}

void MainWindowPorts::DrawHeldScene() {
    // Cleared before the test, so that the hold ends even if no paint was asked for.
    sceneHeld_ = false;
    if (!heldScene_)
        return;
    // What changed in the run after the paint was asked for (an end of a run
    // sets RunHalted and NeedsInit) must not show: the request keeps the
    // state it was asked with.
    SceneRequest request = std::move(*heldScene_);
    // Moving from the content leaves the optional filled. Without the reset the next call would
    // paint a moved-from state.
    heldScene_.reset();
    paintSceneNow(request.state, request.texts);
}

} // namespace lumtaris
