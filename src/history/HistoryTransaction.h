// SPDX-License-Identifier: GPL-3.0-or-later
// One write to the history in one transaction, its failure reported by the store.
#pragma once

#include "history/HistoryStore.h"
#include "history/SqliteStatement.h"

#include <sqlite3.h>

namespace accords {

// Runs write(connection), which returns an SQLite result code, between BEGIN IMMEDIATE and
// COMMIT. When it or the transaction fails: rolled back, the store told that `what` failed
// ("enregistrement d'une dictée"), false.
template <typename Write> bool inHistoryTransaction(HistoryStore &store, const char *what, Write write)
{
    sqlite3 *db = store.connection();
    if (!db)
        return false;
    if (sqliteExecute(db, "BEGIN IMMEDIATE") != SQLITE_OK) {
        store.fail(what);
        return false;
    }
    int result = write(db);
    if (result == SQLITE_OK)
        result = sqliteExecute(db, "COMMIT");
    if (result != SQLITE_OK) {
        store.fail(what);
        sqliteExecute(db, "ROLLBACK");
        return false;
    }
    return true;
}

} // namespace accords
