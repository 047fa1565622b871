// SPDX-License-Identifier: GPL-3.0-or-later
// The help: the German help file and its English translation stored with the
// program, and their window.
#include "about/HelpWindow.h"
#include "platform/MessageBox.h"
#include "tests/common/BoxLog.h"
#include "texts/Catalog.h"

#include <QFile>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>

#include <memory>

using namespace lumtaris;

// Checks the stored help pages in two ways: as raw HTML text, where regular expressions pull out
// anchors, links and headings, and as the rendered document in the help window. The tests share
// two things, the program's language and the log of message boxes, and both are set back around
// each test so that none depends on another's order. A test that needs another language sets it
// before it asks for a path or opens the window.
class TestHelp : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void helpFileIsStoredWithTheProgram();
    void everyLinkLeadsToASection_data();
    void everyLinkLeadsToASection();
    void englishHelpHasTheGermanSections();
    void opensAtTheContentsPage();
    void englishProgramShowsTheEnglishHelp();
    void languageWithoutAHelpOfItsOwnShowsTheGerman();
    void missingFileShowsAGermanMessage();

private:
    // Lives from init to cleanup, so a box counted in a test was raised in that test.
    std::unique_ptr<testing::BoxLog> log_;
};

void TestHelp::init() {
    log_ = std::make_unique<testing::BoxLog>();
}

// Qt Test runs this after a failed test too, so a test that stops halfway in English or "xx" does
// not pass its language on to the next one.
void TestHelp::cleanup() {
    log_.reset();
    lumtaris::texts::SetLanguage("de");
}

namespace {

// A file that cannot be opened gives the same empty text as an empty one, so callers must check
// the text before they draw conclusions from a search in it.
QString FileText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// Returns the first capture group of every match in the order of the text, duplicates kept. The
// pattern therefore needs a group: name="inhalt" yields just inhalt. Order and duplicates matter
// where two languages are compared list against list.
QStringList Captured(const QString& text, const QString& pattern) {
    QStringList found;
    for (const auto& match : QRegularExpression(pattern).globalMatch(text))
        found << match.captured(1);
    return found;
}

// The text a reader sees in the help window, without what it sets in a
// fixed-pitch type (code and formulas): the names of the settings file's
// entries and sections among them, which the file keeps in German in every
// language.
QString ProseShown(const QTextDocument& document) {
    QString prose;
    // A fragment is a run of characters with one format, so code set inside a sentence is its own
    // fragment and can be dropped while the words around it stay.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
            if (!fragment.fragment().charFormat().fontFamilies().toStringList().contains(
                    QStringLiteral("monospace")))
                prose += fragment.fragment().text();
        // Without the line break the last word of a block would run into the first of the next,
        // and a search for whole words would miss both.
        prose += u'\n';
    }
    return prose;
}

// The colour of the page's title, which the help's style sheet sets: the
// sheet beside the page has been found.
QColor TitleColour(const QTextDocument& document) {
    return document.begin().charFormat().foreground().color();
}

} // namespace

