// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileWrite.h"

#include "platform/PlatformError.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/vfs.h>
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

// The folder part of an encoded path (with its final "/", or empty for the
// working folder) and the file's name.
struct PathParts {
    QByteArray folder;
    QByteArray name;
};

PathParts splitPath(const QString& target) {
    const QByteArray full = encodedPath(target);
    const qsizetype slash = full.lastIndexOf('/');
    return {full.left(slash + 1), full.mid(slash + 1)};
}

// A temporary file beside the target is named <stem>.<seven characters>.tmp:
// the stem is the target's name, cut short where the whole would pass the
// longest name the folder takes (a legal name of 250 bytes must still be
// written), and the seven characters are base 36 with at least one digit,
// which a name a person gives rarely is.
constexpr qsizetype kRandomLength = 7;
constexpr QByteArrayView kTemporaryEnd = ".tmp";

QByteArray temporaryStem(const PathParts& parts) {
    const QByteArray folder = parts.folder.isEmpty() ? QByteArray(".") : parts.folder;
    const long longest = ::pathconf(folder.constData(), _PC_NAME_MAX);
    const qsizetype room =
        (longest > 0 ? qsizetype(longest) : 255) - 1 - kRandomLength - kTemporaryEnd.size();
    if (parts.name.size() <= room)
        return parts.name;
    // Cut before a character, not inside the bytes of one.
    qsizetype cut = qMax<qsizetype>(room, 0);
    while (cut > 0 && (static_cast<unsigned char>(parts.name[cut]) & 0xC0) == 0x80)
        --cut;
    return parts.name.left(cut);
}

bool isRandomPart(QByteArrayView part) {
    bool digit = false;
    for (const char c : part) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c < 'a' || c > 'z')
            return false;
    }
    return part.size() == kRandomLength && digit;
}

QByteArray randomPart() {
    for (;;) {
        const QByteArray part = QByteArray::number(QRandomGenerator::global()->generate(), 36)
                                    .rightJustified(kRandomLength, '0');
        if (isRandomPart(part))
            return part;
    }
}

bool isTemporaryOf(QByteArrayView entry, const QByteArray& stem) {
    return entry.size() == stem.size() + 1 + kRandomLength + kTemporaryEnd.size() &&
           entry.startsWith(stem) && entry[stem.size()] == '.' && entry.endsWith(kTemporaryEnd) &&
           isRandomPart(entry.sliced(stem.size() + 1, kRandomLength));
}

// A temporary file younger than this may belong to a write that has made it
// and not yet locked it.
constexpr time_t kFreshTemporarySeconds = 2;

// Temporary files a write of this target left behind when it was killed
// (kill -9, a power cut): of the program's own pattern for this target, not
// locked by a live write of another copy, and not just made.
void removeStaleTemporaries(const PathParts& parts) {
    const QByteArray stem = temporaryStem(parts);
    const QByteArray folder = parts.folder.isEmpty() ? QByteArray(".") : parts.folder;
    DIR* dir = ::opendir(folder.constData());
    if (!dir)
        return;
    const int dirFd = ::dirfd(dir);
    const time_t now = ::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        if (!isTemporaryOf(QByteArrayView(entry->d_name), stem))
            continue;
        struct stat seen {};
        if (::fstatat(dirFd, entry->d_name, &seen, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(seen.st_mode) || now - seen.st_mtime < kFreshTemporarySeconds)
            continue;
        Descriptor fd(::openat(dirFd, entry->d_name,
                               O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat opened {
        }, still{};
        if (fd.valid() && ::fstat(fd.get(), &opened) == 0 && opened.st_ino == seen.st_ino &&
            ::flock(fd.get(), LOCK_EX | LOCK_NB) == 0 &&
            ::fstatat(dirFd, entry->d_name, &still, AT_SYMLINK_NOFOLLOW) == 0 &&
            still.st_ino == seen.st_ino)
            ::unlinkat(dirFd, entry->d_name, 0);
    }
    ::closedir(dir);
}

// The new file beside the target, made with the user's umask like any file
// of theirs, then given the old file's mode and owner.
Outcome replaceThroughNewFile(const QString& target, QByteArrayView bytes, const struct stat* old) {
    const PathParts parts = splitPath(target);
    const QByteArray stem = parts.folder + temporaryStem(parts);
    QByteArray temp;
    Descriptor fd;
    for (int attempt = 0; attempt < 100 && !fd.valid(); ++attempt) {
        temp = stem + '.' + randomPart() + kTemporaryEnd.toByteArray();
        fd.reset(::open(temp.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (!fd.valid() && errno != EEXIST)
            return Outcome::CannotMakeBeside;
    }
    if (!fd.valid())
        return Outcome::CannotMakeBeside;
    // Locked until it has its name: another copy's clean-up leaves it alone.
    // The second descriptor holds the lock past the checked close below.
    ::flock(fd.get(), LOCK_EX | LOCK_NB);
    const Descriptor lockHolder(::dup(fd.get()));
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

// File systems that write every changed block to a new place: room
// reserved beforehand does not keep an overwrite from running out of it.
bool isCopyOnWrite(const struct statfs& fs) {
    constexpr unsigned long kBtrfs = 0x9123683E, kZfs = 0x2FC12FC1, kBcachefs = 0xCA451A4E;
    const auto type = static_cast<unsigned long>(fs.f_type);
    return type == kBtrfs || type == kZfs || type == kBcachefs;
}

// Whether every byte of the new length can be written in place without a
// failure part-way: the file size limit allows it, and its whole room is
// reserved (without changing the file's size or any byte of it) and shows
// as allocated.
bool wholeLengthReserved(int fd, off_t size) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        rlim_t(size) > limit.rlim_cur)
        return false;
    struct statfs fs {};
    if (::fstatfs(fd, &fs) != 0 || isCopyOnWrite(fs))
        return false;
    if (size == 0)
        return true;
    if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) != 0)
        return false;
    struct stat st {};
    return ::fstat(fd, &st) == 0 && off_t(st.st_blocks) * 512 >= size;
}

bool readWhole(int fd, qsizetype size, QByteArray& bytes) {
    bytes.resize(size);
    qsizetype done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, bytes.data() + done, std::size_t(size - done), off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// The last way for a writable file in a folder that takes no new file. It is
// taken only where the write cannot stop part-way and leave new bytes
// before old ones; should it fail all the same, the old bytes are put back.
bool overwriteInPlace(const QString& target, QByteArrayView bytes) {
    Descriptor fd(::open(encodedPath(target).constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    const off_t size = off_t(bytes.size());
    QByteArray old;
    if (!wholeLengthReserved(fd.get(), size) || !readWhole(fd.get(), qsizetype(st.st_size), old))
        return false;
    if (writeAll(fd.get(), bytes, 0) && ::ftruncate(fd.get(), size) == 0 &&
        ::fsync(fd.get()) == 0 && holdsExactly(fd.get(), bytes))
        return fd.closeChecked();
    if (writeAll(fd.get(), old, 0))
        ::ftruncate(fd.get(), off_t(old.size()));
    ::fsync(fd.get());
    return false;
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
        break;
    case Outcome::Failed:
        throw refused();
    case Outcome::CannotMakeBeside:
        if (!exists)
            throw PlatformError(FileCreateMessage(path));
        if (!overwriteInPlace(target, bytes))
            throw refused();
        break;
    }
    removeStaleTemporaries(splitPath(target));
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
