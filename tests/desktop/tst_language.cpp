// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop in another language than German, every window the program
// opens walked as a class would meet it (its three pages, a run to its
// equilibrium with the continuation dialog, the setup dialog, the program
// information, the picture viewer, the comparison, the disturbance dialog,
// the help window and the title picture):
// - in English no widget's text, tooltip, window title, list entry, table
//   cell or menu item holds German: no umlaut or ß and none of the German
//   catalogs' words that the English catalogs do not use as well;
// - in English and in the tests' pseudo-language (every text 40 % longer)
//   each text fits its box at the magnification this test runs at
//   (LUMTARIS_TEST_SCALE, percent): measured with the font's metrics against
//   the room the widget gives its text, and no widget with a text runs out of
//   its parent or into a sibling's text;
// - English numbers have a decimal point in the readouts, the table and the
//   report.
#include "about/HelpWindow.h"
#include "about/Splash_U.h"
#include "dialogs/Dialog_U.h"
#include "dialogs/DisturbanceDialog.h"
#include "lessons/CompareWindow.h"
#include "lessons/Report.h"
#include "mainwindow/DiagramPage.h"
#include "mainwindow/GrunddatenPage.h"
#include "platform/DisplayScale.h"
#include "results/Readouts.h"
#include "results/ValueTable.h"
#include "tests/mainwindow/MainWindowFixture.h"
#include "texts/Catalog.h"
#include "texts/CatalogFile.h"
#include "texts/Pseudo.h"
#include "texts/engine/EngineText.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetricsF>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTextBrowser>
#include <QTextDocument>
#include <QtMath>

#include <functional>
#include <set>
#include <string>

using namespace lumtaris;
using namespace lumtaris::testing;

namespace {

// A text as the program shows it, and where.
struct ShownText {
    QString where;
    QString text;
};

QString PathOf(const QObject* object) {
    QStringList names;
    for (; object; object = object->parent())
        names.prepend(object->objectName().isEmpty()
                          ? QString::fromUtf8(object->metaObject()->className())
                          : object->objectName());
    return names.join(u'/');
}

QString PlainText(const QString& text) {
    if (!Qt::mightBeRichText(text))
        return text;
    QTextDocument document;
    document.setHtml(text);
    return document.toPlainText();
}

void AddActionTexts(const QList<QAction*>& actions, const QString& where, QList<ShownText>& out) {
    for (const QAction* action : actions) {
        const QString at = where + u'/' + action->objectName();
        out.append({at, action->text()});
        out.append({at + QStringLiteral(" tooltip"), action->toolTip()});
        if (action->menu()) {
            out.append({at, action->menu()->title()});
            AddActionTexts(action->menu()->actions(), at, out);
        }
    }
}

// Every text a window and its widgets show or say, hidden ones too.
QList<ShownText> TextsOf(QWidget* window) {
    QList<ShownText> out;
    out.append({PathOf(window) + QStringLiteral(" title"), window->windowTitle()});
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* widget : widgets) {
        const QString at = PathOf(widget);
        out.append({at + QStringLiteral(" tooltip"), widget->toolTip()});
        out.append({at + QStringLiteral(" accessible name"), widget->accessibleName()});
        if (auto* label = qobject_cast<QLabel*>(widget))
            out.append({at, PlainText(label->text())});
        if (auto* button = qobject_cast<QAbstractButton*>(widget))
            out.append({at, button->text()});
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            out.append({at, edit->text()});
            out.append({at + QStringLiteral(" placeholder"), edit->placeholderText()});
        }
        if (auto* box = qobject_cast<QComboBox*>(widget))
            for (int i = 0; i < box->count(); ++i)
                out.append({at + QStringLiteral(" item"), box->itemText(i)});
        if (auto* group = qobject_cast<QGroupBox*>(widget))
            out.append({at, group->title()});
        if (auto* tabs = qobject_cast<QTabBar*>(widget))
            for (int i = 0; i < tabs->count(); ++i) {
                out.append({at + QStringLiteral(" tab"), tabs->tabText(i)});
                out.append({at + QStringLiteral(" tab tooltip"), tabs->tabToolTip(i)});
            }
        if (auto* view = qobject_cast<QAbstractItemView*>(widget); view && view->model()) {
            const QAbstractItemModel& model = *view->model();
            for (int row = 0; row < model.rowCount(); ++row)
                for (int column = 0; column < model.columnCount(); ++column)
                    out.append(
                        {at + QStringLiteral(" cell"), model.index(row, column).data().toString()});
            for (int column = 0; column < model.columnCount(); ++column)
                out.append({at + QStringLiteral(" head"),
                            model.headerData(column, Qt::Horizontal).toString()});
        }
        // The help page is a document of its own (resources/), not a catalog's text.
        if (auto* browser = qobject_cast<QTextBrowser*>(widget);
            browser && !widget->window()->inherits("lumtaris::HelpWindow"))
            out.append({at, browser->toPlainText()});
        AddActionTexts(widget->actions(), at, out);
    }
    return out;
}

