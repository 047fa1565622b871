// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DataFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace lumtaris {

// Candidates are tried in order and the first that is a regular file is returned, so a folder of
// that name is passed over.
QString FindDataFile(const QString& name, const QString& programFolder) {
    const QString folder =
        programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder;
    // QDir takes an empty path as the current directory, so without a folder the search goes
    // straight to the resources.
    if (!folder.isEmpty()) {
        const QDir dir(folder);
        // Cleaned before the check: "bin/.." does not resolve when "bin" is missing.
        for (const QString& candidate :
             {dir.filePath(name), dir.filePath(QStringLiteral("../share/lumtaris/") + name)}) {
            const QString path = QDir::cleanPath(candidate);
            if (QFileInfo(path).isFile())
                return path;
        }
    }
    const QString builtIn = QStringLiteral(":/") + name;
    if (QFileInfo(builtIn).isFile())
        return builtIn;
    return {};
}

} // namespace lumtaris
