// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>

class QTextBrowser;

namespace lumtaris {

// The help of the program: one German HTML file stored with the program
// under the name "Lumtaris.html", shown in a help window of its own.

inline constexpr const char* kHelpFileName = "Lumtaris.html";

// Where the help file is kept: an installed copy (FindDataFile) before the
// one stored in the program itself.
QString HelpFilePath();

// The help window: a browser of the help file, opened at its contents page.
// It is not modal; the main window stays usable beside it.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    QTextBrowser* browser() const { return browser_; }
    // Loads `helpFile` and shows its contents page; false when the file
    // does not exist (nothing is shown then).
    bool ShowContents(const QString& helpFile);

private:
    QTextBrowser* browser_;
};

// What the main window's Hilfe1Click does: opens the help window at the
// contents page of `helpFile`, creating the window on first use as a child
// window of `parent`, and returns it. A missing help file is reported in an
// error box with a German text naming the file; returns null then.
HelpWindow* ShowHelpContents(QWidget* parent, const QString& helpFile = HelpFilePath());

// The message of that error box.
QString MissingHelpMessage(const QString& helpFile);

} // namespace lumtaris
