#pragma once

#include <cstdint>

namespace lumtaris {

// The options held in memory while the program runs (file keys in brackets).
struct ProgramOptions {
    std::int32_t Nachkommastellen = 2;    // "Nachkommastellen"
    bool Gitter = true;                   // "Gitter"
    bool SchwarzAufWeiss = false;         // "Schwarz auf Weiß"
    bool GefaessStruktur = false;         // "Gefäßstruktur"
    bool LichtVonVorne = false;           // "Licht von Vorne"
    bool Animation = true;                // "Animation"
    std::int32_t DeckelFlugTimer = 30;    // "Deckel-Flugtimer", ms
    std::int32_t StechheberTauschTimer = 30; // "Stechheber-Tauschtimer", ms
    std::int32_t DeckelAufloesTimer = 30; // "Deckel-Auflöstimer", ms
};

} // namespace lumtaris
