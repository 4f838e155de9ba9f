// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/queries/MemoryForecastQuery.h"

#include "history/CellMemoryStore.h"
#include "history/HistoryStore.h"
#include "history/LocalDay.h"
#include "history/SqliteStatement.h"
#include "history/progression/ChordMemoryStore.h"

#include <sqlite3.h>

#include <map>

namespace accords {

// Replays the history's reviews into one ForecastReplay: the questions first, oldest first, then
// the chord reviews, which are read only if the questions were read to their end. Both kinds share
// the replay's item numbers, so their ranges must not overlap. readForecastReviews runs the same
// replay on a connection that it opens and closes itself.
std::vector<ForecastReview> forecastReviews(sqlite3 *connection, int *result)
{
    ForecastReplay replay;
    SqliteStatement questions(connection,
                              "SELECT asked_type, asked_at, first_press, outcome FROM questions ORDER BY asked_at, id");
    int step = SQLITE_OK;
    while ((step = questions.step()) == SQLITE_ROW) {
        const int type = questions.integer32(0);
        bool right = false;
        const bool pressed = !questions.isNull(2);
        if (memoryReviewOf(pressed ? questions.integer32(2) : 0, pressed,
                           static_cast<Outcome>(questions.integer32(3)), type, right))
            replay.review(static_cast<std::size_t>(type - 1), localDayOf(questions.integer(1)), right);
    }
    if (step == SQLITE_DONE) {
        // Chords in a key after the 40 cells, each its own number.
        std::map<ChordInMode, std::size_t> items;
        step = forEachChordReview(connection, [&](const ChordInMode &chord, std::int64_t utcMs, bool right) {
            // The size is taken before the insertion: the first new chord gets MemoryCellCount,
            // the second MemoryCellCount + 1, and a chord already met keeps its number.
            const auto item = items.try_emplace(chord, MemoryCellCount + items.size()).first->second;
            replay.review(item, localDayOf(utcMs), right);
        });
    }
    // SQLITE_DONE is the normal end of a read; after an error, the reviews replayed so far are
    // still returned.
    if (result)
        *result = step == SQLITE_DONE ? SQLITE_OK : step;
    return replay.takeReviews();
}

std::vector<ForecastReview> readForecastReviews(const std::filesystem::path &file)
{
    sqlite3 *connection = nullptr;
    if (sqlite3_open_v2(file.c_str(), &connection, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually gives a handle even when opening fails, and it must be released too.
        sqlite3_close_v2(connection);
        return {};
    }
    sqlite3_busy_timeout(connection, HistoryStore::BusyTimeoutMs);
    int result = SQLITE_OK;
    std::vector<ForecastReview> reviews = forecastReviews(connection, &result);
    sqlite3_close_v2(connection);
    // A replay cut short by an error is dropped whole.
    return result == SQLITE_OK ? reviews : std::vector<ForecastReview>{};
}

} // namespace accords
