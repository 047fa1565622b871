// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>
#include <QLineEdit>

#include <functional>

namespace lumtaris {

// The edit part of ComboBox. Its limit is on what the user types, pastes or
// drops, not on the text: a list item or a text the program sets may be
// longer (Qt's maxLength would cut those as well).
class TypingLimitedLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TypingLimitedLineEdit(QWidget* parent = nullptr);

    int TypingLimit() const { return limit_; }
    void SetTypingLimit(int limit) { limit_ = limit; }
    // Inserts what the user entered as far as the limit allows, replacing the
    // selection; a pasted text is cut to the room left.
    void InsertTyped(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int roomLeft() const;

    int limit_ = 0; // 0: no limit
};

// An editable drop-down combo box (csDropDown) with the platform's events:
// OnChange runs when the user types into the box or picks an item of its
// list (the picked item is already the text), never for a text the program
// sets with SetText.
class ComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit ComboBox(QWidget* parent = nullptr);

    QString Text() const { return currentText(); }
    void SetText(const QString& text);
    // Limit on typing (MaxLength); 0 for none.
    void SetMaxLength(int limit) { edit_->SetTypingLimit(limit); }
    TypingLimitedLineEdit* Edit() const { return edit_; }

    std::function<void()> OnChange;

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    TypingLimitedLineEdit* edit_;
    bool leaving_ = false;
};

} // namespace lumtaris
