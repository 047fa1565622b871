// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/ParameterInput.h"

#include "mainwindow/GrunddatenPage.h"
#include "mainwindow/Main_U.h"
#include "platform/ComboBox.h"
#include "platform/FocusKeeping.h"
#include "platform/MessageBox.h"
#include "platform/PlatformError.h"
#include "simulation/run/RunControl.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>

namespace lumtaris {
namespace {

const QString kSmallestRadius = QString::number(kRadiusRangeMm.lowest);

} // namespace

RadiusChange CheckRadiusChange(const QString& text) {
    RadiusChange change{text, 0};
    if (change.text.isEmpty()) {
        change.text = kSmallestRadius;
        change.replaced = true;
    }
    const std::int32_t typed = StrToInt(change.text);
    if (typed >= 0 && typed <= 9 && change.text != kSmallestRadius) {
        change.text = kSmallestRadius;
        change.replaced = true;
    }
    change.radius = StrToInt(change.text);
    return change;
}

void PressSwallower::Arm() {
    if (armed_)
        return;
    armed_ = true;
    qApp->installEventFilter(this);
    QMetaObject::invokeMethod(
        this, [this] { disarm(); }, Qt::QueuedConnection);
}

void PressSwallower::disarm() {
    if (!armed_)
        return;
    armed_ = false;
    qApp->removeEventFilter(this);
}

bool PressSwallower::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        disarm();
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}

// --- The handlers of the main window ------------------------------------------

void TForm1::connectInputs() {
    connect(V1_Me, &QLineEdit::textChanged, this, [this] { V1_MeChange(); });
    connect(V2_Me, &QLineEdit::textChanged, this, [this] { V2_MeChange(); });
    RS1_Cb->OnChange = [this] { RS1_CbChange(); };
    RS2_Cb->OnChange = [this] { RS2_CbChange(); };
    connect(qApp, &QApplication::focusChanged, this, &TForm1::onFocusChanged);
    // The focus-out event comes before focusChanged and tells why the focus moved.
    for (QWidget* input : {static_cast<QWidget*>(V1_Me), static_cast<QWidget*>(V2_Me),
                           static_cast<QWidget*>(RS1_Cb), static_cast<QWidget*>(RS2_Cb)})
        input->installEventFilter(this);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut &&
        (watched == V1_Me || watched == V2_Me || watched == RS1_Cb || watched == RS2_Cb))
        focusOutReason_ = static_cast<QFocusEvent*>(event)->reason();
    return QMainWindow::eventFilter(watched, event);
}

bool TForm1::focusNextPrevChild(bool next) {
    // Disabling or hiding the focused control leaves the focus with the
    // window: an input enabled in the same handler (the end of a run unlocks
    // the inputs, then disables Abbruch_Bt) must not be entered by it.
    return KeepFocusWithForm(*this) || QMainWindow::focusNextPrevChild(next);
}

void TForm1::onFocusChanged(QWidget* old, QWidget* now) {
    // A control is left when the focus moves to another control of this
    // window. A box or a popup list taking the focus for a while is no exit,
    // nor is a control losing the focus because it was disabled or hidden
    // (the window then holds the focus itself), nor the move by which the
    // program returns the focus to a rejected input.
    const Qt::FocusReason reason = focusOutReason_;
    focusOutReason_ = Qt::OtherFocusReason;
    if (!old || !now || now == this || now->window() != this || returningFocus_ ||
        !old->isEnabled())
        return;
    // A press of the mouse moved the focus (and is still being delivered).
    leavingByMouse_ = reason == Qt::MouseFocusReason;
    const auto left = [old, now](QWidget* control) {
        return (old == control || control->isAncestorOf(old)) &&
               !(now == control || control->isAncestorOf(now));
    };
    if (left(V1_Me))
        V1_MeExit();
    else if (left(V2_Me))
        V2_MeExit();
    else if (left(RS1_Cb))
        RS1_CbExit();
    else if (left(RS2_Cb))
        RS2_CbExit();
    leavingByMouse_ = false;
}

void TForm1::returnFocusTo(QWidget* input) {
    returningFocus_ = true;
    input->setFocus(Qt::OtherFocusReason);
    returningFocus_ = false;
    if (leavingByMouse_)
        pressSwallower_->Arm();
}

void TForm1::V1_MeChange() {
    volumeChange(1);
}
void TForm1::V2_MeChange() {
    volumeChange(2);
}
void TForm1::V1_MeExit() {
    volumeExit(1);
}
void TForm1::V2_MeExit() {
    volumeExit(2);
}
bool TForm1::ValidateV1() {
    return validateVolume(1);
}
bool TForm1::ValidateV2() {
    return validateVolume(2);
}
void TForm1::RS1_CbChange() {
    radiusChange(1);
}
void TForm1::RS2_CbChange() {
    radiusChange(2);
}

void TForm1::RS1_CbExit() {
    RunGuarded(this, [this] { run_->PrepareRun(); });
}

void TForm1::RS2_CbExit() {
    RunGuarded(this, [this] { run_->PrepareRun(); });
}

void TForm1::volumeChange(int tub) {
    QLineEdit* edit = tub == 1 ? V1_Me : V2_Me;
    switch (CheckVolumeTyping(edit->text().toStdString())) {
    case VolumeTyping::Empty:
        return;
    case VolumeTyping::NotANumber:
        lumtaris::ShowInformation(this, QString::fromUtf8(kVolumeNotANumber));
        edit->clear(); // runs this check again, with the empty text
        returnFocusTo(edit);
        EingabeOk = false;
        return;
    case VolumeTyping::Number:
        EingabeOk = true;
        return;
    }
}

bool TForm1::validateVolume(int tub) {
    QLineEdit* edit = tub == 1 ? V1_Me : V2_Me;
    const QString text = edit->text();
    const VolumeEntry entry = CheckVolumeEntry(text.toStdString());
    // A text that is no whole number ends the handler in the platform's
    // error box, before anything has changed.
    if (entry.verdict == VolumeEntry::NotWhole)
        throw PlatformError(IntegerConversionMessage(text));
    if (entry.verdict != VolumeEntry::Accepted) {
        EingabeOk = false;
        lumtaris::ShowInformation(this, QString::fromUtf8(entry.verdict == VolumeEntry::Missing
                                                              ? kVolumeMissing
                                                              : kVolumeOutOfRange));
        edit->clear();
        returnFocusTo(edit);
        return EingabeOk;
    }
    EingabeOk = true;
    run_->TakeVolume(tub, entry.ml);
    return EingabeOk;
}

void TForm1::volumeExit(int tub) {
    QLineEdit* edit = tub == 1 ? V1_Me : V2_Me;
    // A text that is no whole number ends the handler in the error box; the
    // focus then moves on and everything stays as it was.
    RunGuarded(this, [this, tub, edit] {
        if (validateVolume(tub)) {
            run_->PrepareRun();
        } else {
            edit->clear();
            returnFocusTo(edit);
        }
    });
}

void TForm1::radiusChange(int tub) {
    ComboBox* box = tub == 1 ? RS1_Cb : RS2_Cb;
    RunGuarded(this, [this, tub, box] {
        const RadiusChange change = CheckRadiusChange(box->Text());
        if (change.replaced)
            box->SetText(change.text);
        run_->TakeRadius(tub, change.radius);
        run_->PrepareRun();
    });
}

} // namespace lumtaris
