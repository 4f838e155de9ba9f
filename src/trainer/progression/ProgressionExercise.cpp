// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainer/progression/ProgressionExercise.h"

#include "base/Clock.h"
#include "base/RealText.h"
#include "base/StoredReal.h"
#include "trainer/TrainerState.h"

#include <cassert>

namespace accords {

namespace {
constexpr int MarkLength = 5;
constexpr int MeanTimeLength = 4;
} // namespace

double progressionMark(const ProgressionScore &score)
{
    if (score.chordsDone == 0)
        return NoMark;
    return StoredReal(20.0 * score.rightFirst / score.chordsDone);
}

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

void ProgressionExercise::ask()
{
    ask(drawProgression(m_settings.level, m_settings.modes, m_random));
}

void ProgressionExercise::ask(const Progression &progression)
{
    assert(!progression.chords.empty() && progression.voices.size() == progression.chords.size());
    m_progression = progression;
    m_slots.assign(progression.chords.size(), ProgressionSlot{});
    for (std::size_t i = 0; i < m_slots.size(); ++i)
        m_slots[i].asked = progression.chords[i];
    ++m_score.progressions;
    m_pending = true;
    m_degree = 0;

    std::vector<SoundStep> steps = chordSteps(progression.cadence, m_settings.arpeggiated, m_settings.tempo);
    steps.push_back({{}, beatMilliseconds(m_settings.tempo)});
    const std::vector<SoundStep> chords = chordSteps(progression.voices, m_settings.arpeggiated, m_settings.tempo);
    steps.insert(steps.end(), chords.begin(), chords.end());
    m_sound.play(steps);
    activate(0);
}

void ProgressionExercise::activate(int slot)
{
    m_active = slot;
    m_degree = 0;
    m_activeSince = m_clock.steadyMilliseconds();
}

void ProgressionExercise::endSlot(SlotOutcome outcome)
{
    ProgressionSlot &slot = m_slots[static_cast<std::size_t>(m_active)];
    slot.outcome = outcome;
    slot.reflectionMs = m_clock.steadyMilliseconds() - m_activeSince;
    ++m_score.chordsDone;
    ++m_score.timedChords;
    m_score.reflectionMs += slot.reflectionMs;
}

PressVerdict ProgressionExercise::pressDegree(int degree)
{
    if (!m_pending || degree < 1 || degree > 7)
        return PressVerdict::Ignored;
    m_degree = degree;
    return PressVerdict::DegreeChosen;
}

PressVerdict ProgressionExercise::pressFigure(int chordType)
{
    if (!m_pending || m_degree == 0)
        return PressVerdict::Ignored;
    ProgressionSlot &slot = m_slots[static_cast<std::size_t>(m_active)];
    ++slot.pressCount;
    if (slot.pressCount == 1)
        slot.firstPress = {m_degree, chordType};
    const bool right = slot.asked.degree == m_degree && slot.asked.chordType == chordType;
    if (!right) {
        ++m_score.wrongPresses;
        m_sound.jingle(ProgressionJingle::Wrong);
        return PressVerdict::Wrong;
    }
    slot.firstPressRight = slot.pressCount == 1;
    if (slot.firstPressRight)
        ++m_score.rightFirst;
    endSlot(SlotOutcome::Right);
    if (m_active + 1 == static_cast<int>(m_slots.size())) {
        m_pending = false;
        m_degree = 0;
        m_sound.jingle(ProgressionJingle::Final);
        return PressVerdict::Finished;
    }
    m_sound.jingle(ProgressionJingle::ChordRight);
    activate(m_active + 1);
    return PressVerdict::Right;
}

void ProgressionExercise::giveUp()
{
    if (!m_pending)
        return;
    endSlot(SlotOutcome::GivenUp);
    ++m_score.givenUp;
    for (std::size_t i = static_cast<std::size_t>(m_active) + 1; i < m_slots.size(); ++i) {
        m_slots[i].outcome = SlotOutcome::GivenUp;
        ++m_score.chordsDone;
        ++m_score.givenUp;
    }
    m_pending = false;
    m_degree = 0;
    m_sound.jingle(ProgressionJingle::GivenUp);
}

void ProgressionExercise::replay()
{
    if (!m_slots.empty())
        m_sound.play(chordSteps(m_progression.voices, m_settings.arpeggiated, m_settings.tempo));
}

void ProgressionExercise::replayCadence()
{
    if (!m_slots.empty())
        m_sound.play(chordSteps(m_progression.cadence, m_settings.arpeggiated, m_settings.tempo));
}

void ProgressionExercise::playBass()
{
    if (!m_slots.empty())
        m_sound.play(bassSteps(m_progression.voices, m_settings.tempo));
}

void ProgressionExercise::playChord(int slot)
{
    if (slot < 0 || slot >= static_cast<int>(m_slots.size()))
        return;
    m_sound.play(chordSteps({m_progression.voices[static_cast<std::size_t>(slot)]}, m_settings.arpeggiated,
                            m_settings.tempo));
}

} // namespace accords
