// SPDX-License-Identifier: GPL-3.0-or-later
// The picture checks that stand between a file's bytes and the image reader.
#include "platform/PictureFile.h"

#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace lumtaris;

namespace {

// Red follows x, green y and blue their sum, so flipped rows, swapped channels or a shifted row
// change the picture. Pixel (300, 10), for example, is 44, 10, 54.
QImage pattern(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
    return image;
}

QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Overwrites four bytes in place, lowest byte first, as BMP fields are stored: 7000 is 0x1B58 and
// becomes 58 1B 00 00. The length stays the same, so the field must lie within the array.
void put32(QByteArray& b, int at, quint32 v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xff);
}
void put16(QByteArray& b, int at, quint16 v) {
    b[at] = char(v & 0xff);
    b[at + 1] = char(v >> 8);
}

// 24 bits per pixel, 40-byte info header, pixels at 54: as the export writes.
QByteArray diagramBmp() {
    // A row takes 605 * 3 = 1815 bytes, padded to 1816; 479 rows and 54 header bytes make 869918
    // bytes in all. The cut and altered files below are measured against this.
    return encoded(pattern(605, 479), "BMP");
}

QByteArray indexedBmp() {
    QImage image(16, 8, QImage::Format_Indexed8);
    // The colour table has to be sized before its entries are set. The file then carries 256
    // entries of four bytes between header and pixels.
    image.setColorCount(256);
    for (int i = 0; i < 256; ++i)
        image.setColor(i, qRgb(i, 255 - i, 0));
    image.fill(7);
    return encoded(image, "BMP");
}

// The peak resident set of this process from now on: the kernel's high-water
// mark is reset to what is resident now, so that a later PeakGrowth() is what
// was taken on top of it at the most.
class PeakMeter {
public:
    PeakMeter() {
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        available_ = clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
        // QFile buffers the byte, so it reaches the kernel at close(). This has to come before the
        // starting value is read.
        clear.close();
        start_ = statusKiB("VmRSS:");
    }
    bool available() const { return available_; }
    // The kernel reports KiB; the result is in bytes. Reading it later is fine, since the mark
    // keeps the highest value even after memory has been given back.
    qint64 PeakGrowth() const { return (statusKiB("VmHWM:") - start_) * 1024; }

private:
    // Finds the line that starts with the field's name, colon included, and takes the number after
    // it: "VmRSS:    5120 kB" gives 5120. An unreadable file or a missing field gives 0.
    static qint64 statusKiB(const char* field) {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return 0;
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith(field))
                return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong();
        return 0;
    }

    bool available_ = false;
    qint64 start_ = 0;
};

// The largest BMP the viewer takes, 5792 x 5792 at 24 bits: a 96 MiB file,
// 128 MiB decoded. Written row by row, so that making it takes no such memory.
void WriteLargestBmp(const QString& path) {
    // 5792 * 5792 is 33547264 pixels, just within the 33554432 that the error message names; 5793
    // * 5793 would be 33558849 and too many.
    constexpr int kSide = 5792;
    constexpr quint32 kStride = kSide * 3; // a multiple of four
    QByteArray header(54, '\0');
    header[0] = 'B', header[1] = 'M';
    // The fields by offset: 2 file size, 10 start of the pixels, 14 info header size, 18 width, 22
    // height, 26 planes, 28 bits per pixel, 34 size of the pixel data. What is left at zero
    // includes the compression at 30, meaning none.
    put32(header, 2, 54 + kStride * kSide);
    put32(header, 10, 54);
    put32(header, 14, 40);
    put32(header, 18, kSide);
    put32(header, 22, kSide);
    put16(header, 26, 1);
    put16(header, 28, 24);
    put32(header, 34, kStride * kSide);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(header);
    QByteArray row(kStride, '\0');
    // BMP stores blue, green, red, so setting every third byte makes each pixel pure blue, the
    // colour the test later looks for.
    for (quint32 x = 0; x < kStride; x += 3)
        row[x] = char(255); // blue
    for (int y = 0; y < kSide; ++y)
        QCOMPARE(file.write(row), qint64(kStride));
    // Buffered writes can fail as late as here, for instance on a full disk, and a short file
    // would be refused for the wrong reason.
    QVERIFY(file.flush());
}

} // namespace

