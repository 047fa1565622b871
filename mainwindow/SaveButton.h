// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QToolButton;
class QWidget;

namespace lumtaris {

// The small speed button with the save glyph at the bottom left of the
// scene and diagram pages; it takes no focus, as a speed button never does.
QToolButton* MakeSaveButton(QWidget* page, const char* name);
// Its neighbour on the diagram page, of the same kind, saving the value table.
QToolButton* MakeTableSaveButton(QWidget* page, const char* name);

} // namespace lumtaris
