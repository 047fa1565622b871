// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/ProgramOptions.h"
#include "simulation/core/RunTable.h"
#include "simulation/core/SimulationState.h"
#include "texts/engine/EngineText.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lumtaris {

// How the visible run came to an end.
enum class RunEnding {
    Equilibrium,       // the equilibrium test passed
    NoEquilibrium,     // the run's last step came without it
    ContinuationBlock, // the steps the continuation dialog added are done
};

// What has just happened in the run (RunDisplay::happened). The record holds
// all that a front end shows; this says what changed, so that a front end
// whose pictures are their own record (the desktop's diagram, table and
// scene keep no history) adds just that, in the run's order.
enum class RunHappening : std::uint8_t {
    StartShown, // the start situation is set from the inputs: readouts
    RunPlanned, // the silent run has laid the run out anew: planned steps, table, diagram, scene
    RunStarted, // a prepared run begins its first phase: table, diagram, scene anew
    StartUpRunReady, // the program's start has prepared its run: table, diagram
    PhaseDone, // phase state.Phase of step StepNo is done: readouts, table row (3), diagram, scene
    DisturbanceApplied, // the disturbance recorded at StepNo was poured: its row, jump, readouts,
                        // scene
    RunEnded,           // `ending` says how: banner, phase readout; the run is one of the session's
    ParametersRefused,  // ParameterFault refused the inputs: "Parameter ?"
    VolumeTaken,        // an accepted volume input: its tub's and its pipette's readouts
    RadiusTaken,        // an accepted radius input: its pipette's readout
    InputsEnabled,      // buttons.inputsEnabled changed
    AbortEnabled,       // buttons.abortEnabled changed
    AutomatikCaption,   // buttons.automatikCaption changed
    AnimationIntervalsChanged, // the options' three animation intervals were held to 15 ms
    // A continuation or a disturbance replays thousands of phases in a second,
    // far more than a screen shows. Between ReplayBegins and ReplayEnds a front
    // end may hold back pictures that are a function of the state (the scene):
    // at ReplayFrame it draws those it shows, at ReplayEnds all of them.
    ReplayBegins,
    ReplayFrame,
    ReplayEnds,
};

// The seven readouts of the first page, as it shows them: the volumes
// padded with leading blanks for a fixed-pitch face, the pipettes empty at
// step 0, "---" for a run that does not settle. A readout whose text would
// not fit keeps the one it had.
struct ReadoutTexts {
    std::string v1, v2;   // V1_Lb, V2_Lb
    std::string vs1, vs2; // S1_Lb, S2_Lb
    std::string step;     // AktionNr_Lb, "Schritt-Nr."
    std::string planned;  // GGbei_Lb, "Schritte bis Gleichgewicht"
    std::string phase;    // Aktion_Lb, "momentaner Prozessschritt"
};

// Where a caption stands over the scene; each front end has its own
// places for them (the desktop's pixels are in scene/).
enum class CaptionPlace : std::uint8_t {
    Title,        // the phase: "Eintauchen", "Nach Umfüllen"
    StartTitle,   // "Startsituation"
    SwapTitle,    // "Nach Anheben" ...
    SwapSubtitle, // ... "und Vertauschen", below it
    Step,         // "Schritt-Nr.:"
    Tub1Label,    // "V1 =", left, above the tub's volume
    Tub1Volume,
    Tub2Label, // "V2 =", right
    Tub2Volume,
    TopLeft, // above the left tub: VS2 or a radius
    TopRight,
};

enum class CaptionColour { Black, Fuchsia, Lime, Red };

// One text over the scene, opaque on white; its blanks belong to it (each
// covers the longer caption written before it at its place).
struct SceneCaption {
    CaptionColour colour;
    CaptionPlace place;
    std::string text;
};

// What the scene's last picture says.
struct SceneTexts {
    // While the run is halted the picture is the start's, with these texts
    // drawn in it, in their order.
    std::vector<SceneCaption> start;
    // Written over the picture after it, in their order: the captions of a
    // phase (none for the picture of a layout).
    std::vector<SceneCaption> phase;
};

// The run buttons: Einzelschritt is always usable.
struct RunButtons {
    // V1_Me, V2_Me, RS1_Cb, RS2_Cb and the menus "&Setup" and "&Info".
    bool inputsEnabled = true;
    bool abortEnabled = false; // Abbruch_Bt
    std::string automatikCaption;
};

// All that a front end shows of the run, made by the engine after every
// change and handed over with RunPorts::Changed: a plain record, so that
// each front end copies it into its widgets or its page and writes none of
// it again. Texts are UTF-8.
struct RunDisplay {
    RunHappening happened = RunHappening::StartShown;
    RunEnding ending = RunEnding::Equilibrium; // RunEnded
    ReadoutTexts readouts;
    // The diagram's banner at the run's end; empty from each layout on.
    std::string banner;
    SceneTexts scene;
    RunButtons buttons;
    // The value table: laid out anew at this notice (its rows then start
    // with step 0), and the rows this notice added (a step done, a
    // disturbance poured).
    bool tableAnew = false;
    std::vector<StepRecord> rowsAdded;
    // The question "Abbruch / Zurücksetzen" asks before it aborts.
    std::string_view abortQuestion = EngineText("run.abort-question");
    // The run record and the options right after what happened, for the
    // pictures that are drawn to scale.
    SimulationState state;
    ProgramOptions options;
};

} // namespace lumtaris
