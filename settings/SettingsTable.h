// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

namespace lumtaris {

// The keys of the settings file, in the order in which they are read and
// written. This one table gives the read, the write and the defaults of
// ProgramOptions. All but the last stand in the section "Setup"; the display's
// magnification has a section of its own, "Anzeige", since it belongs to the
// screen the program is shown on, not to the lesson.
enum class SettingKey {
    Timer,
    RS1,
    RS2,
    V1,
    V2,
    Gitter,
    SchwarzAufWeiss,
    GefaessStruktur,
    LichtVonVorne,
    Animation,
    Nachkommastellen,
    DeckelFlugTimer,
    StechheberTauschTimer,
    DeckelAufloesTimer,
    GGKonstante,
    Vergroesserung,
};

inline constexpr std::u16string_view kSetupSectionName = u"Setup";
inline constexpr std::u16string_view kDisplaySectionName = u"Anzeige";

struct SettingEntry {
    SettingKey key;
    std::u16string_view fileName; // the key as it stands in the file
    std::int32_t fallback;        // used when the file has no number for the key
    bool boolean;                 // 1 true, 0 false; any other number reads as true
    // A hand-edited number outside lowest..highest is taken as the nearest
    // of the two, so that no value of the file can break the program later.
    std::int32_t lowest;
    std::int32_t highest;
    std::u16string_view section = kSetupSectionName;
};

// How the automatic interval (the main window's spinner UpDown1, ms) and the
// option Animation bound each other. Plain C++, for run control as well
// (the functions are in IntervalRules.h).
namespace interval_rules {
inline constexpr int kLowest = 50;
inline constexpr int kHighest = 9000;
// With animation an animated phase must fit into one tick.
inline constexpr int kLowestAnimated = 250;
// With animation the start-up read raises an interval of at most this.
inline constexpr int kAtStartAnimated = 350;
// At this interval or below the animation timers are cut to kTimerCap.
inline constexpr int kCapAtOrBelow = 350;
inline constexpr std::int32_t kTimerCap = 15;
} // namespace interval_rules

namespace setting_range {
inline constexpr std::int32_t kAny = std::numeric_limits<std::int32_t>::min();
inline constexpr std::int32_t kAnyTop = std::numeric_limits<std::int32_t>::max();
} // namespace setting_range

// Ranges: the interval within its spinner UpDown1 (a 16-bit timer interval
// of 0 would never tick); radii from the smallest of the radius list to the
// largest a tub can serve (a pipette of 56.4 mm would take the whole floor of
// 10000 mm²); volumes up to the largest whose text keeps fixed notation at six
// significant digits (its mm³ also fit 32 bits); decimal places as far as the
// number conversion goes; the animation timers within their spinners; the
// magnification in percent (0 the screen's own) up to the largest offered
// (platform/DisplayScale.h).
inline constexpr std::array<SettingEntry, 16> kSettings = {{
    {SettingKey::Timer, u"Timer", 150, false, interval_rules::kLowest, interval_rules::kHighest},
    {SettingKey::RS1, u"RS1", 50, false, 5, 56},
    {SettingKey::RS2, u"RS2", 45, false, 5, 56},
    {SettingKey::V1, u"V1", 1000, false, 0, 999999},
    {SettingKey::V2, u"V2", 0, false, 0, 999999},
    {SettingKey::Gitter, u"Gitter", 1, true, setting_range::kAny, setting_range::kAnyTop},
    {SettingKey::SchwarzAufWeiss, u"Schwarz auf Weiß", 0, true, setting_range::kAny,
     setting_range::kAnyTop},
    {SettingKey::GefaessStruktur, u"Gefäßstruktur", 0, true, setting_range::kAny,
     setting_range::kAnyTop},
    {SettingKey::LichtVonVorne, u"Licht von Vorne", 0, true, setting_range::kAny,
     setting_range::kAnyTop},
    {SettingKey::Animation, u"Animation", 1, true, setting_range::kAny, setting_range::kAnyTop},
    {SettingKey::Nachkommastellen, u"Nachkommastellen", 2, false, 0, 18},
    {SettingKey::DeckelFlugTimer, u"Deckel-Flugtimer", 30, false, 5, 50},
    {SettingKey::StechheberTauschTimer, u"Stechheber-Tauschtimer", 30, false, 5, 50},
    {SettingKey::DeckelAufloesTimer, u"Deckel-Auflöstimer", 30, false, 5, 50},
    {SettingKey::GGKonstante, u"GGKonstante", 0, true, setting_range::kAny, setting_range::kAnyTop},
    {SettingKey::Vergroesserung, u"Vergroesserung", 0, false, 0, 200, kDisplaySectionName},
}};

constexpr const SettingEntry& Setting(SettingKey key) {
    return kSettings[static_cast<std::size_t>(key)];
}

constexpr std::int32_t SettingDefault(SettingKey key) {
    return Setting(key).fallback;
}

constexpr bool SettingsTableInKeyOrder() {
    for (std::size_t i = 0; i < kSettings.size(); ++i) {
        if (static_cast<std::size_t>(kSettings[i].key) != i)
            return false;
    }
    return true;
}
static_assert(SettingsTableInKeyOrder());

} // namespace lumtaris
