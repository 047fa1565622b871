// SPDX-License-Identifier: GPL-3.0-or-later
// The splash window: shown once, modal, closed by the splash timer.
#include "about/Splash_U.h"
#include "platform/ThreadedTimer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace lumtaris;

namespace {

// Stands in for the main window: owns the splash timer and wires its tick
// to CloseSplash, as TForm1 does with ThreadedTimer3.
struct MainWindowStandIn {
    QWidget window;
    QPushButton* button = new QPushButton(QStringLiteral("Einzelschritt"), &window);
    ThreadedTimer timer3;
    TForm4 splash;
    int clicks = 0;
    MainWindowStandIn() {
        window.resize(300, 200);
        button->setGeometry(10, 10, 150, 22);
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        timer3.OnTimer = [this] { splash.CloseSplash(timer3, &window); };
    }
};

} // namespace

class TestSplash : public QObject {
    Q_OBJECT
private slots:
    void layout();
    void shownOnceAndClosedByItsTimer();
    void escapeDoesNotCloseItButTheProgramCan();
};

void TestSplash::layout() {
    TForm4 splash;
    QCOMPARE(splash.windowTitle(), TForm4::kCaption);
    QCOMPARE(splash.picture().size(), QSize(491, 491));
    QCOMPARE(splash.Image1->geometry(), QRect(1, -1, 491, 490));
    QVERIFY(!splash.Image1->hasScaledContents());
    QCOMPARE(splash.cursor().shape(), Qt::BusyCursor);
    QCOMPARE(splash.palette().color(QPalette::Window), QColor(0, 0, 255));
    QVERIFY(!(splash.windowFlags() & Qt::WindowCloseButtonHint));
    QVERIFY(!(splash.windowFlags() & Qt::WindowSystemMenuHint));
    // The window is smaller than the picture and clips its right and bottom edges.
    QVERIFY(splash.width() < 491 && splash.height() < 491);
}

void TestSplash::shownOnceAndClosedByItsTimer() {
    MainWindowStandIn main;
    main.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&main.window));

    bool modalWhileShown = false;
    bool timerRunning = false;
    QTimer::singleShot(1000, &main.window, [&] {
        // An application-modal window keeps all input from the main window.
        modalWhileShown = QApplication::activeModalWidget() == &main.splash &&
                          main.splash.windowModality() == Qt::ApplicationModal &&
                          main.splash.isVisible() && main.window.isVisible();
        timerRunning = main.timer3.Enabled() && main.timer3.Interval() == 4000;
    });
    QElapsedTimer clock;
    clock.start();
    main.splash.ShowSplash(main.timer3);
    const qint64 shownFor = clock.elapsed();

    QVERIFY(main.splash.WasShown());
    QVERIFY(modalWhileShown);
    QVERIFY(timerRunning);
    QVERIFY2(shownFor >= 3900 && shownFor < 6000, qPrintable(QString::number(shownFor)));
    QVERIFY(!main.splash.isVisible());
    QVERIFY(!main.timer3.Enabled());
    QTRY_COMPARE(QApplication::activeWindow(), &main.window);
    QTest::mouseClick(main.button, Qt::LeftButton);
    QCOMPARE(main.clicks, 1);

    // Later activations (after a dialog or message box) show nothing.
    clock.restart();
    main.splash.ShowSplash(main.timer3);
    QVERIFY(clock.elapsed() < 500);
    QVERIFY(!main.splash.isVisible());
    QVERIFY(!main.timer3.Enabled());
}

void TestSplash::escapeDoesNotCloseItButTheProgramCan() {
    MainWindowStandIn main;
    main.window.show();
    bool stillShown = false;
    QTimer::singleShot(300, &main.window, [&] {
        QTest::keyClick(&main.splash, Qt::Key_Escape);
        stillShown = main.splash.isVisible();
        main.splash.close(); // as the main window's timer handler may do
    });
    QElapsedTimer clock;
    clock.start();
    main.splash.ShowSplash(main.timer3);
    QVERIFY(stillShown);
    QVERIFY(clock.elapsed() < 3000);
    QVERIFY(!main.splash.isVisible());
}

QTEST_MAIN(TestSplash)
#include "tst_splash.moc"
