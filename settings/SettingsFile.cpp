// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/SettingsFile.h"

#include "platform/DisplayScale.h"
#include "platform/MessageBox.h"
#include "platform/PlatformError.h"
#include "texts/Catalog.h"
#include "texts/desktop/DesktopText.h"

#include <QDir>
#include <QLocale>
#include <QSettings>

#include <functional>

namespace lumtaris {
std::int32_t SanitizedSetting(SettingKey key, std::int32_t value) {
    const SettingEntry& entry = Setting(key);
    return entry.range.contains(value) ? value : entry.fallback;
}

QString SettingsFilePath() {
    // As the XDG rules say: a relative XDG_CONFIG_HOME is ignored, and
    // without HOME there is no folder of the user's at all (Qt would fall
    // back to the root folder).
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    QString folder;
    if (!config.isEmpty() && QDir::isAbsolutePath(config)) {
        folder = config;
    } else {
        const QString home = qEnvironmentVariable("HOME");
        if (home.isEmpty() || !QDir::isAbsolutePath(home))
            return {};
        folder = home + QStringLiteral("/.config");
    }
    return QDir::cleanPath(folder + QStringLiteral("/Lumtaris.ini"));
}

void KeepQtStateWithSettings() {
    if (!SettingsFilePath().isEmpty())
        return;
    // A folder below a device that is no folder can never be made, also not
    // by root: each of Qt's writes then fails, silently, and nothing is
    // written anywhere.
    const QString nowhere = QStringLiteral("/dev/null/lumtaris");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, nowhere);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, nowhere);
}

QString SettingsInMemoryMessage() {
    return DesktopText("settings.in-memory");
}

namespace {

// A Boolean as 1 or 0, a number within the key's range or its default.
std::int32_t ReadSetting(const IniDocument& file, const SettingEntry& entry) {
    const std::int32_t value =
        file.ReadInteger(QStringView(entry.section), QStringView(entry.fileName), entry.fallback);
    return entry.boolean() ? std::int32_t{value != 0} : SanitizedSetting(entry.key, value);
}

} // namespace

StartupSettings ReadSettings(const QString& filePath) {
    const IniDocument file = IniFile(filePath).Load();
    const auto read = [&file](SettingKey key) { return ReadSetting(file, Setting(key)); };

    StartupSettings result;
    result.interval.position = read(SettingKey::Timer);
    result.RS1 = read(SettingKey::RS1);
    result.RS2 = read(SettingKey::RS2);
    result.V1 = read(SettingKey::V1);
    result.V2 = read(SettingKey::V2);

    ProgramOptions& options = result.options;
    for (const SettingEntry& entry : kSettings) {
        if (entry.flag)
            options.*entry.flag = ReadSetting(file, entry) != 0;
        else if (entry.number)
            options.*entry.number = ReadSetting(file, entry);
    }
    if (options.Animation) {
        result.interval.lowerBound = interval_rules::kLowestAnimated;
        const int timer = read(SettingKey::Timer);
        result.interval.position =
            timer > interval_rules::kAtStartAnimated ? timer : interval_rules::kAtStartAnimated;
    } else {
        result.interval.lowerBound = interval_rules::kLowest;
    }
    return result;
}

void SayOnceSettingsInMemory(QWidget* parent) {
    static bool said = false;
    if (said)
        return;
    said = true;
    ShowInformation(parent, SettingsInMemoryMessage());
}

