// SPDX-License-Identifier: GPL-3.0-or-later
// The menu "&Setup" -> "&Vergrößerung": the choice is kept in the settings
// file at once; "&Ja" ends this run the way a close does and starts the
// program anew, "&Nein" leaves it for the next start. A start whose
// magnification does not fit the screen starts anew at one that does.
#include "MainWindowFixture.h"
#include "platform/DisplayScale.h"

#include <QActionGroup>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcessEnvironment>

#include <sys/stat.h>

using namespace lumtaris;
using namespace lumtaris::testing;

namespace {

// The box texts are compared as a whole, so a change of the program's wording has to be made here
// too.
const QString kQuestion = QStringLiteral(
    "Lumtaris wird dafür neu gestartet. Die Eingaben bleiben erhalten; der Versuch, wie er "
    "gerade steht, und die Liste der beendeten Verläufe („Verläufe vergleichen“) gehen "
    "verloren. Jetzt neu starten?");
// Holds the wanted and the shown percentage with a colon between them: "150:125" is a start that
// was to be at 150 % and is shown at 125 %.
const QString kLoweredVariable = QStringLiteral("LUMTARIS_VERGROESSERUNG_GESENKT");
// Holds one percentage, the magnification of a full-screen start: "200" ends up as QT_SCALE_FACTOR
// "2".
const QString kFullScreenVariable = QStringLiteral("LUMTARIS_VOLLBILD_PROZENT");

// New starts of the program asked for while it lives, each answered with
// `started`.
struct Restarts {
    // One environment for each start asked for, oldest first; the tests read from it what the new
    // process would be told.
    QList<QProcessEnvironment> asked;
    // Read when a start is asked for, not when the starter is set, so a test may change it after
    // construction.
    bool started = true;
    // The starter keeps a pointer to this object, which therefore must stay where it was made: a
    // copy would not receive the calls.
    Restarts() {
        SetProgramStarter([this](const QProcessEnvironment& environment) {
            asked.append(environment);
            return started;
        });
    }
    // An empty starter takes the place of the one that points here. The tests create this object
    // before the windows, so the windows are destroyed first and a start asked for while they go
    // would still be recorded.
    ~Restarts() { SetProgramStarter({}); }
};

// The special entries are found by the same number: 0 is the screen's own magnification,
// kScaleFullScreen is full screen. An entry without data would count as 0 too. The callers use the
// result unchecked, so a percentage that is not in the menu would end in a null pointer.
QAction* ScaleItem(TForm1& form, int percent) {
    for (QAction* item : form.VergroesserungItems)
        if (item->data().toInt() == percent)
            return item;
    return nullptr;
}

} // namespace

