// SPDX-License-Identifier: GPL-3.0-or-later
// "Gleichgewicht stören" in the main window: the menu item, its dialog by
// keys, and what the disturbance shows in the readouts, the table, the
// diagram and the saved table.
#include "MainWindowFixture.h"
#include "dialogs/Dialog_U.h"
#include "dialogs/DisturbanceDialog.h"
#include "mainwindow/DiagramPage.h"
#include "mainwindow/GrunddatenPage.h"
#include "results/Diagram.h"
#include "results/Readouts.h"
#include "results/ValueTable.h"
#include "scene/Scene.h"
#include "simulation/core/RunTable.h"
#include "simulation/run/RunControl.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtTest>

namespace lumtaris::testing {
namespace {

// Drives the disturbance through the main window: a run is clicked to its equilibrium, the menu
// action opens the dialog, and the dialog is answered from inside its modal loop. The results are
// then read from the state, the labels, the table, the diagram and the scene. The handler for a
// dialog has to be armed with WhenModalOpens before the click or trigger that opens it, because
// that call returns only once the dialog is closed. Each test starts its own windows, with the
// settings file removed beforehand.
void RunToTheEnd(TForm1& form) {
    WhenModalOpens([](QWidget* modal) {
        auto* dialog = qobject_cast<TForm5*>(modal);
        QVERIFY(dialog);
        QTest::mouseClick(dialog->Neu_Bt, Qt::LeftButton);
    });
    do {
        QTest::mouseClick(form.findChild<QPushButton*>("Handschaltung_Bt"), Qt::LeftButton);
    } while (!form.State().NeedsInit);
}

bool CommandEnabled(TForm1& form) {
    // The menu is not really opened; its signal is sent by hand so that the action's state is
    // brought up to date before it is read. The tests call this before trigger(), which does
    // nothing on a disabled action.
    emit form.findChild<QMenu*>("Auswahl1")->aboutToShow();
    return form.findChild<QAction*>("GleichgewichtStoeren1")->isEnabled();
}

QByteArray Reference(const char* name) {
    QFile file(QStringLiteral(LUMTARIS_TEST_DATA "/disturbed/") + QLatin1String(name));
    // A file that cannot be read gives an empty array, which shows up as a mismatch in the
    // comparison with the run's table.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestDisturbance : public QObject {
    Q_OBJECT
private slots:
    void init() { RemoveSettingsFile(); }

    void disturbByKeysAndRunOnToTheNewEquilibrium() {
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        form.Options().Animation = false;
        QVERIFY(!CommandEnabled(form));
        RunToTheEnd(form);
        QCOMPARE(form.State().StepNo, 16);
        QVERIFY(CommandEnabled(form));

        // Escape leaves the run as it stands.
        WhenModalOpens([](QWidget* modal) {
            QVERIFY(qobject_cast<DisturbanceDialog*>(modal));
            QCOMPARE(modal->windowTitle(), QString::fromUtf8("Störung des Gleichgewichts"));
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        form.findChild<QAction*>("GleichgewichtStoeren1")->trigger();
        QCOMPARE(form.State().DisturbanceCount, 0);
        QVERIFY(form.State().NeedsInit);

        // Tub 1, the default +100 ml, Return for OK.
        WhenModalOpens([](QWidget* modal) {
            auto* dialog = qobject_cast<DisturbanceDialog*>(modal);
            QVERIFY(dialog);
            QVERIFY(dialog->Wanne1_Rb->isChecked());
            QCOMPARE(dialog->Menge_SE->value(), 100);
            QCOMPARE(dialog->Menge_SE->text(), QStringLiteral("+100 ml"));
            // Tub 1 holds 447,51 ml at the equilibrium, and whole millilitres are taken out, so
            // -447 is the lowest amount.
            QCOMPARE(dialog->Menge_SE->minimum(), -447);
            QTest::keyClick(dialog->Menge_SE, Qt::Key_Return);
        });
        form.findChild<QAction*>("GleichgewichtStoeren1")->trigger();
        QCOMPARE(form.State().StepNo, 16);
        // The step number stays at 16 while the plan grows to 31: the way to the new equilibrium
        // takes 15 more steps.
        QCOMPARE(form.State().PlannedSteps, 31);
        QCOMPARE(form.findChild<lumtaris::GrunddatenPage*>("TabSheet1")
                     ->Readouts()
                     .V1_Lb()
                     ->text()
                     .trimmed(),
                 QStringLiteral("547,51"));
        // The run is under way again, and the command is offered only at an equilibrium.
        QVERIFY(!CommandEnabled(form));

        // The disturbance's own row, below step 16, with its mark.
        ValueTable& table = form.findChild<lumtaris::DiagramPage*>("TabSheet3")->Table();
        // Row 0 is the heading and step n stands in row n + 1, which makes 31 + 2 rows; the
        // disturbance adds one. Step 16 is thus in row 17, the disturbance in row 18, and step 17
        // moves down to row 19.
        QCOMPARE(table.RowCount(), 31 + 2 + 1);
        QCOMPARE(table.Cell(1, 17).trimmed(), QStringLiteral("16"));
        QCOMPARE(table.Cell(1, 18), QStringLiteral("16 +100 ml"));
        QCOMPARE(table.Cell(2, 18).trimmed(), QStringLiteral("547,51"));
        // Tub 2 is unchanged: 547,51 + 552,49 = 1100 ml, the first 1000 and the 100 poured in.
        QCOMPARE(table.Cell(3, 18).trimmed(), QStringLiteral("552,49"));
        QCOMPARE(table.Cell(1, 19).trimmed(), QStringLiteral("17"));
        // The model does not count the heading, so its row 17 is row 18 of Cell().
        QCOMPARE(
            table.model()->data(table.model()->index(17, 0), Qt::ForegroundRole).value<QColor>(),
            DisturbanceMarkColour(false));

        // The curve of tub 1 jumps at step 16 to the new volume.
        Diagram& diagram = form.DiagramDrawing();
        // Step 0 lies at x = 45 and 0 ml at y = 430, with y falling as the volume grows. The jump
        // from 447,51 to 547,51 ml is a vertical line, so the pixel 3 below its upper end has the
        // curve's colour.
        const int x = qRound(45 + diagram.DiagramXScale() * 16);
        QCOMPARE(diagram.Curve1X(), x);
        QCOMPARE(diagram.Curve1Y(), qRound(430 - 547.51 * diagram.DiagramYScale()));
        QCOMPARE(diagram.Image1().pixelColor(x, diagram.Curve1Y() + 3), colours::clLime);

        // Three clicks make a step, and 31 - 16 = 15 steps are left. No dialog handler is armed,
        // because the disturbed run goes on without asking.
        for (int click = 0; click < 3 * 15; ++click)
            QTest::mouseClick(form.findChild<QPushButton*>("Handschaltung_Bt"), Qt::LeftButton);
        QVERIFY(form.State().NeedsInit);
        QCOMPARE(form.State().StepNo, 31);
        QCOMPARE(QByteArray::fromStdString(RunTableText(form.Run().StepsDone(), 2)),
                 Reference("1000_0_50_45_2_1x+100.csv"));
    }

    void takingOutIsBoundByTheTubAndZeroIsNoDisturbance() {
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        form.Options().Animation = false;
        RunToTheEnd(form);
        WhenModalOpens([](QWidget* modal) {
            auto* dialog = qobject_cast<DisturbanceDialog*>(modal);
            QVERIFY(dialog);
            dialog->Wanne2_Rb->setFocus();
            // Space selects the focused radio button, which changes the bounds to those of tub 2:
            // 552,49 ml give -552.
            QTest::keyClick(dialog->Wanne2_Rb, Qt::Key_Space);
            QCOMPARE(dialog->Menge_SE->minimum(), -552);
            // Zero lies within the bounds, so the spin box accepts it and the OK button has to
            // refuse it.
            dialog->Menge_SE->setValue(0);
            QVERIFY(!dialog->Ok_Bt->isEnabled());
            // The spin box pulls a value below its minimum up to it, so Return confirms -552 and
            // leaves 552,49 - 552 = 0,49 ml.
            dialog->Menge_SE->setValue(-2000);
            QCOMPARE(dialog->Menge_SE->value(), -552);
            QTest::keyClick(dialog->Menge_SE, Qt::Key_Return);
        });
        QVERIFY(CommandEnabled(form));
        form.findChild<QAction*>("GleichgewichtStoeren1")->trigger();
        QCOMPARE(form.State().DisturbanceCount, 1);
        QCOMPARE(form.findChild<lumtaris::GrunddatenPage*>("TabSheet1")
                     ->Readouts()
                     .V2_Lb()
                     ->text()
                     .trimmed(),
                 QStringLiteral("0,49"));
    }

    void theSceneAfterADisturbanceIsThatOfARunStandingThere_data() {
        QTest::addColumn<bool>("animation");
        QTest::addRow("animation off") << false;
        QTest::addRow("animation on") << true;
    }

    // The class is asked "what happens now?" looking at this picture: the
    // pipettes emptied, once each, as in a run that was stepped through the
    // same disturbance.
    void theSceneAfterADisturbanceIsThatOfARunStandingThere() {
        QFETCH(bool, animation);
        auto disturbed = StartProgram();
        TForm1& form = *disturbed->Form1;
        form.Options().Animation = animation;
        RunToTheEnd(form);
        WhenModalOpens([](QWidget* modal) {
            auto* dialog = qobject_cast<DisturbanceDialog*>(modal);
            QVERIFY(dialog);
            QTest::keyClick(dialog->Menge_SE, Qt::Key_Return);
        });
        QVERIFY(CommandEnabled(form));
        form.findChild<QAction*>("GleichgewichtStoeren1")->trigger();
        QCOMPARE(form.State().DisturbanceCount, 1);
        // Kept as a copy, since the second program below is stepped to the same point before the
        // two pictures are compared.
        const QImage shown = form.SceneDrawing().Image2();

        auto stepped = StartProgram();
        TForm1& other = *stepped->Form1;
        other.Options().Animation = animation;
        // The disturbance as the silent run records it at its equilibrium.
        other.State().Disturbances[0] = Disturbance{16, 1, 100};
        other.State().DisturbanceCount = 1;
        other.State().RunHalted = false; // as the click that starts a run leaves it
        // 48 phases are 16 steps, the last of which ends at the recorded disturbance. StepPhase is
        // called directly, so no start dialog appears.
        for (int phase = 0; phase < 3 * 16; ++phase)
            other.Run().StepPhase();
        QCOMPARE(other.State().StepNo, 16);
        // Equal bytes rule out a difference in volume, so that a mismatch of the pictures below
        // comes from the drawing.
        QCOMPARE(other.State().V1.bytes(), form.State().V1.bytes());
        QVERIFY(shown == other.SceneDrawing().Image2());
    }
};

} // namespace lumtaris::testing

QTEST_MAIN(lumtaris::testing::TestDisturbance)
#include "tst_disturbance.moc"
