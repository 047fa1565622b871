// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/engine/WebRun.h"

#include "simulation/core/NumberText.h"
#include "simulation/core/ParameterCheck.h"
#include "simulation/core/TransferModel.h"

#include <cstdio>

namespace lumtaris::web {
namespace {

// The desktop's texts for the same checks and the same bound.
constexpr const char* kNotANumber = "Nur Zahlenwert zwischen 0 und 1000 als Eingabe erlaubt !";
constexpr const char* kVolumeMissing = "Bitte Wannenvolumen zwischen 0 und 1000 ml eingeben!";
constexpr const char* kVolumeOutOfRange = "Wannenvolumen nur zwischen 0 und 1000 ml!";
constexpr const char* kStepLimitMessage = "Bei 1000 ist Schluß - Ungläubiger !!!";
constexpr std::int32_t kVolumeMaxMl = 1000;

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

// JSON text of a UTF-8 string: only the quote, the backslash and control
// characters need escaping.
void AppendJsonString(std::string& out, const std::string& text) {
    out += '"';
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    out += '"';
}

// Millilitres as a plain number for drawing (never for a shown text): the
// views scale their pictures by it.
void AppendMl(std::string& out, Real48 volume) {
    char number[40];
    std::snprintf(number, sizeof number, "%.17g", volume.toDouble() * 0.001);
    out += number;
}

class JsonObject {
public:
    explicit JsonObject(std::string& out) : out_(out) { out_ += '{'; }
    ~JsonObject() { out_ += '}'; }
    JsonObject(const JsonObject&) = delete;
    JsonObject& operator=(const JsonObject&) = delete;

