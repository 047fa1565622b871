// SPDX-License-Identifier: GPL-3.0-or-later
// The lab report: what pdftotext reads back from the PDF (parameters, result,
// every table row, the header and "Seite n von m" on each page), the page
// count, the picture stored without loss, the name rule, the question before
// a name the extension made replaces a file, and a refused write.
#include "lessons/Report.h"
#include "platform/MessageBox.h"
#include "results/Diagram.h"
#include "results/Export.h"
#include "simulation/core/TransferModel.h"
#include "tests/common/BoxLog.h"
#include "tests/common/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QtMath>

#include <memory>
#include <optional>

using namespace lumtaris;

namespace {

// Makes reports from computed runs and reads the finished PDF back with the pdf command-line
// tools, so the tests judge the file itself rather than the calls that drew it. Report computes a
// run and gives it a fixed creation time, so that the line with the date can be compared
// literally; ReportPdf turns it into bytes, WriteFile stores them and Tool returns what an outside
// program prints about them. For saving and printing, seams replace the dialogs and log_ records
// the message boxes; cleanup() removes both after each test.
ReportData Report(const RunParameters& parameters, std::int32_t decimals) {
    ReportData data;
    SimulationState state;
    state.RS1 = Real48::fromInt(parameters.rs1Mm);
    state.RS2 = Real48::fromInt(parameters.rs2Mm);
    data.run = MakeEndedRun(ComputeRun(parameters, decimals).steps, state, decimals);
    data.ended = true;
    data.made = QDateTime(QDate(2026, 12, 22), QTime(9, 5));
    return data;
}

// Returns an empty string when the program cannot be started, takes longer than 30 seconds or
// exits with an error. A program that succeeds silently gives the same, so a caller has to look
// for its result elsewhere.
QString Tool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// False when the file cannot be opened or takes fewer bytes than given. It is closed on return,
// before an outside tool opens it.
bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// An unreadable file looks like an empty one, which fails every comparison with expected content.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Reads the number after "Pages:" in pdfinfo's output. A failed tool or an unexpected output gives
// -1, which no expected count can equal.
int PageCount(const QString& pdf) {
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(Tool("pdfinfo", {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The lines of the text, each as its fields joined by ';'.
QStringList Fields(const QString& text) {
    // Makes rows comparable whatever number of blanks pads the columns: "16   447,51   552,49"
    // becomes "16;447,51;552,49". Blank lines stay in the list as empty strings.
    QStringList lines;
    for (const QString& line : text.split(QLatin1Char('\n')))
        lines << line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)
                     .join(QLatin1Char(';'));
    return lines;
}

} // namespace

// A slot with a _data partner runs once for each of its rows, with init() before and cleanup()
// after every row.
class TestReport : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void pdfHoldsTheRunAsText_data();
    void pdfHoldsTheRunAsText();
    void aDisturbanceIsInTheResultAndTheTable();
    void anUnfinishedRunSaysWhereItStands();
    void everyPageLeavesAGapAboveItsFooter();
    void theDiagramIsDrawnForPaper();
    void aNameTheExtensionMadeIsAskedAbout_data();
    void aNameTheExtensionMadeIsAskedAbout();
    void aRefusedWriteKeepsTheOldFile();
    void printsThroughThePrintDialog();
    void printToAFileThatFailsKeepsTheOldFile_data();
    void printToAFileThatFailsKeepsTheOldFile();

private:
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<testing::BoxLog> log_;
    // Full path of a file in the current test's folder; valid once init() has run.
    QString path(const char* name) const { return folder_->filePath(QLatin1String(name)); }
};

// Assigning a new folder deletes the former one with its files, so each row starts without a
// report on disk.
void TestReport::init() {
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    log_ = std::make_unique<testing::BoxLog>();
}

// The seams' lambdas refer to local variables of the test, so both are removed even when the test
// stopped early.
void TestReport::cleanup() {
    log_.reset();
    PictureSaveDialog::clearSeam();
    WindowPrintDialog::clearSeam();
}

void TestReport::pdfHoldsTheRunAsText_data() {
    QTest::addColumn<int>("v1");
    QTest::addColumn<int>("v2");
    QTest::addColumn<int>("rs1");
    QTest::addColumn<int>("rs2");
    QTest::addColumn<int>("decimals");
    // The whole count, page 1 included. 16 steps make 17 rows with step 0, which fit on one
    // further page: 2.
    QTest::addColumn<int>("pages");
    QTest::addColumn<QStringList>("result");
    // Page 1 holds the head and the diagram; 53 rows fit on each further page.
    QTest::addRow("16 steps") << 1000 << 0 << 50 << 45 << 2 << 2
                              << QStringList{"Gleichgewicht erreicht bei Schritt 16",
                                             "V1 nach Schritt 16: 447,51 ml",
                                             "V2 nach Schritt 16: 552,49 ml",
                                             "Gleichgewichtskonstante K = (RS1/RS2)² = 1,23",
                                             "Vorhergesagtes Gleichgewicht: V1 = 447,51 ml, "
                                             "V2 = 552,49 ml"};
    // Steps 0 to 999 are 1000 rows: 18 pages of 53 hold 954 and a 19th the last 46. Equal radii
    // give K = 1, printed with two decimals although the volumes here have none.
    QTest::addRow("999 steps") << 1000 << 1 << 45 << 45 << 0 << 1 + 19
                               << QStringList{"Kein Gleichgewicht bis Schritt 999",
                                              "Gleichgewichtskonstante K = (RS1/RS2)² = 1,00"};
}

void TestReport::pdfHoldsTheRunAsText() {
    QFETCH(int, v1);
    QFETCH(int, v2);
    QFETCH(int, rs1);
    QFETCH(int, rs2);
    QFETCH(int, decimals);
    QFETCH(int, pages);
    QFETCH(QStringList, result);
    const ReportData data = Report({v1, v2, rs1, rs2}, decimals);
    const QString pdf = path("bericht.pdf");
    QVERIFY(WriteFile(pdf, ReportPdf(data)));
    QCOMPARE(PageCount(pdf), pages);
    // The layout alone has to reach the same count as the PDF. Its area is the page in points less
    // a margin on each side: 595.28 - 2 x 56.69 = 481.90 wide and 841.89 - 2 x 42.52 = 756.85
    // high.
    QCOMPARE(LayOutReport(data, QSizeF(595.28 - 2 * 56.69, 841.89 - 2 * 42.52)).pageCount(),
             std::size_t(pages));

    // -layout keeps the columns of a table row on one line, which the row search below needs; the
    // last "-" sends the text to standard output.
    const QString text = Tool("pdftotext", {"-layout", pdf, "-"});
    QVERIFY(text.contains(QStringLiteral("Lumtaris – Protokoll")));
    QVERIFY(text.contains(QStringLiteral("Erstellt am 22.12.2026 um 09:05 Uhr")));
    for (const QString& line : {QString("V1 (Volumen Wanne 1): %1 ml").arg(v1),
                                QString("V2 (Volumen Wanne 2): %1 ml").arg(v2),
                                QString("RS1 (Radius Stechheber 1): %1 mm").arg(rs1),
                                QString("RS2 (Radius Stechheber 2): %1 mm").arg(rs2),
                                QString("Nachkommastellen: %1").arg(decimals)})
        QVERIFY2(text.contains(line), qPrintable(line));
    for (const QString& line : result)
        QVERIFY2(text.contains(line), qPrintable(line));

    // Every row of the calculator's table, in order, and the header on
    // every page that holds rows.
    const QStringList lines = Fields(text);
    // Each search starts where the last row was found, so a row that is out of order counts as
    // missing.
    qsizetype at = 0;
    const QStringList table = QString::fromStdString(RunTableText(data.run.steps, decimals))
                                  .split('\n', Qt::SkipEmptyParts);
    // Starts at 1 because entry 0 is the header of the table.
    for (qsizetype i = 1; i < table.size(); ++i) {
        QString row = table[i];
        // Empty last columns leave separators at the end of the row. Fields drops empty parts, so
        // the row from the PDF has none there.
        while (row.endsWith(QLatin1Char(';')))
            row.chop(1);
        at = lines.indexOf(row, at);
        // Stops at the first missing row, before the -1 could serve as the next starting point.
        QVERIFY2(at >= 0, qPrintable(row));
    }
    // Page 1 has no rows and so no header; each further page has one.
    QCOMPARE(lines.count(QStringLiteral("Schritt;V1;(ml);V2;(ml);VS1;(ml);VS2;(ml)")), pages - 1);
    for (int page = 1; page <= pages; ++page)
        QVERIFY(text.contains(QStringLiteral("Seite %1 von %2").arg(page).arg(pages)));

    // The diagram is drawn, not the screen's picture: lines on white.
    const QStringList images = Tool("pdfimages", {"-list", pdf}).split('\n', Qt::SkipEmptyParts);
    QCOMPARE(images.size(), 2); // the two header lines only
}

void TestReport::aDisturbanceIsInTheResultAndTheTable() {
    ReportData data = Report({1000, 0, 50, 45}, 2);
    SimulationState state;
    state.RS1 = Real48::fromInt(50);
    state.RS2 = Real48::fromInt(45);
    // Replaces the undisturbed run by one in which 100 ml go into trough 1 once it has settled;
    // the rest of the report data stays.
    data.run = MakeEndedRun(ComputeRun({1000, 0, 50, 45}, 2, {{1, 100}}).steps, state, 2);
    const QString pdf = path("gestoert.pdf");
    QVERIFY(WriteFile(pdf, ReportPdf(data)));
    const QString text = Tool("pdftotext", {"-layout", pdf, "-"});
    // The whole line, nothing after the amount.
    QVERIFY(ReportResultLines(data).contains(
        QStringLiteral("Störung bei Schritt 16: Wanne 1 +100 ml")));
    QVERIFY(Fields(text).contains(QStringLiteral("Störung;bei;Schritt;16:;Wanne;1;+100;ml")));
    // The run goes on after the disturbance and settles a second time.
    QVERIFY(text.contains(QStringLiteral("Gleichgewicht erreicht bei Schritt 31")));
    // The predicted equilibrium of the total after the disturbance.
    QVERIFY(text.contains(QStringLiteral("V1 = 492,27 ml, V2 = 607,73 ml")));
    // The total is now 1100 ml, so V1 = 1100 x 2025 / 4525 = 492.27 and V2 = 1100 x 2500 / 4525 =
    // 607.73; the row of step 31 has to end there too.
    const QStringList lines = Fields(text);
    // Step 16 has two rows. This one has settled, as equal amounts, 351,48 ml, go both ways.
    const qsizetype step16 = lines.indexOf(QStringLiteral("16;447,51;552,49;351,48;351,48"));
    QVERIFY(step16 >= 0);
    // The second row of step 16 follows directly: V1 is 447,51 + 100 = 547,51, V2 is unchanged,
    // and the words of the disturbance take the place of the two transfers.
    QCOMPARE(lines.indexOf(QStringLiteral("16;547,51;552,49;Störung:;Wanne;1;+100;ml")),
             step16 + 1);
    QVERIFY(lines.contains(QStringLiteral("31;492,27;607,73;386,62;386,62")));
}

// Uses the long run because its full table pages come closest to the footer.
void TestReport::everyPageLeavesAGapAboveItsFooter() {
    const QString pdf = path("lang.pdf");
    QVERIFY(WriteFile(pdf, ReportPdf(Report({1000, 1, 45, 45}, 0))));
    // Per page, the lowest word above "Seite n von m" and the footer's top.
    const QString boxes = Tool("pdftotext", {"-bbox", pdf, "-"});
    // Captures the top edge, the bottom edge and the text of a word. The positions count in points
    // from the top of the page, so a larger y is further down.
    const QRegularExpression word(
        QStringLiteral("<word xMin=\"[^\"]+\" yMin=\"([^\"]+)\" xMax=\"[^\"]+\" "
                       "yMax=\"([^\"]+)\">([^<]*)</word>"));
    int pages = 0;
    // mid(1) drops what stands before the first page element.
    for (const QString& page : boxes.split(QStringLiteral("<page "), Qt::SkipEmptyParts).mid(1)) {
        // -1 means that the footer has not been met yet on this page.
        double lowest = 0, footer = -1;
        for (const QRegularExpressionMatch& m : word.globalMatch(page)) {
            // "Seite" opens the footer. Once it is found, the remaining words, such as the page
            // number, no longer count as text above it.
            if (m.captured(3) == QStringLiteral("Seite"))
                footer = m.captured(1).toDouble();
            else if (footer < 0)
                lowest = std::max(lowest, m.captured(2).toDouble());
        }
        QVERIFY(footer > 0);
        QVERIFY2(footer - lowest >= 6,
                 qPrintable(QStringLiteral("page %1: text to %2 pt, footer from %3 pt")
                                .arg(pages + 1)
                                .arg(lowest)
                                .arg(footer)));
        ++pages;
    }
    // Page 1 and 19 table pages; the count shows that the loop really looked at each of them.
    QCOMPARE(pages, 20);
}

void TestReport::theDiagramIsDrawnForPaper() {
    const QString pdf = path("papier.pdf");
    QVERIFY(WriteFile(pdf, ReportPdf(Report({1000, 0, 50, 45}, 2))));
    // The bottom edge of the heading "Diagramm" on page 1, in points, tells where the drawing
    // below it begins.
    const QRegularExpressionMatch heading =
        QRegularExpression(QStringLiteral("yMax=\"([^\"]+)\">Diagramm<"))
            .match(Tool("pdftotext", {"-f", "1", "-l", "1", "-bbox", pdf, "-"}));
    QVERIFY(heading.hasMatch());
    // At 72 dots per inch one pixel is one point, so the position from pdftotext can be used in
    // the picture unchanged. No output is expected here; whether a picture was made shows when it
    // is loaded.
    QVERIFY(
        Tool("pdftoppm", {"-f", "1", "-l", "1", "-r", "72", "-gray", "-png", pdf, path("seite")})
            .isEmpty());
    // pdftoppm may pad the page number with a zero, so both names are tried.
    QImage page(path("seite-1.png"));
    if (page.isNull())
        page = QImage(path("seite-01.png"));
    QVERIFY(!page.isNull());
    // The diagram's area: the width of the text, as high as the main
    // window's diagram for it.
    const int top = qCeil(heading.captured(1).toDouble()) + 4;
    // In whole numbers 470 x 479 / 605 is 372, less 8 gives a height of 364. Start and height
    // leave a little room, so that neither the heading nor the text below is counted.
    const QRect area(60, top, 470, 470 * 479 / 605 - 8);
    // Greys from 128 to 239 count as neither, which leaves room for smoothed edges and pale lines.
    int white = 0, dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const int grey = qGray(page.pixel(x, y));
            white += grey >= 240;
            dark += grey < 128;
        }
    const int pixels = area.width() * area.height();
    // More than eight tenths has to be white, which a drawing on a filled background would miss.
    // The message gives the percentage reached.
    QVERIFY2(white > pixels * 8 / 10, qPrintable(QString::number(white * 100 / pixels)));
    // Without this an empty area would pass.
    QVERIFY(dark > 0);
}

void TestReport::anUnfinishedRunSaysWhereItStands() {
    ReportData data = Report({1000, 0, 50, 45}, 2);
    // Keeps steps 0 to 7, so the last one is step 7 at index 7, as if the run had been stopped
    // there.
    data.run.steps.resize(8);
    data.ended = false;
    // Compares the first four lines, those that depend on where the run stands.
    QCOMPARE(
        ReportResultLines(data).mid(0, 4),
        QStringList(
            {"Gleichgewicht noch nicht erreicht", "Lauf nicht beendet: Stand nach Schritt 7",
             "V1 nach Schritt 7: " + QString::fromStdString(VolumeText(data.run.steps[7].V1, 2)) +
                 " ml",
             "V2 nach Schritt 7: " + QString::fromStdString(VolumeText(data.run.steps[7].V2, 2)) +
                 " ml"}));
}

void TestReport::aNameTheExtensionMadeIsAskedAbout_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("questions");
    QTest::addColumn<bool>("replaced");
    QTest::addRow("ja") << "bericht" << int(QMessageBox::Yes) << 1 << true;
    QTest::addRow("nein") << "bericht" << int(QMessageBox::No) << 1 << false;
    // Another extension leads to bericht.pdf as well, and an answer other than Yes keeps the old
    // file.
    QTest::addRow("close box") << "bericht.txt" << int(QMessageBox::Cancel) << 1 << false;
    // The dialog itself asked about the name it gave.
    QTest::addRow("asked by the dialog") << "bericht.pdf" << int(QMessageBox::No) << 0 << true;
}

