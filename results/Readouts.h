// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/ProgramOptions.h"
#include "simulation/core/Real48.h"
#include "simulation/core/SimulationState.h"
#include "simulation/run/RunDisplay.h"

#include <QString>

#include <cstdint>
#include <optional>

class QLabel;
class QWidget;

namespace lumtaris {

// The caption texts of the seven big readouts, as the engine makes them
// (DisplayTexts.h). std::nullopt means "leave the caption as it is": the
// fields only ever pad with leading blanks and never cut, so a text that does
// not fit is not written at all.

// A volume (mm³) as VolumeText padded with leading blanks to D + 5
// characters, D = decimals; with a fixed-pitch face this right-aligns the
// numbers. At most four blanks are added.
std::optional<QString> LabelField(Real48 volume, std::int32_t decimals);
// A pipette readout: empty ("    0", "   0,0", "   0,00") while the run
// stands at step 0, whatever the pipette field still holds; otherwise the
// LabelField of the content. At step 0 with decimals outside 0..2: nullopt.
std::optional<QString> PipetteField(Real48 content, std::int32_t stepNo, std::int32_t decimals);
// A step number three characters wide ("  7", " 42", "100"); nullopt from
// 1000 on (and for negative numbers, which would not fit either).
std::optional<QString> StepNumberField(std::int32_t number);
// Phase texts: 1 "  Eintauchen", 2 " Nach Anheben", 3 " Nach Umfüllen",
// 4 " GG erreicht !", 5 "Startsituation", 6 " kein GG !" (the run ended at
// its last step without equilibrium); any other code: nullopt.
std::optional<QString> PhaseText(PhaseCode code);
QString ParameterQueryText(); // "Parameter ?"
// GGbei_Lb after a preparation whose run ends at the step limit unsettled.
QString NoEquilibriumStepText(); // "---"

// The seven readouts of the first page with the black rectangles behind
// them (Shape1 to Shape7), created as children of `page` at their fixed
// places. The labels are named after their roles (V1_Lb, V2_Lb, S1_Lb, S2_Lb,
// AktionNr_Lb, GGbei_Lb, Aktion_Lb) so that tests and the main window find
// them by object name.
//
// The main window copies the engine's record into them (Show); the other
// entry points show one readout from the run record and the options, each
// reading what it shows at the moment of the call and keeping nothing:
//   ShowV1/ShowV2      the volumes
//   ShowVS1/ShowVS2    the pipettes
//   ShowStepNo         the step
//   ShowPlannedSteps   the planned steps ("---" when that run does not reach
//                      equilibrium)
//   ShowPhase(code)    the phase text (1..6)
//   ShowParameterQuery "Parameter ?"
class ReadoutPanel {
public:
    explicit ReadoutPanel(QWidget* page);

    // The seven texts of the record; a label is written where its text changed.
    void Show(const ReadoutTexts& texts);

    void ShowV1(const SimulationState& state, const ProgramOptions& options);
    void ShowV2(const SimulationState& state, const ProgramOptions& options);
    void ShowVS1(const SimulationState& state, const ProgramOptions& options);
    void ShowVS2(const SimulationState& state, const ProgramOptions& options);
    void ShowStepNo(const SimulationState& state);
    void ShowPlannedSteps(const SimulationState& state);
    void ShowPhase(PhaseCode code);
    void ShowParameterQuery();

    QLabel* V1_Lb() const { return v1_; }
    QLabel* V2_Lb() const { return v2_; }
    QLabel* S1_Lb() const { return s1_; }
    QLabel* S2_Lb() const { return s2_; }
    QLabel* AktionNr_Lb() const { return aktionNr_; }
    QLabel* GGbei_Lb() const { return gGbei_; }
    QLabel* Aktion_Lb() const { return aktion_; }

private:
    QLabel* v1_;
    QLabel* v2_;
    QLabel* s1_;
    QLabel* s2_;
    QLabel* aktionNr_;
    QLabel* gGbei_;
    QLabel* aktion_;
};

} // namespace lumtaris
