// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/engine/WebRun.h"

#include "settings/IntervalRules.h"
#include "simulation/core/Disturbance.h"
#include "simulation/core/NumberText.h"
#include "simulation/core/ParameterRanges.h"
#include "simulation/core/TransferModel.h"
#include "simulation/run/FixedLists.h"
#include "web/engine/Json.h"
#include "web/engine/PageText.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <stdexcept>

namespace lumtaris::web {
namespace {

// These names go to the page as `status`, so a changed spelling here has to be changed in what
// reads it too. The return after the switch serves a value outside the enumeration.
const char* StatusName(RunStatus status) {
    switch (status) {
    case RunStatus::Prepared:
        return "prepared";
    case RunStatus::Running:
        return "running";
    case RunStatus::Equilibrium:
        return "equilibrium";
    case RunStatus::NoEquilibrium:
        return "noEquilibrium";
    case RunStatus::BlockDone:
        return "blockDone";
    }
    return "prepared";
}

// The three phases of a step are named by their numbers, "1" to "3"; the other readouts have
// words.
const char* ReadoutName(PhaseReadout readout) {
    switch (readout) {
    case PhaseReadout::Start:
        return "start";
    case PhaseReadout::Dipped:
        return "1";
    case PhaseReadout::Lifted:
        return "2";
    case PhaseReadout::Emptied:
        return "3";
    case PhaseReadout::Equilibrium:
        return "equilibrium";
    case PhaseReadout::NoEquilibrium:
        return "noEquilibrium";
    case PhaseReadout::ParameterQuery:
        return "query";
    }
    return "start";
}

// The names the page finds in the `happened` array of StateJson. A value without a case gives an
// empty name.
const char* HappeningName(RunHappening what) {
    switch (what) {
    case RunHappening::StartShown:
        return "startShown";
    case RunHappening::RunPlanned:
        return "runPlanned";
    case RunHappening::RunStarted:
        return "runStarted";
    case RunHappening::StartUpRunReady:
        return "startUpRunReady";
    case RunHappening::PhaseDone:
        return "phaseDone";
    case RunHappening::DisturbanceApplied:
        return "disturbanceApplied";
    case RunHappening::RunEnded:
        return "runEnded";
    case RunHappening::ParametersRefused:
        return "parametersRefused";
    case RunHappening::VolumeTaken:
        return "volumeTaken";
    case RunHappening::RadiusTaken:
        return "radiusTaken";
    case RunHappening::InputsEnabled:
        return "inputsEnabled";
    case RunHappening::AbortEnabled:
        return "abortEnabled";
    case RunHappening::AutomatikCaption:
        return "automatikCaption";
    case RunHappening::AnimationIntervalsChanged:
        return "animationIntervalsChanged";
    case RunHappening::ReplayBegins:
        return "replayBegins";
    case RunHappening::ReplayFrame:
        return "replayFrame";
    case RunHappening::ReplayEnds:
        return "replayEnds";
    }
    return "";
}

// Names the spot of the scene a caption belongs to; AppendCaptions writes it as `place`.
const char* PlaceName(CaptionPlace place) {
    switch (place) {
    case CaptionPlace::Title:
        return "title";
    case CaptionPlace::StartTitle:
        return "startTitle";
    case CaptionPlace::SwapTitle:
        return "swapTitle";
    case CaptionPlace::SwapSubtitle:
        return "swapSubtitle";
    case CaptionPlace::Step:
        return "step";
    case CaptionPlace::Tub1Label:
        return "tub1Label";
    case CaptionPlace::Tub1Volume:
        return "tub1Volume";
    case CaptionPlace::Tub2Label:
        return "tub2Label";
    case CaptionPlace::Tub2Volume:
        return "tub2Volume";
    case CaptionPlace::TopLeft:
        return "topLeft";
    case CaptionPlace::TopRight:
        return "topRight";
    }
    return "";
}

const char* ColourName(CaptionColour colour) {
    switch (colour) {
    case CaptionColour::Black:
        return "black";
    case CaptionColour::Fuchsia:
        return "fuchsia";
    case CaptionColour::Lime:
        return "lime";
    case CaptionColour::Red:
        return "red";
    }
    return "";
}

// Appends a complete array, so the caller must have written the key before it. Each caption object
// closes at the end of its pass, ahead of the next comma.
void AppendCaptions(std::string& out, const std::vector<SceneCaption>& captions) {
    out += '[';
    for (std::size_t i = 0; i < captions.size(); ++i) {
        if (i != 0)
            out += ',';
        JsonObject caption(out);
        caption.Text("place", PlaceName(captions[i].place));
        caption.Text("colour", ColourName(captions[i].colour));
        caption.Text("text", captions[i].text);
    }
    out += ']';
}

// RowsJson and the rowsAdded of AppendDisplay both write their rows here, so the page gets one
// shape of row from either.
void AppendRow(std::string& out, const StepRecord& r, std::int32_t decimals) {
    JsonObject row(out);
    row.Int("step", r.step);
    row.Text("v1", VolumeText(r.V1, decimals));
    row.Text("v2", VolumeText(r.V2, decimals));
    // Step 0 carries no pipette amounts; a disturbance line neither.
    const bool carried = r.step != 0 && !r.isDisturbance();
    // Rows without pipette amounts keep both keys with empty texts; `event`, in contrast, exists
    // only in disturbance rows.
    row.Text("vs1", carried ? VolumeText(r.VS1, decimals) : std::string());
    row.Text("vs2", carried ? VolumeText(r.VS2, decimals) : std::string());
    row.Ml("v1Ml", r.V1);
    row.Ml("v2Ml", r.V2);
    if (r.isDisturbance())
        row.Text("event", WithMinusSign(DisturbanceEventText(r.event)));
}

// Writes a range as a two-element array, so 0 to 9 becomes [0,9].
void AppendRange(std::string& out, const WholeRange& range) {
    out += '[' + std::to_string(range.lowest) + ',' + std::to_string(range.highest) + ']';
}

// The list holds its entries as texts, so the number is compared in its decimal form. The result
// is the index that selectedEntry_ takes, or -1 for a number the list does not offer.
int EntryOfSteps(std::int32_t steps) {
    const std::string text = std::to_string(steps);
    for (std::size_t i = 0; i < kFurtherStepsEntries.size(); ++i)
        if (kFurtherStepsEntries[i] == text)
            return static_cast<int>(i);
    return -1;
}

} // namespace

// Run control and the continuation dialog are both handed this object, and its overrides such as
// Changed and SelectedStepsText take the place of the desktop's windows.
WebRun::WebRun() : run_(state_, options_, *this), dialog_(run_, *this) {
    // The page draws each phase at once; the desktop's lid animation and its
    // higher lower bound of the interval do not apply.
    options_.Animation = false;
    // Comes after the animation is switched off, because the interval's lower bound depends on it.
    run_.ShowStoppedInterval();
}

// Empties the record of what a call did, which Changed fills again while the call runs. The public
// methods that act on the run start with it, so StateJson afterwards tells of the latest call
// alone.
void WebRun::beginCall() {
    happened_.clear();
    tableAnew_ = false;
    rowsAdded_.clear();
}

// The swap leaves message_ empty, so a message is handed out once and does not come back with a
// later call.
std::string WebRun::TakeMessage() {
    std::string message;
    message.swap(message_);
    return message;
}

std::string WebRun::Prepare(const RunParameters& parameters, std::int32_t decimals) {
    beginCall();
    // The order is fixed: InputText uses the number of the ParameterInput as the index, and
    // StateJson reads entries 2 and 3 as the radii.
    inputs_[0] = std::to_string(parameters.v1Ml);
    inputs_[1] = std::to_string(parameters.v2Ml);
    inputs_[2] = std::to_string(parameters.rs1Mm);
    inputs_[3] = std::to_string(parameters.rs2Mm);
    options_.Nachkommastellen = decimals;
    // As the accepted inputs of the first page do: the record takes the
    // parameters at once, and the run is laid out from them.
    run_.TakeVolume(1, parameters.v1Ml);
    run_.TakeVolume(2, parameters.v2Ml);
    run_.TakeRadius(1, parameters.rs1Mm);
    run_.TakeRadius(2, parameters.rs2Mm);
    // A timer still going from the run before is stopped before the new run is laid out, so Tick
    // does nothing until the timer is switched on again.
    timerEnabled_ = false;
    // The first call takes the start-up way, and each later one lays out a run in place of the one
    // before.
    if (!prepared_)
        run_.PrepareStartUpRun();
    else
        run_.PrepareRun();
    // Set after refused parameters as well, so the start-up way is taken once at most.
    prepared_ = true;
    run_.ShowStoppedInterval();
    // happened_ was emptied at the start of this call, so a refusal found here belongs to these
    // parameters. tableInputs_ then keeps the last accepted ones, and TableFileName goes on naming
    // the table by them.
    if (std::find(happened_.begin(), happened_.end(), RunHappening::ParametersRefused) ==
        happened_.end())
        std::copy(std::begin(inputs_), std::end(inputs_), std::begin(tableInputs_));
    return TakeMessage();
}

// The page's single step: it starts a new record and then does the same as a step of RunToEnd.
std::string WebRun::StepPhase() {
    beginCall();
    return stepPhase();
}

// Does not call beginCall, so that RunToEnd can repeat it and gather the happenings and rows of
// all its steps in one record.
std::string WebRun::stepPhase() {
    if (!prepared_)
        return {};
    // Set back before the click, because the click may lead to AskContinuation, which reads
    // answer_.
    answer_ = DialogAnswer{};
    run_.Handschaltung_BtClick();
    return TakeMessage();
}

// Like StepPhase, but with the button that switches the automatic run; the answer is set back
// before the click for the same reason.
std::string WebRun::ToggleAutomatic() {
    beginCall();
    if (!prepared_)
        return {};
    answer_ = DialogAnswer{};
    run_.Automatik_BtClick();
    return TakeMessage();
}

// A tick that arrives after the timer was switched off changes nothing in the run, though the
// record of the last call is emptied by then.
void WebRun::Tick() {
    beginCall();
    if (prepared_ && timerEnabled_)
        run_.ThreadedTimer1Timer();
}

void WebRun::Abort(bool confirmed) {
    beginCall();
    // Without a prepared run, or while the button is disabled, the call is dropped and
    // abortConfirmed_ keeps its value.
    if (!prepared_ || !run_.Display().buttons.abortEnabled)
        return;
    // The click takes no argument, so the answer to its question has to be in place before it.
    abortConfirmed_ = confirmed;
    run_.Abbruch_BtClick();
}

// Any direction above 0 goes up, and 0 counts as down. The position is clamped to the interval's
// bounds before run control hears of the click. No prepared run is needed.
void WebRun::ChangeInterval(int direction) {
    beginCall();
    position_ = std::clamp(position_ + (direction > 0 ? increment_ : -increment_),
                           interval_rules::kLowest, interval_rules::kHighest);
    run_.UpDown1Click();
}

std::string WebRun::Continue(std::int32_t steps) {
    beginCall();
    // Both are read before anything is changed. An unlisted number of steps, or a run that has not
    // ended, returns "" just as a success does, so the page has to look at the state to tell them
    // apart.
    const int entry = EntryOfSteps(steps);
    const RunStatus status = Status();
    if (entry < 0 || !(status == RunStatus::Equilibrium || status == RunStatus::NoEquilibrium ||
                       status == RunStatus::BlockDone))
        return {};
    // A used-up block ends at the click that asks for more, as on the desktop.
    if (!state_.NeedsInit)
        run_.EndContinuationBlock();
    // Plays the dialog's events in the order a user would cause them: it opens, an entry is
    // selected, the list is left, the button is clicked.
    dialog_.FormActivate();
    selectedEntry_ = entry;
    dialog_.WievielSchritte_LBExit();
    // continued_ may be set only after this click, since Changed clears it when a run is planned
    // or started.
    dialog_.Weiter_BtClick();
    // Refused by the step bound: the dialog is left by "ABBRECHEN".
    if (dialog_.Choice() != ContinuationChoice::Weiterfuehren)
        dialog_.Abbruch_BtClick();
    else
        continued_ = true;
    return TakeMessage();
}

// Run control is not asked before the first Prepare.
bool WebRun::CanDisturb() const {
    return prepared_ && run_.CanDisturb();
}

bool WebRun::Disturb(std::int32_t tub, std::int32_t ml) {
    beginCall();
    // False covers both a run that takes no disturbance now and a tub or amount that run control
    // turns down.
    return CanDisturb() && run_.DisturbEquilibrium(tub, ml);
}

void WebRun::RunToEnd() {
    beginCall();
    if (!prepared_)
        return;
    // The test comes after the step because a prepared run is not Running yet, and a loop that
    // tested first would not begin. On an ended run this still makes one click. The messages of
    // the steps are dropped.
    do
        stepPhase();
    while (Status() == RunStatus::Running);
}

// Answers the continuation question without showing a dialog, from the answer_ set before the
// click. NeuStarten presses the button for a new run and any other choice the one that cancels;
// going on with the run is left to Continue.
ContinuationChoice WebRun::AskContinuation() {
    dialog_.FormActivate();
    selectedEntry_ = answer_.entry;
    dialog_.WievielSchritte_LBExit();
    if (answer_.choice == ContinuationChoice::NeuStarten)
        dialog_.Neu_BtClick();
    else
        dialog_.Abbruch_BtClick();
    return dialog_.Choice();
}

std::string WebRun::SelectedStepsText() const {
    // An index outside the list, such as the -1 for no entry, gives an empty text and does not
    // reach the array.
    if (selectedEntry_ < 0 || selectedEntry_ >= static_cast<int>(kFurtherStepsEntries.size()))
        return {};
    return std::string(kFurtherStepsEntries[static_cast<std::size_t>(selectedEntry_)]);
}

std::string WebRun::InputText(ParameterInput input) const {
    return inputs_[static_cast<int>(input)];
}

// The page hands in only texts its checks have accepted.
void WebRun::ConversionFailed(ConversionKind kind, const std::string& text) {
    // The parameter texts are made by std::to_string in Prepare, so they read back as whole
    // numbers.
    throw std::invalid_argument(ConversionFaultText(kind, text));
}

// Run control may report several times within one call. The record of the call is gathered first;
// the switch then derives the state that Status, StateJson and TableFileName read.
void WebRun::Changed(const RunDisplay& d) {
    if (std::find(happened_.begin(), happened_.end(), d.happened) == happened_.end())
        happened_.push_back(d.happened);
    // A new layout drops the rows gathered earlier in the same call before its own are added. If
    // steps 5 and 6 were gathered and a layout brings step 0, only step 0 is left, and the page
    // can rebuild its table from rowsAdded_ alone.
    if (d.tableAnew) {
        tableAnew_ = true;
        rowsAdded_.clear();
    }
    rowsAdded_.insert(rowsAdded_.end(), d.rowsAdded.begin(), d.rowsAdded.end());
    switch (d.happened) {
    case RunHappening::StartShown:
        readout_ = PhaseReadout::Start;
        break;
    case RunHappening::RunPlanned:
        ended_ = false;
        continued_ = false;
        // The lesson tools compare this count to see that their equilibrium scan belongs to
        // another run, so it has to rise whenever a run is laid out. RunStarted raises it too;
        // compare it for equality and do not read it as a number of runs.
        ++layouts_;
        // Kept as it was at the layout; StateJson gives state_.PlannedSteps beside it as it stands
        // at the time of asking.
        plannedAtLayout_ = d.state.PlannedSteps;
        break;
    case RunHappening::RunStarted:
        ended_ = false;
        continued_ = false;
        ++layouts_;
        break;
    case RunHappening::PhaseDone:
        // Phases 1 and 2 have their own readouts, and any other phase number counts as emptied.
        readout_ = d.state.Phase == 1   ? PhaseReadout::Dipped
                   : d.state.Phase == 2 ? PhaseReadout::Lifted
                                        : PhaseReadout::Emptied;
        break;
    case RunHappening::RunEnded:
        ended_ = true;
        ending_ = d.ending;
        // A used-up continuation block has no readout of its own, so the one of the last phase
        // stays.
        if (d.ending == RunEnding::Equilibrium)
            readout_ = PhaseReadout::Equilibrium;
        else if (d.ending == RunEnding::NoEquilibrium)
            readout_ = PhaseReadout::NoEquilibrium;
        break;
    // Only the readout changes: ended_, continued_ and the layout count still describe the run
    // that was there before.
    case RunHappening::ParametersRefused:
        readout_ = PhaseReadout::ParameterQuery;
        break;
    default:
        break;
    }
}

RunStatus WebRun::Status() const {
    // ending_ has a meaning only while ended_ is set. That is tested first, because NeedsInit
    // alone cannot tell an ended run from a prepared or running one.
    if (ended_) {
        switch (ending_) {
        case RunEnding::Equilibrium:
            return RunStatus::Equilibrium;
        case RunEnding::NoEquilibrium:
            return RunStatus::NoEquilibrium;
        case RunEnding::ContinuationBlock:
            return RunStatus::BlockDone;
        }
    }
    return state_.NeedsInit ? RunStatus::Prepared : RunStatus::Running;
}

std::string WebRun::TableText() const {
    return RunTableText(Steps(), options_.Nachkommastellen);
}

// Each table its own name, so that a browser that replaces a file of the
// same name never replaces another table: the run's parameters, the
// decimals where they are not the default, each disturbance ("w1+100": tub
// 1, +100 ml) and, for a run under way or continued, the last step it
// shows ("bis26"). Made from whole numbers within their bounds only, it
// stays far below what any browser or file system takes.
std::string WebRun::TableFileName() const {
    // With parameters 400, 100, 10 and 5, default decimals, 50 ml taken from tub 2 and the run
    // under way at step 26, the name becomes "lumtaris-400-100-10-5-w2-50-bis26.csv".
    std::string name = "lumtaris";
    // Uses tableInputs_ and not inputs_, so refused parameters do not rename the table.
    for (const std::string& input : tableInputs_)
        name += '-' + input;
    if (options_.Nachkommastellen != kInputDefaults.decimals)
        name += "-nk" + std::to_string(options_.Nachkommastellen);
    // The sign is written apart from the amount, so that a positive one gets its plus as well.
    for (const StepRecord& row : Steps())
        if (row.isDisturbance())
            name += "-w" + std::to_string(row.event.Tub) + (row.event.Ml < 0 ? '-' : '+') +
                    std::to_string(row.event.Ml < 0 ? -row.event.Ml : row.event.Ml);
    // The check for an empty table comes first, since back() needs a row.
    if (!Steps().empty() && (continued_ || Status() == RunStatus::Running))
        name += "-bis" + std::to_string(Steps().back().step);
    return name + ".csv";
}

// The run as the page's views draw it: `prepared`, `status` (RunStatus),
// `readout` (PhaseReadout), step, phase, planned steps (`planned`, and
// `plannedAtLayout`, `layout` counting the layouts), decimals, the table's
// `rows`, the radius inputs, the timer, the run buttons, every volume as
// text (`v1Text` ...) and as plain ml for drawing (`v1` ...), and under
// `display` the engine's record (RunDisplay): `readouts` (v1, v2, vs1, vs2,
// step, planned, phase, as the desktop's first page shows them), `banner`,
// `scene` (`start` and `phase`: captions with place, colour, text),
// `buttons` (automatikCaption, inputsEnabled, abortEnabled),
// `abortQuestion`; and what the last call did: `happened` (each kind once,
// in the order it first came), `tableAnew` and `rowsAdded` (the table's rows
// it added, all of them from step 0 when it laid the table out anew).
std::string WebRun::StateJson() const {
    const std::int32_t d = options_.Nachkommastellen;
    std::string out;
    {
        // The inner block ends before the return, because the closing brace is written by the
        // destructor of o and has to be in `out` by then.
        JsonObject o(out);
        o.Bool("prepared", prepared_);
        o.Text("status", StatusName(Status()));
        o.Text("readout", ReadoutName(readout_));
        o.Int("step", state_.StepNo);
        o.Int("phase", state_.Phase);
        o.Int("planned", state_.PlannedSteps);
        o.Int("plannedAtLayout", plannedAtLayout_);
        o.Int("layout", layouts_);
        o.Int("decimals", d);
        // Counts step 0 and the disturbance lines too, so it is not the step number. It fits as
        // the `from` of RowsJson to ask for the rows that come later.
        o.Int("rows", static_cast<std::int64_t>(Steps().size()));
        // The radii as last handed to Prepare, even if they were refused.
        o.Text("rs1", inputs_[2]);
        o.Text("rs2", inputs_[3]);
        o.Bool("timerEnabled", timerEnabled_);
        o.Int("interval", timerInterval_);
        o.Int("position", position_);
        o.Text("tableFileName", TableFileName());
        const RunDisplay& display = run_.Display();
        o.Text("automatikCaption", display.buttons.automatikCaption);
        o.Bool("inputsEnabled", display.buttons.inputsEnabled);
        o.Bool("abortEnabled", display.buttons.abortEnabled);
        // Read straight from the engine's record, unlike the button states above, which come from
        // run control's display.
        o.Bool("continuable", state_.Continuable);
        // The pipettes are shown empty at the start situation, whatever the
        // record holds for the first dip.
        const bool atStart = state_.StepNo == 0;
        const Real48 zero;
        o.Text("v1Text", VolumeText(state_.V1, d));
        o.Text("v2Text", VolumeText(state_.V2, d));
        o.Text("vs1Text", VolumeText(atStart ? zero : state_.VS1, d));
        o.Text("vs2Text", VolumeText(atStart ? zero : state_.VS2, d));
        o.Text("maxText", VolumeText(state_.MaxVolume, d));
        o.Ml("v1", state_.V1);
        o.Ml("v2", state_.V2);
        o.Ml("vs1", atStart ? zero : state_.VS1);
        o.Ml("vs2", atStart ? zero : state_.VS2);
        o.Ml("max", state_.MaxVolume);
        // Key returns the string itself, so AppendDisplay writes its object in place as the value
        // of this member while o is still open.
        AppendDisplay(o.Key("display"));
    }
    return out;
}

// Joins two sources: the display that run control keeps, and the happenings and rows Changed has
// gathered since the last beginCall.
void WebRun::AppendDisplay(std::string& out) const {
    const RunDisplay& d = run_.Display();
    JsonObject o(out);
    // happened, and rows further down, are names for `out` itself. Each array must be closed
    // before the next Key, or the members would land inside it.
    std::string& happened = o.Key("happened");
    happened += '[';
    for (std::size_t i = 0; i < happened_.size(); ++i) {
        if (i != 0)
            happened += ',';
        AppendJsonString(happened, HappeningName(happened_[i]));
    }
    happened += ']';
    {
        // Each nested object has a block of its own, so its brace is written before o adds the
        // next member.
        JsonObject r(o.Key("readouts"));
        r.Text("v1", d.readouts.v1);
        r.Text("v2", d.readouts.v2);
        r.Text("vs1", d.readouts.vs1);
        r.Text("vs2", d.readouts.vs2);
        r.Text("step", d.readouts.step);
        r.Text("planned", d.readouts.planned);
        r.Text("phase", d.readouts.phase);
    }
    o.Text("banner", d.banner);
    {
        JsonObject scene(o.Key("scene"));
        AppendCaptions(scene.Key("start"), d.scene.start);
        AppendCaptions(scene.Key("phase"), d.scene.phase);
    }
    {
        JsonObject b(o.Key("buttons"));
        b.Text("automatikCaption", d.buttons.automatikCaption);
        b.Bool("inputsEnabled", d.buttons.inputsEnabled);
        b.Bool("abortEnabled", d.buttons.abortEnabled);
    }
    o.Bool("tableAnew", tableAnew_);
    std::string& rows = o.Key("rowsAdded");
    rows += '[';
    for (std::size_t i = 0; i < rowsAdded_.size(); ++i) {
        if (i != 0)
            rows += ',';
        // Formatted with the decimals set now, as RowsJson does, so added rows and fetched rows
        // read alike.
        AppendRow(rows, rowsAdded_[i], options_.Nachkommastellen);
    }
    rows += ']';
    o.Text("abortQuestion", std::string(d.abortQuestion));
}

// Shortens a long input for use in a message. Up to 40 characters stay whole; from 41 on, the
// first 32 and an ellipsis are returned. Characters are counted, not bytes, so the cut does not
// split a UTF-8 sequence.
std::string QuotedInMessage(std::string_view text) {
    constexpr std::size_t kWhole = 40;
    constexpr std::size_t kShown = 32;
    std::size_t characters = 0;
    std::size_t cut = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A UTF-8 continuation byte belongs to the character before it.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            continue;
        // Reached with 32 characters counted, i is the first byte of the 33rd: 32 for plain
        // letters, 64 if each character before it takes two bytes. It is only used if the text
        // turns out longer than 40.
        if (characters == kShown)
            cut = i;
        if (++characters > kWhole)
            return std::string(text.substr(0, cut)) + "…";
    }
    return std::string(text);
}

