// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/ProgramStart.h"

#include "about/Info_U.h"
#include "about/Splash_U.h"
#include "dialogs/Dialog_U.h"
#include "mainwindow/CommandLine.h"
#include "mainwindow/Main_U.h"
#include "platform/DisplayScale.h"
#include "platform/Fonts.h"
#include "platform/IniFile.h"
#include "platform/LazyIcon.h"
#include "platform/MessageBox.h"
#include "platform/PlatformError.h"
#include "platform/WindowFrame.h"
#include "results/BMPBetrachter_U.h"
#include "settings/SettingsFile.h"
#include "settings/Setup_U.h"
#include "texts/desktop/DesktopText.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QToolTip>
#include <QTranslator>

#include <cstdlib>
#include <iostream>
#include <optional>
#include <utility>
#include <vector>

namespace lumtaris {
namespace {

constexpr int kMinScreenWidth = 800;
constexpr int kMinScreenHeight = 600;

// A start at a lower magnification than asked for, passed to the new
// start: "asked:started", in percent.
constexpr const char* kLoweredScaleVariable = "LUMTARIS_VERGROESSERUNG_GESENKT";
// A full screen's magnification in percent, found by the start before and
// passed to the new start.
constexpr const char* kFullScreenVariable = "LUMTARIS_VOLLBILD_PROZENT";
// Beyond this a full screen's percentage from the environment is not believed.
constexpr int kLargestFullScreenPercent = 1000;

struct StartScale {
    int started = kScaleAutomatic;
    // Set in a new start at a lower magnification: what was asked for.
    std::optional<int> loweredFrom;
    // With kScaleFullScreen: the percentage shown; 0 while the start at
    // 100 % only finds it out.
    int fullScreenPercent = 0;
};
StartScale startScale;

int FullScreenPercentFrom(const QByteArray& text) {
    bool ok = false;
    const int percent = text.toInt(&ok);
    return ok && percent >= kScalePercents.front() && percent <= kLargestFullScreenPercent ? percent
                                                                                           : 0;
}

int MeasuredFullScreenPercent() {
    return FullScreenPercent(ScreenDevicePixels(), QSize(kMinScreenWidth, kMinScreenHeight));
}

QProcessEnvironment FullScreenEnvironment(int percent) {
    return RestartEnvironment(
        {{QString::fromLatin1(kFullScreenVariable), QString::number(percent)}});
}

// What was shown is kept in the file, so that the next start neither starts
// anew nor asks again. Nullopt when it is kept; else why it is not.
std::optional<QString> KeepShownScale(int percent) {
    const QString path = SettingsFilePath();
    if (path.isEmpty())
        return SettingsInMemoryMessage();
    try {
        IniFile file(path);
        WriteDisplayScale(file, percent);
    } catch (const PlatformError& error) {
        return error.message();
    }
    return std::nullopt;
}

// The two percentages of kLoweredScaleVariable, when it holds offered ones.
std::optional<std::pair<int, int>> LoweredScale(const QByteArray& text) {
    const QList<QByteArray> parts = text.split(':');
    if (parts.size() != 2)
        return std::nullopt;
    bool askedOk = false;
    bool startedOk = false;
    const int asked = parts[0].toInt(&askedOk);
    const int started = parts[1].toInt(&startedOk);
    if (!askedOk || !startedOk || started == kScaleAutomatic || ScaleChoice(started) != started)
        return std::nullopt;
    return std::pair{asked, started};
}

// `notKept`: why the shown magnification could not be kept for the next
// start, which then tries the one asked for again.
QString ScaleLoweredText(int asked, int started, const std::optional<QString>& notKept) {
    const std::initializer_list<TextValue> scales = {{"asked", QString::number(asked)},
                                                     {"started", QString::number(started)}};
    if (notKept)
        return DesktopText("start.scale-lowered-not-kept", scales) + QStringLiteral("\n\n") +
               *notKept;
    return DesktopText("start.scale-lowered", scales);
}

// What Qt says while the application object is made, held back (see
// MakeApplication).
struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QByteArray file;
    QByteArray function;
    int line;
    QString text;
};
std::vector<HeldMessage> heldMessages;
QtMessageHandler handlerBeforeStart = nullptr;

void ReplayHeldMessages() {
    for (const HeldMessage& held : heldMessages) {
        const QMessageLogContext context(held.file.constData(), held.line,
                                         held.function.constData(), held.category.constData());
        handlerBeforeStart(held.type, context, held.text);
    }
    heldMessages.clear();
}

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    // Qt's last word when no platform plugin could connect to a display.
    if (type == QtFatalMsg && text.contains(QLatin1String("platform plugin"))) {
        std::cerr << NoDisplayLine(std::getenv("QT_QPA_PLATFORM"), std::getenv("DISPLAY"),
                                   std::getenv("WAYLAND_DISPLAY"))
                  << std::flush;
        std::_Exit(kNoDisplay);
    }
    if (type == QtFatalMsg) {
        ReplayHeldMessages();
        handlerBeforeStart(type, context, text);
        return;
    }
    heldMessages.push_back({type, QByteArray(context.category), QByteArray(context.file),
                            QByteArray(context.function), context.line, text});
}

} // namespace

