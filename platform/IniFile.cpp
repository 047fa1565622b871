// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/IniFile.h"

#include "platform/FileWrite.h"
#include "platform/LockFile.h"
#include "platform/PlatformError.h"
#include "texts/desktop/DesktopText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumtaris {
namespace {

// Windows-1252 at 0x80..0x9F. The five bytes the code page leaves undefined
// map to the C1 controls of the same number, as the platform's own
// conversion does, so that every byte survives a read and a write.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString DecodeCp1252(QByteArrayView bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        *out++ = (byte >= 0x80 && byte < 0xA0) ? QChar(kCp1252High[byte - 0x80]) : QChar(byte);
    }
    return text;
}

std::optional<char> EncodeCp1252(QChar ch) {
    const char16_t code = ch.unicode();
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF))
        return static_cast<char>(code);
    for (std::size_t i = 0; i < kCp1252High.size(); ++i) {
        if (kCp1252High[i] == code)
            return static_cast<char>(0x80 + i);
    }
    return std::nullopt;
}

bool IsAscii(QByteArrayView bytes) {
    for (char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

bool NamesMatch(QStringView a, QStringView b) {
    if (a.compare(b, Qt::CaseInsensitive) == 0)
        return true;
    // A decomposed "ä" is two characters; names far apart in length cannot
    // be equal after composition, and huge lines need not be normalised.
    if (a.size() > 2 * b.size() + 4 || b.size() > 2 * a.size() + 4)
        return false;
    const auto composed = [](QStringView s) {
        return s.toString().normalized(QString::NormalizationForm_C);
    };
    return composed(a).compare(composed(b), Qt::CaseInsensitive) == 0;
}

int DigitValue(QChar ch, int base) {
    const char16_t c = ch.unicode();
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (base == 16 && c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (base == 16 && c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

std::optional<std::int32_t> ParseDigits(QStringView digits, int base, bool negative) {
    if (digits.isEmpty())
        return std::nullopt;
    constexpr std::int64_t kLimit = std::int64_t{1} << 31;
    std::int64_t value = 0;
    for (QChar ch : digits) {
        const int digit = DigitValue(ch, base);
        if (digit < 0)
            return std::nullopt;
        value = value * base + digit;
        if (value > kLimit)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value < -kLimit || value >= kLimit)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

} // namespace

std::optional<std::int32_t> ParseProfileInteger(QStringView text) {
    const QStringView t = text.trimmed();
    if (t.size() > 2 && t[0] == u'0' && (t[1] == u'x' || t[1] == u'X'))
        return ParseDigits(t.sliced(2), 16, false);
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) {
        negative = t[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i < t.size() && t[i] == u'$') {
        base = 16;
        ++i;
    }
    return ParseDigits(t.sliced(i), base, negative);
}

namespace {

constexpr QByteArrayView kUtf8Bom = "\xEF\xBB\xBF";

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

QByteArrayView TrimmedBytes(QByteArrayView bytes) {
    qsizetype from = 0, to = bytes.size();
    while (from < to && IsBlank(bytes[from]))
        ++from;
    while (to > from && IsBlank(bytes[to - 1]))
        --to;
    return bytes.sliced(from, to - from);
}

// A name in the file that cannot be `name` even after composition, told
// from its bytes alone: huge lines are never decoded for a lookup.
bool TooLongFor(QByteArrayView bytes, QStringView name) {
    return bytes.size() > 8 * name.size() + 16;
}

} // namespace

namespace {

// The line end most lines of `text` have ("\r\n", "\n", "\r" or
// "\r\r\n", read as LineAt reads them); of two as common, the one met first.
// "\r\n" in a text without any.
QByteArray DominantLineEnd(QByteArrayView text) {
    const std::array<QByteArrayView, 4> kinds = {"\r\n", "\n", "\r", "\r\r\n"};
    std::array<qsizetype, 4> counts{};
    std::array<qsizetype, 4> firstAt{};
    firstAt.fill(text.size());
    const auto count = [&](std::size_t kind, qsizetype at) {
        if (counts[kind]++ == 0)
            firstAt[kind] = at;
    };
    for (qsizetype at = 0; at < text.size();) {
        const char c = text[at];
        if (c == '\n') {
            count(1, at);
            at += 1;
        } else if (c != '\r') {
            ++at;
        } else if (at + 2 < text.size() && text[at + 1] == '\r' && text[at + 2] == '\n') {
            count(3, at);
            at += 3;
        } else if (at + 1 < text.size() && text[at + 1] == '\n') {
            count(0, at);
            at += 2;
        } else {
            count(2, at);
            at += 1;
        }
    }
    std::size_t best = 0;
    for (std::size_t kind = 1; kind < kinds.size(); ++kind) {
        if (counts[kind] > counts[best] ||
            (counts[kind] == counts[best] && firstAt[kind] < firstAt[best]))
            best = kind;
    }
    return kinds[best].toByteArray();
}

} // namespace

IniDocument IniDocument::Parse(QByteArrayView bytes) {
    IniDocument doc;
    doc.bytes_ = bytes.toByteArray();
    const bool bom = bytes.startsWith(kUtf8Bom);
    doc.bodyStart_ = bom ? kUtf8Bom.size() : 0;
    const QByteArrayView body = bytes.sliced(doc.bodyStart_);
    // Decided once for the whole file. Plain ASCII reads the same either
    // way and stays Windows-1252, the code page of a new file.
    doc.utf8_ = bom || (!IsAscii(body) && body.isValidUtf8());
    doc.lineEnd_ = DominantLineEnd(body);
    return doc;
}

QByteArray IniDocument::ToBytes() const {
    return bytes_;
}

IniDocument::LineSpan IniDocument::LineAt(qsizetype start) const {
    const qsizetype size = bytes_.size();
    const char* data = bytes_.constData();
    qsizetype end = start;
    while (end < size && data[end] != '\n' && data[end] != '\r')
        ++end;
    qsizetype next = end;
    if (next < size) {
        // "\r\r\n" is one line end, as some editors on Windows write it.
        if (data[next] == '\r' && next + 2 < size && data[next + 1] == '\r' &&
            data[next + 2] == '\n')
            next += 3;
        else if (data[next] == '\r' && next + 1 < size && data[next + 1] == '\n')
            next += 2;
        else
            next += 1;
    }
    return {start, end, next};
}

QString IniDocument::Decode(QByteArrayView bytes) const {
    if (IsAscii(bytes))
        return QString::fromLatin1(bytes);
    return utf8_ ? QString::fromUtf8(bytes) : DecodeCp1252(bytes);
}

QByteArray IniDocument::Encode(QStringView text) const {
    if (utf8_)
        return text.toUtf8();
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar ch : text)
        bytes.append(EncodeCp1252(ch).value_or('?'));
    return bytes;
}

IniDocument::LineKind IniDocument::Classify(const LineSpan& line, LineParts* parts) const {
    const QByteArrayView content = QByteArrayView(bytes_).sliced(line.start, line.end - line.start);
    const QByteArrayView text = TrimmedBytes(content);
    if (text.isEmpty() || text.front() == ';' || text.front() == '#')
        return LineKind::Other;
    const qsizetype offset = text.data() - bytes_.constData();
    if (text.front() == '[') {
        QByteArrayView name = text.sliced(1);
        const auto close = name.indexOf(']');
        if (close >= 0)
            name = name.first(close);
        if (parts)
            parts->name = name;
        return LineKind::Section;
    }
    const auto equals = text.indexOf('=');
    if (equals <= 0)
        return LineKind::Other;
    if (parts) {
        parts->name = TrimmedBytes(text.first(equals));
        qsizetype valueStart = offset + equals + 1;
        while (valueStart < offset + text.size() && IsBlank(bytes_[valueStart]))
            ++valueStart;
        parts->valueStart = valueStart;
        parts->valueEnd = offset + text.size();
    }
    return LineKind::Entry;
}

bool IniDocument::NameIs(QByteArrayView bytes, QStringView name) const {
    if (TooLongFor(bytes, name))
        return false;
    return NamesMatch(Decode(bytes).trimmed(), name);
}

std::optional<qsizetype> IniDocument::FindSection(QStringView section) const {
    for (qsizetype at = bodyStart_; at < bytes_.size();) {
        const LineSpan line = LineAt(at);
        LineParts parts;
        if (Classify(line, &parts) == LineKind::Section && NameIs(parts.name, section))
            return line.next;
        at = line.next;
    }
    return std::nullopt;
}

std::optional<QString> IniDocument::Value(QStringView section, QStringView key) const {
    const auto first = FindSection(section);
    if (!first)
        return std::nullopt;
    for (qsizetype at = *first; at < bytes_.size();) {
        const LineSpan line = LineAt(at);
        LineParts parts;
        const LineKind kind = Classify(line, &parts);
        if (kind == LineKind::Section)
            break;
        if (kind == LineKind::Entry && NameIs(parts.name, key)) {
            QString value = Decode(QByteArrayView(bytes_).sliced(parts.valueStart,
                                                                 parts.valueEnd - parts.valueStart))
                                .trimmed();
            if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
                value.back() == value.front())
                value = value.sliced(1, value.size() - 2);
            return value;
        }
        at = line.next;
    }
    return std::nullopt;
}

std::int32_t IniDocument::ReadInteger(QStringView section, QStringView key,
                                      std::int32_t fallback) const {
    const auto text = Value(section, key);
    if (!text)
        return fallback;
    return ParseProfileInteger(*text).value_or(fallback);
}

bool IniDocument::ReadBool(QStringView section, QStringView key, bool fallback) const {
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

void IniDocument::InsertLine(qsizetype at, QStringView text) {
    QByteArray insert;
    // After a last line without a line end, the new line needs one first.
    if (at == bytes_.size() && at > bodyStart_ && bytes_.back() != '\n' && bytes_.back() != '\r')
        insert += lineEnd_;
    QString line = text.toString();
    line.replace(u'\r', u' ').replace(u'\n', u' ');
    insert += Encode(line);
    // A bare "\r" before a "\n" or a "\r\n" of the next line would read as
    // one line end with it, and that line would be lost: the new line then
    // ends with "\r\n", which nothing after it can join.
    const QByteArrayView after = QByteArrayView(bytes_).sliced(at);
    const bool joins = lineEnd_ == "\r" && (after.startsWith("\n") || after.startsWith("\r\n"));
    insert += joins ? QByteArray("\r\n") : lineEnd_;
    bytes_.insert(at, insert);
}

void IniDocument::SetValue(QStringView section, QStringView key, const QString& value) {
    QString valueText = value;
    valueText.replace(u'\r', u' ').replace(u'\n', u' ');
    const auto first = FindSection(section);
    if (!first) {
        InsertLine(bytes_.size(), QString(u'[' + section.toString() + u']'));
        InsertLine(bytes_.size(), QString(key.toString() + u'=' + valueText));
        return;
    }
    qsizetype insertAt = *first;
    for (qsizetype at = *first; at < bytes_.size();) {
        const LineSpan line = LineAt(at);
        LineParts parts;
        const LineKind kind = Classify(line, &parts);
        if (kind == LineKind::Section)
            break;
        if (kind == LineKind::Entry && NameIs(parts.name, key)) {
            // The key keeps its spelling and the blanks around "=".
            bytes_.replace(parts.valueStart, parts.valueEnd - parts.valueStart, Encode(valueText));
            return;
        }
        if (!TrimmedBytes(QByteArrayView(bytes_).sliced(line.start, line.end - line.start))
                 .isEmpty())
            insertAt = line.next;
        at = line.next;
    }
    InsertLine(insertAt, QString(key.toString() + u'=' + valueText));
}

QStringList IniDocument::lines() const {
    QStringList result;
    for (qsizetype at = bodyStart_; at < bytes_.size();) {
        const LineSpan line = LineAt(at);
        result.append(Decode(QByteArrayView(bytes_).sliced(line.start, line.end - line.start)));
        at = line.next;
    }
    return result;
}

namespace {

QString LockFilePath(const QString& target) {
    return target + QStringLiteral(".lock");
}

// What stands at the lock's name instead of a lock file, as the message
// names it.
QString KindOfNonFile(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return DesktopText("lock.kind.none");
    if (S_ISDIR(st.st_mode))
        return DesktopText("lock.kind.folder");
    if (S_ISLNK(st.st_mode))
        return DesktopText("lock.kind.link");
    if (S_ISFIFO(st.st_mode))
        return DesktopText("lock.kind.fifo");
    if (S_ISSOCK(st.st_mode))
        return DesktopText("lock.kind.socket");
    return DesktopText("lock.kind.device");
}

// Why the lock could not be taken, below "Kann nicht nach … schreiben":
// where the lock file is, and that it is safe to delete once no other copy
// of the program runs, since a copy that ended without removing it, or
// whatever took its name, keeps every later write out.
static_assert(IniFile::kLockWait == std::chrono::seconds(5), "the message says five seconds");

QString LockRefusedReason(LockFile::Result result, const QString& lockPath) {
    const QString lock = QDir::toNativeSeparators(lockPath);
    const QString deletable = DesktopText("lock.deletable");
    if (result == LockFile::Result::NotAFile)
        return DesktopText("lock.not-a-file", {{"lock", lock}, {"kind", KindOfNonFile(lockPath)}}) +
               deletable;
    return DesktopText("lock.busy", {{"lock", lock}}) + deletable;
}

// The bytes of the regular file `path` (a link followed), or nullopt when it
// is something else, cannot be read or is larger than a settings file may
// be. A FIFO or a device is told by its kind before it is opened, so that
// nothing waits on it or reads it without end.
std::optional<QByteArray> ReadBoundedFile(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_size > IniFile::kMaxFileSize)
        return std::nullopt;
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    QByteArray bytes(qsizetype(st.st_size) + 1, Qt::Uninitialized);
    qsizetype done = 0;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    // One byte more than the size fstat() gave tells a file that grew past it.
    while (ok && done < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + done, std::size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            ok = false;
        if (n <= 0)
            break;
        done += n;
        if (done == bytes.size() && bytes.size() <= IniFile::kMaxFileSize)
            bytes.resize(std::min<qsizetype>(2 * bytes.size(), IniFile::kMaxFileSize + 1));
    }
    ::close(fd);
    if (!ok || done > IniFile::kMaxFileSize)
        return std::nullopt;
    bytes.truncate(done);
    return bytes;
}

} // namespace

IniFile::IniFile(QString path) : path_(std::move(path)), clock_(&WaitClock::System()) {}

IniDocument IniFile::Load() const {
    if (path_.isEmpty())
        return {};
    const std::optional<QByteArray> bytes = ReadBoundedFile(path_);
    return bytes ? IniDocument::Parse(*bytes) : IniDocument();
}

std::int32_t IniFile::ReadInteger(QStringView section, QStringView key,
                                  std::int32_t fallback) const {
    return Load().ReadInteger(section, key, fallback);
}

bool IniFile::ReadBool(QStringView section, QStringView key, bool fallback) const {
    return Load().ReadBool(section, key, fallback);
}

void IniFile::WriteInteger(QStringView section, QStringView key, std::int32_t value) {
    Update([&](IniDocument& doc) { doc.SetValue(section, key, QString::number(value)); });
}

void IniFile::WriteBool(QStringView section, QStringView key, bool value) {
    Update([&](IniDocument& doc) {
        doc.SetValue(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
    });
}

void IniFile::Update(const std::function<void(IniDocument&)>& change) {
    const auto refused = [this] {
        return PlatformError(WriteRefusedMessage(QDir::toNativeSeparators(path_)));
    };
    if (path_.isEmpty())
        throw refused();
    // The file a chain of links ends at is the one locked, read and written.
    const QString target = ResolvedWriteTarget(path_);
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        throw refused();

    // Another copy of the program may be writing the file: its whole update
    // comes before or after this one, never into the middle. In a folder
    // that takes no lock file, no other copy can replace the file either.
    const QString lockPath = LockFilePath(target);
    LockFile lock(lockPath);
    switch (const LockFile::Result result = lock.TryLock(kLockWait, *clock_)) {
    case LockFile::Result::Locked:
    case LockFile::Result::NoRoom:
        break;
    case LockFile::Result::Busy:
    case LockFile::Result::NotAFile:
        throw PlatformError(WriteRefusedMessage(QDir::toNativeSeparators(path_)) +
                            QStringLiteral("\n\n") + LockRefusedReason(result, lockPath));
    case LockFile::Result::Failed:
        throw refused();
    }

    // Looked at again now that the lock is held: another copy may have
    // made or replaced the file meanwhile.
    IniDocument doc;
    struct stat st {};
    if (::lstat(QFile::encodeName(target).constData(), &st) == 0) {
        // Whatever is there must be read whole first: replacing a file that
        // could not be read would lose the keys of others.
        const std::optional<QByteArray> bytes = ReadBoundedFile(target);
        if (!bytes)
            throw refused();
        doc = IniDocument::Parse(*bytes);
    }
    change(doc);
    const QByteArray bytes = doc.ToBytes();
    // A file the next start would not read is not written at all.
    if (bytes.size() > kMaxFileSize)
        throw refused();
    try {
        WriteWholeFile(target, bytes);
    } catch (const PlatformError&) {
        throw refused();
    }
}

} // namespace lumtaris