// The German words of a catalog folder's texts that its English file does
// not use (in any case: "Version" is English too): words of four letters or
// more, so that "ml", "K" and "Q" stay.
void AddGermanWords(const std::string& folder, QSet<QString>& words) {
    const std::string base = std::string(LUMTARIS_SOURCE_DIR) + "/texts/" + folder;
    const texts::CatalogFile german = texts::ReadCatalogFile(base + "/de.po");
    const texts::CatalogFile english = texts::ReadCatalogFile(base + "/en.po");
    static const QRegularExpression word(QStringLiteral("[[:alpha:]]{4,}"));
    const auto wordsOf = [](const texts::CatalogFile& file) {
        QSet<QString> found;
        for (const texts::PoEntry& entry : file.po.entries)
            for (const std::string& text : entry.strings)
                for (const QRegularExpressionMatch& match :
                     word.globalMatch(QString::fromStdString(text)))
                    found.insert(match.captured().toLower());
        return found;
    };
    words.unite(wordsOf(german).subtract(wordsOf(english)));
}

// In lower case.
const QSet<QString>& GermanWords() {
    static const QSet<QString> words = [] {
        QSet<QString> found;
        AddGermanWords("engine", found);
        AddGermanWords("desktop", found);
        return found;
    }();
    return words;
}

// The texts that are German on purpose in every language: the row of the
// language choice names itself and its note in German and English, so that
// a user who cannot read the windows finds it, and German by its own name.
bool GermanOnPurpose(const ShownText& shown) {
    return shown.where.endsWith(QStringLiteral("/Label13")) ||
           shown.where.endsWith(QStringLiteral("/Label14")) ||
           (shown.where.contains(QStringLiteral("/Sprache_Cb")) &&
            shown.text == QStringLiteral("Deutsch"));
}

QString GermanIn(const QString& text) {
    static const QRegularExpression umlaut(QStringLiteral("[äöüÄÖÜß„“]"));
    if (const QRegularExpressionMatch match = umlaut.match(text); match.hasMatch())
        return match.captured();
    static const QRegularExpression word(QStringLiteral("[[:alpha:]]{4,}"));
    for (const QRegularExpressionMatch& match : word.globalMatch(text))
        if (GermanWords().contains(match.captured().toLower()))
            return match.captured();
    return {};
}

QStringList GermanTexts(const QList<ShownText>& texts) {
    QStringList found;
    for (const ShownText& shown : texts) {
        if (GermanOnPurpose(shown))
            continue;
        if (const QString german = GermanIn(shown.text); !german.isEmpty())
            found << QStringLiteral("%1: \"%2\" (%3)").arg(shown.where, shown.text, german);
    }
    return found;
}

