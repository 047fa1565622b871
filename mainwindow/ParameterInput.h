// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "simulation/core/ParameterRanges.h"
#include "simulation/run/InputRules.h"

#include <QObject>
#include <QString>

#include <cstdint>

namespace lumtaris {

// The change of a radius box: an empty text or a single digit 0 to 9 stands
// for the smallest radius of the list, "5". A text that is not a whole number
// throws PlatformError and changes nothing.
struct RadiusChange {
    QString text;          // the text the box shows afterwards
    std::int32_t radius;   // mm
    bool replaced = false; // the text became "5"
};
RadiusChange CheckRadiusChange(const QString& text);

// Eats the mouse event that is under way while an input rejected the
// user's leaving it: its press moved the focus, the input's message answered
// it and took the focus back, so the press must not go on to press what is
// under the mouse (a button would be left pressed, its release having gone
// to the box). Armed after the focus has come back, for the event being
// delivered: disarmed when the event loop next runs.
class PressSwallower : public QObject {
    Q_OBJECT
public:
    explicit PressSwallower(QObject* parent = nullptr) : QObject(parent) {}
    void Arm();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void disarm();

    bool armed_ = false;
};

} // namespace lumtaris
