// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Test fixtures for files that meet the limits of the system: a small disk
// of its own (a tmpfs, mounted when the test may mount) and a file size
// limit for this process.
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>

namespace lumtaris::testing {

// A tmpfs of `bytes` at a fresh folder, unmounted again at the end of the
// scope. mounted() is false where the test may not mount (not root, no
// CAP_SYS_ADMIN): callers QSKIP then.
class SmallDisk {
public:
    explicit SmallDisk(qint64 bytes) {
        const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0777";
        mounted_ = dir_.isValid() && ::mount("lumtaris-test", QFile::encodeName(dir_.path()),
                                             "tmpfs", 0, options.constData()) == 0;
    }
    ~SmallDisk() {
        if (mounted_)
            ::umount2(QFile::encodeName(dir_.path()), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    QString filePath(const QString& name) const { return dir_.filePath(name); }
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
};

// Lowers this process's file size limit for one scope (ulimit -f): a write
// beyond it fails as on a full disk, also for root. SIGXFSZ is ignored
// meanwhile, as the program ignores it.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
};

} // namespace lumtaris::testing
