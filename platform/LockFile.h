// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <chrono>

namespace lumtaris {

// The lock beside a file that copies of the program write in turn
// ("Lumtaris.ini.lock"). It is a small regular file made with O_EXCL and
// held with flock() for as long as it is there, holding what QLockFile
// writes (process id, program name, host, machine and boot id, a line
// each), so that a copy of the program that still locks with QLockFile and
// this one keep out of each other's way.
//
// Whatever else the name points at (a FIFO, a device, a folder, a symbolic
// link to anything) is never opened and never waited for: no copy of the
// program can ever take such a lock, so taking it fails at once, and nothing
// waits on a read or reads without end. A regular lock file is read at most
// a few kilobytes far and without waiting.
//
// A lock is stale, and is taken over, when its holder is gone (its process
// ended, or the machine was started anew since) or when it has not changed
// for kStaleAfter; a lock whose holder still holds its flock() is never
// taken over.
// The time a wait for a lock passes: the steady clock and a sleep, or in a
// test a clock that moves only when it is slept on, so that a wait of
// seconds costs the test none.
class WaitClock {
public:
    virtual ~WaitClock() = default;
    virtual std::chrono::steady_clock::time_point Now() = 0;
    virtual void Sleep(std::chrono::milliseconds pause) = 0;

    static WaitClock& System();
};

class LockFile {
public:
    explicit LockFile(QString path) : path_(std::move(path)) {}
    ~LockFile() { Unlock(); }
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    enum class Result {
        Locked,
        // The folder takes no new file (read-only, no permission): no other
        // copy of the program can replace a file there either.
        NoRoom,
        // Held by someone else all through the wait.
        Busy,
        // The name is taken by something that is no regular file.
        NotAFile,
        // Not to be made (a full disk, a name too long).
        Failed,
    };
    // Tries until `wait` on `clock` is over; never blocks longer than that.
    Result TryLock(std::chrono::milliseconds wait, WaitClock& clock = WaitClock::System());
    void Unlock();

    static constexpr std::chrono::milliseconds kStaleAfter{30000};

private:
    enum class Attempt { Locked, NoRoom, Busy, Failed };
    Attempt TryOnce();
    // Who holds the lock that is there: nobody any more (it went meanwhile,
    // or it was stale and has been removed), something that is no lock, or
    // a holder to wait for.
    enum class Holder { Gone, NotAFile, Live };
    Holder LookAtHolder();

    QString path_;
    int fd_ = -1;
};

} // namespace lumtaris
