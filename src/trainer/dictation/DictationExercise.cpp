// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainer/dictation/DictationExercise.h"

#include "theory/progression/NoteSpelling.h"

#include <cassert>

namespace accords {

DictationExercise::DictationExercise(ProgressionSound &sound, RandomSource &random) : m_sound(sound), m_random(random)
{
}

void DictationExercise::ask()
{
    if (writing())
        return;
    ask(drawProgression(m_settings.level, m_settings.modes, m_random));
}

void DictationExercise::ask(const Progression &progression)
{
    if (writing())
        return;
    assert(!progression.chords.empty() && progression.voices.size() == progression.chords.size());
    m_progression = progression;
    const ChordInKey &first = progression.chords.front();
    m_entry.emplace(progression.key, static_cast<int>(progression.chords.size()),
                    spellChordNote(progression.key, first, progression.voices.front()[Bass]),
                    spellChordNote(progression.key, first, progression.voices.front()[Soprano]));
    m_hearings = DictationHearings(m_hearingLimit);
    m_hearings.start();
    m_marks = {};
    m_state = DictationState::Writing;

    std::vector<SoundStep> steps = chordSteps(progression.cadence, m_settings.arpeggiated, m_settings.tempo);
    steps.push_back({{}, beatMilliseconds(m_settings.tempo)});
    const std::vector<SoundStep> chords = chordSteps(progression.voices, m_settings.arpeggiated, m_settings.tempo);
    steps.insert(steps.end(), chords.begin(), chords.end());
    m_sound.play(steps);
}

bool DictationExercise::replay()
{
    if (!writing() || !m_hearings.take())
        return false;
    m_sound.play(chordSteps(m_progression.voices, m_settings.arpeggiated, m_settings.tempo));
    return true;
}

bool DictationExercise::playCadence()
{
    if (!writing() || !m_hearings.takeAid())
        return false;
    m_sound.play(chordSteps(m_progression.cadence, m_settings.arpeggiated, m_settings.tempo));
    return true;
}

bool DictationExercise::playBass()
{
    if (!writing() || !m_hearings.takeAid())
        return false;
    m_sound.play(bassSteps(m_progression.voices, m_settings.tempo));
    return true;
}

bool DictationExercise::correct()
{
    if (!writing() || !m_entry->complete())
        return false;
    mark(DictationState::Corrected);
    return true;
}

void DictationExercise::giveUp()
{
    if (writing())
        mark(DictationState::GivenUp);
}

void DictationExercise::mark(DictationState state)
{
    m_marks = markDictation(m_progression, m_entry->measures());
    m_state = state;
    m_sound.jingle(state == DictationState::GivenUp ? ProgressionJingle::GivenUp : ProgressionJingle::Final);
}

} // namespace accords
