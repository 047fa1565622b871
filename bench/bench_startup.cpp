// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: from the start of the program to its first shown main window,
// splash excluded, beside the same for a minimal Qt program that shows an
// empty main window, both offscreen and with a settings folder of their own.
//
// BM_StartUp and BM_StartUpEmptyWindow time whole processes: each iteration
// starts this benchmark program anew in a start-up mode, which creates the
// application object, then the windows as the program's entry does (or one
// empty QMainWindow), shows the main window and reports as soon as it is
// exposed. Both modes load the same executable, so their difference is what
// the program's own start adds to what any Qt program pays for loading its
// libraries, its platform plugin and its first window.
//
// BM_StartUpTextWindow is the same minimal program with one menu and one
// line of text in its window: any window that shows text pays for setting up
// the font configuration and loading a face, which the empty window never
// does. It shows how much of the program's start is that toll.
//
// BM_StartUpAgainstTextWindow starts the program and the text window in
// turn, so that both meet the same machine: on a shared one the seconds in
// which BM_StartUp and BM_StartUpTextWindow run can differ by more than the
// two programs do. Its counters are the median start of each and their
// quotient.
//
// The ...InProcess pair does the same inside this process, where loading is
// already paid for: the windows are created, shown, waited for until
// exposed, and destroyed outside the measured time.
#include "tests/common/ProgramStartFixture.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QProcess>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <unistd.h>
#include <vector>

namespace {

using namespace lumtaris;
using namespace lumtaris::testing;

constexpr const char* kModeVariable = "LUMTARIS_BENCH_STARTUP_MODE";
constexpr const char* kChildBenchmark = "BM_StartUpChild";

// --- Whole processes ------------------------------------------------------------------

// The start-up mode of a child process: start, report "shown" on stdout
// once the main window is exposed, and end without tearing anything down.
void StartUpChild(benchmark::State& bench) {
    const QByteArray mode = qgetenv(kModeVariable);
    std::unique_ptr<ProgramWindows> windows;
    std::unique_ptr<QMainWindow> minimal;
    QWidget* shown = nullptr;
    if (mode == "program") {
        windows = StartProgramWindows({.prepareApplication = true});
        shown = windows->Form1.get();
    } else {
        minimal = std::make_unique<QMainWindow>();
        if (mode == "text") {
            minimal->menuBar()->addMenu(QStringLiteral("&Datei"));
            minimal->setCentralWidget(new QLabel(QStringLiteral("V1 (Volumen Wanne 1):")));
        }
        minimal->show();
        shown = minimal.get();
    }
    const bool exposed = WaitUntilExposed(*shown);
    std::fputs(exposed ? "shown\n" : "not shown\n", stdout);
    std::fflush(stdout);
    _exit(exposed ? 0 : 1);
    for (auto _ : bench) {
    }
}

[[maybe_unused]] const bool kChildRegistered =
    qEnvironmentVariableIsSet(kModeVariable) &&
    benchmark::RegisterBenchmark(kChildBenchmark, StartUpChild);

QProcessEnvironment StartUpEnvironment(const char* mode) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kModeVariable), QString::fromLatin1(mode));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

// Seconds from starting a child in the environment's mode until it reports
// its window shown; nothing when it does not.
std::optional<double> TimeOneStart(const QProcessEnvironment& environment) {
    const QStringList arguments{QStringLiteral("--benchmark_filter=^%1$").arg(kChildBenchmark)};
    QProcess child;
    child.setProcessEnvironment(environment);
    const auto start = std::chrono::steady_clock::now();
    child.start(QCoreApplication::applicationFilePath(), arguments);
    while (!child.canReadLine() && child.waitForReadyRead(10000)) {
    }
    const auto end = std::chrono::steady_clock::now();
    const QByteArray line = child.readLine();
    child.waitForFinished(10000);
    if (line != "shown\n")
        return std::nullopt;
    return std::chrono::duration<double>(end - start).count();
}

void TimeProcessStart(benchmark::State& bench, const char* mode) {
    PrivateSettingsFolder settings;
    const QProcessEnvironment environment = StartUpEnvironment(mode);
    for (auto _ : bench) {
        const std::optional<double> seconds = TimeOneStart(environment);
        if (!seconds) {
            bench.SkipWithError("the child did not show its window");
            break;
        }
        bench.SetIterationTime(*seconds);
    }
}

double Median(std::vector<double> values) {
    if (values.empty())
        return 0.0;
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

void BM_StartUp(benchmark::State& bench) {
    TimeProcessStart(bench, "program");
}
// A whole second each: a process start varies more than the rest.
BENCHMARK(BM_StartUp)->UseManualTime()->MinTime(1.0)->Unit(benchmark::kMillisecond);

void BM_StartUpEmptyWindow(benchmark::State& bench) {
    TimeProcessStart(bench, "empty");
}
BENCHMARK(BM_StartUpEmptyWindow)->UseManualTime()->MinTime(1.0)->Unit(benchmark::kMillisecond);

void BM_StartUpTextWindow(benchmark::State& bench) {
    TimeProcessStart(bench, "text");
}
BENCHMARK(BM_StartUpTextWindow)->UseManualTime()->MinTime(1.0)->Unit(benchmark::kMillisecond);

void BM_StartUpAgainstTextWindow(benchmark::State& bench) {
    PrivateSettingsFolder settings;
    const QProcessEnvironment program = StartUpEnvironment("program");
    const QProcessEnvironment text = StartUpEnvironment("text");
    std::vector<double> programSeconds;
    std::vector<double> textSeconds;
    for (auto _ : bench) {
        const std::optional<double> programStart = TimeOneStart(program);
        const std::optional<double> textStart = TimeOneStart(text);
        if (!programStart || !textStart) {
            bench.SkipWithError("a child did not show its window");
            break;
        }
        programSeconds.push_back(*programStart);
        textSeconds.push_back(*textStart);
        bench.SetIterationTime(*programStart + *textStart);
    }
    const double programMedian = Median(programSeconds);
    const double textMedian = Median(textSeconds);
    bench.counters["program_ms"] = programMedian * 1000.0;
    bench.counters["text_ms"] = textMedian * 1000.0;
    bench.counters["ratio"] = textMedian > 0.0 ? programMedian / textMedian : 0.0;
}
BENCHMARK(BM_StartUpAgainstTextWindow)
    ->UseManualTime()
    ->MinTime(2.0)
    ->Unit(benchmark::kMillisecond);

// --- Inside this process ------------------------------------------------------------

void Drain() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void BM_StartUpInProcess(benchmark::State& bench) {
    PrivateSettingsFolder settings;
    for (auto _ : bench) {
        std::unique_ptr<ProgramWindows> windows = StartProgramWindows({.prepareApplication = true});
        if (!WaitUntilExposed(*windows->Form1)) {
            bench.SkipWithError("main window not exposed");
            break;
        }
        bench.PauseTiming();
        windows.reset();
        Drain();
        bench.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpInProcess)->Unit(benchmark::kMillisecond);

void BM_StartUpEmptyWindowInProcess(benchmark::State& bench) {
    PrivateSettingsFolder settings;
    for (auto _ : bench) {
        auto window = std::make_unique<QMainWindow>();
        window->show();
        if (!WaitUntilExposed(*window)) {
            bench.SkipWithError("window not exposed");
            break;
        }
        bench.PauseTiming();
        window.reset();
        Drain();
        bench.ResumeTiming();
    }
}
BENCHMARK(BM_StartUpEmptyWindowInProcess)->Unit(benchmark::kMillisecond);

} // namespace
