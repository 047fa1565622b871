// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace lumtaris {

// The run logic (RunControl, ContinuationControl) is plain C++ and reaches
// the windows only through these two interfaces. The main window implements
// RunPorts with the readouts, table, diagram and scene; the continuation
// dialog TForm5 implements ContinuationDialogPort with its own controls.
//
// Every call is made on the user-interface thread. Texts are UTF-8. The
// displays read SimulationState and ProgramOptions themselves at the moment
// of the call (the run logic and the displays share the one record), so the
// calls carry no values unless stated.

// The four parameter inputs of the first page.
enum class ParameterInput { V1, V2, RS1, RS2 }; // V1_Me, V2_Me, RS1_Cb, RS2_Cb

// Which conversion of an input text failed.
enum class ConversionKind {
    Integer, // "'%s' ist kein gültiger Integerwert"
    Real,    // "'%s' ist kein gültiger Gleitkommawert"
};

// Font colours of the captions written over the scene picture.
enum class CaptionColour { Fuchsia, Lime, Red };

class RunPorts {
public:
    virtual ~RunPorts() = default;

    // --- Parameter inputs -------------------------------------------------
    // Current text of an input, exactly as the user sees it.
    virtual std::string InputText(ParameterInput input) const = 0;
    // A text could not be converted: raise the platform's conversion error
    // (the error box text above, %s = `text`). Must not return: it throws the
    // error that ends the current handler, which then shows the error box.
    virtual void ConversionFailed(ConversionKind kind, const std::string& text) = 0;

    // --- Readouts of the first page -----------------------------------------
    virtual void ShowV1() = 0;
    virtual void ShowV2() = 0;
    virtual void ShowVS1() = 0;
    virtual void ShowVS2() = 0;
    virtual void ShowStepNo() = 0;
    virtual void ShowPhase(PhaseCode code) = 0;
    virtual void ShowPlannedSteps() = 0;
    virtual void ShowParameterQuery() = 0; // "Parameter ?"

    // --- Value table -----------------------------------------------------------
    virtual void FillValueTable() = 0; // rebuild for PlannedSteps (StepNo is 0)
    virtual void TableAddStep() = 0;   // row StepNo + 1 receives V1 and V2
    // The disturbance recorded at StepNo has just been applied: its own row
    // receives the volumes after it.
    virtual void TableAddDisturbance() = 0;

    // --- Diagram -----------------------------------------------------------------
    virtual void DrawDiagram() = 0;                 // axes for PlannedSteps, MaxVolume
    virtual void DiagramPhaseHeader(int phase) = 0; // phase 1, 2 or 3
    virtual void DiagramAddStep() = 0;              // curve segments up to StepNo
    virtual void DiagramAddDisturbance() = 0;       // the jump at StepNo and its marker
    virtual void DiagramEquilibriumBanner() = 0;    // "Gleichgewicht erreicht "
    // In the same place: "kein Gleichgewicht bis Schritt " + StepNo.
    virtual void DiagramNoEquilibriumBanner() = 0;

    // --- Scene -----------------------------------------------------------------------
    virtual void PaintScene() = 0;
    // One caption over Image2 after PaintScene: TextOut at (x, y) top-left,
    // white brush behind the text, font size 12 in the canvas' default face,
    // in `colour`; the font colour goes back to clBlack afterwards.
    virtual void SceneCaption(CaptionColour colour, int x, int y, const std::string& text) = 0;

    // --- Main window controls -------------------------------------------------
    // false locks, true unlocks, in this order: V1_Me, V2_Me, RS1_Cb, RS2_Cb
    // and the menu items Setup1 ("&Setup") and Info1 ("&Info").
    virtual void SetInputsEnabled(bool enabled) = 0;
    virtual void SetAbortEnabled(bool enabled) = 0; // Abbruch_Bt
    virtual void SetAutomatikCaption(const std::string& caption) = 0;

    // UpDown1: its position is the interval the user chose (ms); the run
    // logic sets its step size (Increment) after each change.
    virtual int UpDownPosition() const = 0;
    virtual void SetUpDownIncrement(int increment) = 0;

    // ThreadedTimer1, the automatic run. The window's tick handler calls
    // RunControl::ThreadedTimer1Timer.
    virtual bool TimerEnabled() const = 0;
    virtual void SetTimerEnabled(bool enabled) = 0;
    virtual std::uint16_t TimerInterval() const = 0;
    virtual void SetTimerInterval(std::uint16_t interval) = 0;

    // The three animation intervals of ProgramOptions have changed: the setup
    // dialog's spinners VFlug_UD, VTausch_UD, VAufloes_UD take them as their
    // positions and Label10, Label11, Label12 show each position + " ms".
    virtual void ShowAnimationIntervals() = 0;

    // --- Ended runs ---------------------------------------------------------------
    // The visible run has ended: at equilibrium, at the step bound or at the
    // end of a continuation block. RunControl::StepsDone holds all its steps.
    virtual void RunEnded() {}

    // --- Modal windows -----------------------------------------------------------
    // Shows TForm5 modally; returns when it has closed. The outcome is in
    // SimulationState::DialogChoice.
    virtual void ShowContinuationDialog() = 0;
    // Caption "Information", information symbol, one OK button.
    virtual void ShowInformation(const std::string& text) = 0;
    // Caption "Bestätigen", question symbol, "&Ja" and "&Nein". True only for
    // "&Nein"; "&Ja" and the close box give false.
    virtual bool AskConfirmationNo(const std::string& text) = 0;

    // --- Replay ------------------------------------------------------------------
    // A continuation replays thousands of phases in a second, far more than a
    // screen shows. Between BeginReplay and EndReplay the windows may hold
    // back pictures that are a function of the run's state (the scene):
    // ShowReplayFrame draws those of the page on screen, EndReplay all of
    // them, so that the run ends with the pictures a phase-by-phase replay
    // leaves. Windows that draw every phase at once need do nothing.
    virtual void BeginReplay() {}
    virtual void ShowReplayFrame() {}
    virtual void EndReplay() {}
};

// The controls of the continuation dialog TForm5, as its logic needs them.
class ContinuationDialogPort {
public:
    virtual ~ContinuationDialogPort() = default;

    // WievielSchritte_LB: select entry `index` (0-based); the text of the
    // selected entry ("" when none is selected).
    virtual void SelectStepsEntry(int index) = 0;
    virtual std::string SelectedStepsText() const = 0;

    // Weiter_Bt, WievielSchritte_LB, Skalieren_Gauge and Label2 together.
    virtual void SetContinueControlsEnabled(bool enabled) = 0;
    // Neu_Bt, Weiter_Bt, Abbruch_Bt, WievielSchritte_LB, in this order
    // (DisableDialogControls / EnableDialogControls).
    virtual void SetDialogControlsEnabled(bool enabled) = 0;

    virtual void SetGaugeMaxValue(int maxValue) = 0;
    virtual void SetGaugeProgress(int progress) = 0;
    // Let the platform process all pending events so that the gauge and the
    // displays repaint during the replay (and animation ticks get through).
    virtual void ProcessPendingEvents() = 0;
    // True when a display frame has passed since the replay last brought its
    // displays to the screen (and at the first call of a replay); only then
    // does the replay show a frame and process the pending events. A dialog
    // without a clock shows every phase.
    virtual bool DisplayFrameDue() { return true; }

    // A plain message box with an OK button (the step-limit message); the
    // dialog stays open behind it.
    virtual void ShowPlainMessage(const std::string& text) = 0;
    // Ends the modal display of the dialog.
    virtual void CloseDialog() = 0;
};

} // namespace lumtaris
