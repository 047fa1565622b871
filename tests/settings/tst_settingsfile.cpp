// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/MessageBox.h"
#include "platform/PlatformError.h"
#include "settings/SettingsFile.h"
#include "tests/common/SettingsTestFiles.h"
#include "texts/Catalog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Checks how settings are read from and written to an INI file, using real files in a temporary
// directory. Tests put bytes at a path, run the readers or writers on it, and compare the returned
// values, the lines on disk or the message of a thrown PlatformError. Functions ending in _data
// supply rows to the test of the same name, and the metatype declarations let ParameterTexts and
// SettingKey travel in those rows. Some tests change process-wide state, namely environment
// variables, the message box responder and the program language, so the lines that reset it are
// part of the test.
Q_DECLARE_METATYPE(lumtaris::ParameterTexts)
Q_DECLARE_METATYPE(lumtaris::SettingKey)

using namespace lumtaris;

namespace {

// The file's key=value lines of section Setup, in file order.
QStringList SetupLines(const QString& path) {
    // Lines come back verbatim, so comparing the list checks spelling, order and values together.
    QStringList lines;
    bool inSetup = false;
    // A separate IniFile object loads the path, so the result does not depend on the object a test
    // wrote through.
    const IniDocument doc = IniFile(path).Load();
    for (const QString& line : doc.lines()) {
        // A header line switches the flag on or off, so V1=7 under [Andere] is not collected. The
        // match is exact, and inside Setup a line without '=' is dropped.
        if (line.startsWith(u'['))
            inSetup = line == QStringLiteral("[Setup]");
        else if (inSetup && line.contains(u'='))
            lines << line;
    }
    return lines;
}

// Turns a thrown PlatformError into its message so that a refusal can be compared as text. An
// empty result stands for an operation that ran through; exceptions of other types pass on to the
// caller.
QString Messages(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const PlatformError& error) {
        return error.message();
    }
    return {};
}

// The order is RS1, RS2, V1, V2, as the expected file in writeParametersLeavesOptions shows:
// RS1=20, RS2=10, V1=1000, V2=0.
const ParameterTexts kTexts{QStringLiteral("20"), QStringLiteral("10"), QStringLiteral("1000"),
                            QStringLiteral("0")};

} // namespace

// Qt Test finds the tests as private slots and runs them in the order of declaration. A slot named
// like a test plus _data is run first to build its table, and init() is not a test itself but runs
// ahead of them.
class TestSettingsFile : public QObject {
    Q_OBJECT
private slots:
    void init();
    void pathIsInTheConfigurationFolder();
    void defaultsWithoutFile();
    void interval_data();
    void interval();
    void handEditedValues_data();
    void handEditedValues();
    void writeParametersLeavesOptions();
    void failingTextRefusesTheWholeOperation_data();
    void failingTextRefusesTheWholeOperation();
    void writeSettingsOrderAndEffects();
    void writeSettingsRefusedHalfWay();
    void capOfAnimationTimers();
    void displayScale_data();
    void displayScale();
    void displayScaleHasItsOwnSection();
    void pathFollowsTheXdgRules_data();
    void pathFollowsTheXdgRules();
    void withoutAFolderSettingsStayInMemory();
    void languageOfTheChoiceAndTheSystem_data();
    void languageOfTheChoiceAndTheSystem();
    void languageReadAtStart_data();
    void languageReadAtStart();

private:
    // One directory serves the whole run and is deleted with the test object, so files left by one
    // test stay until init() removes them.
    QTemporaryDir dir_;
    // Set again by init() to the same name, so tests may write here without cleaning up a plain
    // file.
    QString path_;
};

// Qt Test calls this before each test function and again before each data row, so no row sees the
// file of the row before.
void TestSettingsFile::init() {
    path_ = dir_.filePath(QStringLiteral("Lumtaris.ini"));
    // The result is ignored because a missing file is the normal case. A directory at this path
    // would not be removed, so a test that creates one has to delete it itself.
    QFile::remove(path_);
}

void TestSettingsFile::pathIsInTheConfigurationFolder() {
    // The expected path is built from the environment of the test run, so XDG_CONFIG_HOME must
    // hold an absolute folder there. pathFollowsTheXdgRules covers the other cases.
    QCOMPARE(SettingsFilePath(),
             QString::fromLocal8Bit(qgetenv("XDG_CONFIG_HOME")) + QStringLiteral("/Lumtaris.ini"));
}

