// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcessEnvironment>
#include <QSize>
#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace lumtaris {

// The magnification of every window (a projector in a class room), in
// percent. Qt scales the windows, their texts and the pictures' pixels by it
// (QT_SCALE_FACTOR), so it has to be chosen before the application object
// is made; a change takes a new start of the program.
inline constexpr std::array<int, 4> kScalePercents = {100, 125, 150, 200};
// The screen's own magnification, as the desktop sets it.
inline constexpr int kScaleAutomatic = 0;
// "Vollbild": the window fills the screen, at the largest magnification at
// which it fits (FullScreenPercent), in whole percent.
inline constexpr int kScaleFullScreen = 1;

// A number from the settings file as one of the offered scales: 0 stays
// automatic and 1 full screen, anything else is the largest offered scale
// not above it (at least 100 %).
int ScaleChoice(int percent);

// Whether `minimum` window pixels at `percent` fit on a screen of `devicePixels`.
bool ScaleFits(QSize devicePixels, int percent, QSize minimum);
// The largest magnification, in whole percent, at which `minimum` window
// pixels fit on a screen of `devicePixels`; at least 100.
int FullScreenPercent(QSize devicePixels, QSize minimum);

// Sets the environment that the application object made next reads: a
// scale in percent (an offered one, or a full screen's) replaces the
// desktop's own, fractions passed on unrounded; automatic leaves the
// environment as the user started the program. The environment as it was is kept for
// RestartProgram.
void ApplyScaleBeforeStart(int percent);

// The magnification the primary screen has now, in percent.
int ShownScalePercent();
// The primary screen's size in device pixels.
QSize ScreenDevicePixels();

// When `minimum` window pixels at `currentPercent` do not fit on a screen of
// `devicePixels`: the largest offered scale below `currentPercent` at which
// they do. Nothing when they fit or no offered scale below fits.
std::optional<int> FittingScaleBelow(QSize devicePixels, int currentPercent, QSize minimum);

// The environment for a new start of the program: as the user started this
// one, plus `extra` (name, value).
QProcessEnvironment RestartEnvironment(const QList<std::pair<QString, QString>>& extra = {});

// Starts the program anew, detached: its own executable with its own
// arguments, no shell in between. False when it could not be started.
bool RestartProgram(const QProcessEnvironment& environment);

// Tests put a starter in place of the real one.
using ProgramStarter = std::function<bool(const QProcessEnvironment&)>;
void SetProgramStarter(ProgramStarter starter);

} // namespace lumtaris
