// SPDX-License-Identifier: GPL-3.0-or-later
// The picture viewer's check and decode on any bytes, tried as BMP, PNG and
// JPEG: no crash, a picture within the limits or a German reason, never both;
// and an uncompressed BMP that lost its last byte is either refused or shows
// exactly the pixels of the whole file (never rows the reader did not fill).
#include "fuzz/FuzzCheck.h"
#include "platform/PictureFile.h"

#include <cstddef>
#include <cstdint>

namespace {

using lumtaris::PictureKind;

lumtaris::DecodedPicture CheckedDecode(PictureKind kind, QByteArrayView bytes) {
    lumtaris::DecodedPicture picture = lumtaris::DecodePictureBytes(kind, bytes);
    if (picture.error.isEmpty()) {
        FUZZ_CHECK(!picture.image.isNull());
        FUZZ_CHECK(picture.image.width() <= lumtaris::kMaxPictureSide);
        FUZZ_CHECK(picture.image.height() <= lumtaris::kMaxPictureSide);
        FUZZ_CHECK(qint64(picture.image.width()) * picture.image.height() <=
                   lumtaris::kMaxPicturePixels);
        FUZZ_CHECK(lumtaris::CheckPictureBytes(kind, bytes).isEmpty());
    } else {
        FUZZ_CHECK(picture.image.isNull());
    }
    return picture;
}

bool UncompressedBmp(QByteArrayView bytes) {
    if (bytes.size() < 34)
        return false;
    const auto byte = [&](int at) { return std::uint8_t(bytes[at]); };
    const std::uint32_t infoSize = byte(14) | byte(15) << 8 | byte(16) << 16 | byte(17) << 24;
    if (infoSize == 12)
        return true;
    const std::uint32_t compression = byte(30) | byte(31) << 8 | byte(32) << 16 | byte(33) << 24;
    return compression == 0 || compression == 3 || compression == 6;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (PictureKind kind : {PictureKind::Bmp, PictureKind::Png, PictureKind::Jpeg}) {
        const lumtaris::DecodedPicture whole = CheckedDecode(kind, bytes);
        if (kind != PictureKind::Bmp || !whole.error.isEmpty() || !UncompressedBmp(bytes))
            continue;
        const lumtaris::DecodedPicture shorter = CheckedDecode(kind, bytes.first(bytes.size() - 1));
        if (shorter.error.isEmpty())
            FUZZ_CHECK(shorter.image == whole.image);
    }
    return 0;
}
