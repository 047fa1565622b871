// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/LockFile.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QDateTime>
#include <QFile>
#include <QSysInfo>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumtaris {
namespace {

// A lock file holds five short lines; anything longer is not one of ours.
constexpr qsizetype kMostLockBytes = 4096;

// The name a process runs under, as QLockFile records and compares it: the
// file name of its executable, without the mark of one replaced meanwhile.
QByteArray ProgramNameOf(const QByteArray& pid) {
    QByteArray target(4096, Qt::Uninitialized);
    const QByteArray link = "/proc/" + pid + "/exe";
    const ssize_t n = ::readlink(link.constData(), target.data(), std::size_t(target.size()));
    if (n <= 0)
        return {};
    target.truncate(n);
    constexpr QByteArrayView kDeleted = " (deleted)";
    if (target.endsWith(kDeleted))
        target.chop(kDeleted.size());
    return target.mid(target.lastIndexOf('/') + 1);
}

QByteArray LockContents() {
    const QByteArray pid = QByteArray::number(qint64(::getpid()));
    return pid + '\n' + ProgramNameOf("self") + '\n' + QSysInfo::machineHostName().toUtf8() + '\n' +
           QSysInfo::machineUniqueId() + '\n' + QSysInfo::bootUniqueId() + '\n';
}

bool WriteAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, std::size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Opens the regular file `name` (the one lstat() saw as `seen`) without
// following a link and without waiting; -1 for anything else.
int OpenSeenFile(const QByteArray& name, const struct stat& seen, int flags) {
    const int fd = ::open(name.constData(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !SameFile(st, seen)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

QByteArray ReadSome(int fd) {
    QByteArray bytes(kMostLockBytes, Qt::Uninitialized);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, std::size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    bytes.truncate(done);
    return bytes;
}

// Whether the holder a lock file names has certainly gone: its process no
// longer runs (or another program runs under its number), or the machine
// has been started anew since.
bool HolderGone(const QByteArray& contents) {
    // split() gives one part more than there are line ends; the last part
    // is a line cut short by a holder that died while writing it.
    const QByteArrayList lines = contents.split('\n');
    const qsizetype whole = lines.size() - 1;
    if (whole < 1)
        return false;
    bool ok = false;
    const qint64 pid = lines[0].toLongLong(&ok);
    if (!ok || pid <= 0)
        return false;
    if (whole > 2 && !lines[2].isEmpty() && lines[2] != QSysInfo::machineHostName().toUtf8())
        return false; // another machine's process cannot be asked
    if (whole > 3 && !lines[3].isEmpty() && lines[3] != QSysInfo::machineUniqueId())
        return false;
    if (whole > 4 && !lines[4].isEmpty() && lines[4] != QSysInfo::bootUniqueId())
        return true;
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
        return true;
    if (whole < 2 || lines[1].isEmpty())
        return false;
    const QByteArray running = ProgramNameOf(QByteArray::number(pid));
    return !running.isEmpty() && running != lines[1];
}

class SystemClock final : public WaitClock {
public:
    std::chrono::steady_clock::time_point Now() override {
        return std::chrono::steady_clock::now();
    }
    void Sleep(std::chrono::milliseconds pause) override {
        QThread::msleep(static_cast<unsigned long>(pause.count()));
    }
};

} // namespace

WaitClock& WaitClock::System() {
    static SystemClock clock;
    return clock;
}

LockFile::Attempt LockFile::TryOnce() {
    const QByteArray name = QFile::encodeName(path_);
    const int fd = ::open(name.constData(),
                          O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        switch (errno) {
        case EEXIST:
            return Attempt::Busy;
        case EACCES:
        case EPERM:
        case EROFS:
            return Attempt::NoRoom;
        default:
            return Attempt::Failed;
        }
    }
    // Held for as long as the file is there: whoever thinks it stale
    // cannot take it from a live holder. Where the file system has no
    // flock(), the file alone still keeps the copies apart.
    ::flock(fd, LOCK_EX | LOCK_NB);
    if (!WriteAll(fd, LockContents())) {
        ::unlink(name.constData());
        ::close(fd);
        return Attempt::Failed;
    }
    ::fdatasync(fd);
    fd_ = fd;
    return Attempt::Locked;
}

LockFile::Holder LockFile::LookAtHolder() {
    const QByteArray name = QFile::encodeName(path_);
    struct stat seen {};
    if (::lstat(name.constData(), &seen) != 0)
        return errno == ENOENT ? Holder::Gone : Holder::Live;
    if (!S_ISREG(seen.st_mode))
        return Holder::NotAFile;
    const int fd = OpenSeenFile(name, seen, O_RDONLY);
    if (fd < 0)
        return Holder::Live;
    // A clock set back makes a lock look young for ever: the distance counts.
    const qint64 age = std::abs(QDateTime::currentSecsSinceEpoch() - qint64(seen.st_mtime));
    const bool stale = age * 1000 > kStaleAfter.count() || HolderGone(ReadSome(fd));
    // Taken over only by whoever gets its flock(); a second copy that found
    // it stale at the same moment then sees another file there and keeps it.
    bool removed = false;
    struct stat now {};
    if (stale && ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(name.constData(), &now) == 0 &&
        SameFile(now, seen))
        removed = ::unlink(name.constData()) == 0;
    ::close(fd);
    return removed ? Holder::Gone : Holder::Live;
}

LockFile::Result LockFile::TryLock(std::chrono::milliseconds wait, WaitClock& clock) {
    if (fd_ >= 0)
        return Result::Locked;
    const auto deadline = clock.Now() + wait;
    std::chrono::milliseconds pause{5};
    for (;;) {
        switch (TryOnce()) {
        case Attempt::Locked:
            return Result::Locked;
        case Attempt::NoRoom:
            return Result::NoRoom;
        case Attempt::Failed:
            return Result::Failed;
        case Attempt::Busy:
            break;
        }
        const Holder holder = LookAtHolder();
        if (holder == Holder::NotAFile)
            return Result::NotAFile;
        const auto now = clock.Now();
        if (now >= deadline)
            return Result::Busy;
        if (holder == Holder::Gone)
            continue;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
        clock.Sleep(std::min(pause, left));
        pause = std::min(pause * 2, std::chrono::milliseconds{200});
    }
}

void LockFile::Unlock() {
    if (fd_ < 0)
        return;
    // Removed only while it is still ours: a copy that took it over as
    // stale has put its own file there.
    const QByteArray name = QFile::encodeName(path_);
    struct stat mine {};
    struct stat there {};
    if (::fstat(fd_, &mine) == 0 && ::lstat(name.constData(), &there) == 0 && SameFile(mine, there))
        ::unlink(name.constData());
    ::close(fd_);
    fd_ = -1;
}

} // namespace lumtaris
