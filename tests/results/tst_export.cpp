// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/MessageBox.h"
#include "results/Diagram.h"
#include "results/Export.h"
#include "results/TableExport.h"
#include "simulation/core/RunTable.h"
#include "tests/common/BoxLog.h"
#include "tests/common/SmallDisk.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImageReader>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <memory>

using namespace lumtaris;

namespace {

// A diagram of a short run, with curves, so that its pixels are not uniform.
void drawRun(Diagram& diagram) {
    SimulationState state;
    ProgramOptions options;
    state.PlannedSteps = 16;
    // Volumes are held in thousandths of a millilitre, so this is 1000 ml, the volume typed for
    // tub 1 below.
    state.MaxVolume = Real48::fromInt(1000000);
    diagram.DrawDiagram(state, options);
    for (int s = 1; s <= 16; ++s) {
        state.StepNo = s;
        // Both lines use the same whole-number quotient, so the sum stays at 1000000. V1 falls
        // from 750000 at step 1 to 468750 at step 16, and the curves meet at step 6 with 500000
        // each.
        state.V1 = Real48::fromInt(450000 + 300000 / s);
        state.V2 = Real48::fromInt(550000 - 300000 / s);
        diagram.DiagramPhaseHeader(3, state, options);
        diagram.DiagramAddStep(state, 1000, 0);
    }
    diagram.DiagramEquilibriumBanner();
}

// Reads a 16-bit number stored low byte first, as BMP headers do: 0x18 0x00 gives 24. The casts
// keep a byte from 0x80 up from being sign-extended where char is signed. Both at and at + 1 must
// lie inside the array.
std::uint16_t le16(const QByteArray& bytes, int at) {
    return static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1]) << 8;
}

// A window stand-in: left half red, right half blue, 780 x 479.
class TwoColourWidget : public QWidget {
public:
    TwoColourWidget() { resize(780, 479); }

protected:
    // The two halves cover the whole widget, so the ink found on a printed page has the outline of
    // the window image itself.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(0, 0, 390, 479, Qt::red);
        painter.fillRect(390, 0, 390, 479, Qt::blue);
    }
};

// Bounding box of the pixels that are clearly not white.
QRect inkBox(const QImage& page) {
    // Starts null, and uniting a null rectangle with another gives the other, so the first dark
    // pixel sets the box. A page without ink returns the null rectangle.
    QRect box;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x) {
            const QColor c = page.pixelColor(x, y);
            // White adds up to 765 and pure red or blue to 255. A red edge pixel blended half with
            // white, about 509, still counts, while fainter ones do not widen the box.
            if (c.red() + c.green() + c.blue() < 600)
                box = box.united(QRect(x, y, 1, 1));
        }
    return box;
}

} // namespace

// Saves and prints through the real functions while the user's part is replaced. A seam set on
// PictureSaveDialog or WindowPrintDialog answers in place of the dialog, and log_ records the
// message boxes and supplies their answers. The last test sets no seam and operates the real
// dialogs instead.
class TestExport : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fileNameWithExtension_data();
    void fileNameWithExtension();
    void aNameTheExtensionMadeIsAskedAbout_data();
    void aNameTheExtensionMadeIsAskedAbout();
    void savedDiagramHoldsExactlyImage1();
    void sceneSizedPictureAndReplacedFile();
    void cancelOrOtherPageSavesNothing();
    void fileThatCannotBeCreatedShowsTheErrorBox();

    void printedSize_data();
    void printedSize();
    void printToPdfCarriesTheImageAtItsProportions();
    void printCancelledOrRefused();
    void realDialogsOpenWithTheLastChoices();

private:
    // A fresh folder for every test function.
    std::unique_ptr<QTemporaryDir> folder_;
    // Usable only after init(), which creates the folder.
    QTemporaryDir& dir() { return *folder_; }
    std::unique_ptr<testing::BoxLog> log_;
};

// Qt Test calls this before every data row as well, so rows that leave a file behind do not affect
// the next one, and tests may count the folder's entries.
void TestExport::init() {
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    log_ = std::make_unique<testing::BoxLog>();
}

