// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/HistoryRecovery.h"

#include "history/SqliteStatement.h"
#include "theory/progression/ProgressionFormulas.h"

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

// The tables that the triggers on questions fill: rebuilt as the questions are copied (the
// cells' confusions among them: copying them too would keep counts of questions lost).
constexpr const char *DerivedTables[] = {"type_totals", "confusion_totals", "right_reflection_totals",
                                         "first_right_reflection_totals", "first_right_median",
                                         "cell_confusions"};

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

// The columns of a table without row ids' primary key, in the key's order, and whether the
// first holds integers (declared so).
struct PrimaryKey {
    std::vector<std::string> columns;
    bool integerFirst = false;
};

PrimaryKey primaryKey(sqlite3 *connection, const std::string &table)
{
    PrimaryKey key;
    SqliteStatement query(connection, "SELECT name, upper(type) FROM pragma_table_info(?1) WHERE pk > 0 ORDER BY pk");
    query.bind(1, table);
    while (query.step() == SQLITE_ROW) {
        if (key.columns.empty())
            key.integerFirst = query.text(1).find("INT") != std::string::npos;
        key.columns.push_back(query.text(0));
    }
    return key;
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

// The values of a row's key, kept past the statement's next step.
class KeyValues {
public:
    KeyValues() = default;
    KeyValues(sqlite3_stmt *row, int first, int count)
    {
        for (int i = 0; i < count; ++i)
            m_values.push_back(sqlite3_value_dup(sqlite3_column_value(row, first + i)));
    }
    ~KeyValues() { clear(); }
    KeyValues(const KeyValues &) = delete;
    KeyValues &operator=(const KeyValues &) = delete;
    KeyValues(KeyValues &&other) noexcept : m_values(std::move(other.m_values)) { other.m_values.clear(); }
    KeyValues &operator=(KeyValues &&other) noexcept
    {
        if (this != &other) {
            clear();
            m_values = std::move(other.m_values);
            other.m_values.clear();
        }
        return *this;
    }

    bool empty() const { return m_values.empty(); }
    std::int64_t first() const { return sqlite3_value_int64(m_values.front()); }
    // Binds the values to ?from, ?from + 1, ...
    void bind(sqlite3_stmt *statement, int from) const
    {
        for (std::size_t i = 0; i < m_values.size(); ++i)
            sqlite3_bind_value(statement, from + static_cast<int>(i), m_values[i]);
    }

private:
    void clear()
    {
        for (sqlite3_value *value : m_values)
            sqlite3_value_free(value);
        m_values.clear();
    }
    std::vector<sqlite3_value *> m_values;
};

// Copies the readable rows of one table in the order of its key: the row id, or the primary
// key of a table without row ids. The key's first column, an integer, is what a damaged page
// is sought past.
class TableCopy {
public:
    TableCopy(sqlite3 *from, sqlite3 *to, const std::string &table, const std::vector<std::string> &columns,
              bool rowIds)
        : m_rowIds(rowIds), m_columns(static_cast<int>(columns.size()))
    {
        const PrimaryKey key = rowIds ? PrimaryKey{{"rowid"}, true} : primaryKey(from, table);
        m_keys = static_cast<int>(key.columns.size());
        m_seekable = m_keys > 0 && key.integerFirst;
        std::string order;
        std::string descending;
        std::string tuple;
        std::string below;
        std::string above;
        for (int i = 0; i < m_keys; ++i) {
            const std::string name = sqlName(key.columns[static_cast<std::size_t>(i)]);
            order += (i ? ", " : "") + name;
            descending += (i ? ", " : "") + name + " DESC";
            below += (i ? ", ?" : "?") + std::to_string(i + 1);
            above += (i ? ", ?" : "?") + std::to_string(m_keys + i + 1);
        }
        tuple = "(" + order + ")";
        const std::string select = "SELECT " + columnList(columns) + (m_keys ? ", " + order : "") + " FROM "
                                   + sqlName(table);
        m_insert = std::make_unique<Statement>(to, insertSql(table, columns, rowIds));
        if (!m_seekable) {
            m_scan = std::make_unique<Statement>(from, select);
            return;
        }
        const std::string first = sqlName(key.columns.front());
        m_scan = std::make_unique<Statement>(from, select + " WHERE " + first + " >= ?1 ORDER BY " + order);
        m_back = std::make_unique<Statement>(from, select + " WHERE " + tuple + " < (" + below + ") ORDER BY "
                                                       + descending);
        m_backAbove = std::make_unique<Statement>(from, select + " WHERE " + tuple + " < (" + below + ") AND "
                                                            + tuple + " > (" + above + ") ORDER BY " + descending);
        m_highest = std::make_unique<Statement>(from, "SELECT " + first + " FROM " + sqlName(table) + " ORDER BY "
                                                          + descending + " LIMIT 1");
    }

    // How many rows were copied.
    std::int64_t run()
    {
        if (!m_insert->prepared() || !m_scan->prepared())
            return 0;
        if (!m_seekable) {
            // No integer key to seek by: what reads before the damage.
            int step = sqlite3_step(m_scan->get());
            for (; step == SQLITE_ROW; step = sqlite3_step(m_scan->get()))
                copyRow(m_scan->get());
            m_damaged = step != SQLITE_DONE;
            return m_copied;
        }
        const std::int64_t highest = highestKey();
        std::int64_t from = std::numeric_limits<std::int64_t>::min();
        for (;;) {
            if (scanFrom(from))
                return m_copied;
            m_damaged = true;
            // The first key past the damage that reads. Nothing read yet: the keys the
            // program gives start at 1.
            const std::int64_t stopped = m_last.empty() ? std::max<std::int64_t>(from, 0) : std::max(m_last.first(), from);
            std::optional<KeyValues> found = seekAfter(stopped, highest);
            if (!found)
                return m_copied;
            readBack(*found);
            from = found->first();
        }
    }

    bool damaged() const { return m_damaged; }

private:
    static std::string columnList(const std::vector<std::string> &columns)
    {
        std::string list;
        for (std::size_t i = 0; i < columns.size(); ++i)
            list += (i ? ", " : "") + sqlName(columns[i]);
        return list;
    }
    static std::string insertSql(const std::string &table, const std::vector<std::string> &columns, bool rowIds)
    {
        std::string marks;
        for (std::size_t i = 0; i < columns.size() + (rowIds ? 1 : 0); ++i)
            marks += (i ? ", ?" : "?") + std::to_string(i + 1);
        return "INSERT OR IGNORE INTO " + sqlName(table) + " (" + columnList(columns) + (rowIds ? ", rowid" : "")
               + ") VALUES (" + marks + ")";
    }

    // The largest first key, read down the table's right edge; when that cannot be read, none
    // is known and seeking stops on its own.
    std::int64_t highestKey()
    {
        if (m_highest->prepared() && sqlite3_step(m_highest->get()) == SQLITE_ROW
            && sqlite3_column_type(m_highest->get(), 0) != SQLITE_NULL)
            return sqlite3_column_int64(m_highest->get(), 0);
        return std::numeric_limits<std::int64_t>::max();
    }

    // Copies the current row of `row` (its columns, then its key).
    void copyRow(sqlite3_stmt *row)
    {
        sqlite3_stmt *insert = m_insert->get();
        sqlite3_reset(insert);
        for (int i = 0; i < m_columns + (m_rowIds ? 1 : 0); ++i)
            sqlite3_bind_value(insert, i + 1, sqlite3_column_value(row, i));
        if (sqlite3_step(insert) == SQLITE_DONE && sqlite3_changes(sqlite3_db_handle(insert)) > 0)
            ++m_copied;
    }

    // Copies the rows whose first key is `from` or more, in the key's order; true when the
    // table's end was reached, false at a row that could not be read (m_last: the last key read).
    bool scanFrom(std::int64_t from)
    {
        int step = m_scan->stepFrom(from);
        for (; step == SQLITE_ROW; step = sqlite3_step(m_scan->get())) {
            copyRow(m_scan->get());
            m_last = KeyValues(m_scan->get(), m_columns, m_keys);
        }
        sqlite3_reset(m_scan->get());
        return step == SQLITE_DONE;
    }

    // A seek to the first row whose first key is `id` or more: its key, the row copied, when
    // it reads.
    std::optional<KeyValues> seek(std::int64_t id)
    {
        std::optional<KeyValues> found;
        if (m_scan->stepFrom(id) == SQLITE_ROW) {
            copyRow(m_scan->get());
            found.emplace(m_scan->get(), m_columns, m_keys);
        }
        sqlite3_reset(m_scan->get());
        return found;
    }

    // The first row that reads past first key `stopped`, found by seeking `stopped` + 1, + 2...,
    // then further apart (a damaged inner page hides a long run of keys, and seeking each of
    // a million would take seconds), up to `highest`.
    std::optional<KeyValues> seekAfter(std::int64_t stopped, std::int64_t highest)
    {
        std::int64_t gap = 1;
        std::int64_t misses = 0;
        std::int64_t previous = stopped;
        while (previous < highest && highest - previous >= gap) {
            const std::int64_t id = previous + gap;
            if (std::optional<KeyValues> found = seek(id))
                return found;
            previous = id;
            if (++misses >= SingleProbes) {
                if (gap >= (std::int64_t{1} << 40))
                    return std::nullopt;
                gap *= 2;
            }
        }
        return std::nullopt;
    }

    // The rows between the damage and `found`, read backwards from `found` until one does not
    // read: those of a page just past the damage that the seek passed over, and for a table
    // without row ids the rows of the inner pages around the damaged one.
    void readBack(const KeyValues &found)
    {
        Statement &back = m_last.empty() ? *m_back : *m_backAbove;
        if (!back.prepared())
            return;
        sqlite3_reset(back.get());
        found.bind(back.get(), 1);
        if (!m_last.empty())
            m_last.bind(back.get(), m_keys + 1);
        while (sqlite3_step(back.get()) == SQLITE_ROW)
            copyRow(back.get());
        sqlite3_reset(back.get());
    }

    bool m_rowIds;
    int m_columns;
    int m_keys = 0;
    bool m_seekable = false;
    std::unique_ptr<Statement> m_insert;
    std::unique_ptr<Statement> m_scan;
    std::unique_ptr<Statement> m_back;
    std::unique_ptr<Statement> m_backAbove;
    std::unique_ptr<Statement> m_highest;
    KeyValues m_last;
    std::int64_t m_copied = 0;
    bool m_damaged = false;
};

// How many rows `table` of the damaged file holds, counted through one of its indexes (a
// page of the table's own rows lost leaves its entries in the indexes); none when no index
// reads.
std::optional<std::int64_t> countThroughIndexes(sqlite3 *source, const std::string &table)
{
    std::vector<std::string> indexes;
    {
        SqliteStatement list(source, "SELECT name FROM pragma_index_list(?1) WHERE partial = 0 AND origin != 'pk'");
        list.bind(1, table);
        while (list.step() == SQLITE_ROW)
            indexes.push_back(list.text(0));
    }
    for (const std::string &index : indexes) {
        SqliteStatement count(source, "SELECT count(*) FROM " + sqlName(table) + " INDEXED BY " + sqlName(index));
        if (count.step() == SQLITE_ROW)
            return count.integer(0);
    }
    return std::nullopt;
}

// The rows of `table` that the rows taken back into `target` say were there and did not come
// back: the presses of the questions taken back, the measures of the dictations taken back
// (as many as their formula's chords); none for the other tables.
std::optional<std::int64_t> missingChildren(sqlite3 *target, const std::string &table)
{
    if (table == "presses") {
        SqliteStatement missing(target, "SELECT total(press_count) - (SELECT count(*) FROM presses"
                                        " WHERE question_id IN (SELECT id FROM questions)) FROM questions");
        if (missing.step() == SQLITE_ROW)
            return std::max<std::int64_t>(0, static_cast<std::int64_t>(missing.real(0)));
        return std::nullopt;
    }
    if (table == "dictation_measures") {
        const std::vector<ProgressionFormula> &formulas = progressionFormulas();
        SqliteStatement each(target, "SELECT formula, (SELECT count(*) FROM dictation_measures"
                                     " WHERE dictation_id = dictations.id) FROM dictations");
        std::int64_t missing = 0;
        while (each.step() == SQLITE_ROW) {
            const std::int64_t formula = each.integer(0);
            if (formula < 0 || formula >= static_cast<std::int64_t>(formulas.size()))
                continue;
            const auto chords = static_cast<std::int64_t>(formulas[static_cast<std::size_t>(formula)].chords.size());
            missing += std::max<std::int64_t>(0, chords - each.integer(1));
        }
        return missing;
    }
    return std::nullopt;
}

struct TableWords {
    const char *table;
    const char *one;
    const char *many;
};

constexpr TableWords Words[] = {
    {"series", "série", "séries"},
    {"questions", "réponse", "réponses"},
    {"presses", "appui", "appuis"},
    {"progression_chords", "accord d'enchaînement", "accords d'enchaînements"},
    {"cell_memory", "mémoire de case", "mémoires de cases"},
    {"chord_memory", "mémoire d'accord dans le ton", "mémoires d'accords dans le ton"},
    {"dictations", "dictée", "dictées"},
    {"dictation_measures", "mesure de dictée", "mesures de dictée"},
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

std::string unreadableRowsText(const RecoveredRows &recovered)
{
    std::string text;
    for (const UnreadableRows &lost : recovered.unreadable) {
        if (lost.rows && *lost.rows == 0)
            continue;
        const auto words = std::find_if(std::begin(Words), std::end(Words),
                                        [&lost](const TableWords &w) { return lost.table == w.table; });
        const std::string many = words != std::end(Words) ? words->many : "lignes de " + lost.table;
        const std::string one = words != std::end(Words) ? words->one : "ligne de " + lost.table;
        if (!text.empty())
            text += ", ";
        if (!lost.rows)
            text += "des " + many + " illisibles";
        else if (*lost.rows == 1)
            text += "1 " + one + " illisible";
        else
            text += std::to_string(*lost.rows) + " " + many + " illisibles";
    }
    return text;
}

RecoveredRows recoverHistoryRows(const fs::path &damaged, sqlite3 *target, const std::function<void()> &tableCopied)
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
    std::vector<std::pair<std::string, std::int64_t>> damagedTables; // and the rows copied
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
        TableCopy copy(source.get(), target, table, columns, rowIds);
        const std::int64_t copied = copy.run();
        recovered.rows += copied;
        if (table == "questions")
            recovered.answers = copied;
        if (copy.damaged())
            damagedTables.emplace_back(table, copied);
        if (tableCopied)
            tableCopied();
    }
    for (const auto &[table, copied] : damagedTables) {
        std::optional<std::int64_t> lost = missingChildren(target, table);
        if (!lost)
            if (const std::optional<std::int64_t> held = countThroughIndexes(source.get(), table))
                lost = std::max<std::int64_t>(0, *held - copied);
        recovered.unreadable.push_back({table, lost});
    }
    if (sqliteExecute(target, "COMMIT") != SQLITE_OK) {
        sqliteExecute(target, "ROLLBACK");
        return {};
    }
    recovered.written = true;
    return recovered;
}

} // namespace accords
