// SPDX-License-Identifier: GPL-3.0-or-later
// A history file checked for damage, and the readable rows of a damaged one taken back.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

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

// Rows of one table that could not be read: how many where the file tells (an index of the
// table counted, or the presses its questions say they had), or none when it does not.
struct UnreadableRows {
    std::string table;
    std::optional<std::int64_t> rows;

    friend bool operator==(const UnreadableRows &, const UnreadableRows &) = default;
};

struct RecoveredRows {
    std::int64_t rows = 0;    // every row taken back, all tables together
    std::int64_t answers = 0; // of which the trainer's questions
    std::vector<UnreadableRows> unreadable; // the tables where damage was met, in the schema's order
    bool written = false;                   // the copy's transaction committed
};

// What could not be read, in French: "12 appuis illisibles, 1 réponse illisible",
// "des mémoires de cases illisibles" where the number is unknown; empty when nothing.
std::string unreadableRowsText(const RecoveredRows &recovered);

// Copies every row still readable in the damaged file `damaged` (opened read-only, never
// changed) into the tables of the same name of `target`, whose schema is current, and counts
// what could not be read. Columns are matched by name, row ids kept. Each table is read in
// the order of its key (its row id, or its primary key for a table without row ids): past a
// page that cannot be read, the first key that reads again is sought, then the rows between
// are read back from there towards the damage. The totals that triggers keep are rebuilt by
// those triggers, not copied. One transaction on `target`; `tableCopied`, when given, is
// called after each table (a seam for tests).
RecoveredRows recoverHistoryRows(const std::filesystem::path &damaged, sqlite3 *target,
                                 const std::function<void()> &tableCopied = {});

} // namespace accords
