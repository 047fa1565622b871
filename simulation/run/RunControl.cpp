// SPDX-License-Identifier: GPL-3.0-or-later
#include "simulation/run/RunControl.h"

#include "simulation/core/Disturbance.h"
#include "simulation/core/NumberText.h"
#include "simulation/core/ParameterCheck.h"
#include "simulation/core/TransferModel.h"
#include "simulation/run/InputConversion.h"
#include "texts/engine/EngineText.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace lumtaris {

int UpDownIncrementFor(int position) {
    if (position < 500)
        return 50;
    if (position < 1000)
        return 100;
    if (position < 4000)
        return 200;
    return 500;
}

RunControl::RunControl(SimulationState& state, ProgramOptions& options, RunInputs& inputs,
                       RunPorts& ports)
    : state_(state), options_(options), inputs_(inputs), ports_(ports) {}

void RunControl::notify(RunHappening what) {
    display_.happened = what;
    display_.state = state_;
    display_.options = options_;
    ports_.Changed(display_);
    display_.tableAnew = false;
    display_.rowsAdded.clear();
}

void RunControl::setButtons(bool RunButtons::*button, bool enabled, RunHappening what) {
    display_.buttons.*button = enabled;
    notify(what);
}

void RunControl::setAutomatikCaption(std::string caption) {
    display_.buttons.automatikCaption = std::move(caption);
    notify(RunHappening::AutomatikCaption);
}

// A readout keeps its text where the new one would not fit its field.
void RunControl::showPhase(PhaseCode code) {
    if (const std::optional<std::string_view> text = PhaseReadoutText(code))
        display_.readouts.phase = *text;
}

void RunControl::showStep() {
    if (std::optional<std::string> text = StepReadoutText(state_.StepNo))
        display_.readouts.step = std::move(*text);
}

const StateVolumeTexts& RunControl::volumeTexts() {
    const std::int32_t d = options_.Nachkommastellen;
    const std::array<Real48, 4> volumes{state_.V1, state_.V2, state_.VS1, state_.VS2};
    std::string* const texts[4] = {&volumeTexts_.v1, &volumeTexts_.v2, &volumeTexts_.vs1,
                                   &volumeTexts_.vs2};
    const std::string_view separator = DecimalSeparator();
    const bool anew = d != textDecimals_ || separator != textSeparator_;
    for (std::size_t i = 0; i < volumes.size(); ++i) {
        if (anew || volumes[i].ext() != textVolumes_[i].ext())
            *texts[i] = VolumeText(volumes[i], d);
    }
    textVolumes_ = volumes;
    textDecimals_ = d;
    textSeparator_ = separator;
    return volumeTexts_;
}

void RunControl::showVolume(int tub, const StateVolumeTexts& volumes) {
    if (std::optional<std::string> text =
            ReadoutField(tub == 1 ? volumes.v1 : volumes.v2, options_.Nachkommastellen))
        (tub == 1 ? display_.readouts.v1 : display_.readouts.v2) = std::move(*text);
}

void RunControl::showPipette(int tub, const StateVolumeTexts& volumes) {
    std::optional<std::string> text;
    if (state_.StepNo != 0) {
        text = ReadoutField(tub == 1 ? volumes.vs1 : volumes.vs2, options_.Nachkommastellen);
    } else {
        text = PipetteReadoutText(Real48(), 0, options_.Nachkommastellen);
    }
    if (text)
        (tub == 1 ? display_.readouts.vs1 : display_.readouts.vs2) = std::move(*text);
}

void RunControl::showVolumes(bool pipettes) {
    const StateVolumeTexts& volumes = volumeTexts();
    showVolume(1, volumes);
    showVolume(2, volumes);
    if (!pipettes)
        return;
    showPipette(1, volumes);
    showPipette(2, volumes);
}

void RunControl::showPlannedSteps() {
    if (std::optional<std::string> text = PlannedStepsReadoutText(state_))
        display_.readouts.planned = std::move(*text);
}

void RunControl::paintScene(int captionPhase) {
    // The radius captions name the inputs' texts as they stand.
    RadiusTexts radii;
    if (state_.RunHalted || captionPhase == 3)
        radii = {inputs_.InputText(ParameterInput::RS1), inputs_.InputText(ParameterInput::RS2)};
    const StateVolumeTexts& volumes = volumeTexts();
    SceneTexts& scene = display_.scene;
    if (state_.RunHalted)
        FillStartCaptions(scene.start, state_, radii, volumes);
    else
        scene.start.clear();
    FillPhaseCaptions(scene.phase, state_, captionPhase, options_, radii, volumes);
}

