// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/SettingsFile.h"

#include "platform/DisplayScale.h"
#include "platform/PlatformError.h"

#include <QDir>
#include <QStandardPaths>

#include <algorithm>

namespace lumtaris {
std::int32_t SanitizedSetting(SettingKey key, std::int32_t value) {
    const SettingEntry& entry = Setting(key);
    return std::clamp(value, entry.lowest, entry.highest);
}

QString SettingsFilePath() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (folder.isEmpty())
        folder = QDir::homePath() + QStringLiteral("/.config");
    return folder + QStringLiteral("/Lumtaris.ini");
}

StartupSettings ReadSettings(const QString& filePath) {
    const IniDocument file = IniFile(filePath).Load();
    const auto read = [&file](SettingKey key) {
        const SettingEntry& entry = Setting(key);
        const std::int32_t value =
            file.ReadInteger(kSettingsSection, QStringView(entry.fileName), entry.fallback);
        return entry.boolean ? std::int32_t{value != 0} : SanitizedSetting(key, value);
    };

    StartupSettings result;
    result.interval.position = read(SettingKey::Timer);
    result.RS1 = read(SettingKey::RS1);
    result.RS2 = read(SettingKey::RS2);
    result.V1 = read(SettingKey::V1);
    result.V2 = read(SettingKey::V2);

    ProgramOptions& options = result.options;
    options.Gitter = read(SettingKey::Gitter) != 0;
    options.SchwarzAufWeiss = read(SettingKey::SchwarzAufWeiss) != 0;
    options.GefaessStruktur = read(SettingKey::GefaessStruktur) != 0;
    options.LichtVonVorne = read(SettingKey::LichtVonVorne) != 0;

    options.Animation = read(SettingKey::Animation) != 0;
    if (options.Animation) {
        result.interval.lowerBound = interval_rules::kLowestAnimated;
        const int timer = read(SettingKey::Timer);
        result.interval.position =
            timer > interval_rules::kAtStartAnimated ? timer : interval_rules::kAtStartAnimated;
    } else {
        result.interval.lowerBound = interval_rules::kLowest;
    }

    options.Nachkommastellen = read(SettingKey::Nachkommastellen);
    options.DeckelFlugTimer = read(SettingKey::DeckelFlugTimer);
    options.StechheberTauschTimer = read(SettingKey::StechheberTauschTimer);
    options.DeckelAufloesTimer = read(SettingKey::DeckelAufloesTimer);
    options.GGKonstante = read(SettingKey::GGKonstante) != 0;
    return result;
}

namespace {

void WriteNumber(IniFile& file, SettingKey key, std::int32_t value) {
    file.WriteInteger(kSettingsSection, QStringView(Setting(key).fileName), value);
}

// One option of the setup dialog taken over into memory, its effect on the
// windows applied, then its key written.
void TakeFlag(IniFile& file, SettingKey key, bool& option, bool choice,
              const std::function<void(bool)>& applied = {}) {
    option = choice;
    if (applied)
        applied(option);
    file.WriteBool(kSettingsSection, QStringView(Setting(key).fileName), option);
}

void TakeNumber(IniFile& file, SettingKey key, std::int32_t& option, std::int32_t choice) {
    option = choice;
    WriteNumber(file, key, option);
}

// "Timer" and the four parameters, each text converted just before its key
// is written, so that a failing conversion leaves the keys before it written.
void WriteTimerAndParameters(IniFile& file, int automaticInterval, const ParameterTexts& texts) {
    WriteNumber(file, SettingKey::Timer, automaticInterval);
    WriteNumber(file, SettingKey::RS1, StrToInt(texts.RS1));
    WriteNumber(file, SettingKey::RS2, StrToInt(texts.RS2));
    WriteNumber(file, SettingKey::V1, StrToInt(texts.V1));
    WriteNumber(file, SettingKey::V2, StrToInt(texts.V2));
}

} // namespace

void WriteSettings(IniFile& file, int automaticInterval, const ParameterTexts& texts,
                   const OptionChoices& choices, ProgramOptions& options,
                   const WriteSettingsEffects& effects) {
    WriteTimerAndParameters(file, automaticInterval, texts);

    TakeFlag(file, SettingKey::Gitter, options.Gitter, choices.Gitter);
    TakeFlag(file, SettingKey::SchwarzAufWeiss, options.SchwarzAufWeiss, choices.SchwarzAufWeiss);
    TakeFlag(file, SettingKey::GefaessStruktur, options.GefaessStruktur, choices.GefaessStruktur,
             effects.gefaessStrukturApplied);
    TakeFlag(file, SettingKey::LichtVonVorne, options.LichtVonVorne, choices.LichtVonVorne);
    TakeFlag(file, SettingKey::Animation, options.Animation, choices.Animation,
             effects.animationApplied);
    TakeNumber(file, SettingKey::Nachkommastellen, options.Nachkommastellen,
               choices.Nachkommastellen.value_or(options.Nachkommastellen));
    TakeNumber(file, SettingKey::DeckelFlugTimer, options.DeckelFlugTimer, choices.DeckelFlugTimer);
    TakeNumber(file, SettingKey::StechheberTauschTimer, options.StechheberTauschTimer,
               choices.StechheberTauschTimer);
    TakeNumber(file, SettingKey::DeckelAufloesTimer, options.DeckelAufloesTimer,
               choices.DeckelAufloesTimer);
    TakeFlag(file, SettingKey::GGKonstante, options.GGKonstante, choices.GGKonstante);
}

void WriteParameters(IniFile& file, int automaticInterval, const ParameterTexts& texts) {
    WriteTimerAndParameters(file, automaticInterval, texts);
}

std::int32_t ReadDisplayScale(const QString& filePath) {
    const SettingEntry& entry = Setting(SettingKey::Vergroesserung);
    const std::int32_t value = IniFile(filePath).ReadInteger(
        QStringView(entry.section), QStringView(entry.fileName), entry.fallback);
    return ScaleChoice(SanitizedSetting(SettingKey::Vergroesserung, value));
}

void WriteDisplayScale(IniFile& file, std::int32_t percent) {
    const SettingEntry& entry = Setting(SettingKey::Vergroesserung);
    file.WriteInteger(QStringView(entry.section), QStringView(entry.fileName), percent);
}

} // namespace lumtaris
