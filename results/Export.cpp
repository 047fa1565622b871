// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/Export.h"

#include "platform/FileWrite.h"
#include "platform/MessageBox.h"
#include "platform/PlatformError.h"
#include "texts/desktop/DesktopText.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QPdfWriter>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QWidget>

namespace lumtaris {
namespace {

// One seam for the whole program, shared by each PictureSaveDialog: once set, it replaces the
// dialog in all of them until clearSeam empties it. An empty function tests false, which is how
// Execute tells that the real dialog is wanted.
PictureSaveDialog::Seam& saveSeam() {
    static PictureSaveDialog::Seam seam;
    return seam;
}

WindowPrintDialog::Seam& printSeam() {
    static WindowPrintDialog::Seam seam;
    return seam;
}

// numerator / denominator rounded to the nearest integer, halves to even;
// both positive.
int divideNearest(long long numerator, long long denominator) {
    long long quotient = numerator / denominator;
    const long long twiceRest = 2 * (numerator % denominator);
    // The doubled remainder is compared with the denominator, so no fractions are needed: 5 / 2 is
    // a tie on the even 2 and stays 2, while 7 / 2 is a tie on the odd 3 and becomes 4.
    if (twiceRest > denominator || (twiceRest == denominator && quotient % 2 != 0))
        ++quotient;
    return static_cast<int>(quotient);
}

} // namespace

QString PrintRefusedMessage(const QPrinter& printer) {
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        return FileCreateMessage(printer.outputFileName());
    return DesktopText("save.print-refused");
}

// Both extensions are given with their full stop, since the name's own part is compared from its
// full stop on. With ".bmp", "plot.v2" becomes "plot.bmp" and "plot.BMP" stays as typed. In
// "runs.1/plot" the scan stops at the separator, so the folder's full stop is left alone and the
// result is "runs.1/plot.bmp".
QString FileNameWithExtension(const QString& chosen, QStringView extension, QStringView alsoKept) {
    // Where the name's own extension starts: its last full stop after the
    // last path separator, or its end.
    qsizetype stem = chosen.size();
    for (qsizetype i = chosen.size() - 1; i >= 0; --i) {
        const QChar c = chosen.at(i);
        if (c == QLatin1Char('.')) {
            stem = i;
            break;
        }
        if (c == QLatin1Char('\\') || c == QLatin1Char('/') || c == QLatin1Char(':'))
            break;
    }
    const QStringView own = QStringView(chosen).sliced(stem);
    // An empty alsoKept must not be compared: it would equal the empty extension of a bare name,
    // which would then be returned without one.
    if (own.compare(extension, Qt::CaseInsensitive) == 0 ||
        (!alsoKept.isEmpty() && own.compare(alsoKept, Qt::CaseInsensitive) == 0))
        return chosen;
    return chosen.left(stem) + extension.toString();
}

std::optional<QString> ChooseSaveName(QWidget* parent, PictureSaveDialog& dialog,
                                      QStringView extension, QStringView alsoKept) {
    const std::optional<QString> chosen = dialog.Execute(parent);
    if (!chosen)
        return std::nullopt;
    const QString fileName = FileNameWithExtension(*chosen, extension, alsoKept);
    // The file dialog asks about replacing only the name it returned. When the extension changed
    // that name, the new one may belong to another existing file, so it needs its own question.
    if (fileName != *chosen && QFileInfo::exists(fileName) &&
        !AskConfirmationYes(parent, DesktopText("save.replace", {{"file", fileName}})))
        return std::nullopt;
    // Reached only with an accepted name, so a cancelled dialog or a refused replacement leaves
    // the earlier name in place. A write that fails later does not take it back.
    dialog.setFileName(fileName);
    return fileName;
}

void WriteBmpFile(const QImage& picture, const QString& fileName) {
    WriteWholeFile(fileName, [&picture](QIODevice& file) {
        // 24 bits per pixel: the writer stores an opaque 32-bit picture as RGB.
        const QImage opaque = picture.convertToFormat(QImage::Format_RGB32);
        QImageWriter writer(&file, "BMP");
        return writer.write(opaque);
    });
}

void PictureSaveDialog::setSeam(Seam seam) {
    saveSeam() = std::move(seam);
}
void PictureSaveDialog::clearSeam() {
    saveSeam() = nullptr;
}

std::optional<QString> PictureSaveDialog::Execute(QWidget* parent) {
    // The seam's answer is passed on as it is, nullopt standing for a cancelled dialog.
    if (const Seam& seam = saveSeam())
        return seam(fileName_);
    QFileDialog dialog(parent);
    dialog.setOptions(QFileDialog::DontUseNativeDialog);
    if (!kind_.nameFilter.isEmpty())
        dialog.setNameFilter(kind_.nameFilter);
    if (!kind_.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(kind_.defaultSuffix);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!fileName_.isEmpty())
        dialog.selectFile(fileName_);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.front().isEmpty())
        return std::nullopt;
    return chosen.front();
}

