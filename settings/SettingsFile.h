// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/IniFile.h"
#include "settings/IntervalRules.h"
#include "settings/ProgramOptions.h"
#include "settings/SettingsTable.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <string_view>

class QWidget;

namespace lumtaris {

// The settings file "Lumtaris.ini": section "Setup" with sixteen keys (the
// table kSettings).

// "Lumtaris.ini" in the per-user configuration folder ($XDG_CONFIG_HOME
// when it is an absolute path, else $HOME/.config). Empty when there is no
// such folder (neither is set): the settings are then kept in memory only,
// the writes below write nothing, and the windows say so once
// (SettingsInMemoryMessage).
QString SettingsFilePath();
QString SettingsInMemoryMessage();
// Without a folder for the settings, Qt's own state (the file dialog's last
// folder and history, which Qt keeps in QtProject.conf) stays in memory too:
// Qt would otherwise write it to /.config. Called once at start.
void KeepQtStateWithSettings();
// Shows SettingsInMemoryMessage in an information box, the first time only.
void SayOnceSettingsInMemory(QWidget* parent);

// A number from the file as the program takes it: outside its key's range
// the key's default.
std::int32_t SanitizedSetting(SettingKey key, std::int32_t value);

// What the start-up read gives: the options, the four parameters (volumes in
// ml, radii in mm) and the interval spinner.
struct StartupSettings {
    ProgramOptions options;
    std::int32_t V1 = 0;
    std::int32_t V2 = 0;
    std::int32_t RS1 = 0;
    std::int32_t RS2 = 0;
    IntervalSpinnerSetting interval;
};

// The start-up read. Never fails: whatever is missing or not a number takes
// its default.
StartupSettings ReadSettings(const QString& filePath = SettingsFilePath());

// The texts of the four parameter inputs of the main window, as the user
// sees them; they are converted as whole numbers when written.
struct ParameterTexts {
    QString RS1; // RS1_Cb
    QString RS2; // RS2_Cb
    QString V1;  // V1_Me
    QString V2;  // V2_Me
};

// The options as the setup dialog's controls hold them at OK.
using OptionChoices = ProgramOptions;

// Effects of WriteSettings on the windows, each called right after its
// option has been taken over into memory, which happens once the file holds
// every key.
struct WriteSettingsEffects {
    // The setup dialog enables LichtVorne_Cb for true, disables it for false.
    std::function<void(bool gefaessStruktur)> gefaessStrukturApplied;
    // The main window sets UpDown1 (IntervalSpinnerForAnimation), the
    // automatic-run timer's interval and the caption of Automatik_Bt.
    std::function<void(bool animation)> animationApplied;
};

// The full write of the setup dialog's OK: every key in the table's order
// in one update of the file, then each option taken over into `options`.
// "Timer" gets `automaticInterval` (the interval from before this OK). The
// operation is refused as a whole, with PlatformError, when a parameter text
// is not a whole number (the first such text in key order is named) or the
// file cannot be written: then neither the file nor `options` changes.
void WriteSettings(IniFile& file, int automaticInterval, const ParameterTexts& texts,
                   const OptionChoices& choices, ProgramOptions& options,
                   const WriteSettingsEffects& effects);

// The write when the main window closes: "Timer", "RS1", "RS2", "V1", "V2"
// in one update of the file, refused as a whole like WriteSettings.
void WriteParameters(IniFile& file, int automaticInterval, const ParameterTexts& texts);

// The display's magnification ("Vergroesserung" in "Anzeige"), read before
// the application object exists: one of the offered percentages, or 0 for
// the screen's own (platform/DisplayScale.h). Never fails.
std::int32_t ReadDisplayScale(const QString& filePath = SettingsFilePath());
// Writes the magnification; a refused write throws PlatformError.
void WriteDisplayScale(IniFile& file, std::int32_t percent);

// The language code of a choice of "Sprache" ("de", "en"); for
// kLanguageOfSystem the system's locale name decides: English for "en…",
// German for any other.
std::string_view LanguageCode(std::int32_t choice, const QString& systemLocaleName);
// "Sprache" read before the first text is made (the command line's too), and
// every catalog set to its language with the system's locale deciding the
// automatic choice (texts::SetLanguage). Never fails: German by default.
void ChooseProgramLanguage(const QString& filePath = SettingsFilePath());

} // namespace lumtaris