namespace {

// "Timer" and the four parameters as they go into the file, the texts
// converted in the keys' order, so that the first text that is not a whole
// number is the one reported.
struct ParameterValues {
    std::int32_t timer, RS1, RS2, V1, V2;
};

ParameterValues ConvertParameters(int automaticInterval, const ParameterTexts& texts) {
    ParameterValues values{automaticInterval, 0, 0, 0, 0};
    values.RS1 = StrToInt(texts.RS1);
    values.RS2 = StrToInt(texts.RS2);
    values.V1 = StrToInt(texts.V1);
    values.V2 = StrToInt(texts.V2);
    return values;
}

void SetNumber(IniDocument& doc, const SettingEntry& entry, std::int32_t value) {
    doc.SetValue(QStringView(entry.section), QStringView(entry.fileName), QString::number(value));
}

void SetNumber(IniDocument& doc, SettingKey key, std::int32_t value) {
    SetNumber(doc, Setting(key), value);
}

std::int32_t OptionValue(const ProgramOptions& options, const SettingEntry& entry) {
    return entry.flag ? std::int32_t{options.*entry.flag} : options.*entry.number;
}

void SetParameters(IniDocument& doc, const ParameterValues& values) {
    SetNumber(doc, SettingKey::Timer, values.timer);
    SetNumber(doc, SettingKey::RS1, values.RS1);
    SetNumber(doc, SettingKey::RS2, values.RS2);
    SetNumber(doc, SettingKey::V1, values.V1);
    SetNumber(doc, SettingKey::V2, values.V2);
}

// The whole operation is one update of the file; with no file to keep
// them in, the settings stay in memory only.
void UpdateFile(IniFile& file, const std::function<void(IniDocument&)>& change) {
    if (file.path().isEmpty())
        return;
    file.Update(change);
}

} // namespace

void WriteSettings(IniFile& file, int automaticInterval, const ParameterTexts& texts,
                   const OptionChoices& choices, ProgramOptions& options,
                   const WriteSettingsEffects& effects) {
    const ParameterValues parameters = ConvertParameters(automaticInterval, texts);
    UpdateFile(file, [&](IniDocument& doc) {
        SetParameters(doc, parameters);
        for (const SettingEntry& entry : kSettings)
            if (entry.option())
                SetNumber(doc, entry, OptionValue(choices, entry));
    });

    // Taken over only once the file holds them: a refused write changes
    // nothing, in the file or in memory.
    for (const SettingEntry& entry : kSettings) {
        if (entry.flag)
            options.*entry.flag = choices.*entry.flag;
        else if (entry.number)
            options.*entry.number = choices.*entry.number;
        if (entry.key == SettingKey::GefaessStruktur && effects.gefaessStrukturApplied)
            effects.gefaessStrukturApplied(options.GefaessStruktur);
        if (entry.key == SettingKey::Animation && effects.animationApplied)
            effects.animationApplied(options.Animation);
    }
}

void WriteParameters(IniFile& file, int automaticInterval, const ParameterTexts& texts) {
    const ParameterValues parameters = ConvertParameters(automaticInterval, texts);
    UpdateFile(file, [&](IniDocument& doc) { SetParameters(doc, parameters); });
}

std::int32_t ReadDisplayScale(const QString& filePath) {
    const SettingEntry& entry = Setting(SettingKey::Vergroesserung);
    const std::int32_t value = IniFile(filePath).ReadInteger(
        QStringView(entry.section), QStringView(entry.fileName), entry.fallback);
    return ScaleChoice(SanitizedSetting(SettingKey::Vergroesserung, value));
}

void WriteDisplayScale(IniFile& file, std::int32_t percent) {
    UpdateFile(
        file, [percent](IniDocument& doc) { SetNumber(doc, SettingKey::Vergroesserung, percent); });
}

std::string_view LanguageCode(std::int32_t choice, const QString& systemLocaleName) {
    switch (choice) {
    case kLanguageEnglish:
        return "en";
    case kLanguageGerman:
        return "de";
    default:
        return systemLocaleName.startsWith(QStringLiteral("en")) ? "en" : "de";
    }
}

void ChooseProgramLanguage(const QString& filePath) {
    const SettingEntry& entry = Setting(SettingKey::Sprache);
    const std::int32_t choice = IniFile(filePath).ReadInteger(
        QStringView(entry.section), QStringView(entry.fileName), entry.fallback);
    texts::SetLanguage(
        LanguageCode(SanitizedSetting(SettingKey::Sprache, choice), QLocale::system().name()));
}

} // namespace lumtaris
