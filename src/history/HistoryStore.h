// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/HistoryRecords.h"
#include "history/HistoryRecovery.h"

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
// writes. Only the first failure is reported, and what is still kept at exit. Several
// programs may hold the same file; a write waits for another's at most BusyTimeoutMs.
class HistoryStore {
public:
    using Report = std::function<void(const std::string &failureText)>;
    static constexpr int BusyTimeoutMs = 200;
    static constexpr int ExitBusyTimeoutMs = 5000;

    // Opens `file`, creating its folder and the file when missing, and brings the schema up to
    // HistorySchemaVersion. A file that is no database or is damaged is renamed aside, with
    // its -wal and -shm companions, as "<file>.damaged-YYYYMMDD-HHMMSS" (nowUtcMs, UTC; "-2",
    // "-3"... when taken), and a new file is started with the rows that could still be read
    // (recovered()). Never deletes nor overwrites a file.
    HistoryStore(std::filesystem::path file, std::int64_t nowUtcMs, Report report = reportOnStandardError);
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
    // one was.
    const std::optional<RecoveredRows> &recovered() const { return m_recovered; }
    // Damage found by a check of the whole file (HistoryFileCheck): the file is put aside at
    // once, its readable rows taken into a new one, with the writes kept.
    void damageFound();

    // A number that changes whenever the file's content changed, through this connection or
    // another program's; 0 when unavailable. Cheap enough to be asked every second.
    std::int64_t changeStamp() const;

    // For the queries; null when unavailable.
    sqlite3 *connection() const { return m_connection; }
    // Reports a failure of `what` with the connection's error message (the first one only).
    // Damage is not reported: it is remembered, for setAsideIfDamaged.
    void fail(const std::string &what);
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
    void moveAside(std::int64_t nowUtcMs);
    // After a new file opened in place of the one put aside: its readable rows copied in,
    // and the series being written kept where their rows came back.
    void recoverMovedAside();
    // Damage seen on a statement: the file aside and a new one open; false when it failed.
    bool replaceDamaged();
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
