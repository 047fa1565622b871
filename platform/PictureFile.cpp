// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PictureFile.h"

#include "texts/desktop/DesktopText.h"
#include "texts/engine/EngineText.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace lumtaris {
namespace {

// Little- and big-endian reads; callers have checked the bounds.
std::uint32_t le32(QByteArrayView b, qsizetype at) {
    return std::uint32_t(std::uint8_t(b[at])) | std::uint32_t(std::uint8_t(b[at + 1])) << 8 |
           std::uint32_t(std::uint8_t(b[at + 2])) << 16 |
           std::uint32_t(std::uint8_t(b[at + 3])) << 24;
}
std::uint16_t le16(QByteArrayView b, qsizetype at) {
    return std::uint16_t(std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8);
}
std::uint32_t be32(QByteArrayView b, qsizetype at) {
    return std::uint32_t(std::uint8_t(b[at])) << 24 | std::uint32_t(std::uint8_t(b[at + 1])) << 16 |
           std::uint32_t(std::uint8_t(b[at + 2])) << 8 | std::uint32_t(std::uint8_t(b[at + 3]));
}

bool withinLimits(std::int64_t width, std::int64_t height) {
    return width <= kMaxPictureSide && height <= kMaxPictureSide &&
           width * height <= kMaxPicturePixels;
}

bool saneSize(std::int64_t width, std::int64_t height) {
    return width > 0 && height > 0 && withinLimits(width, height);
}

constexpr DesktopString kBadDimensions{"picture.reason.bad-dimensions"};
constexpr DesktopString kTooLarge{"picture.reason.too-large"};

// The reason for dimensions that are no picture's or beyond the limits.
QString sizeReason(std::int64_t width, std::int64_t height) {
    if (width <= 0 || height <= 0)
        return kBadDimensions;
    return withinLimits(width, height) ? QString() : kTooLarge;
}
constexpr DesktopString kEndsEarly{"picture.reason.ends-early"};

// The headers read below lie within the first kBmpHeadBytes of the file.
constexpr qint64 kBmpHeadBytes = 4096;

// `b` is the file, or at least its first kBmpHeadBytes, and `size` the
// file's length: the check reads the headers only, the rest it measures.
QString checkBmp(QByteArrayView b, std::uint64_t size) {
    constexpr std::uint64_t kFileHeader = 14;
    if (size < kFileHeader + 12)
        return DesktopText("picture.reason.bmp-short-head");
    if (b[0] != 'B' || b[1] != 'M')
        return DesktopText("picture.reason.bmp-no-mark");
    const std::uint64_t pixelOffset = le32(b, 10);
    const std::uint32_t infoSize = le32(b, 14);
    switch (infoSize) {
    case 12:  // OS/2 1.x core header
    case 40:  // Windows 3 info header
    case 52:  // with RGB masks
    case 56:  // with RGBA masks
    case 64:  // OS/2 2.x
    case 108: // Windows 4
    case 124: // Windows 5
        break;
    default:
        return DesktopText("picture.reason.bmp-unknown-info");
    }
    if (size < kFileHeader + infoSize)
        return DesktopText("picture.reason.bmp-short-info");

    std::int64_t width, height;
    unsigned planes, bits;
    std::uint32_t compression = 0;
    std::uint64_t colours = 0;
    unsigned paletteEntry = 4;
    if (infoSize == 12) {
        width = le16(b, 18);
        height = le16(b, 20);
        planes = le16(b, 22);
        bits = le16(b, 24);
        paletteEntry = 3;
    } else {
        width = std::int32_t(le32(b, 18));
        height = std::int32_t(le32(b, 22));
        planes = le16(b, 26);
        bits = le16(b, 28);
        compression = le32(b, 30);
        colours = le32(b, 46);
    }
    if (planes != 1)
        return DesktopText("picture.reason.bmp-bad-info");
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return DesktopText("picture.reason.bad-depth");
    // A negative height marks rows stored top-down.
    const std::int64_t rows = height < 0 ? -height : height;
    if (QString reason = sizeReason(width, rows); !reason.isEmpty())
        return reason;

    std::uint64_t masks = 0;
    switch (compression) {
    case 0: // uncompressed
        break;
    case 3: // bit fields
    case 6: // bit fields with alpha
        if (bits != 16 && bits != 32)
            return DesktopText("picture.reason.bad-compression");
        // The reader takes the masks from the 12 bytes after a Windows 3 or
        // an OS/2 2.x header and reads the rows from wherever that leaves it
        // when the pixel offset points earlier.
        if (infoSize == 40 || infoSize == 64)
            masks = compression == 3 ? 12 : 16;
        break;
    case 1:
    case 2:
        // Run-length data may stop or skip before the last pixel; the reader
        // leaves such pixels as uninitialised memory.
        return DesktopText("picture.reason.compressed");
    default:
        return DesktopText("picture.reason.unknown-compression");
    }

    if (bits <= 8) {
        const std::uint64_t maxColours = 1u << bits;
        if (colours > maxColours)
            return DesktopText("picture.reason.too-many-colours");
        if (colours == 0)
            colours = maxColours;
    } else if (colours > 256) {
        return DesktopText("picture.reason.too-many-colours");
    }
    const std::uint64_t headerEnd = kFileHeader + infoSize + masks + colours * paletteEntry;
    if (headerEnd > size)
        return kEndsEarly;
    if (pixelOffset < headerEnd)
        return DesktopText("picture.reason.data-in-head");

    const std::uint64_t stride = (std::uint64_t(width) * bits + 31) / 32 * 4;
    const std::uint64_t needed = pixelOffset + stride * std::uint64_t(rows);
    if (needed > size)
        return DesktopText("picture.reason.shorter-than-head",
                           {{"size", QString::number(size)}, {"needed", QString::number(needed)}});
    return {};
}

QString checkPng(QByteArrayView b) {
    static const char kSignature[] = "\x89PNG\r\n\x1a\n";
    if (b.size() < 8 || QByteArrayView(b.data(), 8) != QByteArrayView(kSignature, 8))
        return DesktopText("picture.reason.png-no-mark");
    if (b.size() < 8 + 8 + 13 || QByteArrayView(b.data() + 12, 4) != "IHDR")
        return DesktopText("picture.reason.png-no-head");
    if (QString reason = sizeReason(be32(b, 16), be32(b, 20)); !reason.isEmpty())
        return reason;
    // Walk the chunks to the end marker: a short file cannot hold all rows.
    qsizetype at = 8;
    while (b.size() - at >= 12) {
        const std::uint64_t length = be32(b, at);
        const QByteArrayView type(b.data() + at + 4, 4);
        if (length > std::uint64_t(b.size() - at - 12))
            return kEndsEarly;
        if (type == "IEND")
            return {};
        at += 12 + qsizetype(length);
    }
    return kEndsEarly;
}

QString checkJpeg(QByteArrayView b) {
    if (b.size() < 4 || std::uint8_t(b[0]) != 0xFF || std::uint8_t(b[1]) != 0xD8 ||
        std::uint8_t(b[2]) != 0xFF)
        return DesktopText("picture.reason.jpeg-no-mark");
    // The decoder fills a short file's missing rows with grey and reports
    // success, so the end-of-image marker must be there. Some writers pad
    // with zero bytes after it.
    qsizetype end = b.size();
    while (end > 2 && b[end - 1] == 0)
        --end;
    if (std::uint8_t(b[end - 2]) != 0xFF || std::uint8_t(b[end - 1]) != 0xD9)
        return kEndsEarly;
    return {};
}

const char* readerFormat(PictureKind kind) {
    switch (kind) {
    case PictureKind::Bmp:
        return "bmp";
    case PictureKind::Png:
        return "png";
    case PictureKind::Jpeg:
        return "jpeg";
    case PictureKind::Unknown:
        break;
    }
    return nullptr;
}

} // namespace

