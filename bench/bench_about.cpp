// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures drawn at start, one frame of the information window's figure,
// and the check and decode of a saved diagram in the picture viewer.
#include "about/AboutPictures.h"
#include "about/WireFigure.h"
#include "platform/Canvas.h"
#include "platform/PictureFile.h"

#include <QBuffer>

#include <benchmark/benchmark.h>

using namespace lumtaris;

namespace {

// Prepares its inputs before the timed loop, so that a measurement holds only the drawing,
// checking or decoding itself. The BMP is encoded in memory from a black 605 x 479 image, and the
// same bytes serve every pass. Results go through DoNotOptimize, which keeps the compiler from
// dropping the calls.
QByteArray diagramBmp() {
    QImage image(605, 479, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

void BM_SplashPicture(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(MakeSplashPicture());
}
BENCHMARK(BM_SplashPicture)->Unit(benchmark::kMillisecond);

void BM_InfoPicture(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(MakeInfoPicture());
}
BENCHMARK(BM_InfoPicture)->Unit(benchmark::kMillisecond);

void BM_FigureFrame(benchmark::State& state) {
    // With this size InitFigure puts the centre at 125, 125 and ClearFigure covers the whole
    // image.
    QImage image(WireFigure::kSide, WireFigure::kSide, QImage::Format_RGB32);
    Canvas canvas(image);
    WireFigure figure;
    figure.InitFigure(canvas);
    // Needed before the first frame: unloaded records have w = 0 and would be divided by it.
    figure.LoadFigureVertices();
    for (auto _ : state) {
        figure.DrawFrame(canvas);
        // DrawFrame returns nothing, so its pixel writes are made to count as used. Each pass also
        // turns the figure one degree on, which spreads the measurement over many angles.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FigureFrame)->Unit(benchmark::kMicrosecond);

void BM_CheckDiagramBmp(benchmark::State& state) {
    const QByteArray bytes = diagramBmp();
    for (auto _ : state)
        benchmark::DoNotOptimize(CheckPictureBytes(PictureKind::Bmp, bytes));
}
BENCHMARK(BM_CheckDiagramBmp);

void BM_DecodeDiagramBmp(benchmark::State& state) {
    const QByteArray bytes = diagramBmp();
    for (auto _ : state)
        benchmark::DoNotOptimize(DecodePictureBytes(PictureKind::Bmp, bytes));
}
BENCHMARK(BM_DecodeDiagramBmp)->Unit(benchmark::kMillisecond);

} // namespace
