// SPDX-License-Identifier: GPL-3.0-or-later
// A damaged history repaired: every row that still reads comes back, in every table, and what
// does not is counted; the trainer's answers given meanwhile are kept; a kill at any step of
// the repair leaves nothing that the next opening does not take back.

#include "HistoryDamage.h"
#include "HistoryTestSupport.h"
#include "ResultsLogTestSupport.h"

#include "history/progression/DictationHistory.h"
#include "history/queries/HistoryQueries.h"
#include "history/HistoryRecovery.h"
#include "history/HistoryRepair.h"
#include "history/HistoryStore.h"
#include "theory/progression/ProgressionFormulas.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>

#include <future>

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
    bool said(const std::string &part) const
    {
        return std::any_of(texts.begin(), texts.end(),
                           [&part](const std::string &text) { return text.find(part) != std::string::npos; });
    }
    std::string all() const
    {
        std::string joined;
        for (const std::string &text : texts)
            joined += text + " | ";
        return joined;
    }
};

constexpr int Answers = 1200;
constexpr int Dictations = 120;

// What a made-up history holds, for the checks.
struct Written {
    std::int64_t seriesKey = 0;
    std::int64_t presses = 0;
    std::int64_t measures = 0;
};

// Answers in one series, one to three presses each, and dictations of formulas of four to
// eight chords, their measures as many.
Written writeHistory(HistoryStore &store, int answers = Answers, int dictationCount = Dictations)
{
    Written written;
    for (int i = 0; i < answers; ++i) {
        std::vector<int> cells;
        for (int p = 0; p < 1 + i % 3; ++p)
            cells.push_back(1 + (i + p) % 8);
        const QuestionRecord q = question(March14 + i * 1000, cells.back(), cells, Outcome::Right, 500 + i % 700);
        written.presses += static_cast<std::int64_t>(cells.size());
        written.seriesKey = store.record(written.seriesKey, seriesAt(March14, {}, 20.0, i + 1), &q).value();
    }
    const std::vector<ProgressionFormula> &formulas = progressionFormulas();
    for (int d = 0; d < dictationCount; ++d) {
        DictationRow row;
        row.markedAtUtcMs = March14 + d;
        row.mode = "major";
        row.formula = d % static_cast<int>(formulas.size());
        const auto &chords = formulas[static_cast<std::size_t>(row.formula)].chords;
        for (std::size_t m = 0; m < chords.size(); ++m) {
            DictationMeasureRow measure;
            measure.position = static_cast<int>(m) + 1;
            measure.degree = chords[m].degree;
            measure.chordType = chords[m].chordType;
            measure.chordNotes = "50576266";
            row.measures.push_back(measure);
        }
        written.measures += static_cast<std::int64_t>(chords.size());
        EXPECT_TRUE(recordDictation(store, row));
    }
    return written;
}

std::int64_t count(sqlite3 *db, const std::string &sql)
{
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
    const std::int64_t n = sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : -1;
    sqlite3_finalize(statement);
    return n;
}

// The rows of a damaged file that read when each is sought by its whole key, upwards or
// downwards (a row of an inner page reads from the side of its sound neighbour), of every key
// that may have been written: what a repair must take back.
struct Readable {
    std::int64_t series = 0;
    std::int64_t questions = 0;
    std::int64_t presses = 0;
    std::int64_t dictations = 0;
    std::int64_t measures = 0;
};

