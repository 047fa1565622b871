// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/IniFile.h"
#include "platform/LockFile.h"
#include "platform/PlatformError.h"
#include "tests/common/SettingsTestFiles.h"
#include "tests/common/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <malloc.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace lumtaris;

using lumtaris::testing::FileSizeLimit;

namespace {

// A clock that moves only when a wait sleeps on it: the five seconds of a
// lock wait pass at once, and are measured exactly.
class TestClock final : public WaitClock {
public:
    // Stands still between two sleeps, so time spent on the disk never counts towards a wait.
    std::chrono::steady_clock::time_point Now() override { return now_; }
    // The time moves on first and the hook runs after it, so the hook sees this pause already
    // counted in slept.
    void Sleep(std::chrono::milliseconds pause) override {
        now_ += pause;
        slept += pause;
        if (whileAsleep)
            whileAsleep();
    }

    // The sum of all pauses; zero proves that the code under test did not wait at all.
    std::chrono::milliseconds slept{0};
    // Plays what another process does during the wait, on the same thread, so no test depends on
    // timing. May be left empty.
    std::function<void()> whileAsleep;

private:
    std::chrono::steady_clock::time_point now_{};
};

// The frame shared by the refusals that concern the lock. The path is filled in before the reason
// is added, so a percent sign in the reason is never taken for a place to fill.
QString LockRefusal(const QString& path, const QString& reason) {
    return QStringLiteral("Kann nicht nach %1 schreiben\n\n").arg(path) + reason +
           QStringLiteral(" Läuft kein anderes Lumtaris, darf sie gelöscht werden.");
}

} // namespace

// Qt Test runs the slots in the order declared here and feeds each from the _data slot of the same
// name. The parser is tested on bytes in memory, the locking and writing on files in a temporary
// folder of each test's own.
class TestIniFile : public QObject {
    Q_OBJECT
private slots:
    void integerSyntax_data();
    void integerSyntax();
    void lookup_data();
    void lookup();
    void writeKeepsTheRest_data();
    void writeKeepsTheRest();
    void writesWindows1252();
    void keepsCharactersOutsideWindows1252();
    void survivesAnyBytes();
    void missingFileAndFolderAreCreated();
    void failedWriteLeavesOldFileWhole();
    void refusedWrite_data();
    void refusedWrite();
    void fileOfNewlinesTakesTheMemoryOfItsFile();
    void lockThatIsNoFileIsRefusedAtOnce_data();
    void lockThatIsNoFileIsRefusedAtOnce();
    void lockOfALiveHolderIsWaitedFor_data();
    void lockOfALiveHolderIsWaitedFor();
    void staleLockIsTakenOver_data();
    void staleLockIsTakenOver();
    void chainOfLinksIsLockedAndWrittenAtItsEnd();
};

// No row may expect -999 as a real value, since integerSyntax() reads it as a refusal.
void TestIniFile::integerSyntax_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected"); // -999 stands for "not a number"
    QTest::addRow("decimal") << "150" << 150;
    QTest::addRow("blanks around") << "  42 \t" << 42;
    QTest::addRow("signs") << "-7" << -7;
    QTest::addRow("plus") << "+7" << 7;
    // Both hexadecimal spellings, 0x and $, are read as base 16: 0X1f is 16 + 15 = 31.
    QTest::addRow("0x hexadecimal") << "0x2" << 2;
    QTest::addRow("0X upper") << "0X1f" << 31;
    QTest::addRow("dollar hexadecimal") << "$FF" << 255;
    // A sign belongs before the prefix: -$10 is -16, while 0x-5 below is refused.
    QTest::addRow("negative dollar") << "-$10" << -16;
    QTest::addRow("0x alone") << "0x" << -999;
    QTest::addRow("0x with sign after it") << "0x-5" << -999;
    QTest::addRow("word") << "zwei" << -999;
    QTest::addRow("decimal point") << "1.5" << -999;
    QTest::addRow("decimal comma") << "1,5" << -999;
    QTest::addRow("empty") << "" << -999;
    QTest::addRow("sign alone") << "-" << -999;
    QTest::addRow("inner blank") << "1 5" << -999;
    QTest::addRow("largest") << "2147483647" << 2147483647;
    // Written as a long long because 2147483648 does not fit an int before the minus is applied.
    QTest::addRow("smallest") << "-2147483648" << int(-2147483648LL);
    QTest::addRow("beyond 32 bits") << "2147483648" << -999;
    // Too large even for 64 bits, so a parser that reads into a wider type and checks afterwards
    // must notice that overflow too.
    QTest::addRow("far beyond") << "99999999999999999999999" << -999;
    // Must not wrap round to -1: the limits are the same for both bases.
    QTest::addRow("hex beyond 31 bits") << "0xFFFFFFFF" << -999;
    // U+FF11 is a digit to Unicode, but only the ASCII digits count here.
    QTest::addRow("full-width digits") << QString::fromUtf8("\uFF11") << -999;
}

