// SPDX-License-Identifier: GPL-3.0-or-later
#include "lessons/Report.h"

#include "lessons/CompareChart.h"
#include "platform/FileWrite.h"
#include "platform/Fonts.h"
#include "platform/MessageBox.h"
#include "results/Export.h"
#include "simulation/core/Disturbance.h"
#include "simulation/core/MassAction.h"
#include "simulation/core/TransferModel.h"
#include "texts/desktop/DesktopText.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>
#include <optional>

namespace lumtaris {
namespace {

// Layout in points (1/72 inch); A4 portrait with margins of 20 mm at the
// sides and 15 mm at top and bottom.
const QMarginsF kMarginsMm{20, 15, 20, 15};
// The heights below are shared by LayOutReport, which counts the rows that fit, and ReportPainter,
// which moves down the page by them. All are in points, whatever the device's resolution.
constexpr double kTitlePoints = 18;
constexpr double kHeadingPoints = 12;
constexpr double kTextPoints = 10;
constexpr double kTablePoints = 9;
constexpr double kTitleHeight = 30;
constexpr double kHeadingHeight = 22;
constexpr double kLineHeight = 15;
constexpr double kGap = 10;
constexpr double kRowHeight = 13;
// More than kRowHeight, in which the column headers themselves are drawn, so 4 points stay free
// above the first row.
constexpr double kTableHeaderHeight = 17;
constexpr double kRunningHeadHeight = 20;
constexpr double kFooterHeight = 20;
// Between the last row of a page and its footer.
constexpr double kFooterGap = 6;
// The table starts on the first page only when this many rows fit there.
constexpr std::size_t kFewestFirstPageRows = 3;
// The diagram is laid out at this width (pixels of the chart, which give
// its texts their size beside the curves) and scaled to the page's width.
constexpr double kDiagramLayoutWidth = 700;

// Right edges of the table's columns, in points from the left margin.
constexpr double kColumnRight[] = {50, 140, 230, 320, 410};
// A disturbance's event stands where the pipette amounts would.
constexpr qsizetype kEventColumn = 3;
QStringList ColumnHeaders() {
    QStringList headers;
    for (const EngineString& column : kRunTableColumns)
        headers << QString::fromUtf8(column);
    return headers;
}

QString Text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

QString Volume(Real48 volume, std::int32_t decimals) {
    return DesktopText("report.volume", {{"volume", Text(VolumeText(volume, decimals))}});
}

// The size is in points, which QPainter resolves with the device's resolution, so texts grow with
// the rectangles that PageScale converts.
QFont Font(double points, bool bold = false) {
    QFont font(QString::fromLatin1(kSansFace));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// As high for its width as the main window's diagram.
double DiagramHeightFor(double width) {
    return width * Diagram::kHeight / Diagram::kWidth;
}

// What stands above the table on the first page.
double FirstPageHeadHeight(const ReportData& data, double width) {
    // Counted from the lists that firstPageHead() paints, so each disturbance, which adds a result
    // line, moves the table down by one kLineHeight.
    const auto lines = double(ReportParameterLines(data).size() + ReportResultLines(data).size());
    // Must equal the y that firstPageHead() returns, or the table runs into the footer or leaves a
    // hole. The fixed parts come to 151 points; ten lines add 150, and the diagram's height comes
    // on top.
    return kTitleHeight + kLineHeight + 2 * kGap + 2 * kHeadingHeight + lines * kLineHeight + kGap +
           kHeadingHeight + DiagramHeightFor(width) + kGap;
}

// The number of cells tells row() what it draws: three for step 0, four for a disturbance, five
// for an ordinary step.
QStringList TableRow(const StepRecord& record, std::int32_t decimals) {
    QStringList cells{QString::number(record.step), Text(VolumeText(record.V1, decimals)),
                      Text(VolumeText(record.V2, decimals))};
    // Step 0 and a disturbance have no pipette amounts; a disturbance shows
    // its event in their place.
    if (record.isDisturbance())
        cells << Text(DisturbanceEventText(record.event));
    else if (record.step != 0)
        cells << Text(VolumeText(record.VS1, decimals)) << Text(VolumeText(record.VS2, decimals));
    return cells;
}

// Points to device pixels.
class PageScale {
public:
    // Each axis has its own factor, as a device may resolve them differently. At 300 dpi the
    // factor is 300 / 72, so 72 points become 300 pixels.
    explicit PageScale(const QPaintDevice& device)
        : x_(device.logicalDpiX() / 72.0), y_(device.logicalDpiY() / 72.0) {}
    QRectF rect(double x, double y, double w, double h) const {
        return {x * x_, y * y_, w * x_, h * y_};
    }
    // The way back, from device pixels to points. The device's width and height leave out the page
    // margins, so A4 with kMarginsMm gives about 482 by 757 points.
    QSizeF points(const QPaintDevice& device) const {
        return {device.width() / x_, device.height() / y_};
    }

private:
    double x_, y_;
};

// Paints one report in a single pass. The page size is read in the constructor, so the device's
// page layout and resolution must be set before; device and data are held by reference and must
// outlive the object.
class ReportPainter {
public:
    ReportPainter(QPagedPaintDevice& device, const ReportData& data)
        : device_(device), data_(data), scale_(device), size_(scale_.points(device)) {}

    // False when the device refused the painter (a printer that cannot
    // start the job).
    bool paint() {
        const ReportPages pages = LayOutReport(data_, size_);
        if (!painter_.begin(&device_))
            return false;
        painter_.setRenderHint(QPainter::Antialiasing);
        for (std::size_t page = 0; page < pages.pageCount(); ++page) {
            // The painter already starts on the first page; a call there too would put a blank
            // page in front.
            if (page > 0)
                device_.newPage();
            double y = page == 0 ? firstPageHead() : runningHead();
            // Both are equal on a first page that holds only the head, and for a run without
            // steps; then not even the column headers are drawn.
            const std::size_t begin = pages.first[page], end = pages.first[page + 1];
            if (begin < end)
                table(y, begin, end);
            footer(page + 1, pages.pageCount());
        }
        // Ended here and not by the destructor, so that the result can be passed on.
        return painter_.end();
    }

private:
    void text(double x, double y, double w, double h, const QString& s, const QFont& font,
              int flags = Qt::AlignLeft | Qt::AlignVCenter) {
        painter_.setFont(font);
        painter_.drawText(scale_.rect(x, y, w, h), flags, s);
    }

    // Returns the y below the last line, where the next block goes on. With no lines only the
    // heading is drawn.
    double section(double y, const QString& heading, const QStringList& lines) {
        text(0, y, size_.width(), kHeadingHeight, heading, Font(kHeadingPoints, true));
        y += kHeadingHeight;
        for (const QString& line : lines) {
            text(0, y, size_.width(), kLineHeight, line, Font(kTextPoints));
            y += kLineHeight;
        }
        return y;
    }

    // Every advance of y here has its counterpart in FirstPageHeadHeight(); change both together.
    double firstPageHead() {
        double y = 0;
        text(0, y, size_.width(), kTitleHeight, DesktopText("report.title"),
             Font(kTitlePoints, true));
        y += kTitleHeight;
        // The text is a date format for QLocale, so literal words in it need single quotes or
        // their letters are read as date fields.
        const QString made = DesktopLocale().toString(data_.made, DesktopText("report.made"));
        text(0, y, size_.width(), kLineHeight, made, Font(kTextPoints));
        y += kLineHeight + kGap;
        y = section(y, DesktopText("report.parameters"), ReportParameterLines(data_));
        y = section(y + kGap, DesktopText("report.result"), ReportResultLines(data_));
        y += kGap;
        text(0, y, size_.width(), kHeadingHeight, DesktopText("report.diagram"),
             Font(kHeadingPoints, true));
        y += kHeadingHeight;
        const double height = DiagramHeightFor(size_.width());
        // A run without steps leaves the area blank but keeps its height, which the layout has
        // counted. The layout size has the same proportions as the target, so the picture is
        // scaled evenly: 700 wide to about 482 points on A4.
        if (!data_.run.steps.empty())
            PaintCompareChart(painter_, scale_.rect(0, y, size_.width(), height), {&data_.run},
                              CompareOptions{data_.forecast},
                              QSizeF(kDiagramLayoutWidth, DiagramHeightFor(kDiagramLayoutWidth)));
        return y + height + kGap;
    }

    // Takes the plain run name and not the session's label, so no list number appears. The height
    // returned is the one LayOutReport takes off each page after the first.
    double runningHead() {
        text(0, 0, size_.width(), kRunningHeadHeight,
             DesktopText("report.running-head",
                         {{"run", Text(RunName(data_.run.parameters, data_.run.disturbed))}}),
             Font(kTablePoints));
        return kRunningHeadHeight;
    }

    void table(double y, std::size_t begin, std::size_t end) {
        // Row 0 may open the first or the second page; the heading goes with it, and LayOutReport
        // reserves its height in either case.
        if (begin == 0) {
            text(0, y, size_.width(), kHeadingHeight, DesktopText("report.table"),
                 Font(kHeadingPoints, true));
            y += kHeadingHeight;
        }
        row(y, ColumnHeaders(), Font(kTablePoints, true));
        y += kTableHeaderHeight;
        const QFont font = Font(kTablePoints);
        for (std::size_t i = begin; i < end; ++i) {
            row(y, TableRow(data_.run.steps[i], data_.run.decimals), font);
            y += kRowHeight;
        }
    }

    // Expects at most as many cells as kColumnRight has entries, as that array is indexed by the
    // cell's position.
    void row(double y, const QStringList& cells, const QFont& font) {
        painter_.setFont(font);
        double left = 0;
        for (qsizetype c = 0; c < cells.size(); ++c) {
            // Four cells mean a disturbance. Its event starts at 230 + 10 = 240 points and is
            // left-aligned, free to run across the columns that the amounts would fill.
            if (c == kEventColumn && cells.size() == kEventColumn + 1) {
                painter_.drawText(scale_.rect(left + kGap, y, size_.width() - left, kRowHeight),
                                  Qt::AlignLeft | Qt::AlignVCenter, cells[c]);
                break;
            }
            // Each column reaches from the previous right edge to its own, the second from 50 to
            // 140, and numbers are set flush right.
            const double right = kColumnRight[c];
            painter_.drawText(scale_.rect(left, y, right - left, kRowHeight),
                              Qt::AlignRight | Qt::AlignVCenter, cells[c]);
            left = right;
        }
    }

    // Placed from the bottom edge, so it stands at the same height however few rows the page has.
    // The page number counts from 1.
    void footer(std::size_t page, std::size_t pages) {
        text(0, size_.height() - kFooterHeight, size_.width(), kFooterHeight,
             DesktopText("report.page",
                         {{"page", QString::number(page)}, {"pages", QString::number(pages)}}),
             Font(kTablePoints), Qt::AlignHCenter | Qt::AlignBottom);
    }

    QPagedPaintDevice& device_;
    const ReportData& data_;
    PageScale scale_;
    QSizeF size_;
    QPainter painter_;
};

// One layout for the PDF and the printer, so both start from the same paper and margins.
QPageLayout ReportPageLayout() {
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, kMarginsMm,
                       QPageLayout::Millimeter);
}

} // namespace

QStringList ReportParameterLines(const ReportData& data) {
    const RunParameters& p = data.run.parameters;
    return {DesktopText("report.v1", {{"ml", QString::number(p.v1Ml)}}),
            DesktopText("report.v2", {{"ml", QString::number(p.v2Ml)}}),
            DesktopText("report.rs1", {{"mm", QString::number(p.rs1Mm)}}),
            DesktopText("report.rs2", {{"mm", QString::number(p.rs2Mm)}}),
            DesktopText("report.decimals", {{"decimals", QString::number(data.run.decimals)}})};
}

// A run without steps yields no lines. Otherwise the count varies with the disturbances and the
// prediction, which is why the layout calls this function and assumes no fixed number.
QStringList ReportResultLines(const ReportData& data) {
    const EndedRun& run = data.run;
    QStringList lines;
    if (run.steps.empty())
        return lines;
    const StepRecord& last = run.steps.back();
    // A step found wins over the ended flag; without one, the flag decides between "not reached"
    // and "not yet".
    if (const std::optional<std::int32_t> step = EquilibriumStep(run.steps, run.decimals))
        lines << DesktopText("report.equilibrium-at", {{"step", QString::number(*step)}});
    else if (data.ended)
        lines << DesktopText("report.no-equilibrium", {{"step", QString::number(last.step)}});
    else
        lines << DesktopText("report.not-yet");
    // Separate from the choice above: a run that has found its equilibrium but was not carried to
    // its end gets both lines.
    if (!data.ended)
        lines << DesktopText("report.not-ended", {{"step", QString::number(last.step)}});
    for (const StepRecord& record : run.steps)
        if (record.isDisturbance())
            lines << Text(DisturbanceAtStepText(record.step, record.event));
    const QString lastStep = QString::number(last.step);
    lines << DesktopText("report.v1-after",
                         {{"step", lastStep}, {"volume", Volume(last.V1, run.decimals)}})
          << DesktopText("report.v2-after",
                         {{"step", lastStep}, {"volume", Volume(last.V2, run.decimals)}});

    const Real48 rs1 = Real48::fromInt(run.parameters.rs1Mm);
    const Real48 rs2 = Real48::fromInt(run.parameters.rs2Mm);
    lines << DesktopText("report.constant",
                         {{"k", Text(RatioText(EquilibriumConstant(rs1, rs2)))}});
    // The prediction starts from the last step's volumes, so it includes whatever disturbances
    // changed. Without a result the line is left out.
    if (const std::optional<PredictedVolumes> predicted =
            PredictedEquilibrium(last.V1, last.V2, rs1, rs2))
        lines << DesktopText("report.predicted", {{"v1", Volume(predicted->V1, run.decimals)},
                                                  {"v2", Volume(predicted->V2, run.decimals)}});
    return lines;
}

ReportPages LayOutReport(const ReportData& data, QSizeF content) {
    ReportPages pages;
    const std::size_t rows = data.run.steps.size();
    // Rounds down to whole rows: 100 points hold 7 rows of 13. Negative room has to be caught
    // first, since converting a negative double to an unsigned type is undefined.
    const auto fitting = [](double room) {
        return room <= 0 ? std::size_t(0) : std::size_t(room / kRowHeight);
    };
    const double foot = kFooterGap + kFooterHeight;
    const double firstRoom = content.height() - FirstPageHeadHeight(data, content.width()) -
                             kHeadingHeight - kTableHeaderHeight - foot;
    // About 757 - 20 - 17 - 26 = 694 points on A4, which is 53 rows.
    const double pageRoom = content.height() - kRunningHeadHeight - kTableHeaderHeight - foot;
    // At least one row a page, or the loop at the end would never finish on very small paper.
    const std::size_t perPage = std::max<std::size_t>(1, fitting(pageRoom));
    std::size_t firstRows = fitting(firstRoom);
    // A run shorter than the minimum needs room only for its own rows: two rows may start on the
    // first page if both fit, but of forty rows two may not.
    if (firstRows < std::min(kFewestFirstPageRows, rows))
        firstRows = 0;
    pages.first.push_back(0);
    std::size_t next = std::min(rows, firstRows);
    // An empty run takes this branch too and gives {0, 0}, one page without a table.
    if (next > 0 || rows == 0) {
        pages.first.push_back(next);
    } else {
        // The first page holds only the head; the table's heading opens the
        // second.
        pages.first.push_back(0);
        // This page also carries the table's heading, so it holds 51 rows on A4 instead of 53.
        // With 100 rows and none on the first page the result is {0, 0, 51, 100}, three pages.
        next = std::min(rows, std::max<std::size_t>(1, fitting(pageRoom - kHeadingHeight)));
        pages.first.push_back(next);
    }
    while (next < rows) {
        next = std::min(rows, next + perPage);
        pages.first.push_back(next);
    }
    return pages;
}

bool PaintReport(QPagedPaintDevice& device, const ReportData& data) {
    return ReportPainter(device, data).paint();
}

QByteArray ReportPdf(const ReportData& data) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block destroys the writer before the buffer's bytes are taken.
        QPdfWriter writer(&buffer);
        writer.setPageLayout(ReportPageLayout());
        // Set before PaintReport, which derives its scale from the resolution once at the start.
        writer.setResolution(300);
        writer.setTitle(DesktopText("report.title"));
        writer.setCreator(QStringLiteral("Lumtaris"));
        PaintReport(writer, data);
    }
    return buffer.data();
}

bool SaveReportPdf(QWidget* parent, PictureSaveDialog& dialog, const ReportData& data) {
    const std::optional<QString> fileName = ChooseSaveName(parent, dialog, kPdfExtension);
    if (!fileName)
        return false;
    // The PDF is complete in memory before the file is written, and it is built inside the guarded
    // call, so an exception while painting is covered as well.
    return RunGuarded(parent, [&] { WriteWholeFile(*fileName, ReportPdf(data)); });
}

bool PrintReport(QWidget* parent, WindowPrintDialog& dialog, const ReportData& data) {
    // Set before the dialog runs, so that it opens with A4 portrait; what the user changes there
    // is kept for the printing.
    dialog.printer().setPageLayout(ReportPageLayout());
    if (!dialog.Execute(parent))
        return false;
    QPrinter& printer = dialog.printer();
    printer.setDocName(DesktopText("report.title"));
    return PrintJob(parent, printer,
                    [&data](QPagedPaintDevice& device) { return PaintReport(device, data); });
}

} // namespace lumtaris
