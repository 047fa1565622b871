// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/Dialog_U.h"

#include "platform/Colours.h"
#include "platform/FitText.h"
#include "platform/FocusKeeping.h"
#include "platform/Gauge.h"
#include "platform/MessageBox.h"
#include "platform/WindowFrame.h"
#include "simulation/run/RunControl.h"
#include "texts/desktop/DesktopText.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>

namespace lumtaris {
namespace {

constexpr int kClientWidth = 445;
constexpr int kClientHeight = 359;
constexpr int kListItemHeight = 16;

const QColor kBtnFace{240, 240, 240};

QFont DialogFont(int pixelSize, bool bold = false, bool italic = false) {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

QFrame* MakeShape(QWidget* parent, const char* name, int x, int y, int w, int h) {
    // A rectangle with a 2-pixel pen at most 3 pixels thin: all pen.
    auto* shape = new QFrame(parent);
    shape->setObjectName(QLatin1String(name));
    shape->setGeometry(x, y, w, h);
    shape->setAutoFillBackground(true);
    QPalette palette = shape->palette();
    palette.setColor(QPalette::Window, Qt::black);
    shape->setPalette(palette);
    return shape;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const QString& caption, int x) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(x, 80, 137, 41);
    button->setFont(DialogFont(13, true, true));
    // The dialog has no default button: Return in the list must not start
    // a new run. Qt makes dialog buttons auto-default, and the first of
    // them the default button when the dialog is shown.
    button->setAutoDefault(false);
    return button;
}

} // namespace

TForm5::TForm5(RunControl& run, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      control_(run, *this) {
    LayoutDialog();
    connect(Neu_Bt, &QPushButton::clicked, this, &TForm5::Neu_BtClick);
    connect(Weiter_Bt, &QPushButton::clicked, this, &TForm5::Weiter_BtClick);
    connect(Abbruch_Bt, &QPushButton::clicked, this, &TForm5::Abbruch_BtClick);
    WievielSchritte_LB->installEventFilter(this);
}

void TForm5::LayoutDialog() {
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(DesktopText("continuation.caption"));
    setModal(true);
    setFixedSize(kClientWidth, kClientHeight);
    setFont(DialogFont(13));

    Label1 = new QLabel(DesktopText("continuation.heading"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(144, 12, 167, 36);
    Label1->setFont(DialogFont(30, true, true));
    FitIntoRoom(*Label1, Label1->geometry());
    QPalette black = Label1->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    Label1->setPalette(black);

    Shape1 = MakeShape(this, "Shape1", 72, 28, 65, 3);
    Shape2 = MakeShape(this, "Shape2", 72, 28, 3, 45);
    Shape3 = MakeShape(this, "Shape3", 216, 48, 3, 25);
    Shape4 = MakeShape(this, "Shape4", 360, 28, 3, 45);
    Shape5 = MakeShape(this, "Shape5", 308, 28, 53, 3);

    // Created in tab order: the dialog opens with the focus on "NEU STARTEN".
    Neu_Bt = MakeButton(this, "Neu_Bt", DesktopText("continuation.new"), 8);
    Weiter_Bt = MakeButton(this, "Weiter_Bt", DesktopText("continuation.continue"), 152);
    Abbruch_Bt = MakeButton(this, "Abbruch_Bt", DesktopText("continuation.cancel"), 296);
    // A first-time user learns here what the three choices do; the layout stays.
    Neu_Bt->setToolTip(DesktopText("continuation.new-tip"));
    Weiter_Bt->setToolTip(DesktopText("continuation.continue-tip"));
    Abbruch_Bt->setToolTip(DesktopText("continuation.cancel-tip"));

    WievielSchritte_LB = new QListWidget(this);
    WievielSchritte_LB->setObjectName(QStringLiteral("WievielSchritte_LB"));
    WievielSchritte_LB->setGeometry(192, 136, 57, 97);
    WievielSchritte_LB->setSelectionMode(QAbstractItemView::SingleSelection);
    WievielSchritte_LB->setUniformItemSizes(true);
    WievielSchritte_LB->setToolTip(DesktopText("continuation.steps-tip"));
    for (std::string_view entry : kFurtherStepsEntries) {
        auto* item = new QListWidgetItem(
            QString::fromUtf8(entry.data(), static_cast<qsizetype>(entry.size())));
        item->setSizeHint(QSize(0, kListItemHeight));
        WievielSchritte_LB->addItem(item);
    }

    Skalieren_Gauge = new Gauge(this);
    Skalieren_Gauge->setObjectName(QStringLiteral("Skalieren_Gauge"));
    Skalieren_Gauge->setGeometry(8, 248, 425, 49);
    Skalieren_Gauge->SetForeColor(colours::clBlue);
    Skalieren_Gauge->SetBackColor(kBtnFace);
    Skalieren_Gauge->SetProgress(0);

    Label2 = new QLabel(DesktopText("continuation.wait"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(68, 304, 316, 16);
    // Only while a continuation lays the displays out anew: standing there
    // from the opening on it said "wait" to a class that had nothing to wait for.
    Label2->setVisible(false);
}

ContinuationChoice TForm5::ShowModal() {
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    exec();
    return control_.Choice();
}

void TForm5::Guarded(void (ContinuationControl::*handler)()) {
    RunGuarded(this, [&] { (control_.*handler)(); });
}

void TForm5::FormActivate() {
    Guarded(&ContinuationControl::FormActivate);
}
void TForm5::Neu_BtClick() {
    Guarded(&ContinuationControl::Neu_BtClick);
}
void TForm5::Weiter_BtClick() {
    Guarded(&ContinuationControl::Weiter_BtClick);
}
void TForm5::Abbruch_BtClick() {
    Guarded(&ContinuationControl::Abbruch_BtClick);
}
void TForm5::WievielSchritte_LBExit() {
    Guarded(&ContinuationControl::WievielSchritte_LBExit);
}
void TForm5::DisableDialogControls() {
    SetDialogControlsEnabled(false);
}
void TForm5::EnableDialogControls() {
    SetDialogControlsEnabled(true);
}

void TForm5::SelectStepsEntry(int index) {
    WievielSchritte_LB->setCurrentRow(index);
    if (QListWidgetItem* item = WievielSchritte_LB->item(index))
        WievielSchritte_LB->scrollToItem(item);
}

std::string TForm5::SelectedStepsText() const {
    const QList<QListWidgetItem*> selected = WievielSchritte_LB->selectedItems();
    return selected.isEmpty() ? std::string() : selected.first()->text().toStdString();
}

void TForm5::SetContinueControlsEnabled(bool enabled) {
    Weiter_Bt->setEnabled(enabled);
    WievielSchritte_LB->setEnabled(enabled);
    Skalieren_Gauge->setEnabled(enabled);
    Label2->setEnabled(enabled);
}

void TForm5::SetDialogControlsEnabled(bool enabled) {
    Neu_Bt->setEnabled(enabled);
    Weiter_Bt->setEnabled(enabled);
    Abbruch_Bt->setEnabled(enabled);
    WievielSchritte_LB->setEnabled(enabled);
}

void TForm5::SetGaugeMaxValue(int maxValue) {
    Skalieren_Gauge->SetMaxValue(maxValue);
}
void TForm5::SetGaugeProgress(int progress) {
    Skalieren_Gauge->SetProgress(progress);
    // The replay sets the gauge from 1 on and back to 0 when it has ended.
    Label2->setVisible(progress > 0);
}
void TForm5::ProcessPendingEvents() {
    QCoreApplication::processEvents();
}
bool TForm5::DisplayFrameDue() {
    return replayFrames_.FrameDue();
}
void TForm5::ReplayBegins() {
    replayFrames_.Reset();
}

void TForm5::ShowPlainMessage(const std::string& text) {
    QString caption = QGuiApplication::applicationDisplayName();
    if (caption.isEmpty())
        caption = QStringLiteral("Lumtaris");
    lumtaris::ShowPlainMessage(this, caption, QString::fromStdString(text));
}

void TForm5::CloseDialog() {
    closing_ = true;
    done(QDialog::Accepted);
}

void TForm5::reject() {
    // Escape and the window manager's close request end nothing: the
    // dialog has no close box, only its buttons decide.
}

void TForm5::showEvent(QShowEvent* event) {
    closing_ = false;
    // Every opening starts at "NEU STARTEN", whichever control held the
    // focus when the dialog last closed: Space then starts the run.
    Neu_Bt->setFocus(Qt::OtherFocusReason);
    RequestTitleBarWithoutButtons(*this);
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormActivate();
}

void TForm5::closeEvent(QCloseEvent* event) {
    if (closing_)
        event->accept();
    else
        event->ignore();
}

bool TForm5::focusNextPrevChild(bool next) {
    // The replay disables the clicked button: the focus stays with the
    // dialog instead of wandering through the controls disabled after it.
    return KeepFocusWithForm(*this) || QDialog::focusNextPrevChild(next);
}

bool TForm5::eventFilter(QObject* watched, QEvent* event) {
    if (watched == WievielSchritte_LB && event->type() == QEvent::FocusOut)
        WievielSchritte_LBExit();
    return QDialog::eventFilter(watched, event);
}

} // namespace lumtaris
