// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's own dialogs speak German once the program has prepared the
// application: the standard buttons of a message box, the file dialog and
// the print dialog.
#include "mainwindow/ProgramStart.h"
#include "platform/MessageBox.h"
#include "results/Export.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QTest>
#include <QTimer>

using namespace lumtaris;

namespace {

// Checks that Qt's dialogs show German texts after PrepareApplication(), which initTestCase()
// calls once before the other tests. Dialogs that block in their own event loop are read from
// inside it: a test first calls OnNextModal(), then opens the dialog, and the polling timer hands
// the visible window to one function that collects texts and another that closes it. The test
// compares the collected texts after the blocking call has returned.
QStringList ButtonTexts(QWidget* dialog) {
    QStringList texts;
    for (QDialogButtonBox* box : dialog->findChildren<QDialogButtonBox*>())
        for (QAbstractButton* button : box->buttons())
            texts << button->text();
    return texts;
}

// Runs `inspect` on the next modal window from inside its own loop; the
// window is then closed with `close`.
void OnNextModal(std::function<void(QWidget*)> inspect, std::function<void(QWidget*)> close) {
    // Has no parent and deletes itself after its one use, since it must outlive this function,
    // which returns before the dialog opens.
    auto* poll = new QTimer;
    poll->setInterval(1);
    // Captures by value, because the parameters are gone by the time the timer fires.
    QObject::connect(poll, &QTimer::timeout, poll, [poll, inspect, close] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        // Stopped before the callbacks, so events handled while they run cannot bring the timer
        // back here a second time.
        poll->stop();
        // Deferred, because the timer is still emitting the signal that runs this lambda.
        poll->deleteLater();
        inspect(modal);
        close(modal);
    });
    poll->start();
}

// The cast is unchecked: use it only where the modal window is a QDialog.
void Reject(QWidget* modal) {
    static_cast<QDialog*>(modal)->reject();
}

} // namespace

class TestGerman : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // With a responder set, the confirmation would be answered without a real box, and there
        // would be no buttons to read.
        MessageBoxSeam::clear();
        PrepareApplication(*qApp);
    }

    void confirmationBoxSaysJaAndNein() {
        QStringList texts;
        OnNextModal(
            [&](QWidget* modal) {
                // Reads the buttons while the box is still open, as isVisible() would be false for
                // all of them once it had closed.
                for (QAbstractButton* button : static_cast<QMessageBox*>(modal)->buttons())
                    if (button->isVisible())
                        texts << button->text();
            },
            [](QWidget* modal) {
                auto* box = qobject_cast<QMessageBox*>(modal);
                QVERIFY(box);
                box->button(QMessageBox::No)->click();
            });
        // True here means that the user chose No, the button clicked above.
        QVERIFY(AskConfirmationNo(nullptr, QStringLiteral("Wirklich?")));
        // The order of the buttons depends on the platform's style, so they are sorted before the
        // comparison.
        texts.sort();
        QCOMPARE(texts, QStringList({QStringLiteral("&Ja"), QStringLiteral("&Nein")}));
    }

    // The confirmation box names its buttons itself; Qt's translation gives
    // every other box its German buttons.
    void standardButtonsOfAMessageBoxAreGerman() {
        // Never shown: the buttons and their texts exist as soon as the box is constructed, so no
        // polling is needed.
        QMessageBox box(QMessageBox::Question, QStringLiteral("Frage"), QStringLiteral("?"),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel |
                            QMessageBox::Save);
        QCOMPARE(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Ja"));
        QCOMPARE(box.button(QMessageBox::No)->text(), QStringLiteral("&Nein"));
        QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Abbrechen"));
        QCOMPARE(box.button(QMessageBox::Save)->text(), QStringLiteral("Speichern"));
    }

    void fileSaveDialogSaysSpeichernAndAbbrechen() {
        QStringList texts;
        QString fileTypeLabel;
        OnNextModal(
            [&](QWidget* modal) {
                QVERIFY(qobject_cast<QFileDialog*>(modal));
                texts = ButtonTexts(modal);
                fileTypeLabel = static_cast<QFileDialog*>(modal)->labelText(QFileDialog::FileType);
            },
            Reject);
        PictureSaveDialog dialog;
        // Rejecting the dialog makes Execute() return false, and the texts have been filled in by
        // then.
        QVERIFY(!dialog.Execute(nullptr));
        // Accepts the label with or without its keyboard shortcut mark; on failure the message
        // lists the texts found, joined by |.
        QVERIFY2(texts.contains(QStringLiteral("S&peichern")) ||
                     texts.contains(QStringLiteral("Speichern")),
                 qPrintable(texts.join(QLatin1Char('|'))));
        QVERIFY2(texts.contains(QStringLiteral("Abbrechen")),
                 qPrintable(texts.join(QLatin1Char('|'))));
        QCOMPARE(fileTypeLabel, QStringLiteral("Dateien des Typs:"));
    }

    void printDialogSaysDrucken() {
        QStringList texts;
        // Has to come before Execute(), which does not return until Reject has closed the dialog.
        OnNextModal([&](QWidget* modal) { texts = ButtonTexts(modal); }, Reject);
        WindowPrintDialog dialog;
        QVERIFY(!dialog.Execute(nullptr));
        QVERIFY2(texts.contains(QStringLiteral("&Drucken")),
                 qPrintable(texts.join(QLatin1Char('|'))));
        QVERIFY(texts.contains(QStringLiteral("Abbrechen")));
    }
};

QTEST_MAIN(TestGerman)
#include "tst_german.moc"
