// SPDX-License-Identifier: GPL-3.0-or-later
// The one writer of the program's files: what it refuses to touch, what it
// writes through, and that a failure anywhere leaves the old file whole.
#include "platform/FileWrite.h"
#include "platform/PlatformError.h"
#include "tests/common/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace lumtaris;
using lumtaris::testing::FileSizeLimit;
using lumtaris::testing::SmallDisk;

namespace {

// Writes files through WriteWholeFile in awkward places and then looks at what is left on disk.
// Most tests prepare a target, run the write inside Refusal, which turns a PlatformError into its
// text, and compare that text, the contents and the folder listing with what is expected. The
// listing matters as much as the contents, since it shows a temporary file left behind. Cases that
// need another user, a lock held elsewhere or a killed save run in a forked child, which reports
// back by exit status, signal or pipe.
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
    // Only PlatformError is caught; any other exception leaves the helper and is not mistaken for
    // a refusal.
    try {
        write();
    } catch (const PlatformError& error) {
        return error.message();
    }
    return {};
}

// The same text is expected whatever the cause, and it names the path the caller gave, not the
// target of a link or a temporary file.
QString Refused(const QString& path) {
    return QStringLiteral("Kann nicht nach %1 schreiben").arg(path);
}

// Hidden and System are included so that FIFOs, devices and dangling links are listed too. QDir
// sorts by name, which comparisons with a list rely on.
QStringList Entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// Tells writing in place from replacing: a file renamed over the old one brings its own inode
// number. Returns 0 if the file cannot be examined.
ino_t Inode(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path), &st) == 0 ? st.st_ino : 0;
}

constexpr uid_t kNobody = 65534;

} // namespace

