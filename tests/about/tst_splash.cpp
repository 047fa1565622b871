// SPDX-License-Identifier: GPL-3.0-or-later
// The splash window: shown once, closed by the splash timer or at once by the user.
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
    void untouchedItStaysFourSeconds();
    void closedAtOnceByTheUser_data();
    void closedAtOnceByTheUser();
    void clickInTheMainWindowIsNotLost();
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

void TestSplash::untouchedItStaysFourSeconds() {
    MainWindowStandIn main;
    main.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&main.window));

    QElapsedTimer clock;
    clock.start();
    main.splash.ShowSplash(main.timer3, &main.window);
    QVERIFY(main.splash.WasShown());
    QVERIFY(main.splash.isVisible());
    QVERIFY(main.timer3.Enabled() && main.timer3.Interval() == 4000);
    QTRY_VERIFY_WITH_TIMEOUT(!main.splash.isVisible(), 8000);
    const qint64 shownFor = clock.elapsed();
    QVERIFY2(shownFor >= 3900 && shownFor < 6000, qPrintable(QString::number(shownFor)));
    QVERIFY(!main.timer3.Enabled());
    QTRY_COMPARE(QApplication::activeWindow(), &main.window);
    QTest::mouseClick(main.button, Qt::LeftButton);
    QCOMPARE(main.clicks, 1);

    // Later activations (after a dialog or message box) show nothing.
    main.splash.ShowSplash(main.timer3, &main.window);
    QVERIFY(!main.splash.isVisible());
    QVERIFY(!main.timer3.Enabled());
}

void TestSplash::closedAtOnceByTheUser_data() {
    QTest::addColumn<int>("way");
    QTest::addRow("click on the picture") << 0;
    QTest::addRow("a key") << 1;
    QTest::addRow("Escape") << 2;
    QTest::addRow("the window manager's close") << 3;
}

void TestSplash::closedAtOnceByTheUser() {
    QFETCH(int, way);
    MainWindowStandIn main;
    main.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&main.window));
    main.splash.ShowSplash(main.timer3, &main.window);
    QVERIFY(QTest::qWaitForWindowActive(&main.splash));
    switch (way) {
    case 0:
        QTest::mouseClick(main.splash.Image1, Qt::LeftButton, {}, QPoint(200, 200));
        break;
    case 1:
        QTest::keyClick(&main.splash, Qt::Key_A);
        break;
    case 2:
        QTest::keyClick(&main.splash, Qt::Key_Escape);
        break;
    default:
        main.splash.close();
        break;
    }
    QVERIFY(!main.splash.isVisible());
    QVERIFY(!main.timer3.Enabled());
    QTRY_COMPARE(QApplication::activeWindow(), &main.window);
    // The closing input did nothing in the main window.
    QCOMPARE(main.clicks, 0);
}

void TestSplash::clickInTheMainWindowIsNotLost() {
    // "Einzelschritt" clicked one second into the splash: it closes and the
    // click is the button's.
    MainWindowStandIn main;
    main.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&main.window));
    main.splash.ShowSplash(main.timer3, &main.window);
    QVERIFY(QTest::qWaitForWindowActive(&main.splash));
    QTest::qWait(1000);
    QVERIFY(main.splash.isVisible());
    QTest::mouseClick(main.button, Qt::LeftButton);
    QCOMPARE(main.clicks, 1);
    QVERIFY(!main.splash.isVisible());
    QVERIFY(!main.timer3.Enabled());
}

QTEST_MAIN(TestSplash)
#include "tst_splash.moc"
