// SPDX-License-Identifier: GPL-3.0-or-later
// The repair of a damaged history: its readable rows copied into a new file that takes the
// history's place only when complete, off the window's thread, and taken up again at the next
// opening when a kill stopped it.
#pragma once

#include "history/HistoryRecovery.h"

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace accords {

// Where a repair stands, for a test's seam: before the copy, after each table copied, the
// copy complete (not yet in place), the new file in place (its marker not yet removed).
enum class RepairStep { Started, TableCopied, Copied, InPlace };
using RepairHook = std::function<void(RepairStep)>;

struct RepairOutcome {
    bool copied = false;  // the new file is complete (at repairTemporaryFile until in place)
    bool inPlace = false; // it is the history now
    RecoveredRows recovered;
    std::string failure; // French, when not in place
};

// The new file being made: "<file>.repair" (made without a journal: a kill leaves it to be
// made again).
std::filesystem::path repairTemporaryFile(const std::filesystem::path &file);
// The repair's marker, "<file>.repair-from": the name of the damaged file set aside, written
// before it is set aside, removed once the new file is in place.
std::filesystem::path repairMarkerFile(const std::filesystem::path &file);

// Writes the marker naming `aside` (in file's folder), durably; false when it cannot be.
bool markRepair(const std::filesystem::path &file, const std::filesystem::path &aside);

// At opening, before the history is opened: the damaged file of a repair that a kill or a
// failure stopped (its marker there, the file it names there, no history at `file`), to be
// repaired again from the start. A marker that no longer applies (the damaged file never set
// aside, or the new one already in place) is removed.
std::optional<std::filesystem::path> unfinishedRepair(const std::filesystem::path &file);

// Makes the history `file` from the readable rows of `damaged`: a new file with the current
// schema at repairTemporaryFile(file), the rows copied in one transaction, flushed, renamed to
// `file` (never replacing one) and the marker removed. A file of an earlier attempt there is
// started again. One repair of a history at a time, across programs (an advisory lock on
// "<file>.repair-lock"): one that finds the history in place once it has the lock copies
// nothing.
RepairOutcome repairHistory(const std::filesystem::path &damaged, const std::filesystem::path &file,
                            const RepairHook &hook = {});

// A copied repair put in place again (after its rename failed): true when it now is.
bool putRepairInPlace(const std::filesystem::path &file, std::string *failure = nullptr);

// repairHistory on a thread of its own. Destroying it waits for the thread.
class HistoryRepair {
public:
    HistoryRepair(std::filesystem::path damaged, std::filesystem::path file, RepairHook hook = {});
    ~HistoryRepair();
    HistoryRepair(const HistoryRepair &) = delete;
    HistoryRepair &operator=(const HistoryRepair &) = delete;

    bool done() const;
    // Waits for the end; the outcome.
    const RepairOutcome &wait();
    // `finished` is called once, on the repair's thread at its end, or now when it has ended.
    void whenDone(std::function<void()> finished);

private:
    mutable std::mutex m_mutex;
    bool m_done = false;
    std::function<void()> m_finished;
    RepairOutcome m_outcome;
    std::thread m_thread;
};

} // namespace accords
