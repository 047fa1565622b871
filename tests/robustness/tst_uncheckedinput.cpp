// SPDX-License-Identifier: GPL-3.0-or-later
// Texts in the volume edits that their exit check never accepted must not
// become the volumes of a run: neither one typed while the automatic run
// waits for its first tick, nor one the focus left behind after the
// whole-number conversion refused it.
#include "dialogs/Dialog_U.h"
#include "platform/ComboBox.h"
#include "platform/ThreadedTimer.h"
#include "tests/mainwindow/MainWindowFixture.h"

#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace lumtaris;
using namespace lumtaris::testing;

namespace {

// Every showing of the continuation dialog is answered with `button`.
class DialogAnswers {
public:
    explicit DialogAnswers(QPushButton* TForm5::*button)
        : button_(button), watch_([this](QWidget* modal) {
              auto* dialog = qobject_cast<TForm5*>(modal);
              QVERIFY(dialog);
              ++shown;
              QTest::mouseClick(dialog->*button_, Qt::LeftButton);
          }) {}
    int shown = 0;

private:
    QPushButton* TForm5::*button_;
    ModalWatch watch_;
};

void RunToEquilibrium(TForm1& form) {
    DialogAnswers answers(&TForm5::Neu_Bt);
    for (int click = 0; click < 48; ++click)
        QTest::mouseClick(form.findChild<QPushButton*>("Handschaltung_Bt"), Qt::LeftButton);
    QVERIFY(form.State().NeedsInit && form.State().Continuable);
}

// The offscreen platform leaves no window active when a dialog has closed.
void Reactivate(TForm1& form) {
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
}

double Ml(Real48 volume) {
    return volume.toDouble() / 1000.0;
}

} // namespace

class TestUncheckedInput : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { PrepareApplication(*qApp); }
    void init() { RemoveSettingsFile(); }

    void theInputsAreLockedWhileTheAutomaticRunWaitsForItsFirstTick() {
        BoxLog log;
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        DialogAnswers answers(&TForm5::Neu_Bt);
        QTest::mouseClick(form.findChild<QPushButton*>("Automatik_Bt"), Qt::LeftButton);
        QVERIFY(form.findChild<lumtaris::ThreadedTimer*>("ThreadedTimer1")->Enabled());
        QVERIFY(form.State().NeedsInit);
        // Until the tick the run is only prepared; what the user types now
        // would start it unchecked.
        for (QWidget* input :
             {static_cast<QWidget*>(form.findChild<QLineEdit*>("V1_Me")),
              static_cast<QWidget*>(form.findChild<QLineEdit*>("V2_Me")),
              static_cast<QWidget*>(form.findChild<lumtaris::ComboBox*>("RS1_Cb")),
              static_cast<QWidget*>(form.findChild<lumtaris::ComboBox*>("RS2_Cb"))})
            QVERIFY2(!input->isEnabled(), qPrintable(input->objectName()));
        Reactivate(form);
        QTest::mouseClick(form.findChild<QLineEdit*>("V1_Me"), Qt::LeftButton);
        QTest::keyClicks(QApplication::focusWidget(), "5000");
        QCOMPARE(form.findChild<QLineEdit*>("V1_Me")->text(), QStringLiteral("1000"));

        form.ThreadedTimer1Timer();
        QCOMPARE(form.State().StepNo, 1);
        QCOMPARE(Ml(form.State().V1), 1000.0);
        QVERIFY(log.boxes.isEmpty());
    }

    void stoppingBeforeTheFirstTickUnlocksTheInputs() {
        BoxLog log;
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        DialogAnswers answers(&TForm5::Neu_Bt);
        QTest::mouseClick(form.findChild<QPushButton*>("Automatik_Bt"), Qt::LeftButton);
        QVERIFY(!form.findChild<QLineEdit*>("V1_Me")->isEnabled());
        // The second click is the "Stopp" of the waiting run: no second dialog
        // opens over the running timer.
        QTest::mouseClick(form.findChild<QPushButton*>("Automatik_Bt"), Qt::LeftButton);
        QCOMPARE(answers.shown, 1);
        QVERIFY(!form.findChild<lumtaris::ThreadedTimer*>("ThreadedTimer1")->Enabled());
        QCOMPARE(form.findChild<QPushButton*>("Automatik_Bt")->text(),
                 QStringLiteral("Automatik alle 350 ms"));
        QVERIFY(form.findChild<QLineEdit*>("V1_Me")->isEnabled());
        QVERIFY(form.findChild<lumtaris::ComboBox*>("RS2_Cb")->isEnabled());
        QCOMPARE(form.State().StepNo, 0);
    }

    void aVolumeTheConversionRefusedIsNotContinued_data() {
        QTest::addColumn<QString>("text");
        QTest::addRow("exponent") << "1e9";
        QTest::addRow("beyond 32 bits") << "99999999999999";
        QTest::addRow("fraction") << "12.5";
    }

    void aVolumeTheConversionRefusedIsNotContinued() {
        QFETCH(QString, text);
        BoxLog log;
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        RunToEquilibrium(form);
        const SimulationState ended = form.State();
        Reactivate(form);

        // The text passes the number syntax; leaving the edit ends in the
        // conversion error and the focus moves on with the text still there.
        FocusInto(form.findChild<QLineEdit*>("V1_Me"));
        QTest::keyClick(form.findChild<QLineEdit*>("V1_Me"), Qt::Key_A, Qt::ControlModifier);
        QApplication::clipboard()->setText(text);
        QTest::keyClick(form.findChild<QLineEdit*>("V1_Me"), Qt::Key_V, Qt::ControlModifier);
        QTest::keyClick(form.findChild<QLineEdit*>("V1_Me"), Qt::Key_Tab);
        const QString refused = QStringLiteral("'%1' ist kein gültiger Integerwert").arg(text);
        QCOMPARE(log.texts(), QStringList{refused});
        QCOMPARE(form.findChild<QLineEdit*>("V1_Me")->text(), text);

        // "WEITERFÜHREN" twice: each replay is refused at its start, the
        // dialog stays open and the ended run keeps its volumes and steps.
        int tries = 0;
        ModalWatch watch([&tries](QWidget* modal) {
            auto* dialog = qobject_cast<TForm5*>(modal);
            QVERIFY(dialog);
            QTest::mouseClick(dialog->Weiter_Bt, Qt::LeftButton);
            QTest::mouseClick(dialog->Weiter_Bt, Qt::LeftButton);
            tries = 2;
            QVERIFY(dialog->isVisible());
            QTest::mouseClick(dialog->Abbruch_Bt, Qt::LeftButton);
        });
        QTest::mouseClick(form.findChild<QPushButton*>("Handschaltung_Bt"), Qt::LeftButton);
        QCOMPARE(tries, 2);
        // The click also left RS1_Cb, whose exit lays the run out anew: refused as well.
        QCOMPARE(log.texts(), QStringList({refused, refused, refused, refused}));
        const SimulationState& s = form.State();
        QCOMPARE(s.V1, ended.V1);
        QCOMPARE(s.V2, ended.V2);
        QCOMPARE(s.StepNo, ended.StepNo);
        QCOMPARE(s.PlannedSteps, 16);
        QVERIFY(!s.ContinueMode);
        QVERIFY(s.NeedsInit);
        QVERIFY(form.findChild<QLineEdit*>("V1_Me")->isEnabled());
    }
};

QTEST_MAIN(TestUncheckedInput)
#include "tst_uncheckedinput.moc"
