// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/Main_U.h"

#include "about/HelpWindow.h"
#include "about/Info_U.h"
#include "about/Splash_U.h"
#include "dialogs/Dialog_U.h"
#include "dialogs/DisturbanceDialog.h"
#include "lessons/CompareWindow.h"
#include "lessons/Report.h"
#include "mainwindow/DiagramPage.h"
#include "mainwindow/GrunddatenPage.h"
#include "mainwindow/MainWindowPorts.h"
#include "mainwindow/ParameterInput.h"
#include "mainwindow/ProgramStart.h"
#include "mainwindow/SimulationPage.h"
#include "platform/ComboBox.h"
#include "platform/DisplayScale.h"
#include "platform/Fonts.h"
#include "platform/MessageBox.h"
#include "platform/PageControl.h"
#include "platform/PlatformError.h"
#include "platform/ThreadedTimer.h"
#include "platform/UpDown.h"
#include "platform/WindowFrame.h"
#include "platform/WindowPosition.h"
#include "results/BMPBetrachter_U.h"
#include "results/Diagram.h"
#include "results/Export.h"
#include "results/ImageView.h"
#include "results/TableExport.h"
#include "scene/Scene.h"
#include "scene/SceneWidget.h"
#include "settings/IntervalRules.h"
#include "settings/SettingsFile.h"
#include "settings/Setup_U.h"
#include "simulation/core/Disturbance.h"
#include "simulation/core/TransferModel.h"
#include "simulation/run/RunControl.h"
#include "texts/desktop/DesktopText.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QToolButton>

#include <vector>

namespace lumtaris {
namespace {

// Layout of the window (pixels, unscaled); its outer size, frame included.
constexpr int kWindowWidth = 800;
constexpr int kWindowHeight = 600;
// Reaches from y 13 to 553 and so lies under the run buttons at y 521 to 543, which
// createRunControls therefore raises.
constexpr QRect kPageControlRect{0, 13, 793, 540};
// The value table's fill sets the window's own font to this size; controls
// that take the window's font, such as the page tabs, follow.
constexpr int kTableWindowFontPoints = 6;

// UpDown1's step until its first click sets the step for its position.
constexpr int kInitialIntervalStep = 50;
// The timers' intervals as the window creates them; each is set again
// before its timer is first enabled.
constexpr std::uint16_t kAutomaticTimerCreated = 50;
constexpr std::uint16_t kAnimationTimerCreated = 222;

constexpr DesktopString kRestartQuestion{"main.restart-question"};
constexpr DesktopString kFullScreenCaption{"menu.full-screen"};
constexpr DesktopString kAutomaticScaleCaption{"menu.automatic-scale"};
constexpr DesktopString kRestartFailed{"main.restart-failed"};

// These indices must follow the order in which createPages adds the pages.
constexpr int kPageInput = 0;
constexpr int kPageScene = 1;
constexpr int kPageDiagram = 2;

// Asked below the reason when the close cannot write the settings file.
constexpr DesktopString kCloseAnywayQuestion{"main.close-anyway"};

// Used for the radii as they are put into the inputs; volumes go through VolumeText instead.
QString GeneralNumberText(Real48 value) {
    // Shortest decimal form with the language's decimal separator; whole
    // numbers without decimals and without group separators ("1000", not
    // "1.000").
    QLocale locale = DesktopLocale();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // Up to 15 significant digits without trailing zeros: 50 gives "50", and 12.5 gives "12,5"
    // where the language has a decimal comma.
    return locale.toString(value.toDouble(), 'g', 15);
}

} // namespace

// The functions given to the dialog members run when a window is first asked for, not here. They
// may therefore name run_, which does not exist yet, as long as nobody asks for the continuation
// dialog before the constructor has made it.
TForm1::TForm1(QWidget* parent)
    : QMainWindow(parent), SaveDialog1(std::make_unique<PictureSaveDialog>()),
      SaveDialog2(std::make_unique<PictureSaveDialog>()),
      PrintDialog1(std::make_unique<WindowPrintDialog>()),
      SaveDialog3(std::make_unique<PictureSaveDialog>(
          PictureSaveDialog::Kind{DesktopText("main.pdf-files"), QStringLiteral("pdf")})),
      PrintDialog2(std::make_unique<WindowPrintDialog>()),
      setupDialog_([this] { return std::make_unique<TForm2>(options_, MakeSetupPort()); }),
      information_([] { return std::make_unique<TForm3>(); }),
      continuationDialog_([this] { return std::make_unique<TForm5>(*run_); }),
      pictureViewer_([] { return std::make_unique<TForm6>(); }),
      disturbanceDialog_([this] { return std::make_unique<DisturbanceDialog>(this); }),
      comparison_([this] { return std::make_unique<CompareWindow>(session_, this); }),
      outerSize_(QSize(kWindowWidth, kWindowHeight)) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Lumtaris"));

    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    setCentralWidget(client);

