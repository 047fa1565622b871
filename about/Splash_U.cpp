// SPDX-License-Identifier: GPL-3.0-or-later
#include "about/Splash_U.h"

#include "about/AboutPictures.h"
#include "platform/Canvas.h"
#include "platform/PixelLabel.h"
#include "platform/ThreadedTimer.h"
#include "platform/WindowFrame.h"
#include "platform/WindowPosition.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPixmap>

namespace lumtaris {

namespace {

// The 488 x 506 window without its frame and caption: smaller than the
// picture, so its right and bottom edges are clipped by a few pixels.
constexpr QSize kClientSize{482, 479};
constexpr QRect kImage1{1, -1, 491, 490};

} // namespace

TForm4::TForm4(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(kCaption);
    QPalette blue = palette();
    blue.setColor(QPalette::Window, colours::clBlue);
    setPalette(blue);
    setAutoFillBackground(true);
    // crAppStart: the arrow with the hourglass.
    setCursor(Qt::BusyCursor);

    Image1 = new PixelLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    FormCreate();
}

void TForm4::FormCreate() {
    setFixedSize(kClientSize);
    Image1->setScaledContents(false);
    Image1->setGeometry(kImage1);
}

void TForm4::SetPagePictures(const std::vector<QImage>& pages) {
    showPicture(MakeSplashPicture(pages));
}

const QImage& TForm4::picture() const {
    if (picture_.isNull())
        showPicture(MakeSplashPicture());
    return picture_;
}

void TForm4::showPicture(QImage picture) const {
    picture_ = std::move(picture);
    Image1->setPixmap(QPixmap::fromImage(picture_));
}

void TForm4::showEvent(QShowEvent* event) {
    picture();
    RequestTitleBarWithoutButtons(*this);
    QDialog::showEvent(event);
    if (!placed_) {
        CentreOnScreen(*this);
        placed_ = true;
    }
}

bool TForm4::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::TouchBegin:
        break;
    default:
        return QDialog::eventFilter(watched, event);
    }
    // Each input reaches the filter once as the window's and once as the
    // widget's: the widget's decides.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !isVisible())
        return QDialog::eventFilter(watched, event);
    const bool onSplash = widget->window() == this;
    done(QDialog::Accepted);
    // Input on the splash only closes it; in another window it goes on to
    // its control, so that a click on "Einzelschritt" is not lost.
    return onSplash;
}

void TForm4::ShowSplash(ThreadedTimer& timer3, QWidget* mainWindow) {
    if (wasShown_)
        return;
    wasShown_ = true;
    timer3_ = &timer3;
    mainWindow_ = mainWindow;
    timer3.SetInterval(kShowMilliseconds);
    timer3.SetEnabled(true);
    qApp->installEventFilter(this);
    show();
    raise();
    activateWindow();
}

void TForm4::CloseSplash(ThreadedTimer& timer3, QWidget* mainWindow) {
    timer3_ = &timer3;
    mainWindow_ = mainWindow;
    done(QDialog::Accepted);
}

void TForm4::done(int result) {
    qApp->removeEventFilter(this);
    const bool wasVisible = isVisible();
    QDialog::done(result);
    if (timer3_)
        timer3_->SetEnabled(false);
    if (wasVisible && mainWindow_) {
        mainWindow_->show();
        mainWindow_->raise();
        mainWindow_->activateWindow();
    }
}

} // namespace lumtaris
