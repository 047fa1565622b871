// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace lumtaris {

// Where a file shipped with the program (such as the help) is found, first
// match wins: next to the executable, in ../share/lumtaris/ beside the
// executable's folder (where `cmake --install` and the Debian package put
// it), and in the program's own resources (":/name"). An installed copy thus
// replaces the built-in one. Empty when there is none. `programFolder`
// defaults to the folder of the running executable.
QString FindDataFile(const QString& name, const QString& programFolder = QString());

} // namespace lumtaris
