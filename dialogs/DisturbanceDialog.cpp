// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/DisturbanceDialog.h"

#include "simulation/core/Disturbance.h"
#include "texts/desktop/DesktopText.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace lumtaris {
namespace {

constexpr int kDefaultMl = 100;
// Only the arrows move by this step; a typed amount may be any whole number in the range, such as
// 37.
constexpr int kStepMl = 10;

// Whole ml with the sign always written, as the table's mark shows them.
class SignedMlSpinBox : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

protected:
    // Overrides only how a value is shown, so 100 reads "+100", -30 reads "-30" and 0 stays "0";
    // the spin box adds the suffix itself.
    QString textFromValue(int value) const override {
        return value > 0 ? QLatin1Char('+') + QString::number(value) : QString::number(value);
    }
};

} // namespace

DisturbanceDialog::DisturbanceDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("DisturbanceDialog"));
    setWindowTitle(DesktopText("disturbance.caption"));
    setModal(true);

    Wanne1_Rb = new QRadioButton(DesktopText("disturbance.tub1"), this);
    Wanne1_Rb->setObjectName(QStringLiteral("Wanne1_Rb"));
    Wanne2_Rb = new QRadioButton(DesktopText("disturbance.tub2"), this);
    Wanne2_Rb->setObjectName(QStringLiteral("Wanne2_Rb"));
    // The ids are the tub numbers, 1 and 2.
    auto* tubs = new QButtonGroup(this);
    tubs->addButton(Wanne1_Rb, 1);
    tubs->addButton(Wanne2_Rb, 2);
    // Checked before idToggled is connected, because TubChosen uses Menge_SE, which does not exist
    // yet.
    Wanne1_Rb->setChecked(true);

    Menge_SE = new SignedMlSpinBox(this);
    Menge_SE->setObjectName(QStringLiteral("Menge_SE"));
    Menge_SE->setSuffix(DesktopText("disturbance.amount-suffix"));
    // Must precede setValue: a new spin box ends at 99 and would cut the default of 100 down to
    // that.
    Menge_SE->setRange(kDisturbanceMlMin, kDisturbanceMlMax);
    Menge_SE->setSingleStep(kStepMl);
    Menge_SE->setValue(kDefaultMl);
    auto* amountLabel = new QLabel(DesktopText("disturbance.amount"), this);
    amountLabel->setBuddy(Menge_SE);

    Erklaerung_Lb = new QLabel(DesktopText("disturbance.explanation"), this);
    Erklaerung_Lb->setObjectName(QStringLiteral("Erklaerung_Lb"));

    Ok_Bt = new QPushButton(DesktopText("common.ok"), this);
    Ok_Bt->setObjectName(QStringLiteral("Ok_Bt"));
    Ok_Bt->setDefault(true);
    Abbrechen_Bt = new QPushButton(DesktopText("common.cancel"), this);
    Abbrechen_Bt->setObjectName(QStringLiteral("Abbrechen_Bt"));
    // Without this, Abbrechen_Bt would take over as default button while it has the focus, and
    // Return would cancel.
    Abbrechen_Bt->setAutoDefault(false);

    auto* tubRow = new QHBoxLayout;
    tubRow->addWidget(Wanne1_Rb);
    tubRow->addWidget(Wanne2_Rb);
    tubRow->addStretch();
    auto* amountRow = new QHBoxLayout;
    amountRow->addWidget(amountLabel);
    amountRow->addWidget(Menge_SE);
    amountRow->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Ok_Bt);
    buttons->addWidget(Abbrechen_Bt);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(tubRow);
    layout->addLayout(amountRow);
    layout->addWidget(Erklaerung_Lb);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Switching tubs toggles both buttons; only the one now checked is acted on.
    connect(tubs, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            TubChosen();
    });
    connect(Menge_SE, &QSpinBox::valueChanged, this, [this] { AmountChanged(); });
    connect(Ok_Bt, &QPushButton::clicked, this, &QDialog::accept);
    connect(Abbrechen_Bt, &QPushButton::clicked, this, &QDialog::reject);
}

void DisturbanceDialog::TubChosen() {
    const int tub = Wanne2_Rb->isChecked() ? 2 : 1;
    // At most the tub's content can be taken out. With 80 ml held the minimum is -80, and an
    // entered -100 is raised to it; an empty tub allows no negative amount.
    Menge_SE->setMinimum(-heldMl_[tub - 1]);
    // Called directly because valueChanged stays silent when the new minimum leaves the amount as
    // it was.
    AmountChanged();
}

void DisturbanceDialog::AmountChanged() {
    // Nothing to pour is no disturbance.
    Ok_Bt->setEnabled(Menge_SE->value() != 0);
}

std::optional<DisturbanceRequest> DisturbanceDialog::Ask(std::int32_t heldMl1,
                                                         std::int32_t heldMl2) {
    // Stored first, since TubChosen reads the limits from here.
    heldMl_[0] = heldMl1;
    heldMl_[1] = heldMl2;
    Wanne1_Rb->setChecked(true);
    // setChecked emits nothing if tub 1 was already checked, so the new limit has to be applied
    // explicitly.
    TubChosen();
    Menge_SE->setValue(kDefaultMl);
    // Typing replaces the preset amount at once.
    Menge_SE->selectAll();
    Menge_SE->setFocus();
    // The second test keeps a request of 0 ml from ever being returned, independently of the
    // button's state.
    if (exec() != QDialog::Accepted || Menge_SE->value() == 0)
        return std::nullopt;
    return DisturbanceRequest{Wanne2_Rb->isChecked() ? 2 : 1, Menge_SE->value()};
}

} // namespace lumtaris