void PrepareDisplayScale() {
    // Read once, and not handed on to a later new start.
    const QByteArray lowered = qgetenv(kLoweredScaleVariable);
    const QByteArray fullScreen = qgetenv(kFullScreenVariable);
    qunsetenv(kLoweredScaleVariable);
    qunsetenv(kFullScreenVariable);
    if (const auto scale = LoweredScale(lowered)) {
        startScale = {scale->second, scale->first};
    } else {
        startScale = {ReadDisplayScale(), std::nullopt};
    }
    if (startScale.started == kScaleFullScreen) {
        startScale.fullScreenPercent = FullScreenPercentFrom(fullScreen);
        // Without it, this start at 100 % measures the screen for the next.
        ApplyScaleBeforeStart(startScale.fullScreenPercent != 0 ? startScale.fullScreenPercent
                                                                : kScalePercents.front());
        return;
    }
    ApplyScaleBeforeStart(startScale.started);
}

int StartedScale() {
    return startScale.started;
}

bool StartedFullScreen() {
    return startScale.started == kScaleFullScreen;
}

bool RestartAtFittingScale() {
    if (startScale.started == kScaleFullScreen) {
        // Fits by its making; found out here when the start before did not.
        if (startScale.fullScreenPercent != 0)
            return false;
        startScale.fullScreenPercent = ShownScalePercent();
        const int percent = MeasuredFullScreenPercent();
        // Should the new start fail, this one carries on at 100 %.
        return percent != startScale.fullScreenPercent &&
               RestartProgram(FullScreenEnvironment(percent));
    }
    if (startScale.loweredFrom) {
        const std::optional<QString> notKept = KeepShownScale(startScale.started);
        ShowInformation(nullptr,
                        ScaleLoweredText(*startScale.loweredFrom, startScale.started, notKept));
        return false;
    }
    const int shown = ShownScalePercent();
    const std::optional<int> fitting =
        FittingScaleBelow(ScreenDevicePixels(), shown, QSize(kMinScreenWidth, kMinScreenHeight));
    if (!fitting)
        return false;
    // Should the new start fail, this one carries on and the screen check
    // decides.
    return RestartProgram(RestartEnvironment({{QString::fromLatin1(kLoweredScaleVariable),
                                               QStringLiteral("%1:%2").arg(shown).arg(*fitting)}}));
}

bool RestartForScale(int percent) {
    // A full screen's magnification is known here already: the new start
    // need not find it out and start once more.
    if (percent == kScaleFullScreen)
        return RestartProgram(FullScreenEnvironment(MeasuredFullScreenPercent()));
    return RestartProgram(RestartEnvironment());
}

ProgramWindows::ProgramWindows() = default;
ProgramWindows::~ProgramWindows() {
    // The main window shows the splash window until it is gone.
    Form1.reset();
}

