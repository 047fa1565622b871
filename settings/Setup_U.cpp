// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/Setup_U.h"

#include "platform/FitText.h"
#include "platform/Fonts.h"
#include "platform/MessageBox.h"
#include "platform/UpDown.h"
#include "platform/WindowPosition.h"
#include "simulation/core/ParameterRanges.h"
#include "texts/Catalog.h"
#include "texts/desktop/DesktopText.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <list>
#include <string>
#include <string_view>

namespace lumtaris {
namespace {

constexpr int kWidth = 500;
constexpr int kHeight = 418;
constexpr int kFontPixels = 11;

// The three columns: a framed area of 150 x 235 under a heading at top 20.
constexpr int kColumnTop = 45;
constexpr int kColumnWidth = 150;
constexpr int kColumnHeight = 235;
constexpr int kHeadingTop = 20;

// The timer spinners run from 5 ms in steps of 5 ms. Their upper bound is 50
// ms only while the automatic interval is above 350 ms: at shorter intervals
// an animated phase must end within the tick (the hint of Label6).
constexpr int kTimerSpinnerMin = 5;
constexpr int kTimerSpinnerStep = 5;
constexpr int kTimerSpinnerMaxLong = 50;
constexpr int kTimerSpinnerMaxShort = interval_rules::kTimerCap;
constexpr int kLongIntervalAbove = interval_rules::kCapAtOrBelow;

constexpr int kValueLabelWidth = 40;

// The least room a control keeps from the inner edge of its column's frame.
constexpr int kColumnInset = 2;

// The language's row below the columns, its note on a line of its own below
// it, then the two buttons.
constexpr int kLanguageTop = 289;
constexpr int kLanguageChoiceX = 120;
constexpr int kLanguageChoiceWidth = 150;
constexpr int kLanguageNoteTop = 316;
constexpr int kButtonsTop = 349;
constexpr int kDialogInset = 8;

QString MsText(int position) {
    return DesktopText("setup.timer-value", {{"ms", QString::number(position)}});
}

template <typename Widget> Widget* Place(Widget* widget, const char* name, int x, int y) {
    widget->setObjectName(QLatin1String(name));
    widget->adjustSize();
    widget->move(x, y);
    return widget;
}

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, int x, int y) {
    return Place(new QLabel(text, parent), name, x, y);
}

QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const QString& text, int x, int y) {
    return Place(new QCheckBox(text, parent), name, x, y);
}

QRadioButton* MakeRadio(QWidget* parent, const char* name, const QString& text, int x, int y) {
    return Place(new QRadioButton(text, parent), name, x, y);
}

QFrame* MakeColumn(QWidget* parent, const char* name, int x) {
    auto* bevel = new QFrame(parent);
    bevel->setObjectName(QLatin1String(name));
    bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    bevel->setGeometry(x, kColumnTop, kColumnWidth, kColumnHeight);
    return bevel;
}

QLabel* MakeHeading(QWidget* parent, const char* name, const QString& text, int columnX) {
    QLabel* heading = MakeLabel(parent, name, text, 0, kHeadingTop);
    heading->move(columnX + (kColumnWidth - heading->width()) / 2, kHeadingTop);
    return heading;
}

// A check box too wide for its column has its caption broken at the blanks
// and, if it is still too wide, is moved left as far as the frame allows, so
// that it is drawn whole inside its column.
void keepInsideColumn(QCheckBox* box, const QFrame& column) {
    const QRect inside = column.contentsRect().translated(column.pos());
    if (box->geometry().right() > inside.right()) {
        box->setText(box->text().replace(u' ', u'\n'));
        box->adjustSize();
    }
    const int overhang = box->geometry().right() - inside.right();
    if (overhang > 0)
        box->move(std::max(inside.left() + kColumnInset, box->x() - overhang), box->y());
    FitIntoRoom(*box,
                QRect(box->pos(), QPoint(inside.right() - kColumnInset, box->geometry().bottom())));
}

