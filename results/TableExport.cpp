// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/TableExport.h"

#include "platform/FileWrite.h"
#include "platform/MessageBox.h"
#include "results/Export.h"

#include <optional>

namespace lumtaris {

void WriteTableFile(const std::string& text, const QString& fileName) {
    WriteWholeFile(fileName, QByteArrayView(text.data(), qsizetype(text.size())));
}

bool SaveRunTable(QWidget* parent, PictureSaveDialog& dialog, const std::vector<StepRecord>& steps,
                  std::int32_t decimals) {
    const std::optional<QString> fileName = ChooseSaveName(parent, dialog, kCsvExtension);
    if (!fileName)
        return false;
    // Formatted once the dialog has closed: an automatic run goes on
    // behind it, and the file holds the steps done by then.
    return RunGuarded(parent, [&] { WriteTableFile(RunTableText(steps, decimals), *fileName); });
}

} // namespace lumtaris