    std::string& Key(const char* name) {
        if (!first_)
            out_ += ',';
        first_ = false;
        AppendJsonString(out_, name);
        out_ += ':';
        return out_;
    }
    void Text(const char* name, const std::string& value) { AppendJsonString(Key(name), value); }
    void Int(const char* name, std::int64_t value) { Key(name) += std::to_string(value); }
    void Bool(const char* name, bool value) { Key(name) += value ? "true" : "false"; }
    void Ml(const char* name, Real48 volume) { AppendMl(Key(name), volume); }

private:
    std::string& out_;
    bool first_ = true;
};

void AppendRow(std::string& out, const StepRecord& r, std::int32_t decimals) {
    JsonObject row(out);
    row.Int("step", r.step);
    row.Text("v1", VolumeText(r.V1, decimals));
    row.Text("v2", VolumeText(r.V2, decimals));
    // Step 0 carries no pipette amounts; a disturbance line neither.
    const bool carried = r.step != 0 && !r.isDisturbance();
    row.Text("vs1", carried ? VolumeText(r.VS1, decimals) : std::string());
    row.Text("vs2", carried ? VolumeText(r.VS2, decimals) : std::string());
    row.Ml("v1Ml", r.V1);
    row.Ml("v2Ml", r.V2);
}

} // namespace

std::string WebRun::Prepare(const RunParameters& parameters, std::int32_t decimals) {
    const Real48 v1 = CubicMillimetres(Extended::fromInt(parameters.v1Ml));
    const Real48 v2 = CubicMillimetres(Extended::fromInt(parameters.v2Ml));
    if (const auto fault = ParameterFault(v1, v2, Real48::fromInt(parameters.rs1Mm),
                                          Real48::fromInt(parameters.rs2Mm)))
        return std::string(*fault);
    parameters_ = parameters;
    decimals_ = decimals;
    SimulationState silent = StartOfRun(parameters);
    const bool settled = RunToEquilibrium(silent, decimals);
    s_ = StartOfRun(parameters);
    s_.PlannedSteps = silent.StepNo;
    s_.PlannedEquilibrium = settled;
    s_.MaxVolume = silent.MaxVolume;
    s_.NeedsInit = true;
    lastStep_ = s_.PlannedSteps;
    prepared_ = true;
    status_ = RunStatus::Prepared;
    steps_.assign(1, StepRecord{0, s_.V1, s_.V2, Real48(), Real48()});
    return {};
}

void WebRun::StartFromStartSituation() {
    if (status_ != RunStatus::Prepared)
        Prepare(parameters_, decimals_);
    s_.NeedsInit = false;
    status_ = RunStatus::Running;
}

void WebRun::StepPhase() {
    if (!prepared_)
        return;
    if (status_ != RunStatus::Running)
        StartFromStartSituation();
    if (s_.Phase != 2) {
        AdvanceModel(s_);
        return;
    }
    // The emptying clears the pipettes: what they carried is taken first.
    StepRecord done{0, Real48(), Real48(), s_.VS1, s_.VS2};
    AdvanceModel(s_);
    done.step = s_.StepNo;
    done.V1 = s_.V1;
    done.V2 = s_.V2;
    steps_.push_back(done);
    JudgeStep();
    s_.PrevV1 = s_.V1;
    s_.PrevV2 = s_.V2;
}

void WebRun::JudgeStep() {
    if (s_.ContinueMode) {
        if (s_.StepNo >= lastStep_)
            status_ = RunStatus::BlockDone;
        return;
    }
    switch (JudgeCompletedStep(s_, decimals_, lastStep_)) {
    case StepOutcome::Equilibrium:
        status_ = RunStatus::Equilibrium;
        break;
    case StepOutcome::StepLimit:
        status_ = RunStatus::NoEquilibrium;
        break;
    case StepOutcome::GoesOn:
        break;
    }
}

void WebRun::RunToEnd() {
    if (!prepared_)
        return;
    do
        StepPhase();
    while (status_ == RunStatus::Running);
}

std::string WebRun::Continue(std::int32_t steps) {
    const bool ended = status_ == RunStatus::Equilibrium || status_ == RunStatus::NoEquilibrium ||
                       status_ == RunStatus::BlockDone;
    if (!ended || steps < kContinueMin || steps > kContinueMax)
        return {};
    if (s_.StepNo + steps > kStepLimit)
        return kStepLimitMessage;
    s_.ContinueMode = true;
    lastStep_ = s_.StepNo + steps;
    s_.PlannedSteps = lastStep_;
    status_ = RunStatus::Running;
    return {};
}

std::string WebRun::TableText() const {
    return RunTableText(steps_, decimals_);
}

std::string WebRun::StateJson() const {
    std::string out;
    {
        JsonObject o(out);
        o.Bool("prepared", prepared_);
        o.Text("status", StatusName(status_));
        o.Int("step", s_.StepNo);
        o.Int("phase", s_.Phase);
        o.Int("planned", s_.PlannedSteps);
        o.Int("decimals", decimals_);
        o.Int("rows", static_cast<std::int64_t>(steps_.size()));
        o.Int("rs1", parameters_.rs1Mm);
        o.Int("rs2", parameters_.rs2Mm);
        o.Bool("continuing", s_.ContinueMode);
        // The pipettes are shown empty at the start situation, whatever the
        // record holds for the first dip.
        const bool atStart = s_.StepNo == 0;
        const Real48 zero;
        o.Text("v1Text", VolumeText(s_.V1, decimals_));
        o.Text("v2Text", VolumeText(s_.V2, decimals_));
        o.Text("vs1Text", VolumeText(atStart ? zero : s_.VS1, decimals_));
        o.Text("vs2Text", VolumeText(atStart ? zero : s_.VS2, decimals_));
        o.Text("maxText", VolumeText(s_.MaxVolume, decimals_));
        o.Ml("v1", s_.V1);
        o.Ml("v2", s_.V2);
        o.Ml("vs1", atStart ? zero : s_.VS1);
        o.Ml("vs2", atStart ? zero : s_.VS2);
        o.Ml("max", s_.MaxVolume);
    }
    return out;
}

std::string WebRun::RowsJson(std::size_t from) const {
    std::string out = "[";
    for (std::size_t i = from; i < steps_.size(); ++i) {
        if (i != from)
            out += ',';
        AppendRow(out, steps_[i], decimals_);
    }
    out += ']';
    return out;
}

std::string VolumeTypingFault(const std::string& text) {
    if (text.empty() || IsNumberSyntax(text))
        return {};
    return kNotANumber;
}

std::string VolumeEntryFault(const std::string& text) {
    if (text.empty())
        return kVolumeMissing;
    const std::optional<std::int32_t> n = ParseWholeNumber(text);
    if (!n)
        return "'" + text + "' ist kein gültiger Integerwert";
    if (*n < 0 || *n > kVolumeMaxMl)
        return kVolumeOutOfRange;
    return {};
}

} // namespace lumtaris::web
