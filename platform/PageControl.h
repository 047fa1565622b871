// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

#include <functional>

class QStackedWidget;
class QTabBar;

namespace lumtaris {

// A page control with a changing event: the owner is asked before a page
// change by the user takes effect and may refuse it. Qt's tab widget only
// reports a change after it has happened, so this control keeps the tab bar
// away from the user's clicks and keys and changes the page itself, once the
// owner has agreed; a refused change never shows the other page.
class PageControl : public QWidget {
    Q_OBJECT
public:
    explicit PageControl(QWidget* parent = nullptr);

    // The owner's changing handler (OnChanging): false refuses the change.
    using ChangingHandler = std::function<bool()>;
    void setChangingHandler(ChangingHandler handler) { changing_ = std::move(handler); }

    // Adds a page (a TTabSheet); the page's size is the sheet's client area.
    int addPage(QWidget* page, const QString& caption);
    int count() const;
    QWidget* page(int index) const;
    int currentIndex() const { return current_; }
    QWidget* currentPage() const { return page(current_); }
    QTabBar* tabBar() const { return tabBar_; }

    // Shows a page without asking the changing handler (ActivePage := page).
    void setCurrentIndex(int index);
    // A change the user asked for: goes through the changing handler.
    // Returns true when the page shown is `index` afterwards.
    bool requestPage(int index);

signals:
    void currentChanged(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutParts();
    // The next (1) or previous (-1) page, round the end, as the user's change.
    void stepPage(int step);

    QTabBar* tabBar_;
    QStackedWidget* stack_;
    ChangingHandler changing_;
    int current_ = -1;
    bool asking_ = false;
};

} // namespace lumtaris
