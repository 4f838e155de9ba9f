// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainer/progression/ProgressionExercise.h"

#include "base/Clock.h"
#include "base/RealText.h"
#include "base/StoredReal.h"
#include "trainer/TrainerState.h"

#include <algorithm>
#include <cassert>

namespace accords {

namespace {
constexpr int MarkLength = 5;
constexpr int MeanTimeLength = 4;
} // namespace

// 20.0 makes the division a real one. With 11 chords right at the first press out of 14 done, 220
// / 14 gives 15.71 once shown. The early return also keeps a zero count out of the division.
double progressionMark(const ProgressionScore &score)
{
    if (score.chordsDone == 0)
        return NoMark;
    return StoredReal(20.0 * score.rightFirst / score.chordsDone);
}

// 7500 ms over 3 timed chords gives 2.5. The divisor is timedChords, not chordsDone, because
// chords given up without having been active have no reflection time.
double meanChordSeconds(const ProgressionScore &score)
{
    if (score.timedChords == 0)
        return 0;
    return static_cast<double>(score.reflectionMs) / 1000.0 / score.timedChords;
}

ProgressionScoreTexts progressionScoreTexts(const ProgressionScore &score, char decimalSeparator)
{
    ProgressionScoreTexts texts;
    texts.progressions = "Enchaînements : " + std::to_string(score.progressions);
    texts.rightFirst = "Justes du premier coup : " + std::to_string(score.rightFirst);
    texts.wrong = "Fausses : " + std::to_string(score.wrongPresses);
    texts.givenUp = "Abandonnés : " + std::to_string(score.givenUp);
    texts.mark = "Note :";
    const double mark = progressionMark(score);
    // Only the missing mark leaves the label bare; a mark of 0 is still written out.
    if (mark != NoMark)
        texts.mark += " " + RealText(mark, MarkLength, decimalSeparator);
    texts.meanTime = "Réflexion moy. :";
    if (score.timedChords > 0)
        texts.meanTime += " " + RealText(meanChordSeconds(score), MeanTimeLength, decimalSeparator) + " sec.";
    return texts;
}

ProgressionExercise::ProgressionExercise(ProgressionSound &sound, const Clock &clock, RandomSource &random)
    : m_sound(sound), m_clock(clock), m_random(random)
{
}

void ProgressionExercise::addObserver(ProgressionObserver &observer)
{
    m_observers.add(observer);
}

void ProgressionExercise::removeObserver(ProgressionObserver &observer)
{
    m_observers.remove(observer);
}

void ProgressionExercise::setSettings(const ProgressionSettings &settings)
{
    // Equal settings tell nobody, so an observer that sets the same values back does not start
    // another round of calls.
    if (settings == m_settings)
        return;
    m_settings = settings;
    m_observers.tell([this](ProgressionObserver &o) { o.settingsChanged(*this); });
}

void ProgressionExercise::ask()
{
    ask(drawProgression(m_settings.level, m_settings.modes, m_random));
}

void ProgressionExercise::ask(const Progression &progression)
{
    // Slots and voices share one index: playChord checks its slot against m_slots, then reads
    // voices with it.
    assert(!progression.chords.empty() && progression.voices.size() == progression.chords.size());
    // A copy, so that a later setSettings cannot change the tempo, style or level of the
    // progression being answered.
    m_asked = m_settings;
    m_progression = progression;
    m_slots.assign(progression.chords.size(), ProgressionSlot{});
    for (std::size_t i = 0; i < m_slots.size(); ++i)
        m_slots[i].asked = progression.chords[i];
    ++m_score.progressions;
    m_pending = true;
    m_wrongPart = WrongPart::None;

    std::vector<SoundStep> steps = chordSteps(progression.cadence, m_asked.arpeggiated, m_asked.tempo);
    // A step without notes is the beat of rest between the cadence and the progression.
    steps.push_back({{}, beatMilliseconds(m_asked.tempo)});
    const std::vector<SoundStep> chords = chordSteps(progression.voices, m_asked.arpeggiated, m_asked.tempo);
    steps.insert(steps.end(), chords.begin(), chords.end());
    m_sound.play(steps);
    // The start lies in the future by the length of the whole sound. If the steps last 8000 ms, an
    // answer 10 seconds after the question counts 2000 ms.
    activate(0, m_clock.steadyMilliseconds() + stepsMilliseconds(steps));
    m_observers.tell([this](ProgressionObserver &o) { o.progressionAsked(*this); });
}

// Clearing the degree makes each chord need its own degree press before a figure is judged.
void ProgressionExercise::activate(int slot, long long reflectionStart)
{
    m_active = slot;
    m_degree = 0;
    m_activeSince = reflectionStart;
}

void ProgressionExercise::endSlot(SlotOutcome outcome)
{
    ProgressionSlot &slot = m_slots[static_cast<std::size_t>(m_active)];
    slot.outcome = outcome;
    // An answer given while the progression still sounds took no time after it.
    slot.reflectionMs = std::max(0LL, m_clock.steadyMilliseconds() - m_activeSince);
    // Both counts rise together here; giveUp raises chordsDone alone for the chords after the
    // active one.
    ++m_score.chordsDone;
    ++m_score.timedChords;
    m_score.reflectionMs += slot.reflectionMs;
}

// The state is cleared before observers are told, so they already see pending() false and
// activeSlot() at -1.
void ProgressionExercise::end(ProgressionEnd how)
{
    m_pending = false;
    m_degree = 0;
    m_observers.tell([this, how](ProgressionObserver &o) { o.progressionEnded(*this, how); });
}

// Nothing is judged or counted yet: another degree may be pressed, and the last one before the
// figure is the one that counts.
PressVerdict ProgressionExercise::pressDegree(int degree)
{
    if (!m_pending || degree < 1 || degree > 7)
        return PressVerdict::Ignored;
    m_degree = degree;
    m_observers.tell([this](ProgressionObserver &o) { o.degreeChosen(*this); });
    return PressVerdict::DegreeChosen;
}

// A wrong pair leaves m_degree as it is, so another figure can be tried at once on the same
// degree.
PressVerdict ProgressionExercise::pressFigure(int chordType)
{
    if (!m_pending || m_degree == 0)
        return PressVerdict::Ignored;
    ProgressionSlot &slot = m_slots[static_cast<std::size_t>(m_active)];
    ++slot.pressCount;
    m_lastPress = {m_degree, chordType};
    if (slot.pressCount == 1)
        slot.firstPress = {m_degree, chordType};
    const bool right = slot.asked.degree == m_degree && slot.asked.chordType == chordType;
    if (!right) {
        // The degree is compared first: when both parts are wrong, the press counts as a wrong
        // degree.
        m_wrongPart = slot.asked.degree != m_degree ? WrongPart::Degree : WrongPart::Figure;
        if (m_wrongPart == WrongPart::Degree)
            ++slot.wrongDegreePresses;
        ++m_score.wrongPresses;
        m_sound.jingle(ProgressionJingle::Wrong);
        m_observers.tell([this](ProgressionObserver &o) { o.pressWrong(*this); });
        return PressVerdict::Wrong;
    }
    m_wrongPart = WrongPart::None;
    // pressCount already includes this press, so 1 means that no wrong one came before it.
    slot.firstPressRight = slot.pressCount == 1;
    if (slot.firstPressRight)
        ++m_score.rightFirst;
    endSlot(SlotOutcome::Right);
    // Kept because activate moves m_active on before observers are told which chord is done.
    const int done = m_active;
    if (m_active + 1 == static_cast<int>(m_slots.size())) {
        m_sound.jingle(ProgressionJingle::Final);
        // Here the progression is still pending and m_active still on the last chord; end comes
        // after, so chordDone precedes progressionEnded.
        m_observers.tell([this, done](ProgressionObserver &o) { o.chordDone(*this, done); });
        end(ProgressionEnd::Answered);
        return PressVerdict::Finished;
    }
    m_sound.jingle(ProgressionJingle::ChordRight);
    activate(m_active + 1, m_clock.steadyMilliseconds());
    m_observers.tell([this, done](ProgressionObserver &o) { o.chordDone(*this, done); });
    return PressVerdict::Right;
}

// With four chords and the second active, givenUp and chordsDone each rise by 3 but timedChords by
// 1, since only the active chord had a reflection to time.
void ProgressionExercise::giveUp()
{
    if (!m_pending)
        return;
    // Stops first, because a jingle sounds over what is already playing.
    m_sound.stop();
    m_wrongPart = WrongPart::None;
    endSlot(SlotOutcome::GivenUp);
    ++m_score.givenUp;
    for (std::size_t i = static_cast<std::size_t>(m_active) + 1; i < m_slots.size(); ++i) {
        m_slots[i].outcome = SlotOutcome::GivenUp;
        ++m_score.chordsDone;
        ++m_score.givenUp;
    }
    m_sound.jingle(ProgressionJingle::GivenUp);
    // A separate loop, so that every slot is final before the first observer call.
    for (int i = m_active; i < static_cast<int>(m_slots.size()); ++i)
        m_observers.tell([this, i](ProgressionObserver &o) { o.chordDone(*this, i); });
    end(ProgressionEnd::GivenUp);
}

// The sound stops even when nothing is pending, since a replay may still be playing.
void ProgressionExercise::leave()
{
    m_sound.stop();
    if (m_pending)
        end(ProgressionEnd::Left);
}

// The slots outlive the end of a progression, so it can still be heard afterwards. A replay leaves
// the reflection start untouched.
void ProgressionExercise::replay()
{
    const ProgressionSettings &asked = askedSettings();
    if (!m_slots.empty())
        m_sound.play(chordSteps(m_progression.voices, asked.arpeggiated, asked.tempo));
}

void ProgressionExercise::replayCadence()
{
    const ProgressionSettings &asked = askedSettings();
    if (!m_slots.empty())
        m_sound.play(chordSteps(m_progression.cadence, asked.arpeggiated, asked.tempo));
}

void ProgressionExercise::playBass()
{
    if (!m_slots.empty())
        m_sound.play(bassSteps(m_progression.voices, askedSettings().tempo));
}

void ProgressionExercise::playChord(int slot)
{
    if (slot < 0 || slot >= static_cast<int>(m_slots.size()))
        return;
    const ProgressionSettings &asked = askedSettings();
    m_sound.play(chordSteps({m_progression.voices[static_cast<std::size_t>(slot)]}, asked.arpeggiated, asked.tempo));
}

} // namespace accords
