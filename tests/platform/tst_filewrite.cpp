// SPDX-License-Identifier: GPL-3.0-or-later
// The one writer of the program's files: what it refuses to touch, what it
// writes through, and that a failure anywhere leaves the old file whole.
#include "platform/FileWrite.h"
#include "platform/PlatformError.h"
#include "tests/common/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace lumtaris;
using lumtaris::testing::FileSizeLimit;
using lumtaris::testing::SmallDisk;

namespace {

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool MakeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// The message of the PlatformError `write` throws, empty when it throws none.
template <typename Write> QString Refusal(Write write) {
    try {
        write();
    } catch (const PlatformError& error) {
        return error.message();
    }
    return {};
}

QString Refused(const QString& path) {
    return QStringLiteral("Kann nicht nach %1 schreiben").arg(path);
}

QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

ino_t Inode(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path), &st) == 0 ? st.st_ino : 0;
}

constexpr uid_t kNobody = 65534;

} // namespace

class TestFileWrite : public QObject {
    Q_OBJECT

private slots:
    void targetThatIsNoRegularFileIsNeverOpened_data();
    void targetThatIsNoRegularFileIsNeverOpened();
    void readOnlyFileIsRefused();
    void symlinkIsWrittenThroughAndModeKept();
    void failedWriteKeepsTheOldFile_data();
    void failedWriteKeepsTheOldFile();
    void writesInPlaceWhereNoFileCanBeMadeBeside_data();
    void writesInPlaceWhereNoFileCanBeMadeBeside();
};

void TestFileWrite::targetThatIsNoRegularFileIsNeverOpened_data() {
    QTest::addColumn<QString>("kind");
    QTest::addRow("FIFO") << "fifo";
    QTest::addRow("device behind a symlink") << "device";
    QTest::addRow("folder") << "folder";
}

void TestFileWrite::targetThatIsNoRegularFileIsNeverOpened() {
    QFETCH(QString, kind);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lauf1.csv"));
    QString node = path;
    if (kind == "fifo") {
        // Opened for writing, a FIFO without a reader would block for ever.
        QCOMPARE(::mkfifo(QFile::encodeName(path), 0644), 0);
    } else if (kind == "device") {
        // A device node of our own (the one of /dev/full), so that a fault
        // cannot replace the system's.
        node = dir.filePath(QStringLiteral("voll"));
        if (::mknod(QFile::encodeName(node), S_IFCHR | 0666, makedev(1, 7)) != 0)
            QSKIP("no device node can be made here (not root)");
        QVERIFY(QFile::link(node, path));
    } else {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("lauf1.csv")));
    }
    const QStringList before = Entries(dir.path());

    QCOMPARE(Refusal([&] { WriteWholeFile(path, "1;2\n"); }), Refused(path));
    struct stat st {};
    QCOMPARE(::lstat(QFile::encodeName(node), &st), 0);
    const mode_t type = st.st_mode & S_IFMT;
    QCOMPARE(type, kind == "fifo" ? S_IFIFO : kind == "device" ? S_IFCHR : S_IFDIR);
    QCOMPARE(Entries(dir.path()), before);
    if (kind == "device")
        QVERIFY(QFileInfo(path).isSymLink());
}

void TestFileWrite::readOnlyFileIsRefused() {
    // Root may write any file; a file marked read-only is still left alone.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Lumtaris.ini"));
    QVERIFY(MakeFile(path, "[Setup]\r\nTimer=700\r\n"));
    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    QCOMPARE(Refusal([&] { WriteWholeFile(path, "[Setup]\r\nTimer=150\r\n"); }), Refused(path));
    QCOMPARE(ReadFile(path), QByteArray("[Setup]\r\nTimer=700\r\n"));
    QCOMPARE(Entries(dir.path()), QStringList{QStringLiteral("Lumtaris.ini")});
}

void TestFileWrite::symlinkIsWrittenThroughAndModeKept() {
    QTemporaryDir dir;
    const QString real = dir.filePath(QStringLiteral("ablage/echt.csv"));
    const QString link = dir.filePath(QStringLiteral("lauf1.csv"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("ablage")));
    QVERIFY(MakeFile(real, "alt\n"));
    QCOMPARE(::chmod(QFile::encodeName(real), 0640), 0);
    QVERIFY(QFile::link(QStringLiteral("ablage/echt.csv"), link));

    QCOMPARE(Refusal([&] { WriteWholeFile(link, "neu\n"); }), QString());
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(ReadFile(real), QByteArray("neu\n"));
    QCOMPARE(QFileInfo(real).permissions() & 0x0777,
             QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup);
    QCOMPARE(Entries(dir.filePath(QStringLiteral("ablage"))), QStringList{"echt.csv"});
}

