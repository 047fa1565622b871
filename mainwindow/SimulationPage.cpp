#include "mainwindow/SimulationPage.h"

#include "mainwindow/SaveButton.h"

namespace lumtaris {

SimulationPage::SimulationPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TabSheet2"));
    SpeedButton1 = MakeSaveButton(this, "SpeedButton1");
}

} // namespace lumtaris
