// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainwindow/ProgramStart.h"

#include "about/Info_U.h"
#include "about/Splash_U.h"
#include "mainwindow/Main_U.h"
#include "platform/Fonts.h"
#include "platform/LazyIcon.h"
#include "results/BMPBetrachter_U.h"
#include "settings/Setup_U.h"
#include "simulation/dialog/Dialog_U.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QToolTip>
#include <QTranslator>

namespace lumtaris {
namespace {

constexpr int kMinScreenWidth = 800;
constexpr int kMinScreenHeight = 600;

} // namespace

ProgramWindows::ProgramWindows() = default;
ProgramWindows::~ProgramWindows() {
    // The main window refers to the others until it is gone.
    Form1.reset();
}

bool ScreenLargeEnough(QSize screen) {
    return screen.width() >= kMinScreenWidth && screen.height() >= kMinScreenHeight;
}

QString ScreenRefusedCaption() {
    return QStringLiteral("Programmstart LUMTARIS nicht möglich!");
}

QString ScreenRefusedText() {
    return QString(7, QLatin1Char(' ')) +
           QStringLiteral("Die minimalen Systemvorraussetzungen sind nicht erfüllt.") +
           QStringLiteral("\r\r") + QString(18, QLatin1Char(' ')) +
           QStringLiteral("Bildschirmauflösung mind: 800 x 600 Pixel") + QStringLiteral("\r");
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
    const QLocale german(QLocale::German, QLocale::Germany);
    QLocale::setDefault(german);
    // Qt's own dialog texts ("&Ja", "Abbrechen", "&Drucken") in German.
    static QTranslator qtTranslator;
    if (qtTranslator.isEmpty() &&
        qtTranslator.load(german, QStringLiteral("qtbase"), QStringLiteral("_"),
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
}

std::unique_ptr<ProgramWindows> CreateProgramWindows(bool splash) {
    auto windows = std::make_unique<ProgramWindows>();
    windows->Form1 = std::make_unique<TForm1>();
    if (windows->Form1->StartRefused())
        return windows;
    TForm1& main = *windows->Form1;
    windows->Form2 = std::make_unique<TForm2>(main.Options(), main.MakeSetupPort());
    windows->Form3 = std::make_unique<TForm3>();
    windows->Form4 = std::make_unique<TForm4>();
    windows->Form5 = std::make_unique<TForm5>(windows->Form1->Run());
    windows->Form6 = std::make_unique<TForm6>();
    windows->Form1->AttachWindows(windows.get(), splash);
    return windows;
}

int RunProgram(QApplication& app) {
    PrepareApplication(app);
    auto windows = CreateProgramWindows();
    if (windows->Form1->StartRefused())
        return 0;
    windows->Form1->show();
    app.exec();
    return 0;
}

} // namespace lumtaris
