// SPDX-License-Identifier: GPL-3.0-or-later
// Two copies of the program writing one settings file at the same time:
// each operation is one read-modify-write under the lock beside the file, so
// no update is lost and the file never mixes the keys of two operations.
// The copies are this test's own executable, started as child processes.
#include "platform/IniFile.h"
#include "settings/SettingsFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QThread>

#include <memory>

using namespace lumtaris;

namespace {

// The same executable plays two roles: main looks for an environment variable, and with it set the
// process runs one job and exits instead of running the tests. The test methods pack a job into
// that variable, start the processes and wait for their exit codes, then read the settings file
// back in their own process. The parts of a job are joined and split at the character U+001F, so
// spaces in a path do no harm. Every test works in a temporary directory of its own.
constexpr char kCopyVariable[] = "LUMTARIS_TEST_COPY"; // "<what> <number> <file>"
constexpr int kCounts = 60;
constexpr int kOperations = 25;

// Copy n's whole set of keys: every value tells the copy it came from.
struct CopyValues {
    int timer;
    ParameterTexts texts;
    OptionChoices choices;
};

// Copy 1 gives the timer 1001, the texts 11, 21, 101 and 201 and the flags on; copy 2 gives 1002,
// 12, 22, 102, 202 and the flags off. No value set here is the same for both, so a single key
// taken from the other copy shows up.
CopyValues ValuesOfCopy(int n) {
    CopyValues values{1000 + n, {}, {}};
    values.texts = {QString::number(10 + n), QString::number(20 + n), QString::number(100 + n),
                    QString::number(200 + n)};
    values.choices.Gitter = n == 1;
    values.choices.SchwarzAufWeiss = n == 1;
    values.choices.GefaessStruktur = n == 1;
    values.choices.LichtVonVorne = n == 1;
    values.choices.Animation = n == 1;
    values.choices.Nachkommastellen = n;
    values.choices.DeckelFlugTimer = 30 + n;
    values.choices.StechheberTauschTimer = 40 + n;
    values.choices.DeckelAufloesTimer = 10 + n;
    values.choices.GGKonstante = n == 1;
    return values;
}

// The order counts, because fileHoldsOneCopysWholeSet compares whole lists. Sprache is not set by
// ValuesOfCopy and is expected as 0 from either copy, so it cannot tell them apart.
QStringList ExpectedLines(int n) {
    const CopyValues v = ValuesOfCopy(n);
    const int flag = n == 1 ? 1 : 0;
    return {QStringLiteral("Timer=%1").arg(v.timer),
            "RS1=" + v.texts.RS1,
            "RS2=" + v.texts.RS2,
            "V1=" + v.texts.V1,
            "V2=" + v.texts.V2,
            QStringLiteral("Gitter=%1").arg(flag),
            QStringLiteral("Schwarz auf Weiß=%1").arg(flag),
            QStringLiteral("Gefäßstruktur=%1").arg(flag),
            QStringLiteral("Licht von Vorne=%1").arg(flag),
            QStringLiteral("Animation=%1").arg(flag),
            QStringLiteral("Nachkommastellen=%1").arg(n),
            QStringLiteral("Deckel-Flugtimer=%1").arg(30 + n),
            QStringLiteral("Stechheber-Tauschtimer=%1").arg(40 + n),
            QStringLiteral("Deckel-Auflöstimer=%1").arg(10 + n),
            QStringLiteral("GGKonstante=%1").arg(flag),
            QStringLiteral("Sprache=0")};
}

// An older copy of the program locks the file with QLockFile: it holds the
// lock for a while, or tries to take (or take over) the lock a newer copy
// holds and exits 0 when it could not.
int RunQLockFileCopy(const QStringList& job) {
    // In these jobs the third part is the path of the lock file itself, not of the settings file.
    QLockFile lock(job.value(2));
    if (job.value(0) == u"qlockfile-hold") {
        if (!lock.tryLock(5000))
            return 1;
        // Qt::endl flushes the stream, so the parent hears of the lock while it is still held and
        // not only when this process ends.
        QTextStream(stdout) << "gesperrt" << Qt::endl;
        QThread::msleep(job.value(1).toULong());
        // Returning destroys the QLockFile, which releases the lock.
        return 0;
    }
    // A timeout of 0 gives up at once. Exit code 0 needs both attempts to fail; taking the lock or
    // removing its file as stale gives 1.
    return !lock.tryLock(0) && !lock.removeStaleLockFile() ? 0 : 1;
}

int RunCopy(const QStringList& job) {
    if (job.value(0).startsWith(u"qlockfile"))
        return RunQLockFileCopy(job);
    const int n = job.value(1).toInt();
    IniFile file(job.value(2));
    try {
        if (job.value(0) == u"count") {
            const QString key = QStringLiteral("Kopie%1").arg(n);
            for (int i = 0; i < kCounts; ++i)
                file.Update([&](IniDocument& doc) {
                    // Each copy raises only its own key, so an update lost to the other copy's
                    // write would leave Kopie1 or Kopie2 below 60.
                    doc.SetValue(u"Zaehler", key,
                                 QString::number(doc.ReadInteger(u"Zaehler", key, 0) + 1));
                });
        } else {
            const CopyValues values = ValuesOfCopy(n);
            ProgramOptions options;
            // Repeating the same set gives the writes of the two copies many chances to meet.
            for (int i = 0; i < kOperations; ++i)
                WriteSettings(file, values.timer, values.texts, values.choices, options, {});
        }
    } catch (...) {
        // The parent judges a copy by how it exits, so an exception has to become an exit code.
        return 1;
    }
    return 0;
}

} // namespace

