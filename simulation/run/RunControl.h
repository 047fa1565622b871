// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/IntervalRules.h"
#include "settings/ProgramOptions.h"
#include "simulation/core/RunTable.h"
#include "simulation/core/SimulationState.h"
#include "simulation/core/TransferModel.h"
#include "simulation/run/DisplayTexts.h"
#include "simulation/run/RunDisplay.h"
#include "simulation/run/RunPorts.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace lumtaris {

// Step size of UpDown1 at position p.
int UpDownIncrementFor(int position);

// The run's engine: the phase sequence over the one SimulationState, the
// end rule, continuation blocks, disturbances and the replay. A front end's
// handlers of the same names call the methods below; the run reads the
// front end through RunInputs, and after every change hands it the one
// record of what it shows (RunDisplay) through RunPorts.
class RunControl {
public:
    RunControl(SimulationState& state, ProgramOptions& options, RunInputs& inputs, RunPorts& ports);
    RunControl(SimulationState& state, ProgramOptions& options, RunFrontEnd& frontEnd)
        : RunControl(state, options, frontEnd, frontEnd) {}

    SimulationState& state() { return state_; }
    ProgramOptions& options() { return options_; }
    // What the front ends show of the run, as the last notice left it.
    const RunDisplay& Display() const { return display_; }

    // True when the parameters were refused (after an information box).
    bool CheckParameters();
    // Check, compute the run to equilibrium silently, and lay it out anew.
    void PrepareRun();
    // Start situation of a run from the four parameter inputs.
    void ResetToStart();
    // The run the program stands at once it has started (and the test
    // fixtures with it): halted, laid out, waiting for its first click.
    void PrepareStartUpRun();
    // One phase of the visible run, with every display refreshed.
    void StepPhase();

    // An accepted volume input of tub 1 or 2 (whole ml) or radius input of
    // pipette 1 or 2 (mm): the start situation takes it at once, with the
    // tub's level and what the pipette takes up at its first dip, and the
    // readouts show it. The run is laid out anew by PrepareRun.
    void TakeVolume(int tub, std::int32_t ml);
    void TakeRadius(int tub, std::int32_t mm);
    // The interval spinner's position becomes the automatic run's interval,
    // its button showing it stopped: at the start, and when the option
    // Animation has moved the spinner.
    void ShowStoppedInterval();

    void LockInputs();
    void UnlockInputs();
    // The run has ended at its equilibrium (not at the bound, not after a
    // continuation block) and may take another disturbance.
    bool CanDisturb() const;
    // Records "tub gets ml whole ml" at the equilibrium the run stands at,
    // lays the run out anew for its new total of steps (silent run over the
    // whole run) and replays it up to the disturbance, so that it stands
    // after it, running, ready for the next step. False, with nothing
    // changed, when the run cannot take it.
    bool DisturbEquilibrium(std::int32_t tub, std::int32_t ml);

    // "WEITERFÜHREN": the ended run grows by ContinueSteps and is replayed from
    // its start under the larger layout, showing its progress. Refused at
    // the start of the replay (an input the conversion refuses), the ended
    // run stays as it was and the error goes on to the caller.
    void ContinueRun(ReplayProgress& progress);
    // The run may grow by ContinueSteps without passing the step limit.
    bool ContinuationFits() const;
    // "NEU STARTEN": a fresh run, prepared, its continuation count cleared.
    void StartNewRun();

    void EndRunAtEquilibrium();
    void EndRunWithoutEquilibrium(); // at the run's last step, not settled
    void EndContinuationBlock();

    void Handschaltung_BtClick(); // "Einzelschritt"
    void Automatik_BtClick();
    void Abbruch_BtClick(); // "Abbruch / Zurücksetzen"
    void UpDown1Click();    // after UpDown1 changed its position
    void ThreadedTimer1Timer();

    // The steps of the visible run done so far, as the value table shows
    // them, with what the pipettes carried in each: the start situation
    // (step 0) from the last reset, then one record per emptying.
    const std::vector<StepRecord>& StepsDone() const { return stepsDone_; }

private:
    void EndRun(StepOutcome outcome);
    // PrepareRun without the check, keeping the run's disturbances.
    void LayOutRun();
    // The start situation from the four inputs, without a word to the displays.
    void setStartFromInputs();
    void ShowRecordedDisturbance(const Disturbance& d);
    bool ContinuationBlockUsedUp() const;
    ContinuationChoice AskContinuationHoldingTimer();
    // Runs `body` between BeginReplay and EndReplay, EndReplay also when it throws.
    template <typename Body> void Replaying(Body&& body);
    std::int32_t InputWholeNumber(ParameterInput input);
    Real48 InputReal(ParameterInput input);

    // The record after `what`, handed to the front end; the rows it added
    // go with this notice only.
    void notify(RunHappening what);
    void setButtons(bool RunButtons::*button, bool enabled, RunHappening what);
    void setAutomatikCaption(std::string caption);
    void showPhase(PhaseCode code);
    void showStep();
    void showVolume(int tub, const StateVolumeTexts& volumes);
    void showPipette(int tub, const StateVolumeTexts& volumes);
    // The readouts of both tubs and, with `pipettes`, of both pipettes.
    void showVolumes(bool pipettes);
    void showPlannedSteps();
    // The volume texts of the state, each made anew only where its volume or
    // the decimals changed since the last notice.
    const StateVolumeTexts& volumeTexts();
    // The scene's texts for the picture of the state, with the captions of
    // `captionPhase` (none for 0).
    void paintScene(int captionPhase);
    void layTableOut();
    void addRow(const StepRecord& row);

    SimulationState& state_;
    ProgramOptions& options_;
    RunInputs& inputs_;
    RunPorts& ports_;
    std::vector<StepRecord> stepsDone_;
    RunDisplay display_;
    StateVolumeTexts volumeTexts_;
    std::array<Real48, 4> textVolumes_{};
    std::int32_t textDecimals_ = -1;
    // The decimal separator the volume texts were written with: a language
    // chosen since writes them anew.
    std::string textSeparator_;
};

} // namespace lumtaris