void TestSettingsFile::defaultsWithoutFile() {
    // No file exists at this point, so the values below are the reader's own defaults.
    const StartupSettings s = ReadSettings(path_);
    QCOMPARE(s.V1, 1000);
    QCOMPARE(s.V2, 0);
    QCOMPARE(s.RS1, 50);
    QCOMPARE(s.RS2, 45);
    QCOMPARE(s.options.Gitter, true);
    QCOMPARE(s.options.SchwarzAufWeiss, false);
    QCOMPARE(s.options.GefaessStruktur, false);
    QCOMPARE(s.options.LichtVonVorne, false);
    QCOMPARE(s.options.Animation, true);
    QCOMPARE(s.options.Nachkommastellen, 2);
    QCOMPARE(s.options.DeckelFlugTimer, 30);
    QCOMPARE(s.options.StechheberTauschTimer, 30);
    QCOMPARE(s.options.DeckelAufloesTimer, 30);
    QCOMPARE(s.options.GGKonstante, false);
    // The default 150 ms is raised because the animation is on.
    QCOMPARE(s.interval.position, 350);
    QCOMPARE(s.interval.lowerBound, 250);

    // Defaults exist in two places, the reader and a freshly constructed ProgramOptions. A change
    // to one of these four must be made in both.
    const ProgramOptions fresh;
    QCOMPARE(fresh.Nachkommastellen, s.options.Nachkommastellen);
    QCOMPARE(fresh.Gitter, s.options.Gitter);
    QCOMPARE(fresh.Animation, s.options.Animation);
    QCOMPARE(fresh.DeckelAufloesTimer, s.options.DeckelAufloesTimer);
    // Reading must not create the file as a side effect.
    QVERIFY(!QFile::exists(path_));
}

// With the animation on, the lower bound is 250 and a short interval is raised to 350: 300 becomes
// 350 while 500 stays. With it off, the bound is 50 and the value is left alone.
void TestSettingsFile::interval_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("lowerBound");
    QTest::addRow("500 with animation")
        << QByteArray("[Setup]\nTimer=500\nAnimation=1\n") << 500 << 250;
    QTest::addRow("300 with animation")
        << QByteArray("[Setup]\nTimer=300\nAnimation=1\n") << 350 << 250;
    QTest::addRow("700 without animation")
        << QByteArray("[Setup]\nTimer=700\nAnimation=0\n") << 700 << 50;
    // Without a Timer key the default 150 applies, and it stands because the animation is off. The
    // same default becomes 350 in defaultsWithoutFile, where the animation is on.
    QTest::addRow("150 without animation") << QByteArray("[Setup]\nAnimation=0\n") << 150 << 50;
    QTest::addRow("Animation=2 is true")
        << QByteArray("[Setup]\nTimer=100\nAnimation=2\n") << 350 << 250;
}

void TestSettingsFile::interval() {
    QFETCH(QByteArray, file);
    QFETCH(int, position);
    QFETCH(int, lowerBound);
    // These rows end their lines with a bare LF while handEditedValues uses CRLF, so the reader
    // has to accept both.
    WriteBytes(path_, file);
    const StartupSettings s = ReadSettings(path_);
    QCOMPARE(s.interval.position, position);
    QCOMPARE(s.interval.lowerBound, lowerBound);
}