void TestExport::cleanup() {
    log_.reset();
    // The seams are static and outlive a test. Left in place, they would keep lambdas with
    // references to locals that are gone, and would stop the real dialogs from opening in a later
    // test.
    PictureSaveDialog::clearSeam();
    WindowPrintDialog::clearSeam();
}

// The one name rule of every save, with the extensions of each: BMP (the
// pictures of the main window), CSV (the tables), PDF (the report), PNG and
// BMP (the comparison's picture).
void TestExport::fileNameWithExtension_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("alsoKept");
    QTest::addColumn<QString>("saved");
    const QString none;
    QTest::addRow("lauf1") << "lauf1"
                           << ".BMP" << none << "lauf1.BMP";
    // An extension other than the wanted one is replaced, not added to.
    QTest::addRow("lauf1.txt") << "lauf1.txt"
                               << ".BMP" << none << "lauf1.BMP";
    // Upper and lower case count as equal when the extension is compared, and the user's spelling
    // is kept.
    QTest::addRow("lauf1.bmp kept") << "lauf1.bmp"
                                    << ".BMP" << none << "lauf1.bmp";
    QTest::addRow("lauf1.BMP kept") << "lauf1.BMP"
                                    << ".BMP" << none << "lauf1.BMP";
    // Only what follows the last full stop is the extension.
    QTest::addRow("two full stops") << "lauf.1.bmp"
                                    << ".BMP" << none << "lauf.1.bmp";
    // A full stop at the end counts as an extension without letters and is replaced, so the name
    // does not become "lauf1..BMP".
    QTest::addRow("ending in a full stop") << "lauf1."
                                           << ".BMP" << none << "lauf1.BMP";
    // A full stop in a folder's name starts no extension; cutting at the last one in the whole
    // path would save to "x.BMP" beside the folder.
    QTest::addRow("folder x.y") << "/home/anna/x.y/lauf1"
                                << ".BMP" << none << "/home/anna/x.y/lauf1.BMP";
    QTest::addRow("folder x.y, file with extension")
        << "/home/anna/x.y/lauf1.txt"
        << ".BMP" << none << "/home/anna/x.y/lauf1.BMP";
    // Nor does a folder ending in the wanted extension count as the file already having it.
    QTest::addRow("folder x.bmp") << "/home/anna/x.bmp/lauf1"
                                  << ".BMP" << none << "/home/anna/x.bmp/lauf1.BMP";
    // A backslash separates folders just as a slash does; otherwise "y\lauf1" would be taken for
    // the extension.
    QTest::addRow("backslash folder x.y") << "C:\\x.y\\lauf1"
                                          << ".BMP" << none << "C:\\x.y\\lauf1.BMP";
    QTest::addRow("drive colon") << "A:lauf1"
                                 << ".BMP" << none << "A:lauf1.BMP";
    QTest::addRow("empty") << ""
                           << ".BMP" << none << ".BMP";
    QTest::addRow("csv: none") << "lauf1"
                               << ".csv" << none << "lauf1.csv";
    QTest::addRow("csv: other") << "lauf1.txt"
                                << ".csv" << none << "lauf1.csv";
    QTest::addRow("csv: upper case kept") << "lauf1.CSV"
                                          << ".csv" << none << "lauf1.CSV";
    QTest::addRow("csv: folder x.y") << "/home/anna/x.y/lauf1"
                                     << ".csv" << none << "/home/anna/x.y/lauf1.csv";
    QTest::addRow("pdf: none") << "bericht"
                               << ".pdf" << none << "bericht.pdf";
    QTest::addRow("pdf: other") << "bericht.txt"
                                << ".pdf" << none << "bericht.pdf";
    QTest::addRow("pdf: upper case kept") << "bericht.PDF"
                                          << ".pdf" << none << "bericht.PDF";
    QTest::addRow("png: none") << "bild"
                               << ".png"
                               << ".BMP"
                               << "bild.png";
    QTest::addRow("png: kept") << "bild.PNG"
                               << ".png"
                               << ".BMP"
                               << "bild.PNG";
    // The second extension is accepted as typed but never added: a name with neither of the two
    // gets the first one, as the "jpg" row shows.
    QTest::addRow("png: bmp kept") << "bild.bmp"
                                   << ".png"
                                   << ".BMP"
                                   << "bild.bmp";
    QTest::addRow("png: other") << "bild.jpg"
                                << ".png"
                                << ".BMP"
                                << "bild.png";
    QTest::addRow("png: folder x.bmp") << "/home/anna/x.bmp/bild"
                                       << ".png"
                                       << ".BMP"
                                       << "/home/anna/x.bmp/bild.png";
}

