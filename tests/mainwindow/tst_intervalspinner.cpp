// SPDX-License-Identifier: GPL-3.0-or-later
// UpDown1, the interval spinner of the main window: the run's step rule
// sets its step size after each click.
#include "platform/UpDown.h"
#include "settings/IntervalRules.h"
#include "simulation/run/RunControl.h"

#include <QTest>

using namespace lumtaris;

class IntervalSpinnerTest : public QObject {
    Q_OBJECT

private slots:
    void upDownFollowsTheIntervalSteps();
};

void IntervalSpinnerTest::upDownFollowsTheIntervalSteps() {
    // The main window's spinner: each click sets the step size for the next.
    UpDown spin;
    spin.SetMax(interval_rules::kHighest);
    spin.SetMin(interval_rules::kLowest);
    spin.SetIncrement(50);
    spin.OnClick = [&](UpDown::Button) { spin.SetIncrement(UpDownIncrementFor(spin.Position())); };
    spin.SetPosition(450);
    spin.Step(UpDown::Button::Next);
    QCOMPARE(spin.Position(), 500);
    QCOMPARE(spin.Increment(), 100);
    spin.SetPosition(3900);
    spin.SetIncrement(200);
    spin.Step(UpDown::Button::Next);
    QCOMPARE(spin.Position(), 4100);
    QCOMPARE(spin.Increment(), 500);
    spin.Step(UpDown::Button::Prev);
    QCOMPARE(spin.Position(), 3600);
    QCOMPARE(spin.Increment(), 200);
}

QTEST_MAIN(IntervalSpinnerTest)
#include "tst_intervalspinner.moc"