void TestHelp::helpFileIsStoredWithTheProgram() {
    QCOMPARE(HelpFilePath(), QStringLiteral(":/Lumtaris.html"));
    QFile file(HelpFilePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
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

void TestHelp::everyLinkLeadsToASection_data() {
    QTest::addColumn<QString>("helpFile");
    QTest::newRow("German") << QStringLiteral(":/Lumtaris.html");
    QTest::newRow("English") << QStringLiteral(":/Lumtaris.en.html");
}

void TestHelp::everyLinkLeadsToASection() {
    QFETCH(QString, helpFile);
    const QString text = FileText(helpFile);
    QVERIFY(!text.isEmpty());
    const QStringList anchorList = Captured(text, QStringLiteral("name=\"([^\"]+)\""));
    // The set serves the lookups below; it drops duplicates and order, which do not matter for the
    // question whether a target exists.
    const QSet<QString> anchors(anchorList.begin(), anchorList.end());
    QVERIFY(anchors.contains(QStringLiteral("inhalt")));
    int links = 0;
    for (const QString& target : Captured(text, QStringLiteral("<a href=\"([^\"]*)\""))) {
        QVERIFY2(target.startsWith(u'#'), qPrintable(target)); // nothing outside the file
        // A target such as "#inhalt" loses its first character to match the anchor "inhalt".
        QVERIFY2(anchors.contains(target.mid(1)), qPrintable(target));
        ++links;
    }
    // The loop passes without a single check if the pattern finds no link, so a minimum count
    // shows that it has really looked at the page.
    QVERIFY(links >= 13);
}

// The same sections in the same order under the same anchors, so that a
// link into the help leads to the same place in either language.
void TestHelp::englishHelpHasTheGermanSections() {
    const QString german = FileText(QStringLiteral(":/Lumtaris.html"));
    const QString english = FileText(QStringLiteral(":/Lumtaris.en.html"));
    QVERIFY(english.contains(QStringLiteral("<html lang=\"en\">")));
    // Headings are captured by their level, so an h2 turned into an h3 is noticed as well as a
    // missing one. For tables and list items the captured word is the same each time, and the
    // comparison comes down to their number.
    for (const QString& pattern :
         {QStringLiteral("name=\"([^\"]+)\""), QStringLiteral("<a href=\"([^\"]*)\""),
          QStringLiteral("<(h[123])>"), QStringLiteral("<(table) "), QStringLiteral("<(li)>")})
        QCOMPARE(Captured(english, pattern), Captured(german, pattern));
}

void TestHelp::opensAtTheContentsPage() {
    QWidget mainWindow;
    mainWindow.show();
    HelpWindow* help = ShowHelpContents(&mainWindow);
    QVERIFY(help);
    QVERIFY(log_->boxes.isEmpty());
    QVERIFY(help->isVisible());
    QVERIFY(!help->isModal());
    // The browser names the resource by its qrc URL, while HelpFilePath gives the same file in the
    // ":/" form that QFile opens.
    QCOMPARE(help->browser()->source(), QUrl(QStringLiteral("qrc:/Lumtaris.html")));
    QVERIFY(help->browser()->toPlainText().contains(QStringLiteral("Inhalt")));
    QVERIFY(help->browser()->toPlainText().contains(QStringLiteral("Gleichgewichtsverhältnis")));
    QCOMPARE(TitleColour(*help->browser()->document()), QColor(0x00, 0x00, 0xc0));
    QScrollBar* scroll = help->browser()->verticalScrollBar();
    const int atContents = scroll->value();

    // The reader goes elsewhere; the next opening starts at the contents again,
    // in the same window.
    help->browser()->scrollToAnchor(QStringLiteral("tabelle"));
    // Proves that the view has moved; otherwise the last comparison would hold even if the second
    // opening left the scroll position alone.
    QVERIFY(scroll->value() > atContents);
    QCOMPARE(ShowHelpContents(&mainWindow), help);
    QCOMPARE(scroll->value(), atContents);
}

void TestHelp::englishProgramShowsTheEnglishHelp() {
    lumtaris::texts::SetLanguage("en");
    QCOMPARE(HelpFileName("en"), QStringLiteral("Lumtaris.en.html"));
    QCOMPARE(HelpFilePath(), QStringLiteral(":/Lumtaris.en.html"));
    QWidget mainWindow;
    mainWindow.show();
    HelpWindow* help = ShowHelpContents(&mainWindow);
    QVERIFY(help);
    QVERIFY(log_->boxes.isEmpty());
    QCOMPARE(help->browser()->source(), QUrl(QStringLiteral("qrc:/Lumtaris.en.html")));
    QCOMPARE(help->windowTitle(), QStringLiteral("Lumtaris - Help"));
    QCOMPARE(TitleColour(*help->browser()->document()), QColor(0x00, 0x00, 0xc0));

    const QString shown = help->browser()->toPlainText();
    // The experiment's words as the English windows use them.
    for (const char* words :
         {"Contents", "tub 1", "Pipette 1", "Dip", "Lift and swap", "Empty", "equilibrium ratio",
          "dynamic", "disturbance", "Le Chatelier", "K = (RS1/RS2)²", "Q = V2 / V1", "Single step",
          "RESTART", "Step,V1 (ml),V2 (ml),VS1 (ml),VS2 (ml)", "447.51"})
        QVERIFY2(shown.contains(QString::fromUtf8(words)), words);

    const QString prose = ProseShown(*help->browser()->document());
    QVERIFY(prose.contains(QStringLiteral("settings file")));
    // Checks the filter itself: this settings name is German in the English page too, and its
    // umlaut would trip the search below if fixed-pitch text came through.
    QVERIFY2(!prose.contains(QStringLiteral("Gefäßstruktur")), "the code type is left out");
    // Three signs of German: an umlaut or ß, a listed whole word, or a decimal comma with exactly
    // two digits after it. "447,51" is found, "447.51" and "1,000" are not. The word boundaries
    // keep "under" from matching as "der".
    const QRegularExpression german(QString::fromUtf8(
        "[äöüÄÖÜß]|\\b(Wanne|Stechheber|Gleichgewicht|Schritt|Eintauchen|Anheben|Vertauschen|"
        "Umfüllen|Entleeren|Versuch|Hilfe|Inhalt|Zurück|Grunddaten|Ablaufsteuerung|"
        "Einzelschritt|Automatik|Grundeinstellungen|Nachkommastellen|Protokoll|Tabelle|"
        "Vorhersage|und|der|die|das|nicht|mit|ist)\\b|\\d,\\d\\d\\b"));
    const QRegularExpressionMatch found = german.match(prose);
    // The message quotes the surroundings of the match: one at position 200 shows the characters
    // from 140 to 259.
    QVERIFY2(!found.hasMatch(), qPrintable(found.captured() + QStringLiteral(" in: ") +
                                           prose.mid(found.capturedStart() - 60, 120)));
}

// HelpFileName builds a name from the code without looking whether such a file exists; the
// fallback happens in HelpFilePath.
void TestHelp::languageWithoutAHelpOfItsOwnShowsTheGerman() {
    lumtaris::texts::SetLanguage("xx");
    QCOMPARE(HelpFileName("xx"), QStringLiteral("Lumtaris.xx.html"));
    QCOMPARE(HelpFilePath(), QStringLiteral(":/Lumtaris.html"));
}

void TestHelp::missingFileShowsAGermanMessage() {
    QWidget mainWindow;
    const QString missing = QStringLiteral("/nicht/vorhanden/Lumtaris.html");
    // The second argument replaces the path chosen by language, which lets the failure be tried
    // without removing the stored page.
    QCOMPARE(ShowHelpContents(&mainWindow, missing), nullptr);
    QCOMPARE(log_->boxes.size(), 1);
    QCOMPARE(log_->boxes.first().kind, BoxKind::Error);
    QCOMPARE(log_->boxes.first().text,
             QStringLiteral("Die Hilfedatei \"/nicht/vorhanden/Lumtaris.html\" wurde nicht "
                            "gefunden. Die Hilfe kann nicht angezeigt werden."));
}

// The help window is a widget and needs a full application object, which the guiless variant of
// this macro does not create.
QTEST_MAIN(TestHelp)
#include "tst_help.moc"