    // The order matters: the scene takes ThreadedTimer2, so the timers come before the pages, and
    // the run controls connect the pages' save buttons and put the inputs into the tab order, so
    // the pages come before them.
    createTimers();
    createPages();
    createRunControls();
    createMenu();

    // The ports need the scene, and the run logic keeps to the ports, so they are built in that
    // order. Both holds are set before the run logic exists, so its first paints already fall
    // under them.
    ports_ = std::make_unique<MainWindowPorts>(*this, *scene_);
    // Drawn when their page or picture is first needed.
    ports_->HoldDiagram();
    ports_->HoldScene();
    run_ = std::make_unique<RunControl>(state_, options_, *ports_);
    TabSheet3->Table().setWindowFontHook(
        [this] { setFont(FontInPoints(kDialogFace, kTableWindowFontPoints, false)); });

    // IfMade keeps a change of the session from creating the comparison window. Once it has been
    // made, it is told of each change, also by a run that ends while it is open.
    session_.setChangedCallback([this] {
        if (CompareWindow* comparison = comparison_.IfMade())
            comparison->SessionChanged();
    });

    connectInputs();
    pressSwallower_ = new PressSwallower(this);

    // Comes last because it fills the inputs, sets UpDown1, draws into the scene and has run_
    // prepare the first run.
    FormCreate();
}

void TForm1::createPages() {
    // The scene and the diagram come before the pages, which take references to them. For the same
    // reason the destructor deletes the pages first.
    scene_ = std::make_unique<Scene>(options_, *ThreadedTimer2);
    diagram_ = std::make_unique<Diagram>();

    PageControl1 = new PageControl(centralWidget());
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabSheet1 = new GrunddatenPage;
    TabSheet2 = new SimulationPage(*scene_);
    TabSheet3 = new DiagramPage(*diagram_);
    PageControl1->addPage(TabSheet1, DesktopText("pages.data"));
    PageControl1->addPage(TabSheet2, DesktopText("pages.simulation"));
    PageControl1->addPage(TabSheet3, DesktopText("pages.diagram"));
    PageControl1->setChangingHandler([this] { return PageControl1Changing(); });
    // Both calls are made for their effect, the returned references are dropped. The first change
    // of page therefore draws both held pictures, whichever page was chosen; after that there is
    // usually nothing left to draw.
    connect(PageControl1, &PageControl::currentChanged, this, [this] {
        SceneDrawing();
        DiagramDrawing();
    });
    // Shortcuts to the inputs of the first page. The page is their parent and deletes them, so
    // these pointers end with PageControl1.
    V1_Me = TabSheet1->V1_Me;
    V2_Me = TabSheet1->V2_Me;
    RS1_Cb = TabSheet1->RS1_Cb;
    RS2_Cb = TabSheet1->RS2_Cb;
}

// Gives the diagram with any held redraw already drawn. Code that adds to the picture or reads it
// goes through here and not through diagram_, or a held redraw could later cover what was added.
// The test allows for calls before the constructor has made the ports.
Diagram& TForm1::DiagramDrawing() {
    if (ports_)
        ports_->DrawHeldDiagram();
    return *diagram_;
}

// The counterpart for the scene, with one more effect: it ends the hold for good, so later paints
// are no longer put off outside a replay.
Scene& TForm1::SceneDrawing() {
    if (ports_)
        ports_->DrawHeldScene();
    return *scene_;
}

TForm1::~TForm1() {
    // No exit checks while the controls go away.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    // The pages show the scene's and the diagram's pictures: they go first.
    delete PageControl1;
}