QFrame* MakeLine(QWidget* parent, const char* name, int x, int y, int width) {
    auto* line = new QFrame(parent);
    line->setObjectName(QLatin1String(name));
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    line->setGeometry(x, y, width, 2);
    return line;
}

UpDown* MakeSpinner(QWidget* parent, const char* name, int x, int y) {
    auto* spinner = new UpDown(parent);
    spinner->setObjectName(QLatin1String(name));
    spinner->setGeometry(x, y, 16, 24);
    return spinner;
}

// A timer's caption ends before its spinner.
void fitBeforeSpinner(QLabel* label, const UpDown* spinner) {
    FitIntoRoom(*label, QRect(label->pos(),
                              QPoint(spinner->x() - kColumnInset - 1, label->geometry().bottom())));
}

// Sized for the widest value, up to the column's frame at `right`.
QLabel* MakeValueLabel(QWidget* parent, const char* name, int x, int y, int right) {
    QLabel* label = MakeLabel(parent, name, MsText(kTimerSpinnerMaxLong), x, y);
    label->resize(kValueLabelWidth, label->height());
    FitIntoRoom(*label, QRect(QPoint(x, y), QPoint(right, label->geometry().bottom())));
    label->setText(MsText(0));
    return label;
}

void ShowSpinnerValue(UpDown* spinner, std::int32_t value, QLabel* label) {
    spinner->SetPosition(value);
    label->setText(MsText(spinner->Position()));
}

QString Utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

const std::array<ParameterSet, kReadyMadeSets.size()>& Grundtypen() {
    // The views point into texts made once for each language chosen, which
    // stay for the program's time.
    using Texts = std::array<std::array<QString, 5>, kReadyMadeSets.size()>;
    struct Made {
        std::string language;
        Texts texts;
        std::array<ParameterSet, kReadyMadeSets.size()> sets;
    };
    static std::list<Made> made;
    const std::string_view language = texts::CurrentLanguage();
    for (const Made& m : made)
        if (m.language == language)
            return m.sets;
    Made& m = made.emplace_back();
    m.language = std::string(language);
    for (std::size_t i = 0; i < m.texts.size(); ++i) {
        const ReadyMadeSet& set = kReadyMadeSets[i];
        m.texts[i] = {Utf8(set.caption), Utf8(set.v1), Utf8(set.v2), Utf8(set.rs1), Utf8(set.rs2)};
        m.sets[i] = {m.texts[i][0], m.texts[i][1], m.texts[i][2], m.texts[i][3], m.texts[i][4]};
    }
    return m.sets;
}

TForm2::TForm2(ProgramOptions& options, SetupPort port, QWidget* parent, QString settingsFile)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      options_(options), port_(std::move(port)), settingsFile_(std::move(settingsFile)) {
    LayoutDialog();

    connect(SetupOk_Bt, &QPushButton::clicked, this, &TForm2::SetupOk_BtClick);
    connect(SetupAbbrechen_bt, &QPushButton::clicked, this, &TForm2::SetupAbbrechen_btClick);
    // Like the platform's OnClick, these run also when the program ticks the box.
    connect(Animation_Cb, &QCheckBox::toggled, this, &TForm2::Animation_CbClick);
    connect(GefaessStruktur_CB, &QCheckBox::toggled, this, &TForm2::GefaessStruktur_CBClick);
    VFlug_UD->OnClick = [this](UpDown::Button) { VFlug_UDClick(); };
    VTausch_UD->OnClick = [this](UpDown::Button) { VTausch_UDClick(); };
    VAufloes_UD->OnClick = [this](UpDown::Button) { VAufloes_UDClick(); };

    FormCreate();
}

