// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainer/dictation/DictationExercise.h"

#include "theory/progression/NoteSpelling.h"

#include <cassert>

namespace accords {

// Runs a dictation from question to mark, with m_state deciding what is allowed. ask() sets up the
// entry, the hearing count and empty marks, then enters Writing, the state in which edits and
// hearings act. Edits go through change(), which runs them on the entry and then tells the
// observers; correct() and giveUp() meet in mark(), which leaves Writing. The sound and the random
// source are held by reference and must outlive the exercise.
DictationExercise::DictationExercise(ProgressionSound &sound, RandomSource &random) : m_sound(sound), m_random(random)
{
}

void DictationExercise::ask()
{
    // Tested before the draw as well as in the overload, so an ignored request takes nothing from
    // the random source.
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
    // The limit is read here, and start() must follow: while no hearing is used, take() and
    // takeAid() both refuse.
    m_hearings = DictationHearings(m_hearingLimit);
    m_hearings.start();
    m_marks = {};
    m_state = DictationState::Writing;

    // The cadence, an empty step one beat long and the progression are joined into one sequence
    // for a single play() call.
    std::vector<SoundStep> steps = chordSteps(progression.cadence, m_settings.arpeggiated, m_settings.tempo);
    steps.push_back({{}, beatMilliseconds(m_settings.tempo)});
    const std::vector<SoundStep> chords = chordSteps(progression.voices, m_settings.arpeggiated, m_settings.tempo);
    steps.insert(steps.end(), chords.begin(), chords.end());
    m_sound.play(steps);
    m_observers.tell([this](DictationObserver &o) { o.dictationAsked(*this); });
}

bool DictationExercise::replay()
{
    if (!writing())
        return false;
    // With a limit of 4, ask() has used one hearing, so three more succeed and the next returns
    // false. The settings are read at each hearing, so a tempo changed meanwhile applies.
    const bool taken = m_hearings.take();
    if (taken)
        m_sound.play(chordSteps(m_progression.voices, m_settings.arpeggiated, m_settings.tempo));
    return heard(taken);
}

bool DictationExercise::playCadence()
{
    if (!writing())
        return false;
    const bool taken = m_hearings.takeAid();
    if (taken)
        m_sound.play(chordSteps(m_progression.cadence, m_settings.arpeggiated, m_settings.tempo));
    return heard(taken);
}

bool DictationExercise::playBass()
{
    if (!writing())
        return false;
    const bool taken = m_hearings.takeAid();
    if (taken)
        m_sound.play(bassSteps(m_progression.voices, m_settings.tempo));
    return heard(taken);
}

// A hearing asked for while writing is told as a change, taken or not.
bool DictationExercise::heard(bool taken)
{
    m_observers.tell([this](DictationObserver &o) { o.dictationChanged(*this); });
    return taken;
}

template <typename Change> EntryResult DictationExercise::change(Change change)
{
    // ask() fills m_entry before the state becomes Writing, so this test also guards the
    // dereference below.
    if (!writing())
        return EntryResult::refused({});
    const EntryResult result = change(*m_entry);
    // Refused edits are told too: a refused place() may still have moved the cursor.
    m_observers.tell([this](DictationObserver &o) { o.dictationChanged(*this); });
    return result;
}

EntryResult DictationExercise::letter(int letter)
{
    return change([letter](DictationEntry &entry) { return entry.letter(letter); });
}

EntryResult DictationExercise::semitone(int direction)
{
    return change([direction](DictationEntry &entry) { return entry.semitone(direction); });
}

EntryResult DictationExercise::octave(int direction)
{
    return change([direction](DictationEntry &entry) { return entry.octave(direction); });
}

EntryResult DictationExercise::clear()
{
    return change([](DictationEntry &entry) { return entry.clear(); });
}

EntryResult DictationExercise::place(int measure, bool treble, int staffStep)
{
    return change([=](DictationEntry &entry) { return entry.place(measure, treble, staffStep); });
}

EntryResult DictationExercise::playNotes(const std::vector<int> &pitches)
{
    // enterChord() accepts an empty list, so without this test the observers would be told of a
    // change that wrote nothing.
    if (pitches.empty())
        return EntryResult::refused({});
    return change([&pitches](DictationEntry &entry) { return entry.enterChord(pitches); });
}

void DictationExercise::move(int delta)
{
    // The ok result only satisfies change(); observers are told even when clamping leaves the
    // cursor where it was.
    change([delta](DictationEntry &entry) {
        entry.move(delta);
        return EntryResult::ok();
    });
}

void DictationExercise::moveTo(int measure, int voice)
{
    change([measure, voice](DictationEntry &entry) {
        entry.moveTo(measure, voice);
        return EntryResult::ok();
    });
}

void DictationExercise::switchVoice()
{
    change([](DictationEntry &entry) {
        entry.switchVoice();
        return EntryResult::ok();
    });
}

void DictationExercise::setFigure(int chordType)
{
    change([chordType](DictationEntry &entry) {
        entry.setFigure(chordType);
        return EntryResult::ok();
    });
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
    // The marks and the state are set before the observers are told, so they can read both. The
    // entry stays readable until the next ask() replaces it.
    m_marks = markDictation(m_progression, m_entry->measures());
    m_state = state;
    m_sound.jingle(state == DictationState::GivenUp ? ProgressionJingle::GivenUp : ProgressionJingle::Final);
    m_observers.tell([this](DictationObserver &o) { o.dictationMarked(*this); });
}

} // namespace accords
