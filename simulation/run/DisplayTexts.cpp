// SPDX-License-Identifier: GPL-3.0-or-later
#include "simulation/run/DisplayTexts.h"

#include "simulation/core/TransferModel.h"

namespace lumtaris {
namespace {

// Turns the state of a run into the texts a user sees: padded readout fields, the end banner, the
// captions of the automatic mode and those of the scene. Volumes pass through VolumeText, singly
// for a readout or as a set in VolumeTextsOf, and the Fill functions take that finished set. They
// write through a CaptionWriter, which reuses the caller's vector and cuts it to the captions
// written when it goes out of scope. Readout functions return nullopt for a value that does not
// fit their field.
std::string PaddedLeft(const std::string& text, std::size_t blanks) {
    return std::string(blanks, ' ') + text;
}

// Writes the captions one after another over what `captions` held.
class CaptionWriter {
public:
    explicit CaptionWriter(std::vector<SceneCaption>& captions) : captions_(captions) {}
    // Drops entries left over from a longer earlier filling. The vector is therefore a valid list
    // only after the writer is gone, which holds for PhaseCaptions and StartCaptions because the
    // writer lives inside the Fill functions.
    ~CaptionWriter() { captions_.resize(next_); }
    // Two writers on one vector would each cut it to their own count.
    CaptionWriter(const CaptionWriter&) = delete;
    CaptionWriter& operator=(const CaptionWriter&) = delete;