void TestIniFile::integerSyntax() {
    QFETCH(QString, text);
    QFETCH(int, expected);
    const auto value = ParseProfileInteger(text);
    // A refusal is an empty optional, not a number. In the other branch value_or() makes an
    // unexpected refusal show up as a mismatch instead of reading an empty optional.
    if (expected == -999)
        QVERIFY(!value);
    else
        QCOMPARE(value.value_or(-999), expected);
}

// The 77 is the default handed to ReadInteger(), so it stands for a key not found as well as for a
// value that is no number.
void TestIniFile::lookup_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("expected"); // default 77
    const QString gefaess = QStringLiteral("Gefäßstruktur");
    QTest::addRow("plain") << QByteArray("[Setup]\r\nTimer=500\r\n") << "Timer" << 500;
    QTest::addRow("no section") << QByteArray("Timer=500\r\n") << "Timer" << 77;
    QTest::addRow("other section") << QByteArray("[Andere]\nTimer=500\n") << "Timer" << 77;
    // The next header ends the section, even though the wanted key follows in the file.
    QTest::addRow("section ends") << QByteArray("[Setup]\nA=1\n[Andere]\nTimer=5\n") << "Timer"
                                  << 77;
    QTest::addRow("case of section and key") << QByteArray("[SETUP]\ntImEr = 9\n") << "Timer" << 9;
    // With a section given twice, in whatever case, the first one that has the key decides.
    QTest::addRow("first of two sections")
        << QByteArray("[Setup]\nTimer=1\n[setup]\nTimer=2\n") << "Timer" << 1;
    QTest::addRow("comment line") << QByteArray("[Setup]\n;Timer=1\n#Timer=3\n") << "Timer" << 77;
    QTest::addRow("quoted") << QByteArray("[Setup]\nTimer=\"12\"\n") << "Timer" << 12;
    // An unusable value gives the default, not 0.
    QTest::addRow("not a number") << QByteArray("[Setup]\nTimer=schnell\n") << "Timer" << 77;
    QTest::addRow("empty value") << QByteArray("[Setup]\nTimer=\n") << "Timer" << 77;
    QTest::addRow("lone CR endings") << QByteArray("[Setup]\rA=1\rTimer=4\r") << "Timer" << 4;
    QTest::addRow("no final line end") << QByteArray("[Setup]\nTimer=8") << "Timer" << 8;
    // In Windows-1252 ä is the byte E4 and ß is DF; in the UTF-8 rows that follow they are C3 A4
    // and C3 9F.
    QTest::addRow("Windows-1252") << QByteArray("[Setup]\r\nGef\xe4\xdfstruktur=1\r\n") << gefaess
                                  << 1;
    QTest::addRow("UTF-8") << QByteArray("[Setup]\nGef\xc3\xa4\xc3\x9fstruktur=1\n") << gefaess
                           << 1;
    // The mark has to be taken off before the lines are read, or the first line would not begin
    // with the bracket.
    QTest::addRow("UTF-8 with BOM")
        << QByteArray("\xef\xbb\xbf[Setup]\nGef\xc3\xa4\xc3\x9fstruktur=1\n") << gefaess << 1;
    // Here ä is an a followed by the combining diaeresis U+0308 (CC 88), so keys must be compared
    // in a normalised form, not character by character.
    QTest::addRow("UTF-8, decomposed")
        << QByteArray("[Setup]\nGefa\xcc\x88\xc3\x9fstruktur=1\n") << gefaess << 1;
    QTest::addRow("upper-case umlaut")
        << QByteArray("[Setup]\nGEF\xc3\x84\xc3\x9fSTRUKTUR=1\n") << gefaess << 1;
    // One byte that is no UTF-8 makes the whole file Windows-1252, where
    // "Ã¤Ã" is no "äß".
    QTest::addRow("mixed encodings: the file is Windows-1252")
        << QByteArray("[Setup]\nKommentar=W\xe4rme\nGef\xc3\xa4\xc3\x9fstruktur=1\n") << gefaess
        << 77;
}