void TestExport::fileNameWithExtension() {
    QFETCH(QString, chosen);
    QFETCH(QString, extension);
    QFETCH(QString, alsoKept);
    QFETCH(QString, saved);
    QCOMPARE(FileNameWithExtension(chosen, extension, alsoKept), saved);
}

// A name the save extended is asked about before it replaces a file; a name
// that ends in the extension is the file the user chose, written as it is.
void TestExport::aNameTheExtensionMadeIsAskedAbout_data() {
    QTest::addColumn<bool>("csv"); // else the BMP of the shown picture
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("replaced");
    // Both kinds of save run through the same four rows, since they have to follow the same rule.
    for (const bool csv : {false, true}) {
        const char* kind = csv ? "csv" : "bmp";
        const QString target = csv ? "c999.csv" : "c999.BMP";
        QTest::addRow("%s: extended, ja", kind)
            << csv << "c999" << int(QMessageBox::Yes) << true << true;
        QTest::addRow("%s: extended, nein", kind)
            << csv << "c999" << int(QMessageBox::No) << true << false;
        // Cancel stands for closing the box; like No, it leaves the old file alone.
        QTest::addRow("%s: other extension, close box", kind)
            << csv << "c999.txt" << int(QMessageBox::Cancel) << true << false;
        // The answer No makes the row strict: were the question asked after all, the file would
        // stay as it was and the replaced check would fail too.
        QTest::addRow("%s: the chosen file", kind)
            << csv << target << int(QMessageBox::No) << false << true;
    }
}

void TestExport::aNameTheExtensionMadeIsAskedAbout() {
    QFETCH(bool, csv);
    QFETCH(QString, chosen);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, replaced);
    const QString target = dir().filePath(csv ? "c999.csv" : "c999.BMP");
    {
        // The block closes the file, so its content is on disk before the save looks at it.
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("alt");
    }
    log_->answer = [answer](const BoxRequest&) { return QMessageBox::StandardButton(answer); };
    PictureSaveDialog::setSeam(
        [&](const QString&) { return std::optional<QString>(dir().filePath(chosen)); });
    PictureSaveDialog dialog;
    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(Qt::white);
    // Both functions return whether a file was written, so one expected value serves both kinds.
    const bool saved =
        csv ? SaveRunTable(nullptr, dialog, ComputeRun({1000, 0, 50, 45}, 2).steps, 2)
            : SaveShownPicture(nullptr, dialog, &picture);
    QCOMPARE(saved, replaced);
    QCOMPARE(log_->boxes.size(), asked ? 1 : 0);
    if (asked) {
        QCOMPARE(log_->boxes[0].kind, BoxKind::Confirmation);
        QCOMPARE(log_->boxes[0].text,
                 target + QStringLiteral(" existiert bereits.\nSoll die Datei ersetzt werden?"));
    }
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The old content serves as a marker: anything else in the file means that it was replaced.
    QCOMPARE(file.readAll() != "alt", replaced);
    // Only the target may be there, so neither the name as typed, such as "c999.txt", nor a helper
    // file is left behind.
    QCOMPARE(QDir(dir().path()).entryList(QDir::Files).size(), 1);
}

