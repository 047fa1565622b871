// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace lumtaris {

// When the focused control of a form is disabled or hidden, the form itself
// keeps the focus: no other control receives it. Qt would move the focus on
// along the tab chain, into a control the user never entered, whose exit
// check would then run at the user's next click elsewhere. (A control hidden
// with its page is no such control: it may still be left by Tab.)
//
// Call from the window's focusNextPrevChild, through which Qt makes that
// move: true when the move was such a one and the window now holds the focus
// itself (it keeps it when it is activated again); false for a move the
// window should make as usual (Tab, Shift+Tab).
bool KeepFocusWithForm(QWidget& window);

} // namespace lumtaris