std::string VolumeEntryJson(std::string_view text) {
    // An entry that is no whole number gets the conversion message with the text quoted, shortened
    // if long; any other verdict is left to VolumeEntryFault. Only the first kind sets keepText.
    const bool notWhole = CheckVolumeEntry(text).verdict == VolumeEntry::NotWhole;
    std::string out;
    {
        JsonObject o(out);
        o.Text("fault", notWhole
                            ? ConversionFaultText(ConversionKind::Integer, QuotedInMessage(text))
                            : VolumeEntryFault(text));
        o.Bool("keepText", notWhole);
    }
    return out;
}

namespace {

// Compares with the ASCII digits alone, so the bytes of a multi-byte character, which may be
// negative as char, simply are no digits, and no locale plays a part.
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// What keeps a text from being an amount: "empty", "decimals" (a number
// with a decimal comma or point) or "notWhole" (anything else).
const char* AmountFault(std::string_view rest) {
    // Expects the text without outer blanks and without its sign, so a lone "-" arrives here
    // empty.
    if (rest.empty())
        return "empty";
    const std::size_t separator = rest.find_first_of(",.");
    // Needs exactly one separator, a character after it and digits everywhere else: "2,5" and ",5"
    // are decimals, while "2,", "1,2,3" and "2x" are not whole. The npos test has to come first,
    // since npos + 1 would wrap round to 0.
    const bool decimals = separator != std::string_view::npos &&
                          rest.find_first_of(",.", separator + 1) == std::string_view::npos &&
                          separator + 1 < rest.size() &&
                          std::all_of(rest.begin(), rest.end(),
                                      [](char c) { return IsDigit(c) || c == ',' || c == '.'; });
    return decimals ? "decimals" : "notWhole";
}

} // namespace

