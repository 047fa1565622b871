// SPDX-License-Identifier: GPL-3.0-or-later
// The value table saved as a CSV file: the name rule, the text written, the
// error box for a file that cannot be written, and the dialog's name field.
#include "platform/MessageBox.h"
#include "results/Export.h"
#include "results/TableExport.h"
#include "tests/common/BoxLog.h"
#include "tests/common/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace lumtaris;

namespace {

// A missing file and an empty one both come back as an empty array, so a comparison with non-empty
// text also fails when nothing was written.
QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Each test gives SaveRunTable a PictureSaveDialog whose user is played by a seam function, then
// compares the file on disk and the message boxes caught in log_. The seam is static, so it
// outlives the dialog objects and has to be removed between tests.
class TestTableExport : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void writesTheCalculatorsTextAndRemembersTheName();
    void cancelWritesNothing();
    void fileThatCannotBeWrittenShowsTheErrorBox();
    void fullDiskKeepsTheOldTableAndSaysSo();

private:
    // Replaced before every test. Destroying the old QTemporaryDir deletes its files, so a test
    // starts in an empty folder and may list the whole of it.
    std::unique_ptr<QTemporaryDir> folder_;
    QTemporaryDir& dir() { return *folder_; }
    std::unique_ptr<testing::BoxLog> log_;
};

void TestTableExport::init() {
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    log_ = std::make_unique<testing::BoxLog>();
}

// The seams capture locals of the test by reference. They must be cleared here, or a later call
// would use variables that no longer exist.
void TestTableExport::cleanup() {
    log_.reset();
    PictureSaveDialog::clearSeam();
}

// Saves twice through the same dialog object: the first answer is a name ending in .txt, the
// second is whatever the dialog offers, which by then must be the corrected .csv name.
void TestTableExport::writesTheCalculatorsTextAndRemembersTheName() {
    const RunRecord run = ComputeRun({1000, 0, 50, 45}, 1);
    QStringList shownNames;
    // The second time the user takes the name the field offers.
    PictureSaveDialog::setSeam([&](const QString& nameField) {
        shownNames << nameField;
        return std::optional<QString>(
            nameField.isEmpty() ? dir().filePath(QStringLiteral("lauf1.txt")) : nameField);
    });
    PictureSaveDialog dialog;
    QVERIFY(SaveRunTable(nullptr, dialog, run.steps, 1));
    const QString saved = dir().filePath(QStringLiteral("lauf1.csv"));
    const QByteArray text = ReadFile(saved);
    QCOMPARE(text, QByteArray::fromStdString(RunTableText(run.steps, 1)));
    // Fixed text beside the comparison with RunTableText, so that an error shared by both sides
    // would still show. Step 0 has empty VS1 and VS2 fields but keeps its semicolons. In step 1,
    // 214,6 + 785,4 gives the 1000,0 ml of the start.
    QVERIFY(text.startsWith("Schritt;V1 (ml);V2 (ml);VS1 (ml);VS2 (ml)\n0;1000,0;0,0;;\n"
                            "1;214,6;785,4;785,4;0,0\n"));
    QCOMPARE(dialog.FileName(), saved);

    // Saved again over the first file: it is replaced, not appended to.
    QVERIFY(SaveRunTable(nullptr, dialog, {run.steps.front()}, 1));
    QCOMPARE(ReadFile(saved), QByteArray("Schritt;V1 (ml);V2 (ml);VS1 (ml);VS2 (ml)\n"
                                         "0;1000,0;0,0;;\n"));
    // The field was empty at the first opening and held the complete saved path at the second.
    QCOMPARE(shownNames, QStringList({QString(), saved}));
    QVERIFY(log_->boxes.isEmpty());
}

