// SPDX-License-Identifier: GPL-3.0-or-later
#include "about/Splash_U.h"

#include "about/AboutPictures.h"
#include "platform/Canvas.h"
#include "platform/PixelLabel.h"
#include "platform/ThreadedTimer.h"
#include "platform/WindowFrame.h"
#include "platform/WindowPosition.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>

namespace lumtaris {

const QString TForm4::kCaption = QStringLiteral("Lumtaris Unterrichts-Team");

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
    setModal(true);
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

void TForm4::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TForm4::closeEvent(QCloseEvent* event) {
    // A close asked for by the window system comes from the user.
    if (event->spontaneous()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TForm4::ShowSplash(ThreadedTimer& timer3) {
    if (wasShown_)
        return;
    wasShown_ = true;
    timer3.SetInterval(kShowMilliseconds);
    timer3.SetEnabled(true);
    exec();
}

void TForm4::CloseSplash(ThreadedTimer& timer3, QWidget* mainWindow) {
    done(QDialog::Accepted);
    if (mainWindow) {
        mainWindow->show();
        mainWindow->raise();
        mainWindow->activateWindow();
    }
    timer3.SetEnabled(false);
}

} // namespace lumtaris