// Rows come in groups around the limits of a key, with values kept at the edge and values just
// outside it. A rejected number is replaced by the default and not clamped: RS2=51 gives 45, not
// 50.
void TestSettingsFile::handEditedValues_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<SettingKey>("key");
    QTest::addColumn<int>("expected");
    using K = SettingKey;
    // Out of what its input accepts a number is the key's default, as a text
    // that is no number is.
    QTest::addRow("V1=1000 kept") << QByteArray("V1=1000") << K::V1 << 1000;
    QTest::addRow("V2=0 kept") << QByteArray("V2=0") << K::V2 << 0;
    QTest::addRow("V1=1001 is the default") << QByteArray("V1=1001") << K::V1 << 1000;
    QTest::addRow("V1=1500 is the default") << QByteArray("V1=1500") << K::V1 << 1000;
    QTest::addRow("V2=999999 is the default") << QByteArray("V2=999999") << K::V2 << 0;
    QTest::addRow("negative volume") << QByteArray("V1=-5") << K::V1 << 1000;
    // The number does not fit into an int, so it has to be rejected before or during conversion
    // instead of wrapping round.
    QTest::addRow("volume beyond 32 bits") << QByteArray("V1=99999999999") << K::V1 << 1000;
    QTest::addRow("radius 5 kept") << QByteArray("RS2=5") << K::RS2 << 5;
    QTest::addRow("radius 50 kept") << QByteArray("RS2=50") << K::RS2 << 50;
    // RS1 and RS2 share the range 5 to 50 but not the default, so a rejected RS1 gives 50 and a
    // rejected RS2 gives 45.
    QTest::addRow("radius 4 is the default") << QByteArray("RS1=4") << K::RS1 << 50;
    QTest::addRow("negative radius") << QByteArray("RS1=-20") << K::RS1 << 50;
    QTest::addRow("radius 0") << QByteArray("RS2=0") << K::RS2 << 45;
    QTest::addRow("radius 51 is the default") << QByteArray("RS2=51") << K::RS2 << 45;
    QTest::addRow("radius 56 is the default") << QByteArray("RS1=56") << K::RS1 << 50;
    // Hexadecimal notation is accepted: 0x14 is 16 + 4 = 20.
    QTest::addRow("radius in hex") << QByteArray("RS2=0x14") << K::RS2 << 20;
    QTest::addRow("radius between the list's") << QByteArray("RS1=23") << K::RS1 << 23;
    QTest::addRow("Nachkommastellen=0x2")
        << QByteArray("Nachkommastellen=0x2") << K::Nachkommastellen << 2;
    QTest::addRow("Nachkommastellen=zwei")
        << QByteArray("Nachkommastellen=zwei") << K::Nachkommastellen << 2;
    QTest::addRow("Nachkommastellen 0 kept")
        << QByteArray("Nachkommastellen=0") << K::Nachkommastellen << 0;
    QTest::addRow("Nachkommastellen 1 kept")
        << QByteArray("Nachkommastellen=1") << K::Nachkommastellen << 1;
    // More decimals than the readouts show whole.
    QTest::addRow("Nachkommastellen 3 is the default")
        << QByteArray("Nachkommastellen=3") << K::Nachkommastellen << 2;
    QTest::addRow("Nachkommastellen 7 is the default")
        << QByteArray("Nachkommastellen=7") << K::Nachkommastellen << 2;
    QTest::addRow("Nachkommastellen 18 is the default")
        << QByteArray("Nachkommastellen=18") << K::Nachkommastellen << 2;
    QTest::addRow("Nachkommastellen negative")
        << QByteArray("Nachkommastellen=-1") << K::Nachkommastellen << 2;
    QTest::addRow("animation timer 5 kept")
        << QByteArray("Deckel-Flugtimer=5") << K::DeckelFlugTimer << 5;
    QTest::addRow("animation timer 0")
        << QByteArray("Deckel-Flugtimer=0") << K::DeckelFlugTimer << 30;
    QTest::addRow("animation timer negative")
        << QByteArray("Stechheber-Tauschtimer=-30") << K::StechheberTauschTimer << 30;
    QTest::addRow("animation timer 50 kept")
        << QByteArray("Stechheber-Tauschtimer=50") << K::StechheberTauschTimer << 50;
    QTest::addRow("animation timer huge")
        << QByteArray("Deckel-Aufl\xf6stimer=70000") << K::DeckelAufloesTimer << 30;
    QTest::addRow("animation timer beyond 32 bits")
        << QByteArray("Deckel-Aufl\xf6stimer=4294967326") << K::DeckelAufloesTimer << 30;
    // The Timer rows add Animation=0 as a second line. With the animation on, both 50 and the
    // default 150 would come out as 350, and the rows could not tell them apart.
    QTest::addRow("Timer 50 kept") << QByteArray("Timer=50\r\nAnimation=0") << K::Timer << 50;
    QTest::addRow("Timer 0") << QByteArray("Timer=0\r\nAnimation=0") << K::Timer << 150;
    QTest::addRow("Timer negative") << QByteArray("Timer=-100\r\nAnimation=0") << K::Timer << 150;
    QTest::addRow("Timer 9000 kept") << QByteArray("Timer=9000\r\nAnimation=0") << K::Timer << 9000;
    // Cut to 16 bits, 70000 would become 4464, which lies below the accepted 9000. Expecting 150
    // shows that the whole number is checked.
    QTest::addRow("Timer above 16 bits")
        << QByteArray("Timer=70000\r\nAnimation=0") << K::Timer << 150;
    // Two steps follow each other here: 0 is rejected in favour of the default 150, and then 150
    // is raised to 350 because the animation is on by default.
    QTest::addRow("Timer 0 with animation") << QByteArray("Timer=0") << K::Timer << 350;
    QTest::addRow("Timer 65537 with animation") << QByteArray("Timer=65537") << K::Timer << 350;
    // Switches are read as numbers, and a value other than 0 counts as on, negative ones included.
    QTest::addRow("Gitter=2 is true") << QByteArray("Gitter=2") << K::Gitter << 1;
    QTest::addRow("Gitter=-1 is true") << QByteArray("Gitter=-1") << K::Gitter << 1;
    QTest::addRow("Gitter=0x0 is false") << QByteArray("Gitter=0x0") << K::Gitter << 0;
    // The default is 0, so the expected 1 shows that the key was recognised from its UTF-8 bytes,
    // where ä is c3 a4 and ß is c3 9f.
    QTest::addRow("Gefäßstruktur, UTF-8")
        << QByteArray("Gef\xc3\xa4\xc3\x9fstruktur=1") << K::GefaessStruktur << 1;
    QTest::addRow("GGKonstante=1") << QByteArray("GGKonstante=1") << K::GGKonstante << 1;
    QTest::addRow("GGKonstante=7 is true") << QByteArray("GGKonstante=7") << K::GGKonstante << 1;
    // A word is not a number, so the default 0 is used even though "ja" means yes.
    QTest::addRow("GGKonstante=ja is the default")
        << QByteArray("GGKonstante=ja") << K::GGKonstante << 0;
}

