// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/HistoryRepair.h"

#include "history/HistorySchema.h"
#include "history/SqliteStatement.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/file.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace accords {

namespace fs = std::filesystem;

namespace {

bool renameIfFree(const fs::path &from, const fs::path &to)
{
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
}

// The folder's entries written to the disk (a rename is durable once its folder is).
void syncFolder(const fs::path &folder)
{
    const int descriptor = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        ::fsync(descriptor);
        ::close(descriptor);
    }
}

bool syncFile(const fs::path &file)
{
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool synced = ::fsync(descriptor) == 0;
    ::close(descriptor);
    return synced;
}

bool present(const fs::path &path)
{
    std::error_code error;
    return fs::symlink_status(path, error).type() != fs::file_type::not_found && !error;
}

void removeQuietly(const fs::path &path)
{
    std::error_code error;
    fs::remove(path, error);
}

// Every schema step on an empty file, in one transaction.
int createSchema(sqlite3 *connection)
{
    int result = sqliteExecute(connection, "BEGIN IMMEDIATE");
    const auto steps = historyMigrationSteps();
    const auto passes = historyMigrationPasses();
    for (std::size_t step = 0; step < steps.size() && result == SQLITE_OK; ++step) {
        result = sqliteExecute(connection, steps[step]);
        if (result == SQLITE_OK && passes[step])
            result = passes[step](connection);
    }
    const std::string version = "PRAGMA user_version = " + std::to_string(HistorySchemaVersion);
    if (result == SQLITE_OK)
        result = sqliteExecute(connection, version.c_str());
    if (result == SQLITE_OK)
        result = sqliteExecute(connection, "COMMIT");
    if (result != SQLITE_OK)
        sqliteExecute(connection, "ROLLBACK");
    return result;
}

// The companions of a history that is no longer there (a kill between the file's rename and
// theirs): its journal goes beside the damaged file it belongs to (it would otherwise be
// played into the new file, and the damaged one read without it).
void moveStaleCompanions(const fs::path &file, const fs::path &aside)
{
    if (present(file))
        return;
    const fs::path wal = file.string() + "-wal";
    if (present(wal)) {
        bool moved = renameIfFree(wal, aside.string() + "-wal");
        for (int attempt = 2; !moved && attempt < 100; ++attempt)
            moved = renameIfFree(wal, aside.string() + "-wal-" + std::to_string(attempt));
    }
    removeQuietly(file.string() + "-shm"); // SQLite's shared memory, made again from the journal
}

bool placeRepair(const fs::path &file, std::string *failure, const RepairHook &hook)
{
    const fs::path temporary = repairTemporaryFile(file);
    if (!renameIfFree(temporary, file)) {
        const int error = errno;
        if (failure) {
            std::error_code ignored;
            const std::string why = fs::is_directory(file, ignored) ? file.string() + " est un dossier"
                                    : error == EEXIST ? file.string() + " existe déjà"
                                                      : std::string(std::strerror(error));
            *failure = "Historique des réponses : l'historique réparé attend sous " + temporary.string() + " ("
                       + why + ")";
        }
        return false;
    }
    syncFolder(file.parent_path());
    if (hook)
        hook(RepairStep::InPlace);
    removeQuietly(repairMarkerFile(file));
    syncFolder(file.parent_path());
    return true;
}

} // namespace

fs::path repairTemporaryFile(const fs::path &file)
{
    return file.string() + ".repair";
}

fs::path repairMarkerFile(const fs::path &file)
{
    return file.string() + ".repair-from";
}

bool markRepair(const fs::path &file, const fs::path &aside)
{
    const fs::path marker = repairMarkerFile(file);
    const fs::path written = marker.string() + ".new";
    const int descriptor = ::open(written.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor < 0)
        return false;
    const std::string line = aside.filename().string() + "\n";
    const bool ok = ::write(descriptor, line.data(), line.size()) == static_cast<ssize_t>(line.size())
                    && ::fsync(descriptor) == 0;
    ::close(descriptor);
    if (!ok || ::rename(written.c_str(), marker.c_str()) != 0) {
        removeQuietly(written);
        return false;
    }
    syncFolder(file.parent_path());
    return true;
}

