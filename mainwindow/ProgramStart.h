// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/MadeOnFirstUse.h"

#include <QSize>
#include <QString>

#include <memory>

class QApplication;
class QIcon;

namespace lumtaris {

class TForm1;
class TForm2;
class TForm3;
class TForm4;
class TForm5;
class TForm6;

// The six windows of the program, alive until it ends. The main window and
// the splash window are created at start; the main window makes the others,
// which nothing shows before a menu command or a run asks for them, when
// first needed, and owns them. Form2, Form3, Form5 and Form6 look at them:
// null until made.
struct ProgramWindows {
    ProgramWindows();
    ~ProgramWindows();

    // Made if need be; only after a start the screen check let through.
    TForm2& SetupDialog();
    TForm3& ProgramInformation();
    TForm5& ContinuationDialog();
    TForm6& PictureViewer();

    std::unique_ptr<TForm1> Form1; // main window
    FirstUseView<TForm2> Form2;    // setup dialog
    FirstUseView<TForm3> Form3;    // program information
    std::unique_ptr<TForm4> Form4; // splash window
    FirstUseView<TForm5> Form5;    // continuation dialog
    FirstUseView<TForm6> Form6;    // picture viewer
};

// The screen check of the start: at least 800 x 600 pixels.
bool ScreenLargeEnough(QSize screen);
QString ScreenRefusedCaption(); // "Programmstart LUMTARIS nicht möglich!"
QString ScreenRefusedText();

// German number formats, Qt's German dialog texts and the font substitutes.
// The icon of every window: the installed theme icon, else the one stored with the program.
QIcon ProgramIcon();
void PrepareApplication(QApplication& app);

// Creates the windows in their order. When the screen check refuses the
// screen only the main window exists (StartRefused) and nothing else is
// created. Without `splash` the main window's first activation does not show
// the splash window (tests that drive the main window at once).
std::unique_ptr<ProgramWindows> CreateProgramWindows(bool splash = true);

// Before the application object: the magnification the program starts
// with, from the settings file, or the lower one a start that did not fit
// the screen asked for (see RestartAtFittingScale).
void PrepareDisplayScale();
// The magnification this run was started with (percent, 0 the screen's own,
// kScaleFullScreen for "Vollbild").
int StartedScale();
// "Vollbild": the main window is shown full screen.
bool StartedFullScreen();

// After the application object: when 800 x 600 window pixels do not fit the
// screen at the magnification it shows, the program is started anew at the
// largest offered one that fits, and true is returned: this run ends at
// once. A start that is itself such a new start keeps that magnification in
// the settings file, says so in an information box and carries on. With
// "Vollbild" the start at 100 % measures the screen and starts anew at the
// full screen's magnification.
bool RestartAtFittingScale();

// The program started anew for the magnification `percent` chosen in the
// menu, after this run has written its settings. False when it could not be
// started.
bool RestartForScale(int percent);

// The application object, made as the program's entry makes it. Without a
// display to show windows on (none named, or none that answers) Qt would end
// the program with its abort: instead one German line on standard error says
// so (NoDisplayLine, mainwindow/CommandLine.h) and the program ends with
// kNoDisplay. What Qt says while the object is made is held back until then,
// so that such a start says nothing else.
std::unique_ptr<QApplication> MakeApplication(int& argc, char** argv);

// The program: windows, message loop, exit code 0.
int RunProgram(QApplication& app);

} // namespace lumtaris