void TestIniFile::lookup() {
    QFETCH(QByteArray, file);
    QFETCH(QString, key);
    QFETCH(int, expected);
    const IniDocument doc = IniDocument::Parse(file);
    QCOMPARE(doc.ReadInteger(u"Setup", key, 77), expected);
}

// Each row writes the same Timer=500 and gives the whole file afterwards, so a change to any other
// byte fails the row.
void TestIniFile::writeKeepsTheRest_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after"); // after writing Timer=500
    // No file at all: the line ends are then CRLF.
    QTest::addRow("new file") << QByteArray() << QByteArray("[Setup]\r\nTimer=500\r\n");
    QTest::addRow("value replaced, other keys kept")
        << QByteArray("[Setup]\r\nRS1=20\r\nTimer=150\r\nFremd=ja\r\n")
        << QByteArray("[Setup]\r\nRS1=20\r\nTimer=500\r\nFremd=ja\r\n");
    // Only the value is exchanged; the blanks round the equals sign stay.
    QTest::addRow("matched without regard to case, spelling kept")
        << QByteArray("[setup]\r\ntimer = 1\r\n") << QByteArray("[setup]\r\ntimer = 500\r\n");
    // The sequence \r\r\n counts as one line end. Read as two, it would put an empty line after
    // each line.
    QTest::addRow("\\r\\r\\n line ends kept and taken")
        << QByteArray("[Setup]\r\r\nRS1=20\r\r\n")
        << QByteArray("[Setup]\r\r\nRS1=20\r\r\nTimer=500\r\r\n");
    // The last line gets its missing end first, or the key would be glued to its value as
    // RS1=20Timer=500.
    QTest::addRow("last line without line end")
        << QByteArray("[Setup]\nRS1=20") << QByteArray("[Setup]\nRS1=20\nTimer=500\n");
    // The key goes before the blank line that sets the sections apart, and the Timer of the other
    // section is left alone.
    QTest::addRow("added at the end of its section")
        << QByteArray("; Lumtaris\r\n[Setup]\r\nV1=1000\r\n\r\n[Andere]\r\nTimer=9\r\n")
        << QByteArray(
               "; Lumtaris\r\n[Setup]\r\nV1=1000\r\nTimer=500\r\n\r\n[Andere]\r\nTimer=9\r\n");
    QTest::addRow("section added, LF kept")
        << QByteArray("# Notiz\n[Andere]\nx=1\n")
        << QByteArray("# Notiz\n[Andere]\nx=1\n[Setup]\nTimer=500\n");
    QTest::addRow("commented key left alone") << QByteArray("[Setup]\n;Timer=1\nTimer=2\n")
                                              << QByteArray("[Setup]\n;Timer=1\nTimer=500\n");
    // A line that opens with a bracket ends the section even when the closing one is missing, so
    // the key goes before it.
    QTest::addRow("broken lines kept")
        << QByteArray("[Setup]\nohne Gleichheitszeichen\n=5\n[kaputt\n")
        << QByteArray("[Setup]\nohne Gleichheitszeichen\n=5\nTimer=500\n[kaputt\n");
    // The byte 81 has no character in Windows-1252 and must still come back unchanged.
    QTest::addRow("Windows-1252 foreign line byte for byte")
        << QByteArray("[Setup]\r\nNotiz=W\xe4rme \x80 \x81\r\n")
        << QByteArray("[Setup]\r\nNotiz=W\xe4rme \x80 \x81\r\nTimer=500\r\n");
    QTest::addRow("UTF-8 file stays UTF-8 with its BOM")
        << QByteArray("\xef\xbb\xbf[Setup]\nNotiz=W\xc3\xa4rme \xe2\x82\xac\n")
        << QByteArray("\xef\xbb\xbf[Setup]\nNotiz=W\xc3\xa4rme \xe2\x82\xac\nTimer=500\n");
    // The file: bare CR after the header, LF everywhere else.
    QTest::addRow("new lines take the dominant end, not the first")
        << QByteArray("[Setup]\rV1=1000\n\n[Fremd]\nA=1\n")
        << QByteArray("[Setup]\rV1=1000\nTimer=500\n\n[Fremd]\nA=1\n");
    // Two CRs in a row are a line end and a blank line, not one odd line end.
    QTest::addRow("bare CR file keeps its blank line")
        << QByteArray("[Setup]\rV1=1000\r\r[Fremd]\rA=1\r")
        << QByteArray("[Setup]\rV1=1000\rTimer=500\r\r[Fremd]\rA=1\r");
    // CR is the most frequent end here, four against two LF. But "Timer=500\r" before the "\n" of
    // the blank line would read as a single CRLF and the blank line would be gone, so the new line
    // ends in CRLF.
    QTest::addRow("bare CR before an LF blank line does not swallow it")
        << QByteArray("[Setup]\rV1=1000\n\n[Fremd]\rA=1\rB=2\r")
        << QByteArray("[Setup]\rV1=1000\nTimer=500\r\n\n[Fremd]\rA=1\rB=2\r");
    // The same trap with CRLF: a bare CR before it would make \r\r\n, which counts as one line
    // end.
    QTest::addRow("bare CR before a CRLF blank line does not swallow it")
        << QByteArray("[Setup]\rV1=1000\n\r\n[Fremd]\rA=1\rB=2\r")
        << QByteArray("[Setup]\rV1=1000\nTimer=500\r\n\r\n[Fremd]\rA=1\rB=2\r");
    // The lone E4 makes the whole file Windows-1252. The bytes C3 A4 are then two characters and
    // must not be turned into an ä.
    QTest::addRow("Windows-1252 line that is valid UTF-8 kept")
        << QByteArray("[Setup]\r\nA=\xc3\xa4\r\nB=\xe4\r\n")
        << QByteArray("[Setup]\r\nA=\xc3\xa4\r\nB=\xe4\r\nTimer=500\r\n");
}