bool SaveShownPicture(QWidget* parent, PictureSaveDialog& dialog, const QImage* picture) {
    // Without a picture the dialog still runs, but its answer is dropped and no file is written.
    if (!picture) {
        dialog.Execute(parent);
        return false;
    }
    const std::optional<QString> fileName = ChooseSaveName(parent, dialog, kBmpExtension);
    if (!fileName)
        return false;
    return RunGuarded(parent, [&] { WriteBmpFile(*picture, *fileName); });
}

// The largest size with the image's proportions that fits the printable area; empty if either has
// no extent. A 605 x 479 image on 6000 x 4000 gives a width of 5052 at full height, which fits. On
// 4000 x 6000 that width would be 7578, so the full width is used and the height becomes 3167.
QSize PrintedSize(QSize image, QSize printable) {
    const int w = image.width(), h = image.height();
    const int pw = printable.width(), ph = printable.height();
    if (w <= 0 || h <= 0 || pw <= 0 || ph <= 0)
        return {};
    // Widened before multiplying, because pixel counts at printer resolution can exceed an int
    // when multiplied.
    const int a = divideNearest(static_cast<long long>(w) * ph, h);
    if (a < pw)
        return {a, ph};
    return {pw, divideNearest(static_cast<long long>(h) * pw, w)};
}

WindowPrintDialog::WindowPrintDialog() = default;

// Defined here, where QPrinter is a complete type, as deleting the owned printer requires.
WindowPrintDialog::~WindowPrintDialog() = default;

QPrinter& WindowPrintDialog::printer() {
    // Set up on the first print: a printer costs the program's start a
    // noticeable part of its time, and most runs never print.
    if (!printer_)
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

void WindowPrintDialog::setSeam(Seam seam) {
    printSeam() = std::move(seam);
}
void WindowPrintDialog::clearSeam() {
    printSeam() = nullptr;
}

bool WindowPrintDialog::Execute(QWidget* parent) {
    if (const Seam& seam = printSeam())
        return seam(printer());
    QPrintDialog dialog(&printer(), parent);
    return dialog.exec() == QDialog::Accepted;
}

namespace {

// The PDF of `paint`'s job as the printer would make it, made in memory: its
// pages, resolution, title and creator are the printer's.
std::optional<QByteArray> PaintedPdf(const QPrinter& printer,
                                     const std::function<bool(QPagedPaintDevice&)>& paint) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    bool painted = false;
    {
        // The block ends the writer before the buffer is read. Resolution and page layout are set
        // before painting because the device's width and height, from which the job works out its
        // size, depend on them.
        QPdfWriter writer(&buffer);
        writer.setPdfVersion(printer.pdfVersion());
        writer.setResolution(printer.resolution());
        writer.setPageLayout(printer.pageLayout());
        writer.setTitle(printer.docName());
        writer.setCreator(printer.creator());
        painted = paint(writer);
    }
    if (!painted)
        return std::nullopt;
    return buffer.data();
}

} // namespace

// Runs the job once, on the printer itself or, for a PDF with a file name, in memory first.
// Painting that fails there never touches an existing file of that name.
bool PrintJob(QWidget* parent, QPrinter& printer,
              const std::function<bool(QPagedPaintDevice&)>& paint) {
    const QString fileName = printer.outputFileName();
    if (printer.outputFormat() != QPrinter::PdfFormat || fileName.isEmpty()) {
        if (paint(printer))
            return true;
        ShowErrorBox(parent, PrintRefusedMessage(printer));
        return false;
    }
    const std::optional<QByteArray> pdf = PaintedPdf(printer, paint);
    if (!pdf) {
        ShowErrorBox(parent, PrintRefusedMessage(printer));
        return false;
    }
    return RunGuarded(parent, [&] { WriteWholeFile(fileName, *pdf); });
}

bool PrintWindowImage(QWidget* parent, WindowPrintDialog& dialog, QWidget* source,
                      const QRect& area) {
    // The dialog comes first, so it is shown even when there is no source to print.
    if (!dialog.Execute(parent) || !source)
        return false;
    QPrinter& printer = dialog.printer();
    // Set before the job starts, since PaintedPdf copies it into the PDF's title.
    printer.setDocName(QCoreApplication::applicationFilePath());
    // A null area means the whole widget. The capture is taken once the dialog has closed.
    const QImage capture = (area.isNull() ? source->grab() : source->grab(area)).toImage();
    if (capture.isNull())
        return false;

    // One job, one page: the painter's origin is the printable area's
    // top-left corner and its device is that area.
    return PrintJob(parent, printer, [&capture](QPagedPaintDevice& device) {
        QPainter painter;
        if (!painter.begin(&device))
            return false;
        const QSize size = PrintedSize(capture.size(), QSize(device.width(), device.height()));
        painter.drawImage(QRect(QPoint(0, 0), size), capture);
        // A failure on finishing the page counts as a refused job, just like one on starting it.
        return painter.end();
    });
}

} // namespace lumtaris
