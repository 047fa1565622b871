// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

class QToolButton;

namespace lumtaris {

class Scene;
class SceneWidget;

// Page 2 of the main window, "Lumtaris-Simulation" (TabSheet2): the scene
// picture Image2 and the save button SpeedButton1. The hidden pictures of
// the scene drawing (Image3 to Image5) are bitmaps of the scene itself.
class SimulationPage : public QWidget {
    Q_OBJECT
public:
    SimulationPage(Scene& scene, QWidget* parent = nullptr);

    SceneWidget* Image2;
    QToolButton* SpeedButton1;
};

} // namespace lumtaris
