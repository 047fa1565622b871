// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "simulation/run/RunControl.h"
#include "simulation/run/RunPorts.h"
#include "texts/engine/EngineText.h"

#include <array>
#include <string_view>

namespace lumtaris {

// Entries of WievielSchritte_LB; every showing of the dialog selects "5".
inline constexpr std::array<std::string_view, 17> kFurtherStepsEntries{
    "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "15", "20", "25", "30", "40", "50", "100"};
inline constexpr int kPreselectedStepsEntry = 4;

inline constexpr EngineString kStepLimitMessage{"run.step-limit"};

// What the continuation dialog TForm5 does; its handlers of the same names
// call these methods. The button that closed the dialog is its answer.
class ContinuationControl {
public:
    ContinuationControl(RunControl& run, ContinuationDialogPort& dialog);

    // The answer of the dialog's last showing; "ABBRECHEN" until a button
    // has closed it.
    ContinuationChoice Choice() const { return choice_; }

    void FormActivate();
    void WievielSchritte_LBExit();
    void Neu_BtClick();     // "NEU STARTEN"
    void Weiter_BtClick();  // "WEITERFÜHREN": extend the ended run and replay it
    void Abbruch_BtClick(); // "ABBRECHEN"

private:
    void TakeSelectedSteps();
    // The button that closes the dialog: its answer, kept with the run too.
    void answer(ContinuationChoice choice);

    RunControl& run_;
    ContinuationDialogPort& dialog_;
    ContinuationChoice choice_ = ContinuationChoice::Abbrechen;
};

} // namespace lumtaris
