// SPDX-License-Identifier: GPL-3.0-or-later
// The displays of the third page: the diagram frame, one curve step and a
// full table fill, each for the longest run the program allows.
#include "results/Diagram.h"
#include "results/ValueTable.h"

#include <QCoreApplication>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

using namespace lumtaris;

SimulationState longRun() {
    SimulationState state;
    state.PlannedSteps = 999;
    state.MaxVolume = Real48::fromInt(1000 * 1000);
    state.V1 = Real48::fromInt(1000 * 1000);
    state.V2 = Real48();
    return state;
}

void BM_DrawDiagram(benchmark::State& bench) {
    Diagram diagram;
    SimulationState state = longRun();
    ProgramOptions options;
    options.Gitter = true;
    for (auto _ : bench) {
        diagram.DrawDiagram(state, options);
        benchmark::DoNotOptimize(diagram.Image1().constBits());
    }
}
BENCHMARK(BM_DrawDiagram)->Unit(benchmark::kMicrosecond);

// The same frame with the predicted equilibrium and K (option GGKonstante).
void BM_DrawDiagramWithForecast(benchmark::State& bench) {
    Diagram diagram;
    SimulationState state = longRun();
    state.RS1 = Real48::fromInt(50);
    state.RS2 = Real48::fromInt(45);
    ProgramOptions options;
    options.Gitter = true;
    options.GGKonstante = true;
    for (auto _ : bench) {
        diagram.DrawDiagram(state, options);
        benchmark::DoNotOptimize(diagram.Image1().constBits());
    }
}
BENCHMARK(BM_DrawDiagramWithForecast)->Unit(benchmark::kMicrosecond);

void BM_DiagramAddStep(benchmark::State& bench) {
    Diagram diagram;
    SimulationState state = longRun();
    ProgramOptions options;
    diagram.DrawDiagram(state, options);
    int step = 0;
    for (auto _ : bench) {
        step = step % 999 + 1;
        state.StepNo = step;
        // A damped swing around 500 ml keeps the segments of realistic length.
        const int swing = 400000 / step;
        state.V1 = Real48::fromInt(500000 + (step % 2 ? swing : -swing));
        state.V2 = Real48::fromInt(500000 - (step % 2 ? swing : -swing));
        diagram.DiagramAddStep(state, 1000, 0);
        benchmark::DoNotOptimize(diagram.Curve2Y());
    }
}
BENCHMARK(BM_DiagramAddStep)->Unit(benchmark::kMicrosecond);

void BM_FillValueTable999(benchmark::State& bench) {
    QWidget page;
    page.resize(793, 515);
    ValueTable table(&page);
    // The grids as on the shown page.
    table.EnsureGrids();
    page.show();
    SimulationState state = longRun();
    ProgramOptions options;
    for (auto _ : bench) {
        table.FillValueTable(state, options);
        // The views lay out and repaint on the next pass of the event loop.
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(table.RowCount());
    }
}
BENCHMARK(BM_FillValueTable999)->Unit(benchmark::kMillisecond);

} // namespace