void TestIniFile::writeKeepsTheRest() {
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Lumtaris.ini"));
    // An empty "before" means that no file is there, not that an empty one is.
    if (!before.isEmpty())
        WriteBytes(path, before);
    IniFile file(path);
    file.WriteInteger(u"Setup", u"Timer", 500);
    QCOMPARE(ReadBytes(path), after);
    // The same object must see what it has just written.
    QCOMPARE(file.ReadInteger(u"Setup", u"Timer", 0), 500);
}

void TestIniFile::writesWindows1252() {
    QTemporaryDir dir;
    IniFile file(dir.filePath(QStringLiteral("Lumtaris.ini")));
    // Truth values are stored as 1 and 0.
    file.WriteBool(u"Setup", u"Schwarz auf Weiß", true);
    file.WriteInteger(u"Setup", u"Deckel-Auflöstimer", -15);
    file.WriteBool(u"Setup", u"Gefäßstruktur", false);
    QCOMPARE(ReadBytes(file.path()), QByteArray("[Setup]\r\nSchwarz auf Wei\xdf=1\r\n"
                                                "Deckel-Aufl\xf6stimer=-15\r\n"
                                                "Gef\xe4\xdfstruktur=0\r\n"));
    // The key was written with capitals: lookup ignores case, also beside an umlaut or ß.
    QCOMPARE(file.ReadBool(u"Setup", u"schwarz auf weiß", false), true);
    QCOMPARE(file.ReadInteger(u"Setup", u"Deckel-Auflöstimer", 0), -15);
}

void TestIniFile::keepsCharactersOutsideWindows1252() {
    // A UTF-8 file without a byte order mark stays UTF-8: the new key is
    // written in it, and the check mark is kept.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Lumtaris.ini"));
    WriteBytes(path, "; erledigt \xe2\x9c\x93\n[Setup]\n");
    IniFile file(path);
    file.WriteInteger(u"Setup", u"Gefäßstruktur", 1);
    // The ä is written as C3 A4 here, not as the E4 of writesWindows1252(): the encoding of the
    // existing file decides.
    QCOMPARE(ReadBytes(path), QByteArray("; erledigt \xe2\x9c\x93\n[Setup]\n"
                                         "Gef\xc3\xa4\xc3\x9fstruktur=1\n"));
    QCOMPARE(file.ReadInteger(u"Setup", u"Gefäßstruktur", 0), 1);
}