class TestPictureFile : public QObject {
    Q_OBJECT
private slots:
    void kindFollowsExtension_data();
    void kindFollowsExtension();
    void bmpStructure_data();
    void bmpStructure();
    void decodedBmpIsThePicture();
    void otherKinds_data();
    void otherKinds();
    void contentsNeverPickAnotherDecoder();
    void loadFileMessagesNameTheFile();
    void pictureBeyondTheLimitsIsTooLarge_data();
    void pictureBeyondTheLimitsIsTooLarge();
    void shownSizeStretchesAndDecodesSmall();
    void fileTooLargeIsRefusedUnread();
    void largestBmpIsHeldOnceDecoded();
};

// Only the extension decides, in either case of letters. The last row has its dot in the folder
// name, which must not count as the file's extension.
void TestPictureFile::kindFollowsExtension_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("kind");
    QTest::addRow("lauf1.BMP") << "/tmp/x/lauf1.BMP" << int(PictureKind::Bmp);
    QTest::addRow("lauf1.bmp") << "lauf1.bmp" << int(PictureKind::Bmp);
    QTest::addRow("png") << "a.PNG" << int(PictureKind::Png);
    QTest::addRow("jpg") << "a.jpg" << int(PictureKind::Jpeg);
    QTest::addRow("jpeg") << "a.JPEG" << int(PictureKind::Jpeg);
    QTest::addRow("txt") << "lauf1.txt" << int(PictureKind::Unknown);
    QTest::addRow("no extension") << "lauf1" << int(PictureKind::Unknown);
    QTest::addRow("dot only in folder") << "/tmp/x.bmp/lauf1" << int(PictureKind::Unknown);
}

void TestPictureFile::kindFollowsExtension() {
    QFETCH(QString, name);
    QFETCH(int, kind);
    QCOMPARE(int(PictureKindForFileName(name)), kind);
}

void TestPictureFile::bmpStructure_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("accepted");

    // Each altered row starts from a fresh copy of a good file and spoils one property, so a
    // refusal can be traced to it.
    const QByteArray whole = diagramBmp();
    QTest::addRow("as exported") << whole << true;
    QTest::addRow("8 bit with palette") << indexedBmp() << true;
    QTest::addRow("one byte short") << whole.left(whole.size() - 1) << false;
    QTest::addRow("half the rows") << whole.left(whole.size() / 2) << false;
    QTest::addRow("header only") << whole.left(54) << false;
    QTest::addRow("file header only") << whole.left(14) << false;
    QTest::addRow("empty") << QByteArray() << false;
    // Surplus bytes after the last row are allowed; only missing ones are an error.
    QTest::addRow("longer than needed") << whole + QByteArray(100, '\0') << true;

    QByteArray b = whole;
    b[0] = 'X';
    QTest::addRow("no BM signature") << b << false;

    b = whole;
    put32(b, 14, 41);
    QTest::addRow("unknown info header size") << b << false;

    b = whole;
    put32(b, 18, 0);
    QTest::addRow("width 0") << b << false;

    b = whole;
    // Stored as the two's complement bit pattern, so this checks that the width is read as a
    // signed number and refused, not taken as a huge one.
    put32(b, 18, quint32(-605));
    QTest::addRow("negative width") << b << false;

    b = whole;
    put32(b, 22, 0);
    QTest::addRow("height 0") << b << false;

    b = whole;
    // A negative height is legal in BMP and means that the rows run from top to bottom, so unlike
    // a negative width it is accepted.
    put32(b, 22, quint32(-479));
    QTest::addRow("top-down rows") << b << true;

    b = whole;
    // The one negative height that has no positive counterpart in 32 bits: turning its sign round
    // would overflow.
    put32(b, 22, 0x80000000u);
    QTest::addRow("most negative height") << b << false;

    b = whole;
    // The product, 10000000000, does not fit 32 bits, so a size calculation done in 32 bits would
    // wrap round to something smaller.
    put32(b, 18, 100000);
    put32(b, 22, 100000);
    QTest::addRow("absurd size") << b << false;

    b = whole;
    // Each side just meets the limit of 16384, but together they make 268435456 pixels, eight
    // times the total allowed.
    put32(b, 18, 16384);
    put32(b, 22, 16384);
    QTest::addRow("each side sane, too many pixels") << b << false;

    b = whole;
    // Twice the width needs rows of 3632 bytes, 1739728 in all, while the file still holds only
    // 869864 bytes of pixels.
    put32(b, 18, 1210);
    QTest::addRow("wider than the data") << b << false;

    b = whole;
    // The pixels cannot start at 20, as the headers reach up to 54.
    put32(b, 10, 20);
    QTest::addRow("pixels inside the header") << b << false;

    b = whole;
    // The file has no bytes to spare, so a start 100 bytes later leaves the last row 100 bytes
    // short.
    put32(b, 10, 54 + 100);
    QTest::addRow("offset pushes rows past the end") << b << false;

    b = whole;
    put16(b, 28, 7);
    QTest::addRow("7 bits per pixel") << b << false;

    b = whole;
    put16(b, 26, 2);
    QTest::addRow("two planes") << b << false;

    b = whole;
    put32(b, 30, 1);
    QTest::addRow("run-length compressed") << b << false;

    b = whole;
    put32(b, 30, 4);
    QTest::addRow("embedded JPEG") << b << false;

    b = indexedBmp();
    // Offset 46 counts the palette entries in use; 8 bits can tell only 256 apart.
    put32(b, 46, 300);
    QTest::addRow("more colours than 8 bits hold") << b << false;

    b = indexedBmp();
    // Keeps both headers but only 500 of the 1024 palette bytes.
    QTest::addRow("palette cut off") << b.left(14 + 40 + 500) << false;
}

