// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/SqliteStatement.h"

#include <sqlite3.h>

namespace accords {

// Wraps one prepared SQLite statement for the life of the object: the constructor compiles the
// SQL, bind() fills its parameters, step() runs it or moves to the next row, and the column
// readers then read that row. The bind methods drop SQLite's result codes, and SQLite refuses a
// bind on a statement that has been stepped and not reset, so reset() has to come before new
// values. The connection is borrowed and must stay open while the object lives.
SqliteStatement::SqliteStatement(sqlite3 *connection, std::string_view sql)
{
    m_prepareResult = sqlite3_prepare_v2(connection, sql.data(), static_cast<int>(sql.size()), &m_statement, nullptr);
    if (m_prepareResult != SQLITE_OK) {
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
    }
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_statement);
}

void SqliteStatement::bind(int index, std::int64_t value)
{
    sqlite3_bind_int64(m_statement, index, value);
}

void SqliteStatement::bind(int index, double value)
{
    sqlite3_bind_double(m_statement, index, value);
}

void SqliteStatement::bind(int index, const std::string &value)
{
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string may go before step()
    // runs.
    sqlite3_bind_text(m_statement, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
}

void SqliteStatement::bind(int index, const std::optional<std::int64_t> &value)
{
    if (value)
        bind(index, *value);
    else
        bindNull(index);
}

void SqliteStatement::bind(int index, const std::optional<double> &value)
{
    if (value)
        bind(index, *value);
    else
        bindNull(index);
}

void SqliteStatement::bindNull(int index)
{
    sqlite3_bind_null(m_statement, index);
}

int SqliteStatement::step()
{
    if (!m_statement)
        return m_prepareResult;
    return sqlite3_step(m_statement);
}

void SqliteStatement::reset()
{
    if (m_statement)
        sqlite3_reset(m_statement);
}

bool SqliteStatement::isNull(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

std::int64_t SqliteStatement::integer(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

double SqliteStatement::real(int column) const
{
    return sqlite3_column_double(m_statement, column);
}

std::string SqliteStatement::text(int column) const
{
    // The text is fetched before its length, since this call may convert the value and
    // sqlite3_column_bytes then counts the converted bytes; SQL NULL gives a null pointer,
    // returned as an empty string.
    const auto *bytes = sqlite3_column_text(m_statement, column);
    return bytes ? std::string(reinterpret_cast<const char *>(bytes),
                               static_cast<std::size_t>(sqlite3_column_bytes(m_statement, column)))
                 : std::string();
}

int sqliteExecute(sqlite3 *connection, const char *sql)
{
    return sqlite3_exec(connection, sql, nullptr, nullptr, nullptr);
}

} // namespace accords
