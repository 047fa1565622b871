// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace lumtaris {

// Captions of the scene that both the phase sequence of the run and the
// scene's own swap animation write (scene pixels; the blanks belong to the
// texts: each covers the longer caption written before it at its place).
struct SceneCaptionText {
    int x;
    int y;
    std::string_view text;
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

} // namespace lumtaris
