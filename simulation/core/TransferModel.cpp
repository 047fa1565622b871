// SPDX-License-Identifier: GPL-3.0-or-later
#include "simulation/core/TransferModel.h"

#include "simulation/core/FloatText.h"

#include <algorithm>

namespace lumtaris {

// Holds the arithmetic of the two-tub exchange and the rule that ends a run. The setters fill
// SimulationState with volumes, levels and pipette contents; AdvanceModel then moves it one phase
// per call, and after phase 3 JudgeCompletedStep weighs the tubs against the previous step. Levels
// are derived from volumes, so a change to V1 or V2 here is followed by LevelOf. Settling is
// judged on the rounded volume texts, so the number of decimals decides how early a run ends.
std::string VolumeText(Real48 volume, std::int32_t decimals) {
    return FixedText(Extended(volume) * constants::thousandth(), decimals);
}

Real48 CubicMillimetres(Extended ml) {
    return ml * constants::thousand();
}

Extended WholeMlInMm3(std::int32_t ml) {
    return Extended::fromInt(ml) * constants::thousand();
}

Real48 LevelOf(Real48 volume) {
    return Extended(volume) * constants::tenThousandth();
}

Real48 PipetteContent(Real48 radius, Real48 level) {
    // The cross-section stays extended; only the content is stored.
    return (Extended(radius) * Extended(radius) * constants::pi()) * Extended(level);
}

void SetStartSituation(SimulationState& s, Real48 v1Ml, Real48 v2Ml, Real48 rs1, Real48 rs2) {
    s.RS1 = rs1;
    s.RS2 = rs2;
    ForgetPreviousStep(s);
    s.NeedsInit = true;
    s.Continuable = false;
    s.StepNo = 0;
    s.Phase = 3;
    // Each line feeds the next: 250 ml becomes 250000 mm³, the level 25 mm, and a pipette of
    // radius 10 takes about 7854 mm³.
    s.V1 = CubicMillimetres(v1Ml);
    s.H1 = LevelOf(s.V1);
    s.VS1 = PipetteContent(s.RS1, s.H1);
    s.V2 = CubicMillimetres(v2Ml);
    s.H2 = LevelOf(s.V2);
    s.VS2 = PipetteContent(s.RS2, s.H2);
}

void SetStartVolume(SimulationState& s, int tub, std::int32_t ml) {
    Real48& volume = tub == 1 ? s.V1 : s.V2;
    Real48& level = tub == 1 ? s.H1 : s.H2;
    volume = WholeMlInMm3(ml);
    level = LevelOf(volume);
    (tub == 1 ? s.VS1 : s.VS2) = PipetteContent(tub == 1 ? s.RS1 : s.RS2, level);
}

void SetStartRadius(SimulationState& s, int tub, std::int32_t mm) {
    Real48& radius = tub == 1 ? s.RS1 : s.RS2;
    radius = Real48::fromInt(mm);
    (tub == 1 ? s.VS1 : s.VS2) = PipetteContent(radius, tub == 1 ? s.H1 : s.H2);
}

void AdvanceModel(SimulationState& s) {
    switch (s.Phase) {
    case 3:
        s.Phase = 1;
        s.StepNo = s.StepNo + 1;
        s.VS1 = PipetteContent(s.RS1, s.H1);
        s.VS2 = PipetteContent(s.RS2, s.H2);
        break;
    case 1:
        s.Phase = 2;
        // Both contents must be taken from the levels before lifting; H1 and H2 fall below.
        s.VS1 = PipetteContent(s.RS1, s.H1);
        s.VS2 = PipetteContent(s.RS2, s.H2);
        s.V1 = s.V1 - s.VS1;
        s.V2 = s.V2 - s.VS2;
        s.H1 = LevelOf(s.V1);
        s.H2 = LevelOf(s.V2);
        break;
    case 2:
        s.Phase = 3;
        // The contents cross over here, so VS1 and VS2 may be cleared only after both additions.
        s.V1 = s.V1 + s.VS2;
        s.V2 = s.V2 + s.VS1;
        s.H1 = LevelOf(s.V1);
        s.H2 = LevelOf(s.V2);
        s.VS1 = Real48();
        s.VS2 = Real48();
        break;
    default:
        break;
    }
}

bool EquilibriumTest(const SimulationState& s, std::int32_t decimals) {
    // With one decimal, 250010 and 250040 mm³ both read "250,0" and count as equal.
    if (VolumeText(s.V1, decimals) != VolumeText(s.PrevV1, decimals))
        return false;
    return VolumeText(s.V2, decimals) == VolumeText(s.PrevV2, decimals);
}

StepOutcome JudgeCompletedStep(const SimulationState& s, std::int32_t decimals,
                               std::int32_t lastStep) {
    // Tested before the limit, so a run that settles exactly at its last step still ends in
    // equilibrium.
    if (EquilibriumTest(s, decimals))
        return StepOutcome::Equilibrium;
    if (s.StepNo >= std::min(lastStep, kStepLimit))
        return StepOutcome::StepLimit;
    return StepOutcome::GoesOn;
}

bool RunToEquilibrium(SimulationState& s, std::int32_t decimals) {
    return RunToEquilibrium(s, decimals, [](const SimulationState&) {});
}

} // namespace lumtaris
