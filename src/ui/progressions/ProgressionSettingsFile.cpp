// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/progressions/ProgressionSettingsFile.h"

#include "trainer/progression/ProgressionSettingsText.h"

#include <QSettings>
#include <QVariant>

namespace accords {

namespace {

// Moves the settings between an INI file and the program as plain texts under string keys: load()
// gives the parser a lookup that it calls key by key, and save() writes back the pairs made from
// the settings. Both open the file afresh.
QString keyText(std::string_view key)
{
    return QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size()));
}

} // namespace

ProgressionSettings ProgressionSettingsFile::load() const
{
    const QSettings file(m_path, QSettings::IniFormat);
    return readProgressionSettings([&file](std::string_view key) -> std::optional<std::string> {
        const QVariant value = file.value(keyText(key));
        // A missing key gives an invalid variant, and an unquoted value with commas gives a string
        // list; both count as absent.
        if (value.typeId() != QMetaType::QString)
            return std::nullopt;
        return value.toString().toStdString();
    });
}

bool ProgressionSettingsFile::save(const ProgressionSettings &settings) const
{
    QSettings file(m_path, QSettings::IniFormat);
    for (const auto &[key, text] : progressionSettingsTexts(settings))
        file.setValue(keyText(key), QString::fromStdString(text));
    // setValue() only changes memory; the write must happen before status() can tell of it.
    file.sync();
    return file.status() != QSettings::AccessError;
}

} // namespace accords
