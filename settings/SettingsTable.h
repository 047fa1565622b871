// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "simulation/core/ParameterRanges.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

namespace lumtaris {

// The keys of the settings file, in the order in which they are read and
// written. One row of kSettings below and, for an option, one field of
// ProgramOptions make a setting: the read, the write, the take-over of the
// setup dialog's choices and the defaults all loop over the table. All but
// the last stand in the section "Setup"; the display's magnification has a
// section of its own, "Anzeige", since it belongs to the screen the program
// is shown on, not to the lesson.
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
    Sprache,
    Vergroesserung,
};

inline constexpr std::u16string_view kSetupSectionName = u"Setup";
inline constexpr std::u16string_view kDisplaySectionName = u"Anzeige";

// Defined with the table below, whose fallbacks are the defaults.
constexpr std::int32_t SettingDefault(SettingKey key);

// The options held in memory while the program runs (file keys in brackets).
struct ProgramOptions {
    std::int32_t Nachkommastellen =
        SettingDefault(SettingKey::Nachkommastellen);                        // "Nachkommastellen"
    bool Gitter = SettingDefault(SettingKey::Gitter) != 0;                   // "Gitter"
    bool SchwarzAufWeiss = SettingDefault(SettingKey::SchwarzAufWeiss) != 0; // "Schwarz auf Weiß"
    bool GefaessStruktur = SettingDefault(SettingKey::GefaessStruktur) != 0; // "Gefäßstruktur"
    bool LichtVonVorne = SettingDefault(SettingKey::LichtVonVorne) != 0;     // "Licht von Vorne"
    bool Animation = SettingDefault(SettingKey::Animation) != 0;             // "Animation"
    // Intervals of the scene animation timer in its three phases, ms.
    std::int32_t DeckelFlugTimer =
        SettingDefault(SettingKey::DeckelFlugTimer); // "Deckel-Flugtimer"
    std::int32_t StechheberTauschTimer =
        SettingDefault(SettingKey::StechheberTauschTimer); // "Stechheber-Tauschtimer"
    std::int32_t DeckelAufloesTimer =
        SettingDefault(SettingKey::DeckelAufloesTimer); // "Deckel-Auflöstimer"
    // The diagram and the first page show K, Q and the predicted equilibrium.
    bool GGKonstante = SettingDefault(SettingKey::GGKonstante) != 0; // "GGKonstante"
    // The language of the windows, a LanguageChoice; it applies at the next
    // start, when the windows are made with its texts.
    std::int32_t Sprache = SettingDefault(SettingKey::Sprache); // "Sprache"
};

// The values of "Sprache": the system's language (English for an English
// system, German for any other), German, English.
enum LanguageChoice : std::int32_t {
    kLanguageOfSystem = 0,
    kLanguageGerman = 1,
    kLanguageEnglish = 2,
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

struct SettingEntry {
    SettingKey key;
    std::u16string_view fileName; // the key as it stands in the file
    std::int32_t fallback;        // used when the file has no number for the key
    // A hand-edited number outside the range is read as the fallback, as a
    // text that is no number is: no value of the file can break the program
    // later. Boolean keys take every number (1 true, 0 false; any other
    // number reads as true).
    WholeRange range{std::numeric_limits<std::int32_t>::min(),
                     std::numeric_limits<std::int32_t>::max()};
    // The option the key holds while the program runs, a Boolean or a number;
    // neither for the interval, the parameters and the magnification, which
    // the main window holds.
    bool ProgramOptions::*flag = nullptr;
    std::int32_t ProgramOptions::*number = nullptr;
    std::u16string_view section = kSetupSectionName;

    constexpr bool boolean() const { return flag != nullptr; }
    constexpr bool option() const { return flag != nullptr || number != nullptr; }
};

// Ranges: the interval within its spinner UpDown1 (a 16-bit timer interval
// of 0 would never tick); radii and volumes as their inputs take them;
// decimal places as the setup dialog offers them, the most that the seven
// big readouts show whole at every magnification ("1000,00"; a third would
// be cut off, and the empty pipettes of step 0 are known for 0 to 2 only);
// the animation timers within their spinners; the language as the setup
// dialog offers it; the magnification in percent
// (0 the screen's own) up to the largest offered (platform/DisplayScale.h).
inline constexpr std::array<SettingEntry, 17> kSettings = {{
    {.key = SettingKey::Timer,
     .fileName = u"Timer",
     .fallback = 150,
     .range = {interval_rules::kLowest, interval_rules::kHighest}},
    {.key = SettingKey::RS1, .fileName = u"RS1", .fallback = 50, .range = kRadiusRangeMm},
    {.key = SettingKey::RS2, .fileName = u"RS2", .fallback = 45, .range = kRadiusRangeMm},
    {.key = SettingKey::V1, .fileName = u"V1", .fallback = 1000, .range = kVolumeRangeMl},
    {.key = SettingKey::V2, .fileName = u"V2", .fallback = 0, .range = kVolumeRangeMl},
    {.key = SettingKey::Gitter,
     .fileName = u"Gitter",
     .fallback = 1,
     .flag = &ProgramOptions::Gitter},
    {.key = SettingKey::SchwarzAufWeiss,
     .fileName = u"Schwarz auf Weiß",
     .fallback = 0,
     .flag = &ProgramOptions::SchwarzAufWeiss},
    {.key = SettingKey::GefaessStruktur,
     .fileName = u"Gefäßstruktur",
     .fallback = 0,
     .flag = &ProgramOptions::GefaessStruktur},
    {.key = SettingKey::LichtVonVorne,
     .fileName = u"Licht von Vorne",
     .fallback = 0,
     .flag = &ProgramOptions::LichtVonVorne},
    {.key = SettingKey::Animation,
     .fileName = u"Animation",
     .fallback = 1,
     .flag = &ProgramOptions::Animation},
    {.key = SettingKey::Nachkommastellen,
     .fileName = u"Nachkommastellen",
     .fallback = 2,
     .range = {0, 2},
     .number = &ProgramOptions::Nachkommastellen},
    {.key = SettingKey::DeckelFlugTimer,
     .fileName = u"Deckel-Flugtimer",
     .fallback = 30,
     .range = {5, 50},
     .number = &ProgramOptions::DeckelFlugTimer},
    {.key = SettingKey::StechheberTauschTimer,
     .fileName = u"Stechheber-Tauschtimer",
     .fallback = 30,
     .range = {5, 50},
     .number = &ProgramOptions::StechheberTauschTimer},
    {.key = SettingKey::DeckelAufloesTimer,
     .fileName = u"Deckel-Auflöstimer",
     .fallback = 30,
     .range = {5, 50},
     .number = &ProgramOptions::DeckelAufloesTimer},
    {.key = SettingKey::GGKonstante,
     .fileName = u"GGKonstante",
     .fallback = 0,
     .flag = &ProgramOptions::GGKonstante},
    {.key = SettingKey::Sprache,
     .fileName = u"Sprache",
     .fallback = kLanguageOfSystem,
     .range = {kLanguageOfSystem, kLanguageEnglish},
     .number = &ProgramOptions::Sprache},
    {.key = SettingKey::Vergroesserung,
     .fileName = u"Vergroesserung",
     .fallback = 0,
     .range = {0, 200},
     .section = kDisplaySectionName},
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
