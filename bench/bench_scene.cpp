// The scene's costs: a whole phase picture and one animation frame.
#include "platform/ThreadedTimer.h"
#include "scene/Scene.h"
#include "simulation/core/TransferModel.h"

#include <benchmark/benchmark.h>

namespace {

using namespace lumtaris;

struct SceneBench {
    SimulationState state;
    ProgramOptions options;
    ThreadedTimer timer;
    Scene scene{state, options, timer};

    SceneBench() {
        options.Animation = true;
        options.GefaessStruktur = true;
        state.V1 = Real48::fromInt(600000);
        state.V2 = Real48::fromInt(400000);
        state.H1 = LevelOf(state.V1);
        state.H2 = LevelOf(state.V2);
        state.MaxVolume = Real48::fromInt(1000000);
        state.RS1 = Real48::fromInt(50);
        state.RS2 = Real48::fromInt(45);
        state.StepNo = 1;
        scene.LayoutImages();
        scene.DrawTubPicture();
        for (std::uint8_t phase : {1, 2})
            paint(phase);
    }
    void paint(std::uint8_t phase) {
        state.Phase = phase;
        scene.PaintScene(QStringLiteral("50"), QStringLiteral("45"));
    }
};

// Phase 3 with the animation on: liquid, pipettes, lids, two overlays, the
// saved background and both streams.
void BM_PaintScene(benchmark::State& state) {
    SceneBench bench;
    for (auto _ : state) {
        bench.paint(3);
        benchmark::DoNotOptimize(bench.scene.Image2().constBits());
    }
}
BENCHMARK(BM_PaintScene)->Unit(benchmark::kMicrosecond);

// One frame of the swap: the sprites redrawn, two white fills, two AND copies.
void BM_AnimationFrame(benchmark::State& state) {
    SceneBench bench;
    bench.paint(2);
    for (auto _ : state) {
        bench.scene.ThreadedTimer2Timer();
        if (bench.scene.globals().AnimX >= 300) {
            state.PauseTiming();
            bench.paint(2);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_AnimationFrame)->Unit(benchmark::kMicrosecond);

} // namespace
