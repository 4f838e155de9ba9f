// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/progressions/DictationSettingsFile.h"

#include "trainer/dictation/DictationHearings.h"

#include <QSettings>

#include <algorithm>

namespace accords {

namespace {
const QString AnswerKey = QStringLiteral("progressions/answer");
const QString HearingsKey = QStringLiteral("progressions/hearings");
} // namespace

DictationSettings DictationSettingsFile::load() const
{
    const QSettings file(m_path, QSettings::IniFormat);
    DictationSettings settings;
    // A missing key reads as an empty string, so anything but the exact word "dictation" selects
    // degrees.
    settings.dictation = file.value(AnswerKey).toString() == QStringLiteral("dictation");
    bool number = false;
    // Absent or non-numeric text converts to 0, which would mean unlimited hearings; the flag
    // tells that from a stored "0".
    const int limit = file.value(HearingsKey).toString().toInt(&number);
    // A number outside the list, such as 5, leaves the default of 4.
    if (number && std::find(HearingLimits.begin(), HearingLimits.end(), limit) != HearingLimits.end())
        settings.hearingLimit = limit;
    return settings;
}

bool DictationSettingsFile::save(const DictationSettings &settings) const
{
    QSettings file(m_path, QSettings::IniFormat);
    file.setValue(AnswerKey, settings.dictation ? QStringLiteral("dictation") : QStringLiteral("degrees"));
    file.setValue(HearingsKey, QString::number(settings.hearingLimit));
    // Writes now: otherwise the destructor would write after the status had been read.
    file.sync();
    return file.status() != QSettings::AccessError;
}

} // namespace accords
