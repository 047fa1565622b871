// SPDX-License-Identifier: GPL-3.0-or-later
#include "simulation/run/ContinuationControl.h"

#include "simulation/core/NumberText.h"
#include "simulation/core/TransferModel.h"

#include <optional>

namespace lumtaris {

ContinuationControl::ContinuationControl(RunControl& run, ContinuationDialogPort& dialog)
    : run_(run), dialog_(dialog) {}

void ContinuationControl::TakeSelectedSteps() {
    // The list holds only whole numbers; with no entry selected the count
    // stays as it was.
    if (std::optional<std::int32_t> steps = ParseWholeNumber(dialog_.SelectedStepsText()))
        run_.state().ContinueSteps = static_cast<std::uint16_t>(*steps);
}

void ContinuationControl::FormActivate() {
    dialog_.SelectStepsEntry(kPreselectedStepsEntry);
    TakeSelectedSteps();
    dialog_.SetContinueControlsEnabled(run_.state().Continuable);
}

void ContinuationControl::WievielSchritte_LBExit() {
    TakeSelectedSteps();
}

void ContinuationControl::Neu_BtClick() {
    SimulationState& s = run_.state();
    s.DialogChoice = ContinuationChoice::NeuStarten;
    run_.PrepareRun();
    s.ContinueDone = 0;
    dialog_.CloseDialog();
}

void ContinuationControl::Abbruch_BtClick() {
    SimulationState& s = run_.state();
    s.RunHalted = true;
    s.DialogChoice = ContinuationChoice::Abbrechen;
    dialog_.CloseDialog();
}

void ContinuationControl::Weiter_BtClick() {
    SimulationState& s = run_.state();
    dialog_.SetDialogControlsEnabled(false);
    if (s.PlannedSteps + s.ContinueSteps > kStepLimit) {
        dialog_.ShowPlainMessage(std::string(kStepLimitMessage));
        dialog_.SetDialogControlsEnabled(true);
        return;
    }
    const SimulationState before = s;
    s.ContinueMode = true;
    s.ContinueDone = 0;
    s.PlannedSteps = s.PlannedSteps + s.ContinueSteps;

    // The table and the diagram keep no history, so the run is replayed
    // from its start under the larger layout. The first call starts it;
    // after ContinueSteps steps the block ends and the next call starts it a
    // second time, which then runs up to the step where it had ended.
    const int phases = 3 * s.PlannedSteps;
    dialog_.SetGaugeMaxValue(phases);
    // Pending events are processed after each phase; a tick of the automatic
    // run among them would add phases to the replay. The replay ends a
    // continuation block on its way, which stops the timer anyway.
    RunPorts& ports = run_.ports();
    ports.SetTimerEnabled(false);
    ports.BeginReplay();
    try {
        for (int i = 1; i <= phases; ++i) {
            dialog_.SetGaugeProgress(i);
            run_.StepPhase();
            // A screen shows a frame every 16 ms or so; repainting every
            // display after each of the replay's phases only made the user
            // wait. The effects keep their order, the frames are fewer.
            if (dialog_.DisplayFrameDue()) {
                ports.ShowReplayFrame();
                dialog_.ProcessPendingEvents();
            }
        }
    } catch (...) {
        ports.EndReplay();
        // Refused at the start of the replay (an input the conversion
        // refuses): the ended run stays as it was, so that "WEITERFÜHREN"
        // after mending the input continues it by the chosen steps only.
        if (s.NeedsInit) {
            s.ContinueMode = before.ContinueMode;
            s.ContinueDone = before.ContinueDone;
            s.PlannedSteps = before.PlannedSteps;
        }
        // A dialog without a close box must never be left with every
        // control disabled.
        dialog_.SetGaugeProgress(0);
        dialog_.SetDialogControlsEnabled(true);
        throw;
    }
    ports.EndReplay();
    dialog_.SetGaugeProgress(0);
    s.DialogChoice = ContinuationChoice::Weiterfuehren;
    dialog_.SetDialogControlsEnabled(true);
    dialog_.CloseDialog();
}

} // namespace lumtaris