void TestSettingsFile::handEditedValues() {
    QFETCH(QByteArray, line);
    QFETCH(SettingKey, key);
    QFETCH(int, expected);
    // The row's text is placed inside a Setup section. A row with two lines carries its own CRLF
    // between them.
    WriteBytes(path_, "[Setup]\r\n" + line + "\r\n");
    const StartupSettings s = ReadSettings(path_);
    const ProgramOptions& o = s.options;
    // The key's numeric value is used as the index below, so the entries must stand in the order
    // of the SettingKey enumerators. The list ends with GGKonstante; a row with a key beyond it
    // would read past the array. Switches turn into 0 or 1 here, and Timer is the interval after
    // any raising for the animation.
    const int values[] = {s.interval.position,
                          s.RS1,
                          s.RS2,
                          s.V1,
                          s.V2,
                          o.Gitter,
                          o.SchwarzAufWeiss,
                          o.GefaessStruktur,
                          o.LichtVonVorne,
                          o.Animation,
                          o.Nachkommastellen,
                          o.DeckelFlugTimer,
                          o.StechheberTauschTimer,
                          o.DeckelAufloesTimer,
                          o.GGKonstante};
    QCOMPARE(values[static_cast<int>(key)], expected);
}

// Parameters are written without tidying up the rest of the file: the comment, the unknown key
// Fremd and option values that the reader would not take literally must survive byte for byte.
void TestSettingsFile::writeParametersLeavesOptions() {
    const QByteArray before = "; von Hand\r\n[Setup]\r\nTimer=500\r\nRS1=50\r\nGitter=2\r\n"
                              "Nachkommastellen=zwei\r\nFremd=1\r\n[Andere]\r\nV1=7\r\n";
    WriteBytes(path_, before);
    IniFile file(path_);
    WriteParameters(file, 700, kTexts);
    // Timer and RS1 exist and change in place, 500 to 700 and 50 to 20. RS2, V1 and V2 are missing
    // and are added at the end of Setup, ahead of [Andere], whose own V1=7 stays as it is.
    QCOMPARE(ReadBytes(path_), QByteArray("; von Hand\r\n[Setup]\r\nTimer=700\r\nRS1=20\r\n"
                                          "Gitter=2\r\nNachkommastellen=zwei\r\nFremd=1\r\n"
                                          "RS2=10\r\nV1=1000\r\nV2=0\r\n[Andere]\r\nV1=7\r\n"));
}

void TestSettingsFile::failingTextRefusesTheWholeOperation_data() {
    QTest::addColumn<ParameterTexts>("texts");
    QTest::addColumn<QString>("message");
    QTest::addRow("empty V1") << ParameterTexts{"20", "10", "", "0"}
                              << QStringLiteral("'' ist kein gültiger Integerwert");
    QTest::addRow("decimal comma in V2") << ParameterTexts{"20", "10", "1000", "2,5"}
                                         << QStringLiteral("'2,5' ist kein gültiger Integerwert");
    // RS1 and V1 are both bad, and the message names 'a', so the texts are checked in the order
    // RS1, RS2, V1, V2 and the first failure ends the operation.
    QTest::addRow("first of two bad texts named")
        << ParameterTexts{"a", "10", "b", "0"}
        << QStringLiteral("'a' ist kein gültiger Integerwert");
}

