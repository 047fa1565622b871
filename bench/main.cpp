// SPDX-License-Identifier: GPL-3.0-or-later
// The benchmarks run offscreen with one application object for the widget cases.
#include <QApplication>
#include <QString>

#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

QtMessageHandler qtHandler = nullptr;

// The offscreen platform says for every shown window that it cannot pass
// size hints on; between the figures that is noise.
void DropOffscreenNotes(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtWarningMsg && text.startsWith(QLatin1String("This plugin does not support")))
        return;
    qtHandler(type, context, text);
}

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    qtHandler = qInstallMessageHandler(DropOffscreenNotes);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
