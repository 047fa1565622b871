// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/CommandLine.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sstream>

using namespace lumtaris;

namespace {

// Checks the answers to command line arguments at two levels: AnswerCommandLine is called in this
// process with string streams, and the built program is run as a child process. RunWithoutDisplay
// starts that child and returns its exit code and both output streams as an Answer, whose code is
// -1 unless the program ended normally in time. All tests but one are data driven, the `_data`
// slot filling the rows for the slot of the same name. Exit code 0 stands for an answered option,
// 2 for a refused argument and 1 for a start that found no display.
struct Answer {
    int code = -1;
    QString out;
    QString err;
};

// The program itself, with no display and no platform chosen but those of
// `settings` ("NAME=value"): an application object made by then would
// find no display.
Answer RunWithoutDisplay(const QStringList& args, const QStringList& settings = {}) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Removed before `settings` are inserted, so that a row can put one of them back: with the
    // order reversed, "DISPLAY=:65011" would be wiped again.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"})
        environment.remove(QString::fromLatin1(name));
    // Split at the first '=' only: section 0 to 0 is the name, everything from section 1 on the
    // value, which may hold further '=' signs. An inherited variable such as LC_ALL is replaced.
    for (const QString& setting : settings)
        environment.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(LUMTARIS_PROGRAM), args);
    // False after 20 seconds, and also when the program could not be started. The killed process
    // is waited for so that the QProcess is not destroyed while it runs; the default Answer has
    // code -1, which no row expects.
    if (!program.waitForFinished(20000)) {
        program.kill();
        program.waitForFinished();
        return {};
    }
    // An exit code means something only after a normal exit, so an abort shows as -1 and cannot
    // pass for the expected code 1.
    return {program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
            QString::fromUtf8(program.readAllStandardOutput()),
            QString::fromUtf8(program.readAllStandardError())};
}

} // namespace

class CommandLineTest : public QObject {
    Q_OBJECT

private slots:
    void answers_data();
    void answers();
    void noArgumentsStartTheProgram();
    void programAnswersWithoutADisplay_data();
    void programAnswersWithoutADisplay();
    void startWithoutADisplaySaysSo_data();
    void startWithoutADisplaySaysSo();
    void helpSpeaksTheChosenLanguage_data();
    void helpSpeaksTheChosenLanguage();
};

// `out` is only the beginning of the standard output, `err` the complete error text. `usage` can
// end the expected errors because the complaint is followed by that one line, not by the whole
// help.
void CommandLineTest::answers_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    const QString version = QStringLiteral("Lumtaris Version " LUMTARIS_PROJECT_VERSION " / ");
    const QString usage = QStringLiteral("Aufruf: lumtaris [--help | --version]\n");
    QTest::addRow("--version") << QStringList{"--version"} << 0 << version << QString();
    QTest::addRow("--help") << QStringList{"--help"} << 0 << usage << QString();
    QTest::addRow("-h") << QStringList{"-h"} << 0 << usage << QString();
    QTest::addRow("--version before --help")
        << QStringList{"--version", "--help"} << 0 << version << QString();
    // One unknown argument outweighs a known option on either side of it: this row and the next
    // expect the same complaint, code 2 and nothing on standard output.
    QTest::addRow("--help after an unknown option")
        << QStringList{"--xyz", "--help"} << 2 << QString()
        << QStringLiteral("lumtaris: Unbekannte Option: --xyz\n") + usage;
    QTest::addRow("unknown option after --help")
        << QStringList{"--help", "--xyz"} << 2 << QString()
        << QStringLiteral("lumtaris: Unbekannte Option: --xyz\n") + usage;
    // An argument without a leading dash is called "Argument", one with a dash "Option".
    QTest::addRow("file name after --version")
        << QStringList{"--version", "Versuch.ini"} << 2 << QString()
        << QStringLiteral("lumtaris: Unbekanntes Argument: Versuch.ini\n") + usage;
    QTest::addRow("unknown option")
        << QStringList{"--xyz"} << 2 << QString()
        << QStringLiteral("lumtaris: Unbekannte Option: --xyz\n") + usage;
    // Only the first unknown argument is named: "offscreen" does not appear in the complaint.
    QTest::addRow("Qt's own option is not ours")
        << QStringList{"-platform", "offscreen"} << 2 << QString()
        << QStringLiteral("lumtaris: Unbekannte Option: -platform\n") + usage;
    QTest::addRow("a file name") << QStringList{"Versuch.ini"} << 2 << QString()
                                 << QStringLiteral(
                                        "lumtaris: Unbekanntes Argument: Versuch.ini\n") +
                                        usage;
    // The argument holds a real escape byte, the expected text the four visible characters \x1B,
    // so a terminal showing the complaint does not act on it.
    QTest::addRow("control bytes are named, not sent")
        << QStringList{"--\x1b[2J"} << 2 << QString()
        << QStringLiteral("lumtaris: Unbekannte Option: --\\x1B[2J\n") + usage;
}

