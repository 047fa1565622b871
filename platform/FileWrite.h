// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QString>

#include <functional>

class QIODevice;

namespace lumtaris {

// The one way the program writes a file (exports, reports, the settings):
// the whole file or nothing.
//
// - A symbolic link is written through to the file it names; the link stays.
// - A target that exists and is not a regular file (a device, a FIFO, a
//   socket, a folder) is refused and never opened.
// - A file marked read-only (its owner may not write it) or one the user may
//   not write is refused, also for root, whom the system would let through.
// - The bytes go to a new file beside the target ("<name>.<seven letters and
//   digits>.tmp", the name cut short where the whole would pass the longest
//   name the folder takes), locked with flock() until it is renamed; every
//   write, the flush to the disk and the file's size are checked before it
//   is renamed over the target, which keeps its permissions. On any failure
//   the old file stays as it was and the new one is removed.
// - After each write, such files of this target that a killed write left
//   (unlocked, older than two seconds) are removed; a second copy's write
//   in progress holds its lock and is left alone.
// - Where no new file can be made beside it (a folder the user may not
//   write, a file bound over another), an existing writable file is written
//   in place, but only where no write can stop part-way: the file size limit
//   allows the whole new length, its room is reserved and shows as
//   allocated, and the file system does not copy on write. Otherwise the
//   write is refused and the file untouched. What was written is read back.
//
// Throws PlatformError: "Datei %s kann nicht erstellt werden" when a file
// that does not exist cannot be made, "Kann nicht nach %s schreiben" for every
// other failure; %s is `path` as given.
//
// The program ignores SIGXFSZ (see main), so a file size limit shows as a
// failed write here rather than ending the program.
void WriteWholeFile(const QString& path, QByteArrayView bytes);

// As above; `fill` writes the file's contents into the device (held in
// memory until it returns) and returns false when it failed.
void WriteWholeFile(const QString& path, const std::function<bool(QIODevice&)>& fill);

// The file a chain of symbolic links (up to 40) ends at, or `path` itself;
// a link whose target is missing names the file to be made. Every write
// goes to this file, and whatever belongs beside it (a lock) belongs beside
// this one.
QString ResolvedWriteTarget(const QString& path);

} // namespace lumtaris