// The table and the diagram are laid out anew, from the start situation.
void RunControl::layTableOut() {
    display_.tableAnew = true;
    display_.rowsAdded = stepsDone_;
    display_.banner.clear();
}

void RunControl::addRow(const StepRecord& row) {
    stepsDone_.push_back(row);
    display_.rowsAdded.push_back(row);
}

std::int32_t RunControl::InputWholeNumber(ParameterInput input) {
    const std::string text = inputs_.InputText(input);
    if (std::optional<std::int32_t> value = ParseWholeNumber(text))
        return *value;
    inputs_.ConversionFailed(ConversionKind::Integer, text);
    throw std::logic_error("ConversionFailed returned");
}

Real48 RunControl::InputReal(ParameterInput input) {
    const std::string text = inputs_.InputText(input);
    if (std::optional<Extended> value = ParseRealText(text))
        return *value;
    inputs_.ConversionFailed(ConversionKind::Real, text);
    throw std::logic_error("ConversionFailed returned");
}

bool RunControl::CheckParameters() {
    if (std::optional<std::string_view> fault = ParameterFault(state_)) {
        ports_.ShowInformation(std::string(*fault));
        return true;
    }
    return false;
}

void RunControl::PrepareRun() {
    if (CheckParameters()) {
        display_.readouts.phase = EngineText("readout.parameter-query");
        notify(RunHappening::ParametersRefused);
        return;
    }
    // Every new preparation is a fresh run: a parameter change or an abort
    // ends a disturbed run.
    ClearDisturbances(state_);
    LayOutRun();
}

void RunControl::LayOutRun() {
    const std::int32_t v1 = InputWholeNumber(ParameterInput::V1);
    const std::int32_t v2 = InputWholeNumber(ParameterInput::V2);
    state_.MaxVolume = WholeMlInMm3(std::max(v1, v2));
    // Nobody sees the start the silent run begins at: the reset after it
    // shows the same.
    setStartFromInputs();
    // The silent run stops at the first step that passes the test after the
    // last disturbance, or at the step limit; a run that never settles is
    // shown up to that limit.
    state_.PlannedEquilibrium = RunToEquilibrium(state_, options_.Nachkommastellen);
    state_.PlannedSteps = state_.StepNo;
    ResetToStart();
    state_.ContinueMode = false;
    showPlannedSteps();
    layTableOut();
    paintScene(0);
    notify(RunHappening::RunPlanned);
}

void RunControl::ResetToStart() {
    setStartFromInputs();
    showPhase(PhaseCode::Start);
    showStep();
    showVolumes(true);
    notify(RunHappening::StartShown);
    stepsDone_.assign(1, StepRecord{0, state_.V1, state_.V2, Real48(), Real48()});
}

void RunControl::setStartFromInputs() {
    // All four texts are converted before the record changes, so that a text
    // the conversion refuses leaves the run as it was (and never leaves a
    // volume in ml behind in a field that holds mm³).
    // The volumes as whole numbers, as the exit check of the edits reads
    // them: a text that check refused (such as "1e9" or "12.5", which the
    // focus may leave behind) must not become a volume of a run.
    const Real48 v1 = Real48::fromInt(InputWholeNumber(ParameterInput::V1));
    const Real48 v2 = Real48::fromInt(InputWholeNumber(ParameterInput::V2));
    const Real48 rs1 = InputReal(ParameterInput::RS1);
    const Real48 rs2 = InputReal(ParameterInput::RS2);
    SetStartSituation(state_, v1, v2, rs1, rs2);
}

void RunControl::PrepareStartUpRun() {
    state_.RunHalted = true;
    ResetToStart();
    // A refused parameter ends PrepareRun early; the flags below hold then too.
    PrepareRun();
    state_.NeedsInit = true;
    state_.Continuable = false;
    state_.ContinueMode = false;
    setButtons(&RunButtons::abortEnabled, false, RunHappening::AbortEnabled);
    layTableOut();
    notify(RunHappening::StartUpRunReady);
}

void RunControl::TakeVolume(int tub, std::int32_t ml) {
    SetStartVolume(state_, tub, ml);
    const StateVolumeTexts& volumes = volumeTexts();
    showVolume(tub, volumes);
    showPipette(tub, volumes);
    notify(RunHappening::VolumeTaken);
}

