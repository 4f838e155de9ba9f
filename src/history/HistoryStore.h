// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/HistoryRecords.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

struct sqlite3;

namespace accords {

class SqliteStatement;

// The history of answers: one SQLite file (WAL journal, schema version in PRAGMA
// user_version), owned through one connection. Nothing it does may stop the trainer: every
// failure leaves the store unavailable or the one write undone, and only the first failure
// is reported. Several programs may hold the same file; a write waits for another's at most
// BusyTimeoutMs.
class HistoryStore {
public:
    using Report = std::function<void(const std::string &failureText)>;
    static constexpr int BusyTimeoutMs = 200;

    // Opens `file`, creating its folder and the file when missing, and brings the schema up to
    // HistorySchemaVersion. A file that is no database or is damaged is renamed aside, with
    // its -wal and -shm companions, as "<file>.damaged-YYYYMMDD-HHMMSS" (nowUtcMs, UTC; "-2",
    // "-3"... when taken), and a new file is started. Never deletes nor overwrites a file.
    HistoryStore(std::filesystem::path file, std::int64_t nowUtcMs, Report report = reportOnStandardError);
    ~HistoryStore();
    HistoryStore(const HistoryStore &) = delete;
    HistoryStore &operator=(const HistoryStore &) = delete;

    bool available() const { return m_connection != nullptr; }
    // The first failure's text (UTF-8, French), as reported; empty when none happened.
    const std::string &failure() const { return m_failure; }
    const std::filesystem::path &file() const { return m_file; }
    // Where a damaged file was put aside at opening, if one was (reported apart from failures).
    const std::optional<std::filesystem::path> &movedAside() const { return m_movedAside; }

    // Writes the series (a new row when seriesId is 0, otherwise an update of that row) and
    // the question, when given, as one transaction. The series' id; none when nothing was
    // written (the failure is reported once).
    std::optional<std::int64_t> record(std::int64_t seriesId, const SeriesRecord &series,
                                       const QuestionRecord *question);

    // A number that changes whenever the file's content changed, through this connection or
    // another program's; 0 when unavailable. Cheap enough to be asked every second.
    std::int64_t changeStamp() const;

    // For the queries; null when unavailable.
    sqlite3 *connection() const { return m_connection; }
    // Reports a failure of `what` with the connection's error message (the first one only).
    void fail(const std::string &what);

    // ${XDG_DATA_HOME:-$HOME/.local/share}/accords/history.sqlite
    static std::filesystem::path defaultFile();
    // "accords : <text>" and a line feed on standard error.
    static void reportOnStandardError(const std::string &failureText);

private:
    int open();
    int migrate();
    void closeConnection();
    void moveAside(std::int64_t nowUtcMs);
    void failWith(const std::string &text);
    std::optional<std::int64_t> writeTransaction(std::int64_t seriesId, const SeriesRecord &series,
                                                 const QuestionRecord *question);

    std::filesystem::path m_file;
    Report m_report;
    sqlite3 *m_connection = nullptr;
    std::string m_failure;
    std::optional<std::filesystem::path> m_movedAside;
    std::unique_ptr<SqliteStatement> m_insertSeries;
    std::unique_ptr<SqliteStatement> m_updateSeries;
    std::unique_ptr<SqliteStatement> m_insertQuestion;
    std::unique_ptr<SqliteStatement> m_insertPress;
};

} // namespace accords
