// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/SaveButton.h"

#include "platform/LazyIcon.h"
#include "texts/desktop/DesktopText.h"

#include <QStyle>
#include <QToolButton>

namespace lumtaris {

// The button belongs to `page`, which deletes it; `page` must not be null, as its style supplies
// the icon.
QToolButton* MakeSaveButton(QWidget* page, const char* name) {
    auto* button = new QToolButton(page);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(5, 450, 25, 25);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    button->setToolTip(DesktopText("save.picture-hint"));
    button->setIcon(StandardIconOnFirstUse(page->style(), QStyle::SP_DialogSaveButton));
    // Stacks it above the children the page has so far; ones added later lie over it.
    button->raise();
    return button;
}

QToolButton* MakeTableSaveButton(QWidget* page, const char* name) {
    QToolButton* button = MakeSaveButton(page, name);
    // Keeps the 25 x 25 size: the first button covers x 5 to 29, so 2 pixels stay free.
    button->move(32, 450);
    button->setToolTip(DesktopText("save.table-hint"));
    button->setIcon(StandardIconOnFirstUse(page->style(), QStyle::SP_FileDialogDetailedView));
    return button;
}

} // namespace lumtaris