void TestFileWrite::failedWriteKeepsTheOldFile_data() {
    QTest::addColumn<QString>("how");
    QTest::addRow("full disk") << "disk";
    QTest::addRow("file size limit") << "limit";
    QTest::addRow("contents that fail to be made") << "fill";
}

void TestFileWrite::failedWriteKeepsTheOldFile() {
    QFETCH(QString, how);
    // Smaller than any write buffer: the failure shows only where the data
    // meet the disk, at the flush or the sync.
    const QByteArray old = "Schritt;V1;V2\n0;1000,00;0,00\n";
    const QByteArray larger = old + QByteArray(64 * 1024, '7');
    SmallDisk disk(32 * 1024);
    QTemporaryDir dir;
    if (how == "disk" && !disk.mounted())
        QSKIP("no tmpfs can be mounted here (not root)");
    const QString folder = how == "disk" ? disk.path() : dir.path();
    const QString path = folder + QStringLiteral("/lauf1.csv");
    QVERIFY(MakeFile(path, old));

    QString message;
    if (how == "limit") {
        FileSizeLimit limit(old.size() + 16);
        message = Refusal([&] { WriteWholeFile(path, larger); });
    } else if (how == "fill") {
        message = Refusal([&] {
            WriteWholeFile(path, [](QIODevice& device) {
                device.write("halb");
                return false;
            });
        });
    } else {
        message = Refusal([&] { WriteWholeFile(path, larger); });
    }
    QCOMPARE(message, Refused(path));
    QCOMPARE(ReadFile(path), old);
    QCOMPARE(Entries(folder), QStringList{QStringLiteral("lauf1.csv")});
    // The same file once there is room.
    QCOMPARE(Refusal([&] { WriteWholeFile(path, old + "1;900,00;100,00\n"); }), QString());
    QCOMPARE(ReadFile(path), old + "1;900,00;100,00\n");
}

void TestFileWrite::writesInPlaceWhereNoFileCanBeMadeBeside_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("fits"); // else the new contents are larger than the free room
    QTest::addRow("folder the user may not write") << "folder" << true;
    QTest::addRow("folder the user may not write, disk too small") << "folder" << false;
    QTest::addRow("file bound over itself") << "bind" << true;
}

void TestFileWrite::writesInPlaceWhereNoFileCanBeMadeBeside() {
    QFETCH(QString, how);
    QFETCH(bool, fits);
    SmallDisk disk(64 * 1024);
    if (!disk.mounted())
        QSKIP("no tmpfs can be mounted here (not root)");
    const QString path = disk.filePath(QStringLiteral("Lumtaris.ini"));
    const QByteArray old = "[Setup]\r\nTimer=700\r\n" + QByteArray(20 * 1024, ';');
    const QByteArray wanted =
        fits ? QByteArray("[Setup]\r\nTimer=150\r\n") : old + QByteArray(60 * 1024, '-');
    QVERIFY(MakeFile(path, old));
    const ino_t inode = Inode(path);

    QString message;
    if (how == "bind") {
        // A rename onto a mount point fails; the file itself stays writable.
        QCOMPARE(
            ::mount(QFile::encodeName(path), QFile::encodeName(path), nullptr, MS_BIND, nullptr),
            0);
        message = Refusal([&] { WriteWholeFile(path, wanted); });
        ::umount2(QFile::encodeName(path), MNT_DETACH);
    } else {
        // The folder is root's and closed; the file belongs to the user,
        // who is "nobody" in a child process of this test.
        QCOMPARE(::chown(QFile::encodeName(path), kNobody, kNobody), 0);
        QCOMPARE(::chmod(QFile::encodeName(disk.path()), 0555), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
                ::_exit(2);
            const QString refusal = Refusal([&] { WriteWholeFile(path, wanted); });
            ::_exit(refusal.isEmpty() ? 0 : refusal == Refused(path) ? 1 : 3);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        ::chmod(QFile::encodeName(disk.path()), 0777);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), fits ? 0 : 1);
    }
    if (how == "bind")
        QCOMPARE(message, QString());
    QCOMPARE(ReadFile(path), fits ? wanted : old);
    QCOMPARE(Inode(path), inode);
    QCOMPARE(Entries(disk.path()), QStringList{QStringLiteral("Lumtaris.ini")});
}

QTEST_GUILESS_MAIN(TestFileWrite)
#include "tst_filewrite.moc"
