// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/QuotientLine.h"

#include <QFontMetrics>
#include <QLabel>
#include <QTest>
#include <QWidget>

using namespace lumtaris;

namespace {

// Turns millilitres into the state's volume unit, a thousandth of a millilitre: 214.6 ml is stored
// as 214600.
Real48 ml(double millilitres) {
    return Real48(Extended::fromDouble(millilitres * 1000.0));
}

// Builds a state in phase 3, one in which the line takes over a new quotient. The default radii of
// 50 and 45 give the K of 1,23 that most rows expect.
SimulationState Tubs(double v1Ml, double v2Ml, int rs1 = 50, int rs2 = 45) {
    SimulationState state;
    state.V1 = ml(v1Ml);
    state.V2 = ml(v2Ml);
    state.RS1 = Real48::fromInt(rs1);
    state.RS2 = Real48::fromInt(rs2);
    state.Phase = 3;
    return state;
}

ProgramOptions WithConstant(bool on) {
    ProgramOptions options;
    options.GGKonstante = on;
    return options;
}

} // namespace

class TestQuotientLine : public QObject {
    Q_OBJECT

private slots:
    // Q is plain division with two decimals: 785.4 / 214.6 = 3.6598, shown as 3,66. The expected K
    // agrees with the squared ratio of rs1 to rs2, so 2500 / 2025 = 1.2346 reads 1,23. It depends
    // on the radii alone and stays the same while the volumes move.
    void texts_data() {
        QTest::addColumn<double>("v1");
        QTest::addColumn<double>("v2");
        QTest::addColumn<int>("rs1");
        QTest::addColumn<int>("rs2");
        QTest::addColumn<QString>("q");
        QTest::addColumn<QString>("k");
        QTest::addRow("defaults at the start") << 1000.0 << 0.0 << 50 << 45 << "Q = V2 / V1 = 0,00"
                                               << "K = 1,23";
        QTest::addRow("defaults after step 1") << 214.6 << 785.4 << 50 << 45 << "Q = V2 / V1 = 3,66"
                                               << "K = 1,23";
        QTest::addRow("defaults at equilibrium")
            << 447.51 << 552.49 << 50 << 45 << "Q = V2 / V1 = 1,23"
            << "K = 1,23";
        // With nothing in tub 1 there is no quotient, so a dash takes the place of the number. K
        // is still written: 400 / 625 = 0.64, with three decimals here because it is below 1.
        QTest::addRow("tub 1 empty") << 0.0 << 1000.0 << 20 << 25 << "Q = V2 / V1 = —"
                                     << "K = 0,640";
    }

    void texts() {
        QFETCH(double, v1);
        QFETCH(double, v2);
        QFETCH(int, rs1);
        QFETCH(int, rs2);
        QFETCH(QString, q);
        QFETCH(QString, k);
        const SimulationState state = Tubs(v1, v2, rs1, rs2);
        QCOMPARE(QuotientText(state), q);
        QCOMPARE(ConstantText(state), k);
    }

    void shownOnlyWithTheOptionBelowTheReadouts() {
        QWidget page;
        page.resize(793, 515);
        QuotientLine line(&page);
        line.Show(Tubs(1000, 0), WithConstant(false));
        // While the option has never been on, the labels do not exist at all: the accessor gives
        // null and the page has no QLabel child.
        QVERIFY(!line.Q_Lb());
        QVERIFY(page.findChildren<QLabel*>().isEmpty());

        line.Show(Tubs(100000, 0), WithConstant(true));
        page.show();
        // A child counts as visible only once its page is shown, so the visibility checks below
        // have to come after this.
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QLabel* q = line.Q_Lb();
        QLabel* k = line.K_Lb();
        QVERIFY(q && k && q->isVisible() && k->isVisible());
        QCOMPARE(q->text(), QStringLiteral("Q = V2 / V1 = 0,00"));
        // Whole, between the readouts' bottom (445) and the run buttons (486),
        // Q to the left of K, even for the longest quotient of a tub of 1000 ml.
        q->setText(QStringLiteral("Q = V2 / V1 = 100000,00"));
        // The long text was set directly, without another Show, so the geometry checked here is
        // the one the label already had. It must have room for the longest quotient from the
        // start.
        for (QLabel* label : {q, k}) {
            QVERIFY(label->geometry().top() > 445);
            QVERIFY(label->geometry().bottom() < 486);
            QVERIFY(label->height() >= label->fontMetrics().height());
        }
        QVERIFY(q->width() >= q->fontMetrics().horizontalAdvance(q->text()));
        QVERIFY(q->geometry().right() < k->geometry().left());

        line.Show(Tubs(214.6, 785.4), WithConstant(true));
        QCOMPARE(q->text(), QStringLiteral("Q = V2 / V1 = 3,66"));
        // Lifted pipettes: the tubs hold less for a moment; Q stays the step's.
        SimulationState lifted = Tubs(50, 300);
        // In phase 2 the volumes 50 and 300 would give 6,00. The expected 3,66 shows that the line
        // keeps its last quotient in this phase.
        lifted.Phase = 2;
        line.Show(lifted, WithConstant(true));
        QCOMPARE(q->text(), QStringLiteral("Q = V2 / V1 = 3,66"));

        // Switching the option off hides the existing labels and does not delete them, so q and k
        // may still be used. The page itself stays shown, which means the labels were hidden on
        // their own account.
        line.Show(Tubs(214.6, 785.4), WithConstant(false));
        QVERIFY(!q->isVisible());
        QVERIFY(!k->isVisible());
    }
};

QTEST_MAIN(TestQuotientLine)
#include "tst_quotientline.moc"
