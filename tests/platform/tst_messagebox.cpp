// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/MessageBox.h"
#include "platform/PlatformError.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>

using namespace lumtaris;

namespace {

// Closes the next modal box by `action` once it is open.
void answerNextBox(std::function<void(QMessageBox*)> action) {
    // The zero timer cannot fire until an event loop runs, and the modal box supplies one. Callers
    // therefore queue the answer first and then make the blocking call. The timer fires once, and
    // if the active modal widget is not a QMessageBox the action is skipped.
    QTimer::singleShot(0, [action] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box)
            action(box);
    });
}

// The text must match exactly, including the "&" of the mnemonic, so "Ja" does not find "&Ja".
// Hidden buttons are passed over, and nullptr means no visible button matched.
QAbstractButton* buttonWithText(QMessageBox* box, const QString& text) {
    for (auto* button : box->buttons())
        if (button->text() == text && button->isVisible())
            return button;
    return nullptr;
}

} // namespace

class TestMessageBox : public QObject {
    Q_OBJECT
private slots:
    // Qt Test takes a slot ending in _data as the table for the slot of the same name, and runs
    // that one once per row.
    void confirmationAnswers_data();
    void confirmationAnswers();
    void confirmationShowsGermanButtons();
    void yesQuestionAnswers_data();
    void yesQuestionAnswers();
    void nestedQuestionIsNotAYes();
    void guardedOperationShowsItsError();
    void longFileNameFitsTheScreen();
    void errorQuestionAnswers_data();
    void errorQuestionAnswers();
};

void TestMessageBox::confirmationAnswers_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("expectNo");
    QTest::addRow("Nein") << "&Nein" << true;
    QTest::addRow("Ja") << "&Ja" << false;
    // An empty answer stands for closing the window. Here that must not count as a No, while
    // Escape in the next row must.
    QTest::addRow("close box") << "" << false;
    QTest::addRow("Escape") << "Escape" << true;
}

void TestMessageBox::confirmationAnswers() {
    QFETCH(QString, answer);
    QFETCH(bool, expectNo);
    answerNextBox([answer](QMessageBox* box) {
        if (answer.isEmpty())
            box->close();
        else if (answer == "Escape")
            QTest::keyClick(box, Qt::Key_Escape);
        else if (auto* button = buttonWithText(box, answer))
            button->click();
    });
    // The call returns true for No, so the "Ja" row expects false.
    QCOMPARE(AskConfirmationNo(nullptr, "Simulationsdurchlauf wirklich abbrechen ?"), expectNo);
}

void TestMessageBox::yesQuestionAnswers_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("expectYes");
    QTest::addRow("Ja") << "&Ja" << true;
    QTest::addRow("Alt+J") << "Alt+J" << true;
    QTest::addRow("Nein") << "&Nein" << false;
    // Return does not replace a file: "&Nein" is the default.
    QTest::addRow("Return") << "Return" << false;
    QTest::addRow("Escape") << "Escape" << false;
    // For this question Escape, Return and closing all give the same result as "&Nein"; only an
    // explicit Ja yields true.
    QTest::addRow("close box") << "" << false;
}

void TestMessageBox::yesQuestionAnswers() {
    // The question before a file is replaced, answered by real keys and
    // clicks on the shown box.
    QFETCH(QString, answer);
    QFETCH(bool, expectYes);
    answerNextBox([answer](QMessageBox* box) {
        // A mnemonic reaches only the active window.
        QVERIFY(QTest::qWaitForWindowActive(box));
        if (answer.isEmpty())
            box->close();
        else if (answer == "Escape")
            QTest::keyClick(box, Qt::Key_Escape);
        else if (answer == "Return")
            QTest::keyClick(box, Qt::Key_Return);
        else if (answer == "Alt+J")
            QTest::keyClick(box, Qt::Key_J, Qt::AltModifier);
        else if (auto* button = buttonWithText(box, answer))
            QTest::mouseClick(button, Qt::LeftButton);
    });
    QCOMPARE(AskConfirmationYes(nullptr, "lauf.csv existiert bereits.\nSoll die Datei ersetzt "
                                         "werden?"),
             expectYes);
}

void TestMessageBox::confirmationShowsGermanButtons() {
    QString caption;
    QStringList texts;
    answerNextBox([&](QMessageBox* box) {
        caption = box->windowTitle();
        for (auto* button : box->buttons())
            if (button->isVisible())
                texts << button->text();
        // The click comes last because it ends the box, and caption and texts have to be read
        // while it is open.
        buttonWithText(box, "&Nein")->click();
    });
    AskConfirmationNo(nullptr, "Frage");
    // Sorting makes the comparison independent of the order in which the box lists its buttons.
    texts.sort();
    QCOMPARE(caption, QString("Bestätigen"));
    QCOMPARE(texts, QStringList({"&Ja", "&Nein"}));
}