// Two rules must hold for any input: writing out a parsed document and parsing it again gives the
// same lines, and setting a key loses none of them.
void TestIniFile::survivesAnyBytes() {
    QList<QByteArray> inputs;
    // The inputs with zero bytes inside carry their length, as the constructor would otherwise
    // stop at the first zero.
    inputs << QByteArray(1 << 20, 'x') // one huge line
           << QByteArray("[Setup]\nTimer=") + QByteArray(1 << 20, '9') + "\n"
           << QByteArray("[") + QByteArray(100000, '[') << QByteArray("\0\0=\0[Setup]\0", 12)
           << QByteArray("\r\r\n\n\r") << QByteArray("\xef\xbb\xbf") << QByteArray("\xef\xbb")
           << QByteArray("\xef\xbb\xbf\xef\xbb\xbf\xef\xbb\xbf; drei BOM")
           << QByteArray("[Setup]\n\xc3\n\xff\xfe\x00\x01=\x80\n", 17);
    // The inputs differ from run to run, so a failure here may not come back in the next run.
    auto* random = QRandomGenerator::global();
    for (int i = 0; i < 200; ++i) {
        QByteArray bytes(random->bounded(0, 400), '\0');
        for (char& c : bytes) {
            // Mostly the characters that mean something to the parser.
            static const char kMeaningful[] = "[]=;#\r\n \t\"'$0x9aA\xc3\xa4\xe2\x82";
            // One byte in three is arbitrary, the others come from the list. The "- 1" leaves out
            // the zero that ends the literal.
            c = random->bounded(3) == 0 ? char(random->bounded(256))
                                        : kMeaningful[random->bounded(int(sizeof kMeaningful - 1))];
        }
        inputs << bytes;
    }
    for (const QByteArray& bytes : inputs) {
        IniDocument doc = IniDocument::Parse(bytes);
        const QStringList linesBefore = doc.lines();
        QCOMPARE(IniDocument::Parse(doc.ToBytes()).lines(), linesBefore);
        // Writing a key and parsing the result keeps every line that was there.
        doc.SetValue(u"Setup", u"Animation", QStringLiteral("1"));
        const IniDocument again = IniDocument::Parse(doc.ToBytes());
        QCOMPARE(again.ReadInteger(u"Setup", u"Animation", 0), 1);
        QStringList kept = again.lines();
        kept.removeOne(QStringLiteral("Animation=1"));
        // SetValue() adds the header only where it was missing. Taking one header out of both
        // lists makes them comparable in either case; removeOne() does nothing where there is
        // none.
        kept.removeOne(QStringLiteral("[Setup]"));
        QStringList expected = linesBefore;
        expected.removeOne(QStringLiteral("[Setup]"));
        // Each line found is taken out of kept, so a line that was there twice must still be there
        // twice. The order is not compared. The text shown on failure is cut, as one input is a
        // line of a million characters.
        for (const QString& line : expected)
            QVERIFY2(kept.removeOne(line), qPrintable(line.left(40)));
    }
}

void TestIniFile::missingFileAndFolderAreCreated() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("neu/tief/Lumtaris.ini"));
    IniFile file(path);
    // Reading a file that is not there gives the default and no error.
    QCOMPARE(file.ReadInteger(u"Setup", u"Timer", 150), 150);
    file.WriteInteger(u"Setup", u"Timer", 700);
    QCOMPARE(ReadBytes(path), QByteArray("[Setup]\r\nTimer=700\r\n"));
}

void TestIniFile::failedWriteLeavesOldFileWhole() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Lumtaris.ini"));
    // 224 bytes in all. The limit below is 228, while the new line of 13 bytes would make 237.
    const QByteArray old = QByteArray("[Setup]\r\n; ") + QByteArray(200, '-') + "\r\nTimer=150\r\n";
    WriteBytes(path, old);
    IniFile file(path);
    {
        // Room for the old file, not for the new one with one more key.
        FileSizeLimit limit(old.size() + 4);
        QVERIFY_THROWS_EXCEPTION(PlatformError, file.WriteInteger(u"Setup", u"Animation", 1));
    }
    QCOMPARE(ReadBytes(path), old);
    // The hidden files are listed too, so neither a half-written file nor a lock may stay behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("Lumtaris.ini")});
    // The limit ended with the block. The same object writes now, so the failure has left nothing
    // in it or on the disk that hinders a later write.
    file.WriteInteger(u"Setup", u"Animation", 1);
    QCOMPARE(ReadBytes(path), old + "Animation=1\r\n");
}

