// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FocusKeeping.h"

#include <QWidget>

namespace lumtaris {

bool KeepFocusWithForm(QWidget& window) {
    QWidget* focused = window.focusWidget();
    // A control on a page in the background may hold the focus (a rejected
    // input takes it back there) and be left by Tab: only a control hidden
    // itself counts here. Disabled, it can no longer be left by a key.
    if (!focused || focused == &window || (focused->isEnabled() && !focused->isHidden()))
        return false;
    // The window, not "no widget": a window without a focus widget would hand
    // the focus to the first control of its chain when it is next activated.
    window.setFocus(Qt::OtherFocusReason);
    return true;
}

} // namespace lumtaris