Readable readableOneByOne(const fs::path &file)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    // The row of key (a, b), read from its side `direction`: the first key at or past it that
    // way is its own.
    const auto readsOne = [db](const std::string &sql, std::int64_t a, std::int64_t b) {
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
        sqlite3_bind_int64(statement, 1, a);
        sqlite3_bind_int64(statement, 2, b);
        const bool found = sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_int64(statement, 0) == a
                           && sqlite3_column_int64(statement, 1) == b;
        sqlite3_finalize(statement);
        return found;
    };
    const auto reads = [&readsOne](const std::string &table, const std::string &first, const std::string &second,
                                   std::int64_t a, std::int64_t b) {
        if (second.empty())
            return readsOne("SELECT " + first + ", ?2 FROM " + table + " WHERE " + first + " = ?1", a, b) ? 1 : 0;
        const std::string select = "SELECT " + first + ", " + second + " FROM " + table + " WHERE (" + first + ", "
                                   + second + ")";
        return readsOne(select + " >= (?1, ?2) ORDER BY " + first + ", " + second + " LIMIT 1", a, b)
                       || readsOne(select + " <= (?1, ?2) ORDER BY " + first + " DESC, " + second + " DESC LIMIT 1",
                                   a, b)
                   ? 1
                   : 0;
    };
    Readable r;
    r.series = reads("series", "id", "", 1, 0);
    for (std::int64_t id = 1; id <= Answers; ++id) {
        r.questions += reads("questions", "id", "", id, 0);
        for (std::int64_t ordinal = 1; ordinal <= 3; ++ordinal)
            r.presses += reads("presses", "question_id", "ordinal", id, ordinal);
    }
    for (std::int64_t id = 1; id <= Dictations; ++id) {
        r.dictations += reads("dictations", "id", "", id, 0);
        for (std::int64_t position = 1; position <= LongestFormula; ++position)
            r.measures += reads("dictation_measures", "dictation_id", "position", id, position);
    }
    sqlite3_close(db);
    return r;
}

Readable heldBy(sqlite3 *db)
{
    return {count(db, "SELECT count(*) FROM series"), count(db, "SELECT count(*) FROM questions"),
            count(db, "SELECT count(*) FROM presses"), count(db, "SELECT count(*) FROM dictations"),
            count(db, "SELECT count(*) FROM dictation_measures")};
}

std::int64_t unreadable(const RecoveredRows &recovered, const std::string &table)
{
    for (const UnreadableRows &lost : recovered.unreadable)
        if (lost.table == table)
            return lost.rows.value_or(-1);
    return 0;
}

class HistoryRepairTest : public ::testing::Test {
protected:
    TemporaryFolder folder;
    fs::path file = folder.path() / "accords" / "history.sqlite";
    Reports reports;

    // A history written and closed, then one page of `table`'s rows overwritten: the
    // `which`-th leaf in file order (negative: from the end).
    Written damagedHistory(const std::string &table, int which)
    {
        Written written;
        {
            HistoryStore store(file, March14, reports.sink());
            written = writeHistory(store);
        }
        const std::vector<std::int64_t> pages = leafPages(file, table);
        EXPECT_GE(pages.size(), 4u) << table;
        if (pages.empty())
            return written;
        const std::size_t index = which >= 0 ? std::min<std::size_t>(static_cast<std::size_t>(which), pages.size() - 1)
                                             : pages.size() - static_cast<std::size_t>(-which);
        damagePage(file, pages[index]);
        reports.texts.clear();
        return written;
    }
};

// One page of each table damaged, at its start, in its middle and at its end: every row that
// reads when sought alone is in the new file, and what did not come back is counted, to the
// row, and said ("appuis illisibles").
TEST_F(HistoryRepairTest, EveryReadableRowComesBackAndTheRestIsCounted)
{
    const struct {
        const char *table;
        int leaf;
        const char *said; // the words for its rows
    } cases[] = {
        {"questions", 5, "réponses illisibles"},
        {"presses", 0, "appuis illisibles"},
        {"presses", 7, "appuis illisibles"},
        {"presses", -1, "appuis illisibles"},
        {"dictation_measures", 3, "mesures de dictée illisibles"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.table) + " leaf " + std::to_string(c.leaf));
        fs::remove_all(file.parent_path());
        const Written written = damagedHistory(c.table, c.leaf);
        const Readable readable = readableOneByOne(file);

        HistoryStore store(file, March14, reports.sink());
        ASSERT_TRUE(store.available()) << store.failure();
        store.damageFound();
        store.waitForRepair();
        ASSERT_TRUE(store.available()) << reports.all();
        ASSERT_TRUE(store.recovered());
        const Readable held = heldBy(store.connection());
        EXPECT_EQ(held.series, readable.series);
        EXPECT_EQ(held.questions, readable.questions);
        EXPECT_EQ(held.presses, readable.presses);
        EXPECT_EQ(held.dictations, readable.dictations);
        EXPECT_EQ(held.measures, readable.measures);
        EXPECT_EQ(store.recovered()->answers, readable.questions);

        const std::string table = c.table;
        const std::int64_t total = table == "questions" ? Answers : table == "presses" ? written.presses
                                                                                         : written.measures;
        const std::int64_t read = table == "questions" ? readable.questions : table == "presses" ? readable.presses
                                                                                                   : readable.measures;
        ASSERT_LT(read, total) << "the page held rows";
        EXPECT_EQ(unreadable(*store.recovered(), table), total - read);
        const std::string said = std::to_string(total - read) + " " + c.said;
        EXPECT_TRUE(reports.said(said)) << said << " in " << reports.all();
        EXPECT_TRUE(reports.said(std::to_string(store.recovered()->rows) + " lignes lisibles reprises"))
            << reports.all();
        EXPECT_EQ(integrityOf(file), "ok");
    }
}

