// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up, the layout of the main window, its menu and closing.
#include "MainWindowFixture.h"
#include "about/Info_U.h"
#include "about/Splash_U.h"
#include "mainwindow/DiagramPage.h"
#include "mainwindow/GrunddatenPage.h"
#include "platform/ComboBox.h"
#include "platform/PageControl.h"
#include "platform/ThreadedTimer.h"
#include "platform/UpDown.h"
#include "results/BMPBetrachter_U.h"
#include "results/Diagram.h"
#include "results/ImageView.h"
#include "settings/Setup_U.h"
#include "simulation/run/RunControl.h"

#include <QAction>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

using namespace lumtaris;
using namespace lumtaris::testing;

// Drives the complete program window by window and compares what a user would see and do: texts,
// positions, fonts, menus, focus, dialogs and the settings file. Tests that need windows start
// their own set, find widgets by object name and act through menu actions, key presses, clicks or
// direct calls. A BoxLog set up beforehand records message boxes, and a handler for a modal window
// has to be in place before the action that opens it. The settings file is the state that could
// pass from one test to the next, so it is removed before each test.
class TestStartup : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test; QTEST_MAIN has created the application object by then, so
    // qApp is valid here.
    void initTestCase() { PrepareApplication(*qApp); }
    // Qt Test calls this before each test function. Without it the file written by a closing
    // window would replace the defaults that later tests expect.
    void init() { RemoveSettingsFile(); }

    void startsWithTheDefaultsWithoutSettingsFile() {
        // Created before the start, so that a box raised while the windows are being built is
        // recorded too.
        BoxLog log;
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        QVERIFY(log.boxes.isEmpty());
        QCOMPARE(form.findChild<QLineEdit*>("V1_Me")->text(), QStringLiteral("1000"));
        QCOMPARE(form.findChild<QLineEdit*>("V2_Me")->text(), QStringLiteral("0"));
        QCOMPARE(form.findChild<lumtaris::ComboBox*>("RS1_Cb")->Text(), QStringLiteral("50"));
        QCOMPARE(form.findChild<lumtaris::ComboBox*>("RS2_Cb")->Text(), QStringLiteral("45"));
        QCOMPARE(form.findChild<QPushButton*>("Automatik_Bt")->text(),
                 QStringLiteral("Automatik alle 350 ms"));
        QCOMPARE(form.findChild<lumtaris::PageControl*>("PageControl1")->currentIndex(), 0);
        // The page control and its tab bar each report an index; both are compared so that the
        // marked tab and the shown page cannot drift apart unnoticed.
        QCOMPARE(form.findChild<lumtaris::PageControl*>("PageControl1")->tabBar()->currentIndex(),
                 0);

        QVERIFY(!form.findChild<lumtaris::ThreadedTimer*>("ThreadedTimer1")->Enabled());
        QVERIFY(!form.findChild<lumtaris::ThreadedTimer*>("ThreadedTimer2")->Enabled());
        QVERIFY(!form.findChild<lumtaris::ThreadedTimer*>("ThreadedTimer3")->Enabled());
        // The interval appears in three places that must agree: the timer, the up-down's position
        // and the caption of Automatik_Bt, all 350 here.
        QCOMPARE(form.findChild<lumtaris::ThreadedTimer*>("ThreadedTimer1")->Interval(), 350);
        QCOMPARE(form.findChild<lumtaris::UpDown*>("UpDown1")->Position(), 350);
        // The lower bound is not fixed: without a settings file it is 250, while the next test,
        // whose file has Animation=0, expects 50.
        QCOMPARE(form.findChild<lumtaris::UpDown*>("UpDown1")->Min(), 250);
        QCOMPARE(form.findChild<lumtaris::UpDown*>("UpDown1")->Max(), 9000);
        QCOMPARE(form.findChild<lumtaris::UpDown*>("UpDown1")->Increment(), 50);
        // There is nothing to abort before a run, so the button starts disabled; the tab order
        // test below depends on this.
        QVERIFY(!form.findChild<QPushButton*>("Abbruch_Bt")->isEnabled());
        QVERIFY(form.EingabeOk);

        const SimulationState& s = form.State();
        // These flags together describe a fresh start: initialisation still due, no run to
        // continue and nothing running. parameterSetOfTheSetupDialog checks that a new parameter
        // set leads back to NeedsInit and step 0.
        QVERIFY(s.NeedsInit);
        QVERIFY(!s.Continuable);
        QVERIFY(!s.ContinueMode);
        QVERIFY(s.RunHalted);
        QCOMPARE(s.StepNo, 0);
        QCOMPARE(int(s.Phase), 3);
        QCOMPARE(s.PlannedSteps, 16);
        // The state holds a thousand times the number in the input field: the entry 1000 becomes 1
        // 000 000, and the readout checked below shows it as 1000,00 again.
        QCOMPARE(s.V1.toDouble(), 1000.0 * 1000.0);
        QCOMPARE(s.H1.toDouble(), 100.0);

        ReadoutPanel& readouts = form.findChild<lumtaris::GrunddatenPage*>("TabSheet1")->Readouts();
        QCOMPARE(readouts.Aktion_Lb()->text(), QStringLiteral("Startsituation"));
        // The readouts are padded with leading blanks to a fixed width: 16 and 0 take three
        // characters, and 0,00 takes seven, as many as 1000,00. The blanks belong to the expected
        // text.
        QCOMPARE(readouts.GGbei_Lb()->text(), QStringLiteral(" 16"));
        QCOMPARE(readouts.AktionNr_Lb()->text(), QStringLiteral("  0"));
        QCOMPARE(readouts.V1_Lb()->text(), QStringLiteral("1000,00"));
        QCOMPARE(readouts.S1_Lb()->text(), QStringLiteral("   0,00"));
    }

    void takesParametersAndIntervalFromTheSettingsFile() {
        // Has to be written between init(), which removes the file, and StartProgram(), which
        // reads it. The values differ from the defaults, so a value that was not taken over shows
        // up.
        WriteSettingsFile("[Setup]\r\nTimer=700\r\nRS1=20\r\nRS2=25\r\nV1=600\r\nV2=300\r\n"
                          "Animation=0\r\n");
        BoxLog log;
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        QCOMPARE(form.findChild<QLineEdit*>("V1_Me")->text(), QStringLiteral("600"));
        QCOMPARE(form.findChild<QLineEdit*>("V2_Me")->text(), QStringLiteral("300"));
        QCOMPARE(form.findChild<lumtaris::ComboBox*>("RS1_Cb")->Text(), QStringLiteral("20"));
        QCOMPARE(form.findChild<lumtaris::ComboBox*>("RS2_Cb")->Text(), QStringLiteral("25"));
        QCOMPARE(form.findChild<QPushButton*>("Automatik_Bt")->text(),
                 QStringLiteral("Automatik alle 700 ms"));
        QCOMPARE(form.findChild<lumtaris::UpDown*>("UpDown1")->Min(), 50);
        QVERIFY(log.boxes.isEmpty());
    }

    // Needs no window: both values belong to the application object and hold for whatever window
    // it opens.
    void windowsCarryTheProgramIcon() {
        QCOMPARE(QGuiApplication::desktopFileName(), QString("de.lumtaris.Lumtaris"));
        // QIcon does not enlarge a bitmap beyond its own size, and a missing icon gives an empty
        // pixmap. A result of exactly 64 x 64 therefore shows that the icon exists and is large
        // enough.
        const QImage icon = QApplication::windowIcon().pixmap(64, 64).toImage();
        QCOMPARE(icon.size(), QSize(64, 64));
    }

    void layoutOfTheWindow() {
        BoxLog log;
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        // The outer size, frame included; the client area is the rest (the
        // offscreen platform draws a frame of 2 pixels all round).
        QCOMPARE(form.frameGeometry().size(), QSize(800, 600));
        // 800 - 2 - 2 = 796 and 600 - 2 - 2 = 596. The numbers hold for the offscreen frame; a
        // platform with another frame leaves a different client area.
        QCOMPARE(form.size(), QSize(796, 596));
        QCOMPARE(form.findChild<lumtaris::PageControl*>("PageControl1")->geometry(),
                 QRect(0, 13, 793, 540));
        QCOMPARE(form.findChild<QPushButton*>("Handschaltung_Bt")->geometry(),
                 QRect(74, 521, 150, 22));
        QCOMPARE(form.findChild<QPushButton*>("Automatik_Bt")->geometry(),
                 QRect(562, 521, 150, 22));
        // Automatik_Bt reaches up to x = 562 + 150 = 712 and the up-down begins at 711, so a
        // change to the position or width of one calls for a look at the other.
        QCOMPARE(form.findChild<lumtaris::UpDown*>("UpDown1")->geometry(), QRect(711, 520, 17, 22));
        QCOMPARE(form.findChild<QPushButton*>("Abbruch_Bt")->geometry(), QRect(321, 521, 150, 22));
        QCOMPARE(form.findChild<QPushButton*>("Abbruch_Bt")->text(),
                 QStringLiteral("Abbruch / Zurücksetzen"));
        QCOMPARE(form.findChild<QPushButton*>("Handschaltung_Bt")->text(),
                 QStringLiteral("Einzelschritt"));
        QCOMPARE(form.findChild<QLineEdit*>("V1_Me")->geometry(), QRect(184, 12, 69, 24));
        QCOMPARE(form.findChild<lumtaris::ComboBox*>("RS2_Cb")->geometry(), QRect(660, 52, 69, 24));
        QCOMPARE(form.findChild<QLineEdit*>("V1_Me")->toolTip(),
                 QStringLiteral("Zahlenwert zwischen 0 und 1000 eingeben."));
        QCOMPARE(form.findChild<lumtaris::ComboBox*>("RS1_Cb")->toolTip(),
                 QStringLiteral("Auf Pfeil klicken und Wert auswählen."));

        QTabBar* tabs = form.findChild<lumtaris::PageControl*>("PageControl1")->tabBar();
        QCOMPARE(tabs->count(), 3);
        QCOMPARE(tabs->tabText(0), QStringLiteral("Grunddaten-Eingabe"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("Lumtaris-Simulation"));
        QCOMPARE(tabs->tabText(2), QStringLiteral("Diagramm und Tabelle"));

        // Comparing the whole list fixes number and order as well: ten values from 5 to 50 in
        // steps of 5. The defaults 50 and 45 are the last two.
        QStringList items;
        for (int i = 0; i < form.findChild<lumtaris::ComboBox*>("RS1_Cb")->count(); ++i)
            items << form.findChild<lumtaris::ComboBox*>("RS1_Cb")->itemText(i);
        QCOMPARE(items, QStringList({"5", "10", "15", "20", "25", "30", "35", "40", "45", "50"}));

        auto* label = form.findChild<QLabel*>(QStringLiteral("Label17"));
        // QVERIFY leaves the test function when it fails, so the lines below are not reached with
        // a null pointer.
        QVERIFY(label);
        QCOMPARE(label->text(), QStringLiteral("Flüssigkeitsvolumen in ml"));
        QCOMPARE(label->pos(), QPoint(306, 365));
        // pixelSize() is -1 for a font set in points, so this also checks that the label's size is
        // given in pixels.
        QCOMPARE(label->font().pixelSize(), 13);
        QVERIFY(label->font().bold());
        auto* phaseHeading = form.findChild<QLabel*>(QStringLiteral("Label10"));
        QVERIFY(phaseHeading);
        QCOMPARE(phaseHeading->text(), QStringLiteral("momentaner Prozessschritt"));
    }

    void tabOrderRunsThroughButtonsAndInputs() {
        BoxLog log;
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        // The order is a ring written from the first stop after Handschaltung_Bt round to that
        // button itself. With Abbruch_Bt taken out, seven of the eight entries remain.
        QList<QWidget*> expected{form.findChild<QPushButton*>("Automatik_Bt"),
                                 form.findChild<lumtaris::UpDown*>("UpDown1"),
                                 form.findChild<QPushButton*>("Abbruch_Bt"),
                                 form.findChild<QLineEdit*>("V1_Me"),
                                 form.findChild<lumtaris::ComboBox*>("RS1_Cb"),
                                 form.findChild<QLineEdit*>("V2_Me"),
                                 form.findChild<lumtaris::ComboBox*>("RS2_Cb"),
                                 form.findChild<QPushButton*>("Handschaltung_Bt")};
        // Abbruch_Bt is disabled at start and so skipped by tabbing.
        expected.removeOne(form.findChild<QPushButton*>("Abbruch_Bt"));
        // Starting on the last entry makes the first Tab land on the first one; the seventh press
        // must come back here, which shows that the ring is closed.
        form.findChild<QPushButton*>("Handschaltung_Bt")->setFocus();
        for (QWidget* next : expected) {
            // The key goes to the widget that has the focus now, so each step builds on the one
            // before, and the first wrong stop ends the test.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
    }

    void menuItemsAndAccelerators() {
        BoxLog log;
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        QStringList menus;
        // text() keeps the & that marks the accelerator letter, so the comparison covers the
        // letters along with the captions.
        for (QAction* action : form.menuBar()->actions())
            menus << action->text();
        QCOMPARE(menus, QStringList({"&Datei", "&Auswahl", "&Setup", "&Info"}));
        // A separator has no caption of its own; writing it as "-" lets one list comparison cover
        // the grouping of the items too.
        const auto texts = [](QMenu* menu) {
            QStringList result;
            for (QAction* action : menu->actions())
                result << (action->isSeparator() ? QStringLiteral("-") : action->text());
            return result;
        };
        // The table export and the report sit before the two items of the
        // platform's menu.
        QCOMPARE(texts(form.findChild<QMenu*>("Datei1")).mid(1),
                 QStringList({"Protokoll als &PDF speichern …", "Protokoll &drucken …", "Drucken",
                              "Beenden"}));
        QCOMPARE(texts(form.findChild<QMenu*>("Auswahl1")),
                 QStringList({"Grunddaten-Eingabe", "Lumtaris-Simulation", "Diagramm und Tabelle",
                              "-", "Bild-Betrachter", "Verläufe &vergleichen …", "-",
                              QString::fromUtf8("Gleichgewicht &stören …")}));
        QVERIFY(!form.findChild<QAction*>("GleichgewichtStoeren1")
                     ->isEnabled()); // no run has ended yet
        QCOMPARE(texts(form.findChild<QMenu*>("Setup1")),
                 QStringList({"Grundeinstellungen", "&Vergrößerung"}));
        QCOMPARE(texts(form.findChild<QMenu*>("Info1")),
                 QStringList({"Hilfe", "Programminformation"}));
        // Every action of these menus, separators included, must have an empty key sequence, with
        // F1 on Hilfe1 as the one exception. That includes "Vollbild\tF11" in the magnification
        // submenu: F11 is part of its caption, not its shortcut, so the key press tested in
        // tst_zoom.cpp does not come from the action's shortcut.
        for (QMenu* menu :
             {form.findChild<QMenu*>("Datei1"), form.findChild<QMenu*>("Auswahl1"),
              form.findChild<QMenu*>("Setup1"), form.findChild<QMenu*>("Vergroesserung1"),
              form.findChild<QMenu*>("Info1")})
            for (QAction* action : menu->actions())
                QCOMPARE(action->shortcut(), action == form.findChild<QAction*>("Hilfe1")
                                                 ? QKeySequence(Qt::Key_F1)
                                                 : QKeySequence());
    }

    void windowFontFollowsTheValueTable() {
        // Filling the value table sets the window's own font to 6 points; the
        // page tabs and the run buttons follow, the page with its own font and
        // the menu do not.
        BoxLog log;
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        QCOMPARE(form.font().pointSize(), 6);
        // The tab bar is checked separately from the window because a font set on the tab bar
        // itself would stop it from inheriting the 6 points.
        QCOMPARE(
            form.findChild<lumtaris::PageControl*>("PageControl1")->tabBar()->font().pointSize(),
            6);
        QCOMPARE(form.findChild<QPushButton*>("Handschaltung_Bt")->font().pointSize(), 6);
        // The page's font is set in pixels, for which pointSize() would give -1; hence the
        // different unit in this line.
        QCOMPARE(form.findChild<lumtaris::GrunddatenPage*>("TabSheet1")->font().pixelSize(), 17);
        // The menu's font size comes from the platform, so only its difference from 6 can be
        // tested.
        QVERIFY(form.menuBar()->font().pointSize() != 6);
    }

    void diagramOfTheStartIsDrawnWhenFirstNeeded() {
        // The start leaves the hidden diagram undrawn; showing its page draws
        // it as a drawing at once would have come out.
        BoxLog log;
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        // A separate drawing made from the same state and options serves as the expected picture,
        // which avoids a stored image that would depend on the fonts of the machine.
        Diagram reference;
        reference.DrawDiagram(form.State(), form.Options());
        // Guards the comparison below: if drawing left the picture as it is in a new Diagram, an
        // undrawn page would match the reference as well.
        QVERIFY(reference.Image1() != Diagram().Image1());
        form.findChild<QAction*>("DiagrammTabelle1")->trigger();
        QCOMPARE(form.findChild<lumtaris::DiagramPage*>("TabSheet3")->Image1->picture(),
                 reference.Image1());
    }

    // The window starts on page 0, so the commands run in the order 1, 2, 0. That way each of them
    // has to change the page, the one for page 0 included.
    void pageCommandsShowTheirPages() {
        BoxLog log;
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        form.findChild<QAction*>("LumtarisSimulation1")->trigger();
        QCOMPARE(form.findChild<lumtaris::PageControl*>("PageControl1")->currentIndex(), 1);
        form.findChild<QAction*>("DiagrammTabelle1")->trigger();
        QCOMPARE(form.findChild<lumtaris::PageControl*>("PageControl1")->currentIndex(), 2);
        form.findChild<QAction*>("Grunddateneingabe1")->trigger();
        QCOMPARE(form.findChild<lumtaris::PageControl*>("PageControl1")->currentIndex(), 0);
        // Returning to the input page also moves the focus to the single-step button.
        QCOMPARE(QApplication::focusWidget(), form.findChild<QPushButton*>("Handschaltung_Bt"));
    }

    void menuCommandsShowTheirWindowsModally() {
        BoxLog log;
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        // Written by the handler while a window is open and read after the action returns. It is
        // captured by reference, so it has to live as long as the handlers do.
        QWidget* shown = nullptr;
        const auto closeNext = [&shown] {
            // Registered before the action is triggered, since a modal window holds up the code
            // after trigger() until it closes. Each window type is closed by its own command; a
            // further type needs its own branch here.
            WhenModalOpens([&shown](QWidget* modal) {
                shown = modal;
                if (auto* viewer = qobject_cast<TForm6*>(modal))
                    viewer->Abbruch_BtClick();
                else if (auto* info = qobject_cast<TForm3*>(modal))
                    info->BitBtn1Click();
                else if (auto* setup = qobject_cast<TForm2*>(modal))
                    setup->SetupAbbrechen_btClick();
            });
        };
        closeNext();
        form.findChild<QAction*>("BMP_Betrachter")->trigger();
        // `shown` is not reset between the steps. A pointer left over from the step before still
        // fails the comparison, because each step expects a different window.
        QCOMPARE(shown, windows->Form6.get());
        closeNext();
        form.findChild<QAction*>("Programminformation1")->trigger();
        QCOMPARE(shown, windows->Form3.get());
        closeNext();
        // Despite the similar name, this action opens the setup dialog; Grunddateneingabe1 is the
        // one that shows the input page.
        form.findChild<QAction*>("GrunddatenEingabe2")->trigger();
        QCOMPARE(shown, windows->Form2.get());
        QVERIFY(log.boxes.isEmpty());
    }

    void equilibriumConstantOptionOfTheSetupDialog() {
        BoxLog log;
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        // The argument says whether the parameter set is chosen too, not whether the option is on.
        // The check box is clicked in both cases, so every call flips it: the first turns the
        // option on, the second off.
        const auto setOption = [&](bool parameterSet) {
            WhenModalOpens([&windows, parameterSet](QWidget*) {
                // Read inside the handler, because the dialog is created when it is first needed
                // and the pointer may still be null before that.
                TForm2* setup = windows->Form2.get();
                QTest::mouseClick(setup->GGKonstante_Cb, Qt::LeftButton);
                if (parameterSet)
                    QTest::mouseClick(setup->Typ5_Rb, Qt::LeftButton);
                QTest::mouseClick(setup->SetupOk_Bt, Qt::LeftButton);
            });
            form.findChild<QAction*>("GrunddatenEingabe2")->trigger();
        };
        // "divergierend": 800 ml settle at 752,94 and 47,06 ml; its run reaches
        // 752,89 ml, so the y range is 800 ml and the lines lie at y = 54 and 406.
        setOption(true);
        QVERIFY(form.Options().GGKonstante);
        auto* q = form.findChild<lumtaris::GrunddatenPage*>("TabSheet1")
                      ->findChild<QLabel*>(QStringLiteral("Q_Lb"));
        auto* k = form.findChild<lumtaris::GrunddatenPage*>("TabSheet1")
                      ->findChild<QLabel*>(QStringLiteral("K_Lb"));
        // isVisible() is true only if the parents are visible as well, so this also relies on the
        // input page being the current one.
        QVERIFY(q && k && q->isVisible());
        // The chosen set has the volumes 500 and 300, and 300 / 500 = 0,600.
        QCOMPARE(q->text(), QStringLiteral("Q = V2 / V1 = 0,600"));
        // Matches the settled volumes named above: 47,06 / 752,94 = 0,0625.
        QCOMPARE(k->text(), QStringLiteral("K = 0,0625"));
        const QImage& diagram = form.DiagramDrawing().Image1();
        // The two lines are 752,94 - 47,06 = 705,88 ml and 406 - 54 = 352 pixels apart, about half
        // a pixel per ml. Another y range would move both rows.
        QCOMPARE(diagram.pixelColor(47, 54), QColor(0, 255, 0));
        QCOMPARE(diagram.pixelColor(47, 406), QColor(255, 0, 0));

        // Chooses no parameter set, so the volumes stay as they are and a line drawn by mistake
        // would lie at y = 54 again.
        setOption(false);
        QVERIFY(!form.Options().GGKonstante);
        QVERIFY(!q->isVisible() && !k->isVisible());
        // Searches the row from x = 47 to 544 instead of one pixel, so that a remainder of the
        // green line is found wherever it lies. The image is fetched anew to see the drawing after
        // the change.
        for (int x = 47; x < 545; ++x)
            QVERIFY(form.DiagramDrawing().Image1().pixelColor(x, 54) != QColor(0, 255, 0));
        QVERIFY(log.boxes.isEmpty());
    }

    void parameterSetOfTheSetupDialog() {
        BoxLog log;
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        WhenModalOpens([&windows](QWidget* modal) {
            TForm2* setup = windows->Form2.get();
            // Inside the lambda a failed comparison leaves only the lambda; the test function
            // itself goes on after the dialog.
            QCOMPARE(modal, setup);
            QTest::mouseClick(setup->Typ5_Rb, Qt::LeftButton);
            QTest::mouseClick(setup->SetupOk_Bt, Qt::LeftButton);
        });
        form.findChild<QAction*>("GrunddatenEingabe2")->trigger();
        QCOMPARE(form.findChild<QLineEdit*>("V1_Me")->text(), QStringLiteral("500"));
        QCOMPARE(form.findChild<QLineEdit*>("V2_Me")->text(), QStringLiteral("300"));
        QCOMPARE(form.findChild<lumtaris::ComboBox*>("RS1_Cb")->Text(), QStringLiteral("5"));
        QCOMPARE(form.findChild<lumtaris::ComboBox*>("RS2_Cb")->Text(), QStringLiteral("20"));
        // The radio button acts as a one-time command: OK copies the set into the inputs, and the
        // button is clear again afterwards, so that a later OK does not overwrite edited values.
        QVERIFY(!windows->Form2->Typ5_Rb->isChecked());
        const SimulationState& s = form.State();
        // Volumes are held a thousandfold in the state, 500 as 500 000, whereas RS1 below is held
        // as entered.
        QCOMPARE(s.V1.toDouble(), 500.0 * 1000.0);
        QCOMPARE(s.V2.toDouble(), 300.0 * 1000.0);
        QCOMPARE(s.RS1.toDouble(), 5.0);
        QVERIFY(s.NeedsInit);
        QCOMPARE(s.StepNo, 0);
        QVERIFY(form.EingabeOk);
        // The file keeps the parameters from before the set until the window
        // closes.
        QVERIFY(ReadSettingsFile().contains("V1=1000"));
        QVERIFY(log.boxes.isEmpty());
    }

    void splashAtTheFirstActivationOnly() {
        BoxLog log;
        // The window is created but not shown, so the test decides when the first activation,
        // which brings up the splash, takes place.
        auto windows = StartProgramWindows({.splash = true, .show = false});
        TForm1& form = *windows->Form1;
        QElapsedTimer clock;
        // Started before show(), so the measured time includes the opening of the window and
        // cannot come out shorter than the splash was visible.
        clock.start();
        form.show();
        QTRY_VERIFY_WITH_TIMEOUT(windows->Form4->isVisible(), 8000);
        // The pages it shows were taken with the start's diagram drawn.
        QVERIFY(form.findChild<lumtaris::DiagramPage*>("TabSheet3")->Image1->picture() !=
                Diagram().Image1());
        QVERIFY(form.findChild<lumtaris::ThreadedTimer*>("ThreadedTimer3")->Enabled());
        QCOMPARE(int(form.findChild<lumtaris::ThreadedTimer*>("ThreadedTimer3")->Interval()), 4000);
        // A hidden splash alone proves little, as it is hidden before its turn too; WasShown()
        // tells the two cases apart.
        QTRY_VERIFY_WITH_TIMEOUT(windows->Form4->WasShown() && !windows->Form4->isVisible(), 8000);
        // The timer runs for 4000 ms; 100 ms are allowed for inaccurate timing. An early end fails
        // here, a late one at the 8000 ms limit above.
        QVERIFY(clock.elapsed() >= 3900);
        QVERIFY(!form.findChild<lumtaris::ThreadedTimer*>("ThreadedTimer3")->Enabled());
        QTRY_VERIFY(form.isActiveWindow());
        // A box closing activates the window again: no second splash.
        log.answer = nullptr;
        // Removes the recording put in place by BoxLog, so that a real box opens. Only a real
        // window takes the activation away from the main window and gives it back on closing.
        MessageBoxSeam::clear();
        RealBoxes boxes;
        form.findChild<QLineEdit*>("V1_Me")->setText(QStringLiteral("x"));
        // Lets the event loop deliver the activation that follows the closing of the box; a second
        // splash would come up in this time.
        QTest::qWait(100);
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY(!windows->Form4->isVisible());
    }

    void closingWritesTheParameters() {
        // A file with a single key that the close has to preserve while it adds the parameters.
        WriteSettingsFile("[Setup]\r\nGitter=0\r\n");
        BoxLog log;
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        QVERIFY(form.close());
        QVERIFY(log.boxes.isEmpty());
        const QByteArray file = ReadSettingsFile();
        for (const char* line : {"Timer=350", "RS1=50", "RS2=45", "V1=1000", "V2=0", "Gitter=0"})
            QVERIFY2(file.contains(line), line);
        // The close does not add Animation to a file that lacked it, so its default is not turned
        // into a stored choice.
        QVERIFY(!file.contains("Animation"));
    }

    void closingWithAnEmptyVolumeKeepsTheWindowOpen() {
        BoxLog log;
        // No is the answer to the question whether to end the program all the same, so the close
        // has to be called off.
        log.answer = [](const BoxRequest&) { return QMessageBox::No; };
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        form.findChild<QLineEdit*>("V1_Me")->clear();
        // Emptying the field may raise a box of its own; dropping what was recorded so far makes
        // the count below speak for the close alone.
        log.boxes.clear();
        QVERIFY(!form.close());
        QVERIFY(form.isVisible());
        QCOMPARE(log.boxes.size(), 1);
        QCOMPARE(log.boxes[0].kind, BoxKind::ErrorQuestion);
        // The quotation marks at the start enclose the rejected input, which is empty here.
        QCOMPARE(log.boxes[0].text, QStringLiteral("'' ist kein gültiger Integerwert\n\n"
                                                   "Einstellungen konnten nicht gespeichert "
                                                   "werden. Lumtaris trotzdem beenden?"));
        // Nothing of the close is written.
        QVERIFY(!QFile::exists(SettingsFilePath()));
        // The program goes on: with a valid text the window closes.
        form.findChild<QLineEdit*>("V1_Me")->setText(QStringLiteral("1000"));
        // The answer is still No, so a repeated question would keep the window open; success means
        // that the parameters could be saved.
        QVERIFY(form.close());
    }
};

// Supplies main() with a QApplication and runs the private slots as tests. As the Q_OBJECT class
// is defined in a .cpp file, the .moc include after it is needed for linking.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