// All tests run in one process and share the settings file, the environment and the scale that
// PrepareDisplayScale() works out from the two. A test plays a new start by changing file or
// variables and calling PrepareDisplayScale() again.
class TestZoom : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { PrepareApplication(*qApp); }
    // Needed for the first test above all, as no cleanup() has run before it.
    void init() { RemoveSettingsFile(); }
    void cleanup() {
        // Back to a start at the screen's own magnification for the next test.
        RemoveSettingsFile();
        // Variables last as long as the process: a "150:125" left behind would turn the next
        // test's start into a lowered one.
        qunsetenv(qPrintable(kLoweredVariable));
        qunsetenv(qPrintable(kFullScreenVariable));
        // Has to come last, because it works from the file and the variables removed above.
        PrepareDisplayScale();
    }

    // Goes by the menu itself, so the order of the entries counts as well as their captions.
    void radioItemsOfTheSubmenu() {
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        QStringList captions;
        for (QAction* item : form.findChild<QMenu*>("Vergroesserung1")->actions()) {
            captions << item->text();
            QVERIFY(item->isCheckable());
            QCOMPARE(item->actionGroup()->isExclusive(), true);
        }
        // The tab in "Vollbild\tF11" parts the caption from the key that the menu shows beside it.
        QCOMPARE(captions, QStringList({"100 %", "125 %", "150 %", "200 %", "Vollbild\tF11",
                                        "Automatisch (Bildschirm)"}));
        // Holds on a screen of at least 1600 x 1200, which 200 % needs; scalesTooLargeAreGreyed()
        // covers a smaller one.
        for (QAction* item : form.VergroesserungItems)
            QVERIFY(item->isEnabled());
        // No file: the screen's own magnification.
        QVERIFY(ScaleItem(form, 0)->isChecked());
    }

    // The file has to be written before StartProgram(), since the mark is set from it at the
    // start.
    void choiceFromTheFileIsChecked() {
        WriteSettingsFile("[Anzeige]\r\nVergroesserung=150\r\n");
        auto windows = StartProgram();
        QVERIFY(ScaleItem(*windows->Form1, 150)->isChecked());
        QVERIFY(!ScaleItem(*windows->Form1, 0)->isChecked());
    }

    void neinKeepsTheChoiceForTheNextStart() {
        Restarts restarts;
        BoxLog log;
        log.answer = [](const BoxRequest&) { return QMessageBox::No; };
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        // The box is answered by the log instead of being shown, so trigger() returns with the
        // question asked, answered and acted on, and the checks can follow at once.
        ScaleItem(form, 150)->trigger();
        QCOMPARE(log.texts(), QStringList{kQuestion});
        QCOMPARE(log.boxes[0].kind, BoxKind::Confirmation);
        // The choice is stored whatever the answer is; "&Nein" only leaves out the close and the
        // new start.
        QVERIFY(ReadSettingsFile().contains("[Anzeige]\r\nVergroesserung=150"));
        QVERIFY(restarts.asked.isEmpty());
        QVERIFY(form.isVisible());
        QVERIFY(ScaleItem(form, 150)->isChecked());
    }

    void jaClosesAndStartsAnew() {
        Restarts restarts;
        BoxLog log;
        log.answer = [](const BoxRequest&) { return QMessageBox::Yes; };
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        // The 700 stands only in the input field; found in the file later, it can only have come
        // from the close.
        form.findChild<QLineEdit*>("V1_Me")->setText(QStringLiteral("700"));
        ScaleItem(form, 200)->trigger();
        QCOMPARE(log.texts(), QStringList{kQuestion});
        QCOMPARE(restarts.asked.size(), 1);
        QVERIFY(!form.isVisible());
        // The close has written the parameters before the new start reads them.
        const QByteArray file = ReadSettingsFile();
        QVERIFY(file.contains("Vergroesserung=200"));
        QVERIFY(file.contains("V1=700"));
        // A magnification picked in the menu is no lowered one. With the variable set, the new
        // start would tell the user that his choice did not fit.
        QVERIFY(!restarts.asked[0].contains(QStringLiteral("LUMTARIS_VERGROESSERUNG_GESENKT")));
    }

    // Two boxes are expected in this order: the question, then the notice that the start failed.
    void failedNewStartKeepsTheWindow() {
        Restarts restarts;
        restarts.started = false;
        BoxLog log;
        // The question needs Yes to reach the start at all; the notice that follows has only to be
        // acknowledged.
        log.answer = [](const BoxRequest& box) {
            return box.kind == BoxKind::Confirmation ? QMessageBox::Yes : QMessageBox::Ok;
        };
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        ScaleItem(form, 125)->trigger();
        QCOMPARE(log.texts(),
                 QStringList({kQuestion, QStringLiteral("Lumtaris konnte nicht neu gestartet "
                                                        "werden. Die Vergrößerung gilt beim "
                                                        "nächsten Start.")}));
        QVERIFY(form.isVisible());
        // A later close is a plain close again.
        form.close();
        // Still the one start from before: the failed attempt must not leave a wish to start anew
        // that the next close would carry out.
        QCOMPARE(restarts.asked.size(), 1);
        QVERIFY(!form.isVisible());
    }

    // The chosen entry is the one already in force, so there is nothing to start anew for, yet the
    // choice is written to the file all the same.
    void theShownScaleAsksNothing() {
        Restarts restarts;
        BoxLog log;
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        ScaleItem(form, 0)->trigger();
        QVERIFY(log.boxes.isEmpty());
        QVERIFY(restarts.asked.isEmpty());
        QVERIFY(ReadSettingsFile().contains("Vergroesserung=0"));
    }

    void refusedWriteAsksNothing() {
        Restarts restarts;
        BoxLog log;
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        // Something takes the file's place.
        RemoveSettingsFile();
        // A folder at the file's path makes the write fail.
        QVERIFY(QDir().mkpath(SettingsFilePath()));
        ScaleItem(form, 150)->trigger();
        QCOMPARE(
            log.texts(),
            QStringList{QStringLiteral("Kann nicht nach %1 schreiben").arg(SettingsFilePath())});
        // The mark goes back to what is in force, since 150 % was not stored and would not come at
        // the next start.
        QVERIFY(ScaleItem(form, 0)->isChecked());
        QVERIFY(restarts.asked.isEmpty());
        // rmdir() removes only an empty folder, so this also shows that nothing was written into
        // it.
        QVERIFY(QDir().rmdir(SettingsFilePath()));
    }

    // A start lowered from 150 to 125 % keeps what it showed: the next start
    // neither starts anew nor asks again.
    void loweredStartKeepsWhatItShowed() {
        Restarts restarts;
        BoxLog log;
        WriteSettingsFile("[Anzeige]\r\nVergroesserung=150\r\n");
        // Plays the process that an unfitting start at 150 % has started in its place.
        qputenv(qPrintable(kLoweredVariable), "150:125");
        PrepareDisplayScale();
        QCOMPARE(StartedScale(), 125);
        // False means that this start carries on. The call has given the notice and stored the 125
        // % on the way.
        QVERIFY(!RestartAtFittingScale());
        QCOMPARE(log.texts(),
                 QStringList{QStringLiteral(
                     "Mit 150 % Vergrößerung passt Lumtaris nicht auf diesen Bildschirm; es wird "
                     "mit 125 % gezeigt und startet von nun an so. Eine andere Vergrößerung ist "
                     "unter „Setup“ → „Vergrößerung“ zu wählen.")});
        QVERIFY(ReadSettingsFile().contains("[Anzeige]\r\nVergroesserung=125"));

        // A second start, now with 125 % in the file: the factor is 125 / 100 = 1.25 and no notice
        // comes again.
        log.boxes.clear();
        PrepareDisplayScale();
        QCOMPARE(StartedScale(), 125);
        QCOMPARE(qgetenv("QT_SCALE_FACTOR"), QByteArray("1.25"));
        QVERIFY(!RestartAtFittingScale());
        QVERIFY(log.boxes.isEmpty());
        QVERIFY(restarts.asked.isEmpty());
    }

    // A lowered start whose magnification cannot be kept says so and why,
    // rather than that it starts so from now on.
    void loweredStartThatCannotKeepItSaysSo_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("reason");
        const QString path = SettingsFilePath();
        // arg() fills in every %1 of the text, so the path stands both in the first line and
        // before ".lock".
        QTest::addRow("lock file is a FIFO")
            << "fifo lock"
            << QStringLiteral("Kann nicht nach %1 schreiben\n\nDie Sperrdatei %1.lock ist eine "
                              "FIFO, keine Datei. Läuft kein anderes Lumtaris, darf sie gelöscht "
                              "werden.")
                   .arg(path);
        QTest::addRow("settings file is read-only")
            << "read-only" << QStringLiteral("Kann nicht nach %1 schreiben").arg(path);
    }

    // The write fails either at the lock or at the file itself. The message begins the same in
    // both cases and ends with the reason that the write gave.
    void loweredStartThatCannotKeepItSaysSo() {
        QFETCH(QString, how);
        QFETCH(QString, reason);
        Restarts restarts;
        BoxLog log;
        const QByteArray before = "[Anzeige]\r\nVergroesserung=200\r\n";
        WriteSettingsFile(before);
        const QString lock = SettingsFilePath() + QStringLiteral(".lock");
        if (how == "fifo lock")
            QCOMPARE(::mkfifo(QFile::encodeName(lock), 0600), 0);
        else
            QVERIFY(QFile::setPermissions(SettingsFilePath(), QFile::ReadOwner));
        qputenv(qPrintable(kLoweredVariable), "200:125");
        PrepareDisplayScale();
        QCOMPARE(StartedScale(), 125);
        QVERIFY(!RestartAtFittingScale());
        QCOMPARE(log.texts(),
                 QStringList{QStringLiteral("Mit 200 % Vergrößerung passt Lumtaris nicht auf "
                                            "diesen Bildschirm; es wird mit 125 % gezeigt. "
                                            "Gespeichert werden konnte das nicht: Der nächste "
                                            "Start beginnt wieder mit 200 %.\n\n") +
                             reason});
        // The file still says 200, which is what the message announces for the next start.
        QCOMPARE(ReadSettingsFile(), before);
        QVERIFY(restarts.asked.isEmpty());
        // Both hindrances are taken away in either row; remove() merely returns false where no
        // lock was made.
        QFile::remove(lock);
        QFile::setPermissions(SettingsFilePath(), QFile::ReadOwner | QFile::WriteOwner);
    }

    // "Vollbild" in the file: the start at 100 % measures the screen
    // (1920 x 1200: 200 %) and starts anew there, full screen; that start
    // carries on.
    void fullScreenStartsAtTheLargestFittingScale() {
        Restarts restarts;
        BoxLog log;
        WriteSettingsFile("[Anzeige]\r\nVergroesserung=1\r\n");
        PrepareDisplayScale();
        QVERIFY(StartedFullScreen());
        // The 1 in the file is the mark for full screen and no percentage. The fitting scale is
        // known only once the screen has been measured, hence the plain factor first.
        QCOMPARE(qgetenv("QT_SCALE_FACTOR"), QByteArray("1"));
        QVERIFY(RestartAtFittingScale());
        QCOMPARE(restarts.asked.size(), 1);
        // 200 % needs 1600 x 1200, and the screen's height of 1200 allows no more.
        QCOMPARE(restarts.asked[0].value(kFullScreenVariable), QStringLiteral("200"));

        // Does by hand what the new process would find in its environment.
        qputenv(qPrintable(kFullScreenVariable), "200");
        PrepareDisplayScale();
        QVERIFY(StartedFullScreen());
        QCOMPARE(qgetenv("QT_SCALE_FACTOR"), QByteArray("2"));
        // PassThrough keeps Qt from rounding a fractional factor to a whole one.
        QCOMPARE(qgetenv("QT_SCALE_FACTOR_ROUNDING_POLICY"), QByteArray("PassThrough"));
        // The variable tells this start that the measuring is done; without that, each start would
        // ask for another one.
        QVERIFY(!RestartAtFittingScale());
        QCOMPARE(restarts.asked.size(), 1);
        QVERIFY(log.boxes.isEmpty());
    }

    // F11 asks the restart question and starts anew full screen, with the
    // magnification found here; F11 in full screen goes back to the
    // screen's own.
    void f11SwitchesToFullScreenAndBack() {
        // The block ends the first program before the second one starts with the changed
        // environment.
        Restarts restarts;
        BoxLog log;
        log.answer = [](const BoxRequest&) { return QMessageBox::Yes; };
        {
            auto windows = StartProgram();
            TForm1& form = *windows->Form1;
            QTest::keyClick(&form, Qt::Key_F11);
            QCOMPARE(log.texts(), QStringList{kQuestion});
            QCOMPARE(restarts.asked.size(), 1);
            QCOMPARE(restarts.asked[0].value(kFullScreenVariable), QStringLiteral("200"));
            QVERIFY(ReadSettingsFile().contains("Vergroesserung=1"));
        }
        qputenv(qPrintable(kFullScreenVariable), "200");
        PrepareDisplayScale();
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        QVERIFY(ScaleItem(form, kScaleFullScreen)->isChecked());
        QTest::keyClick(&form, Qt::Key_F11);
        QCOMPARE(restarts.asked.size(), 2);
        // This process has the variable set by the qputenv() above, so the program must take it
        // out of the environment it hands on, or the new start would be full screen again.
        QVERIFY(!restarts.asked[1].contains(kFullScreenVariable));
        QVERIFY(ReadSettingsFile().contains("Vergroesserung=0"));
    }

    // Run on its own on a 1024 x 768 screen (see CMakeLists.txt).
    void scalesTooLargeAreGreyed() {
        if (ScreenDevicePixels() != QSize(1024, 768))
            QSKIP("needs a 1024 x 768 screen");
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        QStringList greyed;
        for (QAction* item : form.VergroesserungItems)
            if (!item->isEnabled())
                greyed << item->text();
        // The sizes are 800 x 600 times the magnification: 1.5 gives 1200 x 900, 2 gives 1600 x
        // 1200, both wider than 1024.
        QCOMPARE(greyed, QStringList({"150 % (braucht einen Bildschirm von 1200 × 900)",
                                      "200 % (braucht einen Bildschirm von 1600 × 1200)"}));
        // 125 % needs 1000 x 750, which 1024 x 768 just holds.
        QVERIFY(ScaleItem(form, 125)->isEnabled() &&
                ScaleItem(form, kScaleFullScreen)->isEnabled());
    }

    // Run on its own on a 1024 x 768 screen at 200 % (see CMakeLists.txt).
    void startThatDoesNotFitStartsLower() {
        // Qt takes the factor when the application is created, so it has to be set before this
        // program runs and cannot be set here.
        if (ShownScalePercent() != 200)
            QSKIP("needs QT_SCALE_FACTOR=2 on a 1024 x 768 screen");
        Restarts restarts;
        QVERIFY(RestartAtFittingScale());
        QCOMPARE(restarts.asked.size(), 1);
        // Of the menu's steps, 150 % would need 1200 x 900, so 125 % with 1000 x 750 is the
        // largest that fits.
        QCOMPARE(restarts.asked[0].value(QStringLiteral("LUMTARIS_VERGROESSERUNG_GESENKT")),
                 QStringLiteral("200:125"));
    }
};

// Creates the QApplication before the first test, so a QT_SCALE_FACTOR changed by a test alters
// the variable but not the windows of this process.
QTEST_MAIN(TestZoom)
#include "tst_zoom.moc"