// The check alone and the decoder must reach the same verdict. A refused file gives an error and
// no image, an accepted one an image and no error, never a mix.
void TestPictureFile::bmpStructure() {
    QFETCH(QByteArray, bytes);
    QFETCH(bool, accepted);
    const QString reason = CheckPictureBytes(PictureKind::Bmp, bytes);
    QCOMPARE(reason.isEmpty(), accepted);
    const DecodedPicture picture = DecodePictureBytes(PictureKind::Bmp, bytes);
    QCOMPARE(picture.image.isNull(), !accepted);
    QCOMPARE(picture.error.isEmpty(), accepted);
}

void TestPictureFile::decodedBmpIsThePicture() {
    const QImage original = pattern(605, 479);
    const DecodedPicture picture = DecodePictureBytes(PictureKind::Bmp, encoded(original, "BMP"));
    QVERIFY(picture.error.isEmpty());
    QCOMPARE(picture.image.size(), QSize(605, 479));
    // BMP loses nothing, so the pixels must match exactly; QImage's comparison also needs the same
    // format on both sides.
    QCOMPARE(picture.image, original);
}

void TestPictureFile::otherKinds_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("accepted");
    const QImage image = pattern(120, 90);
    const QByteArray png = encoded(image, "PNG");
    const QByteArray jpeg = encoded(image, "JPEG");
    QTest::addRow("png") << int(PictureKind::Png) << png << true;
    // The closing IEND chunk takes 12 bytes, so cutting 20 also damages the end of the chunk
    // before it.
    QTest::addRow("png cut") << int(PictureKind::Png) << png.left(png.size() - 20) << false;
    QTest::addRow("png signature only") << int(PictureKind::Png) << png.left(8) << false;
    QByteArray b = png;
    b[1] = 'X';
    QTest::addRow("png bad signature") << int(PictureKind::Png) << b << false;
    b = png;
    // The width stands at 16, after the 8-byte signature and the chunk's length and type, highest
    // byte first. 120 becomes 0x7F000078, that is 2130706552.
    b[16] = char(0x7f); // width about 2 thousand million
    QTest::addRow("png absurd width") << int(PictureKind::Png) << b << false;
    QTest::addRow("jpeg") << int(PictureKind::Jpeg) << jpeg << true;
    QTest::addRow("jpeg zero padded")
        << int(PictureKind::Jpeg) << jpeg + QByteArray(8, '\0') << true;
    QTest::addRow("jpeg cut") << int(PictureKind::Jpeg) << jpeg.left(jpeg.size() / 2) << false;
    QTest::addRow("jpeg garbage") << int(PictureKind::Jpeg) << QByteArray(500, 'x') << false;
}

void TestPictureFile::otherKinds() {
    QFETCH(int, kind);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, accepted);
    const DecodedPicture picture = DecodePictureBytes(PictureKind(kind), bytes);
    QCOMPARE(picture.error.isEmpty(), accepted);
    // Only the size is compared, because JPEG does not give back the exact pixels.
    if (accepted)
        QCOMPARE(picture.image.size(), QSize(120, 90));
}

