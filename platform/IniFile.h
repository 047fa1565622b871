// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

namespace lumtaris {

// The profile-file layer: INI text with [sections] and key=value lines, the
// way the program's settings file has always been kept.
//
// - Section and key names match without regard to case (and to the Unicode
//   composition a Linux editor may choose for "ä").
// - Lines the program does not write (other keys and sections, comments,
//   blank or broken lines) are kept as they are.
// - The encoding is decided once per file: a file that is wholly valid UTF-8
//   (with or without a byte order mark) is read and written as UTF-8 and
//   keeps its mark; any other file, and a new one, is Windows-1252. Plain
//   ASCII reads the same either way and counts as Windows-1252.
// - Lines the program does not change are written back byte for byte, each
//   with its own line end; new lines take the line end most of the file's
//   lines have ("\r\n" in a new file; a bare "\r" that would join the next
//   line's end becomes "\r\n"). A key that is there keeps its spelling and
//   the blanks around "="; only its value changes.
// - Reading never fails: a missing or unreadable file, a missing section or
//   key, or a value that is not a number gives the caller's default.

// The whole-number syntax of a profile value, after the blanks around it are
// dropped: "0x"/"0X" followed by hexadecimal digits, or an optional sign and
// decimal digits, where a leading "$" marks hexadecimal digits. Values outside
// 32 signed bits are not numbers.
std::optional<std::int32_t> ParseProfileInteger(QStringView text);

// One INI text in memory: the file's bytes themselves, which lookups scan
// and changes edit in place, so that the memory a document takes stays that
// of its file. Parse and ToBytes are pure functions over bytes: any input,
// binary or huge, gives a document, and ToBytes of an unchanged document
// gives back the same bytes.
class IniDocument {
public:
    static IniDocument Parse(QByteArrayView bytes);
    QByteArray ToBytes() const;

    // The value text of the first `key` in the first section `section`: the
    // blanks around it removed, and one pair of enclosing quotes.
    std::optional<QString> Value(QStringView section, QStringView key) const;
    std::int32_t ReadInteger(QStringView section, QStringView key, std::int32_t fallback) const;
    bool ReadBool(QStringView section, QStringView key, bool fallback) const;

    // Replaces the value of `key` in `section`; a missing key is added after
    // the last line of its section, a missing section at the end of the text.
    void SetValue(QStringView section, QStringView key, const QString& value);

    // The lines as text, without their line ends (for checks and tests).
    QStringList lines() const;
    bool isUtf8() const { return utf8_; }

private:
    struct LineSpan {
        qsizetype start; // first byte of the line
        qsizetype end;   // its line end (or the end of the text)
        qsizetype next;  // the next line
    };
    enum class LineKind { Other, Section, Entry };
    struct LineParts {
        QByteArrayView name;      // a section's or a key's name, bytes
        qsizetype valueStart = 0; // an entry's value, blanks around it left out
        qsizetype valueEnd = 0;
    };

    LineSpan LineAt(qsizetype start) const;
    LineKind Classify(const LineSpan& line, LineParts* parts) const;
    bool NameIs(QByteArrayView bytes, QStringView name) const;
    QString Decode(QByteArrayView bytes) const;
    QByteArray Encode(QStringView text) const;
    // The start of the line after the section's header.
    std::optional<qsizetype> FindSection(QStringView section) const;
    void InsertLine(qsizetype at, QStringView text);

    QByteArray bytes_;
    qsizetype bodyStart_ = 0; // after a byte order mark
    bool utf8_ = false;
    QByteArray lineEnd_ = "\r\n";
};

class WaitClock;

// A profile file on disk, opened anew for each operation. Each write is one
// read-modify-write of the whole file under a lock file beside it
// ("Lumtaris.ini.lock", platform/LockFile.h, waited for kLockWait at most),
// written through WriteWholeFile (platform/FileWrite.h): two copies of the
// program never mix their writes, and a write that fails leaves the
// previous file as it was and throws PlatformError "Kann nicht nach %s
// schreiben"; when the lock was the cause, the message goes on to name the
// lock file and when it may be deleted. A symbolic link (or a chain of
// them) is resolved once: the lock sits beside the file that is read and
// written. What is not a regular file is never waited on nor read. An empty
// path is a file that cannot be written.
class IniFile {
public:
    // `clock` passes the wait for the lock; tests hand in one they control.
    explicit IniFile(QString path);
    IniFile(QString path, WaitClock& clock) : path_(std::move(path)), clock_(&clock) {}

    const QString& path() const { return path_; }

    // The file's current contents; an empty document when it cannot be read.
    IniDocument Load() const;

    std::int32_t ReadInteger(QStringView section, QStringView key, std::int32_t fallback) const;
    bool ReadBool(QStringView section, QStringView key, bool fallback) const;
    void WriteInteger(QStringView section, QStringView key, std::int32_t value);
    void WriteBool(QStringView section, QStringView key, bool value);
    // One operation: `change` edits the file's current contents, which are
    // then written whole. Nothing is written when `change` throws.
    void Update(const std::function<void(IniDocument&)>& change);

    // Files larger than this are not treated as settings: reads give the
    // defaults and writes are refused rather than replacing what could not
    // be read whole, and no write makes a file larger than this.
    static constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;
    // How long an operation waits for another copy of the program to finish
    // its own read-modify-write of the file.
    static constexpr std::chrono::milliseconds kLockWait{5000};

private:
    QString path_;
    WaitClock* clock_;
};

} // namespace lumtaris
