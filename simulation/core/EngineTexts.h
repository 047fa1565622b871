// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace lumtaris {

// Every text the engine hands to a front end (German, UTF-8), in one place.
// The blanks belong to the texts: the readouts, the scene and the diagram
// write each over the longer one before it, or line them up in a fixed-pitch
// face. "%1" stands for the one value a text takes (FillIn).
namespace texts {

// A conversion of an input text failed (the platform's error box).
inline constexpr std::string_view kNotAnInteger = "'%1' ist kein gültiger Integerwert";
inline constexpr std::string_view kNotAReal = "'%1' ist kein gültiger Gleitkommawert";

// The plausibility check of a run's parameters (an information box).
inline constexpr std::string_view kIdenticalParameters =
    "Alle Parameter sind identisch. Das Gleichgewicht ist schon vor dem Start erreicht. "
    "Ändern Sie mindestens einen Parameter!";
inline constexpr std::string_view kNoLiquid =
    "Keine Flüssigkeit zum Umfüllen vorhanden. Beide Wannen sind leer. "
    "Ändern Sie mindestens einen Parameter!";

// What a volume input answers when its text is refused.
inline constexpr std::string_view kVolumeNotANumber =
    "Nur Zahlenwert zwischen 0 und 1000 als Eingabe erlaubt !";
inline constexpr std::string_view kVolumeMissing =
    "Bitte Wannenvolumen zwischen 0 und 1000 ml eingeben!";
inline constexpr std::string_view kVolumeOutOfRange = "Wannenvolumen nur zwischen 0 und 1000 ml!";

// The phase readout of the first page ("momentaner Prozessschritt").
inline constexpr std::string_view kPhaseDipped = "  Eintauchen";
inline constexpr std::string_view kPhaseLifted = " Nach Anheben";
inline constexpr std::string_view kPhaseEmptied = " Nach Umfüllen";
inline constexpr std::string_view kPhaseEquilibrium = " GG erreicht !";
inline constexpr std::string_view kPhaseStart = "Startsituation";
inline constexpr std::string_view kPhaseNoEquilibrium = " kein GG !";
inline constexpr std::string_view kParameterQuery = "Parameter ?";
// "Schritte bis Gleichgewicht" of a run that does not settle.
inline constexpr std::string_view kNoEquilibriumStep = "---";

// The diagram's banner at the end of a run.
inline constexpr std::string_view kEquilibriumBanner = "Gleichgewicht erreicht ";
inline constexpr std::string_view kNoEquilibriumBanner = "kein Gleichgewicht bis Schritt %1";

// The run buttons and the questions of run control.
inline constexpr std::string_view kAutomatikStopped = "Automatik alle %1 ms";
inline constexpr std::string_view kAutomatikRunning = "Stopp (T = %1 ms)";
inline constexpr std::string_view kAbortQuestion = "Simulationsdurchlauf wirklich abbrechen ?";
// The continuation dialog refuses a total beyond the step bound.
inline constexpr std::string_view kStepLimitMessage = "Bei 1000 ist Schluss - Ungläubiger !!!";

// The captions over the scene picture.
inline constexpr std::string_view kSceneDipped = "      Eintauchen     ";
inline constexpr std::string_view kSceneLifted = "     Nach Anheben    ";
inline constexpr std::string_view kSceneSwapped = "     und Vertauschen  ";
inline constexpr std::string_view kSceneEmptied = "    Nach Umfüllen    ";
inline constexpr std::string_view kSceneStart = "    Startsituation   ";
inline constexpr std::string_view kSceneStep = "     Schritt-Nr.:%1  ";
inline constexpr std::string_view kSceneV1 = "V1 =";
inline constexpr std::string_view kSceneV2 = "V2 =";
inline constexpr std::string_view kSceneVolume = "%1 ml";
inline constexpr std::string_view kSceneVS1 = "VS1 = %1 ml";
inline constexpr std::string_view kSceneVS2 = "VS2 = %1 ml";
inline constexpr std::string_view kSceneRadius = "Radius = %1 mm";

// The page offers the disturbance only where run control takes it; this is
// for a request that comes all the same (a key pressed as the run moved on).
inline constexpr std::string_view kDisturbanceRefused =
    "Die Störung ist nur möglich, während der Versuch im Gleichgewicht steht.";

// The ready-made parameter sets ("Grundtypen"), named by how the volumes run.
inline constexpr std::string_view kSetConverging = "konvergierend";
inline constexpr std::string_view kSetMerging = "zusammenlaufend";
inline constexpr std::string_view kSetCrossing = "kreuzend";
inline constexpr std::string_view kSetOscillating = "oszillierend";
inline constexpr std::string_view kSetDiverging = "divergierend";

} // namespace texts

// `pattern` with its "%1" replaced by `value`, into `text` (over the storage
// it has).
inline void FillInto(std::string& text, std::string_view pattern, std::string_view value) {
    const std::size_t at = pattern.find("%1");
    text.assign(pattern.substr(0, at));
    if (at == std::string_view::npos)
        return;
    text += value;
    text += pattern.substr(at + 2);
}

inline std::string FillIn(std::string_view pattern, std::string_view value) {
    std::string text;
    FillInto(text, pattern, value);
    return text;
}

} // namespace lumtaris