// Builds the buttons on the client area, not on a page, so that they stay in reach whichever page
// is shown.
void TForm1::createRunControls() {
    QWidget* client = centralWidget();
    const auto makeButton = [client](const char* name, QRect place, DesktopKey caption) {
        auto* button = new QPushButton(DesktopText(caption), client);
        button->setObjectName(QLatin1String(name));
        button->setGeometry(place);
        button->setAutoDefault(false);
        return button;
    };
    // Created in their tab order.
    Handschaltung_Bt = makeButton("Handschaltung_Bt", {74, 521, 150, 22}, "main.single-step");
    Automatik_Bt = makeButton("Automatik_Bt", {562, 521, 150, 22}, "main.automatic");
    UpDown1 = new UpDown(client);
    UpDown1->setObjectName(QStringLiteral("UpDown1"));
    // Overlaps the right edge of Automatik_Bt by one pixel (562 + 150 = 712), so that the two look
    // joined.
    UpDown1->setGeometry(711, 520, 17, 22);
    Abbruch_Bt = makeButton("Abbruch_Bt", {321, 521, 150, 22}, "main.abort");
    // As in "Ablaufsteuerung": a first-time user learns what each one does.
    Handschaltung_Bt->setToolTip(DesktopText("main.single-step-tip"));
    Automatik_Bt->setToolTip(DesktopText("main.automatic-tip"));
    UpDown1->setToolTip(DesktopText("main.interval-tip"));
    Abbruch_Bt->setToolTip(DesktopText("main.abort-tip"));
    // The buttons lie over the lower edge of the page control.
    for (QWidget* control :
         {static_cast<QWidget*>(Handschaltung_Bt), static_cast<QWidget*>(Automatik_Bt),
          static_cast<QWidget*>(UpDown1), static_cast<QWidget*>(Abbruch_Bt)})
        control->raise();

    // Each call hangs the second control behind the first, so the chain has to be written from
    // front to back. It leads from the buttons into the inputs of the first page, column by
    // column: V1, RS1, V2, RS2.
    setTabOrder(Handschaltung_Bt, Automatik_Bt);
    setTabOrder(Automatik_Bt, UpDown1);
    setTabOrder(UpDown1, Abbruch_Bt);
    setTabOrder(Abbruch_Bt, V1_Me);
    setTabOrder(V1_Me, RS1_Cb);
    setTabOrder(RS1_Cb, V2_Me);
    setTabOrder(V2_Me, RS2_Cb);

    connect(Handschaltung_Bt, &QPushButton::clicked, this, [this] { Handschaltung_BtClick(); });
    connect(Automatik_Bt, &QPushButton::clicked, this, [this] { Automatik_BtClick(); });
    connect(Abbruch_Bt, &QPushButton::clicked, this, [this] { Abbruch_BtClick(); });
    UpDown1->OnClick = [this](UpDown::Button) { UpDown1Click(); };
    // The save buttons of the scene and the diagram share one handler, which picks the picture by
    // the current page.
    connect(TabSheet2->SpeedButton1, &QToolButton::clicked, this, [this] { DiagAlsBMP_SBClick(); });
    connect(TabSheet3->DiagAlsBMP_SB, &QToolButton::clicked, this,
            [this] { DiagAlsBMP_SBClick(); });
    connect(TabSheet3->TabelleAlsCSV_SB, &QToolButton::clicked, this,
            [this] { TabelleAlsCSV1Click(); });
}

