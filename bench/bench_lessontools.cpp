// SPDX-License-Identifier: GPL-3.0-or-later
// The lesson tools: the comparison of eight runs drawn into a picture, and
// the report of the longest run the program allows written as a PDF.
#include "lessons/CompareChart.h"
#include "lessons/Report.h"

#include <benchmark/benchmark.h>

namespace {

using namespace lumtaris;

EndedRun Ended(const RunParameters& parameters, std::int32_t decimals) {
    SimulationState state;
    state.RS1 = Real48::fromInt(parameters.rs1Mm);
    state.RS2 = Real48::fromInt(parameters.rs2Mm);
    return MakeEndedRun(ComputeRun(parameters, decimals).steps, state, decimals);
}

// Eight runs, the longest of 432 steps, into a picture of 1000 x 700.
void BM_CompareDiagram(benchmark::State& bench) {
    RunSession session;
    for (const RunParameters& p : {RunParameters{1000, 0, 5, 5}, RunParameters{1000, 0, 20, 10},
                                   RunParameters{1000, 0, 40, 20}, RunParameters{1000, 0, 50, 45},
                                   RunParameters{333, 667, 5, 20}, RunParameters{1000, 1, 15, 10},
                                   RunParameters{500, 300, 20, 20}, RunParameters{0, 1000, 20, 45}})
        session.Add(Ended(p, 2));
    if (session.Runs().back().steps.size() != 433)
        bench.SkipWithError("the first run did not end at step 432");
    const std::vector<const EndedRun*> runs = session.ShownRuns();
    for (auto _ : bench) {
        const QImage picture = RenderCompareChart(runs, CompareOptions{}, QSize(1000, 700));
        benchmark::DoNotOptimize(picture.constBits());
    }
}
BENCHMARK(BM_CompareDiagram)->Unit(benchmark::kMillisecond);

// A run that never settles: 999 steps, the whole table on 20 pages.
void BM_ReportPdf999(benchmark::State& bench) {
    ReportData data;
    data.run = Ended({1000, 1, 45, 45}, 0);
    data.ended = true;
    data.made = QDateTime::currentDateTime();
    if (data.run.steps.size() != 1000)
        bench.SkipWithError("the run did not end at step 999");
    for (auto _ : bench) {
        const QByteArray pdf = ReportPdf(data);
        benchmark::DoNotOptimize(pdf.constData());
    }
}
BENCHMARK(BM_ReportPdf999)->Unit(benchmark::kMillisecond);

} // namespace
