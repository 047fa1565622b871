// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileWrite.h"

#include "platform/PlatformError.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumtaris {
namespace {

// Closes the descriptor on every way out.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    void reset(int fd) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // close() itself may report a failed write (NFS, some FUSE systems).
    bool closeChecked() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

QByteArray encodedPath(const QString& path) {
    return QFile::encodeName(path);
}

} // namespace

QString ResolvedWriteTarget(const QString& path) {
    QString current = path;
    for (int hops = 0; hops < 40; ++hops) {
        const QFileInfo info(current);
        if (!info.isSymLink())
            return current;
        current = info.symLinkTarget();
        if (current.isEmpty())
            return path;
    }
    return current; // a loop of links; opening it fails
}

namespace {

bool writeAll(int fd, QByteArrayView bytes, off_t at) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::pwrite(fd, bytes.data() + done, std::size_t(bytes.size() - done), at + off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// Reads the whole descriptor back and compares it with `bytes`.
bool holdsExactly(int fd, QByteArrayView bytes) {
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size != off_t(bytes.size()))
        return false;
    constexpr qsizetype kChunk = 64 * 1024;
    QByteArray chunk(kChunk, Qt::Uninitialized);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n =
            ::pread(fd, chunk.data(), std::size_t(qMin(kChunk, bytes.size() - done)), off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || QByteArrayView(chunk.data(), n) != bytes.sliced(done, n))
            return false;
        done += n;
    }
    return true;
}

enum class Outcome { Written, CannotMakeBeside, Failed };

// The new file beside the target, made with the user's umask like any file
// of theirs, then given the old file's mode and owner.
Outcome replaceThroughNewFile(const QString& target, QByteArrayView bytes, const struct stat* old) {
    QByteArray temp;
    Descriptor fd;
    for (int attempt = 0; attempt < 100 && !fd.valid(); ++attempt) {
        temp = encodedPath(target) + '.' +
               QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".tmp";
        fd.reset(::open(temp.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (!fd.valid() && errno != EEXIST)
            return Outcome::CannotMakeBeside;
    }
    if (!fd.valid())
        return Outcome::CannotMakeBeside;
    const auto fail = [&temp] {
        ::unlink(temp.constData());
        return Outcome::Failed;
    };
    if (old) {
        ::fchmod(fd.get(), old->st_mode & 07777);
        // Root saving a user's file leaves it theirs. Only root can change an
        // owner; where even root may not (a user namespace), the file is
        // still written, as root's.
        if (::geteuid() == 0 && (old->st_uid != 0 || old->st_gid != 0)) {
            const bool ownerKept = ::fchown(fd.get(), old->st_uid, old->st_gid) == 0;
            Q_UNUSED(ownerKept);
        }
    }
    if (!writeAll(fd.get(), bytes, 0) || ::fsync(fd.get()) != 0 || !holdsExactly(fd.get(), bytes) ||
        !fd.closeChecked())
        return fail();
    if (::rename(temp.constData(), encodedPath(target).constData()) != 0) {
        const int error = errno;
        ::unlink(temp.constData());
        // A file bound over another (a bind mount) cannot be renamed over.
        return (error == EBUSY || error == EXDEV) ? Outcome::CannotMakeBeside : Outcome::Failed;
    }
    const QByteArray folder = encodedPath(QFileInfo(target).absolutePath());
    Descriptor dir(::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid())
        ::fsync(dir.get());
    return Outcome::Written;
}

// The last way for a writable file in a folder that takes no new file.
bool overwriteInPlace(const QString& target, QByteArrayView bytes) {
    Descriptor fd(::open(encodedPath(target).constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    const off_t size = off_t(bytes.size());
    if (size > st.st_size) {
        // Reserving the room changes no byte of the old contents.
        if (::posix_fallocate(fd.get(), 0, size) != 0) {
            ::ftruncate(fd.get(), st.st_size);
            return false;
        }
    }
    return writeAll(fd.get(), bytes, 0) && ::ftruncate(fd.get(), size) == 0 &&
           ::fsync(fd.get()) == 0 && holdsExactly(fd.get(), bytes) && fd.closeChecked();
}

bool userMayWrite(const QString& target, const struct stat& st) {
    return (st.st_mode & S_IWUSR) != 0 && ::access(encodedPath(target).constData(), W_OK) == 0;
}

} // namespace

void WriteWholeFile(const QString& path, QByteArrayView bytes) {
    const auto refused = [&path] { return PlatformError(WriteRefusedMessage(path)); };
    const QString target = ResolvedWriteTarget(path);
    struct stat st {};
    const bool exists = ::stat(encodedPath(target).constData(), &st) == 0;
    if (exists && (!S_ISREG(st.st_mode) || !userMayWrite(target, st)))
        throw refused();

    switch (replaceThroughNewFile(target, bytes, exists ? &st : nullptr)) {
    case Outcome::Written:
        return;
    case Outcome::Failed:
        throw refused();
    case Outcome::CannotMakeBeside:
        if (!exists)
            throw PlatformError(FileCreateMessage(path));
        if (!overwriteInPlace(target, bytes))
            throw refused();
        return;
    }
}

void WriteWholeFile(const QString& path, const std::function<bool(QIODevice&)>& fill) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!fill(buffer))
        throw PlatformError(WriteRefusedMessage(path));
    buffer.close();
    WriteWholeFile(path, bytes);
}

} // namespace lumtaris
