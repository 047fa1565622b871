// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QImage>
#include <QSize>
#include <QString>

namespace lumtaris {

// The picture kinds the viewer opens, chosen by the file name's extension.
enum class PictureKind { Unknown, Bmp, Png, Jpeg };

PictureKind PictureKindForFileName(const QString& fileName);

// Limits on what a picture file may claim before any pixel memory is taken.
// The pixels are what the image reader will decode at four bytes a pixel
// (its own allocation limit is 128 MiB); a larger picture is "too large",
// not damaged.
inline constexpr int kMaxPictureSide = 16384;
inline constexpr qint64 kMaxPicturePixels = 32LL * 1024 * 1024;
inline constexpr qint64 kMaxPictureFileBytes = 256LL * 1024 * 1024;

// Checks the structure of a picture file's bytes without decoding pixels:
// signature, header, dimensions and, for BMP, that the file holds every row
// its header announces (the image reader would accept a short BMP and hand
// back rows it never filled). Returns an empty text when the bytes may be
// decoded, else a German reason. Pure: no I/O, no state.
QString CheckPictureBytes(PictureKind kind, QByteArrayView bytes);

struct DecodedPicture {
    QImage image;          // Format_RGB32 or ARGB32, null on failure
    QString error;         // German reason, empty on success
    bool tooLarge = false; // a picture beyond the limits above
};

// CheckPictureBytes, then the decode with the reader fixed to `kind` (the
// contents never pick another decoder). With a valid `shownSize` the picture
// comes back stretched to that size, and no more than the decode itself is
// held on the way (a JPEG is decoded at the smaller size directly). Pure
// like the check.
DecodedPicture DecodePictureBytes(PictureKind kind, QByteArrayView bytes,
                                  QSize shownSize = QSize());

// Reads and decodes the file as DecodePictureBytes does; `error` is the full
// German message for the error box, naming the file. Only a regular file is
// read (a device or FIFO behind the name is refused without blocking), and
// never more than kMaxPictureFileBytes + 1 bytes of it.
DecodedPicture LoadPictureFile(const QString& path, QSize shownSize = QSize());

} // namespace lumtaris
