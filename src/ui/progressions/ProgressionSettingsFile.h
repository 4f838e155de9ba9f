// SPDX-License-Identifier: GPL-3.0-or-later
// The progression exercise's settings in the settings file (Accords.conf), under progressions/*.
#pragma once

#include "trainer/progression/ProgressionExercise.h"

#include <QString>

namespace accords {

// Nothing found in the file stops the exercise: each bad value falls back on its default.
class ProgressionSettingsFile {
public:
    explicit ProgressionSettingsFile(QString path) : m_path(std::move(path)) {}

    ProgressionSettings load() const;
    // Stores the four values, leaving the file's other keys as they are; false when the file
    // could not be written.
    bool save(const ProgressionSettings &settings) const;

    const QString &path() const { return m_path; }

private:
    QString m_path;
};

} // namespace accords
