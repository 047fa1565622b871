// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's captions of each phase at their places in the desktop's
// picture.
#include "scene/Scene.h"
#include "simulation/core/TransferModel.h"
#include "simulation/run/DisplayTexts.h"

#include <gtest/gtest.h>

namespace lumtaris {
namespace {

// Flattens captions into strings of colour, position and wording, so that one list comparison
// checks all three along with their order. DefaultRunAfter advances the model to the wanted phase,
// PhaseCaptions or StartCaptions makes the captions from that state, and this function makes them
// comparable. The last test needs no state: it gives CaptionPoint text widths directly.
std::vector<std::string> Texts(const std::vector<SceneCaption>& captions) {
    // The colour's numeric value is the index, so this order must match the enumeration.
    static const char* names[] = {"Black", "Fuchsia", "Lime", "Red"};
    std::vector<std::string> texts;
    for (const SceneCaption& c : captions) {
        // No text width is passed, so the shift of long captions plays no part in these positions.
        const QPoint at = CaptionPoint(c.place);
        texts.push_back(std::string(names[static_cast<int>(c.colour)]) + " " +
                        std::to_string(at.x()) + "," + std::to_string(at.y()) + " " + c.text);
    }
    return texts;
}

// The default run (1000 ml and 0 ml, radii 50 and 45 mm) after `phases` phases.
SimulationState DefaultRunAfter(int phases) {
    SimulationState s;
    SetStartSituation(s, Real48::fromInt(1000), Real48::fromInt(0), Real48::fromInt(50),
                      Real48::fromInt(45));
    // With 0 phases the start situation stays as it was set.
    for (int i = 0; i < phases; ++i)
        AdvanceModel(s);
    return s;
}

const RadiusTexts kRadii{"50", "45"};

TEST(PhaseCaptions, EachPhaseOfTheFirstStep) {
    ProgramOptions options;
    options.Animation = false;
    options.Nachkommastellen = 2;
    EXPECT_EQ(Texts(PhaseCaptions(DefaultRunAfter(1), 1, options, kRadii)),
              (std::vector<std::string>{"Fuchsia 330,10       Eintauchen     ",
                                        "Fuchsia 330,90      Schritt-Nr.:1  ",
                                        "Lime 20,175 V1 =", "Lime 20,200 1000,00 ml",
                                        "Red 650,175 V2 =", "Red 650,200 0,00 ml"}));
    // Pipette 1 has taken 785,40 ml, which leaves 1000 - 785,40 = 214,60 in tub 1. VS1 stands at
    // the right and VS2 at the left because the pipettes have changed places.
    EXPECT_EQ(Texts(PhaseCaptions(DefaultRunAfter(2), 2, options, kRadii)),
              (std::vector<std::string>{
                  "Fuchsia 325,10      Nach Anheben    ", "Fuchsia 318,40      und Vertauschen  ",
                  "Fuchsia 330,90      Schritt-Nr.:1  ", "Lime 630,10 VS1 = 785,40 ml",
                  "Lime 20,175 V1 =", "Lime 20,200 214,60 ml", "Red 20,10 VS2 = 0,00 ml",
                  "Red 650,175 V2 =", "Red 650,200 0,00 ml"}));
    // Tub 2 now holds 0 + 785,40 ml; tub 1 gains nothing from the empty pipette 2.
    EXPECT_EQ(Texts(PhaseCaptions(DefaultRunAfter(3), 3, options, kRadii)),
              (std::vector<std::string>{
                  "Fuchsia 330,10     Nach Umfüllen    ", "Fuchsia 330,90      Schritt-Nr.:1  ",
                  "Lime 20,175 V1 =", "Lime 20,200 214,60 ml", "Lime 630,10 Radius = 50 mm",
                  "Red 650,175 V2 =", "Red 650,200 785,40 ml", "Red 20,10 Radius = 45 mm"}));
    // The state is three phases on, so the empty list comes from the phase argument 0.
    EXPECT_TRUE(PhaseCaptions(DefaultRunAfter(3), 0, options, kRadii).empty());
}

TEST(PhaseCaptions, WithAnimationTheSwapCaptionsAreLeftToTheAnimation) {
    ProgramOptions options;
    options.Animation = true;
    options.Nachkommastellen = 2;
    const std::vector<std::string> texts =
        Texts(PhaseCaptions(DefaultRunAfter(2), 2, options, kRadii));
    // The nine captions of phase 2 without animation, less the two about lifting and swapping.
    // ASSERT stops the test before an empty list is indexed.
    ASSERT_EQ(texts.size(), 7u);
    EXPECT_EQ(texts[0], "Fuchsia 330,90      Schritt-Nr.:1  ");
}

TEST(PhaseCaptions, TheStartNamesEachPipetteOverItsOwnTub) {
    ProgramOptions options;
    options.Nachkommastellen = 1;
    // The radius texts appear as passed, even "4x5", which is no number. One decimal place turns
    // 1000 into 1000,0.
    EXPECT_EQ(Texts(StartCaptions(DefaultRunAfter(0), options, {"50", "4x5"})),
              (std::vector<std::string>{
                  "Black 332,10     Startsituation   ", "Black 330,90      Schritt-Nr.:0  ",
                  "Black 20,175 V1 =", "Black 20,200 1000,0 ml", "Black 630,10 Radius = 4x5 mm",
                  "Black 650,175 V2 =", "Black 650,200 0,0 ml", "Black 20,10 Radius = 50 mm"}));
}

TEST(PhaseCaptions, ALongerCaptionMovesLeftToEndInsideThePicture) {
    const int right = Scene::kSceneWidth - 10;
    // A German caption stays where it stands.
    EXPECT_EQ(CaptionPoint(CaptionPlace::TopRight, 110), CaptionPoint(CaptionPlace::TopRight));
    // From its usual x of 630 a text 200 wide would end at 830, so it moves left to end at the
    // margin. At a width of 110 it ends at 740 and stays.
    EXPECT_EQ(CaptionPoint(CaptionPlace::TopRight, 200), QPoint(right - 200, 10));
    EXPECT_EQ(CaptionPoint(CaptionPlace::Tub2Volume, 150), QPoint(right - 150, 200));
    // At the left edge the same 200 fit, as 20 + 200 = 220.
    EXPECT_EQ(CaptionPoint(CaptionPlace::TopLeft, 200), CaptionPoint(CaptionPlace::TopLeft));
    // Aligning 2000 to the right margin would give a negative x, which is held at 0.
    EXPECT_EQ(CaptionPoint(CaptionPlace::Title, 2000).x(), 0) << "never left of the picture";
}

} // namespace
} // namespace lumtaris