// A sound PNG handed over under another kind must be refused. The reader is chosen by the kind
// given, not by a look at the bytes.
void TestPictureFile::contentsNeverPickAnotherDecoder() {
    const QByteArray png = encoded(pattern(10, 10), "PNG");
    QVERIFY(!DecodePictureBytes(PictureKind::Bmp, png).error.isEmpty());
    QVERIFY(!DecodePictureBytes(PictureKind::Jpeg, png).error.isEmpty());
}

void TestPictureFile::loadFileMessagesNameTheFile() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString text = dir.filePath("lauf1.txt");
    // The temporary QFile creates an empty file and closes it at the end of the statement.
    QFile(text).open(QIODevice::WriteOnly);
    QCOMPARE(LoadPictureFile(text).error,
             QStringLiteral("Unbekannte Bilddatei-Erweiterung (.txt). Geladen werden BMP-, PNG- "
                            "und JPEG-Dateien."));

    const QString missing = dir.filePath("fehlt.bmp");
    QVERIFY(LoadPictureFile(missing).error.contains(missing));

    const QString cut = dir.filePath("kaputt.BMP");
    QFile file(cut);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // 54 header bytes and 946 bytes of pixels, not even one full row of 1816.
    file.write(diagramBmp().left(1000));
    file.close();
    const DecodedPicture picture = LoadPictureFile(cut);
    QVERIFY(picture.image.isNull());
    QVERIFY(
        picture.error.startsWith(QStringLiteral("Die Datei %1 ist kein gültiges Bild").arg(cut)));
}

// Valid pictures whose headers say 7000 x 7000: the checks stop them before
// any pixel memory is taken, so the test needs none either.
void TestPictureFile::pictureBeyondTheLimitsIsTooLarge_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QByteArray png = encoded(pattern(70, 70), "PNG");
    // PNG numbers have the highest byte first. The upper two bytes are already 0, since 70 fits in
    // one, so only the lower two are set. The chunk's checksum is not renewed, so the size has to
    // be judged ahead of it.
    png[16 + 2] = char(7000 >> 8), png[16 + 3] = char(7000 & 0xff);
    png[20 + 2] = char(7000 >> 8), png[20 + 3] = char(7000 & 0xff);
    QByteArray jpeg = encoded(pattern(70, 70), "JPEG");
    // FF C0 starts the baseline frame header. After the marker come two length bytes and one for
    // the precision, which puts the height at +5 and the width at +7.
    const qsizetype frame = jpeg.indexOf("\xff\xc0");
    QVERIFY(frame > 0);
    jpeg[frame + 5] = char(7000 >> 8), jpeg[frame + 6] = char(7000 & 0xff);
    jpeg[frame + 7] = char(7000 >> 8), jpeg[frame + 8] = char(7000 & 0xff);
    QByteArray bmp = diagramBmp();
    // Each side is within 16384, but 49000000 pixels are too many. The file is also far too short
    // for them, so the limit must be tested before the missing rows, or the message would call the
    // file broken.
    put32(bmp, 18, 7000);
    put32(bmp, 22, 7000);
    QTest::addRow("7000 x 7000 PNG") << "gross.png" << png;
    QTest::addRow("7000 x 7000 JPEG") << "gross.jpg" << jpeg;
    QTest::addRow("7000 x 7000 BMP") << "gross.bmp" << bmp;
}

void TestPictureFile::pictureBeyondTheLimitsIsTooLarge() {
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    const DecodedPicture picture = LoadPictureFile(path, QSize(605, 479));
    QVERIFY(picture.image.isNull());
    // tooLarge sets this refusal apart from a damaged file, which has an error text as well.
    QVERIFY(picture.tooLarge);
    QCOMPARE(picture.error, QStringLiteral("Das Bild %1 ist zu groß. Geladen werden Bilder bis "
                                           "16.384 Bildpunkte Seitenlänge und 33.554.432 "
                                           "Bildpunkte insgesamt.")
                                .arg(path));
}

