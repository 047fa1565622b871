// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/Readouts.h"

#include "platform/Canvas.h"
#include "platform/FitText.h"
#include "platform/Fonts.h"
#include "simulation/run/DisplayTexts.h"
#include "texts/engine/EngineText.h"

#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QRect>
#include <QWidget>

namespace lumtaris {
namespace {

// Fixed places on the first page.
const QRect kV1Label(51, 300, 189, 49);
const QRect kV2Label(551, 301, 190, 49);
const QRect kS1Label(51, 398, 190, 49);
const QRect kS2Label(547, 398, 190, 49);
const QRect kAktionNrLabel(350, 200, 83, 49);
const QRect kGGbeiLabel(352, 36, 85, 49);
const QPoint kAktionLabel(208, 124); // sized to its text
const QRect kAktionShape(200, 124, 385, 49);

// The black rectangles behind the labels, Shape1 to Shape7.
struct ShapePlace {
    const char* name;
    QRect rect;
};
const ShapePlace kShapes[] = {
    {"Shape1", QRect(52, 300, 189, 49)},  {"Shape2", QRect(52, 396, 189, 49)},
    {"Shape3", QRect(552, 300, 189, 49)}, {"Shape4", QRect(548, 396, 189, 49)},
    {"Shape5", QRect(348, 200, 85, 49)},  {"Shape6", kAktionShape},
    {"Shape7", QRect(348, 36, 85, 49)},
};

constexpr int kReadoutPixelHeight = 43;

// Liberation Mono stands in for Courier New: same advance for every glyph,
// so the leading blanks of the fields line the digits up on the right. The
// phase label asks for no fixed pitch but gets the same face; it shares the
// numbers' font, so the start loads and rasterises that face once, not twice.
QFont readoutFont() {
    QFont font = FontInPixels(kTypewriterFace, kReadoutPixelHeight, true);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

// The page is the label's parent and deletes it. The label starts without text; the Show methods
// of the panel fill it later.
QLabel* makeLabel(QWidget* page, const char* name, const QColor& colour) {
    auto* label = new QLabel(page);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(false);
    label->setFont(readoutFont());
    label->setAutoFillBackground(false); // transparent over its black shape
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

QLabel* makeFixedLabel(QWidget* page, const char* name, const QColor& colour, const QRect& rect) {
    QLabel* label = makeLabel(page, name, colour);
    label->setGeometry(rect);
    return label;
}

// The phase label is as wide as the advance of its text and one line high.
void setSizedCaption(QLabel* label, const QString& caption) {
    label->setText(caption);
    const QFontMetrics metrics(label->font());
    // The advance counts leading blanks too. The label has no fixed width, so without this a
    // longer text than the last one would be cut off.
    label->resize(metrics.horizontalAdvance(caption), metrics.height());
}

// The widest of the texts the phase readout shows.
QString widestPhaseText(const QFont& font) {
    const QFontMetrics metrics(font);
    QString widest;
    for (const EngineString text :
         {EngineString("readout.phase.dipped"), EngineString("readout.phase.lifted"),
          EngineString("readout.phase.emptied"), EngineString("readout.phase.equilibrium"),
          EngineString("readout.phase.start"), EngineString("readout.phase.no-equilibrium"),
          EngineString("readout.parameter-query")}) {
        const QString phase = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        if (metrics.horizontalAdvance(phase) > metrics.horizontalAdvance(widest))
            widest = phase;
    }
    return widest;
}

// An empty optional leaves the former text standing, so a value that does not fit its field shows
// as the last one that did.
void setCaption(QLabel* label, const std::optional<QString>& caption) {
    if (caption)
        label->setText(*caption);
}

template <typename Text> std::optional<QString> qtText(const std::optional<Text>& text) {
    if (!text)
        return std::nullopt;
    return QString::fromUtf8(text->data(), static_cast<qsizetype>(text->size()));
}

void setChangedText(QLabel* label, const std::string& text) {
    const QString caption = QString::fromStdString(text);
    if (label->text() != caption)
        label->setText(caption);
}

} // namespace

std::optional<QString> LabelField(Real48 volume, std::int32_t decimals) {
    return qtText(VolumeReadoutText(volume, decimals));
}

std::optional<QString> PipetteField(Real48 content, std::int32_t stepNo, std::int32_t decimals) {
    return qtText(PipetteReadoutText(content, stepNo, decimals));
}

std::optional<QString> StepNumberField(std::int32_t number) {
    return qtText(StepReadoutText(number));
}

std::optional<QString> PhaseText(PhaseCode code) {
    return qtText(PhaseReadoutText(code));
}

QString ParameterQueryText() {
    return QString::fromUtf8(EngineText("readout.parameter-query"));
}

QString NoEquilibriumStepText() {
    return QString::fromUtf8(EngineText("readout.no-equilibrium-step"));
}

ReadoutPanel::ReadoutPanel(QWidget* page) {
    // Shapes first, so that the labels lie above them.
    for (const ShapePlace& shape : kShapes) {
        auto* frame = new QFrame(page);
        frame->setObjectName(QLatin1String(shape.name));
        frame->setGeometry(shape.rect);
        frame->setAutoFillBackground(true);
        QPalette palette = frame->palette();
        palette.setColor(QPalette::Window, colours::clBlack);
        frame->setPalette(palette);
    }
    v1_ = makeFixedLabel(page, "V1_Lb", colours::clLime, kV1Label);
    v2_ = makeFixedLabel(page, "V2_Lb", colours::clRed, kV2Label);
    s1_ = makeFixedLabel(page, "S1_Lb", colours::clLime, kS1Label);
    s2_ = makeFixedLabel(page, "S2_Lb", colours::clRed, kS2Label);
    aktionNr_ = makeFixedLabel(page, "AktionNr_Lb", colours::clFuchsia, kAktionNrLabel);
    gGbei_ = makeFixedLabel(page, "GGbei_Lb", colours::clYellow, kGGbeiLabel);
    aktion_ = makeLabel(page, "Aktion_Lb", colours::clFuchsia);
    aktion_->move(kAktionLabel);
    // In a face that keeps the widest phase text on its black shape, for a
    // language whose texts are longer than German's.
    setSizedCaption(aktion_, widestPhaseText(aktion_->font()));
    FitIntoRoom(*aktion_, QRect(kAktionLabel, kAktionShape.bottomRight()));
    aktion_->clear();
}

void ReadoutPanel::Show(const ReadoutTexts& texts) {
    setChangedText(v1_, texts.v1);
    setChangedText(v2_, texts.v2);
    setChangedText(s1_, texts.vs1);
    setChangedText(s2_, texts.vs2);
    setChangedText(aktionNr_, texts.step);
    setChangedText(gGbei_, texts.planned);
    const QString phase = QString::fromStdString(texts.phase);
    if (aktion_->text() != phase)
        setSizedCaption(aktion_, phase);
}

void ReadoutPanel::ShowV1(const SimulationState& state, const ProgramOptions& options) {
    setCaption(v1_, LabelField(state.V1, options.Nachkommastellen));
}

void ReadoutPanel::ShowV2(const SimulationState& state, const ProgramOptions& options) {
    setCaption(v2_, LabelField(state.V2, options.Nachkommastellen));
}

// StepNo goes along because it decides whether the content or an empty pipette is shown; a call
// made before StepNo is reset would still show the old content.
void ReadoutPanel::ShowVS1(const SimulationState& state, const ProgramOptions& options) {
    setCaption(s1_, PipetteField(state.VS1, state.StepNo, options.Nachkommastellen));
}

void ReadoutPanel::ShowVS2(const SimulationState& state, const ProgramOptions& options) {
    setCaption(s2_, PipetteField(state.VS2, state.StepNo, options.Nachkommastellen));
}

void ReadoutPanel::ShowStepNo(const SimulationState& state) {
    setCaption(aktionNr_, StepNumberField(state.StepNo));
}

void ReadoutPanel::ShowPlannedSteps(const SimulationState& state) {
    setCaption(gGbei_, qtText(PlannedStepsReadoutText(state)));
}

// For a code without a text both the caption and the size of the label stay unchanged.
void ReadoutPanel::ShowPhase(PhaseCode code) {
    if (auto text = PhaseText(code))
        setSizedCaption(aktion_, *text);
}

void ReadoutPanel::ShowParameterQuery() {
    setSizedCaption(aktion_, ParameterQueryText());
}

} // namespace lumtaris