std::string DisturbanceAmountJson(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    std::string_view rest = text;
    // Blanks are removed before the sign is looked for, and not after it: "- 5" keeps a blank in
    // front of its digit and is refused as notWhole.
    while (!rest.empty() && blank(rest.front()))
        rest.remove_prefix(1);
    while (!rest.empty() && blank(rest.back()))
        rest.remove_suffix(1);
    // The page writes a negative amount with the minus sign U+2212.
    constexpr std::string_view kMinusSign = "\u2212";
    bool negative = false;
    // The sign takes three bytes in UTF-8, so it is compared as a prefix; substr accepts a shorter
    // text. One sign is taken off at most, so "--5" is left with "-5" and is refused.
    if (rest.substr(0, kMinusSign.size()) == kMinusSign) {
        negative = true;
        rest.remove_prefix(kMinusSign.size());
    } else if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    // all_of is true for an empty range, so the empty text has to be ruled out separately.
    const bool digits = !rest.empty() && std::all_of(rest.begin(), rest.end(), IsDigit);
    std::string out;
    {
        JsonObject o(out);
        if (!digits) {
            o.Text("fault", AmountFault(rest));
        } else {
            constexpr std::int64_t kEnd = INT32_MAX;
            std::int64_t ml = 0;
            // Held at the limit after each digit, so ml * 10 + 9 stays far within 64 bits however
            // long the text is. "99999999999" gives 2147483647, and the negated value fits 32 bits
            // too. Whether the amount is allowed is decided in Disturb.
            for (const char c : rest)
                ml = std::min(kEnd, ml * 10 + (c - '0'));
            o.Int("ml", negative ? -ml : ml);
        }
    }
    return out;
}

