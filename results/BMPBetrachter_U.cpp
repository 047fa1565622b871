// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/BMPBetrachter_U.h"

#include "platform/Canvas.h"
#include "platform/Fonts.h"
#include "platform/LazyIcon.h"
#include "platform/MessageBox.h"
#include "platform/PictureFile.h"
#include "platform/PixelLabel.h"
#include "platform/WindowPosition.h"
#include "texts/desktop/DesktopText.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>

#include <algorithm>

namespace lumtaris {
namespace {

// Layout of the window, in pixels, unscaled. The client area leaves room for
// a frame of the 800 x 600 outer size.
constexpr QSize kClientSize{792, 566};
constexpr QRect kPageControl{0, 5, 791, 516};
constexpr QRect kImage{95, 5, 605, 479};
constexpr QRect kNotice{235, 220, 366, 36};
constexpr int kButtonTop = 530;
constexpr QSize kButtonSize{206, 31};
constexpr int kLoadLeft = 40;
constexpr int kBackLeft = 300;
constexpr int kReleaseLeft = 550;

QFont noticeFont() {
    QFont font = FontInPixels(kDialogFace, 30);
    font.setItalic(true);
    return font;
}

// Tab texts treat '&' as a mnemonic marker; a file name is shown as it is.
QString tabText(const QString& text) {
    QString escaped = text;
    return escaped.replace(u'&', QStringLiteral("&&"));
}

QPushButton* makeButton(QWidget* parent, const char* name, int left, const QString& caption,
                        const QString& hint, QStyle::StandardPixmap glyph) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(QRect(QPoint(left, kButtonTop), kButtonSize));
    button->setToolTip(hint);
    button->setIcon(StandardIconOnFirstUse(parent->style(), glyph));
    button->setAutoDefault(false);
    return button;
}

} // namespace

TForm6::TForm6(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(DesktopText("viewer.caption"));
    setFont(FontInPixels(kDialogFace, 13));
    setFixedSize(kClientSize);
    setModal(true);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->setGeometry(kPageControl);
    PageControl1->setFocusPolicy(Qt::NoFocus);

    QPalette noticePalette;
    noticePalette.setColor(QPalette::WindowText, colours::clRed);
    for (int k = 1; k <= kPageCount; ++k) {
        auto* sheet = new QWidget;
        sheet->setObjectName(QStringLiteral("TabSheet%1").arg(k));
        auto* image = new PixelLabel(sheet);
        image->setObjectName(QStringLiteral("Image%1").arg(k));
        image->setGeometry(kImage);
        // A saved diagram is 605 x 479 and so shown one to one; anything
        // else is stretched to that box without keeping proportions, and
        // only the stretched picture is kept (LoadOntoShownPage).
        image->setScaledContents(true);
        image->hide();
        auto* notice = new QLabel(DesktopText("viewer.nothing-loaded"), sheet);
        notice->setObjectName(QStringLiteral("NichtsGeladen%1_Lb").arg(k));
        notice->setGeometry(kNotice);
        notice->setFont(noticeFont());
        notice->setPalette(noticePalette);
        notice->raise();
        tabSheets_[k - 1] = sheet;
        images_[k - 1] = image;
        notices_[k - 1] = notice;
        PageControl1->addTab(sheet, QString::number(k));
    }
    PageControl1->setCurrentIndex(0);

    BMPLaden_Bt = makeButton(this, "BMPLaden_Bt", kLoadLeft, DesktopText("viewer.load"),
                             DesktopText("viewer.load-hint"), QStyle::SP_DialogOpenButton);
    Abbruch_Bt = makeButton(this, "Abbruch_Bt", kBackLeft, DesktopText("viewer.back"),
                            DesktopText("viewer.back-hint"), QStyle::SP_ArrowBack);
    BMPFreigeben_Bt =
        makeButton(this, "BMPFreigeben_Bt", kReleaseLeft, DesktopText("viewer.release"),
                   DesktopText("viewer.release-hint"), QStyle::SP_DialogDiscardButton);
    connect(BMPLaden_Bt, &QPushButton::clicked, this, &TForm6::BMPLaden_BtClick);
    connect(Abbruch_Bt, &QPushButton::clicked, this, &TForm6::Abbruch_BtClick);
    connect(BMPFreigeben_Bt, &QPushButton::clicked, this, &TForm6::BMPFreigeben_BtClick);
}

QFileDialog* TForm6::OpenDialogBMP() {
    // Not made with the window: a file dialog costs the program's start a
    // noticeable part of its time, and many runs never load a picture.
    if (!openDialog_) {
        openDialog_ = new QFileDialog(this);
        openDialog_->setObjectName(QStringLiteral("OpenDialogBMP"));
        openDialog_->setOption(QFileDialog::DontUseNativeDialog);
        openDialog_->setFileMode(QFileDialog::ExistingFile);
        openDialog_->setAcceptMode(QFileDialog::AcceptOpen);
        openDialog_->setWindowTitle(DesktopText("viewer.open-caption"));
    }
    return openDialog_;
}

void TForm6::showEvent(QShowEvent* event) {
    if (!placed_) {
        // Sized to their text like the platform's labels, should the face
        // that stands in for "MS Sans Serif" run wider. Measured here, not
        // when the window is made: loading the notice's font costs the
        // program's start a noticeable part of its time.
        for (QLabel* notice : notices_)
            notice->resize(std::max(kNotice.width(), notice->sizeHint().width()), kNotice.height());
    }
    QDialog::showEvent(event);
    if (!placed_) {
        CentreOnScreen(*this);
        placed_ = true;
    }
}

QString TForm6::chooseFile() {
    if (openNameSeam_)
        return openNameSeam_();
    QFileDialog* dialog = OpenDialogBMP();
    const int result = dialog->exec();
    // The reused dialog keeps the completion list of a typed name on screen
    // after Return, over the viewer, where it would take the next click.
    for (QCompleter* completer : dialog->findChildren<QCompleter*>())
        completer->popup()->hide();
    if (result != QDialog::Accepted)
        return {};
    const QStringList chosen = dialog->selectedFiles();
    if (chosen.isEmpty())
        return {};
    // The next opening starts in the chosen file's folder (also when its
    // path was typed) with its name in the name field.
    const QFileInfo file(chosen.first());
    dialog->setDirectory(file.absolutePath());
    dialog->selectFile(file.fileName());
    return chosen.first();
}

void TForm6::BMPLaden_BtClick() {
    const QString path = chooseFile();
    if (path.isEmpty())
        return;
    LoadOntoShownPage(path);
}

bool TForm6::LoadOntoShownPage(const QString& path) {
    const int index = PageControl1->currentIndex();
    // The file is read and checked before the page changes, so a refused
    // file leaves the page exactly as it was, notice included.
    DecodedPicture picture = LoadPictureFile(path, kImage.size());
    if (!picture.error.isEmpty()) {
        ShowErrorBox(this, picture.error);
        return false;
    }
    notices_[index]->hide();
    images_[index]->setPixmap(QPixmap::fromImage(std::move(picture.image)));
    images_[index]->show();
    PageControl1->setTabText(index, tabText(QFileInfo(path).completeBaseName()));
    return true;
}

void TForm6::BMPFreigeben_BtClick() {
    const int index = PageControl1->currentIndex();
    images_[index]->hide();
    // Given back at once: ten pages of pictures are no small amount.
    images_[index]->clear();
    notices_[index]->show();
    PageControl1->setTabText(index, QString::number(index + 1));
}

void TForm6::Abbruch_BtClick() {
    close();
}

} // namespace lumtaris
