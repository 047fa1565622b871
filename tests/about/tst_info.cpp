// SPDX-License-Identifier: GPL-3.0-or-later
// The program information window: picture, version, figure loop, OK.
#include "about/Info_U.h"
#include "platform/Canvas.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

using namespace lumtaris;

namespace {

// Tests TForm3, which shows a picture with the version until a click starts the figure, and shows
// the picture again when the figure stops. The figure's loop runs inside the call that starts it,
// so each test arranges the stop beforehand, either in onFrame at a given frame or with a
// single-shot timer. inPictureState() is the shared check for the resting state before and after a
// run, and frameOne() draws the reference for the first frame.
const QPoint kBackground{5, 420}; // below the picture, left of the OK button

QImage frameOne() {
    // This constructor leaves the pixels uninitialised, so the picture comes entirely from the
    // canvas calls below. The format matches the one the shown pixmap is converted to before the
    // two are compared.
    QImage image(WireFigure::kSide, WireFigure::kSide, QImage::Format_RGB32);
    WireFigure figure;
    Canvas canvas(image);
    figure.InitFigure(canvas);
    figure.LoadFigureVertices();
    figure.DrawFrame(canvas);
    return image;
}

// Asks isHidden() rather than isVisible(), because children of a closed window are not visible
// although nobody hid them. The check therefore also works after the dialog has closed.
bool inPictureState(const TForm3& form) {
    return !form.Image1->isHidden() && !form.Version_Lb->isHidden() && form.Image2->isHidden() &&
           form.windowTitle() == TForm3::kCaption && !form.figure().FigureRunning;
}

} // namespace

class TestInfo : public QObject {
    Q_OBJECT
private slots:
    void opensInPictureState();
    void clickShowsFigureAndNextClickRestoresPicture();
    void everyStartBeginsAtAngleZero();
    void figureIsPacedToTheDisplay();
    void okWhileFigureRunsStopsAndCloses();
    void escapeWhileFigureRunsStopsTheLoop();
};

