// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/IniFile.h"

#include "platform/FileWrite.h"
#include "platform/PlatformError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <array>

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

QString DecodeLine(QByteArrayView bytes) {
    if (IsAscii(bytes))
        return QString::fromLatin1(bytes);
    // A byte order mark inside the text is a character of the line, not a
    // mark to drop (only the file's first three bytes may be one).
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8(bytes);
    if (!utf8.hasError())
        return text;
    return DecodeCp1252(bytes);
}

// The line in Windows-1252, if that code page holds it and the bytes read
// back as the same line (a line like "Ã¤" would come back as UTF-8 "ä").
std::optional<QByteArray> LineInCp1252(const QString& line) {
    QByteArray bytes;
    bytes.reserve(line.size());
    for (QChar ch : line) {
        const auto byte = EncodeCp1252(ch);
        if (!byte)
            return std::nullopt;
        bytes.append(*byte);
    }
    if (!IsAscii(bytes) && DecodeLine(bytes) != line)
        return std::nullopt;
    return bytes;
}

constexpr QByteArrayView kUtf8Bom = "\xEF\xBB\xBF";

struct LineView {
    enum Kind { Other, Section, Entry };
    Kind kind = Other;
    QStringView name;
    QStringView value;
};

LineView Classify(QStringView line) {
    const QStringView text = line.trimmed();
    if (text.isEmpty() || text.front() == u';' || text.front() == u'#')
        return {};
    if (text.front() == u'[') {
        QStringView name = text.sliced(1);
        const auto close = name.indexOf(u']');
        if (close >= 0)
            name = name.first(close);
        return {LineView::Section, name.trimmed(), {}};
    }
    const auto equals = text.indexOf(u'=');
    if (equals <= 0)
        return {};
    QStringView key = text.first(equals).trimmed();
    QStringView value = text.sliced(equals + 1).trimmed();
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
        value = value.sliced(1, value.size() - 2);
    return {LineView::Entry, key, value};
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

IniDocument IniDocument::Parse(QByteArrayView bytes) {
    IniDocument doc;
    if (bytes.startsWith(kUtf8Bom)) {
        doc.utf8Bom_ = true;
        bytes = bytes.sliced(3);
    }
    bool lineEndSeen = false;
    qsizetype start = 0;
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char c = bytes[i];
        if (c != '\n' && c != '\r')
            continue;
        doc.lines_.append(DecodeLine(bytes.sliced(start, i - start)));
        const bool crlf = c == '\r' && i + 1 < size && bytes[i + 1] == '\n';
        if (!lineEndSeen) {
            doc.lineEnd_ = crlf ? QStringLiteral("\r\n") : QString(QLatin1Char(c));
            lineEndSeen = true;
        }
        if (crlf)
            ++i;
        start = i + 1;
    }
    if (start < size)
        doc.lines_.append(DecodeLine(bytes.sliced(start)));
    return doc;
}

QByteArray IniDocument::ToBytes() const {
    const QByteArray lineEnd = lineEnd_.toLatin1();
    QByteArray out;
    bool cp1252 = true;
    for (const QString& line : lines_) {
        const auto bytes = LineInCp1252(line);
        if (!bytes) {
            cp1252 = false;
            break;
        }
        out.append(*bytes);
        out.append(lineEnd);
    }
    // Text that begins like a byte order mark must not lose it on the next read.
    if (cp1252 && !out.startsWith(kUtf8Bom))
        return out;
    out.clear();
    if (utf8Bom_ || cp1252 || (!lines_.isEmpty() && lines_.front().startsWith(QChar(0xFEFF))))
        out.append(kUtf8Bom);
    for (const QString& line : lines_) {
        out.append(line.toUtf8());
        out.append(lineEnd);
    }
    return out;
}

int IniDocument::FindSection(QStringView section) const {
    for (int i = 0; i < lines_.size(); ++i) {
        const LineView view = Classify(lines_[i]);
        if (view.kind == LineView::Section && NamesMatch(view.name, section))
            return i;
    }
    return -1;
}

std::optional<QString> IniDocument::Value(QStringView section, QStringView key) const {
    const int sectionLine = FindSection(section);
    if (sectionLine < 0)
        return std::nullopt;
    for (int i = sectionLine + 1; i < lines_.size(); ++i) {
        const LineView view = Classify(lines_[i]);
        if (view.kind == LineView::Section)
            break;
        if (view.kind == LineView::Entry && NamesMatch(view.name, key))
            return view.value.toString();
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

void IniDocument::SetValue(QStringView section, QStringView key, const QString& value) {
    QString line = key.toString() + u'=' + value;
    line.replace(u'\r', u' ').replace(u'\n', u' ');
    const int sectionLine = FindSection(section);
    if (sectionLine < 0) {
        lines_.append(u'[' + section.toString() + u']');
        lines_.append(line);
        return;
    }
    int insertAt = sectionLine + 1;
    for (int i = sectionLine + 1; i < lines_.size(); ++i) {
        const LineView view = Classify(lines_[i]);
        if (view.kind == LineView::Section)
            break;
        if (view.kind == LineView::Entry && NamesMatch(view.name, key)) {
            lines_[i] = line;
            return;
        }
        if (!QStringView(lines_[i]).trimmed().isEmpty())
            insertAt = i + 1;
    }
    lines_.insert(insertAt, line);
}

IniDocument IniFile::Load() const {
    if (!QFileInfo(path_).isFile())
        return {};
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.read(kMaxFileSize + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > kMaxFileSize)
        return {};
    return IniDocument::Parse(bytes);
}

std::int32_t IniFile::ReadInteger(QStringView section, QStringView key,
                                  std::int32_t fallback) const {
    return Load().ReadInteger(section, key, fallback);
}

bool IniFile::ReadBool(QStringView section, QStringView key, bool fallback) const {
    return Load().ReadBool(section, key, fallback);
}

void IniFile::WriteInteger(QStringView section, QStringView key, std::int32_t value) {
    WriteValue(section, key, QString::number(value));
}

void IniFile::WriteBool(QStringView section, QStringView key, bool value) {
    WriteValue(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::WriteValue(QStringView section, QStringView key, const QString& value) {
    const auto refused = [this] {
        return PlatformError(WriteRefusedMessage(QDir::toNativeSeparators(path_)));
    };
    const QFileInfo info(path_);
    IniDocument doc;
    if (info.exists() || info.isSymLink()) {
        // Whatever is there must be read whole first: replacing a file that
        // could not be read would lose the keys of others.
        if (!info.isFile())
            throw refused();
        QFile existing(path_);
        if (!existing.open(QIODevice::ReadOnly))
            throw refused();
        const QByteArray bytes = existing.read(kMaxFileSize + 1);
        if (existing.error() != QFileDevice::NoError || bytes.size() > kMaxFileSize)
            throw refused();
        doc = IniDocument::Parse(bytes);
    }
    doc.SetValue(section, key, value);
    const QByteArray bytes = doc.ToBytes();
    // A file the next start would not read is not written at all.
    if (bytes.size() > kMaxFileSize)
        throw refused();

    if (!QDir().mkpath(QFileInfo(info.isSymLink() ? info.symLinkTarget() : path_).absolutePath()))
        throw refused();
    try {
        WriteWholeFile(path_, bytes);
    } catch (const PlatformError&) {
        throw refused();
    }
}

} // namespace lumtaris
