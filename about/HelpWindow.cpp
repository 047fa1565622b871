// SPDX-License-Identifier: GPL-3.0-or-later
#include "about/HelpWindow.h"

#include "platform/DataFile.h"
#include "platform/MessageBox.h"
#include "texts/Catalog.h"
#include "texts/desktop/DesktopText.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace lumtaris {
namespace {

constexpr QSize kHelpWindowSize{720, 600};
// Every language's help file keeps the German one's anchors, so that a link
// into the help leads to the same section in each.
const QString kContentsAnchor = QStringLiteral("inhalt");
// Compared exactly: a regional code such as "de-AT" does not match and gets a file name of its
// own.
constexpr std::string_view kGermanHelpLanguage = "de";

// Qt resource paths begin with a colon and need the qrc scheme: ":/Lumtaris.html" becomes
// "qrc:/Lumtaris.html". Other paths are made absolute first, so the address does not depend on how
// the path was written.
QUrl helpUrl(const QString& helpFile) {
    if (helpFile.startsWith(u':'))
        return QUrl(QStringLiteral("qrc") + helpFile);
    return QUrl::fromLocalFile(QFileInfo(helpFile).absoluteFilePath());
}

} // namespace

QString HelpFileName(std::string_view language) {
    const QString german = QString::fromLatin1(kHelpFileName);
    if (language == kGermanHelpLanguage)
        return german;
    // The length is passed along because a string_view need not end in a null character.
    return QFileInfo(german).completeBaseName() + u'.' +
           QString::fromUtf8(language.data(), static_cast<qsizetype>(language.size())) + u'.' +
           QFileInfo(german).suffix();
}

QString HelpFilePath() {
    for (const QString& name :
         {HelpFileName(texts::CurrentLanguage()), QString::fromLatin1(kHelpFileName)}) {
        const QString found = FindDataFile(name);
        if (!found.isEmpty())
            return found;
    }
    // Returned without testing that it exists; ShowContents and ShowHelpContents check the path
    // before loading it.
    return QStringLiteral(":/") + QString::fromLatin1(kHelpFileName);
}

QString MissingHelpMessage(const QString& helpFile) {
    return DesktopText("about.help.missing",
                       {{"file", helpFile.startsWith(u':') ? QFileInfo(helpFile).fileName()
                                                           : QDir::toNativeSeparators(helpFile)}});
}

// Qt::Window gives the help a window of its own even with a parent, which still owns and deletes
// it.
HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(DesktopText("about.help.caption"));
    resize(kHelpWindowSize);
    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("HelpBrowser"));
    browser_->setOpenLinks(true);
    browser_->setOpenExternalLinks(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);

    // Escape closes the help as it closes the program's dialogs.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    // Closing merely hides the window, as it is not set to delete itself, so ShowHelpContents can
    // show the same one again.
    connect(escape, &QShortcut::activated, this, &QWidget::close);
}

bool HelpWindow::ShowContents(const QString& helpFile) {
    if (!QFileInfo::exists(helpFile))
        return false;
    // Setting the same source again would keep the place the reader left:
    // every opening starts at the contents, the top of the file.
    browser_->clearHistory();
    browser_->setSource(helpUrl(helpFile));
    browser_->reload();
    // Must follow the loading, since the anchor is looked up in the document then present.
    browser_->scrollToAnchor(kContentsAnchor);
    return true;
}

HelpWindow* ShowHelpContents(QWidget* parent, const QString& helpFile) {
    // The QPointer turns null when the parent deletes the window, so a later call creates a new
    // one instead of using a dangling pointer.
    static QPointer<HelpWindow> window;
    if (!QFileInfo::exists(helpFile)) {
        ShowErrorBox(parent, MissingHelpMessage(helpFile));
        return nullptr;
    }
    // A call with another parent also creates a new window; the earlier one stays with its own
    // parent and is no longer tracked here.
    if (!window || window->parentWidget() != parent)
        window = new HelpWindow(parent);
    window->ShowContents(helpFile);
    window->show();
    // A window already open behind others is brought to the front and given the focus.
    window->raise();
    window->activateWindow();
    return window;
}

} // namespace lumtaris
