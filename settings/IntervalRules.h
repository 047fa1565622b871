// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/ProgramOptions.h"

#include <algorithm>
#include <cstdint>

namespace lumtaris {

// Position and lower bound of the interval spinner UpDown1.
struct IntervalSpinnerSetting {
    int position = 0;
    int lowerBound = 0;
};

// UpDown1 after the option Animation has been set: its lower bound is 250
// with animation (a position at or below it becomes 250) and 50 without.
inline IntervalSpinnerSetting IntervalSpinnerForAnimation(bool animation, int position) {
    const int lowest = animation ? interval_rules::kLowestAnimated : interval_rules::kLowest;
    return {std::max(position, lowest), lowest};
}

// With animation on and an automatic interval of at most 350 ms the three
// animation intervals are held to 15 ms, so that an animated phase ends
// before the next tick.
inline bool AnimationTimersCapped(bool animation, int automaticInterval) {
    return animation && automaticInterval <= interval_rules::kCapAtOrBelow;
}

// Lowers each animation interval above 15 ms to 15 ms where
// AnimationTimersCapped holds. True when one was lowered.
inline bool CapAnimationTimers(ProgramOptions& options, int automaticInterval) {
    if (!AnimationTimersCapped(options.Animation, automaticInterval))
        return false;
    bool lowered = false;
    for (std::int32_t* timer :
         {&options.DeckelFlugTimer, &options.StechheberTauschTimer, &options.DeckelAufloesTimer}) {
        if (*timer > interval_rules::kTimerCap) {
            *timer = interval_rules::kTimerCap;
            lowered = true;
        }
    }
    return lowered;
}

} // namespace lumtaris
