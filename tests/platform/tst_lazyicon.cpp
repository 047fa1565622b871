// SPDX-License-Identifier: GPL-3.0-or-later
// Icons made on first use look and measure exactly as the icons they stand
// for, at every scale, and are made only once.
#include "platform/LazyIcon.h"

#include <QApplication>
#include <QPainter>
#include <QTest>

using namespace lumtaris;

namespace {

// Paints into an image of size * ratio device pixels while the painter still counts in logical
// ones: 20 x 20 at 1.5 gives a 30 x 30 image, and the rectangle painted stays 20 x 20.
QImage painted(const QIcon& icon, const QSize& size, qreal ratio, QIcon::Mode mode) {
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    // A new QImage holds whatever was in memory, so without this the comparison could fail at
    // random wherever the icon leaves pixels bare.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, QRect(QPoint(0, 0), size), Qt::AlignCenter, mode);
    return image;
}

} // namespace

class TestLazyIcon : public QObject {
    Q_OBJECT
private slots:
    void standardIconLooksAsTheStylesOwn_data();
    void standardIconLooksAsTheStylesOwn();
    void madeOnceAndOnlyWhenNeeded();
};

void TestLazyIcon::standardIconLooksAsTheStylesOwn_data() {
    QTest::addColumn<int>("glyph");
    QTest::addColumn<int>("extent");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<int>("mode");
    QTest::addRow("save, 16 at 1")
        << int(QStyle::SP_DialogSaveButton) << 16 << 1.0 << int(QIcon::Normal);
    QTest::addRow("save, 16 at 2")
        << int(QStyle::SP_DialogSaveButton) << 16 << 2.0 << int(QIcon::Normal);
    QTest::addRow("ok, 20 at 1.5, disabled")
        << int(QStyle::SP_DialogOkButton) << 20 << 1.5 << int(QIcon::Disabled);
    QTest::addRow("arrow back, 24 at 1")
        << int(QStyle::SP_ArrowBack) << 24 << 1.0 << int(QIcon::Active);
}

void TestLazyIcon::standardIconLooksAsTheStylesOwn() {
    QFETCH(int, glyph);
    QFETCH(int, extent);
    QFETCH(qreal, ratio);
    QFETCH(int, mode);
    QStyle* style = QApplication::style();
    const auto pixmap = static_cast<QStyle::StandardPixmap>(glyph);
    const auto iconMode = static_cast<QIcon::Mode>(mode);
    // Both icons come from the same style object, so a difference points to the deferred making
    // and not to the style.
    const QIcon own = style->standardIcon(pixmap);
    const QIcon lazy = StandardIconOnFirstUse(style, pixmap);
    const QSize size(extent, extent);

    QVERIFY(!lazy.isNull());
    QCOMPARE(lazy.actualSize(size, iconMode), own.actualSize(size, iconMode));
    QCOMPARE(lazy.availableSizes(iconMode), own.availableSizes(iconMode));
    const QPixmap ownPixmap = own.pixmap(size, ratio, iconMode);
    const QPixmap lazyPixmap = lazy.pixmap(size, ratio, iconMode);
    QCOMPARE(lazyPixmap.size(), ownPixmap.size());
    // size() counts device pixels, so two pixmaps could agree there and still be drawn at
    // different sizes.
    QCOMPARE(lazyPixmap.devicePixelRatio(), ownPixmap.devicePixelRatio());
    QCOMPARE(lazyPixmap.toImage(), ownPixmap.toImage());
    // paint() is a second way into an icon beside pixmap(), so its result is compared as well.
    QCOMPARE(painted(lazy, size, ratio, iconMode), painted(own, size, ratio, iconMode));
}

void TestLazyIcon::madeOnceAndOnlyWhenNeeded() {
    int made = 0;
    QImage red(8, 8, QImage::Format_ARGB32);
    red.fill(Qt::red);
    // The maker refers to made and red, which must outlive the icon: they are declared before it
    // and so destroyed after it.
    QIcon icon = IconOnFirstUse([&] {
        ++made;
        return QIcon(QPixmap::fromImage(red));
    });
    const QIcon copy = icon; // as a button keeps it
    // isNull() has to answer without running the maker, which the count of 0 then confirms.
    QVERIFY(!icon.isNull());
    QCOMPARE(made, 0);
    QCOMPARE(copy.pixmap(8, 8).toImage().pixel(3, 3), QColor(Qt::red).rgba());
    // The copy has just had the icon made; the original must now use that same one, which keeps
    // the count at 1.
    QCOMPARE(icon.actualSize(QSize(8, 8)), QSize(8, 8));
    QCOMPARE(made, 1);
}

QTEST_MAIN(TestLazyIcon)
#include "tst_lazyicon.moc"
