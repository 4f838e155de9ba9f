// SPDX-License-Identifier: GPL-3.0-or-later
#include "devoirs/PartRecorders.h"

#include "theory/progression/FourVoices.h"
#include "trainer/TrainerState.h"
#include "trainer/dictation/DictationNotes.h"

namespace accords {

// Keeps a copy's part in step with the exercise under way: the exercise's events open a record at
// the end of the part's list, fill it in, then close it. The open item is the last record of the
// list, and m_open says whether there is one. Each closing clears m_open before itemDone() counts
// the item, marks the part finished at its count and tells the listener. Asking a new item first
// drops one still open. Once the part is finished, the events change nothing.
PartRecorder::PartRecorder(CopyPart &part, int count, const Clock &clock, PartChanged changed)
    : m_part(part), m_count(count), m_clock(clock), m_changed(std::move(changed))
{
    // The count starts from the records already held, so a part of 10 taken up again with 4
    // questions goes on from 4 done.
    switch (part.kind) {
    case PartKind::Chords: m_done = static_cast<int>(part.questions.size()); break;
    case PartKind::Progressions: m_done = static_cast<int>(part.progressions.size()); break;
    case PartKind::Dictation: m_done = static_cast<int>(part.dictations.size()); break;
    }
    // A part already full on opening is marked finished here without a call to m_changed, which is
    // only for items done in this sitting.
    if (m_done >= m_count)
        m_part.finished = true;
}

void PartRecorder::leave()
{
    // Without an open item the last record is a finished one, and the pop below would lose it.
    if (!m_open)
        return;
    // m_done stays as it is: the open record was not counted yet.
    m_open = false;
    switch (m_part.kind) {
    case PartKind::Chords: m_part.questions.pop_back(); break;
    case PartKind::Progressions: m_part.progressions.pop_back(); break;
    case PartKind::Dictation: m_part.dictations.pop_back(); break;
    }
}

void PartRecorder::itemDone()
{
    ++m_done;
    if (m_done >= m_count)
        m_part.finished = true;
    // Called last, so the listener sees the part with its count and finished mark already up to
    // date.
    if (m_changed)
        m_changed(m_part.finished);
}

void ChordPartRecorder::questionAsked(const TrainerState &state)
{
    if (finished())
        return;
    // A question left open (the series reset under it) is dropped: it was never finished.
    leave();
    m_part.questions.push_back({state.AskedChord, {}, false, 0});
    m_open = true;
    m_askedAt = now();
}

void ChordPartRecorder::pressJudged(const TrainerState &state)
{
    if (finished() || !m_open)
        return;
    // While m_open holds, back() is the question being answered.
    ChordQuestionRecord &question = m_part.questions.back();
    const long long ms = now() - m_askedAt;
    question.presses.push_back({state.ClickedCell, ms});
    // A wrong press is only added to the list. With chord 5 asked, 3 pressed at 1200 ms and 5 at
    // 2500 ms leave two presses and a question time of 2500.
    if (state.ClickedCell == question.asked) {
        question.ms = ms;
        m_open = false;
        itemDone();
    }
}

void ChordPartRecorder::questionGivenUp(const TrainerState &)
{
    if (finished() || !m_open)
        return;
    ChordQuestionRecord &question = m_part.questions.back();
    question.givenUp = true;
    question.ms = now() - m_askedAt;
    m_open = false;
    itemDone();
}

void ProgressionPartRecorder::progressionAsked(const ProgressionExercise &exercise)
{
    if (finished())
        return;
    leave();
    const Progression &progression = exercise.progression();
    ProgressionRecord record{progression.key, progression.formula, {}, progression.voices};
    // One entry for each chord, in the same order, so that a slot number of the exercise is also
    // an index here.
    for (const ChordInKey &chord : progression.chords)
        record.chords.push_back({chord, {}, 0, 0});
    m_part.progressions.push_back(std::move(record));
    m_open = true;
    m_askedAt = now();
}

void ProgressionPartRecorder::pressWrong(const ProgressionExercise &exercise)
{
    // A negative slot has no chord entry to index, so the press is not kept.
    if (finished() || !m_open || exercise.activeSlot() < 0)
        return;
    const ChordInKey pressed = exercise.lastPress();
    auto &chord = m_part.progressions.back().chords[static_cast<std::size_t>(exercise.activeSlot())];
    chord.presses.push_back({pressed.degree, pressed.chordType, now() - m_askedAt});
}

void ProgressionPartRecorder::chordDone(const ProgressionExercise &exercise, int slot)
{
    if (finished() || !m_open)
        return;
    const ProgressionSlot &done = exercise.chordSlots()[static_cast<std::size_t>(slot)];
    auto &chord = m_part.progressions.back().chords[static_cast<std::size_t>(slot)];
    chord.outcome = static_cast<int>(done.outcome);
    // This time is the slot's own reflection, whereas the presses are timed from the moment the
    // progression was asked.
    chord.ms = done.reflectionMs;
    // The right pair arrives here and not through pressWrong(), so it is added now; any other
    // outcome adds no press.
    if (done.outcome == SlotOutcome::Right) {
        const ChordInKey pressed = exercise.lastPress();
        chord.presses.push_back({pressed.degree, pressed.chordType, now() - m_askedAt});
    }
}

void ProgressionPartRecorder::progressionEnded(const ProgressionExercise &, ProgressionEnd how)
{
    if (finished() || !m_open)
        return;
    // leave() must run while m_open is still set, or it would keep the unfinished progression.
    if (how == ProgressionEnd::Left) {
        leave();
        return;
    }
    m_open = false;
    itemDone();
}

std::vector<DictationChord> writtenChords(const std::vector<DictationMeasure> &measures)
{
    std::vector<DictationChord> chords;
    for (const DictationMeasure &m : measures)
        chords.push_back({m.bass ? pitchOf(*m.bass) : 0, m.soprano ? pitchOf(*m.soprano) : 0, m.figure});
    return chords;
}

std::vector<DictationChord> corrigeChords(const Progression &progression)
{
    std::vector<DictationChord> chords;
    // Stops at the shorter list, so chords without voices give no entry.
    for (std::size_t i = 0; i < progression.chords.size() && i < progression.voices.size(); ++i)
        chords.push_back({progression.voices[i][Bass], progression.voices[i][Soprano], progression.chords[i].chordType});
    return chords;
}

void DictationPartRecorder::dictationAsked(const DictationExercise &exercise)
{
    if (finished())
        return;
    leave();
    const Progression &progression = exercise.progression();
    DictationRecord record;
    record.key = progression.key;
    record.formula = progression.formula;
    record.corrige = corrigeChords(progression);
    // What the entry already holds at the start is the baseline, so it is not recorded as
    // something the student wrote.
    m_written = exercise.hasEntry() ? writtenChords(exercise.entry().measures()) : std::vector<DictationChord>{};
    record.written = m_written;
    record.hearings = exercise.hearings().used();
    m_part.dictations.push_back(std::move(record));
    m_open = true;
    m_askedAt = now();
}

void DictationPartRecorder::dictationChanged(const DictationExercise &exercise)
{
    if (finished() || !m_open || !exercise.hasEntry())
        return;
    DictationRecord &record = m_part.dictations.back();
    const std::vector<DictationChord> written = writtenChords(exercise.entry().measures());
    const long long ms = now() - m_askedAt;
    // Compares each measure with the last known state, one entry for each voice that differs. If
    // measure 0 goes from bass 0 to 48, the entry is measure 0, Bass, 48; erasing it later adds an
    // entry with 0.
    for (std::size_t i = 0; i < written.size(); ++i) {
        const DictationChord before = i < m_written.size() ? m_written[i] : DictationChord{};
        const int measure = static_cast<int>(i);
        if (written[i].bass != before.bass)
            record.entries.push_back({measure, DictationVoice::Bass, written[i].bass, ms});
        if (written[i].soprano != before.soprano)
            record.entries.push_back({measure, DictationVoice::Soprano, written[i].soprano, ms});
        if (written[i].figure != before.figure)
            record.entries.push_back({measure, DictationVoice::Figure, written[i].figure, ms});
    }
    // The new baseline; without it the next call would record the same changes again.
    m_written = written;
    record.written = written;
    record.hearings = exercise.hearings().used();
}

void DictationPartRecorder::dictationMarked(const DictationExercise &exercise)
{
    if (finished() || !m_open)
        return;
    // Takes in the last changes before the marking, and has to come before m_open is cleared,
    // since it does nothing on a closed record.
    dictationChanged(exercise);
    DictationRecord &record = m_part.dictations.back();
    record.givenUp = exercise.state() == DictationState::GivenUp;
    record.mark = exercise.marks().mark;
    record.ms = now() - m_askedAt;
    m_open = false;
    itemDone();
}

} // namespace accords