void RunControl::TakeRadius(int tub, std::int32_t mm) {
    SetStartRadius(state_, tub, mm);
    showPipette(tub, volumeTexts());
    notify(RunHappening::RadiusTaken);
}

void RunControl::ShowStoppedInterval() {
    inputs_.SetTimerInterval(static_cast<std::uint16_t>(inputs_.UpDownPosition()));
    setAutomatikCaption(AutomatikStoppedCaption(inputs_.TimerInterval()));
}

void RunControl::LockInputs() {
    setButtons(&RunButtons::inputsEnabled, false, RunHappening::InputsEnabled);
}
void RunControl::UnlockInputs() {
    setButtons(&RunButtons::inputsEnabled, true, RunHappening::InputsEnabled);
}

void RunControl::StepPhase() {
    if (state_.NeedsInit) {
        ResetToStart();
        layTableOut();
        paintScene(0);
        notify(RunHappening::RunStarted);
        LockInputs();
        setButtons(&RunButtons::abortEnabled, true, RunHappening::AbortEnabled);
        state_.NeedsInit = false;
    }

    switch (state_.Phase) {
    case 3:
        AdvanceModel(state_);
        showPhase(PhaseCode::Dipped);
        showStep();
        showVolumes(true);
        paintScene(1);
        notify(RunHappening::PhaseDone);
        break;
    case 1:
        AdvanceModel(state_);
        showPhase(PhaseCode::Lifted);
        showVolumes(true);
        paintScene(2);
        notify(RunHappening::PhaseDone);
        break;
    case 2: {
        // The emptying clears the pipettes: what they carried is taken first.
        StepRecord done{0, Real48(), Real48(), state_.VS1, state_.VS2};
        AdvanceModel(state_);
        done.step = state_.StepNo;
        done.V1 = state_.V1;
        done.V2 = state_.V2;
        addRow(done);
        showPhase(PhaseCode::Emptied);
        showVolumes(true);
        paintScene(3);
        notify(RunHappening::PhaseDone);
        // A disturbance recorded at this step comes before the end rule: the
        // run goes on from it.
        const Disturbance* disturbance = DisturbanceAtStep(state_, state_.StepNo);
        if (state_.ContinueMode) {
            state_.ContinueDone = static_cast<std::uint16_t>(state_.ContinueDone + 1);
            if (state_.ContinueDone == state_.ContinueSteps)
                EndContinuationBlock();
            // The replay of a continuation counts its steps on from the
            // block's start; the block is used up, and the run at its new
            // end, only once the user has stepped through it.
            if (ContinuationBlockUsedUp()) {
                display_.ending = RunEnding::ContinuationBlock;
                notify(RunHappening::RunEnded);
            }
        } else if (disturbance == nullptr) {
            // The visible run ends where the silent one did; the bound also
            // keeps a run whose inputs changed without a new preparation
            // inside the table's rows.
            switch (JudgeCompletedStep(state_, options_.Nachkommastellen, state_.PlannedSteps)) {
            case StepOutcome::Equilibrium:
                EndRunAtEquilibrium();
                break;
            case StepOutcome::StepLimit:
                EndRunWithoutEquilibrium();
                break;
            case StepOutcome::GoesOn:
                break;
            }
        }
        if (disturbance != nullptr) {
            ShowRecordedDisturbance(*disturbance);
        } else {
            KeepAsPreviousStep(state_);
        }
        break;
    }
    default:
        break;
    }
}

// Applies a disturbance of the run's record at its step (the previous
// volumes become the start marker) and shows the state after it.
void RunControl::ShowRecordedDisturbance(const Disturbance& d) {
    if (!ApplyDisturbance(state_, d.Tub, d.Ml))
        return;
    addRow(StepRecord{state_.StepNo, state_.V1, state_.V2, Real48(), Real48(), d});
    showVolumes(false);
    paintScene(3);
    notify(RunHappening::DisturbanceApplied);
}

bool RunControl::CanDisturb() const {
    return state_.NeedsInit && state_.Continuable && !state_.ContinueMode &&
           state_.PlannedEquilibrium && state_.Phase == 3 && state_.StepNo > 0 &&
           state_.StepNo == state_.PlannedSteps && state_.StepNo < kStepLimit &&
           state_.DisturbanceCount < kMaxDisturbances;
}