void TForm2::LayoutDialog() {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(DesktopText("setup.caption"));
    setModal(true);
    setFont(FontInPixels(kDialogFace, kFontPixels));

    // Frames first, so that the controls lie above them.
    Bevel1 = MakeColumn(this, "Bevel1", 8);
    Bevel2 = MakeColumn(this, "Bevel2", 174);
    Bevel3 = MakeColumn(this, "Bevel3", 337);
    Label1 = MakeHeading(this, "Label1", DesktopText("pages.data"), 8);
    Label2 = MakeHeading(this, "Label2", DesktopText("pages.simulation"), 174);
    Label3 = MakeHeading(this, "Label3", DesktopText("pages.diagram"), 337);

    // Left column: decimal places and the parameter sets.
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::NoFrame);
    Panel1->setGeometry(11, 47, 130, 90);
    Label5 = MakeLabel(Panel1, "Label5", DesktopText("setup.decimals"), 9, 8);
    FitIntoRoom(*Label5, QRect(9, 8, Panel1->width() - 9 - kColumnInset, Label5->height()));
    GG1_Rb = MakeRadio(Panel1, "GG1_Rb", QStringLiteral("0"), 8, 29);
    GG2_Rb = MakeRadio(Panel1, "GG2_Rb", QStringLiteral("1"), 8, 51);
    // The panel ends 14 pixels below the place of "2", less than a radio button
    // of this face needs: it moves up until the panel shows it whole, and the
    // line below the panel stays clear of it.
    GG3_RB = MakeRadio(Panel1, "GG3_RB", QStringLiteral("2"), 9, 76);
    GG3_RB->move(9, std::min(76, Panel1->height() - GG3_RB->height()));
    GG2_Rb->setChecked(true);

    Bevel5 = MakeLine(this, "Bevel5", 22, 139, 122);
    Label4 = MakeLabel(this, "Label4", DesktopText("setup.parameter-sets"), 47, 159);
    typGroup_ = new QButtonGroup(this);
    constexpr std::array<int, 5> kTypTops = {179, 196, 215, 233, 250};
    constexpr std::array<const char*, 5> kTypNames = {"Typ1_Rb", "Typ2_Rb", "Typ3_Rb", "Typ4_Rb",
                                                      "Typ5_Rb"};
    for (std::size_t i = 0; i < typRadios_.size(); ++i) {
        QRadioButton* radio =
            MakeRadio(this, kTypNames[i], Grundtypen()[i].caption.toString(), 19, kTypTops[i]);
        radio->resize(134, radio->height());
        FitIntoRoom(*radio, radio->geometry());
        typGroup_->addButton(radio);
        typRadios_[i] = radio;
    }
    Typ1_Rb = typRadios_[0];
    Typ2_Rb = typRadios_[1];
    Typ3_Rb = typRadios_[2];
    Typ4_Rb = typRadios_[3];
    Typ5_Rb = typRadios_[4];

    // Middle column: the animation and its three timers, the vessel options.
    Animation_Cb = MakeCheckBox(this, "Animation_Cb", DesktopText("setup.animation"), 182, 64);
    Label6 = MakeLabel(this, "Label6", DesktopText("setup.animation-timers"), 202, 104);
    Label6->setToolTip(
        DesktopText("setup.animation-timers-hint", {{"ms", QString::number(kLongIntervalAbove)}}));
    Label8 = MakeLabel(this, "Label8", DesktopText("setup.timer-dip"), 180, 141);
    VFlug_UD = MakeSpinner(this, "VFlug_UD", 257, 136);
    fitBeforeSpinner(Label8, VFlug_UD);
    const int middleRight = Bevel2->geometry().right() - kColumnInset;
    Label10 = MakeValueLabel(this, "Label10", 280, 141, middleRight);
    Label7 = MakeLabel(this, "Label7", DesktopText("setup.timer-swap"), 180, 173);
    VTausch_UD = MakeSpinner(this, "VTausch_UD", 257, 169);
    fitBeforeSpinner(Label7, VTausch_UD);
    Label11 = MakeValueLabel(this, "Label11", 280, 173, middleRight);
    Label9 = MakeLabel(this, "Label9", DesktopText("setup.timer-empty"), 180, 207);
    VAufloes_UD = MakeSpinner(this, "VAufloes_UD", 257, 203);
    fitBeforeSpinner(Label9, VAufloes_UD);
    Label12 = MakeValueLabel(this, "Label12", 280, 206, middleRight);
    Bevel4 = MakeLine(this, "Bevel4", 192, 232, 113);
    GefaessStruktur_CB =
        MakeCheckBox(this, "GefaessStruktur_CB", DesktopText("setup.vessel-colour"), 182, 239);
    LichtVorne_Cb = MakeCheckBox(this, "LichtVorne_Cb", DesktopText("setup.light-front"), 182, 256);
    keepInsideColumn(Animation_Cb, *Bevel2);
    // One line each: the two lie 17 pixels apart.
    for (QCheckBox* box : {GefaessStruktur_CB, LichtVorne_Cb})
        FitIntoRoom(*box, QRect(box->pos(), QPoint(Bevel2->geometry().right() - kColumnInset,
                                                   box->geometry().bottom())));
    Bevel4->hide();
    GefaessStruktur_CB->hide();
    LichtVorne_Cb->hide();

    // Right column: the diagram.
    Gitter_Cb = MakeCheckBox(this, "Gitter_Cb", DesktopText("setup.grid"), 347, 64);
    DiagFarbe_Cb = MakeCheckBox(this, "DiagFarbe_Cb", DesktopText("setup.white"), 347, 96);
    GGKonstante_Cb = MakeCheckBox(this, "GGKonstante_Cb", DesktopText("setup.constant"), 347, 128);
    for (QCheckBox* box : {Gitter_Cb, DiagFarbe_Cb, GGKonstante_Cb})
        keepInsideColumn(box, *Bevel3);

    // Below the columns: the language, which every window speaks.
    Label13 =
        MakeLabel(this, "Label13", DesktopText("setup.language"), kDialogInset, kLanguageTop + 4);
    Sprache_Cb = new QComboBox(this);
    Sprache_Cb->setObjectName(QStringLiteral("Sprache_Cb"));
    // In the order of the choice's values (LanguageChoice).
    Sprache_Cb->addItems({DesktopText("setup.language.system"),
                          DesktopText("setup.language.german"),
                          DesktopText("setup.language.english")});
    // As wide as its longest entry, beside its caption and inside the dialog.
    const int choiceX = std::max(kLanguageChoiceX, Label13->geometry().right() + kDialogInset);
    Sprache_Cb->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    Sprache_Cb->setGeometry(choiceX, kLanguageTop,
                            std::min(std::max(kLanguageChoiceWidth, Sprache_Cb->sizeHint().width()),
                                     kWidth - kDialogInset - choiceX),
                            Sprache_Cb->sizeHint().height());
    Label14 = MakeLabel(this, "Label14", DesktopText("setup.language-note"), kDialogInset,
                        kLanguageNoteTop);
    Label14->setWordWrap(true);
    Label14->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label14->resize(kWidth - 2 * kDialogInset, kButtonsTop - 2 - kLanguageNoteTop);

    SetupOk_Bt = new QPushButton(DesktopText("common.ok"), this);
    SetupOk_Bt->setObjectName(QStringLiteral("SetupOk_Bt"));
    SetupOk_Bt->setGeometry(120, kButtonsTop, 86, 29);
    SetupAbbrechen_bt = new QPushButton(DesktopText("common.cancel"), this);
    SetupAbbrechen_bt->setObjectName(QStringLiteral("SetupAbbrechen_bt"));
    SetupAbbrechen_bt->setGeometry(308, kButtonsTop, 84, 30);
    // Neither button is the dialog's default: Return clicks the button that
    // has the focus (keyPressEvent) and does nothing elsewhere.
    SetupOk_Bt->setAutoDefault(false);
    SetupAbbrechen_bt->setAutoDefault(false);

    // The order a reader sees: column by column from the top, then the two
    // buttons from left to right. The dialog opens at "Abbrechen", so the
    // first Tab goes to the top of the left column.
    const std::array<QWidget*, 20> tabOrder = {GG1_Rb,
                                               GG2_Rb,
                                               GG3_RB,
                                               Typ1_Rb,
                                               Typ2_Rb,
                                               Typ3_Rb,
                                               Typ4_Rb,
                                               Typ5_Rb,
                                               Animation_Cb,
                                               VFlug_UD,
                                               VTausch_UD,
                                               VAufloes_UD,
                                               GefaessStruktur_CB,
                                               LichtVorne_Cb,
                                               Gitter_Cb,
                                               DiagFarbe_Cb,
                                               GGKonstante_Cb,
                                               Sprache_Cb,
                                               SetupOk_Bt,
                                               SetupAbbrechen_bt};
    for (std::size_t i = 1; i < tabOrder.size(); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
}

