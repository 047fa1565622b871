// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PageControl.h"

#include <QEvent>
#include <QMouseEvent>
#include <QShortcut>
#include <QStackedWidget>
#include <QTabBar>

namespace lumtaris {

PageControl::PageControl(QWidget* parent)
    : QWidget(parent), tabBar_(new QTabBar(this)), stack_(new QStackedWidget(this)) {
    // The tabs take no focus by tabbing, and nothing but this control may
    // change the tab bar's current tab.
    tabBar_->setFocusPolicy(Qt::NoFocus);
    tabBar_->setUsesScrollButtons(false);
    tabBar_->setExpanding(false);
    tabBar_->setDrawBase(true);
    tabBar_->installEventFilter(this);
    // Ctrl+Tab / Ctrl+Shift+Tab and Ctrl+PgDown / Ctrl+PgUp from anywhere in
    // the window, its run buttons included; they pass the changing handler
    // like a click on a tab. Shift+Tab arrives as Backtab from X11.
    const auto addStep = [this](QKeyCombination key, int step) {
        auto* shortcut = new QShortcut(QKeySequence(key), this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, step] { stepPage(step); });
    };
    addStep(Qt::CTRL | Qt::Key_Tab, 1);
    addStep(Qt::CTRL | Qt::Key_PageDown, 1);
    addStep(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab, -1);
    addStep(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, -1);
    addStep(Qt::CTRL | Qt::Key_PageUp, -1);
    stack_->setFrameShape(QFrame::StyledPanel);
    stack_->setFrameShadow(QFrame::Raised);
    stack_->setLineWidth(1);
    stack_->setContentsMargins(3, 3, 3, 3);
}

int PageControl::addPage(QWidget* page, const QString& caption) {
    int index = tabBar_->addTab(caption);
    stack_->addWidget(page);
    if (current_ < 0) {
        current_ = index;
        stack_->setCurrentIndex(index);
    }
    layoutParts();
    return index;
}

int PageControl::count() const {
    return stack_->count();
}

QWidget* PageControl::page(int index) const {
    return stack_->widget(index);
}

void PageControl::setCurrentIndex(int index) {
    if (index < 0 || index >= count() || index == current_)
        return;
    current_ = index;
    // Tab and page change together, before anything is painted.
    const QSignalBlocker blocker(tabBar_);
    tabBar_->setCurrentIndex(index);
    stack_->setCurrentIndex(index);
    emit currentChanged(index);
}

bool PageControl::requestPage(int index) {
    if (index < 0 || index >= count())
        return false;
    if (index == current_)
        return true;
    // The handler may open message boxes; a request arriving from inside
    // them is not a second change.
    if (asking_)
        return false;
    if (changing_) {
        asking_ = true;
        bool allowed = changing_();
        asking_ = false;
        if (!allowed)
            return false;
    }
    setCurrentIndex(index);
    return current_ == index;
}

bool PageControl::eventFilter(QObject* watched, QEvent* event) {
    if (watched != tabBar_)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            int index = tabBar_->tabAt(mouse->position().toPoint());
            if (index >= 0)
                requestPage(index);
        }
        return true;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
        return true;
    default:
        return false;
    }
}

void PageControl::stepPage(int step) {
    if (count() > 1)
        requestPage((current_ + step + count()) % count());
}

void PageControl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutParts();
}

void PageControl::layoutParts() {
    QSize tabs = tabBar_->sizeHint();
    tabBar_->setGeometry(2, 0, qMin(tabs.width(), width() - 2), tabs.height());
    int top = tabs.height() - 2;
    stack_->setGeometry(0, top, width(), qMax(0, height() - top));
    tabBar_->raise();
}

} // namespace lumtaris