bool RunControl::DisturbEquilibrium(std::int32_t tub, std::int32_t ml) {
    if (!CanDisturb())
        return false;
    SimulationState probe = state_;
    if (!DisturbAtEquilibrium(probe, tub, ml))
        return false;
    state_.Disturbances = probe.Disturbances;
    state_.DisturbanceCount = probe.DisturbanceCount;
    const std::int32_t step = state_.StepNo;
    LayOutRun();
    state_.ContinueDone = 0;
    // The run goes on from here as after a click on a run button: the
    // pipettes no longer stand at their start places.
    state_.RunHalted = false;
    // As a continuation does: the table and the diagram keep no history, so
    // the run is replayed from its start under the new layout; the replay
    // applies the new disturbance at its step.
    state_.NeedsInit = true;
    // Nobody sees the replay's phases go by: the windows may hold back their
    // pictures until it ends.
    Replaying([&] {
        for (std::int32_t phase = 0; phase < 3 * step; ++phase)
            StepPhase();
    });
    return true;
}

template <typename Body> void RunControl::Replaying(Body&& body) {
    notify(RunHappening::ReplayBegins);
    try {
        body();
    } catch (...) {
        notify(RunHappening::ReplayEnds);
        throw;
    }
    notify(RunHappening::ReplayEnds);
}

bool RunControl::ContinuationFits() const {
    return state_.PlannedSteps + state_.ContinueSteps <= kStepLimit;
}

void RunControl::ContinueRun(ReplayProgress& progress) {
    const SimulationState before = state_;
    state_.ContinueMode = true;
    state_.ContinueDone = 0;
    state_.PlannedSteps = state_.PlannedSteps + state_.ContinueSteps;

    // The table and the diagram keep no history, so the run is replayed
    // from its start under the larger layout. The first call starts it;
    // after ContinueSteps steps the block ends and the next call starts it a
    // second time, which then runs up to the step where it had ended.
    const int phases = 3 * state_.PlannedSteps;
    progress.SetGaugeMaxValue(phases);
    // Pending events are processed after each phase; a tick of the automatic
    // run among them would add phases to the replay. The replay ends a
    // continuation block on its way, which stops the timer anyway.
    inputs_.SetTimerEnabled(false);
    progress.ReplayBegins();
    try {
        Replaying([&] {
            for (int i = 1; i <= phases; ++i) {
                progress.SetGaugeProgress(i);
                StepPhase();
                // A screen shows a frame every 16 ms or so; repainting every
                // display after each of the replay's phases only made the
                // user wait. The effects keep their order, the frames are
                // fewer.
                if (progress.DisplayFrameDue()) {
                    notify(RunHappening::ReplayFrame);
                    progress.ProcessPendingEvents();
                }
            }
        });
    } catch (...) {
        // Refused at the start of the replay (an input the conversion
        // refuses): the ended run stays as it was, so that "WEITERFÜHREN"
        // after mending the input continues it by the chosen steps only.
        if (state_.NeedsInit) {
            state_.ContinueMode = before.ContinueMode;
            state_.ContinueDone = before.ContinueDone;
            state_.PlannedSteps = before.PlannedSteps;
        }
        throw;
    }
}

void RunControl::StartNewRun() {
    PrepareRun();
    state_.ContinueDone = 0;
}

void RunControl::EndRunAtEquilibrium() {
    EndRun(StepOutcome::Equilibrium);
}

// A run that swings across a rounding boundary of the volume texts ends at its
// last step like one at equilibrium, but says that it did not settle.
void RunControl::EndRunWithoutEquilibrium() {
    EndRun(StepOutcome::StepLimit);
}

// The run stops as at the end of a continuation block, halted, and says how it ended.
void RunControl::EndRun(StepOutcome outcome) {
    const bool settled = outcome == StepOutcome::Equilibrium;
    state_.RunHalted = true;
    EndContinuationBlock();
    display_.ending = settled ? RunEnding::Equilibrium : RunEnding::NoEquilibrium;
    display_.banner = EndBannerText(display_.ending, state_.StepNo);
    showPhase(settled ? PhaseCode::Equilibrium : PhaseCode::NoEquilibrium);
    notify(RunHappening::RunEnded);
}

void RunControl::EndContinuationBlock() {
    inputs_.SetTimerEnabled(false);
    state_.NeedsInit = true;
    state_.Continuable = true;
    UnlockInputs();
    setAutomatikCaption(AutomatikStoppedCaption(inputs_.TimerInterval()));
    setButtons(&RunButtons::abortEnabled, false, RunHappening::AbortEnabled);
}

