// SPDX-License-Identifier: GPL-3.0-or-later
#include "theory/progression/ChordInKey.h"

#include "theory/ChordRecognition.h"
#include "theory/ChordTable.h"

#include <algorithm>
#include <array>
#include <cassert>

namespace accords {

namespace {

// Derives the root and seventh of each chord type from its first voicing, then places chord types
// in a key and reads played notes back as a degree and a type. Pitch-class sets are counted from
// the bass, from the root or from C, and rotated changes between these by subtracting `by` from
// each member, so a negative `by` adds. The per-type facts are worked out once and shared by the
// functions below.
PitchClassSet rotated(PitchClassSet set, int by)
{
    PitchClassSet result = 0;
    for (int p = 0; p < 12; ++p) {
        if (hasPitchClass(set, p))
            result = withPitchClass(result, p - by);
    }
    return result;
}

// Whether set, seen from its pitch class 0, is a stack of thirds: a third, maybe a fifth over
// it, maybe a seventh over that (the diminished seventh only over a diminished triad).
bool stacksInThirds(PitchClassSet set)
{
    const bool minorThird = hasPitchClass(set, 3);
    const bool majorThird = hasPitchClass(set, 4);
    // Equal flags mean no third at all or both thirds; neither is a stack.
    if (minorThird == majorThird)
        return false;
    // The fifth over a minor third is diminished or perfect, over a major third perfect or
    // augmented.
    int fifths = 0;
    for (int p : {6, 7, 8})
        fifths += hasPitchClass(set, p) ? 1 : 0;
    if (fifths > 1 || (minorThird && hasPitchClass(set, 8)) || (majorThird && hasPitchClass(set, 6)))
        return false;
    const bool diminishedFifth = hasPitchClass(set, 6);
    int sevenths = 0;
    for (int p : {9, 10, 11})
        sevenths += hasPitchClass(set, p) ? 1 : 0;
    if (sevenths > 1)
        return false;
    // Refusing the 9 elsewhere settles sixth chords: {0, 4, 7, 9} fails from 0 but passes from 9,
    // where it reads {0, 3, 7, 10}.
    if (hasPitchClass(set, 9) && !(minorThird && diminishedFifth))
        return false;
    for (int p : {1, 2, 5})
        if (hasPitchClass(set, p))
            return false;
    return true;
}

struct TypeFacts {
    PitchClassSet pitchClasses = 0;
    int rootOffset = -1;
};

// Indexed directly by chord type, so entry 0 is only filler. The table is built on the first call.
const std::array<TypeFacts, ChordTypeTotal + 1> &typeFacts()
{
    static const auto facts = [] {
        std::array<TypeFacts, ChordTypeTotal + 1> all{};
        for (int type = 1; type <= ChordTypeTotal; ++type) {
            const std::string_view voicing = chordVoicing(type, 1);
            // Bit 0 is the bass, which the voicing's offsets leave out.
            PitchClassSet set = 1;
            for (std::size_t i = 0; i + 1 < voicing.size(); i += 2) {
                const int offset = (voicing[i] - '0') * 10 + (voicing[i + 1] - '0');
                set = withPitchClass(set, offset);
            }
            TypeFacts &f = all[static_cast<std::size_t>(type)];
            f.pitchClasses = set;
            // Tries each note as root, from the bass up, and stops at the first that stacks. {0,
            // 3, 8} fails from 0 and 3 and gives 8; an augmented triad {0, 4, 8} stacks from each
            // of its notes, so its bass is taken. With no match the offset stays -1.
            for (int r = 0; r < 12 && f.rootOffset < 0; ++r) {
                if (hasPitchClass(set, r) && stacksInThirds(rotated(set, r)))
                    f.rootOffset = r;
            }
        }
        return all;
    }();
    return facts;
}

const TypeFacts &factsOf(int chordType)
{
    assert(chordType >= 1 && chordType <= ChordTypeTotal);
    return typeFacts()[static_cast<std::size_t>(chordType)];
}

} // namespace

PitchClassSet chordTypePitchClasses(int chordType)
{
    return factsOf(chordType).pitchClasses;
}

int rootOffset(int chordType)
{
    return factsOf(chordType).rootOffset;
}

int seventhInterval(int chordType)
{
    const int root = rootOffset(chordType);
    if (root < 0)
        return 0;
    // The set is counted from the bass; it must be counted from the root before 9, 10 or 11 can
    // mean a seventh.
    const PitchClassSet overRoot = rotated(chordTypePitchClasses(chordType), root);
    for (int p : {9, 10, 11})
        if (hasPitchClass(overRoot, p))
            return p;
    return 0;
}

int rootPitchClass(const Key &key, const ChordInKey &chord)
{
    return degreePitchClass(key, chord.degree);
}

int bassPitchClass(const Key &key, const ChordInKey &chord)
{
    // An offset of -1 would pass through the subtraction below and give a bass one semitone above
    // the root.
    assert(rootOffset(chord.chordType) >= 0);
    return pitchClassOf(rootPitchClass(key, chord) - rootOffset(chord.chordType));
}

PitchClassSet chordPitchClasses(const Key &key, const ChordInKey &chord)
{
    // Adds the bass to each member: {0, 3, 8} over bass 4 becomes {4, 7, 0}.
    return rotated(chordTypePitchClasses(chord.chordType), -bassPitchClass(key, chord));
}

int seventhPitchClass(const Key &key, const ChordInKey &chord)
{
    const int seventh = seventhInterval(chord.chordType);
    // "None" changes from 0 to -1 here, because 0 is a real pitch class.
    return seventh == 0 ? -1 : pitchClassOf(rootPitchClass(key, chord) + seventh);
}

ChordInKey chordOfNotes(const Key &key, const std::vector<int> &notes)
{
    int type = recogniseChordType(notes).value_or(0);
    if (type == 0 && !notes.empty()) {
        // A seventh chord in root position without its perfect fifth, as four voices write it.
        std::vector<int> withFifth = notes;
        withFifth.push_back(*std::min_element(notes.begin(), notes.end()) + 7);
        const int full = recogniseChordType(withFifth).value_or(0);
        // The added note is a fifth only if the bass is the root, and the seventh is required so
        // that a bare third is not completed into a triad.
        if (full != 0 && rootOffset(full) == 0 && seventhInterval(full) != 0)
            type = full;
    }
    // The test for 0 comes first because rootOffset accepts only 1 to 40. A type without a root is
    // still returned, with degree 0.
    if (type == 0 || rootOffset(type) < 0)
        return {0, type};
    const int bass = *std::min_element(notes.begin(), notes.end());
    return {degreeOfPitchClass(key, bass + rootOffset(type)), type};
}

} // namespace accords
