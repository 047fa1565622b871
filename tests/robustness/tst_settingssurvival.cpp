// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file through the whole program: damaged files start it with
// the defaults for what cannot be read and keep everything else on the next
// write, hand-edited extremes start, run to equilibrium and draw, a write
// killed before its rename leaves the old file whole, and a refused write
// shows its error and loses nothing.
#include "dialogs/Dialog_U.h"
#include "mainwindow/DiagramPage.h"
#include "platform/ComboBox.h"
#include "platform/IniFile.h"
#include "platform/PageControl.h"
#include "platform/ThreadedTimer.h"
#include "tests/mainwindow/MainWindowFixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>

#include <cmath>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace lumtaris;
using namespace lumtaris::testing;

namespace {

// Drives the program's windows inside the test process on a settings file prepared beforehand,
// closes them and compares what the close left on disk. SetupValues and MissingLine share the
// check of a written file: one reads the five values a close writes, the other confirms that the
// remaining lines survive. RunAutomaticallyToTheEnd takes the place of the event loop by calling
// the timer handlers itself. The executable has a second role: when this variable is set, main
// runs CloseUnderFileSizeLimit instead of the tests, so a process can be killed in mid-write while
// the test that started it lives on.
constexpr const char* kChildVariable = "LUMTARIS_TEST_CLOSE_UNDER_FILE_LIMIT";

// 64 KiB of bytes of every value, the same on every run.
QByteArray BinaryBytes() {
    // The fixed seed repeats the sequence, so a failure can be reproduced. The bound is exclusive:
    // values run from 0 to 255.
    QRandomGenerator random(7);
    QByteArray bytes(64 * 1024, '\0');
    for (char& c : bytes)
        c = char(random.bounded(256));
    return bytes;
}

// Splits with the program's own parser, so both sides of a comparison are cut into lines by the
// same rule.
QStringList Lines(const QByteArray& bytes) {
    return IniDocument::Parse(bytes).lines();
}

// Compares the trimmed text before the first '=' without regard to case, so "timer = 5" matches
// Timer. The section plays no part: V1=5 under [Andere] counts as well.
bool IsWrittenKey(const QString& line) {
    const QString key = line.section(u'=', 0, 0).trimmed();
    for (const char* written : {"Timer", "RS1", "RS2", "V1", "V2"})
        if (key.compare(QLatin1String(written), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Every line of `before` except the keys the close writes is still there,
// in its order.
QString MissingLine(const QByteArray& before, const QByteArray& after) {
    const QStringList kept = Lines(after);
    qsizetype at = 0;
    for (const QString& line : Lines(before)) {
        if (IsWrittenKey(line))
            continue;
        // The search resumes behind the previous match, which enforces order and counts
        // duplicates. With A, B, A before and A, B after, the second A is looked for from index 2
        // and reported missing.
        at = kept.indexOf(line, at);
        // Cut short because a line may be 6 MiB long and the result ends up in the failure
        // message.
        if (at < 0)
            return line.left(60);
        ++at;
    }
    return {};
}

// The order Timer, RS1, RS2, V1, V2 is what the expected lists in the tests rely on. A key that is
// absent gives "-", which keeps it apart from one with an empty value.
QStringList SetupValues(const QByteArray& bytes) {
    const IniDocument doc = IniDocument::Parse(bytes);
    QStringList values;
    for (const char* key : {"Timer", "RS1", "RS2", "V1", "V2"})
        values << doc.Value(u"Setup", QString::fromLatin1(key)).value_or(QStringLiteral("-"));
    return values;
}

// 32 bytes stand for the whole content, so a mismatch prints as a short value whatever the size of
// the file.
QByteArray Digest(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// The offscreen platform leaves no window active when a dialog has closed.
void Reactivate(TForm1& form) {
    form.activateWindow();
    // A failing QVERIFY returns from this helper only. The calling test carries on, already marked
    // as failed.
    QVERIFY(QTest::qWaitForWindowActive(&form));
}

// "Automatik", "NEU STARTEN", then the ticks of both timers delivered at
// once until the run has ended and its last animation has played.
void RunAutomaticallyToTheEnd(TForm1& form) {
    // Has to exist before the click below, which brings up the dialog it answers.
    ModalWatch neu([](QWidget* modal) {
        auto* dialog = qobject_cast<TForm5*>(modal);
        QVERIFY(dialog);
        QTest::mouseClick(dialog->Neu_Bt, Qt::LeftButton);
    });
    QTest::mouseClick(form.findChild<QPushButton*>("Automatik_Bt"), Qt::LeftButton);
    QVERIFY(form.findChild<lumtaris::ThreadedTimer*>("ThreadedTimer1")->Enabled());
    // An upper bound, so that a run that never finishes fails instead of hanging: 10 planned steps
    // allow 33 ticks.
    const int ticks = 3 * form.State().PlannedSteps + 3;
    for (int tick = 0;
         tick < ticks && form.findChild<lumtaris::ThreadedTimer*>("ThreadedTimer1")->Enabled();
         ++tick) {
        form.ThreadedTimer1Timer();
        // Plays the animation a tick has started to its end before the next tick is given. The
        // frame limit bounds this loop in the same way.
        for (int frame = 0;
             frame < 10000 && form.findChild<lumtaris::ThreadedTimer*>("ThreadedTimer2")->Enabled();
             ++frame)
            form.ThreadedTimer2Timer();
    }
    // Tells a finished run from loops that merely reached their limits, since in that case a timer
    // would still be enabled.
    QVERIFY(!form.findChild<lumtaris::ThreadedTimer*>("ThreadedTimer1")->Enabled());
    QVERIFY(!form.findChild<lumtaris::ThreadedTimer*>("ThreadedTimer2")->Enabled());
    QVERIFY(form.State().NeedsInit && form.State().Continuable);
}

// What a user sees of a start and a run to equilibrium: the four inputs, the
// readouts of the first page, every cell of the table and the diagram.
struct SeenRun {
    QStringList texts;
    QImage diagram;
};

// Collects the texts in a fixed order so that two runs compare item by item: nine before the run,
// the same nine after it, then three for each table row from 1 on. A RowCount of 17 gives 18 + 48
// = 66 entries.
SeenRun StartAndRun() {
    SeenRun seen;
    auto windows = StartProgram();
    TForm1& form = *windows->Form1;
    const auto shownTexts = [&] {
        for (const char* name : {"V1_Me", "V2_Me"})
            seen.texts << form.findChild<QLineEdit*>(QLatin1String(name))->text();
        for (const char* name : {"RS1_Cb", "RS2_Cb"})
            seen.texts << form.findChild<ComboBox*>(QLatin1String(name))->Text();
        for (const char* name : {"V1_Lb", "V2_Lb", "S1_Lb", "S2_Lb", "GGbei_Lb"})
            seen.texts << form.findChild<QLabel*>(QLatin1String(name))->text();
    };
    shownTexts();
    RunAutomaticallyToTheEnd(form);
    shownTexts();
    const ValueTable& table = form.findChild<DiagramPage*>(QStringLiteral("TabSheet3"))->Table();
    for (int row = 1; row < table.RowCount(); ++row)
        for (int grid = 1; grid <= 3; ++grid)
            seen.texts << table.Cell(grid, row);
    // grab renders the widget itself, so the page holding it need not be the current one.
    seen.diagram = form.findChild<QWidget*>(QStringLiteral("Image1"))->grab().toImage();
    form.close();
    return seen;
}

// The child: the program started, V1 changed, and its close made to write
// under a file size limit of a few bytes, at which the kernel ends the
// process in the middle of writing the temporary file.
int CloseUnderFileSizeLimit() {
    // The child never enters QTest::qExec, so initTestCase does not do this for it.
    PrepareApplication(*qApp);
    // Answers every message box at once, as nobody is there to do so and the child would otherwise
    // wait until the parent's timeout.
    MessageBoxSeam::setResponder([](const BoxRequest&) { return QMessageBox::Ok; });
    auto windows = StartProgram();
    TForm1& form = *windows->Form1;
    // Differs from the 600 in the parent's file, so a write that did get through would show in the
    // comparison there.
    form.findChild<QLineEdit*>("V1_Me")->setText(QStringLiteral("500"));
    // Death by SIGXFSZ normally dumps core; a limit of zero keeps that file from being written.
    rlimit core{0, 0};
    setrlimit(RLIMIT_CORE, &core);
    // An ignored signal is inherited through exec. The write would then fail with an error instead
    // of ending the process, so the default action is put back.
    std::signal(SIGXFSZ, SIG_DFL);
    rlimit size{};
    // Read first so that the hard limit stays as it is and only the soft one is lowered.
    getrlimit(RLIMIT_FSIZE, &size);
    size.rlim_cur = 16;
    // Set only now because the limit holds for every file the process writes, including those
    // written during the start.
    setrlimit(RLIMIT_FSIZE, &size);
    form.close();
    // A normal exit, which the parent tells apart from the expected death by signal.
    return 3; // the write was not interrupted
}

} // namespace

class TestSettingsSurvival : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { PrepareApplication(*qApp); }
    // Qt Test calls init and cleanup around every data row, not just every test function, so no
    // row inherits the file of another.
    void init() { RemoveSettingsFile(); }
    void cleanup() {
        // One test puts a folder at this path. Where there is none, removeRecursively does nothing
        // and the next call removes the file.
        QDir(SettingsFilePath()).removeRecursively();
        RemoveSettingsFile();
    }

    void damagedFileStartsWithDefaultsAndIsKept_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("inputs"); // V1, V2, RS1, RS2, caption of Automatik_Bt
        const QStringList defaults{"1000", "0", "50", "45", "Automatik alle 350 ms"};
        QTest::addRow("garbage") << QByteArray("Dies ist keine Einstellungsdatei.\n]]]=[[[\n"
                                               "=Timer=\n[ Einstellungen\nV1=5\n")
                                 << defaults;
        QTest::addRow("binary bytes") << BinaryBytes() << defaults;
        QTest::addRow("huge line") << QByteArray(6 * 1024 * 1024, 'x') + "\r\n" << defaults;
        // V2 stands before the huge line and RS2 behind it; both must be read, so the long line
        // may not end the parsing.
        QTest::addRow("huge line in the section")
            << QByteArray("[Setup]\r\nV2=300\r\nNotiz=") + QByteArray(6 * 1024 * 1024, '7') +
                   "\r\nRS2=20\r\n"
            << QStringList{"1000", "300", "50", "20", "Automatik alle 350 ms"};
        // Known keys under other section names, one of them merely beginning with "Setup", must
        // not be taken as settings.
        QTest::addRow("no Setup section")
            << QByteArray("[Andere]\r\nV1=5\r\nTimer=9000\r\n[Setup2]\r\nRS1=5\r\n") << defaults;
        // Each unreadable value falls back alone while V2=300 is kept. The caption expects 150 ms;
        // Animation=0 is a setting the other rows do not have.
        QTest::addRow("values that are no numbers")
            << QByteArray("[Setup]\nV1=viel\nV2=300\nRS1=\xff\xfe\nTimer=0x\nAnimation=0\n"
                          "Nachkommastellen=zwei\n")
            << QStringList{"1000", "300", "50", "45", "Automatik alle 150 ms"};
    }

    void damagedFileStartsWithDefaultsAndIsKept() {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, inputs);
        WriteSettingsFile(file);
        BoxLog log;
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        QVERIFY(log.boxes.isEmpty());
        QCOMPARE(QStringList({form.findChild<QLineEdit*>("V1_Me")->text(),
                              form.findChild<QLineEdit*>("V2_Me")->text(),
                              form.findChild<lumtaris::ComboBox*>("RS1_Cb")->Text(),
                              form.findChild<lumtaris::ComboBox*>("RS2_Cb")->Text(),
                              form.findChild<QPushButton*>("Automatik_Bt")->text()}),
                 inputs);
        QVERIFY(form.State().PlannedSteps > 0);

        QVERIFY(form.close());
        QVERIFY(log.boxes.isEmpty());
        const QByteArray written = ReadSettingsFile();
        // The third word of the caption: "Automatik alle 350 ms" gives "350".
        const QString timer = inputs[4].section(u' ', 2, 2);
        // Puts the inputs, listed as V1, V2, RS1, RS2, into the order of SetupValues. Defaults
        // that were never in the file are expected in it after the close.
        QCOMPARE(SetupValues(written),
                 QStringList({timer, inputs[2], inputs[3], inputs[0], inputs[1]}));
        QCOMPARE(MissingLine(file, written), QString());
        // A second start reads what the first one wrote.
        BoxLog again;
        auto second = StartProgram();
        QCOMPARE(second->Form1->findChild<QLineEdit*>("V2_Me")->text(), inputs[1]);
        QVERIFY(again.boxes.isEmpty());
    }

    // A number out of what its input accepts is read as the key's default:
    // the start and the run are those of a file without it.
    void outOfRangeValuesStartAsTheirDefaults_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("sameAs");
        // V2=300 stands on both sides, which shows that only the key out of range falls back and
        // not the whole section.
        QTest::addRow("V1=999999") << QByteArray("V1=999999\r\nV2=300") << QByteArray("V2=300");
        QTest::addRow("V2=1001") << QByteArray("V1=400\r\nV2=1001") << QByteArray("V1=400");
        QTest::addRow("V2=-1") << QByteArray("V2=-1") << QByteArray();
        QTest::addRow("RS1=56, Nachkommastellen=1")
            << QByteArray("RS1=56\r\nNachkommastellen=1") << QByteArray("Nachkommastellen=1");
        QTest::addRow("RS2=4") << QByteArray("RS1=20\r\nRS2=4") << QByteArray("RS1=20");
        // More decimals than the readouts show whole.
        QTest::addRow("Nachkommastellen=7")
            << QByteArray("Nachkommastellen=7\r\nGitter=0") << QByteArray("Gitter=0");
        QTest::addRow("animation timers out of their spinners")
            << QByteArray("Deckel-Flugtimer=0\r\nStechheber-Tauschtimer=51\r\nTimer=20")
            << QByteArray();
    }