TEST(HistoryUnreadableRows, SaidInFrenchTableByTable)
{
    RecoveredRows recovered;
    EXPECT_EQ(unreadableRowsText(recovered), "");
    recovered.unreadable = {{"questions", 1}, {"presses", 12}, {"cell_memory", std::nullopt}, {"series", 0}};
    EXPECT_EQ(unreadableRowsText(recovered),
              "1 réponse illisible, 12 appuis illisibles, des mémoires de cases illisibles");
}

// The trainer goes on answering while the repair runs on its own thread: the answers are
// kept, in order, and written into the new file once it is in place, the series going on.
TEST_F(HistoryRepairTest, AnswersGivenDuringTheRepairAreKeptAndWrittenAfterIt)
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    HistoryStore store(file, March14, reports.sink(), [released](RepairStep step) {
        if (step == RepairStep::Started)
            released.wait();
    });
    const Written written = writeHistory(store, 300, 0);
    ASSERT_EQ(sqlite3_wal_checkpoint_v2(store.connection(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr),
              SQLITE_OK);
    const std::vector<std::int64_t> pages = leafPages(file, "questions");
    ASSERT_GE(pages.size(), 3u);
    damagePage(file, pages[1]);
    store.damageFound();
    EXPECT_TRUE(store.repairing());
    EXPECT_EQ(store.connection(), nullptr) << "nothing reads the file being repaired";

    std::vector<QuestionRecord> during;
    for (int i = 0; i < 5; ++i) {
        during.push_back(question(March14 + (300 + i) * 1000, 2 + i, {2 + i}, Outcome::Right, 800));
        EXPECT_EQ(store.record(written.seriesKey, seriesAt(March14, {}, 20.0, 301 + i), &during.back()),
                  written.seriesKey);
    }
    EXPECT_EQ(store.pendingAnswers(), 5u);
    EXPECT_FALSE(reports.said("non enregistré")) << reports.all();
    release.set_value();
    store.waitForRepair();

    EXPECT_FALSE(store.repairing());
    EXPECT_EQ(store.pendingWrites(), 0u);
    HistoryQueries queries(store);
    const auto answers = queries.answers({});
    ASSERT_EQ(answers.size(), static_cast<std::size_t>(store.recovered()->answers) + 5);
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_EQ(answers[answers.size() - 5 + i].question, during[i]);
    const auto series = queries.series({});
    ASSERT_EQ(series.size(), 1u);
    EXPECT_EQ(series[0].questions, 305);
    EXPECT_EQ(answers.back().seriesId, series[0].seriesId);
}

