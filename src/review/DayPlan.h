// SPDX-License-Identifier: GPL-3.0-or-later
// "Séance du jour": which cells a day's session asks, and in what order given the answers.
// Pure functions over plain values; days as in CellMemory.h.
#pragma once

#include "review/CellMemory.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace accords {

struct DayPlanSettings {
    int questionsPerSession = 40; // "Questions par séance"
    int newCellsPerDay = 3;       // "Nouveaux accords par jour"
};

// confusions[a - 1][p - 1]: how many questions asking type a had p as their first, wrong, press.
using ConfusionCounts = std::array<std::array<int, MemoryCellCount>, MemoryCellCount>;

// A cell pressed by mistake for a due cell this often or more is asked beside it.
inline constexpr int ConfusionThreshold = 2;
// At most this many confusions beside one due cell: all of them within its next three questions.
inline constexpr int ConfusionsPerDueCell = 3;

struct DayPlan {
    // Cells asked before whose interval has passed (due day today or earlier), the most
    // forgotten (lowest retrievability today) first.
    std::vector<int> due;
    // Cells never asked, the first ones in the grid's order, up to the day's cap less the
    // cells first asked earlier today.
    std::vector<int> fresh;
    // confusions[k]: the cells asked beside due[k], the most frequent confusion first.
    std::vector<std::vector<int>> confusions;

    bool empty() const { return due.empty() && fresh.empty(); }
    bool operator==(const DayPlan &) const = default;
};

DayPlan planDay(const CellMemories &cells, const ConfusionCounts &confusions, std::int64_t today,
                const DayPlanSettings &settings);

// The questions of one session, as it goes: a due cell comes back after 3, then 6, other
// questions until it has been right at the first press twice; a new cell is asked three
// times, with the same spacing; a due cell's confusions come right after its first asking.
// A repeat whose spacing has passed comes before a cell not yet asked; when nothing else is
// left a repeat comes sooner, but never the same cell twice in a row while another one
// waits. At most questionsPerSession questions.
class DaySession {
public:
    static constexpr int FirstGap = 3;  // other questions before a cell comes back the first time
    static constexpr int LaterGap = 6;  // and the times after
    static constexpr int RightsForDue = 2;
    static constexpr int AsksForNew = 3;

    DaySession(const DayPlan &plan, int questionLimit);

    // The cell of the next question; 0 when the session is over.
    int nextCell() const { return m_next; }
    // The question asked for nextCell() ended: right at the first press, or not.
    void answered(bool rightAtFirstPress);
    // The question asked for `cell` ended: answered() when it is nextCell(), else the cell's
    // own item when the session holds it (a question the history holds in another order);
    // false, and nothing counted, for a cell the session has done with or never held.
    bool answered(int cell, bool rightAtFirstPress);
    int askedCount() const { return m_asked; }
    int rightAtFirstPressCount() const { return m_rightAtFirstPress; }
    bool finished() const { return m_next == 0; }
    const DayPlan &plan() const { return m_plan; }

    // Two sessions in the same state ask the same questions from here on, given the same answers.
    bool operator==(const DaySession &) const = default;

private:
    enum class Kind { Due, New, Confusion };
    struct Item {
        int cell = 0;
        Kind kind = Kind::Due;
        int asked = 0;
        int rights = 0;
        int eligibleAt = 0;  // the question index from which it may come back
        int urgentSince = -1; // asked next (in this order) when >= 0: a confusion beside its cell
        bool done = false;
        bool operator==(const Item &) const = default;
    };

    void chooseNext();
    void placeConfusionsOf(int dueCell);

    DayPlan m_plan;
    int m_limit;
    std::vector<Item> m_items; // due cells, then new ones, in the plan's order; confusions added
    int m_asked = 0;
    int m_rightAtFirstPress = 0;
    int m_lastCell = 0;
    int m_next = 0;
    int m_current = -1; // the item of m_next
};

// One question of the day, as the history holds it, in the order asked.
struct AskedToday {
    int cell = 0;            // the type asked
    bool daySession = false; // asked by "Séance du jour"
    // Whether it is a review of its cell (answered or given up, or pressed), and then whether
    // right at the first press; none for a question left without a press.
    std::optional<bool> rightAtFirstPress;
    int confusedWith = 0; // the cell pressed first by mistake, as the confusions count it; 0 none
};

// A day session rebuilt from the day's questions: `session` as it stood after the last of
// them, `questions` the indexes of the ones it counted.
struct ResumedSession {
    DaySession session;
    std::vector<std::size_t> questions;
};

// The day's session still unfinished after `asked`, the day's questions; none when the last
// one finished or none was started. `cells` and `confusions` are as they were before the
// day's first question: each session is planned from them as moved by the questions before
// its own first one (as planDay did when it started), then takes its answers in turn; a
// session that has finished leaves the next day-session question to a new one.
std::optional<ResumedSession> resumeDaySession(CellMemories cells, ConfusionCounts confusions,
                                               const std::vector<AskedToday> &asked, std::int64_t today,
                                               const DayPlanSettings &settings);

// Every question of a session in which each answer is right at the first press.
std::vector<int> plannedQuestions(const DayPlan &plan, int questionLimit);

// The next day after `today` on which a session has something to ask, and how many cells
// (due by then, plus the new ones of that day); none when nothing ever will.
struct NextSession {
    std::int64_t day = 0;
    int cells = 0;
    bool operator==(const NextSession &) const = default;
};
std::optional<NextSession> nextSession(const CellMemories &cells, std::int64_t today, const DayPlanSettings &settings);

// How many cells fall due on each of `days` days from today: counts[0] holds those due
// today or earlier, counts[k] those due on today + k. Cells never asked are not counted.
std::vector<int> dueCountsPerDay(const CellMemories &cells, std::int64_t today, int days);

} // namespace accords