PictureKind PictureKindForFileName(const QString& fileName) {
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == u"bmp" || suffix == u"dib")
        return PictureKind::Bmp;
    if (suffix == u"png")
        return PictureKind::Png;
    if (suffix == u"jpg" || suffix == u"jpeg" || suffix == u"jpe" || suffix == u"jfif")
        return PictureKind::Jpeg;
    return PictureKind::Unknown;
}

QString CheckPictureBytes(PictureKind kind, QByteArrayView bytes) {
    switch (kind) {
    case PictureKind::Bmp:
        return checkBmp(bytes, std::uint64_t(bytes.size()));
    case PictureKind::Png:
        return checkPng(bytes);
    case PictureKind::Jpeg:
        return checkJpeg(bytes);
    case PictureKind::Unknown:
        break;
    }
    return DesktopText("picture.reason.unknown-kind");
}

namespace {

constexpr DesktopString kDamaged{"picture.reason.damaged"};
constexpr DesktopString kUnreadable{"picture.reason.unreadable"};

// The decode of checked contents with the reader fixed to `kind` (the
// contents never pick another decoder); null with `failure` set otherwise.
QImage readChecked(PictureKind kind, QIODevice& device, QSize shownSize, DecodedPicture& failure) {
    QImageReader reader(&device, readerFormat(kind));
    reader.setDecideFormatFromContent(false);
    const QSize announced = reader.size();
    if (announced.isValid()) {
        if (QString reason = sizeReason(announced.width(), announced.height()); !reason.isEmpty()) {
            failure = {QImage(), reason, reason == kTooLarge};
            return {};
        }
    }
    // The JPEG decoder scales while it decodes; the others decode whole.
    if (kind == PictureKind::Jpeg && shownSize.isValid())
        reader.setScaledSize(shownSize);
    QImage image = reader.read();
    if (image.isNull() || !saneSize(image.width(), image.height())) {
        failure = {QImage(), kDamaged};
        return {};
    }
    return image;
}

// The decoded picture stretched to `shownSize` (when valid) in a format of
// 32 bits a pixel.
DecodedPicture finished(QImage image, QSize shownSize) {
    if (shownSize.isValid() && image.size() != shownSize)
        image = image.scaled(shownSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Resolving a colour table here keeps out-of-range indices from ever
    // reaching the screen as anything but the reader's fallback colour.
    const QImage::Format format =
        image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    image = std::move(image).convertToFormat(format);
    return {image, QString()};
}

} // namespace

DecodedPicture DecodePictureBytes(PictureKind kind, QByteArrayView bytes, QSize shownSize) {
    if (QString reason = CheckPictureBytes(kind, bytes); !reason.isEmpty())
        return {QImage(), reason, reason == kTooLarge};
    QByteArray data = QByteArray::fromRawData(bytes.data(), bytes.size());
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    DecodedPicture failure;
    QImage image = readChecked(kind, buffer, shownSize, failure);
    if (image.isNull())
        return failure;
    return finished(std::move(image), shownSize);
}

namespace {

// A regular file opened for reading without ever blocking on what is not one.
struct OpenedFile {
    int fd = -1;
    qint64 size = 0;