void TestIniFile::refusedWrite_data() {
    QTest::addColumn<QString>("how");
    QTest::addRow("settings folder is a file") << "folder-is-file";
    QTest::addRow("settings file is a folder") << "file-is-folder";
    QTest::addRow("settings file too big to be read") << "too-big";
    QTest::addRow("settings file marked read-only") << "read-only";
    QTest::addRow("write would make the file too big to be read") << "would-grow";
}

void TestIniFile::refusedWrite() {
    QFETCH(QString, how);
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("Lumtaris.ini"));
    QByteArray before;
    if (how == "folder-is-file") {
        // With a file named config, no folder can be made for the path below it.
        WriteBytes(dir.filePath(QStringLiteral("config")), "kein Ordner");
        path = dir.filePath(QStringLiteral("config/Lumtaris.ini"));
    } else if (how == "file-is-folder") {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Lumtaris.ini")));
    } else if (how == "too-big") {
        // The 18 bytes of the first two lines carry the file over the limit. Its Timer=500 would
        // show if the file were read after all.
        before = QByteArray("[Setup]\nTimer=500\n") + QByteArray(IniFile::kMaxFileSize, ';');
        WriteBytes(path, before);
    } else if (how == "read-only") {
        before = "[Setup]\r\nTimer=700\r\n";
        WriteBytes(path, before);
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup));
    } else {
        // One byte short of the limit; the new key would carry it over.
        before = "[Setup]\r\nTimer=700\r\n;";
        // The 21 bytes so far, the filler and the 2 of the line end come to exactly kMaxFileSize.
        // Such a file is still read, but has no room for another key.
        before += QByteArray(IniFile::kMaxFileSize - before.size() - 2, '-') + "\r\n";
        WriteBytes(path, before);
    }
    IniFile file(path);
    // The 700 comes from the files that can be read; the other three cases give the default.
    const int expected = how == "read-only" || how == "would-grow" ? 700 : 150;
    QCOMPARE(file.ReadInteger(u"Setup", u"Timer", 150), expected);
    try {
        file.WriteInteger(u"Setup", u"Animation", 0);
        QFAIL("the write was not refused");
    } catch (const PlatformError& error) {
        // All five cases give this one line, without the further reason that the refusals over the
        // lock add.
        QCOMPARE(error.message(), QStringLiteral("Kann nicht nach %1 schreiben").arg(path));
    }
    // In the first two cases there is no settings file to compare.
    if (!before.isEmpty())
        QCOMPARE(ReadBytes(path), before);
}

void TestIniFile::fileOfNewlinesTakesTheMemoryOfItsFile() {
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer's allocator is no measure of the heap");
#endif
    // Sixteen million empty lines: a line list would take hundreds of MB.
    const QByteArray bytes(IniFile::kMaxFileSize, '\n');
    // Large blocks are mapped outside the heap and counted in hblkhd only; without them the
    // measure would miss the very buffers of interest.
    const auto inUse = [] {
        const struct mallinfo2 info = mallinfo2();
        return qint64(info.uordblks) + qint64(info.hblkhd);
    };
    // Taken after the input was made, so its own memory is not counted.
    const qint64 before = inUse();
    IniDocument doc = IniDocument::Parse(bytes);
    QCOMPARE(doc.ReadInteger(u"Setup", u"Timer", 150), 150);
    doc.SetValue(u"Setup", u"Timer", QStringLiteral("700"));
    QCOMPARE(doc.ReadInteger(u"Setup", u"Timer", 150), 700);
    // One byte of this file is one line, so the bound leaves less than three bytes a line, fewer
    // than a QString object takes even without text.
    QVERIFY2(inUse() - before < 3 * bytes.size(), qPrintable(QString::number(inUse() - before)));
}

void TestIniFile::lockThatIsNoFileIsRefusedAtOnce_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("named"); // what the message calls it
    QTest::addRow("FIFO") << "fifo"
                          << "eine FIFO";
    QTest::addRow("link to /dev/zero") << "zero"
                                       << "ein symbolischer Verweis";
    QTest::addRow("link to nothing") << "dangling"
                                     << "ein symbolischer Verweis";
    // The link leads to a regular file, the settings file itself, and is refused like the others:
    // what counts is the name, not what it leads to.
    QTest::addRow("link to a file") << "file link"
                                    << "ein symbolischer Verweis";
    QTest::addRow("folder") << "folder"
                            << "ein Ordner";
}

