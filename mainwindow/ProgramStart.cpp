#include "mainwindow/ProgramStart.h"

#include "mainwindow/Main_U.h"
#include "mainwindow/WindowFonts.h"
#include "results/BMPBetrachter_U.h"
#include "simulation/dialog/Dialog_U.h"

#include <QApplication>
#include <QDialog>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace lumtaris {
namespace {

constexpr int kMinScreenWidth = 800;
constexpr int kMinScreenHeight = 600;

std::unique_ptr<QDialog> pendingWindow(const char* caption) {
    auto window = std::make_unique<QDialog>();
    window->setWindowTitle(QString::fromUtf8(caption));
    return window;
}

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

void PrepareApplication(QApplication& app) {
    app.setApplicationName(QStringLiteral("Lumtaris"));
    const QLocale german(QLocale::German, QLocale::Germany);
    QLocale::setDefault(german);
    // Qt's own dialog texts ("&Ja", "Abbrechen", "&Drucken") in German.
    static QTranslator qtTranslator;
    if (qtTranslator.load(german, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTranslator);
    InstallFontSubstitutes();
}

std::unique_ptr<ProgramWindows> CreateProgramWindows(bool splash) {
    auto windows = std::make_unique<ProgramWindows>();
    windows->Form1 = std::make_unique<TForm1>();
    if (windows->Form1->StartRefused())
        return windows;
    windows->Form2 = pendingWindow("Setup / Grundeinstellungen");
    windows->Form3 = pendingWindow("Programminformation");
    windows->Form4 = pendingWindow("Lumtaris");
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
