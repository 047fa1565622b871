// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/ProgramOptions.h"
#include "simulation/core/SimulationState.h"

#include <QString>

class QLabel;
class QWidget;

namespace lumtaris {

// "Q = V2 / V1 = 1,23" for the tubs of `state` ("—" while V1 is 0).
QString QuotientText(const SimulationState& state);
// "K = 1,23" for the radii of `state`.
QString ConstantText(const SimulationState& state);

// The line below the readouts of the first page: Q of the step the run
// stands at, beside K, while the option GGKonstante is on; at a run's end
// that the prediction misses a line below tells both ends. Its labels
// (Q_Lb, K_Lb) are made when the line is first shown.
//
// Show follows the tub readouts: after each phase, ResetToStart and
// whatever else shows V1 or V2. While the pipettes are lifted (phase 2) the
// tubs hold less than the step's amounts, so Q keeps the value of the step.
class QuotientLine {
public:
    explicit QuotientLine(QWidget* page) : page_(page) {}

    void Show(const SimulationState& state, const ProgramOptions& options);

    QLabel* Q_Lb() const { return q_; } // null until first shown
    QLabel* K_Lb() const { return k_; }
    // Below them, at the run's end where the prediction misses it: the
    // predicted and the reached end side by side (ForecastEndCaption).
    QLabel* GGEnde_Lb() const { return end_; }

private:
    void makeLabels();

    QWidget* page_;
    QLabel* q_ = nullptr;
    QLabel* k_ = nullptr;
    QLabel* end_ = nullptr;
};

} // namespace lumtaris