class TestTwoCopies : public QObject {
    Q_OBJECT

private slots:
    void countsOfBothCopiesAllArrive();
    void fileHoldsOneCopysWholeSet();
    void olderCopyWithQLockFileIsWaitedFor();
    void olderCopyWithQLockFileWaitsForThisOne();

private:
    static std::unique_ptr<QProcess> StartCopy(const QStringList& job);
    // Runs `what` in two copies at once; true when both ended well.
    bool RunTwoCopies(const QString& what, const QString& path);
};

bool TestTwoCopies::RunTwoCopies(const QString& what, const QString& path) {
    std::unique_ptr<QProcess> copies[2];
    // Both processes are started before either is waited for; waiting inside this loop would run
    // them one after the other.
    for (int n = 1; n <= 2; ++n) {
        auto& copy = copies[n - 1];
        copy = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QLatin1String(kCopyVariable),
                           QStringList{what, QString::number(n), path}.join(u'\x1f'));
        copy->setProcessEnvironment(environment);
        copy->start(QCoreApplication::applicationFilePath(), {});
    }
    bool ok = true;
    // ok stands last in the condition, so the second copy is still waited for when the first has
    // failed, and its success cannot hide that failure.
    for (auto& copy : copies)
        ok = copy->waitForFinished(60000) && copy->exitStatus() == QProcess::NormalExit &&
             copy->exitCode() == 0 && ok;
    return ok;
}

// The caller owns the running process; destroying a QProcess kills a child that has not finished.
std::unique_ptr<QProcess> TestTwoCopies::StartCopy(const QStringList& job) {
    auto copy = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QLatin1String(kCopyVariable), job.join(u'\x1f'));
    copy->setProcessEnvironment(environment);
    copy->start(QCoreApplication::applicationFilePath(), {});
    return copy;
}

void TestTwoCopies::olderCopyWithQLockFileIsWaitedFor() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Lumtaris.ini"));
    auto older = StartCopy(
        {QStringLiteral("qlockfile-hold"), QStringLiteral("1500"), path + QStringLiteral(".lock")});
    // Without this wait the write below could come before the child has its lock and would prove
    // nothing.
    QVERIFY(older->waitForReadyRead(10000));
    QElapsedTimer clock;
    clock.start();
    IniFile(path).WriteInteger(u"Setup", u"Timer", 900);
    // The child holds the lock for 1500 ms, but the clock starts only after its message has
    // arrived; the limit of 1000 leaves 500 ms for that delay.
    QVERIFY2(clock.elapsed() >= 1000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(older->waitForFinished(10000));
    QCOMPARE(older->exitCode(), 0);
    QCOMPARE(IniFile(path).ReadInteger(u"Setup", u"Timer", 0), 900);
    // The lock file must be gone as well; QDir::Hidden also lists hidden leftovers.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("Lumtaris.ini")});
}

void TestTwoCopies::olderCopyWithQLockFileWaitsForThisOne() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Lumtaris.ini"));
    // Stays -1 when the child does not finish in time, which fails the comparison below.
    int olderExit = -1;
    IniFile(path).Update([&](IniDocument& doc) {
        // The child has to run inside the callback, while this process holds the lock. The empty
        // second part keeps the path at index 2, since split keeps empty parts.
        auto older =
            StartCopy({QStringLiteral("qlockfile-try"), {}, path + QStringLiteral(".lock")});
        if (older->waitForFinished(10000))
            olderExit = older->exitCode();
        doc.SetValue(u"Setup", u"Timer", QStringLiteral("900"));
    });
    QCOMPARE(olderExit, 0);
    QCOMPARE(IniFile(path).ReadInteger(u"Setup", u"Timer", 0), 900);
}

void TestTwoCopies::countsOfBothCopiesAllArrive() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Lumtaris.ini"));
    QVERIFY(RunTwoCopies(QStringLiteral("count"), path));
    const IniDocument doc = IniFile(path).Load();
    QCOMPARE(doc.ReadInteger(u"Zaehler", u"Kopie1", 0), kCounts);
    QCOMPARE(doc.ReadInteger(u"Zaehler", u"Kopie2", 0), kCounts);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("Lumtaris.ini")});
}

void TestTwoCopies::fileHoldsOneCopysWholeSet() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Lumtaris.ini"));
    QVERIFY(RunTwoCopies(QStringLiteral("settings"), path));
    // Either copy may write last, so both sets are accepted, but only as a whole. The section
    // heading is taken off first because ExpectedLines does not contain it.
    QStringList lines = IniFile(path).Load().lines();
    QCOMPARE(lines.takeFirst(), QStringLiteral("[Setup]"));
    QVERIFY2(lines == ExpectedLines(1) || lines == ExpectedLines(2), qPrintable(lines.join(u' ')));
}

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // This check must come before qExec: a child that ran the tests would start further children.
    if (qEnvironmentVariableIsSet(kCopyVariable))
        return RunCopy(qEnvironmentVariable(kCopyVariable).split(u'\x1f'));
    TestTwoCopies test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_twocopies.moc"
