// SPDX-License-Identifier: GPL-3.0-or-later
// Every save asks before it replaces a file chosen in its dialog, with the
// file dialog's own question: Return and Escape answer "&Nein" and go back
// to the dialog, the old file untouched; only "&Ja" replaces it. The dialogs
// and their questions are the real ones, driven by real keys and clicks.
#include "MainWindowFixture.h"
#include "results/Export.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <vector>

using namespace lumtaris;
using namespace lumtaris::testing;

namespace {

// One step of a user's answers: what window it waits for and what it does
// there. Each step acts once, on the first modal window of its kind.
struct Step {
    bool onQuestion; // the question box, else the file dialog
    std::function<void(QWidget*)> act;
};

// Plays the steps on the modal windows as they open. An action is posted,
// not run from the poll: a key that opens a nested modal loop then does not
// hold the poll up.
class AnswerScript : public QObject {
public:
    explicit AnswerScript(std::vector<Step> steps) : steps_(std::move(steps)) {
        poll_.setInterval(5);
        QObject::connect(&poll_, &QTimer::timeout, this, [this] { Poll(); });
        poll_.start();
    }
    bool done() const { return next_ == steps_.size(); }
    QStringList questions;

private:
    void Poll() {
        QWidget* modal = QApplication::activeModalWidget();
        if (done() || !modal || !modal->isVisible())
            return;
        const bool question = qobject_cast<QMessageBox*>(modal) != nullptr;
        const bool dialog = qobject_cast<QFileDialog*>(modal) != nullptr;
        const Step& step = steps_[next_];
        if (!(step.onQuestion ? question : dialog))
            return;
        if (question)
            questions << static_cast<QMessageBox*>(modal)->text();
        ++next_;
        QTimer::singleShot(0, modal, [modal, act = step.act] { act(modal); });
    }

    std::vector<Step> steps_;
    std::size_t next_ = 0;
    QTimer poll_;
};

// The file dialog: the name typed into its name field, then Return.
Step ChooseInDialog(const QString& path) {
    return {false, [path](QWidget* modal) {
                auto* name = modal->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                QVERIFY(name);
                name->setFocus(Qt::OtherFocusReason);
                name->setText(path);
                QTest::keyClick(name, Qt::Key_Return);
            }};
}

Step KeyOnQuestion(Qt::Key key) {
    return {true, [key](QWidget* modal) { QTest::keyClick(modal, key); }};
}

Step ClickJa() {
    return {true, [](QWidget* modal) {
                QAbstractButton* ja = static_cast<QMessageBox*>(modal)->button(QMessageBox::Yes);
                QVERIFY(ja);
                QTest::mouseClick(ja, Qt::LeftButton);
            }};
}

} // namespace

class TestSaveReplace : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { PrepareApplication(*qApp); }
    void init() {
        RemoveSettingsFile();
        PictureSaveDialog::clearSeam();
        MessageBoxSeam::clear();
    }

    void replacingAChosenFileIsAskedFirst_data() {
        QTest::addColumn<QString>("save");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("written"); // how the new file begins
        QTest::addRow("Tabelle als CSV") << "TabelleAlsCSV1"
                                         << "lauf.csv" << QByteArray("Schritt;V1 (ml)");
        QTest::addRow("the table button") << "TabelleAlsCSV_SB"
                                          << "lauf.csv" << QByteArray("Schritt;V1 (ml)");
        QTest::addRow("Protokoll als PDF") << "ProtokollAlsPDF1"
                                           << "bericht.pdf" << QByteArray("%PDF");
        QTest::addRow("the diagram as BMP") << "DiagAlsBMP_SB"
                                            << "diagramm.bmp" << QByteArray("BM");
    }

    void replacingAChosenFileIsAskedFirst() {
        QFETCH(QString, save);
        QFETCH(QString, fileName);
        QFETCH(QByteArray, written);
        QTemporaryDir folder;
        const QString path = folder.filePath(fileName);
        const QByteArray old = "die alte Datei";
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(old);
        }
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        form.findChild<QAction*>("DiagrammTabelle1")->trigger();
        QApplication::processEvents();

        const auto unchanged = [&] {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) && file.readAll() == old;
        };
        bool keptAfterReturn = false;
        bool keptAfterEscape = false;
        AnswerScript script({
            ChooseInDialog(path),
            KeyOnQuestion(Qt::Key_Return),
            {false,
             [&](QWidget* modal) {
                 keptAfterReturn = unchanged();
                 ChooseInDialog(path).act(modal);
             }},
            KeyOnQuestion(Qt::Key_Escape),
            {false,
             [&](QWidget* modal) {
                 keptAfterEscape = unchanged();
                 ChooseInDialog(path).act(modal);
             }},
            ClickJa(),
        });
        if (auto* action = form.findChild<QAction*>(save))
            action->trigger();
        else
            QTest::mouseClick(form.findChild<QToolButton*>(save), Qt::LeftButton);

        QVERIFY(script.done());
        QVERIFY(keptAfterReturn);
        QVERIFY(keptAfterEscape);
        const QString question =
            QStringLiteral("Die Datei %1 existiert bereits.\nSoll sie überschrieben werden?")
                .arg(fileName);
        QCOMPARE(script.questions, QStringList({question, question, question}));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY2(file.readAll().startsWith(written), qPrintable(path));
    }
};

QTEST_MAIN(TestSaveReplace)
#include "tst_savereplace.moc"
