// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/GrunddatenPage.h"

#include "platform/ComboBox.h"
#include "platform/FitText.h"
#include "platform/Fonts.h"
#include "simulation/core/ParameterRanges.h"
#include "texts/desktop/DesktopText.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>

namespace lumtaris {
namespace {

struct LabelPlace {
    const char* name;
    int x, y;
    DesktopString caption;
    // The room up to the next control, for a language whose caption is
    // longer (FitIntoRoom); none where every language has room enough.
    int roomWidth = 0, roomHeight = 0;
};

// The inputs' left edges, and the gap a caption keeps before them.
constexpr int kLeftInputX = 184;
constexpr int kRightInputX = 660;
constexpr int kCaptionGap = 6;

// The fixed captions of the page, 13 px bold black.
constexpr LabelPlace kLabels[] = {
    {"Label1", 17, 16, "data.v1", kLeftInputX - kCaptionGap - 17, 36},
    {"Label8", 264, 16, "unit.ml"},
    {"Label3", 16, 56, "data.rs1", kLeftInputX - kCaptionGap - 16, 34},
    {"Label7", 264, 56, "unit.mm"},
    // Above the readout of the steps, up to the caption of V2.
    {"Label13", 298, 11, "data.planned-steps", 492 - kCaptionGap - 298, 25},
    {"Label2", 492, 16, "data.v2", kRightInputX - kCaptionGap - 492, 36},
    {"Label9", 740, 16, "unit.ml"},
    {"Label4", 492, 56, "data.rs2", kRightInputX - kCaptionGap - 492, 34},
    {"Label14", 740, 56, "unit.mm"},
    {"Label10", 296, 104, "data.current-phase"},
    {"Label19", 356, 180, "data.step-no"},
    {"Label18", 116, 279, "data.tub1"},
    {"Label6", 609, 279, "data.tub2"},
    {"Label17", 306, 365, "data.liquid-volume"},
    {"Label5", 100, 376, "data.pipette1"},
    {"Label16", 593, 376, "data.pipette2"},
};

// The radius list, "5" to "50"; typing is limited to one character, so any
// typed digit stands for the smallest radius (see the radius change check).
QStringList RadiusList() {
    QStringList radii;
    for (const std::int32_t r : RadiusListMm())
        radii << QString::number(r);
    return radii;
}
constexpr int kRadiusTypingLimit = 1;

QLineEdit* makeVolumeEdit(QWidget* page, const char* name, int x, int y) {
    auto* edit = new QLineEdit(page);
    edit->setObjectName(QLatin1String(name));
    edit->setGeometry(x, y, 69, 24);
    edit->setFont(FontInPixels(kDialogFace, 13, true));
    edit->setToolTip(
        DesktopText("data.volume-hint", {{"lowest", QString::number(kVolumeRangeMl.lowest)},
                                         {"highest", QString::number(kVolumeRangeMl.highest)}}));
    return edit;
}

ComboBox* makeRadiusBox(QWidget* page, const char* name, int x, int y) {
    auto* box = new ComboBox(page);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(x, y, 69, 24);
    box->setFont(FontInPixels(kDialogFace, 13, true));
    const QStringList radii = RadiusList();
    box->addItems(radii);
    box->SetMaxLength(kRadiusTypingLimit);
    box->setToolTip(DesktopText("data.radius-hint"));
    box->setMaxVisibleItems(int(radii.size()));
    return box;
}

} // namespace

GrunddatenPage::GrunddatenPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TabSheet1"));
    QPalette black = palette();
    black.setColor(QPalette::WindowText, Qt::black);
    setPalette(black);

    for (const LabelPlace& place : kLabels) {
        auto* label = new QLabel(place.caption, this);
        label->setObjectName(QLatin1String(place.name));
        label->setFont(FontInPixels(kDialogFace, 13, true));
        label->move(place.x, place.y);
        label->adjustSize();
        if (place.roomWidth > 0)
            FitIntoRoom(*label, QRect(place.x, place.y, place.roomWidth, place.roomHeight));
    }
    auto* bevel = new QFrame(this);
    bevel->setObjectName(QStringLiteral("Bevel1"));
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setGeometry(12, 92, 753, 2);

    readouts_ = std::make_unique<ReadoutPanel>(this);

    // Created in the page's tab order: V1_Me, RS1_Cb, V2_Me, RS2_Cb.
    V1_Me = makeVolumeEdit(this, "V1_Me", kLeftInputX, 12);
    RS1_Cb = makeRadiusBox(this, "RS1_Cb", kLeftInputX, 51);
    V2_Me = makeVolumeEdit(this, "V2_Me", kRightInputX, 12);
    RS2_Cb = makeRadiusBox(this, "RS2_Cb", kRightInputX, 52);
    // Every text on the page has a font of its own. Set before them, the
    // page's font would be loaded at start only for the inputs' first
    // layout, before they take theirs.
    setFont(FontInPixels(kDialogFace, 17, false));
}

GrunddatenPage::~GrunddatenPage() = default;

} // namespace lumtaris
