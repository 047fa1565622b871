// SPDX-License-Identifier: GPL-3.0-or-later
// The scene's costs: a whole phase picture and one animation frame.
#include "tests/scene/SceneFixture.h"

#include <benchmark/benchmark.h>

namespace {

using namespace lumtaris;

// The tests' scene (600 and 400 ml of 1000, radii 50 and 45 mm) with the
// animation and the vessel structure on, after the first two phases.
struct SceneBench : lumtaris::testing::SceneFixture {
    SceneBench() {
        options.Animation = true;
        options.GefaessStruktur = true;
        scene.DrawTubPicture();
        paintPhase(1);
        paintPhase(2);
    }
};

// Phase 3 with the animation on: liquid, pipettes, lids, two overlays, the
// saved background and both streams.
void BM_PaintScene(benchmark::State& state) {
    SceneBench bench;
    for (auto _ : state) {
        bench.paintPhase(3);
        benchmark::DoNotOptimize(bench.scene.Image2().constBits());
    }
}
BENCHMARK(BM_PaintScene)->Unit(benchmark::kMicrosecond);

// One frame of the swap: the sprites redrawn, two white fills, two AND copies.
void BM_AnimationFrame(benchmark::State& state) {
    SceneBench bench;
    bench.paintPhase(2);
    for (auto _ : state) {
        bench.scene.ThreadedTimer2Timer();
        if (bench.scene.globals().AnimX >= 300) {
            state.PauseTiming();
            bench.paintPhase(2);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_AnimationFrame)->Unit(benchmark::kMicrosecond);

} // namespace
