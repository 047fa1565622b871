// SPDX-License-Identifier: GPL-3.0-or-later
#include "simulation/run/ContinuationControl.h"

#include "simulation/core/NumberText.h"
#include "simulation/core/TransferModel.h"

#include <optional>

namespace lumtaris {

// Turns the dialog's events into calls on the run and remembers which button ended the showing.
// Activation resets the answer and the step count; starting or continuing acts on the run first
// and closes the dialog only after that has returned. Both references are kept, so run and dialog
// must outlive this object.
ContinuationControl::ContinuationControl(RunControl& run, ContinuationDialogPort& dialog)
    : run_(run), dialog_(dialog) {}

void ContinuationControl::TakeSelectedSteps() {
    // The list holds only whole numbers; with no entry selected the count
    // stays as it was.
    if (std::optional<std::int32_t> steps = ParseWholeNumber(dialog_.SelectedStepsText()))
        run_.state().ContinueSteps = static_cast<std::uint16_t>(*steps);
}

void ContinuationControl::FormActivate() {
    choice_ = ContinuationChoice::Abbrechen;
    dialog_.SelectStepsEntry(kPreselectedStepsEntry);
    // Makes the preselected entry count even if the list never gets, and so never loses, the
    // focus.
    TakeSelectedSteps();
    dialog_.SetContinueControlsEnabled(run_.state().Continuable);
}

void ContinuationControl::WievielSchritte_LBExit() {
    TakeSelectedSteps();
}

void ContinuationControl::answer(ContinuationChoice choice) {
    choice_ = choice;
    run_.state().DialogChoice = choice;
}

void ContinuationControl::Neu_BtClick() {
    answer(ContinuationChoice::NeuStarten);
    run_.StartNewRun();
    dialog_.CloseDialog();
}

void ContinuationControl::Abbruch_BtClick() {
    run_.state().RunHalted = true;
    answer(ContinuationChoice::Abbrechen);
    dialog_.CloseDialog();
}

void ContinuationControl::Weiter_BtClick() {
    dialog_.SetDialogControlsEnabled(false);
    // A refusal leaves the answer as activation set it and the dialog open for another choice.
    if (!run_.ContinuationFits()) {
        dialog_.ShowPlainMessage(std::string(kStepLimitMessage));
        dialog_.SetDialogControlsEnabled(true);
        return;
    }
    try {
        run_.ContinueRun(dialog_);
    } catch (...) {
        // A dialog without a close box must never be left with every
        // control disabled.
        dialog_.SetGaugeProgress(0);
        dialog_.SetDialogControlsEnabled(true);
        throw;
    }
    dialog_.SetGaugeProgress(0);
    // Set only after the replay has returned, so an exception does not leave a continuation
    // recorded as the answer.
    answer(ContinuationChoice::Weiterfuehren);
    dialog_.SetDialogControlsEnabled(true);
    dialog_.CloseDialog();
}

} // namespace lumtaris
