// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/HistoryStore.h"

#include "history/HistorySchema.h"
#include "history/SqliteStatement.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <stdio.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <system_error>

namespace accords {

namespace fs = std::filesystem;

namespace {

constexpr const char *InsertSeries =
    "INSERT INTO series (started_at, ended_at, category, chord_type_count, position_mode, arpeggiated, instrument,"
    " question_count, correct_count, wrong_count, abandon_count, mark, mean_reflection_s)"
    " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13)";
constexpr const char *UpdateSeries =
    "UPDATE series SET ended_at = ?2, question_count = ?8, correct_count = ?9, wrong_count = ?10,"
    " abandon_count = ?11, mark = ?12, mean_reflection_s = ?13 WHERE id = ?14";
constexpr const char *InsertQuestion =
    "INSERT INTO questions (series_id, asked_at, category, chord_type_count, position_mode, arpeggiated, instrument,"
    " asked_type, chord_notes, first_press, press_count, outcome, reflection_ms, replays, review, comparisons)"
    " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16)";
constexpr const char *InsertPress =
    "INSERT INTO presses (question_id, ordinal, cell, ms_after_asked, played_notes) VALUES (?1, ?2, ?3, ?4, ?5)";

bool isDamage(int result)
{
    const int primary = result & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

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

void bindSettings(SqliteStatement &statement, int first, const HistorySettings &settings)
{
    statement.bind(first, settings.category);
    statement.bind(first + 1, settings.chordTypeCount);
    statement.bind(first + 2, settings.positionMode);
    statement.bind(first + 3, settings.arpeggiated);
    statement.bind(first + 4, settings.instrument);
}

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
    static constexpr char Header[] = "SQLite format 3";
    char start[sizeof Header] = {};
    std::FILE *stream = std::fopen(file.c_str(), "rb");
    if (!stream)
        return true;
    const std::size_t read = std::fread(start, 1, sizeof start, stream);
    std::fclose(stream);
    return read == 0 || (read == sizeof start && std::equal(start, start + sizeof start, Header));
}

} // namespace

HistoryStore::HistoryStore(fs::path file, std::int64_t nowUtcMs, Report report)
    : m_file(std::move(file)), m_report(std::move(report))
{
    std::error_code error;
    fs::create_directories(m_file.parent_path(), error);
    if (error) {
        failWith("Historique des réponses indisponible : ne peut créer le dossier " + m_file.parent_path().string()
                 + " (" + error.message() + ")");
        return;
    }
    int result = looksLikeDatabase(m_file) ? open() : SQLITE_NOTADB;
    if (isDamage(result)) {
        closeConnection();
        moveAside(nowUtcMs);
        if (!m_movedAside)
            return;
        result = open();
    }
    if (result != SQLITE_OK)
        closeConnection();
}

HistoryStore::~HistoryStore()
{
    closeConnection();
}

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
    sqlite3_extended_result_codes(m_connection, 1);
    sqlite3_busy_timeout(m_connection, BusyTimeoutMs);

    const auto readVersion = [this, &result]() {
        SqliteStatement version(m_connection, "PRAGMA user_version");
        result = version.step();
        return result == SQLITE_ROW ? version.integer32(0) : -1;
    };
    int version = readVersion();
    if (version < 0)
        return failed("lecture de la version");
    if (version > HistorySchemaVersion) {
        failWith("Historique des réponses indisponible : " + m_file.string()
                 + " vient d'une version plus récente d'Accords (schéma " + std::to_string(version) + ")");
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
    m_insertSeries = std::make_unique<SqliteStatement>(m_connection, InsertSeries);
    m_updateSeries = std::make_unique<SqliteStatement>(m_connection, UpdateSeries);
    m_insertQuestion = std::make_unique<SqliteStatement>(m_connection, InsertQuestion);
    m_insertPress = std::make_unique<SqliteStatement>(m_connection, InsertPress);
    for (const auto *statement : {m_insertSeries.get(), m_updateSeries.get(), m_insertQuestion.get(),
                                  m_insertPress.get()}) {
        if (!statement->prepared()) {
            result = statement->preparationResult();
            return failed("lecture du schéma");
        }
    }
    return SQLITE_OK;
}

int HistoryStore::migrate()
{
    int result = sqliteExecute(m_connection, "BEGIN IMMEDIATE");
    if (result == SQLITE_OK) {
        // Another program may have brought the file up to date meanwhile.
        SqliteStatement read(m_connection, "PRAGMA user_version");
        result = read.step();
        const int version = result == SQLITE_ROW ? read.integer32(0) : HistorySchemaVersion;
        result = result == SQLITE_ROW ? SQLITE_OK : result;
        const auto steps = historyMigrationSteps();
        for (int step = version; step < HistorySchemaVersion && result == SQLITE_OK; ++step) {
            const std::string setVersion = "PRAGMA user_version = " + std::to_string(step + 1);
            result = sqliteExecute(m_connection, steps[static_cast<std::size_t>(step)]);
            if (result == SQLITE_OK)
                result = sqliteExecute(m_connection, setVersion.c_str());
        }
        if (result == SQLITE_OK)
            result = sqliteExecute(m_connection, "COMMIT");
    }
    if (result != SQLITE_OK) {
        if (!isDamage(result))
            fail("mise à jour du schéma");
        sqliteExecute(m_connection, "ROLLBACK");
    }
    return result;
}

void HistoryStore::closeConnection()
{
    m_insertSeries.reset();
    m_updateSeries.reset();
    m_insertQuestion.reset();
    m_insertPress.reset();
    if (m_connection)
        sqlite3_close_v2(m_connection);
    m_connection = nullptr;
}

void HistoryStore::moveAside(std::int64_t nowUtcMs)
{
    const std::string base = m_file.string() + ".damaged-" + utcStamp(nowUtcMs);
    for (int attempt = 1; attempt < 100; ++attempt) {
        const fs::path target = attempt == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(attempt));
        if (renameIfFree(m_file, target)) {
            for (const char *companion : {"-wal", "-shm"}) {
                const fs::path from = m_file.string() + companion;
                if (fs::exists(from))
                    renameIfFree(from, target.string() + companion);
            }
            m_movedAside = target;
            if (m_report)
                m_report("Historique des réponses endommagé : mis de côté sous " + target.string()
                         + ", un nouvel historique commence");
            return;
        }
        if (errno != EEXIST)
            break;
    }
    failWith("Historique des réponses indisponible : " + m_file.string()
             + " est endommagé et n'a pas pu être mis de côté");
}