// Tests work in temporary folders or on a small disk of their own. Those that need root to mount a
// disk or make a device are skipped without it.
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
    void longestNamesAreWritten_data();
    void longestNamesAreWritten();
    void strayTemporariesOfKilledWritesAreRemoved();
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
    // The object whose type is checked afterwards. It differs from the written path only for the
    // device, which is reached through a symlink.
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
    // Taken before the write, so that an added or missing entry shows up.
    const QStringList before = Entries(dir.path());

    QCOMPARE(Refusal([&] { WriteWholeFile(path, "1;2\n"); }), Refused(path));
    struct stat st {};
    // Looks at the object itself without following a link. Had a regular file been renamed over
    // the FIFO, its type would now be different.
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
    // Takes away write permission for everybody, the owner included.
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
    // Not the mode a new file usually gets, so a replacement that does not take over the old mode
    // is noticed.
    QCOMPARE(::chmod(QFile::encodeName(real), 0640), 0);
    // The link target is relative and counts from the folder of the link, not from the working
    // directory.
    QVERIFY(QFile::link(QStringLiteral("ablage/echt.csv"), link));

    QCOMPARE(Refusal([&] { WriteWholeFile(link, "neu\n"); }), QString());
    // A rename onto the link would replace it with a regular file and leave the old text in the
    // real one.
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(ReadFile(real), QByteArray("neu\n"));
    // The mask drops Qt's separate owner bits and keeps user, group and others: 0640 is read and
    // write for the user and read for the group.
    QCOMPARE(QFileInfo(real).permissions() & 0x0777,
             QFile::ReadUser | QFile::WriteUser | QFile::ReadGroup);
    // The listing is of the folder of the real file, where a temporary file made beside it would
    // be left.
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
    // More than 64 KiB, twice what the 32 KiB disk holds.
    const QByteArray larger = old + QByteArray(64 * 1024, '7');
    SmallDisk disk(32 * 1024);
    QTemporaryDir dir;
    // Only the full disk needs the mount; the other two cases run in an ordinary folder.
    if (how == "disk" && !disk.mounted())
        QSKIP("no tmpfs can be mounted here (not root)");
    const QString folder = how == "disk" ? disk.path() : dir.path();
    const QString path = folder + QStringLiteral("/lauf1.csv");
    QVERIFY(MakeFile(path, old));

    QString message;
    if (how == "limit") {
        // Room for the old file and 16 bytes more, far too little for the larger contents.
        FileSizeLimit limit(old.size() + 16);
        message = Refusal([&] { WriteWholeFile(path, larger); });
    } else if (how == "fill") {
        message = Refusal([&] {
            // The callback form: it produces the contents itself and returns false to say that
            // this failed. The four bytes already written must not reach the file.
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
    // The temporary file of the failed attempt must be gone as well.
    QCOMPARE(Entries(folder), QStringList{QStringLiteral("lauf1.csv")});
    // The same file once there is room.
    QCOMPARE(Refusal([&] { WriteWholeFile(path, old + "1;900,00;100,00\n"); }), QString());
    // On the small disk this also shows that the failed attempt gave its space back.
    QCOMPARE(ReadFile(path), old + "1;900,00;100,00\n");
}

void TestFileWrite::writesInPlaceWhereNoFileCanBeMadeBeside_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("wanted"); // "smaller", "beyond the disk", "as large"
    QTest::addColumn<int>("sizeLimit");  // ulimit -f in bytes, 0 for none
    QTest::addColumn<bool>("written");   // else refused, the old file untouched
    QTest::addRow("folder the user may not write") << "folder"
                                                   << "smaller" << 0 << true;
    QTest::addRow("folder the user may not write, disk too small")
        << "folder"
        << "beyond the disk" << 0 << false;
    QTest::addRow("file bound over itself") << "bind"
                                            << "smaller" << 0 << true;
    // A write that would stop at 1 KiB and leave new bytes before old ones.
    QTest::addRow("folder the user may not write, 1 KiB file size limit")
        << "folder"
        << "as large" << 1024 << false;
    QTest::addRow("folder the user may not write, small file under the limit")
        << "folder"
        << "smaller" << 1024 << true;
}

void TestFileWrite::writesInPlaceWhereNoFileCanBeMadeBeside() {
    QFETCH(QString, how);
    QFETCH(QString, wanted);
    QFETCH(int, sizeLimit);
    QFETCH(bool, written);
    SmallDisk disk(64 * 1024);
    if (!disk.mounted())
        QSKIP("no tmpfs can be mounted here (not root)");
    const QString path = disk.filePath(QStringLiteral("Lumtaris.ini"));
    // 20 bytes of text and 20 KiB of filler, 20500 bytes in all. The smaller contents are
    // therefore shorter than the old file, and the final comparison fails if the old tail is not
    // cut off.
    const QByteArray old = "[Setup]\r\nTimer=700\r\n" + QByteArray(20 * 1024, ';');
    QByteArray bytes = "[Setup]\r\nTimer=150\r\n";
    // 20500 + 61440 = 81940 bytes, more than the 65536 of the disk.
    if (wanted == "beyond the disk")
        bytes = old + QByteArray(60 * 1024, '-');
    else if (wanted == "as large")
        bytes += QByteArray(old.size() - bytes.size(), '-');
    QVERIFY(MakeFile(path, old));
    // Noted before the write and compared at the end: the same number proves that the file was not
    // replaced.
    const ino_t inode = Inode(path);

    QString message;
    if (how == "bind") {
        // A rename onto a mount point fails; the file itself stays writable.
        QCOMPARE(
            ::mount(QFile::encodeName(path), QFile::encodeName(path), nullptr, MS_BIND, nullptr),
            0);
        // The message is only stored here and checked after the unmount, so that a mismatch cannot
        // end the test with the mount still in place.
        message = Refusal([&] { WriteWholeFile(path, bytes); });
        ::umount2(QFile::encodeName(path), MNT_DETACH);
    } else {
        // The folder is root's and closed; the file belongs to the user,
        // who is "nobody" in a child process of this test.
        QCOMPARE(::chown(QFile::encodeName(path), kNobody, kNobody), 0);
        // Nobody can create a file in this folder, but the file in it still belongs to the user
        // and can be written. Root ignores these mode bits, which is why the write needs a child
        // under another user.
        QCOMPARE(::chmod(QFile::encodeName(disk.path()), 0555), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            // The group has to change first: once the user id is given up, the process may no
            // longer change its group.
            if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
                ::_exit(2);
            std::optional<FileSizeLimit> limit;
            // Set in the child only, so the test process keeps its own limit.
            if (sizeLimit > 0)
                limit.emplace(rlim_t(sizeLimit));
            // The exit status carries the result to the parent: 0 for written, 1 for the expected
            // refusal, 3 for any other message; 2 above means the user could not be changed. _exit
            // skips the cleanup of objects that belong to the parent, such as the disk.
            const QString refusal = Refusal([&] { WriteWholeFile(path, bytes); });
            ::_exit(refusal.isEmpty() ? 0 : refusal == Refused(path) ? 1 : 3);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        ::chmod(QFile::encodeName(disk.path()), 0777);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), written ? 0 : 1);
    }
    if (how == "bind")
        QCOMPARE(message, QString());
    // After a refusal the old bytes must be complete: writing in place has no second copy to fall
    // back on, so lack of room has to be noticed before the old contents are lost.
    QCOMPARE(ReadFile(path), written ? bytes : old);
    QCOMPARE(Inode(path), inode);
    QCOMPARE(Entries(disk.path()), QStringList{QStringLiteral("Lumtaris.ini")});
}

void TestFileWrite::longestNamesAreWritten_data() {
    QTest::addColumn<QString>("name");
    // 250 bytes are a valid name, but a dot, seven characters and .tmp would make 262, beyond the
    // usual limit of 255. The temporary name has to be shortened.
    QTest::addRow("246 characters and .csv") << QString(246, u'a') + QStringLiteral(".csv");
    QTest::addRow("255 bytes") << QString(251, u'b') + QStringLiteral(".csv");
    // Two bytes a character: the temporary name cannot end inside one.
    QTest::addRow("umlauts, 255 bytes") << QString(125, u'ä') + QStringLiteral("x.csv");
}

