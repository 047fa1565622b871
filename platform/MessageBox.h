// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

class QWidget;

namespace lumtaris {

// The program's message boxes. Every box is modal; the calls return when it
// is closed. Tests answer boxes through MessageBoxSeam instead of a timer.
enum class BoxKind { Error, Information, Confirmation, Plain, ErrorQuestion };

struct BoxRequest {
    BoxKind kind;
    QString caption;
    QString text;
};

class MessageBoxSeam {
public:
    // While a responder is set, no box is shown: the responder gets the
    // request and returns the button that "closed" it.
    using Responder = std::function<QMessageBox::StandardButton(const BoxRequest&)>;
    static void setResponder(Responder responder);
    static void clear();
    static const Responder& responder();
};

// The platform's default error box: error symbol, one OK button.
void ShowErrorBox(QWidget* parent, const QString& text);
// Caption "Information", information symbol, one OK button.
void ShowInformation(QWidget* parent, const QString& text);
// Caption "Bestätigen", question symbol, "&Ja" and "&Nein"; true for "&Nein"
// and for Escape, false for "&Ja" and for the close box.
bool AskConfirmationNo(QWidget* parent, const QString& text);
// The error box with a question: error symbol, "&Ja" and "&Nein"; true only
// for "&Ja" (Escape and the close box are "&Nein").
bool AskErrorYes(QWidget* parent, const QString& text);
// The same question for a step that changes something: true only for
// "&Ja"; "&Nein" (also Return, its default), Escape and the close box
// leave everything as it is.
bool AskConfirmationYes(QWidget* parent, const QString& text);
// A box with an OK button and no symbol, with the caption given.
void ShowPlainMessage(QWidget* parent, const QString& caption, const QString& text);

// Runs `operation`; a PlatformError it throws is shown in the error box.
// Returns false when the operation ended that way.
bool RunGuarded(QWidget* parent, const std::function<void()>& operation);

} // namespace lumtaris
