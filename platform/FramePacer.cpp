// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FramePacer.h"

#include <QGuiApplication>
#include <QScreen>

namespace lumtaris {
namespace {

constexpr qreal kFallbackRefreshRate = 60.0;

qint64 frameNanoseconds() {
    qreal rate = kFallbackRefreshRate;
    // A rate below 1 Hz leaves the fallback, so the division never meets zero.
    if (const QScreen* screen = QGuiApplication::primaryScreen();
        screen && screen->refreshRate() >= 1)
        rate = screen->refreshRate();
    // Truncated: 60 Hz gives 16666666 ns.
    return static_cast<qint64>(1e9 / rate);
}

} // namespace

// Read once; a later change of screen or rate leaves it.
FramePacer::FramePacer() : frameNs_(frameNanoseconds()) {}

bool FramePacer::FrameDue() {
    if (sinceFrame_.isValid() && sinceFrame_.nsecsElapsed() < frameNs_)
        return false;
    // Counted from now, so a late call brings no burst of catch-up frames.
    sinceFrame_.start();
    return true;
}

} // namespace lumtaris
