// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/HistoryRecords.h"
#include "history/HistoryRecovery.h"
#include "history/HistoryRepair.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

struct sqlite3;

namespace accords {

class CellMemoryWriter;
class SlownessJudge;
class SqliteStatement;

// The history of answers: one SQLite file (WAL journal, schema version in PRAGMA
// user_version), owned through one connection. Nothing it does may stop the trainer: a write
// that cannot be made yet (another program holds the lock, the disk is full) is kept, in
// order, and made with the next write that succeeds, and once more at exit with a longer
// wait; damage found on any statement puts the file aside and a new one takes the kept
// writes. Only the first failure is reported (a write delayed and written again is said
// each time, with a line when writing resumes), and what is still kept at exit. Several
// programs may hold the same file; a write waits for another's at most BusyTimeoutMs.
//
// A damaged file's repair (its readable rows copied into a new file, HistoryRepair) runs on a
// thread of its own: meanwhile the store has no connection, nothing reads, and the answers
// recorded are kept; the new file is taken, and the kept answers written into it, by the
// first record, changeStamp or settleRepair on the owner's thread after the repair ended.
class HistoryStore {
public:
    using Report = std::function<void(const std::string &failureText)>;
    static constexpr int BusyTimeoutMs = 200;
    static constexpr int ExitBusyTimeoutMs = 5000;

    // Opens `file`, creating its folder and the file when missing, and brings the schema up to
    // HistorySchemaVersion. A file that is no database or is damaged is renamed aside, with
    // its -wal and -shm companions, as "<file>.damaged-YYYYMMDD-HHMMSS" (nowUtcMs, UTC; "-2",
    // "-3"... when taken), and a new file is started with the rows that could still be read
    // (recovered()), off this thread. A repair found unfinished (repairMarkerFile) starts
    // again from the damaged file. Never deletes nor overwrites a file of the history's.
    // `repairHook`: a seam for tests, called on the repair's thread at each of its steps.
    HistoryStore(std::filesystem::path file, std::int64_t nowUtcMs, Report report = reportOnStandardError,
                 RepairHook repairHook = {});
    ~HistoryStore();
    HistoryStore(const HistoryStore &) = delete;
    HistoryStore &operator=(const HistoryStore &) = delete;

    bool available() const { return m_connection != nullptr; }
    // The first failure's text (UTF-8, French), as reported; empty when none happened.
    const std::string &failure() const { return m_failure; }
    const std::filesystem::path &file() const { return m_file; }
    // Where a damaged file was put aside, at opening or since, if one was (reported apart
    // from failures).
    const std::optional<std::filesystem::path> &movedAside() const { return m_movedAside; }

    // Writes the series (a new one when seriesKey is 0, otherwise the series of that key)
    // and the question, when given, as one transaction, after the writes still kept. The
    // series' key, to pass back for its next write (the store's own number, not the row id);
    // none when the store is unavailable and nothing is kept.
    std::optional<std::int64_t> record(std::int64_t seriesKey, const SeriesRecord &series,
                                       const QuestionRecord *question);
    // Writes kept for later, and how many answers (questions) they hold.
    std::size_t pendingWrites() const { return m_pending.size(); }
    std::size_t pendingAnswers() const;
    // At exit: one more attempt at the kept writes with a wait of exitBusyTimeoutMs; what is
    // still kept is reported once with its number of answers. The destructor calls it.
    void finish();
    // The waits in milliseconds (tests shorten them).
    void setBusyTimeouts(int busyMs, int exitBusyMs);

    // The rows taken back from the damaged file last put aside (see recoverHistoryRows), when
    // one was and its repair ended.
    const std::optional<RecoveredRows> &recovered() const { return m_recovered; }
    // A repair under way, or made and not yet in place: answers recorded are kept meanwhile.
    bool repairing() const { return m_repair != nullptr || m_repairWaiting; }
    // On the owner's thread: the repair's new file taken once the repair ended (its rows
    // said, the kept answers written into it); whether it was.
    bool settleRepair();
    // Waits for the repair under way, then settles it (at exit, and for tests).
    void waitForRepair();
    // `finished` is called on the repair's thread each time a repair ends (to ask the
    // owner's thread for settleRepair); at once when one has ended and is not yet settled.
    void whenRepairEnds(std::function<void()> finished);
    // Damage found by a check of the whole file (HistoryFileCheck): the file is put aside at
    // once, its readable rows taken into a new one, with the writes kept.
    void damageFound();

