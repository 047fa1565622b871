// SPDX-License-Identifier: GPL-3.0-or-later
// Every number of decimal places the settings file accepts is shown whole by
// the big readouts of the first page, at the magnification this test runs at
// (LUMTARIS_TEST_SCALE, percent, set as the program sets it before its
// application object): the widest volume, 1000 ml, and both pipettes, empty
// at step 0 and full after the first step, fit their labels.
#include "MainWindowFixture.h"
#include "dialogs/Dialog_U.h"
#include "platform/DisplayScale.h"
#include "settings/SettingsTable.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>

using namespace lumtaris;
using namespace lumtaris::testing;

namespace {

const char* const kReadouts[] = {"V1_Lb", "V2_Lb", "S1_Lb", "S2_Lb"};

// The readouts' texts that do not fit their labels, or are empty.
QStringList CutReadouts(TForm1& form) {
    QStringList cut;
    for (const char* name : kReadouts) {
        const auto* label = form.findChild<QLabel*>(QLatin1String(name));
        const qreal width = QFontMetricsF(label->font()).horizontalAdvance(label->text());
        if (label->text().trimmed().isEmpty() || width > label->contentsRect().width())
            cut << QStringLiteral("%1 \"%2\" (%3 of %4 pixels)")
                       .arg(QLatin1String(name), label->text())
                       .arg(width)
                       .arg(label->contentsRect().width());
    }
    return cut;
}

} // namespace

class TestReadoutWidths : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { PrepareApplication(*qApp); }
    void init() { RemoveSettingsFile(); }

    void everyAcceptedDecimalsShowsWhole_data() {
        QTest::addColumn<int>("decimals");
        const WholeRange range = Setting(SettingKey::Nachkommastellen).range;
        for (int decimals = range.lowest; decimals <= range.highest; ++decimals)
            QTest::addRow("%d decimals", decimals) << decimals;
    }

    void everyAcceptedDecimalsShowsWhole() {
        QFETCH(int, decimals);
        QCOMPARE(ShownScalePercent(), qEnvironmentVariableIntValue("LUMTARIS_TEST_SCALE"));
        WriteSettingsFile(QStringLiteral("[Setup]\r\nNachkommastellen=%1\r\nV1=1000\r\nV2=0\r\n"
                                         "RS1=50\r\nRS2=45\r\nAnimation=0\r\n")
                              .arg(decimals)
                              .toLatin1());
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        QCOMPARE(form.Options().Nachkommastellen, decimals);
        QCOMPARE(CutReadouts(form), QStringList());

        // The first step: 214,60 ml and 785,40 ml in the tubs, 785,40 ml
        // carried over.
        WhenModalOpens([](QWidget* modal) {
            auto* dialog = qobject_cast<TForm5*>(modal);
            QVERIFY(dialog);
            QTest::mouseClick(dialog->Neu_Bt, Qt::LeftButton);
        });
        for (int click = 0; click < 3; ++click)
            QTest::mouseClick(form.findChild<QPushButton*>("Handschaltung_Bt"), Qt::LeftButton);
        QCOMPARE(form.State().StepNo, 1);
        QCOMPARE(CutReadouts(form), QStringList());
    }
};

int main(int argc, char** argv) {
    ApplyScaleBeforeStart(qEnvironmentVariableIntValue("LUMTARIS_TEST_SCALE"));
    QApplication app(argc, argv);
    TestReadoutWidths test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_readoutwidths.moc"
