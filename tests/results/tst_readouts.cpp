// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/Readouts.h"

#include <QFontInfo>
#include <QLabel>
#include <QTest>
#include <QWidget>

using namespace lumtaris;

namespace {

// The state counts volumes in thousandths of a millilitre, so 0.5 ml becomes 500.
Real48 ml(double millilitres) {
    return Real48(Extended::fromDouble(millilitres * 1000.0));
}

// Rightmost column of the page picture in `rect` that holds `colour`; -1 if none.
int rightmostColumn(const QImage& picture, const QRect& rect, QRgb colour) {
    // Scanning from the right makes the first hit the answer. QRect::right() and bottom() are the
    // last pixels inside the rectangle, hence the inclusive bounds. The mask drops the alpha byte,
    // so only red, green and blue have to match, and they must match exactly: blended edge pixels
    // of a glyph do not count.
    for (int x = rect.right(); x >= rect.left(); --x)
        for (int y = rect.top(); y <= rect.bottom(); ++y)
            if ((picture.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                return x;
    return -1;
}

} // namespace

// Qt Test runs the private slots one after another and calls a slot once per row of its _data
// partner. Each test that needs a panel builds its own page and panel, so no caption carries over
// from one test or row to the next.
class TestReadouts : public QObject {
    Q_OBJECT

private slots:
    void labelField_data();
    void labelField();
    void stepNumberField_data();
    void stepNumberField();
    void phaseText_data();
    void phaseText();

    void labelsSitAtTheirPlacesInTheirColours();
    void fixedPitchRightAlignsTheNumbers();
    void volumeReadoutsFollowTheState();
    void pipetteShowsEmptyAtStepZero_data();
    void pipetteShowsEmptyAtStepZero();
    void fourDigitNumbersLeaveTheCaption();
    void phaseLabelIsSizedToItsText();
    void parameterQueryKeepsThePlannedSteps();
    void plannedStepsOfARunThatNeverSettles();
};

// The field is decimals + 5 characters wide, padded with spaces on the left and written with a
// decimal comma. Halves round up: 2.5 becomes 3 and 0.125 becomes 0,13. A number that needs more
// room gives no field at all instead of a cut one: 10000 just fits the five places at D=0, 100000
// does not.
void TestReadouts::labelField_data() {
    QTest::addColumn<double>("volumeMl");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("caption");
    QTest::addRow("1000 ml, D=0") << 1000.0 << 0 << true << " 1000";
    QTest::addRow("5 ml, D=0") << 5.0 << 0 << true << "    5";
    QTest::addRow("2.5 ml, D=0") << 2.5 << 0 << true << "    3";
    QTest::addRow("1000 ml, D=1") << 1000.0 << 1 << true << "1000,0";
    QTest::addRow("37.26 ml, D=1") << 37.26 << 1 << true << "  37,3";
    QTest::addRow("0.04 ml, D=1") << 0.04 << 1 << true << "   0,0";
    QTest::addRow("1000 ml, D=2") << 1000.0 << 2 << true << "1000,00";
    QTest::addRow("0.125 ml, D=2") << 0.125 << 2 << true << "   0,13";
    QTest::addRow("0.5 ml, D=2") << 0.5 << 2 << true << "   0,50";
    QTest::addRow("2000 ml, D=2") << 2000.0 << 2 << true << "2000,00";
    QTest::addRow("10000 ml, D=0, five digits fill the field") << 10000.0 << 0 << true << "10000";
    QTest::addRow("100000 ml too long, D=0") << 100000.0 << 0 << false << "";
    QTest::addRow("12.5 ml, D=3 from a hand-edited file") << 12.5 << 3 << true << "  12,500";
}

void TestReadouts::labelField() {
    QFETCH(double, volumeMl);
    QFETCH(int, decimals);
    QFETCH(bool, written);
    QFETCH(QString, caption);
    const std::optional<QString> field = LabelField(ml(volumeMl), decimals);
    QCOMPARE(field.has_value(), written);
    if (written) {
        QCOMPARE(*field, caption);
        // Checks the width by itself, since right alignment on the page rests on it: 5 characters
        // without decimals, 7 with two.
        QCOMPARE(field->size(), decimals + 5);
    }
}

// The step field has three places and takes 0 to 999. The value -1 is refused although its two
// characters would fit, so the limit is one of range and not only of width.
void TestReadouts::stepNumberField_data() {
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("caption");
    QTest::addRow("0") << 0 << true << "  0";
    QTest::addRow("7") << 7 << true << "  7";
    QTest::addRow("42") << 42 << true << " 42";
    QTest::addRow("100") << 100 << true << "100";
    QTest::addRow("999") << 999 << true << "999";
    QTest::addRow("1000") << 1000 << false << "";
    QTest::addRow("-1") << -1 << false << "";
}

void TestReadouts::stepNumberField() {
    QFETCH(int, number);
    QFETCH(bool, written);
    QFETCH(QString, caption);
    const std::optional<QString> field = StepNumberField(number);
    QCOMPARE(field.has_value(), written);
    if (written)
        QCOMPARE(*field, caption);
}

// The leading spaces belong to the texts and count towards the width of the label. Codes 0 and 7
// have no text; their rows use an empty string for that.
void TestReadouts::phaseText_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::addRow("1 dipped") << 1 << "  Eintauchen";
    QTest::addRow("2 lifted") << 2 << " Nach Anheben";
    QTest::addRow("3 emptied") << 3 << " Nach Umfüllen";
    QTest::addRow("4 equilibrium") << 4 << " GG erreicht !";
    QTest::addRow("5 start") << 5 << "Startsituation";
    QTest::addRow("0 unknown") << 0 << "";
    QTest::addRow("6 no equilibrium") << 6 << " kein GG !";
    QTest::addRow("7 unknown") << 7 << "";
}

void TestReadouts::phaseText() {
    QFETCH(int, code);
    QFETCH(QString, text);
    const std::optional<QString> phase = PhaseText(PhaseCode(code));
    // value_or turns a missing text into an empty one so that it can be compared with the row. The
    // panel check below is what shows the effect of a missing text.
    QCOMPARE(phase.value_or(QString()), text);

    QWidget page;
    ReadoutPanel panel(&page);
    // Puts a known caption in place first. A code without a text must leave it standing, so codes
    // 0 and 7 still read Startsituation afterwards.
    panel.ShowPhase(PhaseCode::Start);
    panel.ShowPhase(PhaseCode(code));
    QCOMPARE(panel.Aktion_Lb()->text(), phase ? text : QStringLiteral("Startsituation"));
}

void TestReadouts::labelsSitAtTheirPlacesInTheirColours() {
    QWidget page;
    ReadoutPanel panel(&page);
    // One row per number label. The rectangles are in page coordinates and must match to the
    // pixel.
    struct Expected {
        QLabel* label;
        const char* name;
        QRect rect;
        QColor colour;
    };
    const Expected expected[] = {
        {panel.V1_Lb(), "V1_Lb", QRect(51, 300, 189, 49), QColor(0, 255, 0)},
        {panel.V2_Lb(), "V2_Lb", QRect(551, 301, 190, 49), QColor(255, 0, 0)},
        {panel.S1_Lb(), "S1_Lb", QRect(51, 398, 190, 49), QColor(0, 255, 0)},
        {panel.S2_Lb(), "S2_Lb", QRect(547, 398, 190, 49), QColor(255, 0, 0)},
        {panel.AktionNr_Lb(), "AktionNr_Lb", QRect(350, 200, 83, 49), QColor(255, 0, 255)},
        {panel.GGbei_Lb(), "GGbei_Lb", QRect(352, 36, 85, 49), QColor(255, 255, 0)},
    };
    for (const Expected& e : expected) {
        QCOMPARE(e.label->objectName(), QString::fromLatin1(e.name));
        // Looking the label up by name from the page proves that it is a descendant of the page
        // and that the name leads to this very object.
        QCOMPARE(page.findChild<QLabel*>(QLatin1String(e.name)), e.label);
        QCOMPARE(e.label->geometry(), e.rect);
        QCOMPARE(e.label->palette().color(QPalette::WindowText), e.colour);
        // The size is set in pixels, not points, so it does not change with the screen's
        // resolution and keeps fitting the fixed rectangles.
        QCOMPARE(e.label->font().pixelSize(), 43);
        QVERIFY(e.label->font().bold());
        // The label must not paint a background of its own, because the page's picture has to show
        // through behind the digits.
        QVERIFY(!e.label->autoFillBackground());
    }
    // Only the position is fixed for this label; its size follows the text, as
    // phaseLabelIsSizedToItsText checks.
    QCOMPARE(panel.Aktion_Lb()->pos(), QPoint(208, 124));
    QCOMPARE(panel.Aktion_Lb()->palette().color(QPalette::WindowText), QColor(255, 0, 255));
    // QFontInfo reports the font really in use after matching, so this compares the resolved
    // families and not the requested names.
    QCOMPARE(QFontInfo(panel.Aktion_Lb()->font()).family(),
             QFontInfo(panel.V1_Lb()->font()).family());
}

void TestReadouts::fixedPitchRightAlignsTheNumbers() {
    QWidget page;
    // The page must be large enough for the grab to contain the whole label, which reaches x = 239
    // and y = 348.
    page.resize(800, 560);
    ReadoutPanel panel(&page);
    QLabel* label = panel.V1_Lb();

    const QFontInfo face(label->font());
    // Padding with spaces aligns numbers only if a space is as wide as a digit. With a
    // proportional fallback font the test stops here and names the family it got.
    QVERIFY2(face.fixedPitch(), qPrintable(face.family()));
    const QFontMetrics metrics(label->font());
    QCOMPARE(metrics.horizontalAdvance(QStringLiteral("    5")),
             metrics.horizontalAdvance(QStringLiteral(" 1000")));

    SimulationState state;
    ProgramOptions options;
    options.Nachkommastellen = 0;
    int lastColumn = -1;
    for (double volume : {5.0, 47.0, 1000.0}) {
        state.V1 = ml(volume);
        panel.ShowV1(state, options);
        // grab() renders the page with its children into a pixmap, so the window need not be shown
        // for this.
        const QImage picture = page.grab().toImage();
        // The digits stand on the black shape: the left edge of the label is black.
        QCOMPARE(picture.pixelColor(53, 320), QColor(0, 0, 0));
        const int column = rightmostColumn(picture, label->geometry(), qRgb(0, 255, 0));
        QVERIFY2(column > 0, "no lime pixel in V1_Lb");
        // The first volume has nothing to compare with. Later ones may differ by two pixels,
        // because 5, 7 and 0 do not fill their equally wide cells to the same edge.
        if (lastColumn >= 0)
            QVERIFY2(qAbs(column - lastColumn) <= 2,
                     qPrintable(QStringLiteral("last digit ends at %1, before at %2")
                                    .arg(column)
                                    .arg(lastColumn)));
        lastColumn = column;
    }
}

void TestReadouts::volumeReadoutsFollowTheState() {
    QWidget page;
    ReadoutPanel panel(&page);
    SimulationState state;
    ProgramOptions options; // two decimals
    state.V1 = ml(1000);
    state.V2 = ml(0.5);
    state.VS1 = ml(785.398);
    state.VS2 = ml(37.26);
    // Any step other than 0 will do: at step 0 the pipette readouts show empty whatever VS1 and
    // VS2 hold.
    state.StepNo = 3;
    panel.ShowV1(state, options);
    panel.ShowV2(state, options);
    panel.ShowVS1(state, options);
    panel.ShowVS2(state, options);
    QCOMPARE(panel.V1_Lb()->text(), QStringLiteral("1000,00"));
    QCOMPARE(panel.V2_Lb()->text(), QStringLiteral("   0,50"));
    QCOMPARE(panel.S1_Lb()->text(), QStringLiteral(" 785,40"));
    QCOMPARE(panel.S2_Lb()->text(), QStringLiteral("  37,26"));

    // The number of decimals is read from the options on each call, so the same volume changes
    // from 1000,00 to the five-place form.
    options.Nachkommastellen = 0;
    panel.ShowV1(state, options);
    QCOMPARE(panel.V1_Lb()->text(), QStringLiteral(" 1000"));
}

// At step 0 the captions exist only for 0, 1 and 2 decimals. With 3 or -1 the label keeps its old
// text, unlike LabelField, which does write three decimals.
void TestReadouts::pipetteShowsEmptyAtStepZero_data() {
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("caption");
    QTest::addRow("D=0") << 0 << "    0";
    QTest::addRow("D=1") << 1 << "   0,0";
    QTest::addRow("D=2") << 2 << "   0,00";
    QTest::addRow("D=3 keeps the caption") << 3 << "before";
    QTest::addRow("D=-1 keeps the caption") << -1 << "before";
}

void TestReadouts::pipetteShowsEmptyAtStepZero() {
    QFETCH(int, decimals);
    QFETCH(QString, caption);
    QWidget page;
    ReadoutPanel panel(&page);
    // A marker text tells a label that was left alone from one that was written with an empty
    // field.
    panel.S1_Lb()->setText(QStringLiteral("before"));
    panel.S2_Lb()->setText(QStringLiteral("before"));
    SimulationState state;
    ProgramOptions options;
    options.Nachkommastellen = decimals;
    // Step 0 takes precedence over the volumes: 785.398 ml is in the state, yet the readout has to
    // say zero.
    state.StepNo = 0;
    state.VS1 = ml(785.398); // left over from the start situation's computation
    state.VS2 = ml(12.0);
    panel.ShowVS1(state, options);
    panel.ShowVS2(state, options);
    QCOMPARE(panel.S1_Lb()->text(), caption);
    QCOMPARE(panel.S2_Lb()->text(), caption);
}

void TestReadouts::fourDigitNumbersLeaveTheCaption() {
    QWidget page;
    ReadoutPanel panel(&page);
    SimulationState state;
    state.StepNo = 999;
    state.PlannedSteps = 42;
    // Without this flag the panel would write dashes in place of the planned number.
    state.PlannedEquilibrium = true;
    panel.ShowStepNo(state);
    panel.ShowPlannedSteps(state);
    QCOMPARE(panel.AktionNr_Lb()->text(), QStringLiteral("999"));
    QCOMPARE(panel.GGbei_Lb()->text(), QStringLiteral(" 42"));
    // 1000 no longer fits the three places, so both labels keep what they showed before, here 999
    // and 42. The caption is then out of step with the state on purpose of this check.
    state.StepNo = 1000;
    state.PlannedSteps = 1000;
    panel.ShowStepNo(state);
    panel.ShowPlannedSteps(state);
    QCOMPARE(panel.AktionNr_Lb()->text(), QStringLiteral("999"));
    QCOMPARE(panel.GGbei_Lb()->text(), QStringLiteral(" 42"));
}

void TestReadouts::phaseLabelIsSizedToItsText() {
    QWidget page;
    ReadoutPanel panel(&page);
    const QFontMetrics metrics(panel.Aktion_Lb()->font());
    // The two texts differ in length, 12 and 14 characters, so the second pass shows that the
    // label is resized on each call. Both codes have a text, which makes the dereference below
    // valid.
    for (PhaseCode code : {PhaseCode::Dipped, PhaseCode::Equilibrium}) {
        panel.ShowPhase(code);
        const QString text = *PhaseText(code);
        QCOMPARE(panel.Aktion_Lb()->width(), metrics.horizontalAdvance(text));
        QCOMPARE(panel.Aktion_Lb()->height(), metrics.height());
    }
}

void TestReadouts::parameterQueryKeepsThePlannedSteps() {
    QWidget page;
    ReadoutPanel panel(&page);
    SimulationState state;
    state.PlannedSteps = 16;
    state.PlannedEquilibrium = true;
    panel.ShowPlannedSteps(state);
    // The query replaces the phase text only; the planned steps stay readable while it is shown.
    panel.ShowParameterQuery();
    QCOMPARE(panel.Aktion_Lb()->text(), QStringLiteral("Parameter ?"));
    QCOMPARE(panel.GGbei_Lb()->text(), QStringLiteral(" 16"));
}

void TestReadouts::plannedStepsOfARunThatNeverSettles() {
    QWidget page;
    ReadoutPanel panel(&page);
    SimulationState state;
    state.PlannedSteps = 16;
    state.PlannedEquilibrium = true;
    panel.ShowPlannedSteps(state);
    state.PlannedSteps = 999;
    // 999 would fit the field, so it is the flag and not the number that brings the dashes. They
    // also have to overwrite the 16 written before, unlike a number that is too long, which leaves
    // the caption alone.
    state.PlannedEquilibrium = false;
    panel.ShowPlannedSteps(state);
    QCOMPARE(panel.GGbei_Lb()->text(), QStringLiteral("---"));
}

// Creates the QApplication that widgets and fonts need before running the slots. The moc file is
// included because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestReadouts)
#include "tst_readouts.moc"
