// SPDX-License-Identifier: GPL-3.0-or-later
#include "review/DayPlan.h"

#include <algorithm>

namespace accords {

namespace {

// dueCell must lie in 1 .. 40, since it indexes the table directly. If its row holds 5 pressed
// twice, 7 four times, 9 twice and 12 three times, the result is 7, 12, 5: the stable sort keeps 5
// ahead of 9 on equal counts, and the cap then drops 9.
std::vector<int> confusionsOf(const ConfusionCounts &confusions, int dueCell)
{
    std::vector<int> found;
    const auto &row = confusions[static_cast<std::size_t>(dueCell - 1)];
    for (int pressed = 1; pressed <= MemoryCellCount; ++pressed) {
        if (pressed != dueCell && row[static_cast<std::size_t>(pressed - 1)] >= ConfusionThreshold)
            found.push_back(pressed);
    }
    std::stable_sort(found.begin(), found.end(), [&row](int a, int b) {
        return row[static_cast<std::size_t>(a - 1)] > row[static_cast<std::size_t>(b - 1)];
    });
    if (found.size() > static_cast<std::size_t>(ConfusionsPerDueCell))
        found.resize(static_cast<std::size_t>(ConfusionsPerDueCell));
    return found;
}

} // namespace

DayPlan planDay(const CellMemories &cells, const ConfusionCounts &confusions, std::int64_t today,
                const DayPlanSettings &settings)
{
    DayPlan plan;
    int introducedToday = 0;
    std::vector<std::pair<double, int>> due; // retrievability today, cell
    for (int cell = 1; cell <= MemoryCellCount; ++cell) {
        const CellMemory &memory = cells[static_cast<std::size_t>(cell - 1)];
        // A cell never asked has no meaningful due day, so it must leave the loop before dueDay()
        // is called on it.
        if (memory.reviews == 0)
            continue;
        if (memory.firstDay == today)
            ++introducedToday;
        if (dueDay(memory) <= today)
            due.emplace_back(retrievabilityOn(memory, today), cell);
    }
    // Compares retrievability alone, so equally forgotten cells stay in grid order.
    std::stable_sort(due.begin(), due.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &[retrievability, cell] : due) {
        // The two lists grow together: placeConfusionsOf() uses a cell's position in due as its
        // index into confusions.
        plan.due.push_back(cell);
        plan.confusions.push_back(confusionsOf(confusions, cell));
    }
    // A cap of 3 with 1 cell first asked today leaves 2. The floor at 0 covers a cap lower than
    // the number already introduced.
    const int newCells = std::max(0, settings.newCellsPerDay - introducedToday);
    for (int cell = 1; cell <= MemoryCellCount && static_cast<int>(plan.fresh.size()) < newCells; ++cell) {
        if (cells[static_cast<std::size_t>(cell - 1)].reviews == 0)
            plan.fresh.push_back(cell);
    }
    return plan;
}

DaySession::DaySession(const DayPlan &plan, int questionLimit) : m_plan(plan), m_limit(questionLimit)
{
    // Insertion order matters: chooseNext() settles equal ranks by position, so due cells go in
    // before new ones.
    for (int cell : plan.due)
        m_items.push_back({cell, Kind::Due});
    for (int cell : plan.fresh)
        m_items.push_back({cell, Kind::New});
    chooseNext();
}

void DaySession::answered(bool rightAtFirstPress)
{
    if (m_current < 0)
        return;
    Item &item = m_items[static_cast<std::size_t>(m_current)];
    // Read before the count moves, because confusions are placed after a due cell's first asking
    // and not after its repeats.
    const bool firstTime = item.asked == 0;
    ++item.asked;
    item.rights += rightAtFirstPress ? 1 : 0;
    // Without this a cell still to be repeated would keep rank 0 and skip its spacing.
    item.urgentSince = -1;
    switch (item.kind) {
    case Kind::Due:
        // Right answers add up over the session; a miss between them does not reset the count.
        item.done = item.rights >= RightsForDue;
        break;
    case Kind::New:
        item.done = item.asked >= AsksForNew;
        break;
    case Kind::Confusion:
        item.done = true;
        break;
    }
    // m_asked is still the index of the question just ended. A cell first asked at index 0 may
    // return at 0 + 1 + 3 = 4, after questions 1, 2 and 3; asked again at 4, it waits until 4 + 1
    // + 6 = 11.
    item.eligibleAt = m_asked + 1 + (item.asked == 1 ? FirstGap : LaterGap);
    // Copied because placeConfusionsOf() may grow m_items, which can invalidate the reference
    // `item`.
    const int cell = item.cell;
    const Kind kind = item.kind;
    m_lastCell = cell;
    ++m_asked;
    m_rightAtFirstPress += rightAtFirstPress ? 1 : 0;
    if (kind == Kind::Due && firstTime)
        placeConfusionsOf(cell);
    chooseNext();
}

bool DaySession::answered(int cell, bool rightAtFirstPress)
{
    if (finished())
        return false;
    if (cell != m_next) {
        // The item that had been chosen is left untouched, so it remains a candidate for a later
        // question.
        const auto held = std::find_if(m_items.begin(), m_items.end(),
                                       [cell](const Item &item) { return item.cell == cell && !item.done; });
        if (held == m_items.end())
            return false;
        m_current = static_cast<int>(held - m_items.begin());
        m_next = cell;
    }
    answered(rightAtFirstPress);
    return true;
}

void DaySession::placeConfusionsOf(int dueCell)
{
    // dueCell comes from a Due item, so the plan holds it; a cell absent from the plan would index
    // past the end of confusions.
    const auto position = std::find(m_plan.due.begin(), m_plan.due.end(), dueCell) - m_plan.due.begin();
    for (int cell : m_plan.confusions[static_cast<std::size_t>(position)]) {
        auto live = std::find_if(m_items.begin(), m_items.end(),
                                 [cell](const Item &item) { return item.cell == cell && !item.done; });
        if (live == m_items.end()) {
            m_items.push_back({cell, Kind::Confusion});
            // push_back may invalidate iterators, so this one is taken again afterwards.
            live = m_items.end() - 1;
        }
        // An earlier urgency is kept, so a cell already waiting is not moved behind a later batch.
        // A due or new item made urgent here keeps its kind, and with it its own condition for
        // being done.
        if (live->urgentSince < 0)
            live->urgentSince = m_asked;
    }
}

void DaySession::chooseNext()
{
    // Cleared first, so that either early return leaves the session finished.
    m_next = 0;
    m_current = -1;
    if (m_asked >= m_limit)
        return;
    int best = -1;
    // Ranks: 0 a confusion beside the cell just asked, 1 a repeat whose spacing has passed,
    // 2 a cell not yet asked, 3 a repeat that comes early; then by urgency, spacing, plan order.
    auto rank = [this](const Item &item) {
        if (item.urgentSince >= 0)
            return std::pair{0, item.urgentSince};
        if (item.asked > 0 && item.eligibleAt <= m_asked)
            return std::pair{1, item.eligibleAt};
        if (item.asked == 0)
            return std::pair{2, 0};
        return std::pair{3, item.eligibleAt};
    };
    // The second pass runs when the first finds nothing, and admits the cell just asked. Due cell
    // 7 alone, without confusions and answered right, gives 7, 7.
    for (int pass = 0; pass < 2 && best < 0; ++pass) {
        for (int i = 0; i < static_cast<int>(m_items.size()); ++i) {
            const Item &item = m_items[static_cast<std::size_t>(i)];
            if (item.done || (pass == 0 && item.cell == m_lastCell))
                continue; // the same cell twice in a row only when nothing else is left
            // The strict comparison leaves a tie with the item placed earlier.
            if (best < 0 || rank(item) < rank(m_items[static_cast<std::size_t>(best)]))
                best = i;
        }
    }
    if (best < 0)
        return;
    m_current = best;
    m_next = m_items[static_cast<std::size_t>(best)].cell;
}

std::optional<ResumedSession> resumeDaySession(CellMemories cells, ConfusionCounts confusions,
                                               const std::vector<AskedToday> &asked, std::int64_t today,
                                               const DayPlanSettings &settings)
{
    std::optional<ResumedSession> live;
    for (std::size_t index = 0; index < asked.size(); ++index) {
        const AskedToday &question = asked[index];
        if (question.daySession && question.rightAtFirstPress) {
            if (!live || live->session.finished()) {
                // Planned before this question's own review is applied below, which could
                // otherwise take its cell off the due list.
                const DayPlan plan = planDay(cells, confusions, today, settings);
                live.reset();
                if (!plan.empty())
                    live.emplace(ResumedSession{DaySession(plan, settings.questionsPerSession), {}});
            }
            if (live && live->session.answered(question.cell, *question.rightAtFirstPress))
                live->questions.push_back(index);
        }
        // Questions outside the day session move the memories too, and so shape any session
        // planned later in the loop.
        if (question.rightAtFirstPress && question.cell >= 1 && question.cell <= MemoryCellCount) {
            CellMemory &cell = cells[static_cast<std::size_t>(question.cell - 1)];
            cell = afterReview(cell, today, *question.rightAtFirstPress);
        }
        if (question.confusedWith >= 1 && question.confusedWith <= MemoryCellCount && question.cell >= 1
            && question.cell <= MemoryCellCount)
            ++confusions[static_cast<std::size_t>(question.cell - 1)][static_cast<std::size_t>(question.confusedWith - 1)];
    }
    if (live && live->session.finished())
        live.reset();
    return live;
}

std::vector<int> plannedQuestions(const DayPlan &plan, int questionLimit)
{
    std::vector<int> questions;
    // Ends even without reaching the limit, since right answers complete every kind of item. Due
    // cell 7 and new cell 2, without confusions, give 7, 2, 7, 2, 2.
    for (DaySession session(plan, questionLimit); !session.finished(); session.answered(true))
        questions.push_back(session.nextCell());
    return questions;
}

std::optional<NextSession> nextSession(const CellMemories &cells, std::int64_t today, const DayPlanSettings &settings)
{
    int neverAsked = 0;
    std::optional<std::int64_t> firstDue;
    for (const CellMemory &cell : cells) {
        if (cell.reviews == 0)
            ++neverAsked;
        else
            firstDue = std::min(firstDue.value_or(dueDay(cell)), dueDay(cell));
    }
    const int newCells = std::min(neverAsked, std::max(0, settings.newCellsPerDay));
    std::int64_t day = today + 1;
    if (newCells == 0) {
        if (!firstDue)
            return std::nullopt;
        // Reached when no new cell can be offered. With today 100 and due days 103, 103 and 110,
        // the day is 103 with 2 cells; a cell overdue since 98 would give 101.
        day = std::max(day, *firstDue);
    }
    int count = newCells;
    for (const CellMemory &cell : cells)
        count += cell.reviews > 0 && dueDay(cell) <= day ? 1 : 0;
    return NextSession{day, count};
}

std::vector<int> dueCountsPerDay(const CellMemories &cells, std::int64_t today, int days)
{
    std::vector<int> counts(static_cast<std::size_t>(std::max(days, 0)), 0);
    for (const CellMemory &cell : cells) {
        if (cell.reviews == 0)
            continue;
        // Overdue cells fall into counts[0]. With today 100 and 7 days, due day 97 goes to
        // counts[0], 106 to counts[6], and 107 is left out.
        const std::int64_t offset = std::max<std::int64_t>(dueDay(cell) - today, 0);
        if (offset < days)
            ++counts[static_cast<std::size_t>(offset)];
    }
    return counts;
}

} // namespace accords
