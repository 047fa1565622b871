// SPDX-License-Identifier: GPL-3.0-or-later
#include "scene/PhaseCaptions.h"

#include "simulation/core/TransferModel.h"

namespace lumtaris {
namespace {

// Where the texts stand: the title and step number in the middle, each
// tub's volume under its label at the sides, a pipette's content or radius
// in the top corners.
constexpr int kTitleX = 330;
constexpr int kTitleY = 10;
constexpr int kLeftX = 20;
constexpr int kRightVolumeX = 650;
constexpr int kRightTopX = 630;
constexpr int kTopY = 10;
constexpr int kLabelY = 175;
constexpr int kVolumeY = 200;

std::string Ml(Real48 volume, std::int32_t decimals) {
    return VolumeText(volume, decimals) + " ml";
}

// The text goes in unparsed: "12" gives "Radius = 12 mm", and an empty input leaves just the words
// around it.
std::string Radius(const std::string& text) {
    return "Radius = " + text + " mm";
}

} // namespace

// Works from its arguments alone and draws nothing; Scene::WriteCaptions puts the list on the
// picture. The lambdas append a tub's label and volume as a pair, so each case reads in writing
// order. A phase other than 1 to 3 gives an empty list.
std::vector<PhaseCaption> PhaseCaptions(const SimulationState& s, int phase,
                                        const ProgramOptions& options, const RadiusTexts& radii) {
    using C = CaptionColour;
    const std::int32_t d = options.Nachkommastellen;
    const std::string step = StepCaption(s.StepNo);
    std::vector<PhaseCaption> captions;
    const auto tubs = [&] {
        captions.push_back({C::Lime, kLeftX, kLabelY, "V1 ="});
        captions.push_back({C::Lime, kLeftX, kVolumeY, Ml(s.V1, d)});
    };
    const auto tub2 = [&] {
        captions.push_back({C::Red, kRightVolumeX, kLabelY, "V2 ="});
        captions.push_back({C::Red, kRightVolumeX, kVolumeY, Ml(s.V2, d)});
    };
    switch (phase) {
    case 1:
        captions.push_back({C::Fuchsia, kTitleX, kTitleY, "      Eintauchen     "});
        captions.push_back({C::Fuchsia, kStepCaptionX, kStepCaptionY, step});
        tubs();
        tub2();
        break;
    case 2:
        // With the animation on, the swap animation writes these two when it ends.
        if (!options.Animation) {
            for (const SceneCaptionText& caption : kSwapCaptions)
                captions.push_back({C::Fuchsia, caption.x, caption.y, std::string(caption.text)});
        }
        // Written here even with the animation on, so that the number shows while the swap begins.
        // The moving fills pass over this place, and Scene::swapFrame writes it again at its last
        // frame.
        captions.push_back({C::Fuchsia, kStepCaptionX, kStepCaptionY, step});
        // After the swap pipette 1 hangs over tub 2, so its content stands on the right in the
        // colour of its lid, and that of pipette 2 on the left.
        captions.push_back({C::Lime, kRightTopX, kTopY, "VS1 = " + Ml(s.VS1, d)});
        tubs();
        captions.push_back({C::Red, kLeftX, kTopY, "VS2 = " + Ml(s.VS2, d)});
        tub2();
        break;
    case 3:
        captions.push_back({C::Fuchsia, kTitleX, kTitleY, "    Nach Umfüllen    "});
        captions.push_back({C::Fuchsia, kStepCaptionX, kStepCaptionY, step});
        tubs();
        // Lands on the place of the VS1 text of phase 2, as the other radius does on that of VS2:
        // the pipettes still hang swapped.
        captions.push_back({C::Lime, kRightTopX, kTopY, Radius(radii.rs1)});
        tub2();
        captions.push_back({C::Red, kLeftX, kTopY, Radius(radii.rs2)});
        break;
    default:
        break;
    }
    return captions;
}

// The radii stand the other way round than in phase 3: radius 1 on the left, radius 2 on the
// right.
std::vector<PhaseCaption> StartCaptions(const SimulationState& s, const ProgramOptions& options,
                                        const RadiusTexts& radii) {
    using C = CaptionColour;
    const std::int32_t d = options.Nachkommastellen;
    // Before the first swap each pipette hangs over its own tub.
    return {
        {C::Black, kTitleX + 2, kTitleY, "    Startsituation   "},
        {C::Black, kStepCaptionX, kStepCaptionY, StepCaption(s.StepNo)},
        {C::Black, kLeftX, kLabelY, "V1 ="},
        {C::Black, kLeftX, kVolumeY, Ml(s.V1, d)},
        {C::Black, kRightTopX, kTopY, Radius(radii.rs2)},
        {C::Black, kRightVolumeX, kLabelY, "V2 ="},
        {C::Black, kRightVolumeX, kVolumeY, Ml(s.V2, d)},
        {C::Black, kLeftX, kTopY, Radius(radii.rs1)},
    };
}

} // namespace lumtaris