// A half-written operation would leave a file that no copy of the program
// ever held: nothing of it is written.
void TestSettingsFile::failingTextRefusesTheWholeOperation() {
    QFETCH(ParameterTexts, texts);
    QFETCH(QString, message);
    // The old values differ from those to be written, for example Timer=1 against 150 and RS2=3
    // against 10, so even a single key written too early would show.
    const QStringList written{"Timer=1", "RS1=2", "RS2=3", "V1=4", "V2=5"};
    const QByteArray before = "[Setup]\r\nTimer=1\r\nRS1=2\r\nRS2=3\r\nV1=4\r\nV2=5\r\n";

    WriteBytes(path_, before);
    IniFile file(path_);
    QCOMPARE(Messages([&] { WriteParameters(file, 150, texts); }), message);
    QCOMPARE(SetupLines(path_), written);

    // The full write is refused in the same way, before any option is applied.
    WriteBytes(path_, before + "Gitter=1\r\n");
    ProgramOptions options;
    bool effectRan = false;
    OptionChoices choices;
    // Off is the opposite of both the Gitter=1 in the file and the default in options, so a choice
    // applied in either place would be noticed.
    choices.Gitter = false;
    // Both callbacks set the same flag, since after a refusal neither of them may have run.
    const WriteSettingsEffects effects{[&](bool) { effectRan = true; },
                                       [&](bool) { effectRan = true; }};
    QCOMPARE(Messages([&] { WriteSettings(file, 150, texts, choices, options, effects); }),
             message);
    // The file must still hold its old option as well as its old parameters, so the texts have to
    // be checked before the first key is written.
    QCOMPARE(SetupLines(path_), written + QStringList{"Gitter=1"});
    QCOMPARE(options.Gitter, true);
    QVERIFY(!effectRan);
}

void TestSettingsFile::writeSettingsOrderAndEffects() {
    // The file starts with two of the keys, so the result shows both replacing in place and adding
    // what is missing.
    WriteBytes(path_, "[Setup]\r\nGitter=2\r\nNachkommastellen=7\r\n");
    IniFile file(path_);
    ProgramOptions options;
    options.Nachkommastellen = 7;
    OptionChoices choices;
    choices.Gitter = true;
    choices.SchwarzAufWeiss = true;
    choices.GefaessStruktur = true;
    choices.LichtVonVorne = false;
    choices.Animation = false;
    choices.Nachkommastellen = 7; // as the dialog keeps it with no radio button selected
    choices.DeckelFlugTimer = 15;
    choices.StechheberTauschTimer = 20;
    choices.DeckelAufloesTimer = 50;
    choices.GGKonstante = true;
    choices.Sprache = kLanguageEnglish;

    QStringList seen;
    WriteSettingsEffects effects;
    // The callback reads the file at the moment it is called. Sprache is the last key written, so
    // finding it at the end proves that the write was complete by then.
    effects.gefaessStrukturApplied = [&](bool on) {
        seen << QStringLiteral("Gefäßstruktur %1 after %2").arg(on).arg(SetupLines(path_).last());
    };
    effects.animationApplied = [&](bool on) {
        seen << QStringLiteral("Animation %1 after %2").arg(on).arg(SetupLines(path_).last());
    };
    WriteSettings(file, 150, kTexts, choices, options, effects);

    // Each option is taken over once the file holds every key.
    QCOMPARE(seen, (QStringList{"Gefäßstruktur 1 after Sprache=2", "Animation 0 after Sprache=2"}));
    // Existing keys in place, the others added in the file's order.
    QCOMPARE(
        SetupLines(path_),
        (QStringList{"Gitter=1", "Nachkommastellen=7", "Timer=150", "RS1=20", "RS2=10", "V1=1000",
                     "V2=0", "Schwarz auf Weiß=1", "Gefäßstruktur=1", "Licht von Vorne=0",
                     "Animation=0", "Deckel-Flugtimer=15", "Stechheber-Tauschtimer=20",
                     "Deckel-Auflöstimer=50", "GGKonstante=1", "Sprache=2"}));
    QCOMPARE(options.Gitter, true);
    QCOMPARE(options.SchwarzAufWeiss, true);
    QCOMPARE(options.GefaessStruktur, true);
    QCOMPARE(options.Animation, false);
    QCOMPARE(options.Nachkommastellen, 7);
    QCOMPARE(options.DeckelFlugTimer, 15);
    QCOMPARE(options.StechheberTauschTimer, 20);
    QCOMPARE(options.DeckelAufloesTimer, 50);
    QCOMPARE(options.GGKonstante, true);

    // A fresh file gets the sixteen keys in the program's fixed order.
    QFile::remove(path_);
    choices.Nachkommastellen = 1;
    // Empty effects are passed on purpose: WriteSettings has to cope with callbacks that are not
    // set.
    WriteSettings(file, 400, kTexts, choices, options, {});
    QStringList keys;
    // The part before the first '=' is the key, which leaves the values out of this comparison of
    // order.
    for (const QString& line : SetupLines(path_))
        keys << line.section(u'=', 0, 0);
    QCOMPARE(keys, (QStringList{"Timer", "RS1", "RS2", "V1", "V2", "Gitter", "Schwarz auf Weiß",
                                "Gefäßstruktur", "Licht von Vorne", "Animation", "Nachkommastellen",
                                "Deckel-Flugtimer", "Stechheber-Tauschtimer", "Deckel-Auflöstimer",
                                "GGKonstante", "Sprache"}));
    QVERIFY(SetupLines(path_).contains(QStringLiteral("Nachkommastellen=1")));
}

