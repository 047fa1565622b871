// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QStyle>

#include <functional>

namespace lumtaris {

// The style's standard icon `glyph`, read from its pictures only when it is
// first drawn or measured. Qt reads and decodes every size of a standard
// icon as soon as it is asked for, which costs the program's start a
// noticeable part of its time for buttons in windows not yet shown.
// Drawn, it looks exactly as style->standardIcon(glyph) does.
QIcon StandardIconOnFirstUse(QStyle* style, QStyle::StandardPixmap glyph);

// The icon `make` returns, made when it is first drawn or measured; `make`
// runs once. The icon must not be null.
QIcon IconOnFirstUse(std::function<QIcon()> make);

} // namespace lumtaris