void TestIniFile::lockThatIsNoFileIsRefusedAtOnce() {
    // No copy of the program can ever take a lock whose name is no regular
    // file: the write is refused without a wait, the lock is never opened
    // (a FIFO cannot hold the program nor /dev/zero feed it), and the
    // message says what to delete.
    QFETCH(QString, kind);
    QFETCH(QString, named);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Lumtaris.ini"));
    const QString lock = path + QStringLiteral(".lock");
    const QByteArray before = "[Setup]\r\nTimer=700\r\n";
    WriteBytes(path, before);
    if (kind == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(lock), 0600), 0);
    else if (kind == "zero")
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), lock));
    else if (kind == "dangling")
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("nirgends")), lock));
    else if (kind == "file link")
        QVERIFY(QFile::link(path, lock));
    else
        QVERIFY(QDir(dir.path()).mkdir(QFileInfo(lock).fileName()));
    TestClock clock;
    IniFile file(path, clock);
    try {
        file.WriteInteger(u"Setup", u"Timer", 900);
        QFAIL("the write was not refused");
    } catch (const PlatformError& error) {
        QCOMPARE(
            error.message(),
            LockRefusal(path,
                        QStringLiteral("Die Sperrdatei %1 ist %2, keine Datei.").arg(lock, named)));
    }
    // Refused at the first look: waiting cannot turn such a name into a lock.
    QCOMPARE(clock.slept.count(), 0);
    // In the row with the link to a file this also shows that nothing was written through the
    // lock's name into the settings.
    QCOMPARE(ReadBytes(path), before);
    // Reading needs no lock, so the settings stay available while writing is refused.
    QCOMPARE(file.ReadInteger(u"Setup", u"Timer", 0), 700);
    // The link is asked for first, because exists() follows it and is false for the one that leads
    // nowhere.
    QVERIFY(QFileInfo(lock).isSymLink() || QFileInfo(lock).exists());
}

void TestIniFile::lockOfALiveHolderIsWaitedFor_data() {
    QTest::addColumn<int>("releasedAfterMs"); // -1: never
    QTest::addRow("held all through the five seconds") << -1;
    QTest::addRow("let go after one second") << 1000;
}

void TestIniFile::lockOfALiveHolderIsWaitedFor() {
    // Another copy holds the lock (this process, through a lock of its own,
    // is as alive as a holder can be): the write waits five seconds of the
    // program's clock for it, and writes as soon as it is let go.
    QFETCH(int, releasedAfterMs);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Lumtaris.ini"));
    const QString lock = path + QStringLiteral(".lock");
    const QByteArray before = "[Setup]\r\nTimer=700\r\n";
    WriteBytes(path, before);
    // Held by pointer so that the hook below can let the lock go in the middle of the wait.
    auto holder = std::make_unique<LockFile>(lock);
    QCOMPARE(holder->TryLock(std::chrono::milliseconds{0}), LockFile::Result::Locked);
    TestClock clock;
    // Runs inside Sleep(), on the thread that waits. Once the time is reached it may run again:
    // reset() of an empty pointer does nothing.
    clock.whileAsleep = [&] {
        if (releasedAfterMs >= 0 && clock.slept >= std::chrono::milliseconds{releasedAfterMs})
            holder.reset();
    };
    IniFile file(path, clock);
    if (releasedAfterMs < 0) {
        try {
            file.WriteInteger(u"Setup", u"Timer", 900);
            QFAIL("the write was not refused");
        } catch (const PlatformError& error) {
            QCOMPARE(error.message(),
                     LockRefusal(path, QStringLiteral("Die Sperrdatei %1 ist seit fünf Sekunden "
                                                      "belegt: Ein anderes Lumtaris schreibt "
                                                      "gerade seine Einstellungen.")
                                           .arg(lock)));
        }
        // Exactly five seconds, neither cut short nor overrun by a last pause; a real clock could
        // not show that.
        QCOMPARE(clock.slept, std::chrono::milliseconds{std::chrono::seconds{5}});
        QCOMPARE(ReadBytes(path), before);
        // The lock belongs to the other holder, so giving up must not remove it.
        QVERIFY(QFileInfo::exists(lock));
    } else {
        file.WriteInteger(u"Setup", u"Timer", 900);
        QVERIFY(clock.slept >= std::chrono::milliseconds{releasedAfterMs});
        // With a release at 1000 ms the write must come before 1250 ms, so the pauses between two
        // tries have to be short.
        QVERIFY(clock.slept < std::chrono::milliseconds{releasedAfterMs + 250});
        QCOMPARE(ReadBytes(path), QByteArray("[Setup]\r\nTimer=900\r\n"));
        // The holder's lock is gone and the writer has removed its own after the write.
        QVERIFY(!QFileInfo::exists(lock));
    }
}

