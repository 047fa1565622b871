#pragma once

#include <QWidget>

class QToolButton;

namespace lumtaris {

// Page 2 of the main window, "Lumtaris-Simulation" (TabSheet2): the scene
// picture Image2 with the hidden pictures of the scene drawing, and the
// save button SpeedButton1.
class SimulationPage : public QWidget {
    Q_OBJECT
public:
    explicit SimulationPage(QWidget* parent = nullptr);

    QToolButton* SpeedButton1;
};

} // namespace lumtaris