void TestSettingsFile::writeSettingsRefusedHalfWay() {
    // A directory at this path cannot be opened as a file for writing, so the write fails although
    // the texts themselves are valid.
    QVERIFY(QDir().mkdir(path_)); // something in the file's place
    IniFile file(path_);
    ProgramOptions options;
    OptionChoices choices;
    choices.GefaessStruktur = true;
    choices.Animation = false;
    bool effectRan = false;
    const WriteSettingsEffects effects{[&](bool) { effectRan = true; },
                                       [&](bool) { effectRan = true; }};
    QCOMPARE(Messages([&] { WriteSettings(file, 150, kTexts, choices, options, effects); }),
             QStringLiteral("Kann nicht nach %1 schreiben").arg(path_));
    // Options are taken over after the file has been written, so a failed write leaves them at
    // their defaults, here the opposite of the choices.
    QCOMPARE(options.GefaessStruktur, false);
    QCOMPARE(options.Animation, true);
    QVERIFY(!effectRan);
    // init() removes files but not directories, so without this the next test would find the path
    // blocked.
    QDir().rmdir(path_);
}

// CapAnimationTimers reports whether it changed a timer. At an interval of 400 the timers stay at
// 30; at 350 the two at 30 drop to 15, while the one at 10 stays, because the cap lowers values
// and does not raise them.
void TestSettingsFile::capOfAnimationTimers() {
    ProgramOptions options;
    options.StechheberTauschTimer = 10;
    QVERIFY(!CapAnimationTimers(options, 400));
    QCOMPARE(options.DeckelFlugTimer, 30);
    QVERIFY(CapAnimationTimers(options, 350));
    QCOMPARE(options.DeckelFlugTimer, 15);
    QCOMPARE(options.StechheberTauschTimer, 10);
    QCOMPARE(options.DeckelAufloesTimer, 15);
    // With the animation off the timers are left alone, even 40 at an interval of 100.
    options.DeckelFlugTimer = 40;
    options.Animation = false;
    QVERIFY(!CapAnimationTimers(options, 100));
    QCOMPARE(options.DeckelFlugTimer, 40);

    // This rule differs from the one for reading the file. Here 150 is raised just to the lower
    // bound 250 and 300 is kept, whereas ReadSettings turns 300 into 350.
    QCOMPARE(IntervalSpinnerForAnimation(true, 150).position, 250);
    QCOMPARE(IntervalSpinnerForAnimation(true, 150).lowerBound, 250);
    QCOMPARE(IntervalSpinnerForAnimation(true, 300).position, 300);
    QCOMPARE(IntervalSpinnerForAnimation(false, 300).position, 300);
    QCOMPARE(IntervalSpinnerForAnimation(false, 300).lowerBound, 50);
}

