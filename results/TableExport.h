// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "simulation/core/RunTable.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

class QWidget;

namespace lumtaris {

class PictureSaveDialog;

// Saving the value table of the current run as a CSV file, in the format of
// lumtaris-tabelle (RunTableText): semicolons, decimal comma, the header and
// one line per step done so far, step 0 first.
//
// Entry point for the main window: "Tabelle als &CSV speichern …" and the
// button beside the diagram's BMP button ->
//   SaveRunTable(window, SaveDialog2, Run().StepsDone(), Nachkommastellen)

inline constexpr QStringView kCsvExtension = u".csv";

// Writes `text` as it is through WriteWholeFile (platform/FileWrite.h).
// Throws PlatformError naming the file when it cannot be created or written.
void WriteTableFile(const std::string& text, const QString& fileName);

// The whole of the command: run the dialog; store the CSV name back into it
// and write the table. A file that cannot be written is reported in the
// error box. True when a file was written.
bool SaveRunTable(QWidget* parent, PictureSaveDialog& dialog, const std::vector<StepRecord>& steps,
                  std::int32_t decimals);

} // namespace lumtaris
