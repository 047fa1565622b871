// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/LazyIcon.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>

#include <memory>

namespace lumtaris {

namespace {

// Shared by the copies Qt makes of the icon, so that it is read only once.
struct PendingIcon {
    std::function<QIcon()> make;
    QIcon icon;

    const QIcon& get() {
        if (make) {
            icon = make();
            make = nullptr;
        }
        return icon;
    }
};

class PendingIconEngine : public QIconEngine {
public:
    explicit PendingIconEngine(std::shared_ptr<PendingIcon> pending)
        : pending_(std::move(pending)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        pending_->get().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return pending_->get().actualSize(size, mode, state);
    }
    // Both at the ratio 1: the caller has already scaled `size` to the
    // device and sets the pixmap's ratio itself, as with the style's icon.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return pending_->get().pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal) override {
        return pending_->get().pixmap(size, 1.0, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return pending_->get().availableSizes(mode, state);
    }
    // Asked for by buttons before they are drawn; the icons made here are
    // never null, so the answer needs no reading.
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("IconOnFirstUse"); }
    QIconEngine* clone() const override { return new PendingIconEngine(pending_); }

private:
    std::shared_ptr<PendingIcon> pending_;
};

} // namespace

QIcon IconOnFirstUse(std::function<QIcon()> make) {
    auto pending = std::make_shared<PendingIcon>();
    pending->make = std::move(make);
    return QIcon(new PendingIconEngine(std::move(pending)));
}

QIcon StandardIconOnFirstUse(QStyle* style, QStyle::StandardPixmap glyph) {
    return IconOnFirstUse([style = QPointer<QStyle>(style), glyph] {
        QStyle* from = style ? style.data() : QApplication::style();
        return from ? from->standardIcon(glyph) : QIcon();
    });
}

} // namespace lumtaris
