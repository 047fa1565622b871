// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lessons/RunSession.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstddef>
#include <vector>

class QPagedPaintDevice;
class QWidget;

namespace lumtaris {

class PictureSaveDialog;
class WindowPrintDialog;

// The lab report ("Protokoll") of the current run, German, A4 portrait:
// title, date and time, parameters, result, the diagram and the whole value
// table, with the header of the table and "Seite n von m" on every page.
// Text is written as text. The diagram is drawn for paper, whatever the
// screen shows: lines on white, V1 solid and V2 dashed, so that a greyscale
// copy still tells them apart.
//
// Entry points for the main window:
//   "Protokoll als &PDF speichern …" -> SaveReportPdf(window, SaveDialog3, data)
//   "Protokoll &drucken …"           -> PrintReport(window, PrintDialog2, data)

struct ReportData {
    EndedRun run;       // parameters, decimals and the steps done so far
    bool ended = false; // the run stands at its end
    QDateTime made;
    bool forecast = false; // the predicted equilibrium in the diagram (GGKonstante)
};

// The texts of the report's parameter and result sections, one line each.
QStringList ReportParameterLines(const ReportData& data);
QStringList ReportResultLines(const ReportData& data);

// Where the table's rows fall: rows [first[p], first[p + 1]) on page p. Row 0
// is step 0. The page size is in points.
struct ReportPages {
    std::vector<std::size_t> first; // one entry per page, and the row count last
    std::size_t pageCount() const { return first.size() - 1; }
};
ReportPages LayOutReport(const ReportData& data, QSizeF contentPoints);

// Paints the report onto `device`, whose page layout is already set, one
// page after the other. False when the device refused the painter.
bool PaintReport(QPagedPaintDevice& device, const ReportData& data);
// The report as a PDF file's bytes (A4 portrait).
QByteArray ReportPdf(const ReportData& data);

inline constexpr QStringView kPdfExtension = u".pdf";

// The whole of the save command: run the dialog (which asks before it names
// an existing file); a name that the extension turned into that of another
// existing file is asked about again; then the file is written whole. A file
// that cannot be written is reported in the error box and an old file stays
// as it was. True when a file was written.
bool SaveReportPdf(QWidget* parent, PictureSaveDialog& dialog, const ReportData& data);

// The whole of the print command: the print dialog, then the report on the
// chosen printer. True when it was printed.
bool PrintReport(QWidget* parent, WindowPrintDialog& dialog, const ReportData& data);

} // namespace lumtaris