QStringList LinesOf(const QString& text) {
    return text.split(QRegularExpression(QStringLiteral("[\n\r]")));
}

qreal WidestLine(const QFontMetricsF& metrics, const QString& text) {
    qreal widest = 0;
    for (const QString& line : LinesOf(text))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

QString WithoutKeyMark(QString text) {
    static const QRegularExpression mark(QStringLiteral("&(?!&)"));
    return text.remove(mark).replace(QStringLiteral("&&"), QStringLiteral("&"));
}

// The room a button's style gives its caption.
QRect ButtonTextRoom(QAbstractButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    QStyle::SubElement element = QStyle::SE_PushButtonContents;
    if (qobject_cast<QCheckBox*>(button))
        element = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<QRadioButton*>(button))
        element = QStyle::SE_RadioButtonContents;
    return button->style()->subElementRect(element, &option, button);
}

// Where the text of a visible widget does not fit the room it has: its
// words wider or taller than the box, or the box outside its parent.
QString CutText(QWidget* widget) {
    const QFontMetricsF metrics(widget->font());
    const auto tooSmall = [&](const QString& text, const QRect& room) -> QString {
        const QString plain = WithoutKeyMark(PlainText(text));
        const qreal width = WidestLine(metrics, plain);
        const qreal height = metrics.height() * LinesOf(plain).size();
        // Qt lays a text out in whole pixels.
        if (width > room.width() + 1 || height > room.height() + 1)
            return QStringLiteral("\"%1\" needs %2 x %3, has %4 x %5")
                .arg(plain)
                .arg(width)
                .arg(height)
                .arg(room.width())
                .arg(room.height());
        return {};
    };
    if (auto* label = qobject_cast<QLabel*>(widget); label && !label->text().isEmpty()) {
        const QRect room = label->contentsRect().adjusted(label->margin(), label->margin(),
                                                          -label->margin(), -label->margin());
        if (label->wordWrap()) {
            if (label->heightForWidth(label->width()) > label->height())
                return QStringLiteral("\"%1\" wraps to %2 pixels, has %3")
                    .arg(label->text())
                    .arg(label->heightForWidth(label->width()))
                    .arg(label->height());
        } else if (const QString fault = tooSmall(label->text(), room); !fault.isEmpty()) {
            return fault;
        }
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget); button && !button->text().isEmpty())
        if (const QString fault = tooSmall(button->text(), ButtonTextRoom(button));
            !fault.isEmpty())
            return fault;
    if (auto* box = qobject_cast<QComboBox*>(widget)) {
        QStyleOptionComboBox option;
        option.initFrom(box);
        option.editable = box->isEditable();
        const QRect room = box->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                        QStyle::SC_ComboBoxEditField, box);
        for (int i = 0; i < box->count(); ++i)
            if (metrics.horizontalAdvance(box->itemText(i)) > room.width() + 1)
                return QStringLiteral("entry \"%1\" needs %2, has %3")
                    .arg(box->itemText(i))
                    .arg(metrics.horizontalAdvance(box->itemText(i)))
                    .arg(room.width());
    }
    if (auto* tabs = qobject_cast<QTabBar*>(widget))
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabRect(i).width() <
                metrics.horizontalAdvance(WithoutKeyMark(tabs->tabText(i))))
                return QStringLiteral("tab \"%1\" cut").arg(tabs->tabText(i));
    if (auto* header = qobject_cast<QHeaderView*>(widget); header && header->model())
        for (int section = 0; section < header->count(); ++section) {
            if (header->isSectionHidden(section) || header->sectionSize(section) == 0)
                continue;
            const QString text =
                header->model()->headerData(section, header->orientation()).toString();
            if (header->orientation() == Qt::Horizontal &&
                metrics.horizontalAdvance(text.trimmed()) > header->sectionSize(section))
                return QStringLiteral("head \"%1\" wider than its column").arg(text);
        }
    return {};
}

