// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QWidget>

#include <string_view>

class QTextBrowser;

namespace lumtaris {

// The help of the program: one HTML file for each language stored with the
// program, the German "Lumtaris.html" and a translation beside it named
// after its language ("Lumtaris.en.html"), shown in a help window of its
// own.

inline constexpr const char* kHelpFileName = "Lumtaris.html";

// The name of the help file in `language` ("Lumtaris.en.html"); German's
// is kHelpFileName.
QString HelpFileName(std::string_view language);

// Where the help file of the program's language (texts::CurrentLanguage())
// is kept, the German one for a language without a help file of its own: an
// installed copy (FindDataFile) before the one stored in the program itself.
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
// error box naming the file; returns null then.
HelpWindow* ShowHelpContents(QWidget* parent, const QString& helpFile = HelpFilePath());

// The message of that error box.
QString MissingHelpMessage(const QString& helpFile);

} // namespace lumtaris