void TestTableExport::cancelWritesNothing() {
    // An empty optional stands for a cancelled dialog, as opposed to an optional that holds a
    // name.
    PictureSaveDialog::setSeam([](const QString&) { return std::optional<QString>(); });
    PictureSaveDialog dialog;
    dialog.setFileName(QStringLiteral("vorher.csv"));
    QVERIFY(!SaveRunTable(nullptr, dialog, ComputeRun({1000, 0, 50, 45}, 2).steps, 2));
    QCOMPARE(dialog.FileName(), QStringLiteral("vorher.csv"));
    // The listing takes in files and folders alike, so a stray file under another name would fail
    // the test too.
    QCOMPARE(QDir(dir().path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList());
    QVERIFY(log_->boxes.isEmpty());
}

void TestTableExport::fileThatCannotBeWrittenShowsTheErrorBox() {
    // The folder "fehlt" is never created, so the file cannot be opened. The seam answers without
    // an ending, while the box must name the path with .csv added.
    const QString target = dir().filePath(QStringLiteral("fehlt/lauf1.csv"));
    PictureSaveDialog::setSeam(
        [&](const QString&) { return std::optional<QString>(dir().filePath("fehlt/lauf1")); });
    PictureSaveDialog dialog;
    const std::vector<StepRecord> steps = ComputeRun({1000, 0, 50, 45}, 2).steps;
    QVERIFY(!SaveRunTable(nullptr, dialog, steps, 2));
    // QCOMPARE leaves the test on failure, so the size check also guards the access to boxes[0]
    // below.
    QCOMPARE(log_->boxes.size(), 1);
    QCOMPARE(log_->boxes[0].kind, BoxKind::Error);
    QCOMPARE(log_->boxes[0].text,
             QStringLiteral("Datei %1 kann nicht erstellt werden").arg(target));
    QVERIFY(!QFile::exists(target));

    // A folder in the way of the file's name.
    QVERIFY(QDir(dir().path()).mkdir(QStringLiteral("ordner.csv")));
    PictureSaveDialog::setSeam(
        [&](const QString&) { return std::optional<QString>(dir().filePath("ordner")); });
    QVERIFY(!SaveRunTable(nullptr, dialog, steps, 2));
    QCOMPARE(log_->boxes.size(), 2);
    QVERIFY(log_->boxes[1].text.contains(dir().filePath("ordner.csv")));
    QVERIFY(QFileInfo(dir().filePath("ordner.csv")).isDir());
}

void TestTableExport::fullDiskKeepsTheOldTableAndSaysSo() {
    // The table is far smaller than a write buffer: the disk runs out only
    // when the data are flushed, after every write has "succeeded".
    testing::SmallDisk disk(16 * 1024);
    if (!disk.mounted())
        QSKIP("no tmpfs can be mounted here (not root)");
    const QString saved = disk.filePath(QStringLiteral("lauf1.csv"));
    const QString filler = disk.filePath(QStringLiteral("voll"));
    const std::vector<StepRecord> steps = ComputeRun({1000, 0, 50, 45}, 2).steps;
    PictureSaveDialog::setSeam([&](const QString&) { return std::optional<QString>(saved); });
    PictureSaveDialog dialog;
    // The old table has only the start row and the second save has all steps, so a partly written
    // new file could not pass for the old one.
    QVERIFY(SaveRunTable(nullptr, dialog, {steps.front()}, 2));
    const QByteArray old = ReadFile(saved);
    {
        QFile fill(filler);
        QVERIFY(fill.open(QIODevice::WriteOnly));
        // Flushing after every block makes the full disk show at once. The loop ends at the first
        // short write or failed flush, and the closing brace then closes the file.
        while (fill.write(QByteArray(4096, 'x')) == 4096 && fill.flush()) {
        }
    }

    QVERIFY(!SaveRunTable(nullptr, dialog, steps, 2));
    QCOMPARE(log_->texts(), QStringList{QStringLiteral("Kann nicht nach %1 schreiben").arg(saved)});
    QCOMPARE(ReadFile(saved), old);
    // Hidden files are listed as well, so a temporary file left by the failed save would be found.
    // Only the old table and the filler may remain.
    QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList({QStringLiteral("lauf1.csv"), QStringLiteral("voll")}));
}

QTEST_MAIN(TestTableExport)
#include "tst_tableexport.moc"