bool HasText(QWidget* widget) {
    if (auto* label = qobject_cast<QLabel*>(widget))
        return !label->text().isEmpty();
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        return !button->text().isEmpty();
    return qobject_cast<QComboBox*>(widget) || qobject_cast<QLineEdit*>(widget);
}

// What a text must not run into: another text, or a control (a spinner's
// arrows); not the frames and shapes drawn behind the texts.
bool IsTextOrControl(QWidget* widget) {
    return HasText(widget) || qobject_cast<QAbstractSpinBox*>(widget) ||
           qobject_cast<QAbstractSlider*>(widget) || widget->inherits("lumtaris::UpDown");
}

// Where a widget's text is drawn, in its parent's coordinates: a label's or
// a button's words where its alignment puts them, a list's or an input's
// whole box.
QRect TextRect(QWidget* widget) {
    const QFontMetricsF metrics(widget->font());
    const auto sized = [&](const QString& text) {
        const QString plain = WithoutKeyMark(PlainText(text));
        return QSize(qCeil(WidestLine(metrics, plain)),
                     qCeil(metrics.height() * LinesOf(plain).size()));
    };
    QRect local = widget->rect();
    if (auto* label = qobject_cast<QLabel*>(widget); label && !label->wordWrap())
        local = QStyle::alignedRect(label->layoutDirection(), label->alignment(),
                                    sized(label->text()), label->contentsRect());
    else if (auto* button = qobject_cast<QPushButton*>(widget))
        local = QStyle::alignedRect(button->layoutDirection(), Qt::AlignCenter,
                                    sized(button->text()), ButtonTextRoom(button));
    else if (auto* other = qobject_cast<QAbstractButton*>(widget))
        local = QStyle::alignedRect(other->layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter,
                                    sized(other->text()), ButtonTextRoom(other));
    return local.translated(widget->pos());
}

// The plain frame a text is drawn on (a readout's black shape), if any:
// the one under the text's first corner.
const QWidget* FrameBehind(QWidget* widget) {
    const QPoint corner = TextRect(widget).topLeft();
    for (const QObject* other : widget->parentWidget()->children()) {
        const auto* frame = qobject_cast<const QWidget*>(other);
        if (frame && frame != widget && frame->isVisible() &&
            frame->metaObject() == &QFrame::staticMetaObject && frame->geometry().contains(corner))
            return frame;
    }
    return nullptr;
}

QStringList CutTexts(QWidget* window) {
    QStringList cut;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isVisible())
            continue;
        if (const QString fault = CutText(widget); !fault.isEmpty())
            cut << PathOf(widget) + QStringLiteral(": ") + fault;
        if (!HasText(widget))
            continue;
        if (!widget->parentWidget()->rect().contains(TextRect(widget)))
            cut << PathOf(widget) + QStringLiteral(": runs out of its parent");
        if (const QWidget* frame = FrameBehind(widget);
            frame && !frame->geometry().contains(TextRect(widget)))
            cut << PathOf(widget) + QStringLiteral(": runs off ") + frame->objectName();
        for (QObject* other : widget->parentWidget()->children()) {
            auto* sibling = qobject_cast<QWidget*>(other);
            if (!sibling || sibling == widget || !sibling->isVisible() ||
                !IsTextOrControl(sibling) ||
                (HasText(sibling) && sibling->objectName() < widget->objectName()))
                continue;
            if (TextRect(sibling).intersects(TextRect(widget)))
                cut << PathOf(widget) + QStringLiteral(" overlaps ") + sibling->objectName();
        }
    }
    return cut;
}

void CloseModal(QWidget* modal) {
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        if (QAbstractButton* no = box->button(QMessageBox::No))
            no->click();
        else
            box->reject();
    } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        dialog->reject();
    }
}

