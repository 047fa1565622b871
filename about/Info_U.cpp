// SPDX-License-Identifier: GPL-3.0-or-later
#include "about/Info_U.h"

#include "ProgramVersion.h"
#include "about/AboutPictures.h"
#include "platform/Canvas.h"
#include "platform/Fonts.h"
#include "platform/LazyIcon.h"
#include "platform/PixelLabel.h"
#include "platform/WindowFrame.h"
#include "platform/WindowPosition.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QTimer>

#include <algorithm>

namespace lumtaris {

namespace {

// The client area of the 435 x 461 window without its frame and caption.
constexpr QSize kClientSize{429, 434};
constexpr QRect kImage1{16, 14, 395, 342};
constexpr QRect kVersion{129, 127, 147, 16};
constexpr QRect kImage2{90, 60, WireFigure::kSide, WireFigure::kSide};
constexpr QRect kOkButton{149, 368, 117, 33};
// This program's own version and build day, not those of the program it follows.
const QString kVersionText = QString::fromUtf8(kProgramVersionText);

constexpr qint64 kFrameNanoseconds = 1'000'000'000LL / TForm3::kFramesPerSecond;

} // namespace

TForm3::TForm3(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(kCaption);
    setModal(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, colours::clWhite);
    setPalette(white);
    setAutoFillBackground(true);

    Image1 = new PixelLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(kImage1);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->installEventFilter(this);

    Version_Lb = new QLabel(this);
    Version_Lb->setObjectName(QStringLiteral("Version_Lb"));
    Version_Lb->setGeometry(kVersion);
    Version_Lb->setFont(FontInPixels(kDialogFace, 11, true));
    QPalette blueOnWhite = Version_Lb->palette();
    blueOnWhite.setColor(QPalette::WindowText, colours::clBlue);
    blueOnWhite.setColor(QPalette::Window, colours::clWhite);
    Version_Lb->setPalette(blueOnWhite);
    Version_Lb->setAutoFillBackground(true);
    // A click on the label is a click on the picture beneath it.
    Version_Lb->setAttribute(Qt::WA_TransparentForMouseEvents);

    figurePicture_ = QImage(WireFigure::kSide, WireFigure::kSide, QImage::Format_RGB32);
    figurePicture_.fill(Qt::white);
    Image2 = new PixelLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(kImage2);
    Image2->installEventFilter(this);
    Image2->hide();

    BitBtn1 = new QPushButton(DesktopText("common.ok"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(kOkButton);
    BitBtn1->setIcon(StandardIconOnFirstUse(style(), QStyle::SP_DialogOkButton));
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &TForm3::BitBtn1Click);

    FormCreate();
}

void TForm3::FormCreate() {
    Version_Lb->setText(kVersionText);
    setFixedSize(kClientSize);
}

void TForm3::showEvent(QShowEvent* event) {
    // Drawn at the first showing, not with the window: the picture costs the
    // program's start a noticeable part of its time.
    if (Image1->pixmap().isNull()) {
        Image1->setPixmap(QPixmap::fromImage(MakeInfoPicture()));
        // Sized to its text like the platform's labels, should the face that
        // stands in for "MS Sans Serif" run wider; measured here for the
        // same reason, as loading its font is part of that time.
        Version_Lb->resize(std::max(kVersion.width(), Version_Lb->sizeHint().width()),
                           kVersion.height());
    }
    RequestTitleBarWithoutButtons(*this);
    QDialog::showEvent(event);
    if (!placed_) {
        CentreOnScreen(*this);
        placed_ = true;
    }
}

void TForm3::hideEvent(QHideEvent* event) {
    // However the window goes away, the figure loop must not outlive it.
    if (figure_.FigureRunning)
        FormClick();
    QDialog::hideEvent(event);
}

bool TForm3::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == Image1) {
            Image1Click();
            return true;
        }
        if (watched == Image2) {
            Image2Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TForm3::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        FormClick();
    QDialog::mouseReleaseEvent(event);
}

void TForm3::FormClick() {
    if (!Image1->isHidden()) {
        setWindowTitle(kCompanyLine);
        Image1->hide();
        Version_Lb->hide();
        Image2->show();
        InitFigure();
        LoadFigureVertices();
        figure_.FigureRunning = true;
        RunFigure();
    } else {
        // The loop further out ends at its next test.
        figure_.FigureRunning = false;
        Image2->hide();
        Image1->show();
        Version_Lb->show();
        setWindowTitle(kCaption);
    }
}

void TForm3::BitBtn1Click() {
    if (Image1->isHidden())
        FormClick();
    accept();
}

void TForm3::InitFigure() {
    Canvas canvas(figurePicture_);
    figure_.InitFigure(canvas);
    framesDrawn_ = 0;
    showFigurePicture();
}

void TForm3::ClearFigure() {
    Canvas canvas(figurePicture_);
    figure_.ClearFigure(canvas);
    showFigurePicture();
}

void TForm3::showFigurePicture() {
    Image2->setPixmap(QPixmap::fromImage(figurePicture_));
}

void TForm3::RunFigure() {
    QElapsedTimer clock;
    clock.start();
    qint64 due = 0;
    while (figure_.FigureRunning) {
        {
            Canvas canvas(figurePicture_);
            figure_.DrawFrame(canvas);
        }
        showFigurePicture();
        ++framesDrawn_;
        if (onFrame)
            onFrame(framesDrawn_);
        // The clicks that stop the figure are dispatched from here.
        QCoreApplication::processEvents();
        due += kFrameNanoseconds;
        // A machine that falls behind draws at its own pace rather than
        // rushing through the missed frames afterwards.
        if (clock.nsecsElapsed() > due + kFrameNanoseconds)
            due = clock.nsecsElapsed();
        if (figure_.FigureRunning)
            waitForNextFrame(due, clock);
    }
}

void TForm3::waitForNextFrame(qint64 dueNanoseconds, const QElapsedTimer& clock) {
    const qint64 remaining = dueNanoseconds - clock.nsecsElapsed();
    if (remaining <= 0)
        return;
    QEventLoop wait;
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    connect(&wake, &QTimer::timeout, &wait, &QEventLoop::quit);
    wake.start(int((remaining + 999'999) / 1'000'000));
    wait.exec();
}

} // namespace lumtaris