void TForm1::createMenu() {
    QMenuBar* bar = menuBar();
    // The menu bar takes the window's font as it is laid out and keeps it when
    // the value table shrinks the window's font (its menus get it with every
    // other menu, see PrepareApplication).
    bar->setFont(FontInPoints(kDialogFace, kWindowFontPoints, false));
    // The handler is captured by value: the parameter is gone by the time the command is
    // triggered. The object name is set apart from the caption, which changes with the language.
    const auto addItem = [this](QMenu* menu, const char* name, DesktopKey caption,
                                void (TForm1::*handler)()) {
        QAction* action = menu->addAction(DesktopText(caption));
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
        return action;
    };
    // The menu and its title action get the same name. The title action is the one that is enabled
    // and disabled to lock a whole menu.
    const auto addMenu = [bar](const char* name, DesktopKey caption) {
        QMenu* menu = bar->addMenu(DesktopText(caption));
        menu->setObjectName(QLatin1String(name));
        menu->menuAction()->setObjectName(QLatin1String(name));
        return menu;
    };

    Datei1 = addMenu("Datei1", "menu.file");
    TabelleAlsCSV1 =
        addItem(Datei1, "TabelleAlsCSV1", "menu.save-csv", &TForm1::TabelleAlsCSV1Click);
    ProtokollAlsPDF1 =
        addItem(Datei1, "ProtokollAlsPDF1", "menu.report-pdf", &TForm1::ProtokollAlsPDF1Click);
    ProtokollDrucken1 =
        addItem(Datei1, "ProtokollDrucken1", "menu.report-print", &TForm1::ProtokollDrucken1Click);
    Drucken1 = addItem(Datei1, "Drucken1", "menu.print", &TForm1::Drucken1Click);
    Beenden1 = addItem(Datei1, "Beenden1", "menu.quit", &TForm1::Beenden1Click);

    Auswahl1 = addMenu("Auswahl1", "menu.select");
    Grunddateneingabe1 =
        addItem(Auswahl1, "Grunddateneingabe1", "pages.data", &TForm1::Grunddateneingabe1Click);
    LumtarisSimulation1 = addItem(Auswahl1, "LumtarisSimulation1", "pages.simulation",
                                  &TForm1::LumtarisSimulation1Click);
    DiagrammTabelle1 =
        addItem(Auswahl1, "DiagrammTabelle1", "pages.diagram", &TForm1::DiagrammTabelle1Click);
    Auswahl1->addSeparator();
    BMP_Betrachter =
        addItem(Auswahl1, "BMP_Betrachter", "menu.viewer", &TForm1::BMP_BetrachterClick);
    VerlaeufeVergleichen1 = addItem(Auswahl1, "VerlaeufeVergleichen1", "menu.compare",
                                    &TForm1::VerlaeufeVergleichen1Click);
    Auswahl1->addSeparator();
    GleichgewichtStoeren1 = addItem(Auswahl1, "GleichgewichtStoeren1", "menu.disturb",
                                    &TForm1::GleichgewichtStoeren1Click);
    // Disabled until the menu is first opened; whether a disturbance is possible is asked at each
    // opening, not followed through the run.
    GleichgewichtStoeren1->setEnabled(false);
    connect(Auswahl1, &QMenu::aboutToShow, this, [this] { UpdateDisturbanceCommand(); });

    Setup1 = addMenu("Setup1", "menu.setup");
    GrunddatenEingabe2 =
        addItem(Setup1, "GrunddatenEingabe2", "menu.settings", &TForm1::GrunddatenEingabe2Click);
    // Needs Setup1, to which it adds its submenu.
    createScaleMenu();

    Info1 = addMenu("Info1", "menu.info");
    Hilfe1 = addItem(Info1, "Hilfe1", "menu.help", &TForm1::Hilfe1Click);
    Hilfe1->setShortcut(QKeySequence(Qt::Key_F1));
    Programminformation1 = addItem(Info1, "Programminformation1", "menu.information",
                                   &TForm1::Programminformation1Click);
    // F1 belongs to the menu: locked with it while a run is under way.
    connect(Info1->menuAction(), &QAction::changed, this,
            [this] { Hilfe1->setEnabled(Info1->menuAction()->isEnabled()); });
}

// Lists each magnification, including those the screen has no room for, so that the user sees why
// one cannot be chosen.
void TForm1::createScaleMenu() {
    Vergroesserung1 = Setup1->addMenu(DesktopText("menu.scale"));
    Vergroesserung1->setObjectName(QStringLiteral("Vergroesserung1"));
    // An action group is exclusive by default, so the items behave like radio buttons.
    auto* group = new QActionGroup(Vergroesserung1);
    const auto addScale = [this, group](int percent, const QString& caption) {
        QAction* item = Vergroesserung1->addAction(caption);
        item->setObjectName(QStringLiteral("Vergroesserung%1").arg(percent));
        item->setCheckable(true);
        // checkScaleItem finds the item to tick by this number.
        item->setData(percent);
        group->addAction(item);
        connect(item, &QAction::triggered, this, [this, percent] { VergroesserungClick(percent); });
        VergroesserungItems.append(item);
    };
    // Window pixels at 100 %, frame included.
    const QSize window(kWindowWidth, kWindowHeight);
    const QSize screen = ScreenDevicePixels();
    for (const int percent : kScalePercents) {
        if (ScaleFits(screen, percent, window)) {
            addScale(percent,
                     DesktopText("menu.scale-percent", {{"percent", QString::number(percent)}}));
            continue;
        }
        // The outer size in screen pixels: at 150 percent, for example, 800 x 600 needs 1200 x
        // 900.
        const QSize needed = window * percent / 100;
        addScale(percent, DesktopText("menu.scale-too-large",
                                      {{"percent", QString::number(percent)},
                                       {"width", QString::number(needed.width())},
                                       {"height", QString::number(needed.height())}}));
        // back() is the item that addScale has just appended.
        VergroesserungItems.back()->setEnabled(false);
    }
    addScale(kScaleFullScreen, kFullScreenCaption);
    addScale(kScaleAutomatic, kAutomaticScaleCaption);
    auto* fullScreenKey = new QShortcut(QKeySequence(Qt::Key_F11), this);
    connect(fullScreenKey, &QShortcut::activated, this, [this] { VollbildKeyPress(); });
    // Two values are kept apart here: shownScale_ is what this start of the program shows, the
    // tick is what the settings file holds. They differ after a new choice whose restart was
    // declined.
    shownScale_ = StartedScale();
    checkScaleItem(ReadDisplayScale());
}

