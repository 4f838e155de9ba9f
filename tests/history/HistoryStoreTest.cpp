// SPDX-License-Identifier: GPL-3.0-or-later
// The history store on real files in a temporary folder: what is written reads back, older
// files are brought up to date, damaged ones are put aside with their bytes, and no failure
// ever escapes as more than one report.

#include "HistoryDamage.h"
#include "HistoryTestSupport.h"
#include "ResultsLogTestSupport.h"

#include "history/HistoryRecovery.h"
#include "history/HistorySchema.h"
#include "history/HistoryStore.h"
#include "history/queries/HistoryQueries.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <random>
#include <thread>

using namespace accords;
using namespace accords::testfiles;
using namespace accords::testhistory;

namespace {

struct Reports {
    std::vector<std::string> texts;
    HistoryStore::Report sink()
    {
        return [this](const std::string &text) { texts.push_back(text); };
    }
};

class HistoryStoreTest : public ::testing::Test {
protected:
    TemporaryFolder folder;
    fs::path file = folder.path() / "accords" / "history.sqlite";
    Reports reports;

    std::unique_ptr<HistoryStore> open()
    {
        return std::make_unique<HistoryStore>(file, March14, reports.sink());
    }
};

int userVersion(const fs::path &file)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &statement, nullptr);
    const int version = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return version;
}

TEST_F(HistoryStoreTest, AQuestionAndItsSeriesReadBackAsWritten)
{
    auto store = open();
    ASSERT_TRUE(store->available()) << store->failure();
    const HistorySettings settings{3, 24, 2, false, 19};
    QuestionRecord asked = question(March14, 14, {13, 26, 14}, Outcome::Right, 2345, settings); // 26: the strip
    asked.replays = 2;
    asked.chordNotes = "50535759";
    SeriesRecord series = seriesAt(March14 - 1000, settings, 10.0, 1, 2.0);

    const auto id = store->record(0, series, &asked);
    ASSERT_TRUE(id);
    const QuestionRecord unanswered = question(March14 + 5000, 3, {}, Outcome::Open, std::nullopt, settings);
    series.questionCount = 2;
    series.endedAtUtcMs = March14 + 9000;
    series.correctCount = 1;
    series.wrongCount = 2;
    series.mark = 6.6666666667;
    EXPECT_EQ(store->record(*id, series, &unanswered), id);

    HistoryQueries queries(*store);
    const auto answers = queries.answers({});
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].seriesId, *id);
    EXPECT_EQ(answers[0].question, asked);
    EXPECT_EQ(answers[1].question, unanswered);
    const auto points = queries.series({});
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0], (SeriesPoint{*id, March14 - 1000, 2, 6.6666666667, 2.0}));
    EXPECT_TRUE(reports.texts.empty());

    // A second opening finds the same file, schema current, nothing redone.
    store.reset();
    auto again = open();
    EXPECT_EQ(HistoryQueries(*again).answers({}).size(), 2u);
    EXPECT_EQ(userVersion(file), HistorySchemaVersion);
}

TEST_F(HistoryStoreTest, APersonalSetIsKeptWithItsSeries)
{
    auto store = open();
    const HistorySettings personal{7, 8, 1, true, 0, "2,7"};
    const QuestionRecord asked = question(March14, 7, {2, 7}, Outcome::Right, 1200, personal);
    ASSERT_TRUE(store->record(0, seriesAt(March14 - 1000, personal, 10.0, 1, 1.2), &asked));
    const auto answers = HistoryQueries(*store).answers({});
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].question.settings, personal);
}

// A file at each earlier schema version, holding what that version can hold, opens at the
// current version with its rows kept. Version 0 is an empty file (the only earlier version
// so far); a database from a newer program is left alone.
TEST_F(HistoryStoreTest, EveryEarlierVersionIsBroughtUpToDate)
{
    for (int version = 0; version < HistorySchemaVersion; ++version) {
        SCOPED_TRACE(version);
        fs::remove_all(file.parent_path());
        fs::create_directories(file.parent_path());
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        for (int step = 0; step < version; ++step)
            ASSERT_EQ(sqlite3_exec(db, historyMigrationSteps()[static_cast<std::size_t>(step)], nullptr, nullptr,
                                   nullptr), SQLITE_OK);
        const std::string setVersion = "PRAGMA user_version = " + std::to_string(version);
        sqlite3_exec(db, setVersion.c_str(), nullptr, nullptr, nullptr);
        sqlite3_close(db);

        auto store = open();
        ASSERT_TRUE(store->available()) << store->failure();
        EXPECT_EQ(userVersion(file), HistorySchemaVersion);
        EXPECT_TRUE(store->record(0, seriesAt(March14), nullptr));
    }
}

