// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/ProgramOptions.h"
#include "simulation/core/NumberText.h"
#include "simulation/core/SimulationState.h"

#include <cstdint>
#include <string>

namespace lumtaris {

// The run logic (RunControl, ContinuationControl) is plain C++: a front end
// drives it through its handlers and hears back through three interfaces.
// RunInputs are what the run reads (the parameter inputs, the interval
// spinner and the automatic run's timer), RunPorts what it reports: a few
// events, each handed the run record and the options to draw from, and the
// questions it asks, each returning its answer. The continuation dialog
// implements ContinuationDialogPort with its own controls.
//
// Every call is made on the user-interface thread. Texts are UTF-8. A
// display keeps nothing of the state it is handed beyond the call.

// The four parameter inputs of the first page.
enum class ParameterInput { V1, V2, RS1, RS2 }; // V1_Me, V2_Me, RS1_Cb, RS2_Cb

// How the visible run came to an end (RunPorts::RunEnded).
enum class RunEnding {
    Equilibrium,       // banner "Gleichgewicht erreicht ", phase readout 4
    NoEquilibrium,     // "kein Gleichgewicht bis Schritt " + StepNo, phase readout 6
    ContinuationBlock, // the steps the continuation dialog added are done
};

class RunInputs {
public:
    virtual ~RunInputs() = default;

    // Current text of an input, exactly as the user sees it.
    virtual std::string InputText(ParameterInput input) const = 0;
    // A text could not be converted: raise the platform's conversion error
    // (the error box text above, %s = `text`). Must not return: it throws the
    // error that ends the current handler, which then shows the error box.
    virtual void ConversionFailed(ConversionKind kind, const std::string& text) = 0;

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
};

// What the run reports. The state handed to an event is the run record
// right after it; the displays (readouts, value table, diagram, scene) draw
// from it and from the options.
class RunPorts {
public:
    virtual ~RunPorts() = default;

    using State = SimulationState;
    using Options = ProgramOptions;

    // --- Events -------------------------------------------------------------
    // The start situation has been set from the inputs: the phase readout
    // shows the start, the step and the four volumes follow.
    virtual void StartShown(const State& s, const Options& o) = 0;
    // The run has been laid out anew by its silent run: the planned steps,
    // and the value table, the diagram and the scene from the start.
    virtual void RunPlanned(const State& s, const Options& o) = 0;
    // A prepared run begins with its first phase: value table, diagram and
    // scene from the start, for PlannedSteps.
    virtual void RunStarted(const State& s, const Options& o) = 0;
    // The program's start has prepared its run: the value table and the
    // diagram stand for it, also when the parameters were refused.
    virtual void StartUpRunReady(const State& s, const Options& o) = 0;
    // Phase 1, 2 or 3 of step StepNo is done: readouts, the diagram's phase
    // header, after phase 3 the table row and the diagram's step, and the
    // scene with the phase's captions.
    virtual void PhaseDone(const State& s, const Options& o, int phase) = 0;
    // The disturbance recorded at StepNo has just been applied: its table
    // row, its jump in the diagram, the readouts and the scene after it.
    virtual void DisturbanceApplied(const State& s, const Options& o) = 0;
    // The visible run has ended; at equilibrium and without it the diagram
    // and the phase readout say so. Every ending goes into the session's
    // runs (RunControl::StepsDone holds all its steps).
    virtual void RunEnded(const State& s, const Options& o, RunEnding how) = 0;
    // The parameters were refused: "Parameter ?".
    virtual void ParametersRefused() = 0;
    // The run buttons and inputs: false locks, true unlocks, in this order:
    // V1_Me, V2_Me, RS1_Cb, RS2_Cb and the menu items Setup1 ("&Setup") and
    // Info1 ("&Info"); Abbruch_Bt; the caption of Automatik_Bt.
    virtual void SetInputsEnabled(bool enabled) = 0;
    virtual void SetAbortEnabled(bool enabled) = 0;
    virtual void SetAutomatikCaption(const std::string& caption) = 0;
    // The three animation intervals of the options have changed: the setup
    // dialog's spinners VFlug_UD, VTausch_UD, VAufloes_UD take them as their
    // positions and Label10, Label11, Label12 show each position + " ms".
    virtual void AnimationIntervalsChanged(const Options& o) = 0;

    // --- Questions -----------------------------------------------------------
    // Shows TForm5 modally; returns the button that closed it.
    virtual ContinuationChoice AskContinuation() = 0;
    // Caption "Information", information symbol, one OK button.
    virtual void ShowInformation(const std::string& text) = 0;
    // Caption "Bestätigen", question symbol, "&Ja" and "&Nein". True only for
    // "&Nein"; "&Ja" and the close box give false.
    virtual bool AskConfirmationNo(const std::string& text) = 0;

    // --- Replay ------------------------------------------------------------------
    // A continuation or a disturbance replays thousands of phases in a
    // second, far more than a screen shows. Between BeginReplay and EndReplay
    // the displays may hold back pictures that are a function of the run's
    // state (the scene): ShowReplayFrame draws those of the page on screen,
    // EndReplay all of them, so that the run ends with the pictures a
    // phase-by-phase replay leaves. Displays that draw every event at once
    // need do nothing.
    virtual void BeginReplay() {}
    virtual void ShowReplayFrame() {}
    virtual void EndReplay() {}
};

// A front end that is both: the main window's ports, the test fakes.
class RunFrontEnd : public RunInputs, public RunPorts {};

// How a replay shows its progress while it runs (the continuation dialog's
// gauge and its clock).
class ReplayProgress {
public:
    virtual ~ReplayProgress() = default;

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
    // A replay begins: the clock starts afresh, so that its first phase is
    // shown at once.
    virtual void ReplayBegins() {}
};

// The controls of the continuation dialog TForm5, as its logic needs them.
class ContinuationDialogPort : public ReplayProgress {
public:
    // WievielSchritte_LB: select entry `index` (0-based); the text of the
    // selected entry ("" when none is selected).
    virtual void SelectStepsEntry(int index) = 0;
    virtual std::string SelectedStepsText() const = 0;

    // Weiter_Bt, WievielSchritte_LB, Skalieren_Gauge and Label2 together.
    virtual void SetContinueControlsEnabled(bool enabled) = 0;
    // Neu_Bt, Weiter_Bt, Abbruch_Bt, WievielSchritte_LB, in this order
    // (DisableDialogControls / EnableDialogControls).
    virtual void SetDialogControlsEnabled(bool enabled) = 0;

    // A plain message box with an OK button (the step-limit message); the
    // dialog stays open behind it.
    virtual void ShowPlainMessage(const std::string& text) = 0;
    // Ends the modal display of the dialog.
    virtual void CloseDialog() = 0;
};

} // namespace lumtaris
