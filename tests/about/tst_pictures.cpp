// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures of the splash and information windows.
#include "about/AboutPictures.h"

#include <QColor>
#include <QTest>

using namespace lumtaris;

namespace {

bool isGreen(QRgb p) {
    return qGreen(p) > 120 && qGreen(p) > 2 * qRed(p) && qGreen(p) > 2 * qBlue(p);
}
bool isBlue(QRgb p) {
    return qBlue(p) > 60 && qBlue(p) > qRed(p) + 30 && qBlue(p) > qGreen(p);
}

int count(const QImage& image, const QRect& area, bool (*test)(QRgb)) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += test(image.pixel(x, y));
    return n;
}

} // namespace

class TestPictures : public QObject {
    Q_OBJECT
private slots:
    void splashHasGreenTitleOnBlue();
    void splashShowsThePagesItIsGiven();
    void infoPictureLeavesTheVersionBandFree();
};

void TestPictures::splashHasGreenTitleOnBlue() {
    const QImage splash = MakeSplashPicture();
    QCOMPARE(splash.size(), QSize(491, 491));
    const QRect titleBand(0, 10, 480, 120);
    // The letters cover a good part of the title band; the rest is blue.
    const int green = count(splash, titleBand, isGreen);
    const int blue = count(splash, titleBand, isBlue);
    QVERIFY2(green > titleBand.width() * titleBand.height() / 8,
             qPrintable(QString::number(green)));
    QVERIFY(blue > titleBand.width() * titleBand.height() / 3);
    // The gradient: darker at the top left than at the bottom right.
    QVERIFY(qBlue(splash.pixel(2, 2)) < qBlue(splash.pixel(488, 488)));
    // The subtitle's white letters lie inside the part the window shows.
    const QRect subtitle(0, 436, 480, 36);
    QVERIFY(count(splash, subtitle, [](QRgb p) { return qRed(p) > 230 && qGreen(p) > 230; }) > 200);
}

void TestPictures::splashShowsThePagesItIsGiven() {
    QImage page(787, 513, QImage::Format_RGB32);
    page.fill(qRgb(250, 128, 0));
    const QImage drawn = MakeSplashPicture();
    const QImage given = MakeSplashPicture({page, page, page});
    QVERIFY(drawn != given);
    // The first page's reduced picture lies at (18, 140) with size 210 x 137.
    QCOMPARE(QColor(given.pixel(60, 180)), QColor(250, 128, 0));
    // A null picture falls back to the drawn miniature of that page.
    const QImage partly = MakeSplashPicture({page, QImage(), QImage()});
    QCOMPARE(partly.pixel(440, 400), drawn.pixel(440, 400));
    QCOMPARE(partly.pixel(60, 180), given.pixel(60, 180));
    // The three miniatures are different pages.
    QVERIFY(MakePageMiniature(1) != MakePageMiniature(2));
    QVERIFY(MakePageMiniature(2) != MakePageMiniature(3));
}

void TestPictures::infoPictureLeavesTheVersionBandFree() {
    const QImage info = MakeInfoPicture();
    QCOMPARE(info.size(), QSize(400, 328));
    // Version_Lb lies at (113, 113) of the picture, 147 x 16.
    const QRect band(100, 106, 180, 29);
    QCOMPARE(count(info, band, [](QRgb p) { return p != qRgb(255, 255, 255); }), 0);
    QVERIFY(count(info, QRect(0, 0, 395, 100), isBlue) > 1000); // the title
    QVERIFY(count(info, QRect(0, 140, 395, 90), [](QRgb p) { return qGray(p) < 100; }) > 500);
}

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