// 0 stands for automatic and 1 for full screen; the other results are percentages. Numbers between
// the offered steps are moved to one of them, 175 to 150 and 60 to 100, while 1000 and negative
// values fall back to 0.
void TestSettingsFile::displayScale_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("percent");
    QTest::addRow("no file") << QByteArray() << 0;
    QTest::addRow("150") << QByteArray("[Anzeige]\nVergroesserung=150\n") << 150;
    QTest::addRow("automatic") << QByteArray("[Anzeige]\nVergroesserung=0\n") << 0;
    QTest::addRow("full screen") << QByteArray("[Anzeige]\nVergroesserung=1\n") << 1;
    QTest::addRow("175 is the offered 150") << QByteArray("[Anzeige]\nVergroesserung=175\n") << 150;
    QTest::addRow("60 is 100") << QByteArray("[Anzeige]\nVergroesserung=60\n") << 100;
    QTest::addRow("200 kept") << QByteArray("[Anzeige]\nVergroesserung=200\n") << 200;
    QTest::addRow("1000 is the default") << QByteArray("[Anzeige]\nVergroesserung=1000\n") << 0;
    QTest::addRow("negative is automatic") << QByteArray("[Anzeige]\nVergroesserung=-5\n") << 0;
    QTest::addRow("not a number") << QByteArray("[Anzeige]\nVergroesserung=gross\n") << 0;
    // The key counts in section Anzeige alone, so the same name under Setup has no effect.
    QTest::addRow("in Setup it is not read") << QByteArray("[Setup]\nVergroesserung=150\n") << 0;
}

void TestSettingsFile::displayScale() {
    QFETCH(QByteArray, file);
    QFETCH(int, percent);
    // An empty row writes nothing, so that case tests a missing file and not an empty one.
    if (!file.isEmpty()) {
        // The file object lives in this block so that it is closed, and its buffer flushed, before
        // ReadDisplayScale opens the same path.
        QFile out(path_);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(file);
    }
    QCOMPARE(ReadDisplayScale(path_), percent);
}

void TestSettingsFile::displayScaleHasItsOwnSection() {
    IniFile file(path_);
    WriteParameters(file, 400, kTexts);
    // Taken before the scale is written, this copy shows afterwards that Setup was not touched.
    const QStringList setup = SetupLines(path_);
    WriteDisplayScale(file, 125);
    QCOMPARE(SetupLines(path_), setup);
    QVERIFY(IniFile(path_).Load().lines().contains(QStringLiteral("[Anzeige]")));
    QCOMPARE(ReadDisplayScale(path_), 125);
    // The writes of the other keys leave it alone.
    WriteParameters(file, 500, kTexts);
    QCOMPARE(ReadDisplayScale(path_), 125);
}

// An absolute XDG_CONFIG_HOME wins; a relative one is treated as if it were unset, and then HOME
// with .config is used. With neither usable, the path is empty.
void TestSettingsFile::pathFollowsTheXdgRules_data() {
    QTest::addColumn<QByteArray>("xdg");  // "-" unset
    QTest::addColumn<QByteArray>("home"); // "-" unset
    QTest::addColumn<QString>("path");
    QTest::addRow("XDG_CONFIG_HOME")
        << QByteArray("/etc/xdg-anna") << QByteArray("/home/anna") << "/etc/xdg-anna/Lumtaris.ini";
    QTest::addRow("relative XDG_CONFIG_HOME is ignored")
        << QByteArray("konfig") << QByteArray("/home/anna") << "/home/anna/.config/Lumtaris.ini";
    QTest::addRow("only HOME") << QByteArray("-") << QByteArray("/home/anna")
                               << "/home/anna/.config/Lumtaris.ini";
    QTest::addRow("neither: no file at all") << QByteArray("-") << QByteArray("-") << QString();
    QTest::addRow("relative XDG_CONFIG_HOME, no HOME")
        << QByteArray("konfig") << QByteArray("-") << QString();
}

void TestSettingsFile::pathFollowsTheXdgRules() {
    QFETCH(QByteArray, xdg);
    QFETCH(QByteArray, home);
    QFETCH(QString, path);
    // Both values are saved before they are changed, since the environment belongs to the whole
    // process and later tests use it too.
    const QByteArray savedXdg = qgetenv("XDG_CONFIG_HOME"), savedHome = qgetenv("HOME");
    // The marker "-" is needed because an unset variable and one set to an empty value are
    // different states for the process.
    const auto set = [](const char* name, const QByteArray& value) {
        if (value == "-")
            qunsetenv(name);
        else
            qputenv(name, value);
    };
    set("XDG_CONFIG_HOME", xdg);
    set("HOME", home);
    // The result is kept and compared after the environment is restored. QCOMPARE leaves the
    // function when it fails, and the changed variables would then reach the following tests.
    const QString result = SettingsFilePath();
    qputenv("XDG_CONFIG_HOME", savedXdg);
    qputenv("HOME", savedHome);
    QCOMPARE(result, path);
}

