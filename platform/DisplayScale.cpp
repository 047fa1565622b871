// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DisplayScale.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace lumtaris {
namespace {

// What Qt reads for its magnification at the making of the application.
constexpr const char* kScaleVariables[] = {"QT_SCALE_FACTOR", "QT_ENABLE_HIGHDPI_SCALING",
                                           "QT_SCALE_FACTOR_ROUNDING_POLICY"};

// Keeps an unset variable apart from one set to nothing, since qgetenv returns an empty array for
// both.
struct KeptVariable {
    bool set = false;
    QByteArray value;
};
// Entry i belongs to kScaleVariables[i].
std::array<KeptVariable, std::size(kScaleVariables)> keptVariables;
bool variablesKept = false;

ProgramStarter& Starter() {
    static ProgramStarter starter;
    return starter;
}

} // namespace

// The last offered value not above percent wins, which is the largest one only while
// kScalePercents ascends; anything below the first entry gives the first.
int ScaleChoice(int percent) {
    if (percent == kScaleAutomatic || percent == kScaleFullScreen)
        return percent;
    int choice = kScalePercents.front();
    for (const int offered : kScalePercents)
        if (offered <= percent)
            choice = offered;
    return choice;
}

// Must run before the application object is made, because Qt reads these variables then. A
// full-screen choice has to arrive as a worked-out percentage, since percent is simply divided:
// 150 becomes "1.5".
void ApplyScaleBeforeStart(int percent) {
    // Saved on the first call only; a later one would take the values set below for the user's
    // own.
    if (!variablesKept) {
        for (std::size_t i = 0; i < keptVariables.size(); ++i) {
            keptVariables[i].set = qEnvironmentVariableIsSet(kScaleVariables[i]);
            keptVariables[i].value = qgetenv(kScaleVariables[i]);
        }
        variablesKept = true;
    }
    if (percent == kScaleAutomatic)
        return;
    // The chosen scale alone, not multiplied by the desktop's own.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qputenv("QT_SCALE_FACTOR", QByteArray::number(percent / 100.0));
    // A full screen's 128 % stays 1.28, not the nearest whole factor.
    qputenv("QT_SCALE_FACTOR_ROUNDING_POLICY", "PassThrough");
}

int ShownScalePercent() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? qRound(screen->devicePixelRatio() * 100.0) : 100;
}

// Qt gives the geometry in logical pixels, so it is multiplied back: 1500 x 1000 at a ratio of
// 1.28 is 1920 x 1280.
QSize ScreenDevicePixels() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const qreal ratio = screen->devicePixelRatio();
    const QSize size = screen->geometry().size();
    return QSize(qRound(size.width() * ratio), qRound(size.height() * ratio));
}

// With 1920 x 1080 pixels and a minimum of 1000 x 700, 150 % fits (108000 >= 105000 in height) but
// 160 % does not (112000).
bool ScaleFits(QSize devicePixels, int percent, QSize minimum) {
    // Whole numbers throughout: 200 % needs exactly twice the pixels.
    return qint64(devicePixels.width()) * 100 >= qint64(minimum.width()) * percent &&
           qint64(devicePixels.height()) * 100 >= qint64(minimum.height()) * percent;
}

// The tighter direction decides: 1920 x 1080 over 1000 x 700 gives 192 and 154, so 154. The result
// is never below the first offered scale, even on a smaller screen.
int FullScreenPercent(QSize devicePixels, QSize minimum) {
    if (minimum.width() <= 0 || minimum.height() <= 0)
        return kScalePercents.front();
    // Rounded down, so that the window never exceeds the screen.
    const qint64 byWidth = qint64(devicePixels.width()) * 100 / minimum.width();
    const qint64 byHeight = qint64(devicePixels.height()) * 100 / minimum.height();
    return int(std::max<qint64>(kScalePercents.front(), std::min(byWidth, byHeight)));
}

// Empty both when the current scale fits and when no smaller offered one does.
std::optional<int> FittingScaleBelow(QSize devicePixels, int currentPercent, QSize minimum) {
    if (ScaleFits(devicePixels, currentPercent, minimum))
        return std::nullopt;
    for (auto it = kScalePercents.rbegin(); it != kScalePercents.rend(); ++it)
        if (*it < currentPercent && ScaleFits(devicePixels, *it, minimum))
            return *it;
    return std::nullopt;
}

// The child would otherwise inherit the scale set for this run and take it for the user's own
// setting. The extra variables go in last, so they win over restored ones.
QProcessEnvironment RestartEnvironment(const QList<std::pair<QString, QString>>& extra) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (variablesKept) {
        for (std::size_t i = 0; i < keptVariables.size(); ++i) {
            const QString name = QString::fromLatin1(kScaleVariables[i]);
            if (keptVariables[i].set)
                environment.insert(name, QString::fromLocal8Bit(keptVariables[i].value));
            else
                environment.remove(name);
        }
    }
    for (const auto& [name, value] : extra)
        environment.insert(name, value);
    return environment;
}

bool RestartProgram(const QProcessEnvironment& environment) {
    if (Starter())
        return Starter()(environment);
    QProcess process;
    process.setProgram(QCoreApplication::applicationFilePath());
    // The first argument is the program's own name, which setProgram already supplies.
    process.setArguments(QCoreApplication::arguments().mid(1));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(QDir::currentPath());
    // True means only that the new process started; this one keeps running until the caller ends
    // it.
    return process.startDetached();
}

void SetProgramStarter(ProgramStarter starter) {
    Starter() = std::move(starter);
}

} // namespace lumtaris