TEST_F(HistoryStoreTest, AFileFromANewerProgramIsNeitherUsedNorChanged)
{
    fs::create_directories(file.parent_path());
    sqlite3 *db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE future (x); PRAGMA user_version = 99;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    const std::string before = readBytes(file);

    auto store = open();
    EXPECT_FALSE(store->available());
    ASSERT_EQ(reports.texts.size(), 1u);
    EXPECT_NE(reports.texts[0].find("version plus récente"), std::string::npos) << reports.texts[0];
    EXPECT_FALSE(store->record(0, seriesAt(March14), nullptr));
    EXPECT_EQ(reports.texts.size(), 1u);
    store.reset();
    EXPECT_TRUE(readBytes(file) == before) << "the file changed";
}

// Bytes that are no database, and a database whose schema page was overwritten.
TEST_F(HistoryStoreTest, ADamagedFileIsPutAsideWithItsBytesAndANewOneStarts)
{
    std::string brokenDatabase;
    {
        auto store = open();
        store->record(0, seriesAt(March14), nullptr);
    }
    brokenDatabase = readBytes(file);
    for (std::size_t i = 100; i < 4096 && i < brokenDatabase.size(); ++i)
        brokenDatabase[i] = static_cast<char>(0xA5);

    const struct {
        const char *what;
        std::string bytes;
        bool withWal;
    } cases[] = {
        {"text", std::string("Ceci n'est pas une base de données, mais un texte assez long.\n", 63), false},
        {"schema page overwritten", brokenDatabase, false},
        {"text with a stale WAL", std::string(2000, 'x'), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(file.parent_path());
        fs::create_directories(file.parent_path());
        writeBytes(file, c.bytes);
        if (c.withWal)
            writeBytes(file.string() + "-wal", "old journal");
        // A name already taken by an earlier damaged file in the same second is kept too.
        const fs::path first = file.string() + ".damaged-20240314-140742";
        writeBytes(first, "earlier");
        reports.texts.clear();

        auto store = open();
        store->waitForRepair();
        ASSERT_TRUE(store->available()) << store->failure();
        const fs::path aside = file.string() + ".damaged-20240314-140742-2";
        ASSERT_EQ(store->movedAside(), aside);
        EXPECT_TRUE(readBytes(aside) == c.bytes) << "the old bytes changed";
        EXPECT_EQ(readBytes(first), "earlier");
        if (c.withWal) {
            EXPECT_EQ(readBytes(aside.string() + "-wal"), "old journal");
        }
        ASSERT_EQ(reports.texts.size(), 1u);
        EXPECT_NE(reports.texts[0].find(aside.string()), std::string::npos);
        EXPECT_TRUE(store->record(0, seriesAt(March14), nullptr));
        EXPECT_EQ(HistoryQueries(*store).series({}).size(), 0u); // no question: not a series worth plotting
    }
}

// Another program holds the write lock past the busy timeout, for N answers: each is kept,
// the failure said once, and the next write that goes through takes them all, in order,
// with the series' counters matching its question rows.
TEST_F(HistoryStoreTest, AnswersGivenDuringAnotherProgramsLockAreKeptAndWrittenInOrder)
{
    auto store = open();
    ASSERT_TRUE(store->available());
    store->setBusyTimeouts(5, 5);
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    constexpr int N = 5;
    std::int64_t key = 0;
    for (int i = 0; i < N; ++i) {
        const QuestionRecord q = question(March14 + i * 1000, 1 + i, {1 + i}, Outcome::Right, 500);
        const auto written = store->record(key, seriesAt(March14, {}, 20.0, i + 1), &q);
        ASSERT_TRUE(written);
        key = *written;
        EXPECT_EQ(store->pendingAnswers(), static_cast<std::size_t>(i + 1));
    }
    ASSERT_EQ(reports.texts.size(), 1u);
    EXPECT_NE(reports.texts[0].find("locked"), std::string::npos) << reports.texts[0];
    // Delayed, not lost: the answers are written below.
    EXPECT_NE(reports.texts[0].find("différée"), std::string::npos) << reports.texts[0];
    EXPECT_EQ(reports.texts[0].find("non enregistré"), std::string::npos) << reports.texts[0];

    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    const QuestionRecord last = question(March14 + N * 1000, 8, {2, 8}, Outcome::Right, 900);
    EXPECT_EQ(store->record(key, seriesAt(March14, {}, 20.0, N + 1), &last), key);
    EXPECT_EQ(store->pendingWrites(), 0u);

    HistoryQueries queries(*store);
    const auto answers = queries.answers({});
    ASSERT_EQ(answers.size(), static_cast<std::size_t>(N + 1));
    for (int i = 0; i < N; ++i)
        EXPECT_EQ(answers[static_cast<std::size_t>(i)].question.askedType, 1 + i);
    EXPECT_EQ(answers[N].question, last);
    const auto series = queries.series({});
    ASSERT_EQ(series.size(), 1u);
    EXPECT_EQ(series[0].questions, N + 1);
    EXPECT_EQ(answers[0].seriesId, series[0].seriesId);
    EXPECT_EQ(answers[N].seriesId, series[0].seriesId);
    // Writing resumed is said too, once.
    ASSERT_EQ(reports.texts.size(), 2u);
    EXPECT_NE(reports.texts[1].find("écriture reprise"), std::string::npos) << reports.texts[1];
    EXPECT_NE(reports.texts[1].find(std::to_string(N + 1) + " réponses gardées enregistrées"), std::string::npos)
        << reports.texts[1];
}

// At exit the kept writes wait longer: a lock released during that wait loses nothing; one
// held past it leaves them unwritten, said once with their number of answers.
TEST_F(HistoryStoreTest, AtExitKeptAnswersWaitLongerAndWhatRemainsIsSaidOnce)
{
    for (const bool releasedDuringTheWait : {true, false}) {
        SCOPED_TRACE(releasedDuringTheWait);
        fs::remove_all(file.parent_path());
        reports.texts.clear();
        auto store = open();
        store->setBusyTimeouts(5, releasedDuringTheWait ? 10000 : 20);
        sqlite3 *other = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        std::int64_t key = 0;
        for (int i = 0; i < 3; ++i) {
            const QuestionRecord q = question(March14 + i, 1, {1}, Outcome::Right, 500);
            key = store->record(key, seriesAt(March14, {}, 20.0, i + 1), &q).value();
        }
        ASSERT_EQ(store->pendingAnswers(), 3u);

        std::thread releasing;
        if (releasedDuringTheWait)
            releasing = std::thread([other] {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
            });
        store->finish();
        if (releasing.joinable())
            releasing.join();
        else
            sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(other);

        if (releasedDuringTheWait) {
            EXPECT_EQ(store->pendingWrites(), 0u);
            EXPECT_EQ(HistoryQueries(*store).answers({}).size(), 3u);
            ASSERT_EQ(reports.texts.size(), 2u);
            EXPECT_NE(reports.texts[1].find("écriture reprise"), std::string::npos) << reports.texts[1];
        } else {
            EXPECT_EQ(store->pendingAnswers(), 3u);
            ASSERT_EQ(reports.texts.size(), 2u);
            EXPECT_NE(reports.texts[1].find("3 réponses en attente"), std::string::npos) << reports.texts[1];
            // The lock is gone by now: a second finish writes them, and says so, not again
            // that they wait.
            store->finish();
            EXPECT_EQ(std::count_if(reports.texts.begin(), reports.texts.end(),
                                    [](const std::string &t) { return t.find("en attente") != std::string::npos; }),
                      1)
                << "said once";
            EXPECT_EQ(store->pendingWrites(), 0u);
        }
    }
}

// Damage inside a file whose header and schema are sound (its second page overwritten):
// found by the first write, which puts the file aside, starts a new one and writes there
// what was kept while another program held the lock, and itself.
TEST_F(HistoryStoreTest, DamageFoundWhileRunningIsPutAsideAndTheKeptAnswersGoToANewFile)
{
    {
        auto store = open();
        std::int64_t key = 0;
        for (int i = 0; i < 200; ++i) {
            const QuestionRecord q = question(March14 + i, 1 + i % 8, {1 + i % 8}, Outcome::Right, 500);
            key = store->record(key, seriesAt(March14, {}, 20.0, i + 1), &q).value();
        }
    }
    std::string bytes = readBytes(file);
    ASSERT_GT(bytes.size(), 3 * 4096u);
    std::mt19937 random(27);
    for (std::size_t i = 4096; i < 2 * 4096; ++i)
        bytes[i] = static_cast<char>(random() & 0xff);
    writeBytes(file, bytes);

    auto store = open();
    ASSERT_TRUE(store->available()) << store->failure();
    EXPECT_FALSE(store->movedAside());
    store->setBusyTimeouts(5, 5);
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::int64_t key = 0;
    for (int i = 0; i < 2; ++i) {
        const QuestionRecord q = question(March14 + i, 3, {3}, Outcome::Right, 500);
        key = store->record(key, seriesAt(March14, {}, 20.0, i + 1), &q).value();
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    const QuestionRecord third = question(March14 + 2, 4, {4}, Outcome::Right, 500);
    store->record(key, seriesAt(March14, {}, 20.0, 3), &third);
    store->waitForRepair(); // the repair runs on its own thread

    ASSERT_TRUE(store->movedAside());
    EXPECT_EQ(store->movedAside()->string().rfind(file.string() + ".damaged-", 0), 0u) << *store->movedAside();
    EXPECT_EQ(fs::file_size(*store->movedAside()), bytes.size()) << "the damaged file is kept whole";
    EXPECT_EQ(store->pendingWrites(), 0u);
    HistoryQueries queries(*store);
    const auto answers = queries.answers({});
    // The readable answers of the file put aside came along.
    ASSERT_TRUE(store->recovered());
    ASSERT_EQ(answers.size(), static_cast<std::size_t>(store->recovered()->answers) + 3);
    EXPECT_EQ(std::count_if(answers.begin(), answers.end(), [&third](const AnswerRow &a) { return a.question == third; }),
              1);
    EXPECT_EQ(queries.series({}).back().questions, 3);
    ASSERT_GE(reports.texts.size(), 2u); // the lock, then the damaged file put aside
    bool saidWhere = false;
    for (const std::string &text : reports.texts)
        saidWhere = saidWhere || text.find(store->movedAside()->string()) != std::string::npos;
    EXPECT_TRUE(saidWhere);
}

TEST_F(HistoryStoreTest, AnEmptyOrMissingFileIsNoDamage)
{
    EXPECT_EQ(checkHistoryFile(file), HistoryCheck::Unknown) << "missing";
    fs::create_directories(file.parent_path());
    writeBytes(file, "");
    EXPECT_EQ(checkHistoryFile(file), HistoryCheck::Sound) << "empty";
    {
        auto store = open();
        EXPECT_TRUE(store->available()) << store->failure();
        EXPECT_FALSE(store->movedAside());
        EXPECT_EQ(checkHistoryFile(file), HistoryCheck::Sound) << "a new history";
        store->damageFound(); // nothing to recover from a sound file, but it was asked
    }
    EXPECT_TRUE(reports.texts.size() <= 2u);
    writeBytes(file, "Ceci n'est pas une base de données, mais un texte assez long.\n");
    EXPECT_EQ(checkHistoryFile(file), HistoryCheck::Damaged) << "text";
}

// A series under way when a check of the whole file finds a page damaged away from the
// write path: the file goes aside, its readable rows come back into a new one (the damaged
// page's rows only are lost), and the series goes on in a row that the new file holds,
// whether its own row came back (damage among the questions) or not (damage on the series'
// page).
TEST_F(HistoryStoreTest, DamageFoundByTheCheckKeepsTheReadableRowsAndTheSeriesGoesOn)
{
    for (const char *damagedTable : {"questions", "series"}) {
        SCOPED_TRACE(damagedTable);
        fs::remove_all(file.parent_path());
        reports.texts.clear();
        auto store = open();
        constexpr int Asked = 300;
        std::int64_t key = 0;
        for (int i = 0; i < Asked; ++i) {
            const QuestionRecord q = question(March14 + i * 1000, 1 + i % 8, {1 + i % 8}, Outcome::Right, 500 + i);
            key = store->record(key, seriesAt(March14, {}, 20.0, i + 1), &q).value();
        }
        ASSERT_EQ(sqlite3_wal_checkpoint_v2(store->connection(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr),
                  SQLITE_OK);
        const std::vector<std::int64_t> pages = leafPages(file, damagedTable);
        ASSERT_FALSE(pages.empty());
        if (std::string(damagedTable) == "questions") {
            ASSERT_GE(pages.size(), 3u) << "a page in the middle";
        }
        damagePage(file, pages[pages.size() / 2]);
        ASSERT_EQ(checkHistoryFile(file), HistoryCheck::Damaged);

        store->damageFound();
        store->waitForRepair();
        ASSERT_TRUE(store->movedAside());
        EXPECT_TRUE(store->available());
        ASSERT_TRUE(store->recovered());
        const std::int64_t recovered = store->recovered()->answers;
        if (std::string(damagedTable) == "questions") {
            EXPECT_GT(recovered, Asked / 2);
            EXPECT_LT(recovered, Asked);
        } else {
            EXPECT_EQ(recovered, Asked);
        }
        EXPECT_NE(reports.texts.back().find(std::to_string(store->recovered()->rows) + " lignes lisibles reprises"),
                  std::string::npos)
            << reports.texts.back();

        const QuestionRecord next = question(March14 + Asked * 1000, 2, {2}, Outcome::Right, 700);
        EXPECT_EQ(store->record(key, seriesAt(March14, {}, 20.0, Asked + 1), &next), key);
        EXPECT_EQ(store->pendingWrites(), 0u);
        EXPECT_EQ(integrityOf(file), "ok");
        HistoryQueries queries(*store);
        const auto answers = queries.answers({});
        ASSERT_EQ(answers.size(), static_cast<std::size_t>(recovered + 1));
        EXPECT_EQ(answers.back().question, next);
        const auto series = queries.series({});
        ASSERT_EQ(series.size(), 1u) << "the series shows in Progrès";
        EXPECT_EQ(series[0].seriesId, answers.back().seriesId);
        EXPECT_EQ(series[0].questions, Asked + 1);
        // The totals that the statistics read were rebuilt from the rows taken back.
        int counted = 0;
        for (const ChordTypeStatistics &type : queries.chordTypes({}))
            counted += type.questions;
        EXPECT_EQ(counted, recovered + 1);
    }
}

// Two programs record at once, each through its own connection, one transaction a question.
TEST_F(HistoryStoreTest, TwoProgramsWritingAtOnceBothRecord)
{
    open(); // the schema exists before the race starts
    constexpr int PerProgram = 150;
    pid_t children[2];
    for (int child = 0; child < 2; ++child) {
        children[child] = ::fork();
        ASSERT_GE(children[child], 0);
        if (children[child] == 0) {
            // A write held past the busy timeout by the other program is said delayed and kept
            // for the next one (on a loaded machine it happens): only a refused record fails, and
            // the parent counts every row.
            int failures = 0;
            HistoryStore store(file, March14, [](const std::string &) {});
            std::int64_t series = 0;
            for (int i = 0; i < PerProgram; ++i) {
                const QuestionRecord q = question(March14 + i, 1 + child, {1 + child}, Outcome::Right, 500);
                if (const auto id = store.record(series, seriesAt(March14, {}, 20.0, i + 1), &q))
                    series = *id;
                else
                    ++failures;
            }
            ::_exit(failures == 0 ? 0 : 1);
        }
    }
    for (const pid_t child : children) {
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    auto store = open();
    HistoryQueries queries(*store);
    const auto types = queries.chordTypes({});
    ASSERT_EQ(types.size(), 2u);
    EXPECT_EQ(types[0].questions, PerProgram);
    EXPECT_EQ(types[1].questions, PerProgram);
    EXPECT_EQ(queries.series({}).size(), 2u);
}

TEST_F(HistoryStoreTest, AReadOnlyFolderMakesTheStoreUnavailableAndSaysSoOnce)
{
    MountedFolder readOnly(folder.path() / "share", "size=64k", MS_RDONLY);
    if (!readOnly.mounted())
        GTEST_SKIP() << readOnly.why();
    HistoryStore store(folder.path() / "share" / "accords" / "history.sqlite", March14, reports.sink());
    EXPECT_FALSE(store.available());
    const QuestionRecord q = question(March14, 1, {1}, Outcome::Right, 900);
    EXPECT_FALSE(store.record(0, seriesAt(March14), &q));
    ASSERT_EQ(reports.texts.size(), 1u);
    EXPECT_EQ(reports.texts[0], store.failure());
    EXPECT_NE(reports.texts[0].find("ne peut créer le dossier"), std::string::npos) << reports.texts[0];
}

TEST_F(HistoryStoreTest, AFullDiskKeepsTheWritesThatDoNotFitAndSaysSoOnce)
{
    MountedFolder tiny(folder.path() / "share", "size=512k", 0);
    if (!tiny.mounted())
        GTEST_SKIP() << tiny.why();
    HistoryStore store(folder.path() / "share" / "history.sqlite", March14, reports.sink());
    ASSERT_TRUE(store.available()) << store.failure();
    const QuestionRecord q = question(March14, 1, {2, 1}, Outcome::Right, 900);
    ASSERT_TRUE(store.record(0, seriesAt(March14), &q));
    // Take every page left.
    {
        std::ofstream filler(folder.path() / "share" / "filler", std::ios::binary);
        const std::string block(4096, 'f');
        for (int i = 0; i < 200 && filler.write(block.data(), static_cast<std::streamsize>(block.size())); ++i) {
        }
    }

    std::int64_t series = 0;
    for (int i = 0; i < 200 && store.pendingAnswers() < 20; ++i) {
        QuestionRecord more = q;
        more.chordNotes = std::string(300, '5');
        series = store.record(series, seriesAt(March14), &more).value();
    }
    EXPECT_GT(store.pendingAnswers(), 0u);
    ASSERT_EQ(reports.texts.size(), 1u);
    EXPECT_NE(reports.texts[0].find("full"), std::string::npos) << reports.texts[0];
    EXPECT_GE(HistoryQueries(store).answers({}).size(), 1u);
    // Room made again: the next write takes what was kept.
    fs::remove(folder.path() / "share" / "filler");
    const std::size_t kept = store.pendingAnswers();
    const std::size_t before = HistoryQueries(store).answers({}).size();
    store.record(series, seriesAt(March14), &q);
    EXPECT_EQ(store.pendingWrites(), 0u) << store.failure() << " | " << (reports.texts.empty() ? "" : reports.texts.back());
    EXPECT_EQ(HistoryQueries(store).answers({}).size(), before + kept + 1);
}

TEST(HistoryStoreFile, FollowsXdgDataHomeThenHome)
{
    const char *savedData = std::getenv("XDG_DATA_HOME");
    const std::string saved = savedData ? savedData : "";
    ::setenv("HOME", ::getenv("HOME") ? ::getenv("HOME") : "/root", 1);
    const std::string home = ::getenv("HOME");
    ::setenv("XDG_DATA_HOME", "/srv/données", 1);
    EXPECT_EQ(HistoryStore::defaultFile(), fs::path("/srv/données/accords/history.sqlite"));
    ::setenv("XDG_DATA_HOME", "relative", 1);
    EXPECT_EQ(HistoryStore::defaultFile(), fs::path(home) / ".local/share/accords/history.sqlite");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(HistoryStore::defaultFile(), fs::path(home) / ".local/share/accords/history.sqlite");
    if (savedData)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
}

} // namespace
