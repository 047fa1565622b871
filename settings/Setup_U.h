// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/ProgramOptions.h"
#include "settings/SettingsFile.h"

#include <QDialog>
#include <QString>
#include <QStringView>

#include <array>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;

namespace lumtaris {

class UpDown;

// A ready-made parameter set of the setup dialog ("Grundtypen"): the texts
// the main window's inputs take, volumes in ml, radii in mm.
struct ParameterSet {
    QStringView caption;
    QStringView V1;
    QStringView V2;
    QStringView RS1;
    QStringView RS2;
};

// The engine's ready-made sets (kReadyMadeSets), in their order.
const std::array<ParameterSet, kReadyMadeSets.size()>& Grundtypen();

// What the setup dialog needs of the main window; the main window fills it
// in, so the dialog knows nothing of the window itself.
struct SetupPort {
    std::function<int()> IntervalPosition; // position of UpDown1
    std::function<int()> TimerInterval;    // interval of the automatic-run timer
    // The texts of RS1_Cb, RS2_Cb, V1_Me and V2_Me as they stand.
    std::function<ParameterTexts()> InputTexts;
    // The option Animation has been applied: UpDown1 takes the bounds of
    // IntervalSpinnerForAnimation, the automatic-run timer the spinner's
    // position as its interval, Automatik_Bt the caption "Automatik alle "
    // + interval + " ms".
    std::function<void(bool animation)> ApplyAnimation;
    // Puts a parameter set into the four inputs and into SimulationState
    // (volumes x 1000); setting the volume texts runs their change checks.
    std::function<void(const ParameterSet& set)> ApplyParameterSet;
    std::function<void()> RedrawTubPicture; // the scene's tub picture
    std::function<void()> PrepareRun;
};

// The setup dialog "Setup / Grundeinstellungen". Created once at start-up,
// after the main window, and shown modally by Open() for every opening; the
// controls keep their state between openings.
class TForm2 : public QDialog {
    Q_OBJECT
public:
    TForm2(ProgramOptions& options, SetupPort port, QWidget* parent = nullptr,
           QString settingsFile = SettingsFilePath());

    // The main window's "Grundeinstellungen": fills the dialog from the
    // options and shows it modally; returns when it has been closed.
    int Open();
    // Steps of the opening before the dialog is shown.
    void FillFromOptions();

    // The three animation intervals of the options have changed (the cap
    // of the automatic interval): the spinners and their labels follow.
    void ShowAnimationIntervals();

    void FormCreate();
    void FormActivate();
    void SetupOk_BtClick();
    void SetupAbbrechen_btClick();
    void Animation_CbClick();
    void GefaessStruktur_CBClick();
    void VFlug_UDClick();
    void VTausch_UDClick();
    void VAufloes_UDClick();
    void EnableTimerControls();
    void DisableTimerControls();

    QRadioButton* TypRadio(int k) const { return typRadios_[k - 1]; } // Typ1_Rb .. Typ5_Rb

    QLabel* Label1; // column headings
    QLabel* Label2;
    QLabel* Label3;
    QFrame* Bevel1; // column frames
    QFrame* Bevel2;
    QFrame* Bevel3;
    QFrame* Panel1;
    QLabel* Label5;
    QRadioButton* GG1_Rb;
    QRadioButton* GG2_Rb;
    QRadioButton* GG3_RB;
    QFrame* Bevel5;
    QLabel* Label4;
    QRadioButton* Typ1_Rb;
    QRadioButton* Typ2_Rb;
    QRadioButton* Typ3_Rb;
    QRadioButton* Typ4_Rb;
    QRadioButton* Typ5_Rb;
    QCheckBox* Animation_Cb;
    QLabel* Label6;
    QLabel* Label8;
    UpDown* VFlug_UD;
    QLabel* Label10;
    QLabel* Label7;
    UpDown* VTausch_UD;
    QLabel* Label11;
    QLabel* Label9;
    UpDown* VAufloes_UD;
    QLabel* Label12;
    QFrame* Bevel4;
    QCheckBox* GefaessStruktur_CB;
    QCheckBox* LichtVorne_Cb;
    QCheckBox* Gitter_Cb;
    QCheckBox* DiagFarbe_Cb;
    QCheckBox* GGKonstante_Cb;
    QLabel* Label13; // "Sprache / Language"
    QComboBox* Sprache_Cb;
    QLabel* Label14; // when a new language applies
    QPushButton* SetupOk_Bt;
    QPushButton* SetupAbbrechen_bt;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void LayoutDialog();
    void ApplyUpperBoundRule();
    void SetTimerControlsEnabled(bool enabled);
    OptionChoices Choices() const;

    ProgramOptions& options_;
    SetupPort port_;
    QString settingsFile_;
    std::array<QRadioButton*, 5> typRadios_{};
    QButtonGroup* typGroup_ = nullptr;
};

} // namespace lumtaris
