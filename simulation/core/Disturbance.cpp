// SPDX-License-Identifier: GPL-3.0-or-later
#include "simulation/core/Disturbance.h"

#include "simulation/core/TransferModel.h"
#include "texts/engine/EngineText.h"

namespace lumtaris {

// The test for 0 stands apart because 0 lies inside the range of -1000 to 1000.
bool IsValidDisturbance(std::int32_t tub, std::int32_t ml) {
    return (tub == 1 || tub == 2) && ml != 0 && ml >= kDisturbanceMlMin && ml <= kDisturbanceMlMax;
}

// All refusals come before the first write, so a caller that gets false still holds the state it
// passed in.
bool ApplyDisturbance(SimulationState& s, std::int32_t tub, std::int32_t ml) {
    if (!IsValidDisturbance(tub, ml))
        return false;
    Real48& volume = tub == 1 ? s.V1 : s.V2;
    // The sum is tested before it is stored. With 250000 mm³ in the tub, -250 ml leaves exactly 0
    // and is accepted, while -300 ml gives -50000 and is refused.
    const Extended result = Extended(volume) + WholeMlInMm3(ml);
    if (result < Extended())
        return false;
    // Stored first: the level and the maximum below are taken from the stored volume, not from the
    // wider sum.
    volume = result;
    (tub == 1 ? s.H1 : s.H2) = LevelOf(volume);
    // The maximum only rises here; taking liquid out leaves it as it was.
    if (volume > s.MaxVolume)
        s.MaxVolume = volume;
    ForgetPreviousStep(s);
    return true;
}

bool RecordDisturbance(SimulationState& s, std::int32_t tub, std::int32_t ml) {
    // The count is also the next free index, so a full record must be refused before the write.
    // Whether the tub holds enough is not tested here, only when the disturbance is applied.
    if (!IsValidDisturbance(tub, ml) || s.DisturbanceCount >= kMaxDisturbances)
        return false;
    s.Disturbances[static_cast<std::size_t>(s.DisturbanceCount)] = {0, tub, ml};
    ++s.DisturbanceCount;
    return true;
}

bool DisturbAtEquilibrium(SimulationState& s, std::int32_t tub, std::int32_t ml) {
    // The room in the record is tested before the rule runs, because ApplyDisturbance changes the
    // volumes and nothing here would undo that.
    if (s.DisturbanceCount >= kMaxDisturbances || !ApplyDisturbance(s, tub, ml))
        return false;
    s.Disturbances[static_cast<std::size_t>(s.DisturbanceCount)] = {s.StepNo, tub, ml};
    ++s.DisturbanceCount;
    return true;
}

void ClearDisturbances(SimulationState& s) {
    s.Disturbances = {};
    s.DisturbanceCount = 0;
}

const Disturbance* DisturbanceAtStep(const SimulationState& s, std::int32_t step) {
    // Entries still waiting carry step 0, so asking for step 0 finds the first of them.
    for (std::int32_t i = 0; i < s.DisturbanceCount; ++i)
        if (s.Disturbances[static_cast<std::size_t>(i)].Step == step)
            return &s.Disturbances[static_cast<std::size_t>(i)];
    return nullptr;
}

std::int32_t DisturbancesBefore(const SimulationState& s, std::int32_t step) {
    std::int32_t count = 0;
    for (std::int32_t i = 0; i < s.DisturbanceCount; ++i) {
        const std::int32_t at = s.Disturbances[static_cast<std::size_t>(i)].Step;
        // Waiting entries (step 0) and one at `step` itself do not count: with steps 16, 40 and 0
        // recorded, step 40 gives 1.
        count += at > 0 && at < step ? 1 : 0;
    }
    return count;
}

std::int32_t WholeMlInTub(const SimulationState& s, std::int32_t tub) {
    // Counted by the rule's own arithmetic, so that taking out this amount is
    // never refused.
    const Extended volume = tub == 1 ? s.V1 : s.V2;
    std::int32_t ml = 0;
    // Tests the next ml before taking it: at 2500 mm³ the count stops at 2, since 3000 is more
    // than the tub holds.
    while (ml < kDisturbanceMlMax && !(WholeMlInMm3(ml + 1) > volume))
        ++ml;
    return ml;
}

std::string DisturbanceAmountText(std::int32_t ml) {
    // The sign only picks the text; the amount goes in without it, so -300 passes "300" to the
    // text for removal.
    const std::string amount = std::to_string(ml < 0 ? -ml : ml);
    return ml < 0 ? EngineText("disturbance.removed", {{"ml", amount}})
                  : EngineText("disturbance.poured", {{"ml", amount}});
}

std::string DisturbanceWhatText(const Disturbance& d) {
    return EngineText("disturbance.what",
                      {{"tub", std::to_string(d.Tub)}, {"amount", DisturbanceAmountText(d.Ml)}});
}

std::string DisturbanceEventText(const Disturbance& d) {
    return EngineText("disturbance.event", {{"what", DisturbanceWhatText(d)}});
}

std::string DisturbanceAtStepText(std::int32_t step, const Disturbance& d) {
    return EngineText("disturbance.at-step",
                      {{"step", std::to_string(step)}, {"what", DisturbanceWhatText(d)}});
}

} // namespace lumtaris
