// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "results/ValueTable.h"

#include <QWidget>

class QToolButton;

namespace lumtaris {

class Diagram;
class ImageView;

// Page 3 of the main window, "Diagramm und Tabelle" (TabSheet3): the diagram
// picture Image1, the value table beside it and the save button
// DiagAlsBMP_SB.
class DiagramPage : public QWidget {
    Q_OBJECT
public:
    DiagramPage(Diagram& diagram, QWidget* parent = nullptr);

    ValueTable& Table() { return *table_; }
    ImageView* Image1;
    QToolButton* DiagAlsBMP_SB;
    QToolButton* TabelleAlsCSV_SB; // beside it: the value table as a CSV file

protected:
    void showEvent(QShowEvent* event) override;

private:
    ValueTable* table_;
};

} // namespace lumtaris
