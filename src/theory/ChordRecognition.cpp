// SPDX-License-Identifier: GPL-3.0-or-later
#include "theory/ChordRecognition.h"

#include "theory/ChordTable.h"
#include "theory/PitchClass.h"
#include "theory/Voicing.h"

#include <algorithm>
#include <array>

namespace accords {

namespace {

// Names a group of notes from what it sounds rather than how it is laid out. Notes become a set of
// pitch classes counted from the lowest one, so transposition, order and doubling drop out; 48,
// 52, 55 and 60, 64, 67 both give 0, 4, 7. The chord table's voicings pass through the same
// reduction, which lets recognition be a plain comparison of sets. The French names use pitch
// classes too, but absolute ones.
PitchClassSet pitchClassSet(const std::vector<int> &notes)
{
    PitchClassSet set = 0;
    if (notes.empty())
        return set;
    const int bass = *std::min_element(notes.begin(), notes.end());
    for (const int note : notes)
        set = withPitchClass(set, note - bass);
    return set;
}

// Every set that some voicing of a chord type sounds, with its chord type. A chord type may
// sound more than one set (voicings that leave out the fifth); no set belongs to two types.
struct SoundedSet {
    PitchClassSet set;
    int chordType;
};

std::vector<SoundedSet> soundedSets()
{
    std::vector<SoundedSet> sets;
    for (int type = 1; type <= ChordTypeTotal; ++type)
        for (int voicing = 1; voicing <= VoicingsPerChordType; ++voicing) {
            // Bass 0 will do for all voicings, since the set holds only distances from the lowest
            // note.
            const PitchClassSet set = pitchClassSet(chordNotesOf(chordVoicing(type, voicing), 0));
            const bool known = std::any_of(sets.begin(), sets.end(), [&](const SoundedSet &s) { return s.set == set; });
            if (!known)
                sets.push_back({set, type});
        }
    return sets;
}

} // namespace

std::vector<int> pitchClassesOverBass(const std::vector<int> &notes)
{
    const PitchClassSet set = pitchClassSet(notes);
    std::vector<int> classes;
    for (int pc = 0; pc < 12; ++pc)
        if (hasPitchClass(set, pc))
            classes.push_back(pc);
    return classes;
}

std::optional<int> recogniseChordType(const std::vector<int> &notes)
{
    // Built on the first call and kept, so later calls only scan it.
    static const std::vector<SoundedSet> sets = soundedSets();
    const PitchClassSet set = pitchClassSet(notes);
    // Octaves alone, such as 48 and 60, reduce to the single class 0 and name no chord; an empty
    // list stops here too.
    if (pitchClassesOverBass(notes).size() < 2)
        return std::nullopt;
    for (const SoundedSet &sounded : sets)
        if (sounded.set == set)
            return sounded.chordType;
    return std::nullopt;
}

std::string frenchNoteName(int note)
{
    static constexpr std::array<const char *, 12> Names = {
        "do", "do♯", "ré", "ré♯", "mi", "fa", "fa♯", "sol", "sol♯", "la", "la♯", "si",
    };
    return Names[static_cast<std::size_t>(pitchClassOf(note))];
}

std::string frenchNoteNames(const std::vector<int> &notes)
{
    std::vector<int> sorted = notes;
    std::sort(sorted.begin(), sorted.end());
    std::string text;
    PitchClassSet named = 0;
    for (const int note : sorted) {
        // Sorting first makes the lowest note of a class the one that places its name: 64, 48, 60
        // gives "do mi".
        if (hasPitchClass(named, note))
            continue;
        named = withPitchClass(named, note);
        if (!text.empty())
            text += ' ';
        text += frenchNoteName(note);
    }
    return text;
}

} // namespace accords
