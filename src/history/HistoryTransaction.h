// SPDX-License-Identifier: GPL-3.0-or-later
// One write to the history in one transaction, its failure reported by the store.
#pragma once

#include "history/HistoryStore.h"
#include "history/SqliteStatement.h"

#include <sqlite3.h>

namespace accords {

// Runs write(connection), which returns an SQLite result code, between BEGIN IMMEDIATE and
// COMMIT. When it or the transaction fails: rolled back, the store told that `what` failed
// ("enregistrement d'une dictée"), or, when the caller writes it again later, that it was
// delayed (`keptForLater`: what is kept, "la dictée est gardée pour la suivante"); false.
template <typename Write>
bool inHistoryTransaction(HistoryStore &store, const char *what, Write write, const char *keptForLater = nullptr)
{
    const auto failed = [&] {
        if (keptForLater)
            store.delay(what, keptForLater);
        else
            store.fail(what);
    };
    sqlite3 *db = store.connection();
    if (!db) {
        if (store.repairing())
            failed();
        return false;
    }
    if (sqliteExecute(db, "BEGIN IMMEDIATE") != SQLITE_OK) {
        failed();
        return false;
    }
    int result = write(db);
    if (result == SQLITE_OK)
        result = sqliteExecute(db, "COMMIT");
    if (result != SQLITE_OK) {
        failed();
        sqliteExecute(db, "ROLLBACK");
        return false;
    }
    store.written();
    return true;
}

} // namespace accords