void TestExport::savedDiagramHoldsExactlyImage1() {
    Diagram diagram;
    drawRun(diagram);
    QStringList shownNames;
    const QString chosen = dir().filePath(QStringLiteral("lauf1"));
    // The second time the user takes the name the field offers.
    PictureSaveDialog::setSeam([&](const QString& nameField) {
        // The seam is given the text of the name field, which is empty before the first save.
        shownNames.append(nameField);
        return std::optional<QString>(nameField.isEmpty() ? chosen : nameField);
    });
    PictureSaveDialog dialog;
    QVERIFY(SaveShownPicture(nullptr, dialog, &diagram.Image1()));
    QVERIFY(log_->boxes.isEmpty());

    const QString saved = dir().filePath(QStringLiteral("lauf1.BMP"));
    // The dialog keeps the name actually written, with its extension, not the one typed.
    QCOMPARE(dialog.FileName(), saved);
    QFile file(saved);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QCOMPARE(bytes.left(2), QByteArray("BM"));
    QCOMPARE(le16(bytes, 28), 24);  // bits per pixel
    // BMP rows are padded to a multiple of four bytes: 605 pixels take 1815 bytes and so 1816 in
    // the file, and 479 x 1816 + 54 = 869918.
    QCOMPARE(bytes.size(), 869918); // 54-byte header + 479 rows of 1816 bytes

    QImageReader reader(saved, "BMP");
    const QImage loaded = reader.read();
    QCOMPARE(loaded.size(), QSize(605, 479));
    // The file holds 24 bits per pixel, so the loaded image is brought to the diagram's format
    // before the comparison.
    QCOMPARE(loaded.convertToFormat(QImage::Format_RGB32), diagram.Image1());

    // The name field remembers the last name for the next save.
    QVERIFY(SaveShownPicture(nullptr, dialog, &diagram.Image1()));
    // The second save was offered the full path of the first. It already ends in the extension, so
    // by the rule above the existing file is overwritten without a question.
    QCOMPARE(shownNames, QStringList({QString(), saved}));
}

void TestExport::sceneSizedPictureAndReplacedFile() {
    QImage scene(780, 479, QImage::Format_RGB32);
    scene.fill(Qt::white);
    // One marked pixel in the bottom right corner shows that the picture is neither cropped nor
    // turned over, as BMP rows are commonly stored from the bottom up.
    scene.setPixelColor(779, 478, QColor(0, 255, 0));
    const QString saved = dir().filePath(QStringLiteral("szene.BMP"));
    {
        QFile old(saved);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(100000, 'x'));
    }
    PictureSaveDialog::setSeam(
        [&](const QString&) { return std::optional<QString>(dir().filePath("szene.txt")); });
    // Needed because "szene.txt" becomes "szene.BMP", which exists, and the name was extended.
    log_->answer = [](const BoxRequest&) { return QMessageBox::Yes; };
    PictureSaveDialog dialog;
    QVERIFY(SaveShownPicture(nullptr, dialog, &scene));
    QCOMPARE(log_->boxes.size(), 1); // "szene.BMP existiert bereits."
    const QImage loaded(saved, "BMP");
    QCOMPARE(loaded.size(), QSize(780, 479));
    QCOMPARE(loaded.pixelColor(779, 478), QColor(0, 255, 0));
    // 780 pixels take 2340 bytes, already a multiple of four, so these rows have no padding.
    QCOMPARE(QFileInfo(saved).size(), 54 + 780 * 3 * 479);
    QVERIFY(!QFile::exists(dir().filePath("szene.txt")));
}

void TestExport::cancelOrOtherPageSavesNothing() {
    Diagram diagram;
    PictureSaveDialog dialog;
    // A known name from before, to show that neither a cancelled save nor one without a picture
    // changes it.
    dialog.setFileName(QStringLiteral("vorher.BMP"));
    // An empty optional stands for a cancelled dialog.
    PictureSaveDialog::setSeam([](const QString&) { return std::optional<QString>(); });
    QVERIFY(!SaveShownPicture(nullptr, dialog, &diagram.Image1()));
    QCOMPARE(dialog.FileName(), QStringLiteral("vorher.BMP"));

    // Without a picture the dialog still appears; only after a name has been chosen does the save
    // end, without a file or a message.
    int asked = 0;
    PictureSaveDialog::setSeam([&](const QString&) {
        ++asked;
        return std::optional<QString>(dir().filePath("seite1"));
    });
    QVERIFY(!SaveShownPicture(nullptr, dialog, nullptr)); // page 1 has no picture
    QCOMPARE(asked, 1);
    QVERIFY(!QFile::exists(dir().filePath("seite1.BMP")));
    QCOMPARE(dialog.FileName(), QStringLiteral("vorher.BMP"));
    QVERIFY(log_->boxes.isEmpty());
}

