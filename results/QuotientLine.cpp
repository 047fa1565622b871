// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/QuotientLine.h"

#include "platform/Fonts.h"
#include "results/Diagram.h"
#include "simulation/core/MassAction.h"
#include "texts/desktop/DesktopText.h"

#include <QLabel>
#include <QWidget>

namespace lumtaris {
namespace {

// Below the pipette readouts (which end at y = 445), above the run buttons
// that lie over the page from y = 486 on: Q ends and K begins a little either
// side of the page's middle, under "Flüssigkeitsvolumen in ml".
constexpr int kTop = 455;
constexpr int kQuotientRight = 419;
constexpr int kConstantLeft = 443;
constexpr int kQuotientWidth = 200; // room for "Q = V2 / V1 = 100000,00"
constexpr int kFontPixels = 13;
// The end's line, smaller, between the Q line and the run buttons.
constexpr int kEndFontPixels = 11;
constexpr int kEndTop = 471;
constexpr int kEndLeft = 119;
constexpr int kEndWidth = 624;
constexpr std::uint8_t kLiftedPhase = 2;

QString ratioText(const std::optional<Extended>& ratio) {
    return QString::fromStdString(RatioText(ratio));
}

QLabel* makeLabel(QWidget* page, const char* name, Qt::Alignment alignment,
                  int pixels = kFontPixels) {
    auto* label = new QLabel(page);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setFont(FontInPixels(kDialogFace, pixels, true));
    label->setAlignment(alignment | Qt::AlignTop);
    return label;
}

} // namespace

QString QuotientText(const SimulationState& state) {
    return DesktopText("quotient.q", {{"q", ratioText(ReactionQuotient(state.V1, state.V2))}});
}

QString ConstantText(const SimulationState& state) {
    return DesktopText("quotient.k", {{"k", ratioText(EquilibriumConstant(state.RS1, state.RS2))}});
}

void QuotientLine::makeLabels() {
    q_ = makeLabel(page_, "Q_Lb", Qt::AlignRight);
    k_ = makeLabel(page_, "K_Lb", Qt::AlignLeft);
    const int height = q_->fontMetrics().height();
    q_->setGeometry(kQuotientRight - kQuotientWidth, kTop, kQuotientWidth, height);
    k_->setGeometry(kConstantLeft, kTop, kQuotientWidth, height);
    end_ = makeLabel(page_, "GGEnde_Lb", Qt::AlignHCenter, kEndFontPixels);
    end_->setGeometry(kEndLeft, kEndTop, kEndWidth, end_->fontMetrics().height());
}

void QuotientLine::Show(const SimulationState& state, const ProgramOptions& options) {
    if (!options.GGKonstante) {
        if (q_) {
            q_->hide();
            k_->hide();
            end_->hide();
        }
        return;
    }
    if (!q_)
        makeLabels();
    if (state.Phase != kLiftedPhase || q_->text().isEmpty())
        q_->setText(QuotientText(state));
    k_->setText(ConstantText(state));
    q_->show();
    k_->show();
    const bool atEnd = state.NeedsInit && state.Continuable && state.StepNo > 0;
    const QString end = atEnd ? ForecastEndCaption(state, options.Nachkommastellen) : QString();
    end_->setText(end);
    end_->setVisible(!end.isEmpty());
}

} // namespace lumtaris
