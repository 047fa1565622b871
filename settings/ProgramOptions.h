// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/SettingsTable.h"

#include <cstdint>

namespace lumtaris {

// The options held in memory while the program runs (file keys in brackets).
// The defaults are those of the settings file's key table.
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
};

} // namespace lumtaris