void TestPictureFile::shownSizeStretchesAndDecodesSmall() {
    // Left half green, right half red: stretched, each half keeps its side.
    QImage image(1200, 300, QImage::Format_RGB32);
    image.fill(qRgb(0, 255, 0));
    for (int y = 0; y < 300; ++y)
        for (int x = 600; x < 1200; ++x)
            image.setPixel(x, y, qRgb(255, 0, 0));
    // The format's name serves as the extension too, so "x.PNG" gives the kind that matches the
    // encoder.
    for (const char* format : {"PNG", "JPEG", "BMP"}) {
        const PictureKind kind = PictureKindForFileName(QStringLiteral("x.") + format);
        const DecodedPicture picture =
            DecodePictureBytes(kind, encoded(image, format), QSize(605, 479));
        QVERIFY2(picture.error.isEmpty(), format);
        // The size asked for is met exactly, although 1200 x 300 has quite another shape: the
        // picture is stretched, not fitted in.
        QCOMPARE(picture.image.size(), QSize(605, 479));
        // Both points lie near the outer edges, far from the colour border at about x = 302. The
        // wide margins allow for JPEG losses and for smoothing while scaling.
        QVERIFY(qGreen(picture.image.pixel(10, 240)) > 200 &&
                qRed(picture.image.pixel(10, 240)) < 60);
        QVERIFY(qRed(picture.image.pixel(595, 240)) > 200 &&
                qGreen(picture.image.pixel(595, 240)) < 60);
    }
}

// A sparse 300 MB file: its size alone refuses it, before a byte is read.
void TestPictureFile::fileTooLargeIsRefusedUnread() {
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer's shadow memory is no measure of the program");
#endif
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("leer.bmp"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Sets the length without writing data, so the file system can leave the 300 MB as a hole.
    QVERIFY(file.resize(300'000'000));
    file.close();
    // Started only after the file is made, so that the preparation is not measured.
    const PeakMeter meter;
    if (!meter.available())
        QSKIP("no /proc/self/clear_refs");
    const DecodedPicture picture = LoadPictureFile(path, QSize(605, 479));
    // Read at once, before the checks below take memory of their own.
    const qint64 peak = meter.PeakGrowth();
    QVERIFY(picture.image.isNull());
    QVERIFY(picture.tooLarge);
    QCOMPARE(picture.error, QStringLiteral("Die Datei %1 ist zu groß.").arg(path));
    QVERIFY2(peak < 8 * 1024 * 1024, qPrintable(QString::number(peak)));
}

// A BMP is decoded from its file as it is read: at no time are its bytes held
// beside the decoded picture (which would be 1.75 times the picture here).
void TestPictureFile::largestBmpIsHeldOnceDecoded() {
    QTemporaryDir dir;
    const QString small = dir.filePath(QStringLiteral("diagramm.bmp"));
    QFile smallFile(small);
    QVERIFY(smallFile.open(QIODevice::WriteOnly));
    smallFile.write(diagramBmp());
    smallFile.close();
    // Reading from the file and decoding from memory must give the same picture. This part stands
    // before the skip so that it runs under AddressSanitizer too.
    QCOMPARE(LoadPictureFile(small).image,
             DecodePictureBytes(PictureKind::Bmp, diagramBmp()).image);
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer's shadow memory is no measure of the program");
#endif
    const QString path = dir.filePath(QStringLiteral("riesig.bmp"));
    WriteLargestBmp(path);
    const qint64 decoded = 5792LL * 5792 * 4;
    // Loaded once with a size to be shown at and once with an invalid QSize(), which the log
    // prints as -1x-1. The memory limit is the same for both.
    for (const QSize shown : {QSize(605, 479), QSize()}) {
        const PeakMeter meter;
        if (!meter.available())
            QSKIP("no /proc/self/clear_refs");
        {
            const DecodedPicture picture = LoadPictureFile(path, shown);
            QVERIFY2(picture.error.isEmpty(), qPrintable(picture.error));
            QCOMPARE(QColor(picture.image.pixel(3, 3)), QColor(0, 0, 255));
        }
        // The picture is freed by now, but the high-water mark still includes it.
        const qint64 peak = meter.PeakGrowth();
        qInfo("peak %.0f MB for %.0f MB decoded, shown at %dx%d", peak / 1e6, decoded / 1e6,
              shown.width(), shown.height());
        // The picture takes 134189056 bytes, so the limit is 167736320. Holding the file's
        // 100641846 bytes beside it would come to about 234.8 million and fail.
        QVERIFY2(peak < decoded + decoded / 4, qPrintable(QString::number(peak)));
    }
}

// QImage and its readers need no window system, so a core application is enough here.
QTEST_GUILESS_MAIN(TestPictureFile)
#include "tst_picturefile.moc"
