// SPDX-License-Identifier: GPL-3.0-or-later
#include "theory/ChordRecognition.h"

#include "theory/ChordTable.h"
#include "theory/Voicing.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cassert>

namespace accords {

namespace {

using PitchClassSet = std::bitset<12>;

PitchClassSet pitchClassSet(const std::vector<int> &notes)
{
    PitchClassSet set;
    if (notes.empty())
        return set;
    const int bass = *std::min_element(notes.begin(), notes.end());
    for (const int note : notes)
        set.set(static_cast<std::size_t>((note - bass) % 12));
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
            const PitchClassSet set = pitchClassSet(chordNotesOf(chordVoicing(type, voicing), 0));
            const bool known = std::any_of(sets.begin(), sets.end(), [&](const SoundedSet &s) { return s.set == set; });
            if (!known)
                sets.push_back({set, type});
        }
    return sets;
}

// The root over the bass, chord type by chord type: a first inversion has the third in the
// bass, a second the fifth, a third the seventh; the diminished seventh and the chords of
// the last row are taken over their bass.
constexpr std::array<int, ChordTypeTotal> RootOverBass = {
    0, 8, 5, 0,  // major triad, inversions, third alone
    0, 9, 5, 0,  // minor triad
    0, 8, 5, 2,  // dominant seventh
    0, 9, 5, 2,  // minor seventh
    0, 9, 6, 2,  // half-diminished seventh
    0, 8, 5, 1,  // major seventh
    0, 9, 6, 0,  // diminished triad, diminished seventh
    0, 8, 5, 2,  // dominant major ninth
    0, 8, 5, 2,  // dominant minor ninth
    0, 0, 0, 0,  // suspensions and others
};

} // namespace

std::vector<int> pitchClassesOverBass(const std::vector<int> &notes)
{
    const PitchClassSet set = pitchClassSet(notes);
    std::vector<int> classes;
    for (int pc = 0; pc < 12; ++pc)
        if (set.test(static_cast<std::size_t>(pc)))
            classes.push_back(pc);
    return classes;
}

std::optional<RecognisedChord> recogniseChord(const std::vector<int> &notes)
{
    static const std::vector<SoundedSet> sets = soundedSets();
    const PitchClassSet set = pitchClassSet(notes);
    if (set.count() < 2)
        return std::nullopt;
    for (const SoundedSet &sounded : sets)
        if (sounded.set == set) {
            const int bass = *std::min_element(notes.begin(), notes.end());
            return RecognisedChord{sounded.chordType, (bass + rootOverBass(sounded.chordType)) % 12};
        }
    return std::nullopt;
}

std::optional<int> recogniseChordType(const std::vector<int> &notes)
{
    if (const std::optional<RecognisedChord> chord = recogniseChord(notes))
        return chord->chordType;
    return std::nullopt;
}

int rootOverBass(int chordType)
{
    assert(chordType >= 1 && chordType <= ChordTypeTotal);
    return RootOverBass[static_cast<std::size_t>(chordType - 1)];
}

std::string frenchNoteName(int note)
{
    static constexpr std::array<const char *, 12> Names = {
        "do", "do♯", "ré", "ré♯", "mi", "fa", "fa♯", "sol", "sol♯", "la", "la♯", "si",
    };
    return Names[static_cast<std::size_t>((note % 12 + 12) % 12)];
}

std::string frenchNoteNames(const std::vector<int> &notes)
{
    std::vector<int> sorted = notes;
    std::sort(sorted.begin(), sorted.end());
    std::string text;
    PitchClassSet named;
    for (const int note : sorted) {
        const auto pc = static_cast<std::size_t>((note % 12 + 12) % 12);
        if (named.test(pc))
            continue;
        named.set(pc);
        if (!text.empty())
            text += ' ';
        text += frenchNoteName(note);
    }
    return text;
}

} // namespace accords