void CommandLineTest::answers() {
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, out);
    QFETCH(QString, err);
    std::vector<std::string> arguments;
    for (const QString& a : args)
        arguments.push_back(a.toStdString());
    std::ostringstream printed;
    std::ostringstream complaint;
    const std::optional<int> answer = AnswerCommandLine(arguments, printed, complaint);
    QCOMPARE(answer, std::optional<int>(code));
    // The version line ends with the build day, the help goes on below its
    // first line.
    QVERIFY2(QString::fromStdString(printed.str()).startsWith(out), printed.str().c_str());
    // Every text starts with an empty string, so the check above passes for any output when `out`
    // is empty. This one makes sure that nothing was printed then.
    QCOMPARE(printed.str().empty(), out.isEmpty());
    QCOMPARE(QString::fromStdString(complaint.str()), err);
}

void CommandLineTest::noArgumentsStartTheProgram() {
    std::ostringstream printed;
    std::ostringstream complaint;
    // No value means that there is nothing to answer and the program should start; a value, even
    // 0, is the exit code to end with.
    QCOMPARE(AnswerCommandLine({}, printed, complaint), std::nullopt);
    QVERIFY(printed.str().empty() && complaint.str().empty());
}

void CommandLineTest::programAnswersWithoutADisplay_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("firstLine");
    QTest::addColumn<bool>("onStandardOutput");
    QTest::addRow("--version") << QStringList{"--version"} << 0
                               << QStringLiteral("Lumtaris Version " LUMTARIS_PROJECT_VERSION " / ")
                               << true;
    QTest::addRow("--help") << QStringList{"--help"} << 0
                            << QStringLiteral("Aufruf: lumtaris [--help | --version]") << true;
    QTest::addRow("--xyz") << QStringList{"--xyz"} << 2
                           << QStringLiteral("lumtaris: Unbekannte Option: --xyz") << false;
    QTest::addRow("--help --xyz") << QStringList{"--help", "--xyz"} << 2
                                  << QStringLiteral("lumtaris: Unbekannte Option: --xyz") << false;
}

void CommandLineTest::programAnswersWithoutADisplay() {
    QFETCH(QStringList, args);
    QFETCH(int, code);
    QFETCH(QString, firstLine);
    QFETCH(bool, onStandardOutput);
    const Answer answer = RunWithoutDisplay(args);
    QCOMPARE(answer.code, code);
    // The row names the stream for the answer. Only its beginning is compared, since the version
    // line and the help go on after it.
    QVERIFY2((onStandardOutput ? answer.out : answer.err).startsWith(firstLine),
             qPrintable(answer.out + answer.err));
    // The other stream must stay empty, which also catches a warning printed by Qt on the way to a
    // correct answer.
    QVERIFY2((onStandardOutput ? answer.err : answer.out).isEmpty(),
             qPrintable(answer.out + answer.err));
}