// Setting the tick from code emits toggled but not triggered, so it does not run
// VergroesserungClick.
void TForm1::checkScaleItem(int percent) {
    for (QAction* item : VergroesserungItems)
        item->setChecked(item->data().toInt() == percent);
}

// Only creates the timers and ties them to their handlers; LayoutMainWindow switches all three off
// before the first run is prepared.
void TForm1::createTimers() {
    ThreadedTimer1 = new ThreadedTimer(this);
    ThreadedTimer1->setObjectName(QStringLiteral("ThreadedTimer1"));
    ThreadedTimer1->SetInterval(kAutomaticTimerCreated);
    ThreadedTimer1->OnTimer = [this] { ThreadedTimer1Timer(); };
    ThreadedTimer2 = new ThreadedTimer(this);
    ThreadedTimer2->setObjectName(QStringLiteral("ThreadedTimer2"));
    ThreadedTimer2->SetInterval(kAnimationTimerCreated);
    ThreadedTimer2->OnTimer = [this] { ThreadedTimer2Timer(); };
    ThreadedTimer3 = new ThreadedTimer(this);
    ThreadedTimer3->setObjectName(QStringLiteral("ThreadedTimer3"));
    ThreadedTimer3->OnTimer = [this] { ThreadedTimer3Timer(); };
}

// Gives the setup dialog functions in place of the window itself. Each one reads or sets the
// controls at the moment it is called, so the dialog sees current values even though it is made
// once and kept.
SetupPort TForm1::MakeSetupPort() {
    SetupPort port;
    port.IntervalPosition = [this] { return UpDown1->Position(); };
    port.TimerInterval = [this] { return int(ThreadedTimer1->Interval()); };
    port.InputTexts = [this] {
        // Filled by position: both radii first, then both volumes. FormClose relies on the same
        // order.
        return ParameterTexts{RS1_Cb->Text(), RS2_Cb->Text(), V1_Me->text(), V2_Me->text()};
    };
    port.ApplyAnimation = [this](bool animation) {
        const IntervalSpinnerSetting spinner =
            IntervalSpinnerForAnimation(animation, UpDown1->Position());
        // The lower bound goes first, as in FormCreate, so that the position is set against the
        // range it belongs to.
        UpDown1->SetMin(spinner.lowerBound);
        UpDown1->SetPosition(spinner.position);
        run_->ShowStoppedInterval();
    };
    port.ApplyParameterSet = [this](const ParameterSet& set) {
        // The volume texts run their change checks as they are set.
        V1_Me->setText(set.V1.toString());
        V2_Me->setText(set.V2.toString());
        RS1_Cb->SetText(set.RS1.toString());
        RS2_Cb->SetText(set.RS2.toString());
        // Set from the parameter set itself and after the texts, so that these values stand
        // whatever the change checks did on the way. Volumes are converted, 1000 ml to 1000000
        // mm³, while radii stay in mm.
        state_.V1 = WholeMlInMm3(StrToInt(set.V1.toString()));
        state_.V2 = WholeMlInMm3(StrToInt(set.V2.toString()));
        state_.RS1 = Real48::fromInt(StrToInt(set.RS1.toString()));
        state_.RS2 = Real48::fromInt(StrToInt(set.RS2.toString()));
    };
    // SceneDrawing() draws a held paint first; drawn later, it would cover the tub picture.
    port.RedrawTubPicture = [this] { SceneDrawing().DrawTubPicture(); };
    port.PrepareRun = [this] { run_->PrepareRun(); };
    return port;
}

// --- Start-up ------------------------------------------------------------------

void TForm1::FormCreate() {
    // A missing screen is treated like one that is too small. The return leaves the inputs
    // unfilled and no run prepared, and startRefused_ then lets closeEvent pass without writing
    // the settings.
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || !ScreenLargeEnough(screen->geometry().size())) {
        ShowPlainMessage(this, ScreenRefusedCaption(), ScreenRefusedText());
        startRefused_ = true;
        return;
    }
    const StartupSettings settings = ReadSettings();
    options_ = settings.options;
    // The settings hold whole ml, the record mm³.
    state_.V1 = WholeMlInMm3(settings.V1);
    state_.V2 = WholeMlInMm3(settings.V2);
    state_.RS1 = Real48::fromInt(settings.RS1);
    state_.RS2 = Real48::fromInt(settings.RS2);
    UpDown1->SetMin(settings.interval.lowerBound);
    UpDown1->SetMax(interval_rules::kHighest);
    UpDown1->SetPosition(settings.interval.position);
    RunGuarded(this, [this] { InitMainWindow(); });
}

