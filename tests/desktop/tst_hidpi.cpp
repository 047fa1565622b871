// SPDX-License-Identifier: GPL-3.0-or-later
// On a scaled screen (QT_SCALE_FACTOR 2 or 1.5 in this test's environment,
// on a 1600 x 1200 screen) the windows grow with the scale and every picture
// shows its pixels as drawn at scale 1, magnified without smoothing; a saved
// BMP keeps the picture's own size.
#include "about/Info_U.h"
#include "about/Splash_U.h"
#include "mainwindow/DiagramPage.h"
#include "results/BMPBetrachter_U.h"
#include "results/Diagram.h"
#include "results/Export.h"
#include "results/ImageView.h"
#include "scene/SceneWidget.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "tests/scene/SceneFixture.h"

#include <QLabel>
#include <QTemporaryDir>

#include <cmath>

using namespace lumtaris;
using namespace lumtaris::testing;

namespace {

qreal Scale() {
    return QGuiApplication::primaryScreen()->devicePixelRatio();
}

// The screen pixels of `shown`, a grab of a widget that shows `picture` at
// `at` (window pixels), that are not the colour of a picture pixel under
// them. A screen pixel covers picture pixels from X / s to (X + 1) / s; when
// it covers more than one (a fractional scale), it must take the colour of
// one of them, never a blend.
int BlurredPixels(const QImage& shown, const QImage& picture, QPoint at = {}) {
    const qreal s = Scale();
    const QImage screen = shown.convertToFormat(QImage::Format_RGB32);
    const QImage source = picture.convertToFormat(QImage::Format_RGB32);
    const int xEnd = std::min(screen.width(), int(std::floor((at.x() + source.width()) * s)));
    const int yEnd = std::min(screen.height(), int(std::floor((at.y() + source.height()) * s)));
    const auto span = [s](int X, int offset, int size) {
        const int first = std::clamp(int(std::floor(X / s)) - offset, 0, size - 1);
        const int last = std::clamp(int(std::ceil((X + 1) / s)) - 1 - offset, 0, size - 1);
        return std::pair{first, last};
    };
    int blurred = 0;
    for (int Y = int(std::ceil(at.y() * s)); Y < yEnd; ++Y) {
        const auto [y0, y1] = span(Y, at.y(), source.height());
        for (int X = int(std::ceil(at.x() * s)); X < xEnd; ++X) {
            const auto [x0, x1] = span(X, at.x(), source.width());
            const QRgb seen = screen.pixel(X, Y);
            bool found = false;
            for (int y = y0; y <= y1 && !found; ++y)
                for (int x = x0; x <= x1 && !found; ++x)
                    found = source.pixel(x, y) == seen;
            blurred += found ? 0 : 1;
        }
    }
    return blurred;
}

QSize Scaled(QSize size) {
    return QSize(qRound(size.width() * Scale()), qRound(size.height() * Scale()));
}

// A picture whose neighbouring pixels all differ: any smoothing shows.
QImage Checkerboard(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, (x + y) % 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    return image;
}

} // namespace

class TestHiDpi : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        PrepareApplication(*qApp);
        QVERIFY2(Scale() > 1.0, "run with QT_SCALE_FACTOR set");
    }
    void init() { RemoveSettingsFile(); }
    void cleanup() { PictureSaveDialog::clearSeam(); }

    void sceneWidgetMagnifiesThePictureWithItsColours() {
        SceneFixture f;
        f.paintPhase(2);
        SceneWidget widget(f.scene);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        const QImage shown = widget.grab().toImage();
        QCOMPARE(shown.size(), Scaled(QSize(780, 481)));
        QCOMPARE(BlurredPixels(shown, f.scene.Image2()), 0);
        if (Scale() == 2.0) {
            // Each picture pixel is a 2 x 2 block of its own colour.
            const QImage& picture = f.scene.Image2();
            for (const QPoint p : {QPoint(0, 0), QPoint(390, 240), QPoint(779, 478)}) {
                const QRgb colour = picture.pixel(p);
                for (const QPoint d : {QPoint(0, 0), QPoint(1, 0), QPoint(0, 1), QPoint(1, 1)})
                    QCOMPARE(shown.pixel(2 * p + d), colour);
            }
        }
    }

    void labelPicturesAreMagnifiedWithoutSmoothing() {
        TForm4 splash;
        splash.show();
        QVERIFY(QTest::qWaitForWindowExposed(&splash));
        QCOMPARE(BlurredPixels(splash.Image1->grab().toImage(), splash.picture()), 0);
        splash.close();

        TForm3 info;
        info.show();
        QVERIFY(QTest::qWaitForWindowExposed(&info));
        QCOMPARE(BlurredPixels(info.Image1->grab().toImage(), info.Image1->pixmap().toImage()), 0);
        info.close();
    }

    void viewerShowsASavedDiagramPixelForPixel_data() {
        QTest::addColumn<QSize>("size");
        QTest::addRow("a saved diagram, one to one") << QSize(605, 479);
        QTest::addRow("another size, stretched at scale 1 first") << QSize(121, 96);
    }

    void viewerShowsASavedDiagramPixelForPixel() {
        QFETCH(QSize, size);
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("lauf.BMP"));
        const QImage picture = Checkerboard(size);
        WriteBmpFile(picture, file);
        TForm6 viewer;
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        QVERIFY(viewer.LoadOntoShownPage(file));
        QLabel* image = viewer.Image(1);
        const QImage shown = image->grab().toImage();
        QCOMPARE(shown.size(), Scaled(QSize(605, 479)));
        const QImage atScaleOne =
            size == QSize(605, 479)
                ? picture
                : QPixmap::fromImage(picture)
                      .scaled(605, 479, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                      .toImage();
        QCOMPARE(BlurredPixels(shown, atScaleOne), 0);
        viewer.close();
    }

    void mainWindowScalesAndTheExportKeepsItsSize() {
        BoxLog log;
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        QCOMPARE(form.frameGeometry().size(), QSize(800, 600));
        QCOMPARE(form.grab().size(), Scaled(form.size()));

        form.findChild<QAction*>("DiagrammTabelle1")->trigger();
        ImageView* view = form.findChild<lumtaris::DiagramPage*>("TabSheet3")->Image1;
        QTRY_VERIFY(view->isVisible());
        const QImage& diagram = form.DiagramDrawing().Image1();
        QCOMPARE(BlurredPixels(view->grab().toImage(), diagram), 0);

        QTemporaryDir folder;
        const QString chosen = folder.filePath(QStringLiteral("diagramm"));
        PictureSaveDialog::setSeam([&](const QString&) { return std::optional<QString>(chosen); });
        form.DiagAlsBMP_SBClick();
        const QImage saved(chosen + QStringLiteral(".BMP"), "BMP");
        QCOMPARE(saved.size(), QSize(605, 479));
        QCOMPARE(saved.convertToFormat(QImage::Format_RGB32), diagram);
        QVERIFY(log.boxes.isEmpty());
    }
};

QTEST_MAIN(TestHiDpi)
#include "tst_hidpi.moc"
