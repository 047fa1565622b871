// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file's reader and writer on any bytes: no crash; what is read
// survives a write and a read-back; writing every key of kSettings keeps
// every other line of the file in its order, and the keys read back as written.
#include "fuzz/FuzzCheck.h"
#include "platform/IniFile.h"
#include "settings/SettingsTable.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

namespace {

QString Folded(QStringView text) {
    return text.trimmed().toString().normalized(QString::NormalizationForm_C).toCaseFolded();
}

// Lines that a write of `keys` may replace: any "name=value" line whose name
// could be one of them, in whichever section it stands.
bool MayBeWritten(const QString& line, const QStringList& keys) {
    const QStringView text = QStringView(line).trimmed();
    if (text.startsWith(u';') || text.startsWith(u'#'))
        return false;
    const auto equals = text.indexOf(u'=');
    if (equals < 0)
        return false;
    return keys.contains(Folded(text.first(equals)));
}

bool KeptInOrder(const QStringList& before, const QStringList& after, const QStringList& keys) {
    qsizetype at = 0;
    for (const QString& line : before) {
        if (MayBeWritten(line, keys))
            continue;
        while (at < after.size() && after[at] != line)
            ++at;
        if (at == after.size())
            return false;
        ++at;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    lumtaris::IniDocument document = lumtaris::IniDocument::Parse(bytes);
    const QStringList read = document.lines();

    FUZZ_CHECK(lumtaris::IniDocument::Parse(document.ToBytes()).lines() == read);

    QStringList keys;
    for (const lumtaris::SettingEntry& entry : lumtaris::kSettings) {
        const QString key =
            QString::fromUtf16(entry.fileName.data(), qsizetype(entry.fileName.size()));
        document.ReadInteger(QStringView(entry.section), key, entry.fallback);
        document.ReadBool(QStringView(entry.section), key, entry.fallback != 0);
        keys.append(Folded(key));
    }

    std::int32_t value = 0;
    for (const lumtaris::SettingEntry& entry : lumtaris::kSettings) {
        const QString key =
            QString::fromUtf16(entry.fileName.data(), qsizetype(entry.fileName.size()));
        document.SetValue(QStringView(entry.section), key, QString::number(value++));
    }
    const lumtaris::IniDocument reread = lumtaris::IniDocument::Parse(document.ToBytes());
    FUZZ_CHECK(reread.lines() == document.lines());
    FUZZ_CHECK(KeptInOrder(read, reread.lines(), keys));

    value = 0;
    for (const lumtaris::SettingEntry& entry : lumtaris::kSettings) {
        const QString key =
            QString::fromUtf16(entry.fileName.data(), qsizetype(entry.fileName.size()));
        FUZZ_CHECK(reread.Value(QStringView(entry.section), key) == QString::number(value));
        FUZZ_CHECK(reread.ReadInteger(QStringView(entry.section), key, -1) == value);
        ++value;
    }
    return 0;
}