void TestExport::fileThatCannotBeCreatedShowsTheErrorBox() {
    Diagram diagram;
    // The folder "fehlt" is never created, so the file cannot be opened for writing.
    const QString chosen = dir().filePath(QStringLiteral("fehlt/lauf1"));
    const QString target = dir().filePath(QStringLiteral("fehlt/lauf1.BMP"));
    PictureSaveDialog::setSeam([&](const QString&) { return std::optional<QString>(chosen); });
    PictureSaveDialog dialog;
    QVERIFY(!SaveShownPicture(nullptr, dialog, &diagram.Image1()));
    QCOMPARE(log_->boxes.size(), 1);
    QCOMPARE(log_->boxes[0].kind, BoxKind::Error);
    // The message names the path with its extension, which is the file that was tried.
    QCOMPARE(log_->boxes[0].text,
             QStringLiteral("Datei %1 kann nicht erstellt werden").arg(target));
    QVERIFY(!QFile::exists(target));
    // The failed save creates neither the missing folder nor a partial file.
    QCOMPARE(QDir(dir().path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());

    // A folder in the way of the file's name.
    QVERIFY(QDir(dir().path()).mkdir(QStringLiteral("ordner.BMP")));
    PictureSaveDialog::setSeam(
        [&](const QString&) { return std::optional<QString>(dir().filePath("ordner")); });
    QVERIFY(!SaveShownPicture(nullptr, dialog, &diagram.Image1()));
    // Just one box more: a folder of that name leads straight to the error, without the question
    // that an existing file would bring.
    QCOMPARE(log_->boxes.size(), 2);
    QVERIFY(log_->boxes[1].text.contains(dir().filePath("ordner.BMP")));
    QVERIFY(QFileInfo(dir().filePath("ordner.BMP")).isDir());
}

void TestExport::printedSize_data() {
    QTest::addColumn<QSize>("image");
    QTest::addColumn<QSize>("printable");
    QTest::addColumn<QSize>("printed");
    // The width is the limit here: 9522 x 479 / 780 = 5847.48, which fits into the height of
    // 13628.
    QTest::addRow("window on portrait A4, 1200 dpi")
        << QSize(780, 479) << QSize(9522, 13628) << QSize(9522, 5847);
    QTest::addRow("window on landscape A4")
        << QSize(780, 479) << QSize(13628, 9522) << QSize(13628, 8369);
    // Filling the width would need a height of 4000, so the height of 1000 sets the scale and the
    // width becomes 250.
    QTest::addRow("tall image fills the height")
        << QSize(100, 400) << QSize(1000, 1000) << QSize(250, 1000);
    QTest::addRow("exactly the page's proportions")
        << QSize(200, 100) << QSize(400, 200) << QSize(400, 200);
    // The height of 1 halves both images, giving widths of 1.5 and 2.5. Both become 2; rounding
    // halves up would make the second one 3.
    QTest::addRow("half rounds to even: 1.5") << QSize(3, 2) << QSize(3, 1) << QSize(2, 1);
    QTest::addRow("half rounds to even: 2.5") << QSize(5, 2) << QSize(5, 1) << QSize(2, 1);
}

void TestExport::printedSize() {
    QFETCH(QSize, image);
    QFETCH(QSize, printable);
    QFETCH(QSize, printed);
    QCOMPARE(PrintedSize(image, printable), printed);
}

void TestExport::printToPdfCarriesTheImageAtItsProportions() {
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    // A missing tool fails the test instead of skipping it.
    QVERIFY2(!pdftoppm.isEmpty(), "pdftoppm (poppler-utils) is needed to look at the page");

    TwoColourWidget window;
    const QString pdf = dir().filePath(QStringLiteral("seite.pdf"));
    // Filled in the seam, where page size and orientation are set, because the printable area
    // depends on both.
    QRectF paintRectInch;
    QString title;
    // Sets up the printer as a user would in the dialog; returning true stands for accepting it.
    WindowPrintDialog::setSeam([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageOrientation(QPageLayout::Portrait);
        paintRectInch = printer.pageLayout().paintRect(QPageLayout::Inch);
        return true;
    });
    WindowPrintDialog dialog;
    QVERIFY(PrintWindowImage(nullptr, dialog, &window));
    QVERIFY(log_->boxes.isEmpty());
    QCOMPARE(dialog.printer().docName(), QCoreApplication::applicationFilePath());

    const QString prefix = dir().filePath(QStringLiteral("seite"));
    // At 50 dots per inch, the printable area in inches times 50 gives its place in pixels on the
    // rendered page.
    QCOMPARE(QProcess::execute(pdftoppm, {"-r", "50", "-png", pdf, prefix}), 0);
    // pdftoppm adds the page number to the prefix, so the files are found by pattern; "seite.pdf"
    // does not match it.
    const QStringList pages =
        QDir(dir().path()).entryList({QStringLiteral("seite*.png")}, QDir::Files);
    QCOMPARE(pages.size(), 1); // one page
    const QImage page(dir().filePath(pages.front()));
    QVERIFY(!page.isNull());

    // The window image fills the printable width from its top-left corner;
    // its height follows the proportions 780 : 479.
    const QRect ink = inkBox(page);
    const double left = paintRectInch.left() * 50, top = paintRectInch.top() * 50;
    const double width = paintRectInch.width() * 50;
    const double height = width * 479 / 780;
    // Two pixels are 0.04 inch at this resolution, which leaves room for rounding and softened
    // edges.
    QVERIFY2(qAbs(ink.left() - left) <= 2 && qAbs(ink.top() - top) <= 2,
             qPrintable(QStringLiteral("ink starts at %1,%2").arg(ink.left()).arg(ink.top())));
    QVERIFY2(qAbs(ink.width() - width) <= 2 && qAbs(ink.height() - height) <= 2,
             qPrintable(QStringLiteral("ink %1 x %2, expected %3 x %4")
                            .arg(ink.width())
                            .arg(ink.height())
                            .arg(width)
                            .arg(height)));
    // The quarter points lie in the middle of each half, well away from the border between the
    // colours, and show that left and right are not exchanged.
    const QPoint quarter(ink.left() + ink.width() / 4, ink.center().y());
    const QPoint threeQuarters(ink.left() + 3 * ink.width() / 4, ink.center().y());
    QVERIFY(page.pixelColor(quarter).red() > 200 && page.pixelColor(quarter).blue() < 60);
    QVERIFY(page.pixelColor(threeQuarters).blue() > 200 &&
            page.pixelColor(threeQuarters).red() < 60);
}

void TestExport::printCancelledOrRefused() {
    TwoColourWidget window;
    const QString pdf = dir().filePath(QStringLiteral("abgebrochen.pdf"));
    WindowPrintDialog::setSeam([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        // Set although the dialog is then cancelled, so that a print started by mistake would
        // leave a file to be found.
        printer.setOutputFileName(pdf);
        return false;
    });
    WindowPrintDialog dialog;
    QVERIFY(!PrintWindowImage(nullptr, dialog, &window));
    QVERIFY(!QFile::exists(pdf));
    QVERIFY(log_->boxes.isEmpty());

    const QString unreachable = dir().filePath(QStringLiteral("fehlt/seite.pdf"));
    WindowPrintDialog::setSeam([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(unreachable);
        return true;
    });
    QVERIFY(!PrintWindowImage(nullptr, dialog, &window));
    // The cancelled print before added nothing, so this one box belongs to the folder that does
    // not exist.
    QCOMPARE(log_->boxes.size(), 1);
    QCOMPARE(log_->boxes[0].kind, BoxKind::Error);
    QVERIFY(log_->boxes[0].text.contains(unreachable));

    // A PDF file that cannot be written whole (ulimit -f 1) keeps the old one.
    const QString old = dir().filePath(QStringLiteral("alt.pdf"));
    QFile file(old);
    // Checking for all 13 bytes makes sure that the old content is complete before it is used as
    // the reference.
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("%PDF-1.4 alt\n") == 13);
    // Closing writes out the buffer before the print, and lets the same object be opened again for
    // reading.
    file.close();
    WindowPrintDialog::setSeam([&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(old);
        return true;
    });
    {
        // The block confines the limit to this one print.
        testing::FileSizeLimit limit(1024);
        QVERIFY(!PrintWindowImage(nullptr, dialog, &window));
    }
    QCOMPARE(log_->boxes.size(), 2);
    QCOMPARE(log_->boxes[1].text, QStringLiteral("Kann nicht nach %1 schreiben").arg(old));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("%PDF-1.4 alt\n"));
}

