// SPDX-License-Identifier: GPL-3.0-or-later
// The screen check of the start, on the screen that the test's platform
// configuration gives (LUMTARIS_SCREEN_PASSES says whether it must pass).
#include "MainWindowFixture.h"

#include <QLineEdit>
#include <QScreen>

using namespace lumtaris;
using namespace lumtaris::testing;

class TestScreenCheck : public QObject {
    Q_OBJECT

    static bool mustPass() { return qEnvironmentVariable("LUMTARIS_SCREEN_PASSES") == "1"; }

private slots:
    void initTestCase() { PrepareApplication(*qApp); }

    void rule_data() {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<bool>("passes");
        QTest::addRow("800 x 600") << QSize(800, 600) << true;
        QTest::addRow("1024 x 599") << QSize(1024, 599) << false;
        QTest::addRow("799 x 768") << QSize(799, 768) << false;
        QTest::addRow("1920 x 1080") << QSize(1920, 1080) << true;
    }

    void rule() {
        QFETCH(QSize, screen);
        QFETCH(bool, passes);
        QCOMPARE(ScreenLargeEnough(screen), passes);
    }

    void startOnThisScreen() {
        const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
        QCOMPARE(ScreenLargeEnough(screen), mustPass());
        // A settings file that would show if it were read.
        WriteSettingsFile("[Setup]\r\nV1=500\r\n");
        BoxLog log;
        auto windows = StartProgramWindows({.show = false});
        TForm1& form = *windows->Form1;
        if (mustPass()) {
            QVERIFY(!form.StartRefused());
            QVERIFY(log.boxes.isEmpty());
            QCOMPARE(form.findChild<QLineEdit*>("V1_Me")->text(), QStringLiteral("500"));
            QVERIFY(windows->Form4);
            // The other windows wait until they are first needed.
            QVERIFY(!windows->Form2 && !windows->Form3 && !windows->Form5 && !windows->Form6);
            TForm2* setup = &windows->SetupDialog();
            TForm3* information = &windows->ProgramInformation();
            TForm5* continuation = &windows->ContinuationDialog();
            TForm6* viewer = &windows->PictureViewer();
            QCOMPARE(windows->Form2.get(), setup);
            QCOMPARE(windows->Form3.get(), information);
            QCOMPARE(windows->Form5.get(), continuation);
            QCOMPARE(windows->Form6.get(), viewer);
            return;
        }
        QVERIFY(form.StartRefused());
        QCOMPARE(log.boxes.size(), 1);
        const BoxRequest& box = log.boxes[0];
        QCOMPARE(box.kind, BoxKind::Plain);
        QCOMPARE(box.caption, QStringLiteral("Programmstart LUMTARIS nicht möglich!"));
        QCOMPARE(box.text, QStringLiteral("       Die minimalen Systemvoraussetzungen sind nicht "
                                          "erfüllt.\r\r                  Bildschirmauflösung mind: "
                                          "800 x 600 Pixel\r"));
        // Nothing was read or shown, and no other window was created.
        QCOMPARE(form.findChild<QLineEdit*>("V1_Me")->text(), QString());
        QVERIFY(!form.isVisible());
        QVERIFY(!windows->Form2 && !windows->Form3 && !windows->Form4 && !windows->Form5 &&
                !windows->Form6);
        // The program ends with exit code 0 once the box is closed.
        log.boxes.clear();
        QCOMPARE(RunProgram(*qApp), 0);
        QCOMPARE(log.boxes.size(), 1);
    }
};

QTEST_MAIN(TestScreenCheck)
#include "tst_screencheck.moc"