// Opens a modal window through `open`, shows it to `visit` from inside its
// loop and closes it as a cancel would.
void VisitModal(const char* what, const std::function<void()>& open,
                const std::function<void(QWidget*)>& visit) {
    bool seen = false;
    const ModalWatch watch(
        [&](QWidget* modal) {
            seen = true;
            visit(modal);
            CloseModal(modal);
        },
        true);
    open();
    QVERIFY2(seen, what);
}

void Trigger(TForm1& form, const char* action) {
    QAction* item = form.findChild<QAction*>(QLatin1String(action));
    QVERIFY2(item, action);
    item->trigger();
    QApplication::processEvents();
}

ReadoutPanel& Readouts(TForm1& form) {
    return form.findChild<GrunddatenPage*>("TabSheet1")->Readouts();
}

// The default run (1000 ml and 0 ml, 50 mm and 45 mm) step by step to its
// equilibrium, the continuation dialog shown to `visit` before NEU STARTEN.
void RunToEquilibrium(TForm1& form, const std::function<void(QWidget*)>& visit) {
    WhenModalOpens([visit](QWidget* modal) {
        auto* dialog = qobject_cast<TForm5*>(modal);
        QVERIFY(dialog);
        visit(dialog);
        QTest::mouseClick(dialog->Neu_Bt, Qt::LeftButton);
    });
    auto* step = form.findChild<QPushButton*>("Handschaltung_Bt");
    const QString equilibrium = QString::fromUtf8(EngineText("readout.phase.equilibrium"));
    for (int click = 0; click < 3000 && Readouts(form).Aktion_Lb()->text() != equilibrium; ++click)
        QTest::mouseClick(step, Qt::LeftButton);
    QCOMPARE(Readouts(form).Aktion_Lb()->text(), equilibrium);
}

// Every window the program opens, each shown to `visit` while it is open.
void VisitEveryWindow(const std::function<void(QWidget*)>& visit) {
    auto windows = StartProgram();
    TForm1& form = *windows->Form1;
    for (const char* page : {"Grunddateneingabe1", "LumtarisSimulation1", "DiagrammTabelle1"}) {
        Trigger(form, page);
        visit(&form);
    }
    Trigger(form, "Grunddateneingabe1");
    // The vessel's two options shown too.
    form.Options().GefaessStruktur = true;
    VisitModal(
        "setup", [&] { Trigger(form, "GrunddatenEingabe2"); }, visit);
    // K, Q and the predicted equilibrium shown too.
    form.Options().GGKonstante = true;
    RunToEquilibrium(form, visit);
    for (const char* page : {"Grunddateneingabe1", "LumtarisSimulation1", "DiagrammTabelle1"}) {
        Trigger(form, page);
        visit(&form);
    }
    VisitModal(
        "disturbance", [&] { form.GleichgewichtStoeren1Click(); }, visit);
    VisitModal(
        "information", [&] { Trigger(form, "Programminformation1"); }, visit);
    VisitModal(
        "viewer", [&] { Trigger(form, "BMP_Betrachter"); }, visit);
    Trigger(form, "VerlaeufeVergleichen1");
    QVERIFY(form.Comparison());
    visit(form.Comparison());
    form.Comparison()->close();
    if (HelpWindow* help = ShowHelpContents(&form)) {
        visit(help);
        help->close();
    }
    windows->Form4->show();
    visit(windows->Form4.get());
    windows->Form4->hide();
    QCOMPARE(form.Run().Display().scene.start.empty() && form.Run().Display().scene.phase.empty(),
             false);
}

// The engine's texts of the run, which the scene and the diagram draw.
QList<ShownText> RecordTexts(const RunDisplay& display) {
    QList<ShownText> out{{QStringLiteral("banner"), QString::fromStdString(display.banner)},
                         {QStringLiteral("abort question"),
                          QString::fromUtf8(display.abortQuestion.data(),
                                            static_cast<qsizetype>(display.abortQuestion.size()))}};
    for (const auto* captions : {&display.scene.start, &display.scene.phase})
        for (const SceneCaption& caption : *captions)
            out.append({QStringLiteral("scene"), QString::fromStdString(caption.text)});
    return out;
}

} // namespace

