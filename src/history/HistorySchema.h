// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>

struct sqlite3;

namespace accords {

// The history database's layout, kept in PRAGMA user_version. Version 0 is an empty file;
// migration step i brings version i to version i + 1 and runs in one transaction.
inline constexpr int HistorySchemaVersion = 13;

// The SQL of each step, in order: historyMigrationSteps()[i] brings version i to i + 1.
std::span<const char *const> historyMigrationSteps();

// What a step does beyond its SQL, in the same transaction, after it: an SQLite result code.
using HistoryMigrationPass = int (*)(sqlite3 *connection);
// historyMigrationPasses()[i] runs after historyMigrationSteps()[i]; null when none.
std::span<const HistoryMigrationPass> historyMigrationPasses();

} // namespace accords
