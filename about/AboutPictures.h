// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>

#include <vector>

namespace lumtaris {

// The pictures stored with the splash and information windows, drawn when
// the windows are created.

inline constexpr QSize kSplashPictureSize{491, 491};
inline constexpr QSize kInfoPictureSize{400, 328};

// The title "Lumtaris" in green three-dimensional letters on a blue gradient,
// reduced pictures of the three pages of the main window and a subtitle.
// `pages` are pictures of the three pages (any size); a missing or null one
// is replaced by a drawn miniature of that page.
QImage MakeSplashPicture(const std::vector<QImage>& pages = {});

// Title, subtitle, credits and two logos on white. The band where the
// version label lies over the picture (picture rows 106 to 134) is left free.
QImage MakeInfoPicture();

// The miniature drawn for page 1, 2 or 3 when no picture of it is given.
QImage MakePageMiniature(int page);

} // namespace lumtaris
