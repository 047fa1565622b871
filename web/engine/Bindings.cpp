// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's interface to the page: plain C functions over one run, texts
// returned as UTF-8 that stays valid until the next call of the same kind.
#include "texts/Catalog.h"
#include "texts/engine/EngineCatalog.h"
#include "web/engine/WebRun.h"

#include <emscripten/emscripten.h>
#include <string>

namespace {

lumtaris::web::WebRun& Run() {
    static lumtaris::web::WebRun run;
    return run;
}

const char* Kept(std::string& slot, std::string text) {
    slot = std::move(text);
    return slot.c_str();
}

std::string faultText, stateText, listsText, rowsText, tableText, checkText, languageText;

} // namespace

extern "C" {

// The language of the engine's texts and of its numbers ("en": a decimal
// point); German for a code without an engine catalog. Texts already in the
// run's record stay as they were made until the run shows its next phase
// (lt_prepare lays the run out anew in the new language). Returns the code
// the engine now speaks.
EMSCRIPTEN_KEEPALIVE const char* lt_set_language(const char* code) {
    lumtaris::texts::SetLanguage(code);
    return Kept(languageText,
                std::string(lumtaris::texts::LanguageOf(lumtaris::texts::kEngineCatalog).code));
}

// A new run from the four parameters (ml, mm) and the decimals: "" or the
// message that refuses them.
EMSCRIPTEN_KEEPALIVE const char* lt_prepare(int v1Ml, int v2Ml, int rs1Mm, int rs2Mm,
                                            int decimals) {
    return Kept(faultText, Run().Prepare({v1Ml, v2Ml, rs1Mm, rs2Mm}, decimals));
}

// "Einzelschritt": "" or the message the click got instead of a phase.
EMSCRIPTEN_KEEPALIVE const char* lt_step() {
    return Kept(faultText, Run().StepPhase());
}

// Automatik_Bt; the page's timer follows timerEnabled of lt_state.
EMSCRIPTEN_KEEPALIVE const char* lt_automatic() {
    return Kept(faultText, Run().ToggleAutomatic());
}

EMSCRIPTEN_KEEPALIVE void lt_tick() {
    Run().Tick();
}

// "Abbruch / Zurücksetzen" with the answer to its question (1 "Ja").
EMSCRIPTEN_KEEPALIVE void lt_abort(int confirmed) {
    Run().Abort(confirmed != 0);
}

// The interval one increment up (1) or down (-1).
EMSCRIPTEN_KEEPALIVE void lt_interval(int direction) {
    Run().ChangeInterval(direction);
}

EMSCRIPTEN_KEEPALIVE void lt_run_to_end() {
    Run().RunToEnd();
}

EMSCRIPTEN_KEEPALIVE const char* lt_continue(int steps) {
    return Kept(faultText, Run().Continue(steps));
}

EMSCRIPTEN_KEEPALIVE const char* lt_state() {
    return Kept(stateText, Run().StateJson());
}

// The fixed lists: ready-made sets, radii, continuation steps, defaults,
// bounds (ListsJson).
EMSCRIPTEN_KEEPALIVE const char* lt_lists() {
    return Kept(listsText, lumtaris::web::ListsJson());
}

EMSCRIPTEN_KEEPALIVE const char* lt_rows(int from) {
    return Kept(rowsText, Run().RowsJson(from < 0 ? 0 : static_cast<std::size_t>(from)));
}

EMSCRIPTEN_KEEPALIVE const char* lt_table() {
    return Kept(tableText, Run().TableText());
}

EMSCRIPTEN_KEEPALIVE const char* lt_volume_typing_fault(const char* text) {
    return Kept(checkText, lumtaris::VolumeTypingFault(text));
}

// {"fault", "keepText"} of a volume input's exit check (VolumeEntryJson).
EMSCRIPTEN_KEEPALIVE const char* lt_volume_entry(const char* text) {
    return Kept(checkText, lumtaris::web::VolumeEntryJson(text));
}

// The disturbance dialog's amount: {"ml"} or {"fault"} (DisturbanceAmountJson).
EMSCRIPTEN_KEEPALIVE const char* lt_disturbance_amount(const char* text) {
    return Kept(checkText, lumtaris::web::DisturbanceAmountJson(text));
}

} // extern "C"

namespace lumtaris::web {
WebRun& PageRun() {
    return Run();
}
} // namespace lumtaris::web
