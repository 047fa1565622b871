// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/DiagramPage.h"

#include "mainwindow/SaveButton.h"
#include "results/Diagram.h"
#include "results/ImageView.h"

#include <QToolButton>

namespace lumtaris {

DiagramPage::DiagramPage(Diagram& diagram, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TabSheet3"));
    Image1 = new ImageView([&diagram]() -> const QImage& { return diagram.Image1(); }, this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, Diagram::kWidth, Diagram::kHeight);
    diagram.setChangedCallback(
        [view = Image1, &diagram] { view->update(diagram.TakeChangedRect()); });
    table_ = new ValueTable(this);
    DiagAlsBMP_SB = MakeSaveButton(this, "DiagAlsBMP_SB");
    TabelleAlsCSV_SB = MakeTableSaveButton(this, "TabelleAlsCSV_SB");
}

// The table's grids cost the start a noticeable part of its time and are not
// seen before this page is.
void DiagramPage::showEvent(QShowEvent* event) {
    table_->EnsureGrids();
    QWidget::showEvent(event);
}

} // namespace lumtaris
