// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "results/QuotientLine.h"
#include "results/Readouts.h"

#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;

namespace lumtaris {

class ComboBox;

// Page 1 of the main window, "Grunddaten-Eingabe" (TabSheet1): the four
// parameter inputs with their labels and the seven big readouts.
class GrunddatenPage : public QWidget {
    Q_OBJECT
public:
    explicit GrunddatenPage(QWidget* parent = nullptr);
    ~GrunddatenPage() override;

    QLineEdit* V1_Me;
    QLineEdit* V2_Me;
    ComboBox* RS1_Cb;
    ComboBox* RS2_Cb;

    ReadoutPanel& Readouts() { return *readouts_; }
    QuotientLine& Quotient() { return quotient_; }

private:
    std::unique_ptr<ReadoutPanel> readouts_;
    QuotientLine quotient_{this};
};

} // namespace lumtaris
