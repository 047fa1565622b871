#pragma once

#include "results/ValueTable.h"

#include <QWidget>

#include <memory>

class QToolButton;

namespace lumtaris {

// Page 3 of the main window, "Diagramm und Tabelle" (TabSheet3): the diagram
// picture Image1, the value table beside it and the save button
// DiagAlsBMP_SB.
class DiagramPage : public QWidget {
    Q_OBJECT
public:
    explicit DiagramPage(QWidget* parent = nullptr);
    ~DiagramPage() override;

    ValueTable& Table() { return *table_; }
    QToolButton* DiagAlsBMP_SB;

private:
    ValueTable* table_;
};

} // namespace lumtaris
