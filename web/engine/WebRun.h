// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/ProgramOptions.h"
#include "simulation/core/RunTable.h"
#include "simulation/core/SimulationState.h"
#include "simulation/run/ContinuationControl.h"
#include "simulation/run/InputRules.h"
#include "simulation/run/RunControl.h"
#include "simulation/run/RunDisplay.h"
#include "simulation/run/RunPorts.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumtaris::web {

// How the shown run stands.
enum class RunStatus : std::uint8_t {
    Prepared,      // laid out, at its start situation, no phase done yet
    Running,       // phases under way
    Equilibrium,   // ended: the equilibrium test passed
    NoEquilibrium, // ended at the step bound without equilibrium
    BlockDone,     // a continuation block has used up its steps
};

// What the phase readout shows.
enum class PhaseReadout : std::uint8_t {
    Start,
    Dipped,
    Lifted,
    Emptied,
    Equilibrium,
    NoEquilibrium,
    ParameterQuery,
};

// A text the user gave, as a message quotes it: whole up to 40 characters,
// a longer one (a paste of thousands of digits) by its first 32 and "…".
std::string QuotedInMessage(std::string_view text);

// The exit check of a volume input for the page, as one JSON object: the
// desktop's message ("fault", empty where the text passes) with the text
// quoted by QuotedInMessage, and whether the desktop leaves the text in
// the input for the user to mend ("keepText": the whole-number conversion
// refused it) rather than emptying it.
std::string VolumeEntryJson(std::string_view text);

// The amount of the disturbance dialog as the desktop's spin box takes it:
// whole ml with an optional sign (+, - or the minus sign U+2212), blanks
// around. As JSON: {"ml": n} (a number beyond the 32-bit range held at its
// end, for the bounds' check to refuse) or {"fault": what keeps the text
// from being one: "empty", "decimals" (a number with a decimal comma or
// point) or "notWhole"}, which the page words.
std::string DisturbanceAmountJson(std::string_view text);

// The engine's fixed lists for the page, as one JSON object: the ready-made
// parameter sets, the radius list, the continuation steps, the inputs'
// defaults and the bounds (see WebRun.cpp).
std::string ListsJson();

// The browser edition's front end of the run engine (RunControl and the
// continuation dialog's ContinuationControl): the page's buttons become the
// engine's handlers, and the engine's record (RunDisplay) becomes the state
// the page's views draw from (StateJson). The page cannot wait inside a call
// for a click, so it asks its questions first and hands the answer in: a
// step request on a prepared or ended run answers the continuation dialog
// "NEU STARTEN", "Weiterführen" answers it "WEITERFÜHREN" with the chosen
// steps, the abort takes the answer the page got. The message the engine
// shows in a call is that call's answer.
class WebRun final : public RunFrontEnd, public ContinuationDialogPort {
public:
    WebRun();

    // New parameters (whole ml and mm, as the inputs hold them after their
    // checks) and decimals: the run is laid out anew. Returns the message
    // that refuses them, or an empty text; a refused run leaves the
    // previous one shown and answers every step request with the message.
    std::string Prepare(const RunParameters& parameters, std::int32_t decimals);

    // "Einzelschritt": one phase (a prepared or ended run starts anew first).
    std::string StepPhase();
    // Automatik_Bt: starts or stops the automatic run; the page's timer
    // follows TimerEnabled() and calls Tick() every TimerInterval() ms.
    std::string ToggleAutomatic();
    void Tick();
    // Abbruch_Bt, with the answer the page has got to its question.
    void Abort(bool confirmed);
    // UpDown1 one increment up (+1) or down (-1), within 50 to 9000 ms.
    void ChangeInterval(int direction);
    // "WEITERFÜHREN" by `steps` (an entry of kFurtherStepsEntries) of an
    // ended run: the message that refuses it, or an empty text.
    std::string Continue(std::int32_t steps);
    // "Gleichgewicht stören": at the equilibrium the run stands at, tub 1 or
    // 2 gets `ml` whole millilitres (negative takes out), and the run goes
    // on from there to its next equilibrium. False, with nothing changed,
    // when the run stands at no equilibrium that takes one or the rule
    // refuses the amount.
    bool CanDisturb() const;
    bool Disturb(std::int32_t tub, std::int32_t ml);
    // Phases until the run ends (or a continuation block is done).
    void RunToEnd();

