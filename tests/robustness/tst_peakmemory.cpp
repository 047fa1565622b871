// SPDX-License-Identifier: GPL-3.0-or-later
// Peak memory of a default session: the program started as its entry does,
// splash included, one automatic run with animation to equilibrium, every
// page shown, the window closed. The resident set of the whole process
// stays under 80 MB.
#include "about/Splash_U.h"
#include "dialogs/Dialog_U.h"
#include "platform/PageControl.h"
#include "platform/ThreadedTimer.h"
#include "tests/mainwindow/MainWindowFixture.h"

#include <QPushButton>

#include <sys/resource.h>

using namespace lumtaris;
using namespace lumtaris::testing;

namespace {

constexpr long kPeakLimitKiB = 80L * 1024;

long PeakResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

class TestPeakMemory : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { PrepareApplication(*qApp); }
    void init() { RemoveSettingsFile(); }

    void defaultSessionStaysUnder80MB() {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("AddressSanitizer's shadow memory is no measure of the program");
#endif
        BoxLog log;
        // The continuation dialog is answered "NEU STARTEN".
        ModalWatch modal([&](QWidget* window) {
            if (auto* dialog = qobject_cast<TForm5*>(window))
                QTest::mouseClick(dialog->Neu_Bt, Qt::LeftButton);
        });
        auto windows = StartProgramWindows({.splash = true});
        TForm1& form = *windows->Form1;
        // The splash closes at the tick of its timer, given at once.
        QTRY_VERIFY_WITH_TIMEOUT(windows->Form4->isVisible(), 10000);
        form.ThreadedTimer3Timer();
        QVERIFY(!windows->Form4->isVisible());

        QTest::mouseClick(form.findChild<QPushButton*>("Automatik_Bt"), Qt::LeftButton);
        QVERIFY(form.findChild<lumtaris::ThreadedTimer*>("ThreadedTimer1")->Enabled());
        for (int tick = 0;
             tick < 100 && form.findChild<lumtaris::ThreadedTimer*>("ThreadedTimer1")->Enabled();
             ++tick) {
            form.ThreadedTimer1Timer();
            for (int frame = 0;
                 frame < 10000 &&
                 form.findChild<lumtaris::ThreadedTimer*>("ThreadedTimer2")->Enabled();
                 ++frame)
                form.ThreadedTimer2Timer();
            form.findChild<lumtaris::PageControl*>("PageControl1")->setCurrentIndex(tick % 3);
            QCoreApplication::processEvents();
        }
        QCOMPARE(form.State().StepNo, 16);
        QVERIFY(form.State().Continuable);
        QVERIFY(form.close());
        QVERIFY(log.boxes.isEmpty());

        const long peak = PeakResidentKiB();
        qInfo("peak resident set: %.1f MB", peak / 1024.0);
        QVERIFY2(peak < kPeakLimitKiB, qPrintable(QStringLiteral("%1 KiB").arg(peak)));
    }
};

QTEST_MAIN(TestPeakMemory)
#include "tst_peakmemory.moc"
