// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/full/SettingsFile.h"

#include "base/HomeFolder.h"

#include <QFile>
#include <QSettings>
#include <QVariant>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

namespace accords {

QString SettingsFile::defaultPath()
{
    // QSettings' own user path would end in ".ini" for the INI format, and Qt's home folder
    // is "/" without HOME.
    const std::optional<std::string> configHome = environmentVariable("XDG_CONFIG_HOME");
    const std::filesystem::path folder =
        (configHome && std::filesystem::path(*configHome).is_absolute() ? std::filesystem::path(*configHome)
                                                                          : userHomeFolder() / ".config")
        / "Vellarinde";
    const std::string bytes = folder.string();
    const QString text = QFile::decodeName(QByteArray::fromStdString(bytes));
    if (QFile::encodeName(text).toStdString() == bytes)
        return text + QStringLiteral("/Accords.conf");
    // A folder name Qt cannot spell (bytes that are no UTF-8) is reached through a handle on
    // the folder, open for the program's life, so that the file lands in that very folder.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const int handle = ::open(bytes.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (handle < 0)
        return text + QStringLiteral("/Accords.conf");
    return QStringLiteral("/proc/self/fd/%1/Accords.conf").arg(handle);
}

void SettingsFile::reportOnStandardError(const std::string &utf8Text)
{
    std::fprintf(stderr, "%s\n", utf8Text.c_str());
}

SettingsFile::SettingsFile(QString path, Reporter report) : m_path(std::move(path)), m_report(std::move(report)) {}

FullSettings SettingsFile::load() const
{
    const QSettings file(m_path, QSettings::IniFormat);
    const FullSettings settings = readFullSettings([&file](std::string_view key) -> std::optional<std::string> {
        const QVariant value = file.value(QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())));
        // The chord set written by hand without quotes (chordSet=2,7) reads as a list.
        if (key == FullSettingsKey::ChordSet && value.typeId() == QMetaType::QStringList)
            return value.toStringList().join(u',').remove(u' ').toStdString();
        // A hand-written value is text; a list ("6, 7") or a typed "@Variant(...)" is not ours.
        if (value.typeId() != QMetaType::QString)
            return std::nullopt;
        return value.toString().toStdString();
    });
    m_written.clear();
    for (const auto &[key, text] : fullSettingsTexts(settings))
        m_written.emplace(std::string(key), text);
    return settings;
}

bool SettingsFile::save(const FullSettings &settings)
{
    // Only the keys that changed since the last load or save: QSettings merges them into the
    // file as it is now, so another trainer's changes to other keys stay.
    QSettings file(m_path, QSettings::IniFormat);
    const auto texts = fullSettingsTexts(settings);
    for (const auto &[key, text] : texts) {
        const auto known = m_written.find(std::string(key));
        if (known == m_written.end() || known->second != text)
            file.setValue(QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())), QString::fromStdString(text));
    }
    if (!synced(file))
        return false;
    for (const auto &[key, text] : texts)
        m_written[std::string(key)] = text;
    return true;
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