bool RunControl::ContinuationBlockUsedUp() const {
    return state_.ContinueDone == state_.ContinueSteps + state_.PlannedSteps;
}

// The dialog is modal, but the automatic run's ticks would still arrive in
// its event loop: a run waiting for its first tick must not advance behind
// it. The automatic run goes on afterwards unless a replay ended it. (At the
// end of a continuation block the timer is already off: see below.)
ContinuationChoice RunControl::AskContinuationHoldingTimer() {
    const bool automaticRunning = inputs_.TimerEnabled();
    inputs_.SetTimerEnabled(false);
    const ContinuationChoice choice = ports_.AskContinuation();
    if (!automaticRunning)
        return choice;
    if (choice == ContinuationChoice::Weiterfuehren) // the replay stopped the run
        setAutomatikCaption(AutomatikStoppedCaption(inputs_.TimerInterval()));
    else
        inputs_.SetTimerEnabled(true);
    return choice;
}

void RunControl::Handschaltung_BtClick() {
    state_.RunHalted = false;
    // Only an "ABBRECHEN" given in this click keeps it from stepping.
    ContinuationChoice choice = ContinuationChoice::NeuStarten;
    if (state_.NeedsInit) {
        if (CheckParameters())
            return;
        choice = AskContinuationHoldingTimer();
        if (choice == ContinuationChoice::Abbrechen)
            return;
    }
    if (ContinuationBlockUsedUp()) {
        // The block is over for the automatic run as well: its next tick
        // would find it used up and switch the timer off, whatever the
        // dialog is answered, so the run ends here as that tick ends it.
        EndContinuationBlock();
        choice = ports_.AskContinuation();
    }
    if (choice != ContinuationChoice::Abbrechen)
        StepPhase();
}

void RunControl::Automatik_BtClick() {
    state_.RunHalted = false;
    // While a started automatic run waits for its first tick, the click is
    // its "Stopp": asking again would open the dialog over a running timer.
    if (state_.NeedsInit && !inputs_.TimerEnabled()) {
        if (CheckParameters())
            return;
        // After a continuation the automatic run starts with a further click.
        if (ports_.AskContinuation() != ContinuationChoice::NeuStarten)
            return;
    }
    inputs_.SetTimerInterval(static_cast<std::uint16_t>(inputs_.UpDownPosition()));
    const int interval = inputs_.TimerInterval();
    // A prepared run starts only at the first tick, up to an interval later.
    // The inputs are locked from now on: a text typed meanwhile would be
    // taken by the start of the run without its exit check.
    if (inputs_.TimerEnabled()) {
        inputs_.SetTimerEnabled(false);
        if (state_.NeedsInit)
            UnlockInputs();
        setAutomatikCaption(AutomatikStoppedCaption(interval));
    } else {
        inputs_.SetTimerEnabled(true);
        if (state_.NeedsInit)
            LockInputs();
        setAutomatikCaption(AutomatikRunningCaption(interval));
    }
}

void RunControl::ThreadedTimer1Timer() {
    if (ContinuationBlockUsedUp()) {
        EndContinuationBlock();
        return;
    }
    StepPhase();
}

void RunControl::Abbruch_BtClick() {
    const bool wasRunning = inputs_.TimerEnabled();
    // No tick may change the run while the question is open.
    if (wasRunning)
        inputs_.SetTimerEnabled(false);
    if (ports_.AskConfirmationNo(std::string(display_.abortQuestion))) {
        if (wasRunning)
            inputs_.SetTimerEnabled(true);
        return;
    }
    state_.RunHalted = true;
    setAutomatikCaption(AutomatikStoppedCaption(inputs_.TimerInterval()));
    setButtons(&RunButtons::abortEnabled, false, RunHappening::AbortEnabled);
    UnlockInputs();
    PrepareRun();
}

void RunControl::UpDown1Click() {
    const int position = inputs_.UpDownPosition();
    inputs_.SetUpDownIncrement(UpDownIncrementFor(position));
    inputs_.SetTimerInterval(static_cast<std::uint16_t>(position));
    const int interval = inputs_.TimerInterval();
    setAutomatikCaption(inputs_.TimerEnabled() ? AutomatikRunningCaption(interval)
                                               : AutomatikStoppedCaption(interval));
    if (AnimationTimersCapped(options_.Animation, interval)) {
        CapAnimationTimers(options_, interval);
        notify(RunHappening::AnimationIntervalsChanged);
    }
}

} // namespace lumtaris