// The repair killed at each of its steps (a child process that ends itself there): the next
// opening takes back every row that reads, whether the kill came before the copy, during
// it, after it or once the new file was in place, and leaves no marker behind.
TEST_F(HistoryRepairTest, ARepairKilledAnywhereIsTakenUpAgainAtTheNextOpening)
{
    const struct {
        RepairStep step;
        int occurrence; // the how-many-th time the step is reached
        const char *what;
    } cases[] = {
        {RepairStep::Started, 1, "before the copy"},
        {RepairStep::TableCopied, 2, "during the copy"},
        {RepairStep::Copied, 1, "after the copy"},
        {RepairStep::InPlace, 1, "in place, the marker still there"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(file.parent_path());
        damagedHistory("presses", 4);
        const Readable readable = readableOneByOne(file);

        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int reached = 0;
            HistoryStore store(file, March14, nullptr, [&reached, &c](RepairStep step) {
                if (step == c.step && ++reached == c.occurrence)
                    ::_exit(9);
            });
            store.damageFound();
            store.waitForRepair();
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 9) << "killed at the step";
        if (c.step != RepairStep::InPlace) {
            EXPECT_FALSE(fs::exists(file)) << "no history until the new one is complete";
        }

        reports.texts.clear();
        HistoryStore store(file, March14, reports.sink());
        store.waitForRepair();
        ASSERT_TRUE(store.available()) << reports.all();
        const Readable held = heldBy(store.connection());
        EXPECT_EQ(held.questions, readable.questions);
        EXPECT_EQ(held.presses, readable.presses);
        EXPECT_EQ(held.measures, readable.measures);
        EXPECT_FALSE(fs::exists(repairMarkerFile(file)));
        EXPECT_FALSE(fs::exists(repairTemporaryFile(file)));
        if (c.step != RepairStep::InPlace) {
            EXPECT_TRUE(reports.said("réparation interrompue")) << reports.all();
        }
        // The new file is the history: a third opening finds nothing to repair.
        store.finish();
    }
    reports.texts.clear();
    HistoryStore again(file, March14, reports.sink());
    EXPECT_FALSE(again.repairing());
    EXPECT_TRUE(reports.texts.empty()) << reports.all();
}

// A kill while the file was being set aside, after the file and before its journal: the
// answers still only in the journal come back too, and the journal is not played into the
// new file.
TEST_F(HistoryRepairTest, AKillBetweenTheFileAndItsJournalLosesNothing)
{
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        HistoryStore store(file, March14, nullptr);
        sqlite3_exec(store.connection(), "PRAGMA wal_autocheckpoint = 0", nullptr, nullptr, nullptr);
        writeHistory(store, 200, 0);
        ::_exit(0); // as a kill: the answers are in the journal only
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(fs::exists(file.string() + "-wal"));
    const fs::path aside = file.string() + ".damaged-20240314-140742";
    ASSERT_TRUE(markRepair(file, aside));
    fs::rename(file, aside);

    HistoryStore store(file, March14, reports.sink());
    store.waitForRepair();
    ASSERT_TRUE(store.available()) << reports.all();
    EXPECT_EQ(HistoryQueries(store).answers({}).size(), 200u);
    EXPECT_TRUE(fs::exists(aside.string() + "-wal")) << "the journal went with its file";
    EXPECT_EQ(integrityOf(file), "ok");
}

