// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/HistoryRecorder.h"

#include "history/HistoryStore.h"
#include "trainer/Score.h"
#include "trainer/TrainerState.h"

#include <charconv>
#include <chrono>

namespace accords {

// Follows a question from being asked to its end and hands it to the store together with the state
// of its series. The first question opens a series; presses, replays and comparisons gather in the
// pending question, which is written when it is answered rightly, given up, or left open at the
// end of the series or the program. The id the store returns is passed back with the next write,
// so that later questions join the same series.
HistoryClocks HistoryClocks::system()
{
    using namespace std::chrono;
    // Dates come from the system clock, durations from the steady one, which does not jump when
    // the machine's time is set.
    return {[] { return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count(); },
            [] { return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count(); }};
}

HistoryRecorder::HistoryRecorder(HistoryStore &store, HistoryClocks clocks)
    : m_store(store), m_clocks(std::move(clocks))
{
}

HistorySettings HistoryRecorder::settingsOf(const TrainerState &state) const
{
    return {state.Category, state.ChordTypeCount, state.PositionMode, state.Arpeggiated, m_instrument, m_chordSet};
}

SeriesRecord HistoryRecorder::seriesOf(const TrainerState &state) const
{
    // The counts are those of the state at this moment, while the start and settings stay those of
    // the series' first question.
    SeriesRecord series;
    series.startedAtUtcMs = m_seriesStartedAtUtcMs.value_or(0);
    series.settings = m_seriesSettings;
    series.questionCount = state.QuestionCount;
    series.correctCount = state.CorrectCount;
    series.wrongCount = state.WrongCount;
    series.abandonCount = state.AbandonCount;
    if (static_cast<double>(state.Mark) != NoMark)
        series.mark = static_cast<double>(state.Mark);
    series.meanReflectionSeconds = meanReflectionSeconds(state); // as the record line's "Rapidité"
    return series;
}

void HistoryRecorder::questionAsked(const TrainerState &state)
{
    if (m_pending) // cannot happen through the window; kept rather than lost
        write(state, &m_pending->record, false);
    // Later questions leave these as they are, even if the settings change; each question also
    // carries its own.
    if (!m_seriesStartedAtUtcMs) {
        m_seriesStartedAtUtcMs = m_clocks.utcMilliseconds();
        m_seriesSettings = settingsOf(state);
    }
    PendingQuestion pending;
    pending.record.askedAtUtcMs = m_clocks.utcMilliseconds();
    pending.record.settings = settingsOf(state);
    pending.record.askedType = state.AskedChord;
    pending.record.chordNotes = state.ChordNotes;
    pending.record.review = m_review;
    pending.askedAtMonotonicMs = m_clocks.monotonicMilliseconds();
    m_pending = std::move(pending);
}

void HistoryRecorder::notesPlayed(const std::vector<int> &notes)
{
    m_playedNotes.clear();
    for (const int note : notes) {
        // Twelve characters hold the longest 32-bit number, which takes 11 with its sign. The
        // notes 60, 64 and 67 become "60 64 67".
        char digits[12];
        const auto end = std::to_chars(digits, digits + sizeof digits, note).ptr;
        if (!m_playedNotes.empty())
            m_playedNotes += ' ';
        m_playedNotes.append(digits, end);
    }
}

void HistoryRecorder::pressJudged(const TrainerState &state)
{
    // The notes are taken even when no question is pending, so that they cannot end up with a
    // later press.
    std::string playedNotes = std::move(m_playedNotes);
    m_playedNotes.clear();
    if (!m_pending)
        return;
    m_pending->record.presses.push_back(
        {state.ClickedCell, m_clocks.monotonicMilliseconds() - m_pending->askedAtMonotonicMs, std::move(playedNotes)});
    // A wrong press leaves the question open, and further presses are added to it.
    if (state.ClickedCell == m_pending->record.askedType)
        resolve(state, Outcome::Right);
}

void HistoryRecorder::comparisonPlayed()
{
    if (m_pending)
        ++m_pending->record.comparisons;
}

void HistoryRecorder::chordReplayed(const TrainerState &)
{
    if (m_pending)
        ++m_pending->record.replays;
}

void HistoryRecorder::questionGivenUp(const TrainerState &state)
{
    if (m_pending)
        resolve(state, Outcome::GivenUp);
}

// Needs a pending question. It is cleared before the write, so the end of the series cannot write
// it a second time.
void HistoryRecorder::resolve(const TrainerState &state, Outcome outcome)
{
    m_pending->record.outcome = outcome;
    m_pending->record.reflectionMs = m_clocks.monotonicMilliseconds() - m_pending->askedAtMonotonicMs;
    const QuestionRecord record = std::move(m_pending->record);
    m_pending.reset();
    write(state, &record, false);
}

void HistoryRecorder::seriesFinished(const TrainerState &state)
{
    if (m_seriesStartedAtUtcMs) {
        std::optional<QuestionRecord> open;
        if (m_pending)
            open = std::move(m_pending->record);
        m_pending.reset();
        // Written even without an open question, to store the time the series ended.
        write(state, open ? &*open : nullptr, true);
    }
    m_seriesId = 0;
    m_seriesStartedAtUtcMs.reset();
}

void HistoryRecorder::programEnding(const TrainerState &state)
{
    if (!m_pending)
        return;
    const QuestionRecord open = std::move(m_pending->record);
    m_pending.reset();
    // The open question is kept, but the series gets no end time.
    write(state, &open, false);
}

void HistoryRecorder::write(const TrainerState &state, const QuestionRecord *question, bool seriesEnds)
{
    SeriesRecord series = seriesOf(state);
    if (seriesEnds)
        series.endedAtUtcMs = m_clocks.utcMilliseconds();
    // If the store returns no id, the former one stays for the next write.
    if (const auto id = m_store.record(m_seriesId, series, question))
        m_seriesId = *id;
}

} // namespace accords
