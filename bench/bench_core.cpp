// SPDX-License-Identifier: GPL-3.0-or-later
// The silent run and the volume text in the exact arithmetic, beside the same
// loop in the host's plain long double for comparison.
#include "simulation/core/Disturbance.h"
#include "simulation/core/Real48.h"
#include "simulation/core/RunTable.h"
#include "simulation/core/TransferModel.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>

namespace {

using namespace lumtaris;

constexpr RunParameters kSlowRun{1000, 0, 5, 5}; // 432 steps with two decimals

// The silent run of run preparation from `start`, which must end at `steps`.
void TimeSilentRun(benchmark::State& state, const SimulationState& start, std::int32_t decimals,
                   std::int32_t expectedSteps) {
    std::int32_t steps = 0;
    for (auto _ : state) {
        SimulationState s = start;
        RunToEquilibrium(s, decimals);
        steps = s.StepNo;
        benchmark::DoNotOptimize(s);
    }
    if (steps != expectedSteps)
        state.SkipWithError(("the run ended at step " + std::to_string(steps)).c_str());
    state.counters["steps"] = steps;
}

void BM_RunToEquilibrium(benchmark::State& state) {
    TimeSilentRun(state, StartOfRun(kSlowRun), 2, 432);
}
BENCHMARK(BM_RunToEquilibrium);

// The defaults, 100 ml poured into tub 1 at their equilibrium (step 16), on
// to the new equilibrium (step 31): the silent run of a disturbed run.
void BM_DisturbedRun(benchmark::State& state) {
    SimulationState start = StartOfRun({1000, 0, 50, 45});
    RecordDisturbance(start, 1, 100);
    TimeSilentRun(state, start, 2, 31);
}
BENCHMARK(BM_DisturbedRun);

// A run that the step limit ends: the most a silent run can cost.
void BM_RunToStepLimit(benchmark::State& state) {
    TimeSilentRun(state, StartOfRun({1000, 1, 45, 45}), 0, kStepLimit);
}
BENCHMARK(BM_RunToStepLimit);

// The same model with plain long double fields and the C library's text.
struct PlainState {
    long double V1, V2, PrevV1, PrevV2, MaxVolume, VS1, VS2, RS1, RS2, H1, H2;
    std::int32_t StepNo;
    int Phase;
};

std::string PlainVolumeText(long double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*Lf", decimals, v * 0.001L);
    for (char* c = buf; *c != '\0'; ++c)
        if (*c == '.')
            *c = ',';
    return buf;
}

void PlainAdvance(PlainState& s) {
    const long double pi = 3.14159265358979323846L;
    switch (s.Phase) {
    case 3:
        s.Phase = 1;
        ++s.StepNo;
        s.VS1 = (s.RS1 * s.RS1 * pi) * s.H1;
        s.VS2 = (s.RS2 * s.RS2 * pi) * s.H2;
        break;
    case 1:
        s.Phase = 2;
        s.VS1 = (s.RS1 * s.RS1 * pi) * s.H1;
        s.VS2 = (s.RS2 * s.RS2 * pi) * s.H2;
        s.V1 -= s.VS1;
        s.V2 -= s.VS2;
        s.H1 = s.V1 * 0.0001L;
        s.H2 = s.V2 * 0.0001L;
        break;
    case 2:
        s.Phase = 3;
        s.V1 += s.VS2;
        s.V2 += s.VS1;
        s.H1 = s.V1 * 0.0001L;
        s.H2 = s.V2 * 0.0001L;
        s.VS1 = 0;
        s.VS2 = 0;
        break;
    default:
        break;
    }
}

PlainState PlainStartOf(RunParameters p) {
    PlainState s{};
    s.V1 = p.v1Ml * 1000.0L;
    s.V2 = p.v2Ml * 1000.0L;
    s.RS1 = p.rs1Mm;
    s.RS2 = p.rs2Mm;
    s.PrevV1 = s.PrevV2 = -1;
    s.MaxVolume = std::max(s.V1, s.V2);
    s.H1 = s.V1 * 0.0001L;
    s.H2 = s.V2 * 0.0001L;
    s.Phase = 3;
    return s;
}

void PlainRunToEquilibrium(PlainState& s, int decimals) {
    for (;;) {
        PlainAdvance(s);
        if (s.Phase != 3)
            continue;
        if (s.V1 > s.MaxVolume)
            s.MaxVolume = s.V1;
        if (s.V2 > s.MaxVolume)
            s.MaxVolume = s.V2;
        if (PlainVolumeText(s.V1, decimals) == PlainVolumeText(s.PrevV1, decimals) &&
            PlainVolumeText(s.V2, decimals) == PlainVolumeText(s.PrevV2, decimals))
            return;
        if (s.StepNo >= kStepLimit)
            return;
        s.PrevV1 = s.V1;
        s.PrevV2 = s.V2;
    }
}

void BM_RunToEquilibriumLongDouble(benchmark::State& state) {
    const PlainState start = PlainStartOf(kSlowRun);
    std::int32_t steps = 0;
    for (auto _ : state) {
        PlainState s = start;
        PlainRunToEquilibrium(s, 2);
        steps = s.StepNo;
        benchmark::DoNotOptimize(s);
    }
    state.counters["steps"] = steps;
}
BENCHMARK(BM_RunToEquilibriumLongDouble);

// The phases alone, without the texts of the equilibrium test: the cost of
// the arithmetic itself, exact and plain.
void BM_ModelPhases(benchmark::State& state) {
    const SimulationState start = StartOfRun(kSlowRun);
    for (auto _ : state) {
        SimulationState s = start;
        for (int phase = 0; phase < 3 * 432; ++phase) {
            AdvanceModel(s);
            benchmark::DoNotOptimize(s);
        }
    }
}
BENCHMARK(BM_ModelPhases);

void BM_ModelPhasesLongDouble(benchmark::State& state) {
    const PlainState start = PlainStartOf(kSlowRun);
    for (auto _ : state) {
        PlainState s = start;
        for (int phase = 0; phase < 3 * 432; ++phase) {
            PlainAdvance(s);
            benchmark::DoNotOptimize(s);
        }
    }
}
BENCHMARK(BM_ModelPhasesLongDouble);

void BM_VolumeText(benchmark::State& state) {
    const Real48 volumes[] = {Extended::fromInt(447514), Extended::fromInt(1000000),
                              Extended::fromInt(125), Extended::fromInt(-1),
                              Extended::fromInt(552486)};
    for (auto _ : state) {
        for (Real48 v : volumes) {
            std::string text = VolumeText(v, 2);
            benchmark::DoNotOptimize(text);
        }
    }
    state.SetItemsProcessed(state.iterations() * 5);
}
BENCHMARK(BM_VolumeText);

} // namespace