void TForm2::FormCreate() {
    setFixedSize(kWidth, kHeight);
    ApplyUpperBoundRule();
    for (UpDown* spinner : {VFlug_UD, VTausch_UD, VAufloes_UD}) {
        spinner->SetMin(kTimerSpinnerMin);
        spinner->SetIncrement(kTimerSpinnerStep);
    }
    ShowAnimationIntervals();
}

void TForm2::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    CentreOnScreen(*this);
    FormActivate();
}

void TForm2::FormActivate() {
    ApplyUpperBoundRule();
}

void TForm2::ApplyUpperBoundRule() {
    const int max = port_.IntervalPosition && port_.IntervalPosition() > kLongIntervalAbove
                        ? kTimerSpinnerMaxLong
                        : kTimerSpinnerMaxShort;
    for (UpDown* spinner : {VFlug_UD, VTausch_UD, VAufloes_UD})
        spinner->SetMax(max);
}

void TForm2::ShowAnimationIntervals() {
    ShowSpinnerValue(VFlug_UD, options_.DeckelFlugTimer, Label10);
    ShowSpinnerValue(VTausch_UD, options_.StechheberTauschTimer, Label11);
    ShowSpinnerValue(VAufloes_UD, options_.DeckelAufloesTimer, Label12);
}

int TForm2::Open() {
    FillFromOptions();
    // Every opening starts at tab position 0, so that Return right away cancels.
    SetupAbbrechen_bt->setFocus(Qt::OtherFocusReason);
    return exec();
}