// The contents are the lines of a lock file: process number, program, host, machine and start of
// the machine. A readable process number decides by itself; the age matters where there is none.
void TestIniFile::staleLockIsTakenOver_data() {
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<int>("ageSeconds");
    // A process number no process has (above the kernel's largest).
    QTest::addRow("holder's process ended") << QByteArray("99999999\nlumtaris\n\n") << 0;
    QTest::addRow("holder died while writing it") << QByteArray("99999999\nlumta") << 0;
    // Process number, host and machine are those of this very process, which is alive. Only the
    // last line differs, so it alone must give the lock away as an old one.
    QTest::addRow("written before the machine was started anew")
        << (QByteArray::number(qint64(::getpid())) + "\nlumtaris\n" +
            QSysInfo::machineHostName().toUtf8() + "\n" + QSysInfo::machineUniqueId() +
            "\nein-anderer-start\n")
        << 0;
    // Without a process number nobody can be asked whether the holder lives, so only the file's
    // age tells.
    QTest::addRow("unreadable and untouched for a minute") << QByteArray("\x01\x02") << 60;
    QTest::addRow("empty and untouched for a minute") << QByteArray() << 60;
}

void TestIniFile::staleLockIsTakenOver() {
    QFETCH(QByteArray, contents);
    QFETCH(int, ageSeconds);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Lumtaris.ini"));
    const QString lock = path + QStringLiteral(".lock");
    WriteBytes(lock, contents);
    if (ageSeconds > 0) {
        // The two entries are the times of access and of change. They come from the system's
        // clock, since TestClock has no part in the times of files.
        const struct timespec old[2] = {{::time(nullptr) - ageSeconds, 0},
                                        {::time(nullptr) - ageSeconds, 0}};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(lock), old, 0), 0);
    }
    TestClock clock;
    IniFile(path, clock).WriteInteger(u"Setup", u"Timer", 900);
    // A stale lock is taken over at the first try, without using up any of the five seconds.
    QCOMPARE(clock.slept.count(), 0);
    QCOMPARE(ReadBytes(path), QByteArray("[Setup]\r\nTimer=900\r\n"));
    QVERIFY(!QFileInfo::exists(lock));
}

void TestIniFile::chainOfLinksIsLockedAndWrittenAtItsEnd() {
    // a -> b -> c in three folders: the lock sits beside c, the file the
    // write ends at, where every other way to that file finds it too.
    QTemporaryDir dir;
    for (const char* folder : {"a", "b", "c"})
        QVERIFY(QDir(dir.path()).mkdir(QString::fromLatin1(folder)));
    const QString a = dir.filePath(QStringLiteral("a/Lumtaris.ini"));
    const QString b = dir.filePath(QStringLiteral("b/zwischen.ini"));
    const QString c = dir.filePath(QStringLiteral("c/echt.ini"));
    WriteBytes(c, "[Setup]\nTimer=700\n");
    QVERIFY(QFile::link(c, b));
    QVERIFY(QFile::link(b, a));
    // Both start with the value that fails the test, so an Update() that never calls the function
    // cannot pass.
    bool lockedBesideTarget = false, lockedBesideLink = true;
    // The function runs while the lock is held, the one moment at which its place can be seen; it
    // is gone once Update() returns.
    IniFile(a).Update([&](IniDocument& doc) {
        lockedBesideTarget = QFileInfo::exists(c + QStringLiteral(".lock"));
        lockedBesideLink = QFileInfo::exists(b + QStringLiteral(".lock")) ||
                           QFileInfo::exists(a + QStringLiteral(".lock"));
        doc.SetValue(u"Setup", u"Timer", QStringLiteral("900"));
    });
    QVERIFY(lockedBesideTarget);
    QVERIFY(!lockedBesideLink);
    QCOMPARE(ReadBytes(c), QByteArray("[Setup]\nTimer=900\n"));
    // A write that put a new file in the place of a or b would have turned the link into a file
    // and cut it off from c.
    QVERIFY(QFileInfo(a).isSymLink() && QFileInfo(b).isSymLink());
    QVERIFY(!QFileInfo::exists(c + QStringLiteral(".lock")));
}

// Runs with a QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