    RunStatus Status() const;
    const SimulationState& Record() const { return state_; }
    std::int32_t Decimals() const { return options_.Nachkommastellen; }
    bool IsPrepared() const { return prepared_; }
    bool TimerEnabled() const override { return timerEnabled_; }
    std::uint16_t TimerInterval() const override { return timerInterval_; }
    // Step 0 and every completed step of the shown run.
    const std::vector<StepRecord>& Steps() const { return run_.StepsDone(); }
    // Counts the runs laid out: Steps() only grow between two of them.
    std::int32_t Layouts() const { return layouts_; }
    // The shown steps as lumtaris-tabelle prints them.
    std::string TableText() const;
    // The name the shown table is saved under (see WebRun.cpp).
    std::string TableFileName() const;
    // What the page shows of the run: the engine's record as it stands, and
    // what the last call did (see WebRun.cpp).
    const RunDisplay& Display() const { return run_.Display(); }
    // The state as one JSON object for the page (see WebRun.cpp).
    std::string StateJson() const;
    // Table rows from index `from` on, as a JSON array.
    std::string RowsJson(std::size_t from) const;

    // --- RunInputs ------------------------------------------------------------
    std::string InputText(ParameterInput input) const override;
    void ConversionFailed(ConversionKind kind, const std::string& text) override;
    int UpDownPosition() const override { return position_; }
    void SetUpDownIncrement(int increment) override { increment_ = increment; }
    void SetTimerEnabled(bool enabled) override { timerEnabled_ = enabled; }
    void SetTimerInterval(std::uint16_t interval) override { timerInterval_ = interval; }

    // --- RunPorts -------------------------------------------------------------
    void Changed(const RunDisplay& display) override;
    ContinuationChoice AskContinuation() override;
    void ShowInformation(const std::string& text) override { message_ = text; }
    bool AskConfirmationNo(const std::string&) override { return !abortConfirmed_; }

    // --- ContinuationDialogPort -----------------------------------------------
    void SetGaugeMaxValue(int) override {}
    void SetGaugeProgress(int) override {}
    void ProcessPendingEvents() override {}
    // The page shows the replay's end only.
    bool DisplayFrameDue() override { return false; }
    void SelectStepsEntry(int index) override { selectedEntry_ = index; }
    std::string SelectedStepsText() const override;
    void SetContinueControlsEnabled(bool) override {}
    void SetDialogControlsEnabled(bool) override {}
    void ShowPlainMessage(const std::string& text) override { message_ = text; }
    void CloseDialog() override {}

private:
    // The answer the continuation dialog gets at its next showing.
    struct DialogAnswer {
        ContinuationChoice choice = ContinuationChoice::NeuStarten;
        int entry = kPreselectedStepsEntry;
    };

    // A call of the page begins: what the call did is gathered anew.
    void beginCall();
    std::string stepPhase();
    void AppendDisplay(std::string& out) const;
    std::string TakeMessage();

    SimulationState state_{};
    ProgramOptions options_{};
    RunControl run_;
    ContinuationControl dialog_;
    std::string inputs_[4];
    // The inputs of the run whose table is shown: a refused preparation
    // leaves that run and its table.
    std::string tableInputs_[4];
    // The shown run was continued beyond its end.
    bool continued_ = false;
    bool prepared_ = false;
    bool ended_ = false;
    RunEnding ending_ = RunEnding::Equilibrium;
    PhaseReadout readout_ = PhaseReadout::Start;
    std::int32_t plannedAtLayout_ = 0;
    // Counts the layouts of the table and the diagram (a run planned or started).
    std::int32_t layouts_ = 0;
    DialogAnswer answer_{};
    int selectedEntry_ = kPreselectedStepsEntry;
    bool abortConfirmed_ = false;
    bool timerEnabled_ = false;
    std::uint16_t timerInterval_ = 350;
    int position_ = 350;
    int increment_ = 50;
    std::string message_;
    // What the last call of the page did: what happened, in its order, and
    // the table's rows it added (all of them from step 0 when it laid the
    // table out anew).
    std::vector<RunHappening> happened_;
    bool tableAnew_ = false;
    std::vector<StepRecord> rowsAdded_;
};

} // namespace lumtaris::web