// Sets out the window, fills the inputs and prepares the first run, in that order, because the run
// logic reads its parameters from the input texts.
void TForm1::InitMainWindow() {
    LayoutMainWindow();
    UpDown1->SetMax(interval_rules::kHighest);
    UpDown1->SetIncrement(kInitialIntervalStep);
    run_->ShowStoppedInterval();
    fillInputsFromState();
    // Goes to scene_ directly: SceneDrawing() would end the hold that the constructor has just
    // set.
    scene_->DrawTubPicture();
    // Set after the inputs are filled, whose change checks have run by then, so that the start
    // ends with the pages free to change.
    EingabeOk = true;
    // Reports back through the ports. While the holds stand, a full redraw of the diagram asked
    // for here is only remembered, which keeps the start short.
    run_->PrepareStartUpRun();
}

void TForm1::fillInputsFromState() {
    // Setting a volume edit's text runs its change check.
    V1_Me->setText(QString::fromStdString(VolumeText(state_.V1, 0)));
    V2_Me->setText(QString::fromStdString(VolumeText(state_.V2, 0)));
    RS1_Cb->SetText(GeneralNumberText(state_.RS1));
    RS2_Cb->SetText(GeneralNumberText(state_.RS2));
}

void TForm1::LayoutMainWindow() {
    ThreadedTimer1->SetEnabled(false);
    ThreadedTimer2->SetEnabled(false);
    ThreadedTimer3->SetEnabled(false);
    // The size comes before the centring, which depends on it. resize() counts without the frame;
    // event() brings the outer size to 800 x 600 with the frame.
    resize(kWindowWidth, kWindowHeight);
    CentreOnScreen(*this);
    PageControl1->setGeometry(kPageControlRect);
    TabSheet3->Image1->setGeometry(0, 0, Diagram::kWidth, Diagram::kHeight);
    TabSheet3->Image1->setVisible(true);
    TabSheet2->Image2->move(0, 0);
    TabSheet2->Image2->setVisible(true);
    // The white scene picture and its hidden sprite picture, and the saved
    // areas under the outflow streams.
    scene_->LayoutImages();
    // The value table's hook shrinks this font when the table is filled, so the normal size is set
    // before the first fill.
    setFont(FontInPoints(kDialogFace, kWindowFontPoints, false));
}

// Applies the outer size at each show, move and resize, because Qt learns the thickness of the
// frame only once the window system has put the window up.
bool TForm1::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
        // "Vollbild" has no frame and fills the screen at its magnification.
        if (!isFullScreen())
            outerSize_.Apply(*this);
        break;
    default:
        break;
    }
    if (event->type() == QEvent::WindowActivate && !splashShown_ && splash_) {
        // Shown once, when the window first becomes active; from the event
        // loop, once the activation has been handled.
        splashShown_ = true;
        // The window is the context of the queued call, so the call is dropped if the window is
        // destroyed before it is due.
        QMetaObject::invokeMethod(
            this, [this] { FormActivate(); }, Qt::QueuedConnection);
    }
    // The base class gets the event in each case; the handling above only adds to it.
    return QMainWindow::event(event);
}

void TForm1::FormActivate() {
    if (!splash_)
        return;
    // The splash shows the three pages as they stand at the start.
    SceneDrawing();
    DiagramDrawing();
    std::vector<QImage> pages;
    // grab() renders a page that is not shown, so the pictures can be taken without changing the
    // current page.
    for (int i = 0; i < PageControl1->count(); ++i)
        pages.push_back(PageControl1->page(i)->grab().toImage());
    splash_->SetPagePictures(pages);
    splash_->ShowSplash(*ThreadedTimer3, this);
}

void TForm1::ThreadedTimer3Timer() {
    CloseSplash();
}

// The splash gets the timer along with the order to close. Without a splash the timer only has to
// be stopped, or it would keep firing.
void TForm1::CloseSplash() {
    if (splash_)
        splash_->CloseSplash(*ThreadedTimer3, this);
    else
        ThreadedTimer3->SetEnabled(false);
}

