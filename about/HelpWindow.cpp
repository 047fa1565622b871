// SPDX-License-Identifier: GPL-3.0-or-later
#include "about/HelpWindow.h"

#include "platform/DataFile.h"
#include "platform/MessageBox.h"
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
const QString kContentsAnchor = QStringLiteral("inhalt");

QUrl helpUrl(const QString& helpFile) {
    if (helpFile.startsWith(u':'))
        return QUrl(QStringLiteral("qrc") + helpFile);
    return QUrl::fromLocalFile(QFileInfo(helpFile).absoluteFilePath());
}

} // namespace

QString HelpFilePath() {
    const QString name = QString::fromLatin1(kHelpFileName);
    const QString found = FindDataFile(name);
    return found.isEmpty() ? QStringLiteral(":/") + name : found;
}

QString MissingHelpMessage(const QString& helpFile) {
    return DesktopText("about.help.missing",
                       {{"file", helpFile.startsWith(u':') ? QString::fromLatin1(kHelpFileName)
                                                           : QDir::toNativeSeparators(helpFile)}});
}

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
    browser_->scrollToAnchor(kContentsAnchor);
    return true;
}

HelpWindow* ShowHelpContents(QWidget* parent, const QString& helpFile) {
    static QPointer<HelpWindow> window;
    if (!QFileInfo::exists(helpFile)) {
        ShowErrorBox(parent, MissingHelpMessage(helpFile));
        return nullptr;
    }
    if (!window || window->parentWidget() != parent)
        window = new HelpWindow(parent);
    window->ShowContents(helpFile);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

} // namespace lumtaris