void TestExport::realDialogsOpenWithTheLastChoices() {
    // The file-save dialog: Qt's own widgets, the last name in its name field.
    Diagram diagram;
    PictureSaveDialog dialog;
    dialog.setFileName(dir().filePath(QStringLiteral("lauf1.BMP")));
    QString shownName, shownFolder;
    bool nonNative = false;
    // Queued before the save opens its modal dialog, so it runs in that dialog's own event loop,
    // when activeModalWidget() returns it.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!box)
            return;
        nonNative = box->testOption(QFileDialog::DontUseNativeDialog);
        shownFolder = box->directory().absolutePath();
        // The object name that Qt's own file dialog gives its name field; a native dialog would
        // have no such child widget.
        if (auto* edit = box->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
            shownName = edit->text();
            // Typed with another extension, so that the result shows the name rule applied to what
            // the real dialog returns.
            edit->setText(QStringLiteral("lauf2.txt"));
        }
        // accept() is protected in QFileDialog; called through QDialog it is still its own.
        static_cast<QDialog*>(box)->accept();
    });
    QVERIFY(SaveShownPicture(nullptr, dialog, &diagram.Image1()));
    QVERIFY(nonNative);
    // The stored full path is split: the field shows the bare name, and the dialog opens in the
    // file's folder.
    QCOMPARE(shownName, QStringLiteral("lauf1.BMP"));
    QCOMPARE(shownFolder, QDir(dir().path()).absolutePath());
    QVERIFY(QFile::exists(dir().filePath(QStringLiteral("lauf2.BMP"))));
    QCOMPARE(dialog.FileName(), dir().filePath(QStringLiteral("lauf2.BMP")));

    // The print dialog: cancelled, then accepted with a PDF file as the printer.
    TwoColourWidget window;
    WindowPrintDialog printDialog;
    const QString pdf = dir().filePath(QStringLiteral("dialog.pdf"));
    // Set on the printer before the dialog opens, so accepting it unchanged prints to this file.
    printDialog.printer().setOutputFormat(QPrinter::PdfFormat);
    printDialog.printer().setOutputFileName(pdf);
    QTimer::singleShot(0, [] {
        if (auto* box = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget()))
            box->reject();
    });
    QVERIFY(!PrintWindowImage(nullptr, printDialog, &window));
    QVERIFY(!QFile::exists(pdf));
    QTimer::singleShot(0, [] {
        if (auto* box = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget()))
            box->accept();
    });
    // Uses the same dialog object after a cancelled print; its printer still has the PDF file as
    // its output.
    QVERIFY(PrintWindowImage(nullptr, printDialog, &window));
    QVERIFY(QFileInfo(pdf).size() > 0);
    QVERIFY(log_->boxes.isEmpty());
}

QTEST_MAIN(TestExport)
#include "tst_export.moc"
