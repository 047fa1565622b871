// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringView>

#include <functional>
#include <memory>
#include <optional>

class QPagedPaintDevice;
class QPrinter;
class QWidget;

namespace lumtaris {

// Saving the shown picture as a BMP file and printing the main window.
//
// Entry points for the main window's handlers:
//   DiagAlsBMP_SBClick -> SaveShownPicture(window, SaveDialog1, picture)
//                         picture = Image1 of the diagram page, the scene's
//                         Image2 on the scene page, nullptr on any other page
//   Drucken1Click      -> PrintWindowImage(window, PrintDialog1, window, clientArea)
//                         clientArea = the window's area below the menu bar

// The file-name rule of every save: a chosen name that already ends in
// `extension` or `alsoKept` (".bmp" for ".BMP": case does not count) is kept
// as it is; any other gets `extension` in place of everything from the last
// full stop after the last path separator ('\\', '/' or a drive colon), or
// appended when there is no such full stop.
QString FileNameWithExtension(const QString& chosen, QStringView extension,
                              QStringView alsoKept = {});

inline constexpr QStringView kBmpExtension = u".BMP";

// Writes `picture` at its full size as a 24-bit BMP file through
// WriteWholeFile (platform/FileWrite.h), replacing an existing file of that
// name only once the new one is complete. Throws PlatformError naming the
// file when it cannot be created or written.
void WriteBmpFile(const QImage& picture, const QString& fileName);

// SaveDialog1: a file-save dialog without filter, default extension or title
// of its own, whose name field starts empty and afterwards shows the last
// name stored into it. Every save dialog asks before a chosen name of an
// existing file is taken ("Die Datei … existiert bereits. Soll sie
// überschrieben werden?", "&Nein" the default and Escape's answer, which
// goes back to the dialog), so that no save replaces a file unasked.
class PictureSaveDialog {
public:
    // What a save dialog of the lesson tools adds to SaveDialog1's plain one:
    // a filter such as "PDF-Dateien (*.pdf)" and an extension for a name
    // typed without one.
    struct Kind {
        QString nameFilter;
        QString defaultSuffix;
    };
    PictureSaveDialog() = default;
    explicit PictureSaveDialog(Kind kind) : kind_(std::move(kind)) {}

    // Test seam: while set, no dialog is shown; the seam receives the text of
    // the name field and returns the chosen name, or nullopt for "cancelled".
    using Seam = std::function<std::optional<QString>(const QString& nameField)>;
    static void setSeam(Seam seam);
    static void clearSeam();

    // The chosen name, or nullopt when the user cancelled.
    std::optional<QString> Execute(QWidget* parent);

    const QString& FileName() const { return fileName_; }
    void setFileName(const QString& name) { fileName_ = name; }

private:
    Kind kind_;
    QString fileName_;
};

// The name a save writes to: the dialog's choice under FileNameWithExtension,
// stored back into the dialog. Nullopt when the user cancelled, or when the
// extension made the name of an existing file and the user would not have it
// replaced ("… existiert bereits. Soll die Datei ersetzt werden?"): the dialog
// asked at most about the name it returned.
std::optional<QString> ChooseSaveName(QWidget* parent, PictureSaveDialog& dialog,
                                      QStringView extension, QStringView alsoKept = {});

// The whole of the save command: run the dialog; with a picture, store the
// BMP name back into the dialog and write the file. A file that cannot be
// written is reported in the error box and nothing else happens. True when
// a file was written.
bool SaveShownPicture(QWidget* parent, PictureSaveDialog& dialog, const QImage* picture);

// The printed size of a w x h image on a printable area of PW x PH printer
// pixels, keeping its proportions: w x PH / h wide if that is narrower than
// PW, else PW wide (divisions rounded to the nearest, halves to even).
QSize PrintedSize(QSize image, QSize printable);

// The error box's text for a printer that refused the job.
QString PrintRefusedMessage(const QPrinter& printer);

// PrintDialog1: the print dialog with the platform's default settings. The
// printer object lives with it, so the choices of one print are offered
// again at the next.
class WindowPrintDialog {
public:
    WindowPrintDialog();
    ~WindowPrintDialog();

    // Test seam: while set, no dialog is shown; the seam may set up the
    // printer (for instance a PDF file to print to) and returns whether the
    // print goes ahead.
    using Seam = std::function<bool(QPrinter& printer)>;
    static void setSeam(Seam seam);
    static void clearSeam();

    bool Execute(QWidget* parent); // false when cancelled
    // Kept from print to print, so that the chosen printer and its
    // settings are there again at the next print.
    QPrinter& printer();

private:
    std::unique_ptr<QPrinter> printer_;
};

// One print job on `printer`: `paint` paints the whole job on the device it
// is handed and returns false when the device refused it. Printing to a file
// (the print dialog's PDF file) is painted into a PDF in memory first, with
// the printer's page layout, resolution and title, and the file written
// through WriteWholeFile, so that a full disk or a file size limit
// keeps the old file and shows the error box like every other save. A printer
// that refuses the job is reported in the error box. True when printed.
bool PrintJob(QWidget* parent, QPrinter& printer,
              const std::function<bool(QPagedPaintDevice&)>& paint);

// The whole of the print command: run the dialog; title the job with the
// program's executable path; capture `area` of `source` (its whole area when
// `area` is null) as it is shown now; print it on one page at PrintedSize in
// the top-left corner of the printable area. A printer that refuses the job
// is reported in the error box. True when the page was printed.
bool PrintWindowImage(QWidget* parent, WindowPrintDialog& dialog, QWidget* source,
                      const QRect& area = QRect());

} // namespace lumtaris