// The old content "alt" shows whether the file was replaced, and SaveReportPdf has to return the
// same verdict.
void TestReport::aNameTheExtensionMadeIsAskedAbout() {
    QFETCH(QString, chosen);
    QFETCH(int, answer);
    QFETCH(int, questions);
    QFETCH(bool, replaced);
    const QString target = path("bericht.pdf");
    QVERIFY(WriteFile(target, "alt"));
    log_->answer = [answer](const BoxRequest&) { return QMessageBox::StandardButton(answer); };
    PictureSaveDialog::setSeam(
        [&](const QString&) { return std::optional<QString>(folder_->filePath(chosen)); });
    PictureSaveDialog dialog;
    QCOMPARE(SaveReportPdf(nullptr, dialog, Report({1000, 0, 50, 45}, 2)), replaced);
    QCOMPARE(log_->boxes.size(), questions);
    // With no question there is no entry 0 to look at.
    if (questions > 0) {
        QCOMPARE(log_->boxes[0].kind, BoxKind::Confirmation);
        QVERIFY(log_->boxes[0].text.startsWith(target + QStringLiteral(" existiert bereits.")));
    }
    QCOMPARE(ReadFile(target).startsWith("%PDF"), replaced);
}

void TestReport::aRefusedWriteKeepsTheOldFile() {
    const QString target = path("bericht.pdf");
    QVERIFY(WriteFile(target, "alt"));
    // Takes away the right to write the file but leaves the folder writable. Renaming a new file
    // over it would still work there, so the save has to respect the file's own permission.
    QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::ReadGroup));
    PictureSaveDialog::setSeam([&](const QString&) { return std::optional<QString>(target); });
    PictureSaveDialog dialog;
    QVERIFY(!SaveReportPdf(nullptr, dialog, Report({1000, 0, 50, 45}, 2)));
    // One error box and no question: the name already had its extension.
    QCOMPARE(log_->texts(),
             QStringList{QStringLiteral("Kann nicht nach %1 schreiben").arg(target)});
    QCOMPARE(ReadFile(target), QByteArray("alt"));
}