class TestLanguage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        MessageBoxSeam::clear();
        // As an English start prepares it: Qt's own texts stay English.
        texts::SetLanguage("en");
        PrepareApplication(*qApp);
    }
    void init() { RemoveSettingsFile(); }
    void cleanup() { texts::SetLanguage("de"); }

    void englishHoldsNoGerman() {
        texts::SetLanguage("en");
        QStringList german;
        QSet<QString> visited;
        VisitEveryWindow([&](QWidget* window) {
            visited.insert(window->objectName());
            german << GermanTexts(TextsOf(window));
            if (auto* form = qobject_cast<TForm1*>(window))
                german << GermanTexts(RecordTexts(form->Run().Display()));
        });
        german.removeDuplicates();
        QVERIFY2(german.isEmpty(), qPrintable(german.join(u'\n')));
        QVERIFY2(visited.size() >= 9, qPrintable(QStringList(visited.values()).join(u' ')));
        QVERIFY(GermanWords().contains(QStringLiteral("wanne")));
        QVERIFY(!GermanWords().contains(QStringLiteral("simulation")));
    }

    void textsFitTheirBoxes_data() {
        QTest::addColumn<QString>("language");
        QTest::addRow("German") << "de";
        QTest::addRow("English") << "en";
        QTest::addRow("pseudo-language") << QString::fromUtf8(texts::kPseudoLanguage);
    }

    void textsFitTheirBoxes() {
        QFETCH(QString, language);
        QCOMPARE(ShownScalePercent(), qEnvironmentVariableIntValue("LUMTARIS_TEST_SCALE"));
        texts::SetLanguage(language.toStdString());
        QStringList cut;
        VisitEveryWindow([&](QWidget* window) { cut << CutTexts(window); });
        cut.removeDuplicates();
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
    }

    void englishNumbersHaveADecimalPoint() {
        texts::SetLanguage("en");
        auto windows = StartProgram();
        TForm1& form = *windows->Form1;
        RunToEquilibrium(form, [](QWidget*) {});
        static const QRegularExpression pointNumber(QStringLiteral("^-?\\d+\\.\\d{2}$"));
        for (QLabel* readout : {Readouts(form).V1_Lb(), Readouts(form).V2_Lb(),
                                Readouts(form).S1_Lb(), Readouts(form).S2_Lb()})
            QVERIFY2(pointNumber.match(readout->text().trimmed()).hasMatch(),
                     qPrintable(readout->text()));
        Trigger(form, "DiagrammTabelle1");
        const ValueTable& table = form.findChild<DiagramPage*>("TabSheet3")->Table();
        QVERIFY(table.RowCount() > 2);
        for (int row = 1; row < table.RowCount(); ++row)
            for (int grid : {2, 3})
                QVERIFY2(pointNumber.match(table.Cell(grid, row).trimmed()).hasMatch(),
                         qPrintable(table.Cell(grid, row)));
        const ReportData report = form.CurrentReport();
        const QStringList lines = ReportParameterLines(report) + ReportResultLines(report);
        static const QRegularExpression commaNumber(QStringLiteral("\\d,\\d"));
        static const QRegularExpression pointInLine(QStringLiteral("\\d\\.\\d{2}"));
        for (const QString& line : lines)
            QVERIFY2(!commaNumber.match(line).hasMatch(), qPrintable(line));
        QVERIFY2(pointInLine.match(lines.join(u'\n')).hasMatch(), qPrintable(lines.join(u'\n')));
    }
};

int main(int argc, char** argv) {
    ApplyScaleBeforeStart(qEnvironmentVariableIntValue("LUMTARIS_TEST_SCALE"));
    QApplication app(argc, argv);
    TestLanguage test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_language.moc"