TForm2& ProgramWindows::SetupDialog() {
    return Form1->SetupDialogWindow().Get();
}

TForm3& ProgramWindows::ProgramInformation() {
    return Form1->InformationWindow().Get();
}

TForm5& ProgramWindows::ContinuationDialog() {
    return Form1->ContinuationDialogWindow().Get();
}

TForm6& ProgramWindows::PictureViewer() {
    return Form1->PictureViewerWindow().Get();
}

bool ScreenLargeEnough(QSize screen) {
    return screen.width() >= kMinScreenWidth && screen.height() >= kMinScreenHeight;
}

QString ScreenRefusedCaption() {
    return DesktopText("start.screen-refused-caption");
}

QString ScreenRefusedText() {
    return DesktopText("start.screen-refused", {{"width", QString::number(kMinScreenWidth)},
                                                {"height", QString::number(kMinScreenHeight)}});
}

QIcon ProgramIcon() {
    // Read when the window system first asks for it: decoding its pictures
    // costs the start a noticeable part of its time, and some platforms
    // never show it.
    return IconOnFirstUse([] {
        QIcon icon;
        for (const int size : {32, 64, 256})
            icon.addFile(QStringLiteral(":/icons/lumtaris-%1.png").arg(size), QSize(size, size));
        return QIcon::fromTheme(QStringLiteral("lumtaris"), icon);
    });
}

void PrepareApplication(QApplication& app) {
    app.setApplicationName(QStringLiteral("Lumtaris"));
    // Lets task bars match the windows to the installed menu entry.
    app.setDesktopFileName(QStringLiteral("de.lumtaris.Lumtaris"));
    app.setWindowIcon(ProgramIcon());
    KeepQtStateWithSettings();
    const QLocale locale = DesktopLocale();
    QLocale::setDefault(locale);
    // Qt's own dialog texts ("&Ja", "Abbrechen", "&Drucken") in the program's
    // language; Qt's own are English.
    static QTranslator qtTranslator;
    if (qtTranslator.isEmpty() && locale.language() != QLocale::English &&
        qtTranslator.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTranslator);
    InstallFaceSubstitutes();
    // Menus (the input's context menus too) and tool tips are windows of
    // their own and do not inherit the window's font; without it they show
    // the desktop's default face, on a system with only the Liberation faces
    // the fixed-pitch one.
    const QFont windowFont = FontInPoints(kDialogFace, kWindowFontPoints, false);
    QApplication::setFont(windowFont, "QMenu");
    QToolTip::setFont(windowFont);
    RestoreMinimisedModalWindowsOnActivation();
}

std::unique_ptr<ProgramWindows> CreateProgramWindows(bool splash) {
    auto windows = std::make_unique<ProgramWindows>();
    windows->Form1 = std::make_unique<TForm1>();
    if (windows->Form1->StartRefused())
        return windows;
    TForm1& form = *windows->Form1;
    windows->Form2 = FirstUseView<TForm2>(form.SetupDialogWindow());
    windows->Form3 = FirstUseView<TForm3>(form.InformationWindow());
    windows->Form5 = FirstUseView<TForm5>(form.ContinuationDialogWindow());
    windows->Form6 = FirstUseView<TForm6>(form.PictureViewerWindow());
    windows->Form4 = std::make_unique<TForm4>();
    form.AttachSplash(windows->Form4.get(), splash);
    return windows;
}

std::unique_ptr<QApplication> MakeApplication(int& argc, char** argv) {
    handlerBeforeStart = qInstallMessageHandler(HoldMessage);
    auto app = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(handlerBeforeStart);
    ReplayHeldMessages();
    return app;
}

int RunProgram(QApplication& app) {
    PrepareApplication(app);
    if (RestartAtFittingScale())
        return 0;
    auto windows = CreateProgramWindows();
    if (windows->Form1->StartRefused())
        return 0;
    if (StartedFullScreen())
        windows->Form1->showFullScreen();
    else
        windows->Form1->show();
    app.exec();
    return 0;
}

} // namespace lumtaris
