// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>

namespace lumtaris {

// Says when work that runs faster than the screen should show its next
// frame: at the first call, then once a frame of the primary screen (its
// refresh rate, 60 Hz where it reports none) has passed since the last
// frame it allowed.
class FramePacer {
public:
    FramePacer();

    bool FrameDue();
    // The next FrameDue is true, as at the first call: a new piece of work
    // shows its first frame at once, however soon after the last one.
    void Reset() { sinceFrame_.invalidate(); }
    qint64 FrameNanoseconds() const { return frameNs_; }

private:
    QElapsedTimer sinceFrame_;
    qint64 frameNs_;
};

} // namespace lumtaris
