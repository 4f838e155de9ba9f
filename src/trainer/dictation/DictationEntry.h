// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a dictation: the bass and the soprano of each measure and its figure, entered as notation programs do, with a cursor.
#pragma once

#include "theory/progression/FourVoices.h"
#include "theory/progression/Key.h"
#include "theory/progression/NoteSpelling.h"

#include <optional>
#include <string>
#include <vector>

namespace accords {

// What the student wrote in one measure: the bass, the soprano and the figure (a chord type
// 1 .. 40 of the answer grid, 0 none).
struct DictationMeasure {
    std::optional<WrittenNote> bass;
    std::optional<WrittenNote> soprano;
    int figure = 0;

    friend bool operator==(const DictationMeasure &, const DictationMeasure &) = default;
};

// What a key press or a click did: the note written, or a word saying why not.
struct EntryResult {
    bool accepted = false;
    std::string refusal; // "Trop grave pour la basse (mi 2 à ré 4)", empty when accepted

    static EntryResult ok() { return {true, {}}; }
    static EntryResult refused(std::string why) { return {false, std::move(why)}; }
};

// The measures of a dictation and its cursor (a measure and a voice, the bass or the
// soprano). The first measure's bass and soprano are given and cannot be changed; its figure
// can. Letters enter the note in the octave nearest the voice's previous note (within a
// fourth on the staff), with the accidental the key signature gives it; where that octave
// lies beyond the voice's range (VoiceRanges), the nearest octave within it. Up and Down move
// a semitone, spelt in the key; the octave moves keep the spelling. A note moved beyond the
// voice's range is refused and the measure keeps what it had.
class DictationEntry {
public:
    DictationEntry(const Key &key, int measureCount, const WrittenNote &givenBass, const WrittenNote &givenSoprano);

    const Key &key() const { return m_key; }
    const std::vector<DictationMeasure> &measures() const { return m_measures; }
    int measure() const { return m_measure; } // 0-based
    int voice() const { return m_voice; }     // Bass or Soprano

    EntryResult letter(int letter);           // 0 C .. 6 B
    EntryResult semitone(int direction);      // +1 up, -1 down
    EntryResult octave(int direction);
    void move(int delta);                     // to the measure delta away, within the dictation
    void moveTo(int measure, int voice);      // to that measure (clamped) and voice
    void switchVoice();
    EntryResult clear();
    // A press on the staff: on the current note's place it only selects; elsewhere it writes
    // the note of that line or space, with the signature's accidental.
    EntryResult place(int measure, bool treble, int staffStep);
    // pitch (MIDI) spelt in the key, in the current voice.
    EntryResult enter(int pitch);
    // A key of the MIDI keyboard: the note in the current voice, then the next measure.
    EntryResult play(int pitch);
    // Keys of the MIDI keyboard played together: one is play(pitch); several give the
    // measure's bass (the lowest) and soprano (the highest), the cursor keeping its voice and
    // going on to the next measure once both are written. The refusal said is the bass's, else
    // the soprano's. None played: nothing.
    EntryResult enterChord(const std::vector<int> &pitches);
    void setFigure(int chordType);

    // Every measure has its bass, its soprano and its figure.
    bool complete() const;
    // The first measure (0-based) still lacking its bass, its soprano or its figure; -1 when
    // every one is written.
    int firstIncomplete() const;
    // "mesure 3, soprano : fa dièse 4", "mesure 2, basse : fa bécarre 2" (a natural the
    // signature does not give), or "mesure 2, basse : vide".
    std::string cursorText() const;

private:
    std::optional<WrittenNote> &current();
    const WrittenNote *previousNote() const;
    EntryResult write(const WrittenNote &note);

    Key m_key;
    std::vector<DictationMeasure> m_measures;
    int m_measure = 0;
    int m_voice = Bass;
};

// "basse" or "soprano".
const char *dictationVoiceName(int voice);

} // namespace accords
