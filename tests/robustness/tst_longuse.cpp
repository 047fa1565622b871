// SPDX-License-Identifier: GPL-3.0-or-later
// Long use: a thousand runs in a row through the main window (prepared, run
// automatically with animation to equilibrium, continued, aborted), with the
// ticks of both timers delivered at once. No timer keeps running after a run
// has ended, and the heap in use does not grow from the tenth part of the
// runs to the last (LUMTARIS_LONGUSE_RUNS sets the number of runs).
#include "dialogs/Dialog_U.h"
#include "platform/ThreadedTimer.h"
#include "tests/mainwindow/MainWindowFixture.h"

#include <QPushButton>

#include <malloc.h>

using namespace lumtaris;
using namespace lumtaris::testing;

namespace {

constexpr int kDefaultRuns = 1000;
// Room for what Qt keeps as a session goes on: glyphs and shaping tables of
// its font caches, the bookkeeping of each window activation (two dialogs a
// run) and the file list of the picture viewer's file dialog. Measured at
// 100 to 350 bytes a run; the program's own records (a table, a picture, a
// run's steps) are far larger than the room this leaves over 900 runs.
constexpr qint64 kHeapTolerance = 512 * 1024;

int EnvNumber(const char* name, int fallback) {
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

qint64 HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks + info.hblkhd);
}

} // namespace

class TestLongUse : public QObject {
    Q_OBJECT

    TForm1* form_ = nullptr;
    QString fault_;

    void fail(const QString& why) {
        if (fault_.isEmpty())
            fault_ = why;
    }

    // One tick of the automatic timer, then the animation it started, frame
    // by frame, until it has ended.
    void tick() {
        form_->ThreadedTimer1Timer();
        int frames = 0;
        while (form_->findChild<lumtaris::ThreadedTimer*>("ThreadedTimer2")->Enabled() &&
               ++frames < 10000)
            form_->ThreadedTimer2Timer();
        if (form_->findChild<lumtaris::ThreadedTimer*>("ThreadedTimer2")->Enabled())
            fail(QStringLiteral("the animation does not end"));
    }

    void expectTimersOff(const char* when, int run) {
        if (form_->findChild<lumtaris::ThreadedTimer*>("ThreadedTimer1")->Enabled() ||
            form_->findChild<lumtaris::ThreadedTimer*>("ThreadedTimer2")->Enabled() ||
            form_->findChild<lumtaris::ThreadedTimer*>("ThreadedTimer3")->Enabled())
            fail(QStringLiteral("run %1: a timer still runs %2").arg(run).arg(when));
    }

    void oneRun(int run, QPushButton* TForm5::*& answer) {
        TForm1& form = *form_;
        // Prepared: "Automatik", "NEU STARTEN", ticks until equilibrium.
        answer = &TForm5::Neu_Bt;
        QTest::mouseClick(form.findChild<QPushButton*>("Automatik_Bt"), Qt::LeftButton);
        const int planned = form.State().PlannedSteps;
        for (int t = 0; t <= 3 * planned + 1 &&
                        form.findChild<lumtaris::ThreadedTimer*>("ThreadedTimer1")->Enabled();
             ++t)
            tick();
        if (!form.State().NeedsInit || !form.State().Continuable || form.State().StepNo != planned)
            fail(QStringLiteral("run %1 did not end at step %2").arg(run).arg(planned));
        expectTimersOff("at equilibrium", run);

        // Continued by the preselected five steps: the first click replays,
        // the second starts the timer; a few phases of the new steps.
        answer = &TForm5::Weiter_Bt;
        QTest::mouseClick(form.findChild<QPushButton*>("Automatik_Bt"), Qt::LeftButton);
        if (form.State().PlannedSteps != planned + 5 ||
            form.findChild<lumtaris::ThreadedTimer*>("ThreadedTimer1")->Enabled())
            fail(QStringLiteral("run %1 was not continued").arg(run));
        QTest::mouseClick(form.findChild<QPushButton*>("Automatik_Bt"), Qt::LeftButton);
        for (int t = 0; t < 4; ++t)
            tick();

        // Aborted ("&Ja"): laid out anew, nothing left running.
        QTest::mouseClick(form.findChild<QPushButton*>("Abbruch_Bt"), Qt::LeftButton);
        if (form.State().StepNo != 0 || !form.State().NeedsInit)
            fail(QStringLiteral("run %1 was not aborted").arg(run));
        expectTimersOff("after the abort", run);
    }

private slots:
    void initTestCase() { PrepareApplication(*qApp); }
    void init() { RemoveSettingsFile(); }

    void thousandRunsInARow() {
        const int runs = EnvNumber("LUMTARIS_LONGUSE_RUNS", kDefaultRuns);
        const int baselineRun = qMax(1, runs / 10);
        // Counted, not logged: a log of a thousand boxes would grow the heap.
        int questions = 0, otherBoxes = 0;
        MessageBoxSeam::setResponder([&](const BoxRequest& box) {
            if (box.kind != BoxKind::Confirmation) {
                ++otherBoxes;
                return QMessageBox::Ok;
            }
            ++questions;
            return QMessageBox::Yes;
        });
        auto windows = StartProgram();
        form_ = windows->Form1.get();
        QPushButton* TForm5::*answer = &TForm5::Neu_Bt;
        ModalWatch dialog([&answer](QWidget* modal) {
            if (auto* continuation = qobject_cast<TForm5*>(modal))
                QTest::mouseClick(continuation->*answer, Qt::LeftButton);
        });

        qint64 baseline = 0;
        for (int run = 1; run <= runs && fault_.isEmpty(); ++run) {
            oneRun(run, answer);
            if (run == baselineRun)
                baseline = HeapInUse();
        }
        QVERIFY2(fault_.isEmpty(), qPrintable(fault_));
        const qint64 last = HeapInUse();
        qInfo("heap in use after run %d: %lld bytes, after run %d: %lld bytes", baselineRun,
              baseline, runs, last);
        MessageBoxSeam::clear();
        // One abort question per run and no other box.
        QCOMPARE(questions, runs);
        QCOMPARE(otherBoxes, 0);
        QVERIFY2(last - baseline <= kHeapTolerance,
                 qPrintable(QStringLiteral("the heap grew by %1 bytes").arg(last - baseline)));
    }
};

QTEST_MAIN(TestLongUse)
#include "tst_longuse.moc"
