// SPDX-License-Identifier: GPL-3.0-or-later
#include "simulation/run/InputRules.h"

#include "simulation/core/NumberText.h"
#include "simulation/core/ParameterRanges.h"

#include <optional>

namespace lumtaris {

VolumeTyping CheckVolumeTyping(std::string_view text) {
    if (text.empty())
        return VolumeTyping::Empty;
    return IsNumberSyntax(text) ? VolumeTyping::Number : VolumeTyping::NotANumber;
}

// ml stays 0 in all three refusals, so callers must look at the verdict before using it.
VolumeEntry CheckVolumeEntry(std::string_view text) {
    if (text.empty())
        return {VolumeEntry::Missing};
    const std::optional<std::int32_t> ml = ParseWholeNumber(text);
    if (!ml)
        return {VolumeEntry::NotWhole};
    if (!kVolumeRangeMl.contains(*ml))
        return {VolumeEntry::OutOfRange};
    return {VolumeEntry::Accepted, *ml};
}

std::string VolumeTypingFault(std::string_view text) {
    // An empty text gives no message here, whereas VolumeEntryFault answers it with
    // kVolumeMissing.
    if (CheckVolumeTyping(text) == VolumeTyping::NotANumber)
        return std::string(kVolumeNotANumber);
    return {};
}

// Runs the exit check again on the text and turns its verdict into words, so message and verdict
// cannot disagree.
std::string VolumeEntryFault(std::string_view text) {
    switch (CheckVolumeEntry(text).verdict) {
    case VolumeEntry::Missing:
        return std::string(kVolumeMissing);
    case VolumeEntry::NotWhole:
        // The only message built from the typed text; the other two are fixed.
        return ConversionFaultText(ConversionKind::Integer, text);
    case VolumeEntry::OutOfRange:
        return std::string(kVolumeOutOfRange);
    // Leaves the switch for the empty string below, which means no fault.
    case VolumeEntry::Accepted:
        break;
    }
    return {};
}

} // namespace lumtaris
