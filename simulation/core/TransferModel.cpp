#include "simulation/core/TransferModel.h"

#include <cstdio>

namespace lumtaris {

std::string VolumeText(Real48 volume, std::int32_t decimals) {
    // Interim: to be replaced by the 18-digit conversion.
    Extended ml = Extended(volume) * constants::thousandth();
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals < 0 ? 0 : decimals, ml.toDouble());
    std::string text = buf;
    for (char& c : text)
        if (c == '.')
            c = ',';
    return text;
}

Real48 LevelOf(Real48 volume) { return Extended(volume) * constants::tenThousandth(); }

Real48 PipetteContent(Real48 radius, Real48 level) {
    return (Extended(radius) * Extended(radius) * constants::pi()) * Extended(level);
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
        s.VS1 = PipetteContent(s.RS1, s.H1);
        s.VS2 = PipetteContent(s.RS2, s.H2);
        s.V1 = s.V1 - s.VS1;
        s.V2 = s.V2 - s.VS2;
        s.H1 = LevelOf(s.V1);
        s.H2 = LevelOf(s.V2);
        break;
    case 2:
        s.Phase = 3;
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
    if (VolumeText(s.V1, decimals) != VolumeText(s.PrevV1, decimals))
        return false;
    return VolumeText(s.V2, decimals) == VolumeText(s.PrevV2, decimals);
}

void RunToEquilibrium(SimulationState& s, std::int32_t decimals) {
    for (;;) {
        AdvanceModel(s);
        if (s.Phase != 3)
            continue;
        if (s.V1 > s.MaxVolume)
            s.MaxVolume = s.V1;
        if (s.V2 > s.MaxVolume)
            s.MaxVolume = s.V2;
        if (EquilibriumTest(s, decimals) || s.StepNo >= kStepLimit)
            return;
        s.PrevV1 = s.V1;
        s.PrevV2 = s.V2;
    }
}

} // namespace lumtaris