void TForm2::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (auto* button = qobject_cast<QPushButton*>(focusWidget()))
            button->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TForm2::FillFromOptions() {
    // The spinners' bounds follow the automatic interval before they take the
    // options: were a 30 ms option set under the bound of an earlier opening
    // at a short interval, it would be cut to 15 ms although the interval now
    // allows 50.
    ApplyUpperBoundRule();

    Gitter_Cb->setChecked(options_.Gitter);
    DiagFarbe_Cb->setChecked(options_.SchwarzAufWeiss);
    GefaessStruktur_CB->setChecked(options_.GefaessStruktur);

    LichtVorne_Cb->setEnabled(options_.GefaessStruktur);
    GefaessStruktur_CB->setVisible(options_.GefaessStruktur);
    LichtVorne_Cb->setVisible(options_.GefaessStruktur);
    Bevel4->setVisible(options_.GefaessStruktur);

    LichtVorne_Cb->setChecked(options_.LichtVonVorne);
    Animation_Cb->setChecked(options_.Animation);
    GGKonstante_Cb->setChecked(options_.GGKonstante);

    // Any other number of decimal places (from the file) leaves them as they are.
    switch (options_.Nachkommastellen) {
    case 0:
        GG1_Rb->setChecked(true);
        break;
    case 1:
        GG2_Rb->setChecked(true);
        break;
    case 2:
        GG3_RB->setChecked(true);
        break;
    default:
        break;
    }

    ShowAnimationIntervals();
    Sprache_Cb->setCurrentIndex(std::clamp(options_.Sprache, std::int32_t{kLanguageOfSystem},
                                           std::int32_t{kLanguageEnglish}));

    if (options_.Animation)
        EnableTimerControls();
    else
        DisableTimerControls();
}

void TForm2::SetTimerControlsEnabled(bool enabled) {
    for (QWidget* control :
         std::initializer_list<QWidget*>{Label6, Label7, Label8, Label9, Label10, Label11, Label12,
                                         VFlug_UD, VTausch_UD, VAufloes_UD})
        control->setEnabled(enabled);
}

