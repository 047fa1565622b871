#include "mainwindow/DiagramPage.h"

#include "mainwindow/SaveButton.h"

namespace lumtaris {

DiagramPage::DiagramPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TabSheet3"));
    table_ = new ValueTable(this);
    DiagAlsBMP_SB = MakeSaveButton(this, "DiagAlsBMP_SB");
}

DiagramPage::~DiagramPage() = default;

} // namespace lumtaris