// `readyMadeSets` (caption, v1, v2, rs1, rs2 as the inputs take them),
// `radii`, `continuationSteps` and `preselectedSteps` (texts of the lists),
// `defaults` (v1, v2, rs1, rs2, decimals) and `bounds` (volumeMl, radiusMm,
// decimals, intervalMs, disturbanceMl as [lowest, highest]; stepLimit,
// disturbances).
std::string ListsJson() {
    // Made from constants alone, so it can be asked for before any run is prepared.
    std::string out;
    {
        JsonObject o(out);
        std::string& sets = o.Key("readyMadeSets");
        sets += '[';
        for (std::size_t i = 0; i < kReadyMadeSets.size(); ++i) {
            if (i != 0)
                sets += ',';
            const ReadyMadeSet& set = kReadyMadeSets[i];
            JsonObject s(sets);
            s.Text("caption", std::string(set.caption));
            s.Text("v1", std::string(set.v1));
            s.Text("v2", std::string(set.v2));
            s.Text("rs1", std::string(set.rs1));
            s.Text("rs2", std::string(set.rs2));
        }
        sets += ']';
        std::string& radii = o.Key("radii");
        radii += '[';
        for (const std::int32_t mm : RadiusListMm()) {
            // The last character written tells whether this is the first entry: it is the bracket
            // then, and the closing quote of the entry before otherwise.
            if (radii.back() != '[')
                radii += ',';
            AppendJsonString(radii, std::to_string(mm));
        }
        radii += ']';
        std::string& steps = o.Key("continuationSteps");
        steps += '[';
        for (std::size_t i = 0; i < kFurtherStepsEntries.size(); ++i) {
            if (i != 0)
                steps += ',';
            AppendJsonString(steps, std::string(kFurtherStepsEntries[i]));
        }
        steps += ']';
        // Given as the entry's text, not its index, so the page can match it against
        // continuationSteps.
        o.Text("preselectedSteps",
               std::string(kFurtherStepsEntries[static_cast<std::size_t>(kPreselectedStepsEntry)]));
        {
            // Plain numbers here, whereas the ready-made sets carry texts for the inputs.
            JsonObject d(o.Key("defaults"));
            d.Int("v1", kInputDefaults.v1Ml);
            d.Int("v2", kInputDefaults.v2Ml);
            d.Int("rs1", kInputDefaults.rs1Mm);
            d.Int("rs2", kInputDefaults.rs2Mm);
            d.Int("decimals", kInputDefaults.decimals);
        }
        {
            // Ranges become arrays of two; stepLimit and disturbances are single upper limits and
            // stay plain numbers.
            JsonObject b(o.Key("bounds"));
            AppendRange(b.Key("volumeMl"), kRunBounds.volumeMl);
            AppendRange(b.Key("radiusMm"), kRunBounds.radiusMm);
            AppendRange(b.Key("decimals"), kRunBounds.decimals);
            AppendRange(b.Key("intervalMs"), kRunBounds.intervalMs);
            b.Int("stepLimit", kRunBounds.stepLimit);
            AppendRange(b.Key("disturbanceMl"), kRunBounds.disturbanceMl);
            b.Int("disturbances", kRunBounds.disturbances);
        }
    }
    return out;
}

// Skips no row, so the position in the array plus `from` is the index in Steps(), the same index
// that FlowsJson gives. A `from` at or past the end gives an empty array.
std::string WebRun::RowsJson(std::size_t from) const {
    std::string out = "[";
    const std::vector<StepRecord>& steps = Steps();
    for (std::size_t i = from; i < steps.size(); ++i) {
        if (i != from)
            out += ',';
        AppendRow(out, steps[i], options_.Nachkommastellen);
    }
    out += ']';
    return out;
}

} // namespace lumtaris::web
