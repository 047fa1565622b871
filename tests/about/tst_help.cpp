// SPDX-License-Identifier: GPL-3.0-or-later
// The help: the German help file stored with the program and its window.
#include "about/HelpWindow.h"
#include "platform/MessageBox.h"
#include "tests/common/BoxLog.h"

#include <QFile>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QTextBrowser>

#include <memory>

using namespace lumtaris;

// Checks the stored German help text and the window that shows it. Two tests read the file named
// by HelpFilePath() and search its raw text; the other two call ShowHelpContents() with a main
// window and look at the window it returns and the boxes it raised. init() puts a fresh BoxLog in
// log_ before each test function and cleanup() removes it, so an error box is answered at once
// instead of waiting for a user, and no test sees the boxes of another.
class TestHelp : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void helpFileIsStoredWithTheProgram();
    void everyLinkLeadsToASection();
    void opensAtTheContentsPage();
    void missingFileShowsAGermanMessage();

private:
    std::unique_ptr<testing::BoxLog> log_;
};

void TestHelp::init() {
    log_ = std::make_unique<testing::BoxLog>();
}

void TestHelp::cleanup() {
    // Has to happen before the next init(). Assigning over a live log would construct the new one
    // first and then destroy the old one, whose destructor clears the responder just set.
    log_.reset();
}

void TestHelp::helpFileIsStoredWithTheProgram() {
    QCOMPARE(HelpFilePath(), QStringLiteral(":/Lumtaris.html"));
    QFile file(HelpFilePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Decoded as UTF-8, like the topics below, so that umlauts, superscripts and German quotation
    // marks compare as characters.
    const QString text = QString::fromUtf8(file.readAll());
    // The topics a teacher looks for.
    for (const char* topic : {"Wanne",
                              "Stechheber",
                              "Edukte",
                              "Produkte",
                              "Geschwindigkeitskonstante",
                              "V1 : V2 = RS2² : RS1²",
                              "K = (RS1/RS2)²",
                              "Q = V2 / V1",
                              "Le Chatelier",
                              "Was das Modell weglässt",
                              "Einzelschritt",
                              "Automatik",
                              "WEITERFÜHREN",
                              "Grundeinstellungen",
                              "Bild-Betrachter",
                              "Drucken",
                              "Lumtaris.ini",
                              "lumtaris-tabelle V1 V2 RS1 RS2 [D]",
                              "Schritt;V1 (ml);V2 (ml);VS1 (ml);VS2 (ml)",
                              "„kein GG !“",
                              "„kein Gleichgewicht bis Schritt 999“",
                              "„---“"})
        QVERIFY2(text.contains(QString::fromUtf8(topic)), topic);
}

void TestHelp::everyLinkLeadsToASection() {
    QFile file(HelpFilePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    QSet<QString> anchors;
    // Collects the bare names: name="inhalt" adds inhalt, without quotes or #.
    for (const auto& match :
         QRegularExpression(QStringLiteral("name=\"([^\"]+)\"")).globalMatch(text))
        anchors.insert(match.captured(1));
    QVERIFY(anchors.contains(QStringLiteral("inhalt")));
    int links = 0;
    // The star also matches an empty href="", which then fails the # check; a plus would pass over
    // it silently.
    for (const auto& match :
         QRegularExpression(QStringLiteral("href=\"([^\"]*)\"")).globalMatch(text)) {
        const QString target = match.captured(1);
        QVERIFY2(target.startsWith(u'#'), qPrintable(target)); // nothing outside the file
        // mid(1) drops the #, so "#inhalt" is looked up as "inhalt". A lone "#" fails, because the
        // pattern for names never yields an empty one.
        QVERIFY2(anchors.contains(target.mid(1)), qPrintable(target));
        ++links;
    }
    // Without a minimum the test would also pass if the pattern matched no link and the loop never
    // ran.
    QVERIFY(links >= 13);
}

void TestHelp::opensAtTheContentsPage() {
    QWidget mainWindow;
    mainWindow.show();
    HelpWindow* help = ShowHelpContents(&mainWindow);
    QVERIFY(help);
    QVERIFY(log_->boxes.isEmpty());
    QVERIFY(help->isVisible());
    QVERIFY(!help->isModal());
    QCOMPARE(help->browser()->source(), QUrl(QStringLiteral("qrc:/Lumtaris.html")));
    QVERIFY(help->browser()->toPlainText().contains(QStringLiteral("Inhalt")));
    QVERIFY(help->browser()->toPlainText().contains(QStringLiteral("Gleichgewichtsverhältnis")));
    QScrollBar* scroll = help->browser()->verticalScrollBar();
    // Taken from the freshly opened window, so the comparison at the end does not assume a
    // particular scroll value.
    const int atContents = scroll->value();

    // The reader goes elsewhere; the next opening starts at the contents again,
    // in the same window.
    help->browser()->scrollToAnchor(QStringLiteral("tabelle"));
    // Shows that the view really moved; otherwise the last comparison would hold even if reopening
    // did not scroll back.
    QVERIFY(scroll->value() > atContents);
    // Compares pointers: the second call has to return the existing window, not an equal new one.
    QCOMPARE(ShowHelpContents(&mainWindow), help);
    QCOMPARE(scroll->value(), atContents);
}

void TestHelp::missingFileShowsAGermanMessage() {
    QWidget mainWindow;
    const QString missing = QStringLiteral("/nicht/vorhanden/Lumtaris.html");
    QCOMPARE(ShowHelpContents(&mainWindow, missing), nullptr);
    // The size is checked first because a failed QCOMPARE leaves the function, and first() must
    // not be called on an empty list.
    QCOMPARE(log_->boxes.size(), 1);
    QCOMPARE(log_->boxes.first().kind, BoxKind::Error);
    QCOMPARE(log_->boxes.first().text,
             QStringLiteral("Die Hilfedatei \"/nicht/vorhanden/Lumtaris.html\" wurde nicht "
                            "gefunden. Die Hilfe kann nicht angezeigt werden."));
}

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
