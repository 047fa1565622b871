// SPDX-License-Identifier: GPL-3.0-or-later
// The lesson tools' part of the engine's interface to the page (see
// Bindings.cpp for the run's part): texts stay valid until the next call of
// the same function.
#include "lessons/RunSession.h"
#include "texts/engine/EngineText.h"
#include "web/engine/WebLesson.h"
#include "web/engine/WebRun.h"

#include <emscripten/emscripten.h>
#include <string>

namespace lumtaris::web {
// The one run of the page, kept by Bindings.cpp.
WebRun& PageRun();
} // namespace lumtaris::web

namespace {

std::string lessonText, flowsText, checkText;

// The shown run's equilibrium step, followed as its steps come: the lesson's
// figures are asked for at every phase.
lumtaris::EquilibriumScan equilibriumScan;
std::int32_t scannedLayout = -1;

std::optional<std::int32_t> EquilibriumStepOf(const lumtaris::web::WebRun& run) {
    if (run.Layouts() != scannedLayout) {
        equilibriumScan = lumtaris::EquilibriumScan();
        scannedLayout = run.Layouts();
    }
    return equilibriumScan.Over(run.Steps(), run.Decimals());
}

const char* Kept(std::string& slot, std::string text) {
    slot = std::move(text);
    return slot.c_str();
}

std::optional<std::int32_t> Given(int value) {
    if (value < 0)
        return std::nullopt;
    return value;
}

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* lt_lesson() {
    const lumtaris::web::WebRun& run = lumtaris::web::PageRun();
    return Kept(lessonText, lumtaris::web::LessonJson(run.Record(), run.Steps(), run.Decimals(),
                                                      run.CanDisturb(), EquilibriumStepOf(run)));
}

EMSCRIPTEN_KEEPALIVE const char* lt_flows(int from) {
    return Kept(flowsText, lumtaris::web::FlowsJson(lumtaris::web::PageRun().Steps(),
                                                    from < 0 ? 0 : static_cast<std::size_t>(from)));
}

// The class's prediction: whole ml for each tub and a step, -1 where it
// predicted nothing.
EMSCRIPTEN_KEEPALIVE const char* lt_prediction_check(int v1Ml, int v2Ml, int step) {
    const lumtaris::web::WebRun& run = lumtaris::web::PageRun();
    return Kept(checkText,
                lumtaris::web::PredictionCheckJson(run.Record(), run.Steps(), run.Decimals(),
                                                   {Given(v1Ml), Given(v2Ml), Given(step)}));
}

// "Gleichgewicht stören": "" or the message that refuses it.
EMSCRIPTEN_KEEPALIVE const char* lt_disturb(int tub, int ml) {
    return Kept(checkText, lumtaris::web::PageRun().Disturb(tub, ml)
                               ? std::string()
                               : std::string(lumtaris::EngineText("run.disturbance-refused")));
}

} // extern "C"
