// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/ProgramOptions.h"
#include "simulation/core/SimulationState.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumtaris {

// The texts written over the scene picture, each opaque on white in the
// caption font (scene pixels; the blanks belong to the texts: each covers
// the longer caption written before it at its place). Plain C++: what a
// phase says is a function of the run record, the phase and the options.

enum class CaptionColour { Black, Fuchsia, Lime, Red };

struct SceneCaptionText {
    int x;
    int y;
    std::string_view text;
};

struct PhaseCaption {
    CaptionColour colour;
    int x;
    int y;
    std::string text;
};

// The radius inputs' texts, exactly as the user typed them.
struct RadiusTexts {
    std::string rs1;
    std::string rs2;
};

inline constexpr int kStepCaptionX = 330;
inline constexpr int kStepCaptionY = 90;

// "     Schritt-Nr.:12  "
inline std::string StepCaption(std::int32_t step) {
    return "     Schritt-Nr.:" + std::to_string(step) + "  ";
}

// Phase 2: written at once without animation, at the swap's last frame with it.
inline constexpr std::array<SceneCaptionText, 2> kSwapCaptions{{
    {325, 10, "     Nach Anheben    "},
    {318, 40, "     und Vertauschen  "},
}};

// The captions after phase 1, 2 or 3 (and after a disturbance, as phase 3),
// in the order they are written; none for any other phase.
std::vector<PhaseCaption> PhaseCaptions(const SimulationState& s, int phase,
                                        const ProgramOptions& options, const RadiusTexts& radii);

// The black texts of the start picture, in their order.
std::vector<PhaseCaption> StartCaptions(const SimulationState& s, const ProgramOptions& options,
                                        const RadiusTexts& radii);

} // namespace lumtaris