std::optional<fs::path> unfinishedRepair(const fs::path &file)
{
    const fs::path marker = repairMarkerFile(file);
    std::ifstream stream(marker);
    if (!stream)
        return std::nullopt;
    std::string name;
    std::getline(stream, name);
    stream.close();
    // Only a damaged file of this history, in its folder.
    const std::string prefix = file.filename().string() + ".damaged-";
    const bool named = name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0
                       && name.find('/') == std::string::npos;
    const fs::path aside = file.parent_path() / name;
    if (!named || !present(aside)) {
        removeQuietly(marker);
        return std::nullopt;
    }
    if (present(file)) {
        std::error_code error;
        if (fs::is_directory(file, error))
            return std::nullopt; // said by the store; the repair waits for the folder to go
        // The new file was put in place; only the marker was left.
        removeQuietly(marker);
        return std::nullopt;
    }
    return aside;
}

RepairOutcome repairHistory(const fs::path &damaged, const fs::path &file, const RepairHook &hook)
{
    RepairOutcome outcome;
    // One repair at a time for this history: a second trainer opened meanwhile finds the
    // damaged file set aside and no history, and waits here for the first one's repair
    // (ended, or its program killed), which may have put the new file in place.
    const fs::path lockFile = file.string() + ".repair-lock";
    const int lock = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lock >= 0)
        ::flock(lock, LOCK_EX);
    struct Unlock {
        int descriptor;
        ~Unlock()
        {
            if (descriptor >= 0)
                ::close(descriptor);
        }
    } unlock{lock};
    if (present(file)) {
        outcome.copied = outcome.inPlace = true;
        outcome.recovered.written = true;
        return outcome;
    }
    // Before the damaged file is read: its journal may still be where the history was.
    moveStaleCompanions(file, damaged);
    const fs::path temporary = repairTemporaryFile(file);
    // An earlier attempt's file, stopped before it was complete, is started again.
    removeQuietly(temporary);
    removeQuietly(temporary.string() + "-journal");
    if (hook)
        hook(RepairStep::Started);
    sqlite3 *connection = nullptr;
    int result = sqlite3_open_v2(temporary.c_str(), &connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (result == SQLITE_OK) {
        sqlite3_extended_result_codes(connection, 1);
        // A file that a kill leaves unfinished is made again from the start: no journal, no
        // flush until it is complete (made durable below, before it takes the history's place).
        result = sqliteExecute(connection, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF;"
                                           " PRAGMA cache_size = -65536");
    }
    if (result == SQLITE_OK)
        result = createSchema(connection);
    if (result == SQLITE_OK) {
        outcome.recovered = recoverHistoryRows(damaged, connection, [&hook] {
            if (hook)
                hook(RepairStep::TableCopied);
        });
        if (!outcome.recovered.written)
            result = sqlite3_extended_errcode(connection);
    }
    const std::string message = connection ? sqlite3_errmsg(connection) : "mémoire insuffisante";
    if (sqlite3_close(connection) != SQLITE_OK && result == SQLITE_OK)
        result = SQLITE_ERROR;
    if (result != SQLITE_OK) {
        outcome.failure = "Historique des réponses : réparation impossible (" + temporary.string() + ") : " + message;
        return outcome;
    }
    if (!syncFile(temporary)) {
        outcome.failure = "Historique des réponses : réparation impossible (" + temporary.string() + ") : "
                          + std::strerror(errno);
        return outcome;
    }
    outcome.copied = true;
    if (hook)
        hook(RepairStep::Copied);
    outcome.inPlace = placeRepair(file, &outcome.failure, hook);
    return outcome;
}

bool putRepairInPlace(const fs::path &file, std::string *failure)
{
    return placeRepair(file, failure, {});
}

HistoryRepair::HistoryRepair(fs::path damaged, fs::path file, RepairHook hook)
{
    m_thread = std::thread([this, damaged = std::move(damaged), file = std::move(file), hook = std::move(hook)] {
        RepairOutcome outcome = repairHistory(damaged, file, hook);
        std::function<void()> finished;
        {
            std::lock_guard lock(m_mutex);
            m_outcome = std::move(outcome);
            m_done = true;
            finished = std::move(m_finished);
        }
        if (finished)
            finished();
    });
}

HistoryRepair::~HistoryRepair()
{
    if (m_thread.joinable())
        m_thread.join();
}

bool HistoryRepair::done() const
{
    std::lock_guard lock(m_mutex);
    return m_done;
}

const RepairOutcome &HistoryRepair::wait()
{
    if (m_thread.joinable())
        m_thread.join();
    return m_outcome;
}

void HistoryRepair::whenDone(std::function<void()> finished)
{
    {
        std::lock_guard lock(m_mutex);
        if (!m_done) {
            m_finished = std::move(finished);
            return;
        }
    }
    if (finished)
        finished();
}

} // namespace accords