void TForm2::EnableTimerControls() {
    SetTimerControlsEnabled(true);
    // The stored option decides, not the check box: a tick not yet confirmed
    // with OK lowers nothing.
    const int interval = port_.TimerInterval ? port_.TimerInterval() : 0;
    if (CapAnimationTimers(options_, interval))
        ShowAnimationIntervals();
}

void TForm2::DisableTimerControls() {
    SetTimerControlsEnabled(false);
}

void TForm2::Animation_CbClick() {
    if (Animation_Cb->isChecked())
        EnableTimerControls();
    else
        DisableTimerControls();
}

void TForm2::GefaessStruktur_CBClick() {
    LichtVorne_Cb->setEnabled(GefaessStruktur_CB->isChecked());
}

void TForm2::VFlug_UDClick() {
    Label10->setText(MsText(VFlug_UD->Position()));
}

void TForm2::VTausch_UDClick() {
    Label11->setText(MsText(VTausch_UD->Position()));
}

void TForm2::VAufloes_UDClick() {
    Label12->setText(MsText(VAufloes_UD->Position()));
}

OptionChoices TForm2::Choices() const {
    // With none of the three decimal buttons selected the number stays as it is.
    OptionChoices choices = options_;
    choices.Gitter = Gitter_Cb->isChecked();
    choices.SchwarzAufWeiss = DiagFarbe_Cb->isChecked();
    choices.GefaessStruktur = GefaessStruktur_CB->isChecked();
    choices.LichtVonVorne = LichtVorne_Cb->isChecked();
    choices.Animation = Animation_Cb->isChecked();
    if (GG1_Rb->isChecked())
        choices.Nachkommastellen = 0;
    else if (GG2_Rb->isChecked())
        choices.Nachkommastellen = 1;
    else if (GG3_RB->isChecked())
        choices.Nachkommastellen = 2;
    choices.DeckelFlugTimer = VFlug_UD->Position();
    choices.StechheberTauschTimer = VTausch_UD->Position();
    choices.DeckelAufloesTimer = VAufloes_UD->Position();
    choices.GGKonstante = GGKonstante_Cb->isChecked();
    choices.Sprache = Sprache_Cb->currentIndex();
    return choices;
}

void TForm2::SetupOk_BtClick() {
    if (settingsFile_.isEmpty())
        SayOnceSettingsInMemory(this);
    IniFile file(settingsFile_);
    WriteSettingsEffects effects;
    effects.gefaessStrukturApplied = [this](bool on) { LichtVorne_Cb->setEnabled(on); };
    effects.animationApplied = [this](bool on) {
        if (port_.ApplyAnimation)
            port_.ApplyAnimation(on);
    };
    const bool written = RunGuarded(this, [&] {
        const int interval = port_.TimerInterval ? port_.TimerInterval() : 0;
        const ParameterTexts texts = port_.InputTexts ? port_.InputTexts() : ParameterTexts{};
        WriteSettings(file, interval, texts, Choices(), options_, effects);
    });
    if (!written)
        return; // the error box has been shown; the dialog stays open

    accept();

    QWidget* boxParent = parentWidget() ? parentWidget() : this;
    RunGuarded(boxParent, [this] {
        for (std::size_t i = 0; i < typRadios_.size(); ++i) {
            if (!typRadios_[i]->isChecked())
                continue;
            if (port_.ApplyParameterSet)
                port_.ApplyParameterSet(Grundtypen()[i]);
            // An exclusive group keeps its one selected button otherwise.
            typGroup_->setExclusive(false);
            typRadios_[i]->setChecked(false);
            typGroup_->setExclusive(true);
        }
        if (port_.RedrawTubPicture)
            port_.RedrawTubPicture();
        if (port_.PrepareRun)
            port_.PrepareRun();
    });
}

void TForm2::SetupAbbrechen_btClick() {
    reject();
}

} // namespace lumtaris