// --- Page guard and page commands ------------------------------------------------

bool TForm1::PageControl1Changing() {
    // A volume edit that held the focus is left here, so its exit check runs
    // before the answer is given.
    Handschaltung_Bt->setFocus(Qt::OtherFocusReason);
    // The exit check has run within setFocus(), so this is its fresh result. False keeps the
    // current page.
    return EingabeOk;
}

// The way the menu commands take to a page, with the same guard as the tabs: the focus is moved
// first so that a volume edit runs its exit check, and only then is EingabeOk read.
void TForm1::showPageByCommand(int index) {
    Handschaltung_Bt->setFocus(Qt::OtherFocusReason);
    if (EingabeOk)
        PageControl1->setCurrentIndex(index);
}

void TForm1::Grunddateneingabe1Click() {
    showPageByCommand(kPageInput);
}
void TForm1::LumtarisSimulation1Click() {
    showPageByCommand(kPageScene);
}
void TForm1::DiagrammTabelle1Click() {
    showPageByCommand(kPageDiagram);
}

// --- Menu commands -------------------------------------------------------------------

void TForm1::Drucken1Click() {
    // Prints the area of the client widget, so the menu bar is left out.
    PrintWindowImage(this, *PrintDialog1, this, centralWidget()->geometry());
}

void TForm1::Beenden1Click() {
    close();
}

void TForm1::BMP_BetrachterClick() {
    pictureViewer_.Get().exec();
}

// Run when the menu opens and again after a disturbance, which may have changed the answer.
void TForm1::UpdateDisturbanceCommand() {
    GleichgewichtStoeren1->setEnabled(run_->CanDisturb());
}

DisturbanceDialog& TForm1::DisturbanceDialogWindow() {
    return disturbanceDialog_.Get();
}

void TForm1::GleichgewichtStoeren1Click() {
    // The returns inside leave only the guarded function, so the command is updated below in any
    // case, also after a cancelled dialog.
    RunGuarded(this, [this] {
        // Asked again because the item's state dates from the last opening of the menu, and the
        // run may have moved on since.
        if (!run_->CanDisturb())
            return;
        const std::optional<DisturbanceRequest> d =
            DisturbanceDialogWindow().Ask(WholeMlInTub(state_, 1), WholeMlInTub(state_, 2));
        if (!d)
            return;
        // The replay up to the disturbance takes a moment with long runs.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // Restores the cursor in its destructor, so the waiting cursor also goes away when the
        // disturbance ends with an exception.
        struct RestoreCursor {
            ~RestoreCursor() { QGuiApplication::restoreOverrideCursor(); }
        } restore;
        run_->DisturbEquilibrium(d->tub, d->ml);
    });
    UpdateDisturbanceCommand();
}

void TForm1::GrunddatenEingabe2Click() {
    setupDialog_.Get().Open();
}

void TForm1::Hilfe1Click() {
    ShowHelpContents(this);
}

void TForm1::Programminformation1Click() {
    information_.Get().exec();
}

// Stores the choice first and only then asks about a restart, since a new scale takes effect at
// the next start. Declining therefore loses nothing.
void TForm1::VergroesserungClick(int percent) {
    const bool written = RunGuarded(this, [percent] {
        IniFile file(SettingsFilePath());
        WriteDisplayScale(file, percent);
    });
    if (!written) {
        // The click has already moved the tick. As the file could not be written, the tick goes
        // back to what the file holds.
        checkScaleItem(ReadDisplayScale());
        return;
    }
    // Picking the scale already on show needs no restart, but it has been written, so it replaces
    // another choice stored earlier.
    if (percent == shownScale_)
        return;
    // "&Nein": the file holds the choice, the next start shows it.
    if (AskConfirmationNo(this, kRestartQuestion))
        return;
    // Carries the wish to restart into closeEvent, which close() runs before it returns.
    restartForScale_ = percent;
    close();
    // Matters when the close was refused and the window stays open: a later ordinary close would
    // otherwise restart the program.
    restartForScale_.reset();
}

// Goes by the scale on show and not by the stored one. After a declined restart, the key therefore
// offers the same choice again.
void TForm1::VollbildKeyPress() {
    VergroesserungClick(shownScale_ == kScaleFullScreen ? kScaleAutomatic : kScaleFullScreen);
}

