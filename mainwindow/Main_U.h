// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "lessons/RunSession.h"
#include "platform/MadeOnFirstUse.h"
#include "platform/WindowFrame.h"
#include "settings/ProgramOptions.h"
#include "simulation/core/SimulationState.h"

#include <QMainWindow>

#include <memory>
#include <optional>

class QAction;
class QActionGroup;
class QLineEdit;
class QMenu;
class QPushButton;

namespace lumtaris {

class ComboBox;
class DisturbanceDialog;
class CompareWindow;
class Diagram;
class DiagramPage;
class GrunddatenPage;
class MainWindowPorts;
class PageControl;
class PressSwallower;
class PictureSaveDialog;
class RunControl;
class Scene;
class SimulationPage;
class TForm2;
class TForm3;
class TForm4;
class TForm5;
class TForm6;
class ThreadedTimer;
class UpDown;
class WindowPrintDialog;
struct ReportData;
struct SetupPort;
enum class ParameterInput;

// The main window "Lumtaris" (Main_U): three pages, the run buttons below
// them, the menu and the three timers. It owns the one run record and the
// options; its handlers are thin and call the routines of the subsystems.
// Its controls are private and carry the object names of their fields.
class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The screen check refused the screen: nothing was read or shown, and
    // the program must end with exit code 0.
    bool StartRefused() const { return startRefused_; }
    // The splash window, created after this one (the creation handler runs
    // before it exists and must not touch it); without `splashOnActivation`
    // the first activation does not show it.
    void AttachSplash(TForm4* splash, bool splashOnActivation = true) {
        splash_ = splash;
        splashShown_ = !splashOnActivation;
    }

    // What the setup dialog needs of this window.
    SetupPort MakeSetupPort();
    // The windows this one opens, each made on first use and owned here.
    MadeOnFirstUse<TForm2>& SetupDialogWindow() { return setupDialog_; }
    MadeOnFirstUse<TForm3>& InformationWindow() { return information_; }
    MadeOnFirstUse<TForm5>& ContinuationDialogWindow() { return continuationDialog_; }
    MadeOnFirstUse<TForm6>& PictureViewerWindow() { return pictureViewer_; }

    SimulationState& State() { return state_; }
    ProgramOptions& Options() { return options_; }
    RunControl& Run() { return *run_; }
    MainWindowPorts& Ports() { return *ports_; }
    // The runs that ended in this window, for the comparison.
    RunSession& Session() { return session_; }
    // Adds the visible run, which has just ended, to the session.
    void RecordEndedRun();
    // Draws what was held back first (see MainWindowPorts::HoldScene).
    Scene& SceneDrawing();
    // Draws what the start held back first (see MainWindowPorts::HoldDiagram).
    Diagram& DiagramDrawing();

    std::unique_ptr<PictureSaveDialog> SaveDialog1;
    // The CSV export's own save dialog, so that each keeps its last name.
    std::unique_ptr<PictureSaveDialog> SaveDialog2;
    std::unique_ptr<WindowPrintDialog> PrintDialog1;
    // The report's save dialog (PDF files, asks before replacing one) and
    // its printer, kept apart from the window print's.
    std::unique_ptr<PictureSaveDialog> SaveDialog3;
    std::unique_ptr<WindowPrintDialog> PrintDialog2;

    // The scale menu's items, in their order (see Vergroesserung1).
    QList<QAction*> VergroesserungItems;

    // True while the last check of a volume input passed; the page guard
    // and the page commands keep page 1 in front while it is false.
    bool EingabeOk = true;

    // Start-up.
    void FormCreate();
    void InitMainWindow();
    void LayoutMainWindow();
    void FormActivate();

    // Page guard and page commands.
    bool PageControl1Changing(); // the AllowChange answer
    void Grunddateneingabe1Click();
    void LumtarisSimulation1Click();
    void DiagrammTabelle1Click();

    // Other menu commands.
    void Drucken1Click();
    void Beenden1Click();
    void BMP_BetrachterClick();
    void GleichgewichtStoeren1Click();
    // "Gleichgewicht stören" is usable only while the run stands at its
    // equilibrium; set whenever the menu opens.
    void UpdateDisturbanceCommand();
    // Made on first use.
    DisturbanceDialog& DisturbanceDialogWindow();
    void GrunddatenEingabe2Click();
    void Hilfe1Click();
    void Programminformation1Click();
    // A magnification chosen in "&Vergrößerung" (percent, 0 the screen's own).
    void VergroesserungClick(int percent);
    // F11: "Vollbild", or back to the screen's own from it.
    void VollbildKeyPress();
    void DiagAlsBMP_SBClick();
    void TabelleAlsCSV1Click(); // also the table button of the diagram page
    void ProtokollAlsPDF1Click();
    void ProtokollDrucken1Click();
    void VerlaeufeVergleichen1Click();

