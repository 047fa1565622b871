// SPDX-License-Identifier: GPL-3.0-or-later
// The browser edition's engine, natively: `lumtaris-web-native-bench V1 V2 RS1
// RS2 D REPEATS` lays out and runs the run REPEATS times and prints the
// median time of one run in microseconds and the steps it took, for the
// benchmark that compares the WebAssembly engine with it.
#include "web/engine/WebRun.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 7) {
        std::fprintf(stderr, "Aufruf: lumtaris-web-native-bench V1 V2 RS1 RS2 D WIEDERHOLUNGEN\n");
        return 2;
    }
    const lumtaris::RunParameters parameters{std::atoi(argv[1]), std::atoi(argv[2]),
                                             std::atoi(argv[3]), std::atoi(argv[4])};
    const int decimals = std::atoi(argv[5]);
    const int repeats = std::max(1, std::atoi(argv[6]));
    std::vector<double> times;
    int steps = 0;
    for (int i = 0; i < repeats; ++i) {
        lumtaris::web::WebRun run;
        const auto start = std::chrono::steady_clock::now();
        run.Prepare(parameters, decimals);
        run.RunToEnd();
        const auto end = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        steps = run.Record().StepNo;
    }
    std::sort(times.begin(), times.end());
    std::printf("%.3f %d\n", times[times.size() / 2], steps);
    return 0;
}
