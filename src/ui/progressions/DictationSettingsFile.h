// SPDX-License-Identifier: GPL-3.0-or-later
// The dictation's two settings in the settings file: progressions/answer ("degrees" or "dictation") and progressions/hearings (0, 3, 4 or 6).
#pragma once

#include <QString>

namespace accords {

struct DictationSettings {
    bool dictation = false; // the answer: a dictation rather than degrees and figures
    int hearingLimit = 4;   // 0 unlimited

    friend bool operator==(const DictationSettings &, const DictationSettings &) = default;
};

// A value the file does not hold, or holds wrong, falls back on its default.
class DictationSettingsFile {
public:
    explicit DictationSettingsFile(QString path) : m_path(std::move(path)) {}
    DictationSettings load() const;
    bool save(const DictationSettings &settings) const;

private:
    QString m_path;
};

} // namespace accords
