// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/HistoryRecovery.h"

#include "history/SqliteStatement.h"

#include <sqlite3.h>

#include <algorithm>
#include <optional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace accords {

namespace fs = std::filesystem;

namespace {

// The tables that the triggers on questions fill: rebuilt as the questions are copied.
constexpr const char *DerivedTables[] = {"type_totals", "confusion_totals", "right_reflection_totals",
                                         "first_right_reflection_totals", "first_right_median"};

// After this many row ids in a row that cannot be read, the gaps between probes double: a
// damaged inner page hides a long run of ids, and probing each of a million would take seconds.
constexpr std::int64_t SingleProbes = 1000;

struct ConnectionCloser {
    void operator()(sqlite3 *connection) const { sqlite3_close_v2(connection); }
};
using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

bool isDamage(int result)
{
    const int primary = result & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

Connection openReadOnly(const fs::path &file)
{
    sqlite3 *connection = nullptr;
    const int result = sqlite3_open_v2(file.c_str(), &connection, SQLITE_OPEN_READONLY, nullptr);
    Connection owned(connection);
    if (result != SQLITE_OK)
        return nullptr;
    sqlite3_extended_result_codes(connection, 1);
    return owned;
}

std::string sqlName(const std::string &name)
{
    std::string result = "\"";
    for (const char c : name)
        result += c == '"' ? std::string("\"\"") : std::string(1, c);
    return result + "\"";
}

std::vector<std::string> tableNames(sqlite3 *connection)
{
    std::vector<std::string> names;
    SqliteStatement query(connection, "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY rowid");
    while (query.step() == SQLITE_ROW)
        names.push_back(query.text(0));
    return names;
}

std::vector<std::string> columnNames(sqlite3 *connection, const std::string &table)
{
    std::vector<std::string> names;
    SqliteStatement query(connection, "SELECT name FROM pragma_table_info(?1)");
    query.bind(1, table);
    while (query.step() == SQLITE_ROW)
        names.push_back(query.text(0));
    return names;
}

bool hasRowIds(sqlite3 *connection, const std::string &table)
{
    SqliteStatement query(connection, "SELECT rowid FROM " + sqlName(table) + " LIMIT 0");
    return query.prepared();
}

// A raw prepared statement, finalized with its owner.
class Statement {
public:
    Statement(sqlite3 *connection, const std::string &sql)
    {
        if (sqlite3_prepare_v2(connection, sql.c_str(), -1, &m_statement, nullptr) != SQLITE_OK) {
            sqlite3_finalize(m_statement);
            m_statement = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    bool prepared() const { return m_statement != nullptr; }
    sqlite3_stmt *get() const { return m_statement; }
    // From the start again, with `id` bound to ?1.
    int stepFrom(std::int64_t id)
    {
        sqlite3_reset(m_statement);
        sqlite3_bind_int64(m_statement, 1, id);
        return sqlite3_step(m_statement);
    }

private:
    sqlite3_stmt *m_statement = nullptr;
};

// Copies the readable rows of one table, by row id where it has them.
class TableCopy {
public:
    TableCopy(sqlite3 *from, sqlite3 *to, const std::string &table, const std::vector<std::string> &columns,
              bool rowIds)
        : m_from(from), m_rowIds(rowIds), m_columns(static_cast<int>(columns.size())),
          m_insert(to, insertSql(table, columns, rowIds)),
          m_scan(from, selectSql(table, columns, rowIds) + (rowIds ? " WHERE rowid >= ?1 ORDER BY rowid" : "")),
          m_probe(from, selectSql(table, columns, rowIds) + " WHERE rowid = ?1"), m_table(table)
    {
    }

    // How many rows were copied.
    std::int64_t run()
    {
        if (!m_insert.prepared() || !m_scan.prepared())
            return 0;
        if (!m_rowIds) {
            // Without row ids nothing tells where to resume: what reads before the damage.
            scanFrom(0);
            return m_copied;
        }
        const std::int64_t highest = highestRowId();
        std::int64_t from = std::numeric_limits<std::int64_t>::min();
        for (;;) {
            const std::optional<std::int64_t> stopped = scanFrom(from);
            if (!stopped)
                return m_copied;
            const std::optional<std::int64_t> found = probeAfter(*stopped, highest);
            if (!found)
                return m_copied;
            from = *found + 1;
        }
    }

private:
    static std::string columnList(const std::vector<std::string> &columns)
    {
        std::string list;
        for (std::size_t i = 0; i < columns.size(); ++i)
            list += (i ? ", " : "") + sqlName(columns[i]);
        return list;
    }
    static std::string selectSql(const std::string &table, const std::vector<std::string> &columns, bool rowIds)
    {
        return "SELECT " + columnList(columns) + (rowIds ? ", rowid" : "") + " FROM " + sqlName(table);
    }
    static std::string insertSql(const std::string &table, const std::vector<std::string> &columns, bool rowIds)
    {
        std::string marks;
        for (std::size_t i = 0; i < columns.size() + (rowIds ? 1 : 0); ++i)
            marks += (i ? ", ?" : "?") + std::to_string(i + 1);
        return "INSERT OR IGNORE INTO " + sqlName(table) + " (" + columnList(columns) + (rowIds ? ", rowid" : "")
               + ") VALUES (" + marks + ")";
    }

    // The largest row id, read down the table's right edge; when that cannot be read, none
    // is known and probing stops on its own.
    std::int64_t highestRowId()
    {
        Statement query(m_from, "SELECT max(rowid) FROM " + sqlName(m_table));
        if (query.prepared() && sqlite3_step(query.get()) == SQLITE_ROW
            && sqlite3_column_type(query.get(), 0) != SQLITE_NULL)
            return sqlite3_column_int64(query.get(), 0);
        return std::numeric_limits<std::int64_t>::max();
    }

    // Copies the current row of `row`; its row id (0 without).
    std::int64_t copyRow(sqlite3_stmt *row)
    {
        sqlite3_stmt *insert = m_insert.get();
        sqlite3_reset(insert);
        for (int i = 0; i < m_columns + (m_rowIds ? 1 : 0); ++i)
            sqlite3_bind_value(insert, i + 1, sqlite3_column_value(row, i));
        if (sqlite3_step(insert) == SQLITE_DONE && sqlite3_changes(sqlite3_db_handle(insert)) > 0)
            ++m_copied;
        return m_rowIds ? sqlite3_column_int64(row, m_columns) : 0;
    }

    // Copies rows from row id `from` on: none when the table's end was reached, otherwise
    // the last row id copied before a row that could not be read (or from - 1).
    std::optional<std::int64_t> scanFrom(std::int64_t from)
    {
        std::int64_t last = from == std::numeric_limits<std::int64_t>::min() ? from : from - 1;
        int step = m_scan.stepFrom(from);
        for (; step == SQLITE_ROW; step = sqlite3_step(m_scan.get()))
            last = copyRow(m_scan.get());
        sqlite3_reset(m_scan.get());
        if (step == SQLITE_DONE || !m_rowIds)
            return std::nullopt;
        return last;
    }

    bool probe(std::int64_t id)
    {
        const bool found = m_probe.stepFrom(id) == SQLITE_ROW;
        if (found)
            copyRow(m_probe.get());
        sqlite3_reset(m_probe.get());
        return found;
    }

    // The first readable row id after `stopped`, copied, or none up to `highest`. The probes
    // go one id at a time, then further apart; a row found after a jump takes back the rows
    // just before it that read too (they share its page).
    std::optional<std::int64_t> probeAfter(std::int64_t stopped, std::int64_t highest)
    {
        std::int64_t gap = 1;
        std::int64_t misses = 0;
        std::int64_t previous = stopped;
        if (stopped == std::numeric_limits<std::int64_t>::min())
            previous = 0; // not even the first row read: the ids the program gives start at 1
        while (previous < highest && highest - previous >= gap) {
            const std::int64_t id = previous + gap;
            if (probe(id)) {
                for (std::int64_t back = id - 1; back > previous && probe(back); --back) {
                }
                return id;
            }
            previous = id;
            if (++misses >= SingleProbes) {
                if (gap >= (std::int64_t{1} << 40))
                    return std::nullopt;
                gap *= 2;
            }
        }
        return std::nullopt;
    }

    sqlite3 *m_from;
    bool m_rowIds;
    int m_columns;
    Statement m_insert;
    Statement m_scan;
    Statement m_probe;
    std::string m_table;
    std::int64_t m_copied = 0;
};

} // namespace

HistoryCheck checkHistoryFile(const fs::path &file, const std::atomic<bool> *stop)
{
    std::error_code error;
    if (!fs::exists(file, error))
        return HistoryCheck::Unknown;
    const Connection connection = openReadOnly(file);
    if (!connection)
        return HistoryCheck::Unknown;
    if (stop)
        sqlite3_progress_handler(
            connection.get(), 10000,
            [](void *flag) { return static_cast<const std::atomic<bool> *>(flag)->load() ? 1 : 0; },
            const_cast<std::atomic<bool> *>(stop));
    sqlite3_busy_timeout(connection.get(), 1000);
    Statement check(connection.get(), "PRAGMA quick_check");
    if (!check.prepared())
        return isDamage(sqlite3_extended_errcode(connection.get())) ? HistoryCheck::Damaged : HistoryCheck::Unknown;
    bool sound = true;
    int step;
    while ((step = sqlite3_step(check.get())) == SQLITE_ROW) {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(check.get(), 0));
        if (!text || std::string(text) != "ok")
            sound = false;
    }
    if (step != SQLITE_DONE)
        return isDamage(step) ? HistoryCheck::Damaged : HistoryCheck::Unknown;
    return sound ? HistoryCheck::Sound : HistoryCheck::Damaged;
}

HistoryFileCheck::HistoryFileCheck(fs::path file, std::function<void(HistoryCheck)> done)
{
    m_thread = std::thread([this, file = std::move(file), done = std::move(done)] {
        const HistoryCheck result = checkHistoryFile(file, &m_stop);
        if (!m_stop.load())
            done(result);
    });
}

HistoryFileCheck::~HistoryFileCheck()
{
    m_stop = true;
    m_thread.join();
}

RecoveredRows recoverHistoryRows(const fs::path &damaged, sqlite3 *target)
{
    RecoveredRows recovered;
    Connection source = openReadOnly(damaged);
    if (!source) {
        // A journal set aside with the file that cannot be read without its shared memory:
        // the file alone, as it stands.
        sqlite3 *connection = nullptr;
        const std::string uri = "file:" + damaged.string() + "?immutable=1";
        sqlite3_open_v2(uri.c_str(), &connection, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        source.reset(connection);
    }
    if (!source || !target)
        return recovered;
    const std::vector<std::string> sourceTables = tableNames(source.get());
    if (sqliteExecute(target, "BEGIN IMMEDIATE") != SQLITE_OK)
        return recovered;
    // The series before their questions, the questions before their presses: the order of
    // the schema, which makes the tables in that order.
    for (const std::string &table : tableNames(target)) {
        if (std::find(std::begin(DerivedTables), std::end(DerivedTables), table) != std::end(DerivedTables)
            || std::find(sourceTables.begin(), sourceTables.end(), table) == sourceTables.end())
            continue;
        const std::vector<std::string> wanted = columnNames(target, table);
        std::vector<std::string> columns;
        for (const std::string &column : columnNames(source.get(), table))
            if (std::find(wanted.begin(), wanted.end(), column) != wanted.end())
                columns.push_back(column);
        if (columns.empty())
            continue;
        const bool rowIds = hasRowIds(source.get(), table) && hasRowIds(target, table);
        const std::int64_t copied = TableCopy(source.get(), target, table, columns, rowIds).run();
        recovered.rows += copied;
        if (table == "questions")
            recovered.answers = copied;
    }
    if (sqliteExecute(target, "COMMIT") != SQLITE_OK) {
        sqliteExecute(target, "ROLLBACK");
        return {};
    }
    return recovered;
}

} // namespace accords