void TestMessageBox::nestedQuestionIsNotAYes() {
    bool innerNo = false;
    int boxesSeen = 0;
    answerNextBox([&](QMessageBox* outer) {
        ++boxesSeen;
        // The inner question is asked while the outer box is still open, and no answer is queued
        // for it. It has to return true by itself; innerNo starts as false, so a pass can only
        // come from this call.
        innerNo = AskConfirmationNo(nullptr, "innen");
        outer->accept();
    });
    ShowInformation(nullptr, "außen");
    QCOMPARE(boxesSeen, 1);
    QVERIFY(innerNo);
}

void TestMessageBox::guardedOperationShowsItsError() {
    QString shown;
    // The responder supplies the answer here, so no timer is queued. It keeps the message text for
    // the check below.
    MessageBoxSeam::setResponder([&](const BoxRequest& request) {
        shown = request.text;
        return QMessageBox::Ok;
    });
    const bool completed = RunGuarded(nullptr, [] { StrToInt(QStringLiteral("12,5")); });
    // The responder holds a reference to the local shown. It is removed before the checks because
    // a failing QVERIFY leaves the function at once.
    MessageBoxSeam::clear();
    QVERIFY(!completed);
    QCOMPARE(shown, QString("'12,5' ist kein gültiger Integerwert"));
}

void TestMessageBox::longFileNameFitsTheScreen() {
    // A name of the longest path the system takes, with no blank in it:
    // the box shows its start and its end, and stays on the screen (800 px
    // wide here, narrower than the 1024 px the program needs at least).
    const QString path =
        QStringLiteral("/home/lehrerin/") + QString(4000, u'x') + QStringLiteral("/versuch1.csv");
    // Starting from 0 lets the later check for a width above 0 also prove that the callback ran.
    int boxWidth = 0;
    QString shown;
    answerNextBox([&](QMessageBox* box) {
        // frameGeometry includes the window frame, so the whole window is measured and not just
        // its contents.
        boxWidth = box->frameGeometry().width();
        shown = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    RunGuarded(nullptr, [&] { throw PlatformError(WriteRefusedMessage(path)); });
    const int screenWidth = QGuiApplication::primaryScreen()->availableGeometry().width();
    QVERIFY2(boxWidth > 0 && boxWidth <= screenWidth, qPrintable(QString::number(boxWidth)));
    QVERIFY(shown.startsWith(QStringLiteral("Kann nicht nach /home/lehrerin/xxx")));
    QVERIFY(shown.endsWith(QStringLiteral("/versuch1.csv schreiben")));
    // U+2026 is the ellipsis character, expected where the middle of the path was left out.
    QVERIFY(shown.contains(QChar(0x2026)));
}

void TestMessageBox::errorQuestionAnswers_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<bool>("yes");
    QTest::addRow("Ja") << "&Ja" << true;
    QTest::addRow("Nein") << "&Nein" << false;
    QTest::addRow("Escape") << "Escape" << false;
    QTest::addRow("Return") << "Return" << false;
    QTest::addRow("close box") << "" << false;
}

void TestMessageBox::errorQuestionAnswers() {
    QFETCH(QString, answer);
    QFETCH(bool, yes);
    QStringList buttons;
    // NoIcon differs from the expected Critical, so the comparison fails if the callback never
    // ran.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    answerNextBox([&](QMessageBox* box) {
        icon = box->icon();
        for (auto* button : box->buttons())
            if (button->isVisible())
                buttons << button->text();
        if (answer.isEmpty())
            box->close();
        else if (answer == "Escape")
            QTest::keyClick(box, Qt::Key_Escape);
        else if (answer == "Return")
            QTest::keyClick(box, Qt::Key_Return);
        else
            buttonWithText(box, answer)->click();
    });
    // This call comes before the other checks because the callback fills icon and buttons while it
    // blocks.
    QCOMPARE(AskErrorYes(nullptr, "Kann nicht nach x schreiben"), yes);
    QCOMPARE(icon, QMessageBox::Critical);
    buttons.sort();
    QCOMPARE(buttons, QStringList({"&Ja", "&Nein"}));
}

// The macro supplies main() with the application object that widgets need. The .moc include
// follows because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