void TestInfo::opensInPictureState() {
    TForm3 form;
    // The picture and the version's width are set once the window is shown.
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(inPictureState(form));
    // This program's own version and the day it was built, in the old form.
    const QRegularExpression versionLine(
        QStringLiteral("^Version (\\d+\\.\\d+) / (\\d\\d\\.\\d\\d\\.\\d{4})$"));
    // Group 1 is the version and group 2 the date: "Version 1.2 / 03.04.2005" gives "1.2" and
    // "03.04.2005".
    const QRegularExpressionMatch version = versionLine.match(form.Version_Lb->text());
    QVERIFY2(version.hasMatch(), qPrintable(form.Version_Lb->text()));
    QCOMPARE(version.captured(1), QStringLiteral(LUMTARIS_PROJECT_VERSION));
    const QDate built = QDate::fromString(version.captured(2), QStringLiteral("dd.MM.yyyy"));
    // The pattern checks digits only; a date such as 99.99.2005 matches it and is caught here.
    QVERIFY(built.isValid());
    QVERIFY(built <= QDate::currentDate());
    // The calculator says the same.
    QProcess calculator;
    calculator.start(QStringLiteral(LUMTARIS_TABELLE_PROGRAM), {QStringLiteral("--version")});
    QVERIFY(calculator.waitForFinished(10000));
    QCOMPARE(QString::fromUtf8(calculator.readAllStandardOutput()),
             form.Version_Lb->text() + QLatin1Char('\n'));
    // Image1 starts at (16, 14) and the label lies at (113, 113) within the picture, which gives
    // (129, 127).
    QCOMPARE(form.Version_Lb->pos(), QPoint(129, 127));
    QVERIFY(form.Version_Lb->width() >= 147);
    // At least as wide as the text needs, so a longer version is not cut off.
    QVERIFY(form.Version_Lb->width() >= form.Version_Lb->sizeHint().width());
    QCOMPARE(form.Image1->geometry(), QRect(16, 14, 395, 342));
    QCOMPARE(form.Image1->pixmap().size(), QSize(400, 328));
    QCOMPARE(form.Image2->geometry(), QRect(90, 60, 250, 250));
    QCOMPARE(form.BitBtn1->text(), QStringLiteral("OK"));
    QCOMPARE(form.BitBtn1->geometry(), QRect(149, 368, 117, 33));
    QVERIFY(!(form.windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!(form.windowFlags() & Qt::WindowSystemMenuHint));
}

void TestInfo::clickShowsFigureAndNextClickRestoresPicture() {
    TForm3 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    bool sawFigure = false;
    QImage shownFirst;
    // Set before the click, since the click does not return until the figure has stopped. The
    // captured locals outlive every call made during it.
    form.onFrame = [&](int frame) {
        if (frame == 1)
            shownFirst = form.Image2->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
        if (frame == 5) {
            sawFigure = !form.Image2->isHidden() && form.Image1->isHidden() &&
                        form.Version_Lb->isHidden() && form.windowTitle() == TForm3::kCompanyLine &&
                        form.figure().FigureRunning;
            QTest::mouseClick(form.Image2, Qt::LeftButton); // dispatched inside the loop
        }
    };
    QTest::mouseClick(&form, Qt::LeftButton, {}, kBackground);
    // The click has returned only because the loop has ended.
    QVERIFY(sawFigure);
    QVERIFY(inPictureState(form));
    QCOMPARE(shownFirst, frameOne());
    // The click came in frame 5, and the loop drew no sixth frame after it.
    QCOMPARE(form.framesDrawn(), 5);
}

void TestInfo::everyStartBeginsAtAngleZero() {
    TForm3 form;
    form.show();
    // Gets two angles from each start, four in all. If the second start went on from frame 30, its
    // pair would be 31 instead of 1.
    QList<float> firstAngles;
    form.onFrame = [&](int frame) {
        if (frame == 1)
            firstAngles << form.figure().LetterAngle << form.figure().CubeAngle;
        if (frame == 30)
            form.FormClick();
    };
    // Returns once frame 30 has called FormClick(), so the next click is a new start and not a
    // stop.
    QTest::mouseClick(form.Image1, Qt::LeftButton);
    QTest::mouseClick(form.Image1, Qt::LeftButton);
    // After the first frame both angles have advanced from 0 to 1.
    QCOMPARE(firstAngles, (QList<float>{1, 1, 1, 1}));
}

void TestInfo::figureIsPacedToTheDisplay() {
    TForm3 form;
    form.show();
    QElapsedTimer clock;
    // Armed before FormClick(), which blocks while the figure runs; the timer fires from the
    // events handled in that loop.
    QTimer::singleShot(600, &form, [&] { form.FormClick(); });
    clock.start();
    form.FormClick();
    const qint64 elapsed = clock.elapsed();
    // One degree a frame at about 60 frames a second, not as fast as the
    // machine can draw.
    const int frames = form.framesDrawn();
    // At 60 frames a second, 600 ms allow 36 frames, plus 3 for rounding and the frames at either
    // end.
    QVERIFY2(frames <= elapsed * TForm3::kFramesPerSecond / 1000 + 3,
             qPrintable(QStringLiteral("%1 frames in %2 ms").arg(frames).arg(elapsed)));
    // Kept far below the expected number, so a slow or busy machine still passes.
    QVERIFY2(frames >= 5,
             qPrintable(QStringLiteral("%1 frames in %2 ms").arg(frames).arg(elapsed)));
    // The angle wraps at a full turn: 36 frames give 36, and 370 would give 10.
    QCOMPARE(form.figure().LetterAngle, float(frames % 360));
}

void TestInfo::okWhileFigureRunsStopsAndCloses() {
    TForm3 form;
    // Opens the same form twice, to show that closing it while the figure runs leaves it ready for
    // another exec().
    for (int opening = 0; opening < 2; ++opening) {
        bool openedInPicture = false;
        // Fires once exec() is handling events. The timer for OK has to be set before the mouse
        // click, which returns only after the loop has ended.
        QTimer::singleShot(0, &form, [&] {
            openedInPicture = inPictureState(form) && form.isVisible();
            QTimer::singleShot(200, &form, [&] { form.BitBtn1->click(); });
            QTest::mouseClick(&form, Qt::LeftButton, {}, kBackground);
        });
        const int result = form.exec();
        QVERIFY(openedInPicture);
        QCOMPARE(result, int(QDialog::Accepted));
        QVERIFY(!form.isVisible());
        QVERIFY(form.framesDrawn() > 0);
        QVERIFY(inPictureState(form));
    }
}

void TestInfo::escapeWhileFigureRunsStopsTheLoop() {
    TForm3 form;
    QTimer::singleShot(0, &form, [&] {
        // Set before FormClick() for the same reason: nothing after that call runs until Escape
        // has stopped the figure.
        QTimer::singleShot(100, &form, [&] { QTest::keyClick(&form, Qt::Key_Escape); });
        form.FormClick();
    });
    form.exec();
    QVERIFY(!form.isVisible());
    QVERIFY(inPictureState(form));
}

QTEST_MAIN(TestInfo)
#include "tst_info.moc"
