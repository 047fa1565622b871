// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/engine/WebLesson.h"

#include "lessons/RunSession.h"
#include "simulation/core/Disturbance.h"
#include "simulation/core/MassAction.h"
#include "simulation/core/TransferModel.h"
#include "web/engine/Json.h"
#include "web/engine/PageText.h"

namespace lumtaris::web {
namespace {

// V1∞ and V2∞ are told with two decimals whatever the run shows: the class
// compares its rounded end with them.
constexpr std::int32_t kForecastDecimals = 2;

// The run's start with the disturbances it has reached: what the forecast
// pieces are made from.
SimulationState StartWithDisturbances(const SimulationState& s,
                                      const std::vector<StepRecord>& steps) {
    // The volumes go back to those of the first step, and the rest of the copy, disturbances
    // included, stays as the run has it now. With no steps yet, the volumes of s stand as they
    // are.
    SimulationState start = s;
    if (!steps.empty()) {
        start.V1 = steps.front().V1;
        start.V2 = steps.front().V2;
    }
    return start;
}

// Takes the step number of the last record, which may be a disturbance line; 0 for a table without
// rows.
std::int32_t LastStep(const std::vector<StepRecord>& steps) {
    return steps.empty() ? 0 : steps.back().step;
}

// The rounded volumes stopped changing before they reached the truth: the
// rounded end differs from the rounded truth.
bool EndsShortOfTruth(const StepRecord& end, const PredictedVolumes& truth, std::int32_t decimals) {
    // Compares the shown texts, not the numbers, so a difference below the shown decimals does not
    // count: without decimals, an end of 480 ml and a truth of 480,2 ml agree. One differing tub
    // is enough.
    return VolumeText(end.V1, decimals) != VolumeText(Real48(truth.V1), decimals) ||
           VolumeText(end.V2, decimals) != VolumeText(Real48(truth.V2), decimals);
}

} // namespace

// The sign is read from the rounded text, not from mm3, so it fits the digits that are shown.
std::string SignedVolumeText(Extended mm3, std::int32_t decimals) {
    const std::string text = VolumeText(Real48(mm3), decimals);
    if (text.front() == '-')
        return WithMinusSign(text);
    if (text.find_first_not_of("0,") == std::string::npos)
        return text;
    return "+" + text;
}

// For callers without an equilibrium step at hand: it is looked up in the whole table on each
// call, which an EquilibriumScan that follows the run spares the other overload.
std::string LessonJson(const SimulationState& s, const std::vector<StepRecord>& steps,
                       std::int32_t decimals, bool canDisturb) {
    return LessonJson(s, steps, decimals, canDisturb, EquilibriumStep(steps, decimals));
}

std::string LessonJson(const SimulationState& s, const std::vector<StepRecord>& steps,
                       std::int32_t decimals, bool canDisturb,
                       std::optional<std::int32_t> equilibriumStep) {
    std::string out;
    JsonObject o(out);
    const EndedRun run = MakeEndedRun(steps, s, decimals);
    o.Text("name", RunName(run.parameters, run.disturbed));
    o.Text("k", RatioText(EquilibriumConstant(s.RS1, s.RS2)));
    o.Text("q", RatioText(ReactionQuotient(s.V1, s.V2)));
    // pieces is the same string as out, so the array has to be finished before the next member of
    // o is added.
    std::string& pieces = o.Key("forecast");
    pieces += '[';
    bool first = true;
    const std::vector<ForecastPiece> forecast =
        PredictedEquilibria(StartWithDisturbances(s, steps));
    for (const ForecastPiece& piece : forecast) {
        if (!first)
            pieces += ',';
        first = false;
        // p closes at the end of each pass, so its brace stands before the comma of the next
        // piece.
        JsonObject p(pieces);
        p.Int("from", piece.fromStep);
        p.Text("v1Text", VolumeText(Real48(piece.volumes.V1), kForecastDecimals));
        p.Text("v2Text", VolumeText(Real48(piece.volumes.V2), kForecastDecimals));
        p.Ml("v1", piece.volumes.V1);
        p.Ml("v2", piece.volumes.V2);
    }
    pieces += ']';
    // False while the equilibrium test has not passed. A caller that gives an equilibrium step
    // must also give the steps it was found in, because steps.back() is read then.
    o.Bool("stoppedShort", equilibriumStep && !forecast.empty() &&
                               EndsShortOfTruth(steps.back(), forecast.back().volumes, decimals));
    o.Bool("canDisturb", canDisturb);
    o.Int("held1", WholeMlInTub(s, 1));
    o.Int("held2", WholeMlInTub(s, 2));
    o.Int("disturbMin", kDisturbanceMlMin);
    o.Int("disturbMax", kDisturbanceMlMax);
    o.Int("disturbances", s.DisturbanceCount);
    o.Int("disturbancesMax", kMaxDisturbances);
    o.Int("equilibriumStep", equilibriumStep.value_or(0));
    o.Int("lastStep", LastStep(steps));
    return out;
}

// Each entry carries its index in `steps`, since left-out lines make gaps: with step 0 at index 0
// and a disturbance at index 2, four records give the entries 1 and 3. A `from` past the end gives
// an empty array.
std::string FlowsJson(const std::vector<StepRecord>& steps, std::size_t from) {
    std::string out = "[";
    bool first = true;
    for (std::size_t i = from; i < steps.size(); ++i) {
        const StepRecord& r = steps[i];
        if (r.step == 0 || r.isDisturbance())
            continue;
        // The comma depends on what was written, not on i, because the first records may be
        // skipped.
        if (!first)
            out += ',';
        first = false;
        JsonObject row(out);
        row.Int("index", static_cast<std::int64_t>(i));
        row.Int("step", r.step);
        row.Ml("vs1", r.VS1);
        row.Ml("vs2", r.VS2);
    }
    out += ']';
    return out;
}

std::string PredictionCheckJson(const SimulationState& s, const std::vector<StepRecord>& steps,
                                std::int32_t decimals, const Prediction& prediction) {
    std::string out;
    JsonObject o(out);
    const StepRecord end = steps.empty() ? StepRecord{} : steps.back();
    // Writes one tub's member. v closes when the lambda returns, on the early return too, so a tub
    // without a prediction still gives a complete object with its result.
    const auto volume = [&](const char* name, const std::optional<std::int32_t>& ml,
                            Real48 result) {
        std::string& member = o.Key(name);
        JsonObject v(member);
        v.Text("result", VolumeText(result, decimals));
        v.Bool("predicted", ml.has_value());
        if (!ml)
            return;
        v.Text("prediction", std::to_string(*ml));
        // The difference is taken in mm³ and becomes text last: a result of 350 ml against a
        // predicted 300 gives "+50" without decimals.
        v.Text("deviation", SignedVolumeText(Extended(result) - WholeMlInMm3(*ml), decimals));
    };
    volume("v1", prediction.v1Ml, end.V1);
    volume("v2", prediction.v2Ml, end.V2);
    // While no equilibrium step is found, the last step of the table stands as the end.
    const std::int32_t endStep = EquilibriumStep(steps, decimals).value_or(LastStep(steps));
    {
        std::string& member = o.Key("step");
        JsonObject v(member);
        v.Text("result", std::to_string(endStep));
        v.Bool("predicted", prediction.step.has_value());
        if (prediction.step) {
            // End step 26 against a predicted 30 gives d = -4, written with the minus sign;
            // against 22 it gives "+4", and an exact hit gives "0" without a sign.
            const std::int32_t d = endStep - *prediction.step;
            v.Text("prediction", std::to_string(*prediction.step));
            v.Text("deviation", WithMinusSign((d > 0 ? "+" : "") + std::to_string(d)));
        }
    }
    // The last piece counts, as it holds from the last disturbance on. Without any piece, trueV1,
    // trueV2 and short are left out of the object.
    const std::vector<ForecastPiece> pieces = PredictedEquilibria(StartWithDisturbances(s, steps));
    if (!pieces.empty()) {
        const PredictedVolumes& truth = pieces.back().volumes;
        o.Text("trueV1", VolumeText(Real48(truth.V1), kForecastDecimals));
        o.Text("trueV2", VolumeText(Real48(truth.V2), kForecastDecimals));
        o.Bool("short", EndsShortOfTruth(end, truth, decimals));
    }
    o.Text("endV1", VolumeText(end.V1, decimals));
    o.Text("endV2", VolumeText(end.V2, decimals));
    o.Int("endStep", endStep);
    o.Int("decimals", decimals);
    return out;
}

} // namespace lumtaris::web
