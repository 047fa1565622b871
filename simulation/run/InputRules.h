// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "texts/engine/EngineText.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace lumtaris {

// What the volume inputs answer, in every front end (UTF-8).
inline constexpr EngineString kVolumeNotANumber{"volume.not-a-number"};
inline constexpr EngineString kVolumeMissing{"volume.missing"};
inline constexpr EngineString kVolumeOutOfRange{"volume.out-of-range"};

// The change check of a volume input, at every change of its text: an empty
// text passes unjudged, one that is no number (IsNumberSyntax) is refused
// with kVolumeNotANumber and emptied.
enum class VolumeTyping {
    Empty,
    NotANumber,
    Number,
};
VolumeTyping CheckVolumeTyping(std::string_view text);

// The exit check of a volume input, when it is left: a whole number of ml
// in kVolumeRangeMl. An empty text is missing; a text that the whole-number
// conversion refuses ("12.5", "1E3", which the change check lets through) is
// a conversion error, with the platform's message (ConversionFaultText).
struct VolumeEntry {
    enum Verdict { Missing, NotWhole, OutOfRange, Accepted } verdict;
    std::int32_t ml = 0; // the accepted volume
};
VolumeEntry CheckVolumeEntry(std::string_view text);

// The message each check shows for `text`; empty where it passes.
std::string VolumeTypingFault(std::string_view text);
std::string VolumeEntryFault(std::string_view text);

} // namespace lumtaris
