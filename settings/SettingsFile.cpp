#include "settings/SettingsFile.h"

#include "platform/PlatformError.h"

#include <QDir>
#include <QStandardPaths>

#include <algorithm>

namespace lumtaris {
std::int32_t SanitizedSetting(SettingKey key, std::int32_t value) {
    const SettingSpec& spec = Setting(key);
    return std::clamp(value, spec.lowest, spec.highest);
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
        const SettingSpec& spec = Setting(key);
        const std::int32_t value =
            file.ReadInteger(kSettingsSection, QStringView(spec.fileName), spec.fallback);
        return spec.boolean ? std::int32_t{value != 0} : SanitizedSetting(key, value);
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
    return result;
}

namespace {

void WriteNumber(IniFile& file, SettingKey key, std::int32_t value) {
    file.WriteInteger(kSettingsSection, QStringView(Setting(key).fileName), value);
}

void WriteFlag(IniFile& file, SettingKey key, bool value) {
    file.WriteBool(kSettingsSection, QStringView(Setting(key).fileName), value);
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

    options.Gitter = choices.Gitter;
    WriteFlag(file, SettingKey::Gitter, options.Gitter);

    options.SchwarzAufWeiss = choices.SchwarzAufWeiss;
    WriteFlag(file, SettingKey::SchwarzAufWeiss, options.SchwarzAufWeiss);

    options.GefaessStruktur = choices.GefaessStruktur;
    if (effects.gefaessStrukturApplied)
        effects.gefaessStrukturApplied(options.GefaessStruktur);
    WriteFlag(file, SettingKey::GefaessStruktur, options.GefaessStruktur);

    options.LichtVonVorne = choices.LichtVonVorne;
    WriteFlag(file, SettingKey::LichtVonVorne, options.LichtVonVorne);

    options.Animation = choices.Animation;
    if (effects.animationApplied)
        effects.animationApplied(options.Animation);
    WriteFlag(file, SettingKey::Animation, options.Animation);

    if (choices.Nachkommastellen)
        options.Nachkommastellen = *choices.Nachkommastellen;
    WriteNumber(file, SettingKey::Nachkommastellen, options.Nachkommastellen);

    options.DeckelFlugTimer = choices.DeckelFlugTimer;
    WriteNumber(file, SettingKey::DeckelFlugTimer, options.DeckelFlugTimer);
    options.StechheberTauschTimer = choices.StechheberTauschTimer;
    WriteNumber(file, SettingKey::StechheberTauschTimer, options.StechheberTauschTimer);
    options.DeckelAufloesTimer = choices.DeckelAufloesTimer;
    WriteNumber(file, SettingKey::DeckelAufloesTimer, options.DeckelAufloesTimer);
}

void WriteParameters(IniFile& file, int automaticInterval, const ParameterTexts& texts) {
    WriteTimerAndParameters(file, automaticInterval, texts);
}

} // namespace lumtaris
