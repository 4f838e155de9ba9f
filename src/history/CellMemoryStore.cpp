// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/CellMemoryStore.h"

#include "history/HistoryStore.h"
#include "history/LocalDay.h"
#include "history/SqliteStatement.h"
#include "trainer/SeriesSettings.h"

#include <sqlite3.h>

#include <algorithm>

namespace accords {

namespace {

// Keeps one memory for each chord type asked, and works out what the memories and confusions were
// before a given day's questions. CellMemoryWriter moves a single row as a question is recorded,
// while the rebuild replays the questions table; both go through memoryReviewOf() and
// afterReview(), so they follow the same rule. The order of the questions matters, since each
// review starts from the memory the previous one left. Beside its memory a row may hold the one
// its last review's day began with, which spares readDayQuestions() a full replay.
constexpr const char *ReadOneSql =
    "SELECT reviews, stability, difficulty, first_day, last_day, day_start_reviews, day_start_stability, "
    "day_start_difficulty, day_start_first_day, day_start_last_day FROM cell_memory WHERE asked_type = ?1";
constexpr const char *ReadAllSql =
    "SELECT asked_type, reviews, stability, difficulty, first_day, last_day FROM cell_memory";
// Each cell's memory with the one it had when its last review's day began.
constexpr const char *ReadDayStartsSql =
    "SELECT asked_type, reviews, stability, difficulty, first_day, last_day, day_start_reviews, day_start_stability, "
    "day_start_difficulty, day_start_first_day, day_start_last_day FROM cell_memory";
// The memory alone, as the schema's step that brings the table writes it.
constexpr const char *WriteSql = "INSERT OR REPLACE INTO cell_memory (asked_type, reviews, stability, difficulty, "
                                 "first_day, last_day) VALUES (?1, ?2, ?3, ?4, ?5, ?6)";
// Parameters 1 to 6 are those of WriteSql, so bindMemory() serves both statements; 7 to 11 are the
// day's start.
constexpr const char *WriteWithDayStartSql =
    "INSERT OR REPLACE INTO cell_memory (asked_type, reviews, stability, difficulty, first_day, last_day, "
    "day_start_reviews, day_start_stability, day_start_difficulty, day_start_first_day, day_start_last_day) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)";
// The id settles questions asked at the same millisecond, so that a replay has one fixed order.
constexpr const char *QuestionsInOrderSql =
    "SELECT asked_type, asked_at, first_press, outcome FROM questions ORDER BY asked_at, id";
// The day's questions: a range of the statistics' index, which holds every column but
// chord_type_count and press_count.
constexpr const char *DayQuestionsSql =
    "SELECT id, asked_at, category, asked_type, first_press, outcome, press_count, reflection_ms, chord_type_count "
    "FROM questions WHERE asked_at >= ?1 ORDER BY asked_at, id";
// The questions before one of them, as QuestionsInOrderSql.
constexpr const char *QuestionsBeforeSql =
    "SELECT asked_type, asked_at, first_press, outcome FROM questions "
    "WHERE asked_at < ?1 OR (asked_at = ?1 AND id < ?2) ORDER BY asked_at, id";
// readConfusionCounts() uses these values less 1 as indexes without a check, so this range must
// stay within the ConfusionCounts table.
constexpr const char *ConfusionsSql =
    "SELECT asked_type, pressed, count FROM cell_confusions WHERE asked_type BETWEEN 1 AND 40 AND pressed BETWEEN 1 AND 40";

// Types count from 1 and the arrays from 0, so this must hold before type - 1 is used as an index.
bool isCell(int type)
{
    return type >= 1 && type <= MemoryCellCount;
}

// Reads five columns in a row from first: reviews, stability, difficulty, first day, last day. A
// query that feeds it must keep that order.
CellMemory memoryFrom(const SqliteStatement &row, int first)
{
    CellMemory cell;
    cell.reviews = row.integer32(first);
    cell.memory = {row.real(first + 1), row.real(first + 2)};
    cell.firstDay = row.integer(first + 3);
    cell.lastDay = row.integer(first + 4);
    return cell;
}

// The memory that `first` begins, NULL when its first column is (kept before the day's
// starts were).
std::optional<CellMemory> optionalMemoryFrom(const SqliteStatement &row, int first)
{
    if (row.isNull(first))
        return std::nullopt;
    return memoryFrom(row, first);
}

void bindMemory(SqliteStatement &write, int type, const CellMemory &cell)
{
    // SQLite refuses new bindings on a statement that has stepped and was not reset, and callers
    // use the same one again.
    write.reset();
    write.bind(1, type);
    write.bind(2, cell.reviews);
    write.bind(3, cell.memory.stability);
    write.bind(4, cell.memory.difficulty);
    write.bind(5, cell.firstDay);
    write.bind(6, cell.lastDay);
}

} // namespace

// Only the first press is judged: with 7 asked, 9 then 7 pressed is a review answered wrong, even
// if the question ended well. A give-up without a press is wrong too. Anything else without a
// press is no review, and right is then left untouched.
bool memoryReviewOf(int firstPress, bool pressed, Outcome outcome, int askedType, bool &right)
{
    if (!isCell(askedType))
        return false;
    if (pressed) {
        right = firstPress == askedType;
        return true;
    }
    if (outcome == Outcome::GivenUp) {
        right = false;
        return true;
    }
    return false;
}

CellMemoryWriter::CellMemoryWriter(sqlite3 *connection)
    : m_read(std::make_unique<SqliteStatement>(connection, ReadOneSql)),
      m_write(std::make_unique<SqliteStatement>(connection, WriteWithDayStartSql))
{
}

// Defined here because destroying the unique_ptr members needs SqliteStatement as a complete type.
CellMemoryWriter::~CellMemoryWriter() = default;

bool CellMemoryWriter::prepared() const
{
    return m_read->prepared() && m_write->prepared();
}

int CellMemoryWriter::preparationResult() const
{
    // The read statement's failure is reported first; the write's result is given only when the
    // read was prepared.
    return m_read->prepared() ? m_write->preparationResult() : m_read->preparationResult();
}

// Reads the cell's row, moves it by one review and writes it back. A question that is no review
// leaves the row alone and still returns SQLITE_OK; a failing step returns SQLite's own code.
int CellMemoryWriter::review(const QuestionRecord &question)
{
    bool right = false;
    const bool pressed = !question.presses.empty();
    if (!memoryReviewOf(pressed ? question.presses.front().cell : 0, pressed, question.outcome, question.askedType,
                        right))
        return SQLITE_OK;
    m_read->reset();
    m_read->bind(1, question.askedType);
    CellMemory cell;
    std::optional<CellMemory> dayStart = CellMemory{}; // never asked
    const int found = m_read->step();
    // With no row, both memories stay empty, so a first review stores a day's start of 0 reviews.
    if (found == SQLITE_ROW) {
        cell = memoryFrom(*m_read, 0);
        dayStart = optionalMemoryFrom(*m_read, 5);
    } else if (found != SQLITE_DONE) {
        return found;
    }
    // Ends the read before the same row is replaced below.
    m_read->reset();
    const CellMemory moved = afterReview(cell, localDayOf(question.askedAtUtcMs), right);
    // With a last review on day 100, the first on day 101 stores the memory of day 100 as the
    // day's start. A second on day 101 no longer moves lastDay forward, so the start read from the
    // row is written back unchanged.
    if (cell.reviews > 0 && moved.lastDay > cell.lastDay)
        dayStart = cell; // the first review of a new day: the memory as that day began
    bindMemory(*m_write, question.askedType, moved);
    if (dayStart) {
        m_write->bind(7, dayStart->reviews);
        m_write->bind(8, dayStart->memory.stability);
        m_write->bind(9, dayStart->memory.difficulty);
        m_write->bind(10, dayStart->firstDay);
        m_write->bind(11, dayStart->lastDay);
    } else {
        // NULL keeps an unknown start unknown, which optionalMemoryFrom() tells apart from a start
        // with 0 reviews.
        for (int column = 7; column <= 11; ++column)
            m_write->bindNull(column);
    }
    const int result = m_write->step();
    return result == SQLITE_DONE ? SQLITE_OK : result;
}

CellMemories readCellMemories(HistoryStore &store)
{
    CellMemories cells{};
    if (!store.connection())
        return cells;
    SqliteStatement read(store.connection(), ReadAllSql);
    int result = SQLITE_OK;
    while ((result = read.step()) == SQLITE_ROW) {
        const int type = read.integer32(0);
        if (isCell(type))
            cells[static_cast<std::size_t>(type - 1)] = memoryFrom(read, 1);
    }
    // A read that breaks off gives empty memories, not the part read so far.
    if (result != SQLITE_DONE) {
        store.fail("lecture de la mémoire des accords");
        return CellMemories{};
    }
    return cells;
}

namespace {

// The memories from the questions that `questions` reads, in order.
CellMemories memoriesFrom(SqliteStatement &questions, int *result)
{
    CellMemories cells{};
    int step = SQLITE_OK;
    while ((step = questions.step()) == SQLITE_ROW) {
        const int type = questions.integer32(0);
        bool right = false;
        // A NULL first_press means that nothing was pressed; the 0 passed in its place is not
        // looked at.
        const bool pressed = !questions.isNull(2);
        if (!memoryReviewOf(pressed ? questions.integer32(2) : 0, pressed,
                            static_cast<Outcome>(questions.integer32(3)), type, right))
            continue;
        CellMemory &cell = cells[static_cast<std::size_t>(type - 1)];
        cell = afterReview(cell, localDayOf(questions.integer(1)), right);
    }
    // The caller may pass no result pointer; the memories returned after a failed step cover only
    // the questions read until then.
    if (result)
        *result = step == SQLITE_DONE ? SQLITE_OK : step;
    return cells;
}

} // namespace

CellMemories recomputeCellMemories(sqlite3 *connection, int *result)
{
    SqliteStatement questions(connection, QuestionsInOrderSql);
    return memoriesFrom(questions, result);
}

// Opens no transaction of its own: if a write fails, the rows written before it stay unless the
// caller rolls them back.
int rebuildCellMemories(sqlite3 *connection)
{
    int read = SQLITE_OK;
    const CellMemories cells = recomputeCellMemories(connection, &read);
    if (read != SQLITE_OK)
        return read;
    // The day's start columns are not named, so a replaced row loses the values it had there.
    SqliteStatement write(connection, WriteSql);
    for (int type = 1; type <= MemoryCellCount; ++type) {
        const CellMemory &cell = cells[static_cast<std::size_t>(type - 1)];
        // A cell never reviewed gets no row, which readers take as an empty memory.
        if (cell.reviews == 0)
            continue;
        bindMemory(write, type, cell);
        if (const int result = write.step(); result != SQLITE_DONE)
            return result;
    }
    return SQLITE_OK;
}

ConfusionCounts readConfusionCounts(HistoryStore &store)
{
    ConfusionCounts counts{};
    if (!store.connection())
        return counts;
    SqliteStatement read(store.connection(), ConfusionsSql);
    int result = SQLITE_OK;
    while ((result = read.step()) == SQLITE_ROW)
        counts[static_cast<std::size_t>(read.integer32(0) - 1)][static_cast<std::size_t>(read.integer32(1) - 1)] =
            read.integer32(2);
    if (result != SQLITE_DONE) {
        store.fail("lecture des confusions");
        return ConfusionCounts{};
    }
    return counts;
}


// Collects the day's questions, then takes their effect off the current state: confusions by
// subtraction, memories from the stored day's starts or, failing that, by a replay of the earlier
// questions.
DayQuestions readDayQuestions(HistoryStore &store, std::int64_t day, std::int64_t nowUtcMs)
{
    DayQuestions read;
    if (!store.connection())
        return read;
    read.cellsBefore = readCellMemories(store); // as they are, while the day holds nothing
    read.confusionsBefore = readConfusionCounts(store);
    constexpr std::int64_t TwoDaysMs = 48LL * 3600 * 1000;
    SqliteStatement questions(store.connection(), DayQuestionsSql);
    // The bound only narrows the range read; localDayOf() decides below. Two days cover a whole
    // local day, even one of 25 hours when the clocks change, provided that day is the one
    // nowUtcMs falls in.
    questions.bind(1, nowUtcMs - TwoDaysMs);
    std::int64_t firstId = 0;
    std::int64_t firstAskedAt = 0;
    int result = SQLITE_OK;
    while ((result = questions.step()) == SQLITE_ROW) {
        const std::int64_t askedAt = questions.integer(1);
        if (localDayOf(askedAt) != day)
            continue;
        // Rows come oldest first, so this is the point before which a replay would have to stop.
        if (read.questions.empty()) {
            firstId = questions.integer(0);
            firstAskedAt = askedAt;
        }
        DayQuestion question;
        question.asked.cell = questions.integer32(3);
        question.asked.daySession = questions.integer32(2) == DaySessionCategory;
        const bool pressed = !questions.isNull(4);
        const int firstPress = pressed ? questions.integer32(4) : 0;
        question.outcome = static_cast<Outcome>(questions.integer32(5));
        bool right = false;
        // Set only when the question counts as a review; otherwise the field keeps its default.
        if (memoryReviewOf(firstPress, pressed, question.outcome, question.asked.cell, right))
            question.asked.rightAtFirstPress = right;
        // As the confusions' trigger counts them.
        const int chordTypeCount = questions.integer32(8);
        // With 24 chord types on offer and 3 asked, a first press on 9 is a confusion with 9, but
        // one on 30 is not counted.
        if (pressed && firstPress != question.asked.cell && firstPress >= 1
            && firstPress <= std::min(chordTypeCount, MemoryCellCount) && isCell(question.asked.cell))
            question.asked.confusedWith = firstPress;
        question.pressCount = questions.integer32(6);
        if (!questions.isNull(7))
            question.reflectionMs = questions.integer(7);
        read.questions.push_back(question);
    }
    if (result != SQLITE_DONE) {
        store.fail("lecture des questions du jour");
        // On failure the day is given as holding no questions, with the memories and confusions as
        // they stand now.
        return DayQuestions{readCellMemories(store), readConfusionCounts(store), {}};
    }
    // Nothing was asked that day, so the current state read above is already the one before it.
    if (read.questions.empty())
        return read;
    // The confusions are counts: the day's own come off.
    for (const DayQuestion &question : read.questions) {
        // 0 stands for no confusion. If 5 are stored for a pair and 2 come from this day, 3
        // remain.
        if (question.asked.confusedWith)
            --read.confusionsBefore[static_cast<std::size_t>(question.asked.cell - 1)]
                                   [static_cast<std::size_t>(question.asked.confusedWith - 1)];
    }
    // The memories as the day began: kept beside each cell reviewed today; read again from
    // every question before the day's first where one was not (moved before it was kept, or
    // on a later day than today by a clock set back).
    bool kept = true;
    SqliteStatement starts(store.connection(), ReadDayStartsSql);
    while (kept && (result = starts.step()) == SQLITE_ROW) {
        const int type = starts.integer32(0);
        if (!isCell(type))
            continue;
        const CellMemory now = memoryFrom(starts, 1);
        const std::optional<CellMemory> dayStart = optionalMemoryFrom(starts, 6);
        // For day 200, a cell last reviewed on day 198 keeps its current memory, and one reviewed
        // on day 200 takes its stored start. A cell of day 200 without a start, or one of day 201,
        // ends the loop and calls for the replay.
        if (now.lastDay < day)
            read.cellsBefore[static_cast<std::size_t>(type - 1)] = now;
        else if (now.lastDay == day && dayStart)
            read.cellsBefore[static_cast<std::size_t>(type - 1)] = *dayStart;
        else
            kept = false;
    }
    // A failed read of the starts also falls through to the replay.
    if (kept && result == SQLITE_DONE)
        return read;
    SqliteStatement before(store.connection(), QuestionsBeforeSql);
    before.bind(1, firstAskedAt);
    before.bind(2, firstId);
    int beforeResult = SQLITE_OK;
    // Replaces the whole array, so cells already filled from the starts do not mix with the
    // replayed ones.
    read.cellsBefore = memoriesFrom(before, &beforeResult);
    if (beforeResult != SQLITE_OK) {
        store.fail("lecture des questions du jour");
        return DayQuestions{readCellMemories(store), readConfusionCounts(store), {}};
    }
    return read;
}

std::vector<AskedToday> askedToday(const DayQuestions &day)
{
    std::vector<AskedToday> asked;
    asked.reserve(day.questions.size());
    // Keeps the order of the day, oldest question first.
    for (const DayQuestion &question : day.questions)
        asked.push_back(question.asked);
    return asked;
}

} // namespace accords
