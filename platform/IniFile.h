// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <optional>

namespace lumtaris {

// The profile-file layer: INI text with [sections] and key=value lines, the
// way the program's settings file has always been kept.
//
// - Section and key names match without regard to case (and to the Unicode
//   composition a Linux editor may choose for "ä").
// - Lines the program does not write (other keys and sections, comments,
//   blank or broken lines) are kept as they are.
// - The file is written in Windows-1252. Each line is read as UTF-8 when it is
//   valid UTF-8 and as Windows-1252 otherwise, so a file saved by a Linux
//   editor (with or without BOM) reads the same as one this program wrote.
//   Only when a kept line holds a character Windows-1252 cannot represent is
//   the whole file written as UTF-8, so that nothing of it is lost.
// - Reading never fails: a missing or unreadable file, a missing section or
//   key, or a value that is not a number gives the caller's default.

// The whole-number syntax of a profile value, after the blanks around it are
// dropped: "0x"/"0X" followed by hexadecimal digits, or an optional sign and
// decimal digits, where a leading "$" marks hexadecimal digits. Values outside
// 32 signed bits are not numbers.
std::optional<std::int32_t> ParseProfileInteger(QStringView text);

// One INI text in memory. Parse and ToBytes are pure functions over bytes:
// any input, binary or huge, gives a document, and ToBytes of an unchanged
// document gives back the same lines.
class IniDocument {
public:
    static IniDocument Parse(QByteArrayView bytes);
    QByteArray ToBytes() const;

    // The value text of the first `key` in the first section `section`: the
    // blanks around it removed, and one pair of enclosing quotes.
    std::optional<QString> Value(QStringView section, QStringView key) const;
    std::int32_t ReadInteger(QStringView section, QStringView key, std::int32_t fallback) const;
    bool ReadBool(QStringView section, QStringView key, bool fallback) const;

    // Replaces the line of `key` in `section`; a missing key is added at the
    // end of its section, a missing section at the end of the text.
    void SetValue(QStringView section, QStringView key, const QString& value);

    const QStringList& lines() const { return lines_; }

private:
    int FindSection(QStringView section) const;

    QStringList lines_;
    QString lineEnd_ = QStringLiteral("\r\n");
    bool utf8Bom_ = false;
};

// A profile file on disk, opened anew for each operation. Each write
// replaces the whole file through WriteWholeFile (platform/FileWrite.h); a
// write that fails leaves the previous file as it was and throws
// PlatformError "Kann nicht nach %s schreiben".
class IniFile {
public:
    explicit IniFile(QString path) : path_(std::move(path)) {}

    const QString& path() const { return path_; }

    // The file's current contents; an empty document when it cannot be read.
    IniDocument Load() const;

    std::int32_t ReadInteger(QStringView section, QStringView key, std::int32_t fallback) const;
    bool ReadBool(QStringView section, QStringView key, bool fallback) const;
    void WriteInteger(QStringView section, QStringView key, std::int32_t value);
    void WriteBool(QStringView section, QStringView key, bool value);

    // Files larger than this are not treated as settings: reads give the
    // defaults and writes are refused rather than replacing what could not
    // be read whole, and no write makes a file larger than this.
    static constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;

private:
    void WriteValue(QStringView section, QStringView key, const QString& value);

    QString path_;
};

} // namespace lumtaris