    void outOfRangeValuesStartAsTheirDefaults() {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, sameAs);
        BoxLog log;
        WriteSettingsFile("[Setup]\r\n" + sameAs + "\r\n");
        const SeenRun expected = StartAndRun();
        // The close at the end of the first run has written to the settings file, so the file
        // under test is put in place only now.
        WriteSettingsFile("[Setup]\r\n" + file + "\r\n");
        const SeenRun seen = StartAndRun();
        QVERIFY(log.boxes.isEmpty());
        QCOMPARE(seen.texts, expected.texts);
        QVERIFY(seen.diagram == expected.diagram);
    }

    void handEditedExtremesStartRunAndDraw_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addRow("V1=999999") << QByteArray("V1=999999");
        QTest::addRow("RS1=56") << QByteArray("RS1=56");
        QTest::addRow("Nachkommastellen=0") << QByteArray("Nachkommastellen=0");
        QTest::addRow("Timer=9000") << QByteArray("Timer=9000");
        QTest::addRow("all four") << QByteArray("V1=999999\r\nRS1=56\r\nNachkommastellen=0\r\n"
                                                "Timer=9000");
    }

    // Unlike the comparison with defaults above, this does not ask which values were used, only
    // that the run ends with finite, non-negative volumes and that every page can be drawn.
    void handEditedExtremesStartRunAndDraw() {
        QFETCH(QByteArray, file);
        WriteSettingsFile("[Setup]\r\n" + file + "\r\n");
        BoxLog log;
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        QVERIFY(log.boxes.isEmpty());
        RunAutomaticallyToTheEnd(form);
        QVERIFY(log.boxes.isEmpty());
        const SimulationState& s = form.State();
        for (const Real48 volume : {s.V1, s.V2, s.VS1, s.VS2}) {
            QVERIFY(std::isfinite(volume.toDouble()));
            QVERIFY(volume.toDouble() >= 0);
        }
        Reactivate(form);
        for (int page = 0; page < 3; ++page) {
            form.findChild<lumtaris::PageControl*>("PageControl1")->setCurrentIndex(page);
            QVERIFY(!form.grab().isNull());
        }
        QVERIFY(form.close());
    }

    void writeKilledBeforeItsRenameLeavesTheOldFile() {
        // Carries a comment, a key the close does not write and a foreign section, so the later
        // MissingLine check has something to lose in each place.
        const QByteArray old = "; von Hand\r\n[Setup]\r\nTimer=700\r\nRS1=20\r\nRS2=25\r\n"
                               "V1=600\r\nV2=300\r\nAnimation=0\r\n[Andere]\r\nA=1\r\n";
        WriteSettingsFile(old);
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QLatin1String(kChildVariable), QStringLiteral("1"));
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(30000));
        // CrashExit means ended by a signal. Had the close completed, the child would have
        // returned 3 and this would be NormalExit.
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        // Parent and child have to resolve the same settings path for this comparison to mean
        // anything.
        QCOMPARE(ReadSettingsFile(), old);

        // The next start reads the old file; its close replaces it in full,
        // whatever the killed write left beside it.
        BoxLog log;
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        // 600 is the old value; the child had entered 500 before it was killed.
        QCOMPARE(form.findChild<QLineEdit*>("V1_Me")->text(), QStringLiteral("600"));
        form.findChild<QLineEdit*>("V1_Me")->setText(QStringLiteral("500"));
        QVERIFY(form.close());
        QVERIFY(log.boxes.isEmpty());
        const QByteArray written = ReadSettingsFile();
        QCOMPARE(SetupValues(written), QStringList({"700", "20", "25", "500", "300"}));
        QCOMPARE(MissingLine(old, written), QString());
        for (const QString& stray :
             QDir(QFileInfo(SettingsFilePath()).path())
                 .entryList({QStringLiteral("Lumtaris.ini.*")}, QDir::Files | QDir::Hidden))
            QFile::remove(QFileInfo(SettingsFilePath()).dir().filePath(stray));
    }

    void refusedWriteShowsItsErrorAndLosesNothing_data() {
        QTest::addColumn<QString>("how");
        QTest::addRow("settings file is a folder") << "folder";
        QTest::addRow("settings file too big to be read") << "too big";
        // No lock can ever be taken there: the close asks at once.
        QTest::addRow("lock file is a FIFO") << "fifo lock";
    }

    void refusedWriteShowsItsErrorAndLosesNothing() {
        QFETCH(QString, how);
        const bool folder = how == "folder";
        const QString path = SettingsFilePath();
        const QString lock = path + QStringLiteral(".lock");
        QByteArray before;
        if (how == "fifo lock") {
            before = "[Setup]\r\nV1=1000\r\n";
            WriteSettingsFile(before);
            QCOMPARE(::mkfifo(QFile::encodeName(lock), 0600), 0);
        } else if (folder) {
            QVERIFY(QDir().mkpath(path));
            QFile inside(path + QStringLiteral("/Notiz.txt"));
            QVERIFY(inside.open(QIODevice::WriteOnly));
            inside.write("bleibt");
        } else {
            // The dashes alone reach kMaxFileSize and the text around them adds 21 bytes, so the
            // file is just over the limit. Its V1=600 must therefore not appear in the input,
            // which shows the default 1000.
            before = QByteArray("[Setup]\r\nV1=600\r\n; ") +
                     QByteArray(IniFile::kMaxFileSize, '-') + "\r\n";
            WriteSettingsFile(before);
        }
        BoxLog log;
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        QVERIFY(log.boxes.isEmpty());
        QCOMPARE(form.findChild<QLineEdit*>("V1_Me")->text(), QStringLiteral("1000"));
        form.findChild<QLineEdit*>("V1_Me")->setText(QStringLiteral("400"));

        QElapsedTimer clock;
        clock.start();
        // A refused close leaves the window open with its inputs, so the changed V1 can still be
        // saved later.
        QVERIFY(!form.close());
        // Bounds the time the close may spend trying before it asks.
        QVERIFY2(clock.elapsed() < 8000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(form.isVisible());
        QCOMPARE(log.boxes.size(), 1);
        QCOMPARE(log.boxes[0].kind, BoxKind::ErrorQuestion);
        // The lock names itself and what to do about it.
        const QString lockReason =
            how == "fifo lock"
                ? QStringLiteral("\n\nDie Sperrdatei %1 ist eine FIFO, keine Datei. Läuft kein "
                                 "anderes Lumtaris, darf sie gelöscht werden.")
                      .arg(QDir::toNativeSeparators(lock))
                : QString();
        QCOMPARE(
            log.boxes[0].text,
            QStringLiteral("Kann nicht nach %1 schreiben").arg(QDir::toNativeSeparators(path)) +
                lockReason +
                QStringLiteral("\n\nEinstellungen konnten nicht gespeichert werden. "
                               "Lumtaris trotzdem beenden?"));
        QCOMPARE(form.findChild<QLineEdit*>("V1_Me")->text(), QStringLiteral("400"));
        if (how == "fifo lock") {
            QCOMPARE(ReadSettingsFile(), before);
            QVERIFY(QFile::remove(lock));
            QVERIFY(form.close());
            // 400 is the value entered before the refused close; the other four are the defaults.
            QCOMPARE(SetupValues(ReadSettingsFile()), QStringList({"350", "50", "45", "400", "0"}));
        } else if (folder) {
            QVERIFY(QFileInfo(path).isDir());
            QFile inside(path + QStringLiteral("/Notiz.txt"));
            QVERIFY(inside.open(QIODevice::ReadOnly));
            QCOMPARE(inside.readAll(), QByteArray("bleibt"));
            // Once the way is free the same window writes what it holds.
            inside.close();
            QVERIFY(QDir(path).removeRecursively());
            QVERIFY(form.close());
            QCOMPARE(SetupValues(ReadSettingsFile()), QStringList({"350", "50", "45", "400", "0"}));
        } else {
            const QByteArray after = ReadSettingsFile();
            QCOMPARE(after.size(), before.size());
            QCOMPARE(Digest(after), Digest(before));
            // A file that cannot be mended: "&Ja" ends the program anyway.
            log.answer = [](const BoxRequest&) { return QMessageBox::Yes; };
            QVERIFY(form.close());
            // The second close fails to write as the first did and asks again; only the answer
            // differs.
            QCOMPARE(log.boxes.size(), 2);
            QCOMPARE(Digest(ReadSettingsFile()), Digest(before));
        }
    }
};

// Written out instead of QTEST_MAIN because the child must branch off before any test runs. The
// QApplication comes first, as both branches use it.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(kChildVariable))
        return CloseUnderFileSizeLimit();
    TestSettingsSurvival test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_settingssurvival.moc"
