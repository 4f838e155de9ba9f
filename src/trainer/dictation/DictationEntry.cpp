// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainer/dictation/DictationEntry.h"

#include "trainer/dictation/DictationNotes.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>

namespace accords {

namespace {

// Edits one dictation through a cursor made of a measure and a voice. Letters, semitone and octave
// moves, staff presses and MIDI keys each work out a candidate note and pass it to write(), which
// checks the given measure and the voice's range before storing it, so a refusal leaves the
// measure as it was. Clearing and figures bypass write() and touch the measure directly. The
// cursor is shared state: current() turns it into a slot, and some methods move it before they
// write.
const VoiceRange &rangeOf(int voice)
{
    return VoiceRanges[static_cast<std::size_t>(voice)];
}

} // namespace

const char *dictationVoiceName(int voice)
{
    return voice == Bass ? "basse" : "soprano";
}

// At least one measure is kept even for a count of 0, so the given notes have a place. With more
// than one, the cursor starts on the second, the first whose notes can be written.
DictationEntry::DictationEntry(const Key &key, int measureCount, const WrittenNote &givenBass,
                               const WrittenNote &givenSoprano)
    : m_key(key), m_measures(static_cast<std::size_t>(std::max(measureCount, 1)))
{
    m_measures[0].bass = givenBass;
    m_measures[0].soprano = givenSoprano;
    m_measure = measureCount > 1 ? 1 : 0;
}

std::optional<WrittenNote> &DictationEntry::current()
{
    DictationMeasure &m = m_measures[static_cast<std::size_t>(m_measure)];
    return m_voice == Bass ? m.bass : m.soprano;
}

// Walks back from the measure before the cursor, skipping empty ones, to the voice's nearest
// written note. Measure 0 keeps its given notes, so a later measure finds one; on measure 0 the
// cursor's own note is used.
const WrittenNote *DictationEntry::previousNote() const
{
    for (int m = m_measure - 1; m >= 0; --m) {
        const DictationMeasure &measure = m_measures[static_cast<std::size_t>(m)];
        const auto &note = m_voice == Bass ? measure.bass : measure.soprano;
        if (note)
            return &*note;
    }
    const DictationMeasure &here = m_measures[static_cast<std::size_t>(m_measure)];
    const auto &note = m_voice == Bass ? here.bass : here.soprano;
    return note ? &*note : nullptr;
}

EntryResult DictationEntry::write(const WrittenNote &note)
{
    if (m_measure == 0)
        return EntryResult::refused("Note donnée : la première mesure ne change pas");
    const VoiceRange &range = rangeOf(m_voice);
    const int pitch = pitchOf(note);
    if (pitch < range.lowest || pitch > range.highest) {
        const std::string span = "(" + frenchPitchName(m_key, range.lowest) + " à " + frenchPitchName(m_key, range.highest) + ")";
        return EntryResult::refused(std::string(pitch < range.lowest ? "Trop grave pour " : "Trop aigu pour ")
                                    + (m_voice == Bass ? "la basse " : "le soprano ") + span);
    }
    current() = note;
    return EntryResult::ok();
}

EntryResult DictationEntry::letter(int letter)
{
    assert(letter >= 0 && letter < 7);
    WrittenNote note;
    note.letter = letter;
    note.accidental = signatureAccidental(m_key, letter);
    const WrittenNote *previous = previousNote();
    // Without a note before it, the middle of the voice's range.
    const int reference = previous ? previous->staffStep() : (m_voice == Bass ? 3 * 7 + 1 : 5 * 7);
    note.octave = 0;
    // Climbs to the highest octave that is at most three steps above the reference. From ré 3
    // (step 22), si stops at step 20 (si 2), since 27 would pass 25.
    while (note.staffStep() + 7 <= reference + 3)
        ++note.octave;
    // Beyond the voice's range: the nearest octave within it.
    const VoiceRange &range = rangeOf(m_voice);
    const auto inRange = [&range](const WrittenNote &n) { return pitchOf(n) >= range.lowest && pitchOf(n) <= range.highest; };
    if (!inRange(note)) {
        // The starting note is out of range, so the first octave in range replaces it whatever its
        // distance; after that only a closer one does. If no octave fits, write() refuses the
        // note.
        WrittenNote nearest = note;
        for (int octave = 0; octave <= 9; ++octave) {
            WrittenNote n = note;
            n.octave = octave;
            if (inRange(n) && (!inRange(nearest) || std::abs(n.staffStep() - reference) < std::abs(nearest.staffStep() - reference)))
                nearest = n;
        }
        note = nearest;
    }
    return write(note);
}

EntryResult DictationEntry::semitone(int direction)
{
    const auto &note = current();
    if (!note)
        return EntryResult::refused("Pas de note à changer");
    // Outside the key the direction picks the spelling: in do majeur, do 4 (60) raised gives 61 as
    // do dièse, while ré 4 (62) lowered gives 61 as ré bémol.
    return write(spellPitch(m_key, pitchOf(*note) + (direction > 0 ? 1 : -1), direction > 0));
}

EntryResult DictationEntry::octave(int direction)
{
    const auto &note = current();
    if (!note)
        return EntryResult::refused("Pas de note à changer");
    WrittenNote moved = *note;
    moved.octave += direction > 0 ? 1 : -1;
    return write(moved);
}

void DictationEntry::move(int delta)
{
    m_measure = std::clamp(m_measure + delta, 0, static_cast<int>(m_measures.size()) - 1);
}

void DictationEntry::moveTo(int measure, int voice)
{
    m_measure = std::clamp(measure, 0, static_cast<int>(m_measures.size()) - 1);
    m_voice = voice == Bass ? Bass : Soprano;
}

void DictationEntry::switchVoice()
{
    m_voice = m_voice == Bass ? Soprano : Bass;
}

EntryResult DictationEntry::clear()
{
    // Clearing does not pass through write(), so it needs its own guard; previousNote() relies on
    // the given notes staying.
    if (m_measure == 0)
        return EntryResult::refused("Note donnée : la première mesure ne change pas");
    current().reset();
    return EntryResult::ok();
}

EntryResult DictationEntry::place(int measure, bool treble, int staffStep)
{
    if (measure < 0 || measure >= static_cast<int>(m_measures.size()))
        return EntryResult::refused({});
    // The cursor moves before the write, so a refused note still leaves the pressed measure and
    // voice selected.
    m_measure = measure;
    m_voice = treble ? Soprano : Bass;
    const auto &note = current();
    // Only the staff step is compared, so pressing a note that carries another accidental keeps
    // that accidental.
    if (note && note->staffStep() == staffStep)
        return EntryResult::ok();
    WrittenNote written;
    written.letter = ((staffStep % 7) + 7) % 7;
    written.octave = staffStep / 7;
    written.accidental = signatureAccidental(m_key, written.letter);
    return write(written);
}

EntryResult DictationEntry::enter(int pitch)
{
    return write(spellPitch(m_key, pitch, keySignature(m_key) >= 0));
}

EntryResult DictationEntry::play(int pitch)
{
    const EntryResult result = enter(pitch);
    // After a refusal the cursor stays, so the next key tries the same measure.
    if (result.accepted)
        move(1);
    return result;
}

EntryResult DictationEntry::enterChord(const std::vector<int> &pitches)
{
    if (pitches.empty())
        return EntryResult::ok();
    if (pitches.size() == 1)
        return play(pitches.front());
    const int voice = m_voice;
    // enter() writes in m_voice, so the voice is switched for each note and put back afterwards.
    // The two writes are independent: a refused bass does not stop the soprano from being stored.
    // With 48, 55 and 64, 48 goes to the bass, 64 to the soprano, and 55 is dropped.
    m_voice = Bass;
    const EntryResult bass = enter(*std::min_element(pitches.begin(), pitches.end()));
    m_voice = Soprano;
    const EntryResult soprano = enter(*std::max_element(pitches.begin(), pitches.end()));
    m_voice = voice;
    if (bass.accepted && soprano.accepted)
        move(1);
    return bass.accepted ? soprano : bass;
}

void DictationEntry::setFigure(int chordType)
{
    m_measures[static_cast<std::size_t>(m_measure)].figure = chordType;
}

bool DictationEntry::complete() const
{
    return std::all_of(m_measures.begin(), m_measures.end(),
                       [](const DictationMeasure &m) { return m.bass && m.soprano && m.figure != 0; });
}

int DictationEntry::firstIncomplete() const
{
    // The negation of the test in complete(): change both together, or -1 would no longer mean
    // complete.
    const auto found = std::find_if(m_measures.begin(), m_measures.end(),
                                    [](const DictationMeasure &m) { return !m.bass || !m.soprano || m.figure == 0; });
    return found == m_measures.end() ? -1 : static_cast<int>(found - m_measures.begin());
}

std::string DictationEntry::cursorText() const
{
    const DictationMeasure &m = m_measures[static_cast<std::size_t>(m_measure)];
    const auto &note = m_voice == Bass ? m.bass : m.soprano;
    return "mesure " + std::to_string(m_measure + 1) + ", " + dictationVoiceName(m_voice) + " : "
           + (note ? frenchNoteNameInKey(m_key, *note) : std::string("vide"));
}

} // namespace accords
