// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/ProgramOptions.h"
#include "simulation/core/Real48.h"
#include "simulation/core/SimulationState.h"
#include "simulation/run/RunDisplay.h"
#include "texts/engine/EngineText.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lumtaris {

// How the record's texts are made from the run (UTF-8, the texts of the
// engine's catalog, texts/engine). std::nullopt: the readout keeps the text it has, for its
// field only pads with leading blanks and never cuts.

// A volume (mm³) as VolumeText padded with leading blanks to D + 5
// characters, D = decimals: in a fixed-pitch face the numbers line up on the
// right. At most four blanks are added.
std::optional<std::string> VolumeReadoutText(Real48 volume, std::int32_t decimals);
// The same for a volume's text already made (VolumeText).
std::optional<std::string> ReadoutField(const std::string& volumeText, std::int32_t decimals);
// A pipette: empty ("    0", "   0,0", "   0,00") while the run stands at
// step 0, whatever the pipette field still holds; otherwise as a volume. At
// step 0 with decimals outside 0..2: none.
std::optional<std::string> PipetteReadoutText(Real48 content, std::int32_t stepNo,
                                              std::int32_t decimals);
// A step number three characters wide ("  7", " 42", "100"); none from 1000
// on, and for negative numbers.
std::optional<std::string> StepReadoutText(std::int32_t number);
// The phase readout: 1 "  Eintauchen", 2 " Nach Anheben", 3 " Nach Umfüllen",
// 4 " GG erreicht !", 5 "Startsituation", 6 " kein GG !"; none for other codes.
std::optional<std::string_view> PhaseReadoutText(PhaseCode code);
// "Schritte bis Gleichgewicht" once the run is laid out: its planned steps,
// "---" when its silent run ended at the bound unsettled.
std::optional<std::string> PlannedStepsReadoutText(const SimulationState& s);

// The diagram's banner at the end of a run at StepNo.
std::string EndBannerText(RunEnding how, std::int32_t stepNo);

// "Automatik alle 350 ms" / "Stopp (T = 350 ms)"
std::string AutomatikStoppedCaption(int interval);
std::string AutomatikRunningCaption(int interval);

// The radius inputs' texts, exactly as the user typed them.
struct RadiusTexts {
    std::string rs1;
    std::string rs2;
};

// "     Schritt-Nr.:12  "
std::string StepCaption(std::int32_t step);

struct FixedCaption {
    CaptionPlace place;
    EngineString text;
};
// Phase 2: written at once without animation, at the swap's last frame with it.
inline constexpr std::array<FixedCaption, 2> kSwapCaptions{{
    {CaptionPlace::SwapTitle, "scene.lifted"},
    {CaptionPlace::SwapSubtitle, "scene.swapped"},
}};

// The volume texts (VolumeText) of the tubs and the pipettes of a state,
// which the captions name.
struct StateVolumeTexts {
    std::string v1, v2, vs1, vs2;
};
StateVolumeTexts VolumeTextsOf(const SimulationState& s, std::int32_t decimals);

// The captions after phase 1, 2 or 3 (and after a disturbance, as phase 3),
// in the order they are written; none for any other phase.
std::vector<SceneCaption> PhaseCaptions(const SimulationState& s, int phase,
                                        const ProgramOptions& options, const RadiusTexts& radii);
// The same into `captions`, over the storage it has, from the state's volume
// texts (a replay makes thousands of them).
void FillPhaseCaptions(std::vector<SceneCaption>& captions, const SimulationState& s, int phase,
                       const ProgramOptions& options, const RadiusTexts& radii,
                       const StateVolumeTexts& volumes);

// The black texts of the start picture, in their order.
std::vector<SceneCaption> StartCaptions(const SimulationState& s, const ProgramOptions& options,
                                        const RadiusTexts& radii);
void FillStartCaptions(std::vector<SceneCaption>& captions, const SimulationState& s,
                       const RadiusTexts& radii, const StateVolumeTexts& volumes);

} // namespace lumtaris
