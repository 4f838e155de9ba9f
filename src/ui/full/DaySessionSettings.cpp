// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/full/DaySessionSettings.h"

#include <QSettings>
#include <QVariant>

namespace accords {

namespace {

// Reads whole-number settings from an INI file and mends the file as it goes. Each loader opens
// the path, passes a key with its range and default to readOrDefault, and syncs before returning.
int readOrDefault(QSettings &file, const char *key, int lowest, int highest, int fallback)
{
    const QVariant value = file.value(QString::fromLatin1(key));
    // A hand-written "6, 7" is read as a list, not text, so number stays false and the default
    // applies.
    bool number = false;
    // Digits only, whatever the locale: QString::toInt reads the C locale's form.
    const int read = value.typeId() == QMetaType::QString ? value.toString().trimmed().toInt(&number) : 0;
    // Both ends count, and nothing is clamped: for progressions (0 to 20, default 3), "20" is kept
    // but "21" becomes 3.
    if (number && read >= lowest && read <= highest)
        return read;
    file.setValue(QString::fromLatin1(key), QString::number(fallback));
    return fallback;
}

} // namespace

DayPlanSettings loadDaySessionSettings(const QString &settingsPath)
{
    QSettings file(settingsPath, QSettings::IniFormat);
    const DayPlanSettings defaults;
    DayPlanSettings settings;
    settings.questionsPerSession =
        readOrDefault(file, DaySessionKey::QuestionsPerSession, 1, 200, defaults.questionsPerSession);
    settings.newCellsPerDay = readOrDefault(file, DaySessionKey::NewCellsPerDay, 0, MemoryCellCount,
                                            defaults.newCellsPerDay);
    file.sync();
    return settings;
}

int loadProgressionsPerSession(const QString &settingsPath)
{
    QSettings file(settingsPath, QSettings::IniFormat);
    const int count =
        readOrDefault(file, DaySessionKey::ProgressionsPerSession, 0, 20, DefaultProgressionsPerSession);
    file.sync();
    return count;
}

} // namespace accords