void TForm1::DiagAlsBMP_SBClick() {
    // Stays null on the page with the inputs, which has no picture to save. For the other two, the
    // getters draw a held picture first, so the saved one is up to date.
    const QImage* picture = nullptr;
    if (PageControl1->currentIndex() == kPageDiagram)
        picture = &DiagramDrawing().Image1();
    else if (PageControl1->currentIndex() == kPageScene)
        picture = &SceneDrawing().Image2();
    SaveShownPicture(this, *SaveDialog1, picture);
}

void TForm1::TabelleAlsCSV1Click() {
    // Uses a dialog of its own, as the picture and the report do, and the number of decimals now
    // set in the options.
    SaveRunTable(this, *SaveDialog2, run_->StepsDone(), options_.Nachkommastellen);
}

// Can be asked for at any point of a run: it takes the steps done so far, and `ended` tells the
// report whether the run had come to its end.
ReportData TForm1::CurrentReport() {
    ReportData report;
    report.run = MakeEndedRun(run_->StepsDone(), state_, options_.Nachkommastellen);
    // A run at its end waits for the dialog that would continue it.
    report.ended = state_.NeedsInit && state_.Continuable;
    report.made = QDateTime::currentDateTime();
    report.forecast = options_.GGKonstante;
    return report;
}

void TForm1::ProtokollAlsPDF1Click() {
    SaveReportPdf(this, *SaveDialog3, CurrentReport());
}

void TForm1::ProtokollDrucken1Click() {
    PrintReport(this, *PrintDialog2, CurrentReport());
}

void TForm1::VerlaeufeVergleichen1Click() {
    // The window is not modal. If it is already open behind the main window, show() changes
    // nothing, and raise() and activateWindow() bring it to the front.
    CompareWindow& comparison = comparison_.Get();
    comparison.show();
    comparison.raise();
    comparison.activateWindow();
}

// Called by the ports at the end of a run. MakeEndedRun builds a record of its own from the steps,
// and the session decides whether it continues the newest entry or becomes a new one; its callback
// then updates the comparison window.
void TForm1::RecordEndedRun() {
    session_.Record(MakeEndedRun(run_->StepsDone(), state_, options_.Nachkommastellen));
}

// --- Run buttons and timers ----------------------------------------------------------

void TForm1::Handschaltung_BtClick() {
    RunGuarded(this, [this] { run_->Handschaltung_BtClick(); });
}

void TForm1::Automatik_BtClick() {
    RunGuarded(this, [this] { run_->Automatik_BtClick(); });
}

void TForm1::Abbruch_BtClick() {
    RunGuarded(this, [this] { run_->Abbruch_BtClick(); });
}

void TForm1::UpDown1Click() {
    RunGuarded(this, [this] { run_->UpDown1Click(); });
}

void TForm1::ThreadedTimer1Timer() {
    RunGuarded(this, [this] { run_->ThreadedTimer1Timer(); });
}

void TForm1::ThreadedTimer2Timer() {
    // A tick ends the hold of the scene and draws what was stored before the animation takes its
    // next step.
    SceneDrawing().ThreadedTimer2Timer();
}

// --- Close -------------------------------------------------------------------------------

bool TForm1::FormClose() {
    const QString path = SettingsFilePath();
    // Only tells the user; the write below is still carried out.
    if (path.isEmpty())
        SayOnceSettingsInMemory(this);
    try {
        IniFile file(path);
        // Takes the texts as they stand in the inputs, not the values in state_, together with the
        // current interval of the automatic timer.
        WriteParameters(
            file, ThreadedTimer1->Interval(),
            ParameterTexts{RS1_Cb->Text(), RS2_Cb->Text(), V1_Me->text(), V2_Me->text()});
        return true;
    } catch (const PlatformError& error) {
        // The window stays open so that the user can mend the cause, but a
        // file that cannot be mended must not keep the program from ending.
        return AskErrorYes(this, error.message() + QStringLiteral("\n\n") + kCloseAnywayQuestion);
    }
}

void TForm1::closeEvent(QCloseEvent* event) {
    // After a refused start the inputs were never filled; writing them would replace the stored
    // parameters with blanks.
    if (startRefused_) {
        event->accept();
        return;
    }
    // Ignoring the event keeps the window open and the program running.
    if (!FormClose()) {
        event->ignore();
        return;
    }
    // The settings are written: the new start reads them.
    if (restartForScale_ && !RestartForScale(*restartForScale_)) {
        // An ordinary close does not get here, since restartForScale_ is empty then. When the new
        // start fails, this window stays as the one running program, although the settings have
        // already been written.
        ShowErrorBox(this, kRestartFailed);
        event->ignore();
        return;
    }
    event->accept();
}

} // namespace lumtaris