void CommandLineTest::startWithoutADisplaySaysSo_data() {
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QString>("cause");
    QTest::addRow("no display named")
        << QStringList() << QStringLiteral("weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt");
    // No X server listens on a display of that number.
    QTest::addRow("a display nobody answers")
        << QStringList{"DISPLAY=:65011"} << QStringLiteral("keine Verbindung über DISPLAY=:65011");
    // Here no display variable is set either, yet the cause named is the platform setting, so that
    // one takes precedence in the message.
    QTest::addRow("a platform Qt does not have")
        << QStringList{"QT_QPA_PLATFORM=keine"} << QStringLiteral("QT_QPA_PLATFORM=keine");
}

void CommandLineTest::startWithoutADisplaySaysSo() {
    // One German line and exit code 1, not Qt's English lines and its abort.
    QFETCH(QStringList, settings);
    QFETCH(QString, cause);
    // Without arguments the command line gives no answer and the program goes on to its real
    // start, the path under test.
    const Answer answer = RunWithoutDisplay({}, settings);
    QCOMPARE(answer.code, 1);
    // Compared as a whole, so an additional line from Qt fails the test as well.
    QCOMPARE(answer.err, QStringLiteral("lumtaris: Keine Anzeige gefunden (%1); Lumtaris braucht "
                                        "eine grafische Oberfläche.\n")
                             .arg(cause));
    QCOMPARE(answer.out, QString());
}

// The rows pair a system language with an optional choice in the settings file. The choice wins
// over the system; without one, English systems get English and others, such as the French,
// German.
void CommandLineTest::helpSpeaksTheChosenLanguage_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QByteArray>("settingsFile");
    QTest::addColumn<QString>("usage");
    const QString english = QStringLiteral("Usage: lumtaris [--help | --version]");
    const QString german = QStringLiteral("Aufruf: lumtaris [--help | --version]");
    QTest::addRow("English system") << "en_GB.UTF-8" << QByteArray() << english;
    QTest::addRow("American system") << "en_US.UTF-8" << QByteArray() << english;
    QTest::addRow("German system") << "de_DE.UTF-8" << QByteArray() << german;
    QTest::addRow("French system") << "fr_FR.UTF-8" << QByteArray() << german;
    QTest::addRow("German chosen on an English system")
        << "en_GB.UTF-8" << QByteArray("[Setup]\r\nSprache=1\r\n") << german;
    QTest::addRow("English chosen on a German system")
        << "de_DE.UTF-8" << QByteArray("[Setup]\r\nSprache=2\r\n") << english;
}

void CommandLineTest::helpSpeaksTheChosenLanguage() {
    QFETCH(QString, locale);
    QFETCH(QByteArray, settingsFile);
    QFETCH(QString, usage);
    // A fresh folder for each row, also for those without a settings file: the language saved by
    // whoever runs the test would otherwise decide the result.
    QTemporaryDir config;
    if (!settingsFile.isEmpty()) {
        // The file is closed, and its text written out, when `file` leaves this block. That has to
        // happen before the program below starts and reads it.
        QFile file(config.filePath(QStringLiteral("Lumtaris.ini")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(settingsFile);
    }
    // LC_ALL outranks LANG and the other LC_ variables, so an inherited locale cannot disturb the
    // row.
    const Answer answer =
        RunWithoutDisplay({QStringLiteral("--help")},
                          {QStringLiteral("LC_ALL=") + locale, QStringLiteral("LANG=") + locale,
                           QStringLiteral("XDG_CONFIG_HOME=") + config.path()});
    QCOMPARE(answer.code, 0);
    // The added newline makes this a comparison of the complete first line.
    QVERIFY2(answer.out.startsWith(usage + u'\n'), qPrintable(answer.out));
}

// No GUI application object is made, so the test itself runs on a machine without a display.
QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_commandline.moc"
