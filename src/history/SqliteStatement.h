// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace accords {

// One prepared SQLite statement: binds by position (1-based), steps, reads columns
// (0-based). A statement that failed to prepare steps to its preparation's error code.
class SqliteStatement {
public:
    SqliteStatement(sqlite3 *connection, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;

    bool prepared() const { return m_statement != nullptr; }
    int preparationResult() const { return m_prepareResult; }

    void bind(int index, std::int64_t value);
    void bind(int index, int value) { bind(index, static_cast<std::int64_t>(value)); }
    void bind(int index, bool value) { bind(index, static_cast<std::int64_t>(value ? 1 : 0)); }
    void bind(int index, double value);
    void bind(int index, const std::string &value);
    void bind(int index, const std::optional<std::int64_t> &value);
    void bind(int index, const std::optional<double> &value);
    void bindNull(int index);

    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step();
    // Ready to step again from the first row, the bindings kept.
    void reset();

    bool isNull(int column) const;
    std::int64_t integer(int column) const;
    int integer32(int column) const { return static_cast<int>(integer(column)); }
    double real(int column) const;
    std::string text(int column) const;

private:
    sqlite3_stmt *m_statement = nullptr;
    int m_prepareResult = 0;
};

// Runs statements that return no rows; the SQLite result code.
int sqliteExecute(sqlite3 *connection, const char *sql);

} // namespace accords