// The repaired file cannot take the history's place (a folder is there, made while the copy
// ran): it is said, the answers given meanwhile are kept, and once the folder is gone the
// next answer puts the new file in place and writes them all. The series' own row was on the
// damaged page: the series goes on in a new row that holds it whole.
TEST_F(HistoryRepairTest, ARepairThatCannotTakeItsPlaceKeepsTheAnswersUntilItCan)
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    HistoryStore store(file, March14, reports.sink(), [this, released](RepairStep step) {
        if (step == RepairStep::Started)
            released.wait();
        if (step == RepairStep::Copied)
            fs::create_directories(file / "in the way");
    });
    const Written written = writeHistory(store, 300, 0);
    ASSERT_EQ(sqlite3_wal_checkpoint_v2(store.connection(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr),
              SQLITE_OK);
    const std::vector<std::int64_t> pages = leafPages(file, "series");
    ASSERT_EQ(pages.size(), 1u);
    damagePage(file, pages[0]);
    store.damageFound();
    // Two answers while the copy runs, one once it is known not to be in place.
    std::int64_t key = written.seriesKey;
    const auto answer = [&store, &key](int i) {
        const QuestionRecord q = question(March14 + (300 + i) * 1000, 3, {3}, Outcome::Right, 900);
        key = store.record(key, seriesAt(March14, {}, 20.0, 301 + i), &q).value();
    };
    answer(0);
    answer(1);
    release.set_value();
    store.waitForRepair();
    EXPECT_TRUE(reports.said("est un dossier")) << reports.all();
    EXPECT_TRUE(store.repairing());
    answer(2);
    EXPECT_EQ(store.pendingAnswers(), 3u);
    fs::remove_all(file);
    const QuestionRecord last = question(March14 + 303 * 1000, 4, {4}, Outcome::Right, 900);
    EXPECT_EQ(store.record(key, seriesAt(March14, {}, 20.0, 304), &last), key);

    EXPECT_FALSE(store.repairing());
    EXPECT_EQ(store.pendingWrites(), 0u);
    ASSERT_TRUE(store.recovered());
    EXPECT_EQ(store.recovered()->answers, 300) << "only the series' page was damaged";
    HistoryQueries queries(store);
    const auto answers = queries.answers({});
    ASSERT_EQ(answers.size(), 304u);
    EXPECT_EQ(answers.back().question, last);
    const auto series = queries.series({});
    ASSERT_EQ(series.size(), 1u);
    EXPECT_EQ(series[0].questions, 304);
    EXPECT_EQ(series[0].seriesId, answers.back().seriesId);
    EXPECT_EQ(answers[answers.size() - 4].seriesId, series[0].seriesId);
}

// A second trainer opened while the first one repairs finds the damaged file set aside and
// no history: one of the two repairs (the first to take the lock), the other waits for it
// rather than making its own, then both write into the new file.
TEST_F(HistoryRepairTest, ASecondProgramWaitsForTheRepairUnderWay)
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    HistoryStore first(file, March14, reports.sink(), [released](RepairStep step) {
        if (step == RepairStep::Started)
            released.wait();
    });
    const Written written = writeHistory(first, 300, 0);
    ASSERT_EQ(sqlite3_wal_checkpoint_v2(first.connection(), nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr),
              SQLITE_OK);
    damagePage(file, leafPages(file, "presses")[2]);
    first.damageFound();
    ASSERT_TRUE(first.repairing());

    Reports secondReports;
    HistoryStore second(file, March14, secondReports.sink());
    EXPECT_TRUE(second.repairing()) << secondReports.all();
    const QuestionRecord fromSecond = question(March14 + Day, 5, {5}, Outcome::Right, 900);
    EXPECT_TRUE(second.record(0, seriesAt(March14 + Day, {}, 20.0, 1), &fromSecond));
    release.set_value();
    first.waitForRepair();
    second.waitForRepair();

    ASSERT_TRUE(first.available());
    ASSERT_TRUE(second.available()) << secondReports.all();
    // Whichever took the lock first copied; the other found the new file in place.
    EXPECT_EQ(first.recovered()->answers + second.recovered()->answers, 300);
    EXPECT_TRUE(first.recovered()->rows == 0 || second.recovered()->rows == 0) << "nothing copied twice";
    const QuestionRecord fromFirst = question(March14 + 301 * 1000, 4, {4}, Outcome::Right, 900);
    first.record(written.seriesKey, seriesAt(March14, {}, 20.0, 301), &fromFirst);
    EXPECT_EQ(second.pendingWrites(), 0u);
    EXPECT_EQ(HistoryQueries(second).answers({}).size(), 302u);
}

TEST_F(HistoryRepairTest, AHistoryThatIsAFolderIsSaidSo)
{
    fs::create_directories(file);
    HistoryStore store(file, March14, reports.sink());
    EXPECT_FALSE(store.available());
    ASSERT_EQ(reports.texts.size(), 1u);
    EXPECT_EQ(reports.texts[0], "Historique des réponses indisponible : " + file.string() + " est un dossier");
    const QuestionRecord q = question(March14, 1, {1}, Outcome::Right, 900);
    EXPECT_FALSE(store.record(0, seriesAt(March14), &q));
    EXPECT_EQ(reports.texts.size(), 1u);
}

} // namespace
