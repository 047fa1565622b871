// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/FramePacer.h"
#include "simulation/run/ContinuationControl.h"
#include "simulation/run/RunPorts.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
class QFrame;

namespace lumtaris {

class Gauge;
class RunControl;

// The continuation dialog "Ablaufsteuerung" (Dialog_U): through it every run
// begins and an ended run is carried on. It has no close box and ignores
// Escape; only its three buttons end the modal display, and the button is
// the answer ShowModal returns.
class TForm5 : public QDialog, public ContinuationDialogPort {
    Q_OBJECT
public:
    explicit TForm5(RunControl& run, QWidget* parent = nullptr);

    // Shows the dialog modally and returns the button that closed it.
    ContinuationChoice ShowModal();

    QLabel* Label1;
    QFrame* Shape1;
    QFrame* Shape2;
    QFrame* Shape3;
    QFrame* Shape4;
    QFrame* Shape5;
    QPushButton* Neu_Bt;
    QPushButton* Weiter_Bt;
    QPushButton* Abbruch_Bt;
    QListWidget* WievielSchritte_LB;
    Gauge* Skalieren_Gauge;
    QLabel* Label2;

    void FormActivate();
    void Neu_BtClick();
    void Weiter_BtClick();
    void Abbruch_BtClick();
    void WievielSchritte_LBExit();
    void DisableDialogControls();
    void EnableDialogControls();

    // ContinuationDialogPort
    void SelectStepsEntry(int index) override;
    std::string SelectedStepsText() const override;
    void SetContinueControlsEnabled(bool enabled) override;
    void SetDialogControlsEnabled(bool enabled) override;
    void SetGaugeMaxValue(int maxValue) override;
    void SetGaugeProgress(int progress) override;
    void ProcessPendingEvents() override;
    bool DisplayFrameDue() override;
    void ReplayBegins() override;
    void ShowPlainMessage(const std::string& text) override;
    void CloseDialog() override;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void LayoutDialog();
    // Runs a handler; a platform error it raises is shown in the error box
    // and the dialog stays open.
    void Guarded(void (ContinuationControl::*handler)());

    ContinuationControl control_;
    FramePacer replayFrames_;
    bool closing_ = false;
};

} // namespace lumtaris