    // The window "Verläufe vergleichen"; null until first opened.
    CompareWindow* Comparison() const { return comparison_.IfMade(); }
    // The report of the run as it stands now.
    ReportData CurrentReport();

    // Run buttons and timers.
    void Handschaltung_BtClick();
    void Automatik_BtClick();
    void Abbruch_BtClick();
    void UpDown1Click();
    void ThreadedTimer1Timer();
    void ThreadedTimer2Timer();
    void ThreadedTimer3Timer();

    // Parameter input (ParameterInput.cpp).
    void V1_MeChange();
    void V2_MeChange();
    void V1_MeExit();
    void V2_MeExit();
    bool ValidateV1();
    bool ValidateV2();
    void RS1_CbChange();
    void RS2_CbChange();
    void RS1_CbExit();
    void RS2_CbExit();

    // Closing writes the parameters; false when that failed (the error box
    // has been shown) and the window stays open.
    bool FormClose();

    // Ends the modal display of the splash window and brings this window to
    // the front.
    void CloseSplash();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // The controls; MainWindowPorts, this window's side of the run, sets
    // them. Everything else, the tests too, finds them by their object names.
    friend class MainWindowPorts;
    PageControl* PageControl1;
    GrunddatenPage* TabSheet1;
    SimulationPage* TabSheet2;
    DiagramPage* TabSheet3;
    QPushButton* Handschaltung_Bt;
    QPushButton* Automatik_Bt;
    UpDown* UpDown1;
    QPushButton* Abbruch_Bt;
    QLineEdit* V1_Me;
    QLineEdit* V2_Me;
    ComboBox* RS1_Cb;
    ComboBox* RS2_Cb;
    ThreadedTimer* ThreadedTimer1; // automatic run
    ThreadedTimer* ThreadedTimer2; // scene animation
    ThreadedTimer* ThreadedTimer3; // closes the splash window

    // Menu.
    QMenu* Datei1;
    QAction* TabelleAlsCSV1;
    QAction* ProtokollAlsPDF1;
    QAction* ProtokollDrucken1;
    QAction* Drucken1;
    QAction* Beenden1;
    QMenu* Auswahl1;
    QAction* Grunddateneingabe1;
    QAction* LumtarisSimulation1;
    QAction* DiagrammTabelle1;
    QAction* BMP_Betrachter;
    QAction* GleichgewichtStoeren1; // "Gleichgewicht &stören …"
    QAction* VerlaeufeVergleichen1;
    QMenu* Setup1;
    QAction* GrunddatenEingabe2;
    // "&Vergrößerung": one radio item for each offered magnification,
    // "Vollbild" (F11) and "Automatisch (Bildschirm)", each holding its
    // percentage as data (kScaleFullScreen, kScaleAutomatic). A
    // magnification the screen is too small for is greyed and says so.
    QMenu* Vergroesserung1;
    QMenu* Info1;
    QAction* Hilfe1;
    QAction* Programminformation1;

    void createPages();
    void createMenu();
    void createScaleMenu();
    void checkScaleItem(int percent);
    void createRunControls();
    void createTimers();
    void connectInputs();
    void showPageByCommand(int index);
    void fillInputsFromState();
    void onFocusChanged(QWidget* old, QWidget* now);
    // Moves the focus back into a rejected input. The input that loses the
    // focus through this move is not checked: that is the program's move,
    // not the user's, and checking it would answer one fault with a chain of
    // boxes.
    void returnFocusTo(QWidget* input);

    // Parameter input, for tub 1 or 2 (ParameterInput.cpp).
    void volumeChange(int tub);
    bool validateVolume(int tub);
    void volumeExit(int tub);
    void radiusChange(int tub);

    SimulationState state_;
    ProgramOptions options_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<Diagram> diagram_;
    std::unique_ptr<MainWindowPorts> ports_;
    std::unique_ptr<RunControl> run_;
    RunSession session_;
    // Made on first use; after the run, which the continuation dialog refers
    // to, so that they go first.
    MadeOnFirstUse<TForm2> setupDialog_;
    MadeOnFirstUse<TForm3> information_;
    MadeOnFirstUse<TForm5> continuationDialog_;
    MadeOnFirstUse<TForm6> pictureViewer_;
    MadeOnFirstUse<DisturbanceDialog> disturbanceDialog_;
    MadeOnFirstUse<CompareWindow> comparison_;
    TForm4* splash_ = nullptr;
    PressSwallower* pressSwallower_ = nullptr;
    bool startRefused_ = false;
    bool returningFocus_ = false;
    bool leavingByMouse_ = false;
    Qt::FocusReason focusOutReason_ = Qt::OtherFocusReason;
    bool splashShown_ = false;
    // The magnification this run shows, and whether the close under way
    // ends in a new start of the program.
    int shownScale_ = 0;
    std::optional<int> restartForScale_;
    // The window's outer size, its frame included.
    OuterSizeKeeper outerSize_;
};

} // namespace lumtaris
