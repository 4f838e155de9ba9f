// SPDX-License-Identifier: GPL-3.0-or-later
// A history file checked for damage, and the readable rows of a damaged one taken back.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <thread>

struct sqlite3;

namespace accords {

enum class HistoryCheck {
    Sound,   // PRAGMA quick_check found nothing wrong (an empty file is sound)
    Damaged, // it found damage, or the file is no database
    Unknown, // it could not run (the file is missing or locked, the check was stopped)
};

// PRAGMA quick_check on `file` through a read-only connection of its own; `stop`, when given
// and set from another thread, ends the check early (Unknown). About a second at a million
// answers: run it off the window's thread.
HistoryCheck checkHistoryFile(const std::filesystem::path &file, const std::atomic<bool> *stop = nullptr);

// Runs checkHistoryFile on a thread of its own and hands its result to `done` on that thread.
// Destroying it stops the check and waits for the thread.
class HistoryFileCheck {
public:
    HistoryFileCheck(std::filesystem::path file, std::function<void(HistoryCheck)> done);
    ~HistoryFileCheck();
    HistoryFileCheck(const HistoryFileCheck &) = delete;
    HistoryFileCheck &operator=(const HistoryFileCheck &) = delete;

private:
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

struct RecoveredRows {
    std::int64_t rows = 0;    // every row taken back, all tables together
    std::int64_t answers = 0; // of which the trainer's questions
};

// Copies every row still readable in the damaged file `damaged` (opened read-only, never
// changed) into the tables of the same name of `target`, whose schema is current: row ids
// kept, columns matched by name, a row that cannot be read skipped and the reading resumed
// after it. The totals that triggers keep are rebuilt by those triggers, not copied. One
// transaction on `target`.
RecoveredRows recoverHistoryRows(const std::filesystem::path &damaged, sqlite3 *target);

} // namespace accords
