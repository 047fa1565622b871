// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "simulation/core/RunTable.h"

#include <QDialog>

#include <cstdint>
#include <optional>

class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace lumtaris {

// "Störung des Gleichgewichts": which tub gets how many whole ml at the
// equilibrium the run has reached. OK is the default button; "Abbrechen",
// Escape and the close box leave the run as it is.
class DisturbanceDialog : public QDialog {
    Q_OBJECT
public:
    explicit DisturbanceDialog(QWidget* parent = nullptr);

    // Shows the dialog modally. heldMl1, heldMl2: the whole ml in each tub,
    // the most that can be taken out of it. The choice, or none when the
    // dialog was cancelled.
    std::optional<DisturbanceRequest> Ask(std::int32_t heldMl1, std::int32_t heldMl2);

    QRadioButton* Wanne1_Rb;
    QRadioButton* Wanne2_Rb;
    QSpinBox* Menge_SE;
    QLabel* Erklaerung_Lb;
    QPushButton* Ok_Bt;
    QPushButton* Abbrechen_Bt;

private:
    void TubChosen();
    void AmountChanged();

    std::int32_t heldMl_[2] = {0, 0};
};

} // namespace lumtaris
