// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ComboBox.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace lumtaris {

TypingLimitedLineEdit::TypingLimitedLineEdit(QWidget* parent) : QLineEdit(parent) {
    setAcceptDrops(false);
}

int TypingLimitedLineEdit::roomLeft() const {
    return limit_ - (static_cast<int>(text().size()) - static_cast<int>(selectedText().size()));
}

void TypingLimitedLineEdit::InsertTyped(const QString& typed) {
    if (limit_ <= 0) {
        insert(typed);
        return;
    }
    int room = roomLeft();
    if (room <= 0 || typed.isEmpty())
        return;
    insert(typed.left(room));
}

void TypingLimitedLineEdit::keyPressEvent(QKeyEvent* event) {
    // Enter does nothing in the box; Qt's combo box would take it as a
    // choice from the list.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->ignore();
        return;
    }
    if (limit_ > 0) {
        if (event->matches(QKeySequence::Paste)) {
            if (!isReadOnly())
                InsertTyped(QGuiApplication::clipboard()->text());
            event->accept();
            return;
        }
        const QString typed = event->text();
        if (!typed.isEmpty() && typed.at(0).isPrint() &&
            !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
            if (roomLeft() < typed.size()) {
                event->accept();
                return;
            }
        }
    }
    QLineEdit::keyPressEvent(event);
}

void TypingLimitedLineEdit::inputMethodEvent(QInputMethodEvent* event) {
    if (limit_ > 0 && !event->commitString().isEmpty() &&
        roomLeft() < event->commitString().size()) {
        event->accept();
        return;
    }
    QLineEdit::inputMethodEvent(event);
}

void TypingLimitedLineEdit::mouseReleaseEvent(QMouseEvent* event) {
    // The X11 selection paste of the middle button.
    if (limit_ > 0 && event->button() == Qt::MiddleButton &&
        QGuiApplication::clipboard()->supportsSelection()) {
        if (!isReadOnly()) {
            deselect();
            setCursorPosition(cursorPositionAt(event->position().toPoint()));
            InsertTyped(QGuiApplication::clipboard()->text(QClipboard::Selection));
        }
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent), edit_(new TypingLimitedLineEdit(this)) {
    // Setting the line edit makes the box editable. setEditable(true) would
    // first make one of Qt's own, with its completer and the list's popup,
    // only to have it replaced: a noticeable part of the program's start.
    setLineEdit(edit_);
    setInsertPolicy(QComboBox::NoInsert);
    // The platform's combo box does not complete what is typed: a typed "1"
    // stays "1" and does not become "10".
    setCompleter(nullptr);
    connect(edit_, &QLineEdit::textEdited, this, [this] {
        if (OnChange)
            OnChange();
    });
    connect(this, &QComboBox::activated, this, [this] {
        // Qt's combo box also reports a choice when the focus leaves a typed
        // text that matches an item; the platform's box does not.
        if (OnChange && !leaving_)
            OnChange();
    });
}

void ComboBox::focusOutEvent(QFocusEvent* event) {
    leaving_ = true;
    QComboBox::focusOutEvent(event);
    leaving_ = false;
}

void ComboBox::SetText(const QString& text) {
    // Not an edit by the user: no textEdited, so no OnChange. The list's
    // current item follows when the text is one of its items.
    const int item = findText(text, Qt::MatchExactly);
    if (item >= 0)
        setCurrentIndex(item);
    edit_->setText(text);
}

} // namespace lumtaris