    // Hands out the text of the next slot. A reused slot still holds its old text, which the
    // caller must overwrite. The reference is good only until the next Put, which may grow the
    // vector and move its entries.
    std::string& Put(CaptionColour colour, CaptionPlace place) {
        if (next_ == captions_.size())
            captions_.push_back({colour, place, {}});
        SceneCaption& caption = captions_[next_++];
        caption.colour = colour;
        caption.place = place;
        return caption.text;
    }
    void Put(CaptionColour colour, CaptionPlace place, std::string_view text) {
        Put(colour, place).assign(text);
    }
    // The text of `key` with its placeholder filled.
    void Put(CaptionColour colour, CaptionPlace place, EngineKey key, texts::Fill value) {
        EngineTextInto(Put(colour, place), key, {value});
    }

private:
    std::vector<SceneCaption>& captions_;
    std::size_t next_ = 0;
};

void PutStep(CaptionWriter& out, CaptionColour colour, std::int32_t step) {
    out.Put(colour, CaptionPlace::Step, "scene.step", {"step", std::to_string(step)});
}

} // namespace

std::optional<std::string> ReadoutField(const std::string& volumeText, std::int32_t decimals) {
    // Signed arithmetic, so that a text longer than the field gives a negative count instead of
    // wrapping round. With two decimals the field is 7 wide: "250,00" gets one blank, "0,00"
    // three.
    const std::int64_t blanks =
        static_cast<std::int64_t>(decimals) + 5 - static_cast<std::int64_t>(volumeText.size());
    // Four blanks are the most a complete number needs: "0" without decimals in a field of 5.
    if (blanks < 0 || blanks > 4)
        return std::nullopt;
    return PaddedLeft(volumeText, static_cast<std::size_t>(blanks));
}

std::optional<std::string> VolumeReadoutText(Real48 volume, std::int32_t decimals) {
    return ReadoutField(VolumeText(volume, decimals), decimals);
}
std::optional<std::string> PipetteReadoutText(Real48 content, std::int32_t stepNo,
                                              std::int32_t decimals) {
    if (stepNo != 0)
        return VolumeReadoutText(content, decimals);
    if (decimals < 0 || decimals > 2)
        return std::nullopt;
    // Formats zero instead of `content`, because SetStartSituation has already stored the amounts
    // of the first dip at step 0.
    return VolumeReadoutText(Real48(), decimals);
}

std::optional<std::string> StepReadoutText(std::int32_t number) {
    if (number < 0 || number > 999)
        return std::nullopt;
    const std::string digits = std::to_string(number);
    // The range check above leaves one to three digits, so this unsigned subtraction cannot wrap:
    // 42 gets one blank.
    return PaddedLeft(digits, 3 - digits.size());
}

std::optional<std::string_view> PhaseReadoutText(PhaseCode code) {
    switch (code) {
    case PhaseCode::Dipped:
        return EngineText("readout.phase.dipped");
    case PhaseCode::Lifted:
        return EngineText("readout.phase.lifted");
    case PhaseCode::Emptied:
        return EngineText("readout.phase.emptied");
    case PhaseCode::Equilibrium:
        return EngineText("readout.phase.equilibrium");
    case PhaseCode::Start:
        return EngineText("readout.phase.start");
    case PhaseCode::NoEquilibrium:
        return EngineText("readout.phase.no-equilibrium");
    }
    // Reached by a value outside the enumerators, such as a cast 0. Without a default label a
    // compiler can warn when a new PhaseCode has no case.
    return std::nullopt;
}

std::optional<std::string> PlannedStepsReadoutText(const SimulationState& s) {
    // A run that never settles has no step of equilibrium to show.
    if (!s.PlannedEquilibrium)
        return std::string(EngineText("readout.no-equilibrium-step"));
    return StepReadoutText(s.PlannedSteps);
}

std::string EndBannerText(RunEnding how, std::int32_t stepNo) {
    switch (how) {
    case RunEnding::Equilibrium:
        return std::string(EngineText("banner.equilibrium"));
    case RunEnding::NoEquilibrium:
        return EngineText("banner.no-equilibrium", {{"step", std::to_string(stepNo)}});
    // The end of a continuation block has no banner; the result is an empty string.
    case RunEnding::ContinuationBlock:
        break;
    }
    return {};
}

std::string AutomatikStoppedCaption(int interval) {
    return EngineText("run.automatic-stopped", {{"interval", std::to_string(interval)}});
}

std::string AutomatikRunningCaption(int interval) {
    return EngineText("run.automatic-running", {{"interval", std::to_string(interval)}});
}

std::string StepCaption(std::int32_t step) {
    return EngineText("scene.step", {{"step", std::to_string(step)}});
}

StateVolumeTexts VolumeTextsOf(const SimulationState& s, std::int32_t decimals) {
    // Filled by position, in the order v1, v2, vs1, vs2. All four are strings, so a swapped pair
    // would still compile.
    return {VolumeText(s.V1, decimals), VolumeText(s.V2, decimals), VolumeText(s.VS1, decimals),
            VolumeText(s.VS2, decimals)};
}

std::vector<SceneCaption> PhaseCaptions(const SimulationState& s, int phase,
                                        const ProgramOptions& options, const RadiusTexts& radii) {
    std::vector<SceneCaption> captions;
    FillPhaseCaptions(captions, s, phase, options, radii,
                      VolumeTextsOf(s, options.Nachkommastellen));
    return captions;
}

void FillPhaseCaptions(std::vector<SceneCaption>& captions, const SimulationState& s, int phase,
                       const ProgramOptions& options, const RadiusTexts& radii,
                       const StateVolumeTexts& volumes) {
    using C = CaptionColour;
    using P = CaptionPlace;
    CaptionWriter out(captions);
    const auto tub1 = [&] {
        out.Put(C::Lime, P::Tub1Label, EngineText("scene.v1"));
        out.Put(C::Lime, P::Tub1Volume, "scene.volume", {"volume", volumes.v1});
    };
    const auto tub2 = [&] {
        out.Put(C::Red, P::Tub2Label, EngineText("scene.v2"));
        out.Put(C::Red, P::Tub2Volume, "scene.volume", {"volume", volumes.v2});
    };
    // Decided by the parameter, not by s.Phase. For any other phase nothing is put, and the writer
    // then leaves the vector empty.
    switch (phase) {
    case 1:
        out.Put(C::Fuchsia, P::Title, EngineText("scene.dipped"));
        PutStep(out, C::Fuchsia, s.StepNo);
        // Dipping does not change V1 and V2 in AdvanceModel, so the tubs still show their amounts
        // from before the lift.
        tub1();
        tub2();
        break;
    case 2:
        // With the animation on, the swap animation writes these two when it ends.
        if (!options.Animation) {
            for (const FixedCaption& caption : kSwapCaptions)
                out.Put(C::Fuchsia, caption.place, caption.text);
        }
        PutStep(out, C::Fuchsia, s.StepNo);
        // After the swap pipette 1 is captioned on the right and pipette 2 on the left. The colour
        // follows the tub the liquid came from: lime for 1, red for 2.
        out.Put(C::Lime, P::TopRight, "scene.vs1", {"volume", volumes.vs1});
        tub1();
        out.Put(C::Red, P::TopLeft, "scene.vs2", {"volume", volumes.vs2});
        tub2();
        break;
    case 3:
        out.Put(C::Fuchsia, P::Title, EngineText("scene.emptied"));
        PutStep(out, C::Fuchsia, s.StepNo);
        tub1();
        // The pipettes are empty after phase 3, so their places show the radii instead of
        // contents, still on the swapped sides.
        out.Put(C::Lime, P::TopRight, "scene.radius", {"radius", radii.rs1});
        tub2();
        out.Put(C::Red, P::TopLeft, "scene.radius", {"radius", radii.rs2});
        break;
    default:
        break;
    }
}

std::vector<SceneCaption> StartCaptions(const SimulationState& s, const ProgramOptions& options,
                                        const RadiusTexts& radii) {
    std::vector<SceneCaption> captions;
    FillStartCaptions(captions, s, radii, VolumeTextsOf(s, options.Nachkommastellen));
    return captions;
}

void FillStartCaptions(std::vector<SceneCaption>& captions, const SimulationState& s,
                       const RadiusTexts& radii, const StateVolumeTexts& volumes) {
    using C = CaptionColour;
    using P = CaptionPlace;
    CaptionWriter out(captions);
    // Before the first swap each pipette hangs over its own tub.
    out.Put(C::Black, P::StartTitle, EngineText("scene.start"));
    PutStep(out, C::Black, s.StepNo);
    out.Put(C::Black, P::Tub1Label, EngineText("scene.v1"));
    out.Put(C::Black, P::Tub1Volume, "scene.volume", {"volume", volumes.v1});
    // The sides are the reverse of phase 3: pipette 2 on the right, pipette 1 on the left.
    // Exchanging rs1 and rs2 here to match FillPhaseCaptions would label the wrong pipettes.
    out.Put(C::Black, P::TopRight, "scene.radius", {"radius", radii.rs2});
    out.Put(C::Black, P::Tub2Label, EngineText("scene.v2"));
    out.Put(C::Black, P::Tub2Volume, "scene.volume", {"volume", volumes.v2});
    out.Put(C::Black, P::TopLeft, "scene.radius", {"radius", radii.rs1});
}

} // namespace lumtaris