std::optional<std::int64_t> HistoryStore::record(std::int64_t seriesId, const SeriesRecord &series,
                                                 const QuestionRecord *question)
{
    if (!m_connection)
        return std::nullopt;
    if (sqliteExecute(m_connection, "BEGIN IMMEDIATE") != SQLITE_OK) {
        fail("enregistrement");
        return std::nullopt;
    }
    const std::optional<std::int64_t> written = writeTransaction(seriesId, series, question);
    if (!written || sqliteExecute(m_connection, "COMMIT") != SQLITE_OK) {
        fail("enregistrement");
        sqliteExecute(m_connection, "ROLLBACK");
        return std::nullopt;
    }
    return written;
}

std::optional<std::int64_t> HistoryStore::writeTransaction(std::int64_t seriesId, const SeriesRecord &series,
                                                           const QuestionRecord *question)
{
    SqliteStatement &seriesStatement = seriesId == 0 ? *m_insertSeries : *m_updateSeries;
    seriesStatement.reset();
    bindSeries(seriesStatement, series);
    if (seriesId != 0)
        seriesStatement.bind(14, seriesId);
    if (seriesStatement.step() != SQLITE_DONE)
        return std::nullopt;
    if (seriesId == 0)
        seriesId = sqlite3_last_insert_rowid(m_connection);
    if (!question)
        return seriesId;

    SqliteStatement &insert = *m_insertQuestion;
    insert.reset();
    insert.bind(1, seriesId);
    insert.bind(2, question->askedAtUtcMs);
    bindSettings(insert, 3, question->settings);
    insert.bind(8, question->askedType);
    insert.bind(9, question->chordNotes);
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
    if (insert.step() != SQLITE_DONE)
        return std::nullopt;
    const std::int64_t questionId = sqlite3_last_insert_rowid(m_connection);

    SqliteStatement &press = *m_insertPress;
    for (std::size_t i = 0; i < question->presses.size(); ++i) {
        press.reset();
        press.bind(1, questionId);
        press.bind(2, static_cast<int>(i + 1));
        press.bind(3, question->presses[i].cell);
        press.bind(4, question->presses[i].millisecondsAfterAsked);
        if (question->presses[i].playedNotes.empty())
            press.bindNull(5);
        else
            press.bind(5, question->presses[i].playedNotes);
        if (press.step() != SQLITE_DONE)
            return std::nullopt;
    }
    return seriesId;
}

void HistoryStore::fail(const std::string &what)
{
    const char *message = m_connection ? sqlite3_errmsg(m_connection) : "mémoire insuffisante";
    failWith("Historique des réponses non enregistré (" + what + ", " + m_file.string() + ") : " + message);
}

void HistoryStore::failWith(const std::string &text)
{
    if (!m_failure.empty())
        return;
    m_failure = text;
    if (m_report)
        m_report(text);
}

fs::path HistoryStore::defaultFile()
{
    const char *dataHome = std::getenv("XDG_DATA_HOME");
    fs::path folder;
    // A relative XDG_DATA_HOME is invalid and is ignored.
    if (dataHome && *dataHome && fs::path(dataHome).is_absolute()) {
        folder = dataHome;
    } else {
        const char *home = std::getenv("HOME");
        folder = fs::path(home ? home : "") / ".local" / "share";
    }
    return folder / "accords" / "history.sqlite";
}

void HistoryStore::reportOnStandardError(const std::string &failureText)
{
    std::fprintf(stderr, "accords : %s\n", failureText.c_str());
}

} // namespace accords