    OpenedFile() = default;
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;
    ~OpenedFile() {
        if (fd >= 0)
            ::close(fd);
    }
};

bool OpenRegularFile(const QString& path, OpenedFile& file) {
    file.fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (file.fd < 0)
        return false;
    struct stat st {};
    if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    file.size = st.st_size;
    return true;
}

// Up to `limit` + 1 bytes from the file's current position: one more than
// the limit shows that there was more. Nullopt when the file cannot be read.
std::optional<QByteArray> ReadUpTo(int fd, qint64 expected, qint64 limit) {
    QByteArray bytes;
    // Room for the expected length and one byte more, so that the read
    // which finds the end needs no second buffer of the file's size.
    bytes.resize(qsizetype(std::min(expected, limit) + 1));
    qint64 at = 0;
    while (at <= limit) {
        if (at == bytes.size()) // the file grew while it was read
            bytes.resize(qsizetype(std::min<qint64>(at + 1024 * 1024, limit + 1)));
        const ssize_t n = ::read(fd, bytes.data() + at, std::size_t(bytes.size() - at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        at += n;
    }
    bytes.resize(qsizetype(at));
    return bytes;
}

// A BMP is decoded from the file as it is read, row by row: its pixels are
// never held twice, once as the file's bytes and once decoded. The check
// needs the headers and the file's length only.
DecodedPicture DecodeBmpFile(OpenedFile& opened, QSize shownSize) {
    const std::optional<QByteArray> head = ReadUpTo(opened.fd, kBmpHeadBytes, kBmpHeadBytes - 1);
    if (!head)
        return {QImage(), kUnreadable};
    if (QString reason = checkBmp(*head, std::uint64_t(opened.size)); !reason.isEmpty())
        return {QImage(), reason, reason == kTooLarge};
    QFile file;
    if (::lseek(opened.fd, 0, SEEK_SET) != 0 ||
        !file.open(opened.fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return {QImage(), kUnreadable};
    DecodedPicture failure;
    QImage image = readChecked(PictureKind::Bmp, file, shownSize, failure);
    if (image.isNull())
        return failure;
    // A file cut short while it was decoded would leave rows unfilled.
    struct stat st {};
    if (::fstat(opened.fd, &st) != 0 || st.st_size < opened.size)
        return {QImage(), kEndsEarly};
    return finished(std::move(image), shownSize);
}

} // namespace

DecodedPicture LoadPictureFile(const QString& path, QSize shownSize) {
    const QString shown = QDir::toNativeSeparators(path);
    const PictureKind kind = PictureKindForFileName(path);
    if (kind == PictureKind::Unknown) {
        const QString suffix = QFileInfo(path).suffix();
        return {QImage(), DesktopText("picture.unknown-extension", {{"extension", suffix}})};
    }
    const QFileInfo info(path);
    if (info.exists() && !info.isFile())
        return {QImage(), DesktopText("picture.not-a-file", {{"file", shown}})};
    const QString tooLargeFile = DesktopText("picture.file-too-large", {{"file", shown}});
    const QString cannotOpen = DesktopText("picture.cannot-open", {{"file", shown}});
    DecodedPicture picture;
    {
        OpenedFile file;
        if (!OpenRegularFile(path, file))
            return {QImage(), cannotOpen};
        // Its length says so before a byte is read.
        if (file.size > kMaxPictureFileBytes)
            return {QImage(), tooLargeFile, true};
        if (kind == PictureKind::Bmp) {
            picture = DecodeBmpFile(file, shownSize);
        } else {
            const std::optional<QByteArray> bytes =
                ReadUpTo(file.fd, file.size, kMaxPictureFileBytes);
            if (!bytes)
                return {QImage(), cannotOpen};
            if (bytes->size() > kMaxPictureFileBytes)
                return {QImage(), tooLargeFile, true};
            picture = DecodePictureBytes(kind, *bytes, shownSize);
        }
    }
    if (picture.tooLarge) {
        picture.error = DesktopText(
            "picture.too-large",
            {{"file", shown},
             {"side", QString::fromStdString(GroupedWholeNumber(kMaxPictureSide))},
             {"pixels", QString::fromStdString(GroupedWholeNumber(kMaxPicturePixels))}});
    } else if (!picture.error.isEmpty()) {
        picture.error =
            DesktopText("picture.invalid", {{"file", shown}, {"reason", picture.error}});
    }
    return picture;
}

} // namespace lumtaris
