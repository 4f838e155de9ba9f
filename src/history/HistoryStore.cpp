// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/HistoryStore.h"

#include "base/HomeFolder.h"
#include "history/CellMemoryStore.h"
#include "history/HistorySchema.h"
#include "history/SlownessJudge.h"
#include "history/SqliteStatement.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <stdio.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <system_error>

namespace accords {

namespace fs = std::filesystem;

namespace {

// Records answered questions and their series in an SQLite file, queueing what cannot be written
// yet. A call to record first settles any repair or damage, then appends to the queue, and flush
// writes the whole queue in one transaction, clearing it once COMMIT succeeds. Damage seen on a
// statement closes the connection, renames the file and starts a repair; until settleRepair takes
// the repaired file there is no connection and the queue grows. The map from series keys to row
// ids ties the two together: it decides between INSERT and UPDATE, and is checked against the file
// after a repair.
constexpr const char *InsertSeries =
    "INSERT INTO series (started_at, ended_at, category, chord_type_count, position_mode, arpeggiated, instrument,"
    " question_count, correct_count, wrong_count, abandon_count, mark, mean_reflection_s, chord_set)"
    " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?15)";
// Shares its numbering with InsertSeries so that bindSeries can fill 1 to 13 for both. SQLite
// counts parameters up to the highest number used, so binding ?1 or ?3 to ?7 here is accepted
// though the text leaves them out. 14 is the row id, for this statement alone; 15 is the chord
// set, for the INSERT alone. The start and the settings of a series thus stay as first written.
constexpr const char *UpdateSeries =
    "UPDATE series SET ended_at = ?2, question_count = ?8, correct_count = ?9, wrong_count = ?10,"
    " abandon_count = ?11, mark = ?12, mean_reflection_s = ?13 WHERE id = ?14";
constexpr const char *InsertQuestion =
    "INSERT INTO questions (series_id, asked_at, category, chord_type_count, position_mode, arpeggiated, instrument,"
    " asked_type, chord_notes, first_press, press_count, outcome, reflection_ms, replays, review, comparisons, slow)"
    " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17)";
constexpr const char *InsertPress =
    "INSERT INTO presses (question_id, ordinal, cell, ms_after_asked, played_notes) VALUES (?1, ?2, ?3, ?4, ?5)";

// Extended codes carry the primary code in their low byte: SQLITE_CORRUPT_INDEX is 779, and 779 &
// 0xff gives 11, SQLITE_CORRUPT. Codes such as busy or disk full are not damage and must not get
// the file put aside.
bool isDamage(int result)
{
    const int primary = result & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Milliseconds are dropped by the division: 90061000 gives 90061 s, hence "19700102-010101". Two
// files put aside within the same second get the same stamp, which moveAside resolves with a
// suffix.
std::string utcStamp(std::int64_t utcMs)
{
    const std::time_t seconds = static_cast<std::time_t>(utcMs / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", utc.tm_year + 1900, utc.tm_mon + 1, utc.tm_mday,
                  utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

// Renames without ever replacing an existing file.
bool renameIfFree(const fs::path &from, const fs::path &to)
{
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
}

// Fills five consecutive parameters starting at `first`, so the caller's next free index is first
// + 5. Both the series and the question statements place the settings at 3 to 7 and go on at 8; a
// setting added here shifts the numbers in all three SQL texts.
void bindSettings(SqliteStatement &statement, int first, const HistorySettings &settings)
{
    statement.bind(first, settings.category);
    statement.bind(first + 1, settings.chordTypeCount);
    statement.bind(first + 2, settings.positionMode);
    statement.bind(first + 3, settings.arpeggiated);
    statement.bind(first + 4, settings.instrument);
}

// Leaves 14 and 15 to writeTransaction, since which of them exists depends on the statement.
void bindSeries(SqliteStatement &statement, const SeriesRecord &series)
{
    statement.bind(1, series.startedAtUtcMs);
    statement.bind(2, series.endedAtUtcMs);
    bindSettings(statement, 3, series.settings);
    statement.bind(8, series.questionCount);
    statement.bind(9, series.correctCount);
    statement.bind(10, series.wrongCount);
    statement.bind(11, series.abandonCount);
    statement.bind(12, series.mark);
    statement.bind(13, series.meanReflectionSeconds);
}

// An empty or missing file, or one that starts with SQLite's header. Checked before SQLite
// opens the file, which could otherwise touch the companions of a file that is no database.
bool looksLikeDatabase(const fs::path &file)
{
    // The array's size counts the terminating zero, which is part of SQLite's 16-byte header, so
    // all 16 bytes are compared.
    static constexpr char Header[] = "SQLite format 3";
    char start[sizeof Header] = {};
    std::FILE *stream = std::fopen(file.c_str(), "rb");
    // A file that cannot be read is left to open(), which creates it if missing or reports why it
    // cannot be opened. Answering false here would have it treated as damaged and renamed.
    if (!stream)
        return true;
    const std::size_t read = std::fread(start, 1, sizeof start, stream);
    std::fclose(stream);
    // A file of 1 to 15 bytes is neither empty nor long enough for the header, so it counts as no
    // database.
    return read == 0 || (read == sizeof start && std::equal(start, start + sizeof start, Header));
}

} // namespace

// Settles on one of three states: a connection, a repair under way, or unavailable with m_failure
// set. Nothing is thrown for a folder or file that cannot be used; callers find out through
// available() and the report.
HistoryStore::HistoryStore(fs::path file, std::int64_t nowUtcMs, Report report, RepairHook repairHook)
    : m_repairHook(std::move(repairHook)), m_file(std::move(file)), m_report(std::move(report))
{
    std::error_code error;
    fs::create_directories(m_file.parent_path(), error);
    if (error) {
        failWith("Historique des réponses indisponible : ne peut créer le dossier " + m_file.parent_path().string()
                 + " (" + error.message() + ")");
        return;
    }
    if (fs::is_directory(m_file, error)) {
        failWith("Historique des réponses indisponible : " + m_file.string() + " est un dossier");
        return;
    }
    // A repair that a kill stopped: again, from the damaged file.
    if (const std::optional<fs::path> aside = unfinishedRepair(m_file)) {
        // Tested before open(), because the history's path may be empty after the interrupted
        // rename, and SQLITE_OPEN_CREATE would put a new, blank database there.
        m_movedAside = aside;
        if (m_report)
            m_report("Historique des réponses : la réparation interrompue de " + aside->string() + " reprend");
        startRepair();
        return;
    }
    const int result = looksLikeDatabase(m_file) ? open() : SQLITE_NOTADB;
    if (isDamage(result)) {
        closeConnection();
        if (moveAside(nowUtcMs))
            startRepair();
        return;
    }
    // open() has already reported this failure. SQLite usually hands out a connection even when
    // opening fails, so it must be closed for available() to answer false.
    if (result != SQLITE_OK)
        closeConnection();
}

// Needs m_movedAside set: it is the source of the copy, and m_file is where the result goes. The
// callback is passed on here because whenRepairEnds may have been called long before this repair
// existed.
void HistoryStore::startRepair()
{
    m_repair = std::make_unique<HistoryRepair>(*m_movedAside, m_file, m_repairHook);
    if (m_repairEnds)
        m_repair->whenDone(m_repairEnds);
}

// Kept for later repairs as well as handed to the current one.
void HistoryStore::whenRepairEnds(std::function<void()> finished)
{
    m_repairEnds = std::move(finished);
    if (m_repair)
        m_repair->whenDone(m_repairEnds);
}

// Handles two stages: a new file already copied whose rename failed is only renamed again, while a
// running repair is looked at without blocking. False covers both "nothing to settle" and "not
// possible yet".
bool HistoryStore::settleRepair()
{
    if (m_repairWaiting) {
        // The new file was complete and could not take the history's place: again.
        if (!putRepairInPlace(m_file))
            return false;
        // Cleared before adoptRepair, whose flush may find damage and start another repair; the
        // flag must not then describe the previous one.
        m_repairWaiting = false;
        adoptRepair(m_waitingOutcome);
        return true;
    }
    if (!m_repair || !m_repair->done())
        return false;
    const RepairOutcome outcome = m_repair->wait();
    // Released before adoptRepair for the same reason: a new repair started from within it is
    // stored in m_repair, and a later reset would destroy it.
    m_repair.reset();
    if (!outcome.inPlace) {
        // Said each time: the answers kept meanwhile wait for it.
        if (m_failure.empty())
            m_failure = outcome.failure;
        if (m_report)
            m_report(outcome.failure);
        // A copy that was completed needs just its rename tried again, so the outcome is kept with
        // its recovered rows for adoptRepair to report at that time.
        if (outcome.copied) {
            m_repairWaiting = true;
            m_waitingOutcome = outcome;
        }
        return false;
    }
    adoptRepair(outcome);
    return true;
}

// Blocks the calling thread until the copy ends. With no repair running it still calls
// settleRepair, which retries a rename that had failed.
void HistoryStore::waitForRepair()
{
    if (m_repair)
        m_repair->wait();
    settleRepair();
}

// Stores the recovered rows before opening, so recovered() answers even if openAgain has to be
// repeated by a later record.
void HistoryStore::adoptRepair(const RepairOutcome &outcome)
{
    m_recovered = outcome.recovered;
    if (m_report && (m_recovered->rows > 0 || !m_recovered->unreadable.empty())) {
        std::string text = "Historique des réponses : " + std::to_string(m_recovered->rows)
                           + " lignes lisibles reprises de " + m_movedAside->string() + " (dont "
                           + std::to_string(m_recovered->answers) + " réponses)";
        if (const std::string unreadable = unreadableRowsText(*m_recovered); !unreadable.empty())
            text += " ; " + unreadable;
        m_report(text);
    }
    openAgain();
}

bool HistoryStore::openAgain()
{
    if (open() != SQLITE_OK) {
        // Tried again at the next record, the writes kept.
        closeConnection();
        // Lets record go on although there is neither a connection nor a repair; without it, an
        // empty queue would make record answer none and the reopening would never be tried there.
        m_openAgain = true;
        return false;
    }
    m_openAgain = false;
    // A series whose row came back goes on in it; the others start a new row with their next
    // write, which holds the whole series so far.
    for (auto row = m_rows.begin(); row != m_rows.end();) {
        // With keys 1 and 2 on rows 10 and 11 and only row 10 recovered, key 2 is erased and its
        // next write becomes an INSERT. An UPDATE on the missing row would match nothing and still
        // succeed, losing the series silently.
        SqliteStatement exists(m_connection, "SELECT 1 FROM series WHERE id = ?1");
        exists.bind(1, row->second);
        row = exists.step() == SQLITE_ROW ? std::next(row) : m_rows.erase(row);
    }
    // Comes after the check of the rows, since flush chooses INSERT or UPDATE from m_rows.
    flush();
    return true;
}

// Without a connection the file is already aside or unavailable, and a second move would take
// whatever now stands at its path.
void HistoryStore::damageFound()
{
    if (!m_connection)
        return;
    m_damageSeen = true;
    setAsideIfDamaged();
}

HistoryStore::~HistoryStore()
{
    finish();
    closeConnection();
}

// Applied at once to an open connection; otherwise open() picks up the stored value for the next
// one.
void HistoryStore::setBusyTimeouts(int busyMs, int exitBusyMs)
{
    m_busyTimeoutMs = busyMs;
    m_exitBusyTimeoutMs = exitBusyMs;
    if (m_connection)
        sqlite3_busy_timeout(m_connection, m_busyTimeoutMs);
}

// Prepares a connection fully or returns the code that stopped it, leaving the partly opened
// connection for the caller to close. Reads `result` through the two lambdas, which share it by
// reference. Damage is returned without a report, because the constructor answers it by putting
// the file aside.
int HistoryStore::open()
{
    int result = sqlite3_open_v2(m_file.c_str(), &m_connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    const auto failed = [this, &result](const std::string &what) {
        if (!isDamage(result))
            fail(what);
        return result;
    };
    if (result != SQLITE_OK)
        return failed("ouverture");
    // From here on results can carry extra bits above the primary code, which is why isDamage
    // masks them.
    sqlite3_extended_result_codes(m_connection, 1);
    sqlite3_busy_timeout(m_connection, m_busyTimeoutMs);

    const auto readVersion = [this, &result]() {
        SqliteStatement version(m_connection, "PRAGMA user_version");
        result = version.step();
        // An existing database reports 0 or more here, so -1 stands for a failed read, with the
        // cause left in `result`.
        return result == SQLITE_ROW ? version.integer32(0) : -1;
    };
    int version = readVersion();
    if (version < 0)
        return failed("lecture de la version");
    if (version > HistorySchemaVersion) {
        failWith("Historique des réponses indisponible : " + m_file.string()
                 + " vient d'une version plus récente d'Accords (schéma " + std::to_string(version) + ")");
        // An ordinary error rather than damage: the newer file stays where it is, untouched.
        return SQLITE_ERROR;
    }
    {
        SqliteStatement journal(m_connection, "PRAGMA journal_mode = WAL");
        result = journal.step();
        if (result != SQLITE_ROW)
            return failed("journal WAL");
    }
    // In WAL mode this costs no flush a commit; a power cut may lose the last answers, never the file.
    if ((result = sqliteExecute(m_connection, "PRAGMA synchronous = NORMAL")) != SQLITE_OK)
        return failed("réglage");

    if (version < HistorySchemaVersion) {
        if ((result = migrate()) != SQLITE_OK)
            return result;
    }
    // Prepared after the migration, because the texts name columns that an older schema may lack.
    m_insertSeries = std::make_unique<SqliteStatement>(m_connection, InsertSeries);
    m_updateSeries = std::make_unique<SqliteStatement>(m_connection, UpdateSeries);
    m_insertQuestion = std::make_unique<SqliteStatement>(m_connection, InsertQuestion);
    m_insertPress = std::make_unique<SqliteStatement>(m_connection, InsertPress);
    m_slowness = std::make_unique<SlownessJudge>(m_connection);
    if (!m_slowness->prepared()) {
        result = m_slowness->preparationResult();
        return failed("lecture du schéma");
    }
    m_cellMemory = std::make_unique<CellMemoryWriter>(m_connection);
    if (!m_cellMemory->prepared()) {
        result = m_cellMemory->preparationResult();
        return failed("lecture du schéma");
    }
    for (const auto *statement : {m_insertSeries.get(), m_updateSeries.get(), m_insertQuestion.get(),
                                  m_insertPress.get()}) {
        if (!statement->prepared()) {
            result = statement->preparationResult();
            return failed("lecture du schéma");
        }
    }
    return SQLITE_OK;
}

namespace {

// Says once, after a second, that an update of the schema is under way (the totals of a long
// history take a few seconds to build).
struct MigrationProgress {
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    const HistoryStore::Report *report = nullptr;
    std::string file;
    bool said = false;

    // SQLite calls this on the thread running the statement. Returning 0 lets it continue; any
    // other value would interrupt the migration.
    static int check(void *self)
    {
        auto &progress = *static_cast<MigrationProgress *>(self);
        if (!progress.said && std::chrono::steady_clock::now() - progress.start > std::chrono::seconds(1)) {
            progress.said = true;
            if (*progress.report)
                (*progress.report)("Historique des réponses : mise à jour de " + progress.file
                                   + " en cours, une seule fois…");
        }
        return 0;
    }
};

} // namespace

int HistoryStore::migrate()
{
    MigrationProgress progress;
    progress.report = &m_report;
    progress.file = m_file.string();
    // Calls check about once per 100000 virtual machine instructions. The handler points at a
    // local object, so it is removed below before the function returns.
    sqlite3_progress_handler(m_connection, 100000, &MigrationProgress::check, &progress);
    const int result = migrateSteps();
    sqlite3_progress_handler(m_connection, 0, nullptr, nullptr);
    if (progress.said && m_report) {
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now()
                                                                              - progress.start);
        m_report(std::string("Historique des réponses : mise à jour ")
                 + (result == SQLITE_OK ? "terminée" : "abandonnée") + " en " + std::to_string(seconds.count())
                 + " s");
    }
    return result;
}

int HistoryStore::migrateSteps()
{
    // Takes the write lock before the version is read again, so no other program can migrate
    // between that reading and the steps.
    int result = sqliteExecute(m_connection, "BEGIN IMMEDIATE");
    if (result == SQLITE_OK) {
        // Another program may have brought the file up to date meanwhile.
        SqliteStatement read(m_connection, "PRAGMA user_version");
        result = read.step();
        // A failed read sets the version to the target, which makes the loop empty; the error
        // itself stays in `result`.
        const int version = result == SQLITE_ROW ? read.integer32(0) : HistorySchemaVersion;
        read.reset();
        result = result == SQLITE_ROW ? SQLITE_OK : result;
        const auto steps = historyMigrationSteps();
        const auto passes = historyMigrationPasses();
        // From version 11 to 13, steps 11 and 12 run and set the version to 12, then 13. One
        // transaction covers them all: if step 12 fails, the file returns to version 11. At
        // version 13 already, the loop is skipped and an empty transaction is committed.
        for (int step = version; step < HistorySchemaVersion && result == SQLITE_OK; ++step) {
            const std::string setVersion = "PRAGMA user_version = " + std::to_string(step + 1);
            result = sqliteExecute(m_connection, steps[static_cast<std::size_t>(step)]);
            if (result == SQLITE_OK && passes[static_cast<std::size_t>(step)])
                result = passes[static_cast<std::size_t>(step)](m_connection);
            if (result == SQLITE_OK)
                result = sqliteExecute(m_connection, setVersion.c_str());
        }
        if (result == SQLITE_OK)
            result = sqliteExecute(m_connection, "COMMIT");
    }
    if (result != SQLITE_OK) {
        // Reported before ROLLBACK, since fail reads the connection's last error message, which
        // the next statement replaces.
        if (!isDamage(result))
            fail("mise à jour du schéma");
        sqliteExecute(m_connection, "ROLLBACK");
    }
    return result;
}

// Statements go first: sqlite3_close_v2 keeps a connection alive, with its files open, while any
// statement on it remains. May be called again without effect.
void HistoryStore::closeConnection()
{
    m_insertSeries.reset();
    m_updateSeries.reset();
    m_insertQuestion.reset();
    m_insertPress.reset();
    m_slowness.reset();
    m_cellMemory.reset();
    if (m_connection)
        sqlite3_close_v2(m_connection);
    m_connection = nullptr;
}

// Tries the stamped name, then "-2" up to "-99". The connection must be closed beforehand, as the
// file is renamed under it. On success m_movedAside is set, ready for startRepair.
bool HistoryStore::moveAside(std::int64_t nowUtcMs)
{
    const std::string base = m_file.string() + ".damaged-" + utcStamp(nowUtcMs);
    for (int attempt = 1; attempt < 100; ++attempt) {
        const fs::path target = attempt == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(attempt));
        std::error_code error;
        // symlink_status does not follow links, so a link to a missing file also counts as a name
        // in use.
        if (fs::symlink_status(target, error).type() != fs::file_type::not_found)
            continue;
        // The repair is marked before the file goes: a kill between the two leaves a marker
        // naming no file, which the next opening drops.
        if (!markRepair(m_file, target))
            break;
        if (renameIfFree(m_file, target)) {
            // The -wal file can hold committed rows not yet in the main file, and SQLite finds it
            // by name; it has to follow under the new name or those rows would be missing from the
            // repair.
            for (const char *companion : {"-wal", "-shm"}) {
                const fs::path from = m_file.string() + companion;
                if (fs::exists(from))
                    renameIfFree(from, target.string() + companion);
            }
            m_movedAside = target;
            if (m_report)
                m_report("Historique des réponses endommagé : mis de côté sous " + target.string()
                         + ", ses lignes lisibles passent dans un nouvel historique");
            return true;
        }
        // EEXIST means the name was taken after the check above, so the next one is tried and the
        // marker rewritten for it. With any other error another name would not help.
        if (errno != EEXIST)
            break;
    }
    std::error_code ignored;
    // The file has not moved, so the marker must not announce a repair to the next opening.
    fs::remove(repairMarkerFile(m_file), ignored);
    failWith("Historique des réponses indisponible : " + m_file.string()
             + " est endommagé et n'a pas pu être mis de côté");
    return false;
}

std::optional<std::int64_t> HistoryStore::record(std::int64_t seriesKey, const SeriesRecord &series,
                                                 const QuestionRecord *question)
{
    if (!m_connection && !repairing() && !m_openAgain && m_pending.empty())
        return std::nullopt;
    // These steps precede the new write so that it joins the queue behind older ones, and so that
    // a repaired or reopened file can receive it at once.
    settleRepair();
    if (m_openAgain)
        openAgain();
    setAsideIfDamaged();
    // Keys come from a counter rather than from the row id because the write may stay queued with
    // no row yet, and because a repair may leave the series with a different row.
    if (seriesKey == 0)
        seriesKey = m_nextSeriesKey++;
    PendingWrite write{seriesKey, series, std::nullopt};
    if (question)
        write.question = *question;
    m_pending.push_back(std::move(write));
    flush();
    // The key is returned whether or not flush succeeded; a kept write counts as accepted.
    return seriesKey;
}

std::size_t HistoryStore::pendingAnswers() const
{
    return static_cast<std::size_t>(
        std::count_if(m_pending.begin(), m_pending.end(), [](const PendingWrite &w) { return w.question.has_value(); }));
}

// All or nothing: one failing write leaves the whole queue in place, in order. The loop comes
// round again after damage, and then ends at the missing connection, since the repair has just
// started.
bool HistoryStore::flush()
{
    for (bool replaced = false;;) {
        if (m_pending.empty())
            return true;
        if (!m_connection)
            return false;
        int result = sqliteExecute(m_connection, "BEGIN IMMEDIATE");
        if (result == SQLITE_OK) {
            // Worked on as a copy, so a rollback leaves no key pointing at a row that was undone.
            // Within one batch it matters too: three queued writes of a new series become one
            // INSERT, then two UPDATEs on the row id noted by the first.
            std::map<std::int64_t, std::int64_t> rows = m_rows;
            bool written = true;
            for (const PendingWrite &write : m_pending) {
                if (!(written = writeTransaction(write, rows)))
                    break;
            }
            result = written ? sqliteExecute(m_connection, "COMMIT") : sqlite3_extended_errcode(m_connection);
            if (result == SQLITE_OK) {
                m_rows = std::move(rows);
                // Counted before the queue is cleared, for the message below.
                const std::size_t answers = pendingAnswers();
                m_pending.clear();
                if (m_delayed && m_report)
                    m_report("Historique des réponses : écriture reprise (" + m_file.string() + "), "
                             + std::to_string(answers) + (answers > 1 ? " réponses gardées enregistrées"
                                                                      : " réponse gardée enregistrée"));
                m_delayed = false;
                return true;
            }
        }
        if (isDamage(result) && !replaced) {
            replaced = true;
            if (replaceDamaged())
                continue;
            return false;
        }
        // The writes stay kept for the next attempt: delayed, not lost (finish says what is lost).
        if (!isDamage(sqlite3_extended_errcode(m_connection)))
            delayedWrite("Historique des réponses : écriture différée (" + m_file.string() + ") : "
                         + sqlite3_errmsg(m_connection) + " ; les réponses sont gardées pour la suivante");
        else
            fail("enregistrement");
        // Comes after the reports, which need the connection's message. It is required after a
        // failed COMMIT as well: a busy one leaves the transaction open, and the next BEGIN would
        // be refused.
        sqliteExecute(m_connection, "ROLLBACK");
        return false;
    }
}

bool HistoryStore::setAsideIfDamaged()
{
    if (!m_damageSeen)
        return false;
    // Cleared before acting, so a file that cannot be moved is not tried again on each call until
    // damage is seen anew.
    m_damageSeen = false;
    if (replaceDamaged())
        flush();
    return true;
}

// On success m_rows is kept on purpose: openAgain later drops the keys whose rows did not come
// back.
bool HistoryStore::replaceDamaged()
{
    closeConnection();
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    if (!moveAside(std::chrono::duration_cast<std::chrono::milliseconds>(now).count())) {
        m_rows.clear(); // the series written so far are in the damaged file
        return false;
    }
    startRepair();
    return true;
}

// The repair is settled first, as the queue cannot be written without a connection. The longer
// wait applies to the last flush, and the usual one is then restored because the store remains
// usable after an explicit call.
void HistoryStore::finish()
{
    if (m_repair && !m_repair->done() && m_report)
        m_report("Historique des réponses : la réparation s'achève avant la fermeture…");
    waitForRepair();
    if (m_pending.empty())
        return;
    if (m_connection)
        sqlite3_busy_timeout(m_connection, m_exitBusyTimeoutMs);
    flush();
    if (m_connection)
        sqlite3_busy_timeout(m_connection, m_busyTimeoutMs);
    if (m_pending.empty() || !m_report)
        return;
    const std::size_t answers = pendingAnswers();
    m_report("Historique des réponses : " + std::to_string(answers) + (answers > 1 ? " réponses" : " réponse")
             + " en attente n'ont pu être enregistrées dans " + m_file.string());
}

// Runs inside the transaction flush has opened, and neither commits nor rolls back: false tells
// flush to undo everything. `rows` is flush's working copy, so a new series can be noted at once.
bool HistoryStore::writeTransaction(const PendingWrite &write, std::map<std::int64_t, std::int64_t> &rows)
{
    const SeriesRecord &series = write.series;
    const auto row = rows.find(write.seriesKey);
    SqliteStatement &seriesStatement = row == rows.end() ? *m_insertSeries : *m_updateSeries;
    seriesStatement.reset();
    bindSeries(seriesStatement, series);
    if (row != rows.end())
        seriesStatement.bind(14, row->second);
    else
        seriesStatement.bind(15, series.settings.chordSet);
    if (seriesStatement.step() != SQLITE_DONE)
        return false;
    // Read right after the INSERT, before the question's own INSERT changes the connection's last
    // row id.
    const std::int64_t seriesId = row != rows.end() ? row->second : sqlite3_last_insert_rowid(m_connection);
    rows[write.seriesKey] = seriesId;
    if (!write.question)
        return true;
    const QuestionRecord *question = &*write.question;
    bool slow = false;
    // Judged before the INSERT because the verdict is one of its values, at 17.
    if (m_slowness->judge(*question, slow) != SQLITE_OK)
        return false;

    SqliteStatement &insert = *m_insertQuestion;
    insert.reset();
    insert.bind(1, seriesId);
    insert.bind(2, question->askedAtUtcMs);
    bindSettings(insert, 3, question->settings);
    insert.bind(8, question->askedType);
    insert.bind(9, question->chordNotes);
    // A question left without a press stores NULL as its first press, distinct from any cell
    // number, with a press count of 0.
    if (question->presses.empty())
        insert.bindNull(10);
    else
        insert.bind(10, question->presses.front().cell);
    insert.bind(11, static_cast<int>(question->presses.size()));
    insert.bind(12, static_cast<int>(question->outcome));
    insert.bind(13, question->reflectionMs);
    insert.bind(14, question->replays);
    insert.bind(15, question->review);
    insert.bind(16, question->comparisons);
    insert.bind(17, slow);
    if (insert.step() != SQLITE_DONE || m_slowness->settle() != SQLITE_OK)
        return false;
    const std::int64_t questionId = sqlite3_last_insert_rowid(m_connection);

    SqliteStatement &press = *m_insertPress;
    for (std::size_t i = 0; i < question->presses.size(); ++i) {
        press.reset();
        press.bind(1, questionId);
        // Ordinals start at 1, so the first press of the list is stored as 1.
        press.bind(2, static_cast<int>(i + 1));
        press.bind(3, question->presses[i].cell);
        press.bind(4, question->presses[i].millisecondsAfterAsked);
        if (question->presses[i].playedNotes.empty())
            press.bindNull(5);
        else
            press.bind(5, question->presses[i].playedNotes);
        if (press.step() != SQLITE_DONE)
            return false;
    }
    return m_cellMemory->review(*question) == SQLITE_OK;
}

// The text belongs to the connection and lasts until the next call on it, so fail and delay copy
// it into their message straight away.
const char *HistoryStore::writeFailure()
{
    // A statement may still be open on the connection: the file is put aside at the next
    // write or by setAsideIfDamaged, once nothing reads it.
    if (m_connection && isDamage(sqlite3_extended_errcode(m_connection))) {
        m_damageSeen = true;
        return nullptr;
    }
    // SQLite gives a null connection when it cannot allocate one, hence the memory message when no
    // repair explains the absence.
    return m_connection  ? sqlite3_errmsg(m_connection)
           : repairing() ? "réparation de l'historique en cours"
                         : "mémoire insuffisante";
}

void HistoryStore::fail(const std::string &what)
{
    if (const char *message = writeFailure())
        failWith("Historique des réponses non enregistré (" + what + ", " + m_file.string() + ") : " + message);
}

void HistoryStore::delay(const std::string &what, const std::string &kept)
{
    const char *message = writeFailure();
    if (!message)
        return;
    delayedWrite("Historique des réponses : écriture différée (" + what + ", " + m_file.string() + ") : " + message
                 + " ; " + kept);
}

// Called for writes made outside flush, which ends a delay itself with its own message.
void HistoryStore::written()
{
    if (!m_delayed)
        return;
    m_delayed = false;
    if (m_report)
        m_report("Historique des réponses : écriture reprise (" + m_file.string() + ")");
}

// Silent while a delay is already announced, but a new delay is reported even when m_failure holds
// an older text, unlike failWith.
void HistoryStore::delayedWrite(const std::string &text)
{
    if (m_delayed)
        return;
    m_delayed = true;
    if (m_failure.empty())
        m_failure = text;
    if (m_report)
        m_report(text);
}

// The first failure wins for the life of the store: m_failure is never cleared, so later texts
// passed here are dropped.
void HistoryStore::failWith(const std::string &text)
{
    if (!m_failure.empty())
        return;
    m_failure = text;
    if (m_report)
        m_report(text);
}

std::int64_t HistoryStore::changeStamp()
{
    settleRepair();
    if (!m_connection)
        return 0;
    // data_version moves with the other connections' commits, total_changes with this one's.
    std::int64_t version = 0;
    SqliteStatement query(m_connection, "PRAGMA data_version");
    if (query.step() == SQLITE_ROW)
        version = query.integer(0);
    // The version fills the part above 32 bits: version 2 with 5 changes gives 2 × 4294967296 + 5
    // = 8589934597. The two counters stay apart while this connection's changes are below 2^32.
    // The value serves for comparison with an earlier one, not for ordering.
    return version * (std::int64_t{1} << 32) + sqlite3_total_changes64(m_connection);
}

// With XDG_DATA_HOME at "/data" the result is "/data/accords/history.sqlite"; unset, empty or
// "data" gives the folder under the home. Nothing is created here: the constructor makes the
// missing folders.
fs::path HistoryStore::defaultFile()
{
    const char *dataHome = std::getenv("XDG_DATA_HOME");
    fs::path folder;
    // A relative XDG_DATA_HOME is invalid and is ignored.
    if (dataHome && *dataHome && fs::path(dataHome).is_absolute())
        folder = dataHome;
    else
        folder = userHomeFolder() / ".local" / "share";
    return folder / "accords" / "history.sqlite";
}

void HistoryStore::reportOnStandardError(const std::string &failureText)
{
    std::fprintf(stderr, "accords : %s\n", failureText.c_str());
}

} // namespace accords
