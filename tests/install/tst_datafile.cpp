// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DataFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace lumtaris;

namespace {

// Checks which path FindDataFile returns when it is given a file name and the program's own
// directory. Each test builds a throw-away installation prefix, in which Touch creates a one-byte
// file and its parent folders, and passes bin below it as the program directory. Together they fix
// the order of search: beside the program, then share/lumtaris next to bin, then the built-in
// resource, and an empty string when no place has the file.
void Touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
}

} // namespace

class TestDataFile : public QObject {
    Q_OBJECT
private slots:
    void installedCopyBeforeBuiltIn();
    void nextToProgramFirst();
    void builtInWhenNotInstalled();
    void nothingFound();
};

void TestDataFile::installedCopyBeforeBuiltIn() {
    QTemporaryDir prefix;
    Touch(prefix.filePath("share/lumtaris/Lumtaris.html"));
    // Nothing has created bin here, so the search has to work out the path without needing that
    // folder.
    QCOMPARE(FindDataFile("Lumtaris.html", prefix.filePath("bin")),
             prefix.filePath("share/lumtaris/Lumtaris.html"));
}

void TestDataFile::nextToProgramFirst() {
    QTemporaryDir prefix;
    Touch(prefix.filePath("share/lumtaris/Lumtaris.html"));
    // With both copies in place the result shows which one wins.
    Touch(prefix.filePath("bin/Lumtaris.html"));
    QCOMPARE(FindDataFile("Lumtaris.html", prefix.filePath("bin")),
             prefix.filePath("bin/Lumtaris.html"));
}

void TestDataFile::builtInWhenNotInstalled() {
    QTemporaryDir prefix;
    QDir().mkpath(prefix.filePath("share/lumtaris/Lumtaris.html")); // a folder is no file
    QCOMPARE(FindDataFile("Lumtaris.html", prefix.filePath("bin")), QString(":/Lumtaris.html"));
}

void TestDataFile::nothingFound() {
    QTemporaryDir prefix;
    // A null and an empty QString compare equal, so either passes.
    QCOMPARE(FindDataFile("Fehlt.html", prefix.filePath("bin")), QString());
}

QTEST_GUILESS_MAIN(TestDataFile)
#include "tst_datafile.moc"
