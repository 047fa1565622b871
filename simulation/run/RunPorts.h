// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/ProgramOptions.h"
#include "simulation/core/NumberText.h"
#include "simulation/core/SimulationState.h"
#include "simulation/run/RunDisplay.h"

#include <cstdint>
#include <string>

namespace lumtaris {

// The run logic (RunControl, ContinuationControl) is plain C++: a front end
// drives it through its handlers and hears back through three interfaces.
// RunInputs are what the run reads (the parameter inputs, the interval
// spinner and the automatic run's timer), RunPorts what it reports: the one
// record of what a front end shows (RunDisplay), after every change, and
// the questions it asks, each returning its answer. The continuation dialog
// implements ContinuationDialogPort with its own controls.
//
// Every call is made on the user-interface thread. Texts are UTF-8. A
// front end keeps nothing of the record it is handed beyond the call but
// what it copies.

// The four parameter inputs of the first page.
enum class ParameterInput { V1, V2, RS1, RS2 }; // V1_Me, V2_Me, RS1_Cb, RS2_Cb

class RunInputs {
public:
    virtual ~RunInputs() = default;

    // Current text of an input, exactly as the user sees it.
    virtual std::string InputText(ParameterInput input) const = 0;
    // A text could not be converted: raise the platform's conversion error
    // (its message is ConversionFaultText). Must not return: it throws the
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

// What the run reports: one notice after every change, with the record of
// all that a front end shows, and the questions it asks, each returning its
// answer.
class RunPorts {
public:
    virtual ~RunPorts() = default;

    // The run has changed as display.happened says; the record is the one
    // the engine keeps (RunControl::Display), valid for the call.
    virtual void Changed(const RunDisplay& display) = 0;

    // Shows TForm5 modally; returns the button that closed it.
    virtual ContinuationChoice AskContinuation() = 0;
    // Caption "Information", information symbol, one OK button.
    virtual void ShowInformation(const std::string& text) = 0;
    // Caption "Bestätigen", question symbol, "&Ja" and "&Nein". True only for
    // "&Nein"; "&Ja" and the close box give false.
    virtual bool AskConfirmationNo(const std::string& text) = 0;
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