void TestSettingsFile::withoutAFolderSettingsStayInMemory() {
    // An IniFile without a path stands for the case where no folder was found. Both writes must
    // then pass without an error.
    IniFile nowhere{QString()};
    ProgramOptions options;
    OptionChoices choices;
    choices.Gitter = false;
    QCOMPARE(Messages([&] { WriteParameters(nowhere, 150, kTexts); }), QString());
    QCOMPARE(Messages([&] { WriteSettings(nowhere, 150, kTexts, choices, options, {}); }),
             QString());
    // The choice still takes effect for the running program, although nothing could be stored.
    QCOMPARE(options.Gitter, false);
    QStringList said;
    // The responder answers in place of a box and records its text, so the test can run without a
    // window or a user.
    MessageBoxSeam::setResponder([&](const BoxRequest& box) {
        said << box.text;
        return QMessageBox::Ok;
    });
    // Two calls must give a single text. That the message was shown is remembered between calls,
    // so an earlier call in the same process would change the outcome.
    SayOnceSettingsInMemory(nullptr);
    SayOnceSettingsInMemory(nullptr);
    // Removed before the comparison, because the responder refers to the local list and must not
    // outlive it, even when the check fails.
    MessageBoxSeam::clear();
    QCOMPARE(said, QStringList{SettingsInMemoryMessage()});
}

// An explicit choice wins over the system. When the choice is left to the system, the English
// locales give "en", while German, French and the C locale give "de".
void TestSettingsFile::languageOfTheChoiceAndTheSystem_data() {
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("system");
    QTest::addColumn<QString>("code");
    QTest::addRow("English system") << int(kLanguageOfSystem) << "en_GB"
                                    << "en";
    QTest::addRow("American system") << int(kLanguageOfSystem) << "en_US"
                                     << "en";
    QTest::addRow("German system") << int(kLanguageOfSystem) << "de_DE"
                                   << "de";
    QTest::addRow("French system") << int(kLanguageOfSystem) << "fr_FR"
                                   << "de";
    QTest::addRow("C locale") << int(kLanguageOfSystem) << "C"
                              << "de";
    QTest::addRow("German on an English system") << int(kLanguageGerman) << "en_GB"
                                                 << "de";
    QTest::addRow("English on a German system") << int(kLanguageEnglish) << "de_DE"
                                                << "en";
}

void TestSettingsFile::languageOfTheChoiceAndTheSystem() {
    QFETCH(int, choice);
    QFETCH(QString, system);
    QFETCH(QString, code);
    QCOMPARE(QString::fromUtf8(LanguageCode(choice, system)), code);
}

void TestSettingsFile::languageReadAtStart_data() {
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("choice");
    QTest::addColumn<QString>("language"); // under the tests' C locale
    // An empty line is placed in the section, so the key is missing, the choice is left to the
    // system, and the C locale leads to German.
    QTest::addRow("no key") << QByteArray() << int(kLanguageOfSystem) << "de";
    QTest::addRow("English") << QByteArray("Sprache=2") << int(kLanguageEnglish) << "en";
    QTest::addRow("German") << QByteArray("Sprache=1") << int(kLanguageGerman) << "de";
    QTest::addRow("3 is the default") << QByteArray("Sprache=3") << int(kLanguageOfSystem) << "de";
    QTest::addRow("en is no number") << QByteArray("Sprache=en") << int(kLanguageOfSystem) << "de";
}

void TestSettingsFile::languageReadAtStart() {
    QFETCH(QByteArray, line);
    QFETCH(int, choice);
    QFETCH(QString, language);
    WriteBytes(path_, "[Setup]\r\n" + line + "\r\n");
    // The stored choice and the resulting language are checked separately, since "de" comes out
    // for both the German choice and the system choice.
    QCOMPARE(ReadSettings(path_).options.Sprache, choice);
    ChooseProgramLanguage(path_);
    QCOMPARE(QString::fromUtf8(texts::CurrentLanguage()), language);
    // The language applies to the whole process, and other tests here compare German messages, so
    // it is set back to German.
    texts::SetLanguage("de");
}

// No GUI application is created, so tests in this class must not open real widgets. The moc output
// is included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
