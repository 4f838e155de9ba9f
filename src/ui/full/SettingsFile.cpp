// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/full/SettingsFile.h"

#include <QSettings>
#include <QStandardPaths>
#include <QVariant>

#include <cstdio>

namespace accords {

QString SettingsFile::defaultPath()
{
    // QSettings' own user path would end in ".ini" for the INI format.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Vellarinde/Accords.conf");
}

void SettingsFile::reportOnStandardError(const std::string &utf8Text)
{
    std::fprintf(stderr, "%s\n", utf8Text.c_str());
}

SettingsFile::SettingsFile(QString path, Reporter report) : m_path(std::move(path)), m_report(std::move(report)) {}

FullSettings SettingsFile::load() const
{
    const QSettings file(m_path, QSettings::IniFormat);
    return readFullSettings([&file](std::string_view key) -> std::optional<std::string> {
        const QVariant value = file.value(QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())));
        // A hand-written value is text; a list ("6, 7") or a typed "@Variant(...)" is not ours.
        if (value.typeId() != QMetaType::QString)
            return std::nullopt;
        return value.toString().toStdString();
    });
}

bool SettingsFile::save(const FullSettings &settings)
{
    QSettings file(m_path, QSettings::IniFormat);
    for (const auto &[key, text] : fullSettingsTexts(settings))
        file.setValue(QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())), QString::fromStdString(text));
    return synced(file);
}

std::string SettingsFile::midiInput() const
{
    const QSettings file(m_path, QSettings::IniFormat);
    const QVariant value = file.value(QStringLiteral("midiInput"));
    return value.typeId() == QMetaType::QString ? value.toString().toStdString() : std::string();
}

bool SettingsFile::saveMidiInput(const std::string &name)
{
    QSettings file(m_path, QSettings::IniFormat);
    file.setValue(QStringLiteral("midiInput"), QString::fromStdString(name));
    return synced(file);
}

bool SettingsFile::synced(QSettings &file)
{
    file.sync();
    if (file.status() != QSettings::AccessError)
        return true;
    if (!m_reported) {
        m_reported = true;
        m_report("accords : les réglages ne peuvent pas être enregistrés dans " + m_path.toStdString());
    }
    return false;
}

} // namespace accords
