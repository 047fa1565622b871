// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/SimulationPage.h"

#include "mainwindow/SaveButton.h"
#include "scene/SceneWidget.h"

#include <QToolButton>

namespace lumtaris {

SimulationPage::SimulationPage(Scene& scene, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TabSheet2"));
    Image2 = new SceneWidget(scene, this);
    Image2->move(0, 0);
    // Made after Image2, which starts at the page's top-left corner: the button is raised only
    // above siblings that exist by then.
    SpeedButton1 = MakeSaveButton(this, "SpeedButton1");
}

} // namespace lumtaris
