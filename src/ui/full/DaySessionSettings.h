// SPDX-License-Identifier: GPL-3.0-or-later
// The day session's settings in the full trainer's settings file (Accords.conf):
// "Questions par séance" (questionsPerSession, 1 .. 200, default 40), "Nouveaux accords par
// jour" (newCellsPerDay, 0 .. 40, default 3) and "Enchaînements par séance"
// (progressionsPerSession, 0 .. 20, default 3). A missing or bad value reads as its default
// and is written back as such, so that the file shows every key.
#pragma once

#include "review/DayPlan.h"

#include <QString>

namespace accords {

namespace DaySessionKey {
inline constexpr const char *QuestionsPerSession = "questionsPerSession";
inline constexpr const char *NewCellsPerDay = "newCellsPerDay";
inline constexpr const char *ProgressionsPerSession = "progressionsPerSession";
} // namespace DaySessionKey

DayPlanSettings loadDaySessionSettings(const QString &settingsPath);

inline constexpr int DefaultProgressionsPerSession = 3;
int loadProgressionsPerSession(const QString &settingsPath);

} // namespace accords
