// SPDX-License-Identifier: GPL-3.0-or-later
// "WEITERFÜHREN" replays the whole run; the displays are brought to the
// screen once per display frame and the scene is drawn when its page is
// shown or the replay ends. The run must end with the pictures and texts
// that a replay repainting after every phase leaves.
#include "MainWindowFixture.h"
#include "dialogs/Dialog_U.h"
#include "mainwindow/DiagramPage.h"
#include "mainwindow/GrunddatenPage.h"
#include "platform/PageControl.h"
#include "results/Diagram.h"
#include "results/Readouts.h"
#include "results/ValueTable.h"
#include "scene/Scene.h"
#include "simulation/run/RunControl.h"

#include <QLabel>

using namespace lumtaris;
using namespace lumtaris::testing;

namespace {

struct Shown {
    QImage scene, sprites, underStreams, diagram;
    Scene::Globals globals;
    QStringList readouts, table;
};

Shown WhatIsShown(TForm1& form) {
    Shown shown;
    Scene& scene = form.SceneDrawing();
    shown.scene = scene.Image2();
    shown.sprites = scene.Image3();
    shown.underStreams = scene.Image5();
    shown.globals = scene.globals();
    shown.diagram = form.DiagramDrawing().Image1();
    ReadoutPanel& r = form.findChild<lumtaris::GrunddatenPage*>("TabSheet1")->Readouts();
    for (QLabel* label :
         {r.V1_Lb(), r.V2_Lb(), r.S1_Lb(), r.S2_Lb(), r.AktionNr_Lb(), r.GGbei_Lb(), r.Aktion_Lb()})
        shown.readouts << label->text();
    const ValueTableModel* model =
        form.findChild<lumtaris::DiagramPage*>("TabSheet3")->Table().model();
    for (int row = 0; row < model->rowCount(); ++row)
        for (int column = 0; column < model->columnCount(); ++column)
            shown.table << model->data(model->index(row, column), Qt::DisplayRole).toString();
    return shown;
}

void RunDefaultsToEquilibrium(TForm1& form, bool animation, int page) {
    form.Options().Animation = animation;
    form.findChild<lumtaris::PageControl*>("PageControl1")->setCurrentIndex(page);
    RunControl& run = form.Run();
    run.PrepareRun();
    do
        run.StepPhase();
    while (!form.State().NeedsInit);
    QApplication::processEvents();
}

// The replay as the dialog ran it before it was paced: every phase followed
// by all pending events, every picture drawn at once. The pictures are
// compared before the animation's next tick: what a tick draws depends on
// the clock.
void ReplayPhaseByPhase(TForm1& form, int steps) {
    SimulationState& s = form.State();
    s.ContinueSteps = static_cast<std::uint16_t>(steps);
    s.ContinueMode = true;
    s.ContinueDone = 0;
    s.PlannedSteps = s.PlannedSteps + s.ContinueSteps;
    const int phases = 3 * s.PlannedSteps;
    for (int i = 1; i <= phases; ++i) {
        form.Run().StepPhase();
        if (i < phases)
            QApplication::processEvents();
    }
}

void ReplayThroughTheDialog(TForm1& form, TForm5& dialog, int steps) {
    dialog.show();
    dialog.SelectStepsEntry(steps - 1); // entries "1" to "10"
    dialog.WievielSchritte_LBExit();
    dialog.Weiter_BtClick();
    QCOMPARE(form.State().DialogChoice, ContinuationChoice::Weiterfuehren);
}

} // namespace

class TestReplay : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { PrepareApplication(*qApp); }
    void init() { RemoveSettingsFile(); }

    void pacedReplayLeavesWhatAPhaseByPhaseReplayLeaves_data() {
        QTest::addColumn<bool>("animation");
        QTest::addColumn<int>("page");
        for (const bool animation : {false, true})
            for (const int page : {0, 1, 2})
                QTest::addRow("animation %s, page %d", animation ? "on" : "off", page + 1)
                    << animation << page;
    }
    void pacedReplayLeavesWhatAPhaseByPhaseReplayLeaves() {
        QFETCH(bool, animation);
        QFETCH(int, page);
        auto paced = StartProgram();
        auto reference = StartProgram();
        for (auto* windows : {paced.get(), reference.get()})
            RunDefaultsToEquilibrium(*windows->Form1, animation, page);

        // Each window is looked at before the other replays: the other's
        // events would let this one's animation tick on.
        ReplayThroughTheDialog(*paced->Form1, paced->ContinuationDialog(), 10);
        const Shown got = WhatIsShown(*paced->Form1);
        ReplayPhaseByPhase(*reference->Form1, 10);
        const Shown want = WhatIsShown(*reference->Form1);

        const SimulationState& s = paced->Form1->State();
        QCOMPARE(s.PlannedSteps, 26);
        QCOMPARE(s.StepNo, 16);
        QCOMPARE(s.ContinueDone, 26);
        QCOMPARE(got.readouts, want.readouts);
        QCOMPARE(got.table, want.table);
        QVERIFY(got.diagram == want.diagram);
        QVERIFY(got.scene == want.scene);
        // With the animation on, each frame of the swap draws its sprites
        // afresh; between swaps they hold whatever the clock let the last
        // tick of the reference draw.
        if (!animation)
            QVERIFY(got.sprites == want.sprites);
        QVERIFY(got.underStreams == want.underStreams);
        QCOMPARE(got.globals.PipetteFillPx1, want.globals.PipetteFillPx1);
        QCOMPARE(got.globals.PipetteFillPx2, want.globals.PipetteFillPx2);
        QCOMPARE(got.globals.AnimX, want.globals.AnimX);
        QCOMPARE(got.globals.AnimY, want.globals.AnimY);
    }
};

QTEST_MAIN(TestReplay)
#include "tst_replay.moc"