void TestFileWrite::longestNamesAreWritten() {
    QFETCH(QString, name);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    // Checks the table itself: the limit counts encoded bytes, not characters. For the umlauts
    // that is 125 x 2 + 5 = 255.
    QCOMPARE(QFile::encodeName(name).size() <= 255, true);
    QCOMPARE(Refusal([&] { WriteWholeFile(path, "1;2\n"); }), QString());
    // The first write creates the file, the second replaces an existing one.
    QCOMPARE(Refusal([&] { WriteWholeFile(path, "3;4\n"); }), QString());
    QCOMPARE(ReadFile(path), QByteArray("3;4\n"));
    QCOMPARE(Entries(dir.path()), QStringList{name});
}

void TestFileWrite::strayTemporariesOfKilledWritesAreRemoved() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lauf1.csv"));
    QVERIFY(MakeFile(path, "alt\n"));

    // A save killed part-way (here by the file size limit's signal, as
    // kill -9 would) leaves its temporary file behind.
    const pid_t saver = ::fork();
    if (saver == 0) {
        // Soft and hard limit are both 4096 bytes, so the 64 KiB cannot be finished.
        rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // The default action of this signal ends the process. If it were ignored, the write would
        // merely fail and could still remove its temporary file.
        std::signal(SIGXFSZ, SIG_DFL);
        Refusal([&] { WriteWholeFile(path, QByteArray(64 * 1024, 'x')); });
        ::_exit(0);
    }
    int status = 0;
    QCOMPARE(::waitpid(saver, &status, 0), saver);
    // Confirms that the child was killed and did not reach its _exit.
    QVERIFY(WIFSIGNALED(status));
    QStringList left = Entries(dir.path());
    left.removeOne(QStringLiteral("lauf1.csv"));
    QCOMPARE(left.size(), 1);
    const QString stray = left.front();
    // Fixes the form of temporary names: the full file name, a dot, seven digits or small letters,
    // and .tmp. The names below are variations on it.
    QVERIFY2(QRegularExpression(QStringLiteral("^lauf1\\.csv\\.[0-9a-z]{7}\\.tmp$"))
                 .match(stray)
                 .hasMatch(),
             qPrintable(stray));

    // What stays: a live write's temporary file, locked by a second process;
    // files of the same look that are the user's or another file's.
    const QString live = QStringLiteral("lauf1.csv.0live00.tmp");
    // Near misses: "backups" has seven letters and even matches the expression above, "0abc12" is
    // one character short, and lauf2.csv is another file. The stray file is left out, as it is the
    // one to be removed.
    const QStringList kept = {QStringLiteral("lauf1.csv"),
                              QStringLiteral("lauf1.csv.backups.tmp"),
                              QStringLiteral("lauf1.csv.tmp"),
                              QStringLiteral("lauf2.csv.0abc123.tmp"),
                              QStringLiteral("lauf1.csv.0abc12.tmp"),
                              live};
    // Skips the first name, which exists already, and the last, which the child creates and locks.
    for (const QString& name : kept.sliced(1, kept.size() - 2))
        QVERIFY(MakeFile(dir.filePath(name), "meins\n"));
    // Two pipes keep the processes in step: the child reports on "ready" that it holds the lock,
    // then waits on "done" until the parent has finished writing.
    int ready[2], done[2];
    QCOMPARE(::pipe(ready), 0);
    QCOMPARE(::pipe(done), 0);
    const pid_t writer = ::fork();
    if (writer == 0) {
        ::close(done[1]);
        // The lock lasts as long as this descriptor stays open, so the child must not exit before
        // the write is over.
        const int fd = ::open(QFile::encodeName(dir.filePath(live)), O_RDWR | O_CREAT, 0644);
        char c = ::flock(fd, LOCK_EX) == 0 ? '1' : '0';
        [[maybe_unused]] const ssize_t told = ::write(ready[1], &c, 1);
        // Blocks until the parent closes its end of the pipe. The child closed its own copy of
        // that end first, or it would wait for itself.
        [[maybe_unused]] const ssize_t waited = ::read(done[0], &c, 1);
        ::_exit(0);
    }
    char c = 0;
    // The write must not start before the lock is held, or the live file would look abandoned.
    QCOMPARE(::read(ready[0], &c, 1), ssize_t(1));
    QCOMPARE(c, '1');
    // All of them older than a write that has just begun.
    for (const QString& name : Entries(dir.path())) {
        // Sets access and modification time a minute back, so that age cannot be what spares the
        // live file and only its lock sets it apart.
        const struct timespec old[2] = {{::time(nullptr) - 60, 0}, {::time(nullptr) - 60, 0}};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(dir.filePath(name)), old, 0), 0);
    }

    QCOMPARE(Refusal([&] { WriteWholeFile(path, "neu\n"); }), QString());
    ::close(done[1]);
    QCOMPARE(::waitpid(writer, &status, 0), writer);
    QStringList expected = kept;
    expected.sort();
    // Everything on the list is still there, the locked file included, and only the stray one is
    // gone.
    QCOMPARE(Entries(dir.path()), expected);
    QCOMPARE(ReadFile(path), QByteArray("neu\n"));
}

// Needs no GUI application, only the core one.
QTEST_GUILESS_MAIN(TestFileWrite)
#include "tst_filewrite.moc"