void TestReport::printsThroughThePrintDialog() {
    const QString pdf = path("gedruckt.pdf");
    int asked = 0;
    QPageLayout offered;
    WindowPrintDialog::setSeam([&](QPrinter& printer) {
        ++asked;
        // Taken before the printer is changed, so it holds the page as a user would first see it
        // in the dialog: A4 upright.
        offered = printer.pageLayout();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    WindowPrintDialog dialog;
    // True stands for a report that was printed.
    QVERIFY(PrintReport(nullptr, dialog, Report({1000, 0, 50, 45}, 2)));
    QCOMPARE(asked, 1);
    QCOMPARE(offered.pageSize().id(), QPageSize::A4);
    QCOMPARE(offered.orientation(), QPageLayout::Portrait);
    QCOMPARE(PageCount(pdf), 2);
    QVERIFY(Tool("pdftotext", {"-layout", pdf, "-"}).contains("Seite 2 von 2"));
    QVERIFY(log_->boxes.isEmpty());
}

void TestReport::printToAFileThatFailsKeepsTheOldFile_data() {
    QTest::addColumn<bool>("disk"); // else a file size limit
    QTest::addRow("full disk") << true;
    QTest::addRow("file size limit") << false;
}

void TestReport::printToAFileThatFailsKeepsTheOldFile() {
    // "In PDF-Datei drucken" is a save like any other: the old file stays
    // whole and the error box says why.
    QFETCH(bool, disk);
    const QByteArray old = "%PDF-1.4 der alte Bericht\n";
    testing::SmallDisk small(16 * 1024);
    // Only the row for the full disk needs the mount; the one with the size limit runs without it.
    if (disk && !small.mounted())
        QSKIP("no tmpfs can be mounted here (not root)");
    const QString pdf = disk ? small.filePath(QStringLiteral("bericht.pdf")) : path("bericht.pdf");
    QVERIFY(WriteFile(pdf, old));
    WindowPrintDialog::setSeam([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return true;
    });
    WindowPrintDialog dialog;
    {
        // An optional lets one row set the limit and the other do without. It ends with the block,
        // so the checks afterwards run without it.
        std::optional<testing::FileSizeLimit> limit;
        if (!disk)
            limit.emplace(rlim_t(1024));
        // False although the dialog was accepted: the result tells whether the file was written.
        QVERIFY(!PrintReport(nullptr, dialog, Report({1000, 0, 50, 45}, 2)));
    }
    QCOMPARE(log_->texts(), QStringList{QStringLiteral("Kann nicht nach %1 schreiben").arg(pdf)});
    QCOMPARE(ReadFile(pdf), old);
    // Hidden files are listed too, so a temporary file left behind would show under either kind of
    // name.
    QCOMPARE(QDir(QFileInfo(pdf).path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("bericht.pdf")});
    // The printer prints to the same file at the next print.
    QCOMPARE(dialog.printer().outputFileName(), pdf);
}

QTEST_MAIN(TestReport)
#include "tst_report.moc"