    // A number that changes whenever the file's content changed, through this connection or
    // another program's; 0 when unavailable. Cheap enough to be asked every second; settles
    // a repair that ended.
    std::int64_t changeStamp();

    // For the queries; null when unavailable, and while a repair runs.
    sqlite3 *connection() const { return m_connection; }
    // Reports a failure of `what` with the connection's error message (the first one only).
    // Damage is not reported: it is remembered, for setAsideIfDamaged.
    void fail(const std::string &what);
    // A write of `what` that could not be made yet and that its caller makes again later
    // (`kept`: what is kept, "la dictée est gardée pour la suivante"): said as delayed,
    // once until a write goes through. Damage is remembered as by fail.
    void delay(const std::string &what, const std::string &kept);
    // A write went through: after a delay, a line says that writing resumed.
    void written();
    // After damage seen by a read: the file is put aside (as at opening) and a new one
    // started, with the writes kept. Whether damage had been seen.
    bool setAsideIfDamaged();

    // ${XDG_DATA_HOME:-$HOME/.local/share}/accords/history.sqlite
    static std::filesystem::path defaultFile();
    // "accords : <text>" and a line feed on standard error.
    static void reportOnStandardError(const std::string &failureText);

private:
    struct PendingWrite {
        std::int64_t seriesKey = 0;
        SeriesRecord series;
        std::optional<QuestionRecord> question;
    };

    int open();
    int migrate();
    int migrateSteps();
    void closeConnection();
    // The file put aside (its repair marked first); false when it could not be.
    bool moveAside(std::int64_t nowUtcMs);
    void startRepair();
    // The repaired file opened: its rows said, the series being written kept where their rows
    // came back, the kept writes written.
    void adoptRepair(const RepairOutcome &outcome);
    // The history opened after its repair, the series' rows checked, the kept writes written;
    // false when it cannot be opened yet (tried again by the next record).
    bool openAgain();
    // Damage seen on a statement: the file aside and its repair started; false when it failed.
    bool replaceDamaged();
    // Why the last statement failed; null for damage, which is remembered instead.
    const char *writeFailure();
    void delayedWrite(const std::string &text);
    void failWith(const std::string &text);
    // Writes every kept write in one transaction; true when none is left.
    bool flush();
    bool writeTransaction(const PendingWrite &write, std::map<std::int64_t, std::int64_t> &rows);

    int m_busyTimeoutMs = BusyTimeoutMs;
    int m_exitBusyTimeoutMs = ExitBusyTimeoutMs;
    std::int64_t m_nextSeriesKey = 1;
    std::map<std::int64_t, std::int64_t> m_rows; // series key -> row id in the open file
    std::deque<PendingWrite> m_pending;
    bool m_damageSeen = false;
    bool m_delayed = false; // a write delayed was said, no write went through since

    RepairHook m_repairHook;
    std::function<void()> m_repairEnds;
    std::unique_ptr<HistoryRepair> m_repair;
    bool m_repairWaiting = false; // copied, not in place (the rename failed)
    bool m_openAgain = false;     // in place, not yet opened
    RepairOutcome m_waitingOutcome;

    std::filesystem::path m_file;
    Report m_report;
    sqlite3 *m_connection = nullptr;
    std::string m_failure;
    std::optional<std::filesystem::path> m_movedAside;
    std::optional<RecoveredRows> m_recovered;
    std::unique_ptr<SqliteStatement> m_insertSeries;
    std::unique_ptr<SqliteStatement> m_updateSeries;
    std::unique_ptr<SqliteStatement> m_insertQuestion;
    std::unique_ptr<SqliteStatement> m_insertPress;
    std::unique_ptr<SlownessJudge> m_slowness;
    std::unique_ptr<CellMemoryWriter> m_cellMemory;
};

} // namespace accords
