// SPDX-License-Identifier: GPL-3.0-or-later
#include "theory/ChordRecognition.h"

#include "base/RandomSource.h"
#include "theory/ChordTable.h"
#include "theory/Voicing.h"
#include "theory/progression/ChordInKey.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

using namespace accords;

TEST(ChordRecognition, everyVoicingOfTheTableNamesItsChordTypeOverEveryBass)
{
    for (int type = 1; type <= ChordTypeTotal; ++type)
        for (int voicing = 1; voicing <= VoicingsPerChordType; ++voicing)
            for (int bass = 36; bass < 48; ++bass) {
                const std::vector<int> notes = chordNotesOf(chordVoicing(type, voicing), bass);
                EXPECT_EQ(recogniseChordType(notes), std::optional<int>(type))
                    << "type " << type << " voicing " << voicing << " bass " << bass;
            }
}

// The upper notes moved by whole octaves, doubled anywhere above the bass, the bass doubled
// higher up, the order shuffled: still the same chord type.
TEST(ChordRecognition, randomOctavesDoublingsAndBassesKeepTheChordType)
{
    RandomSource random(20251216);
    for (int round = 0; round < 4000; ++round) {
        const int type = random.uniform(1, ChordTypeTotal);
        const int voicing = random.uniform(1, VoicingsPerChordType);
        const int bass = random.uniform(21, 60);
        std::vector<int> notes = chordNotesOf(chordVoicing(type, voicing), bass);
        for (std::size_t i = 1; i < notes.size(); ++i)
            notes[i] = bass + (notes[i] - bass) % 12 + 12 * random.uniform(0, 3);
        const int doublings = random.uniform(0, 3);
        for (int d = 0; d < doublings; ++d) {
            const int source = notes[static_cast<std::size_t>(random.uniform(0, static_cast<int>(notes.size()) - 1))];
            notes.push_back(bass + (source - bass) % 12 + 12 * random.uniform(1, 4));
        }
        for (std::size_t i = notes.size(); i > 1; --i)
            std::swap(notes[i - 1], notes[static_cast<std::size_t>(random.uniform(0, static_cast<int>(i) - 1))]);
        ASSERT_EQ(recogniseChordType(notes), std::optional<int>(type))
            << "type " << type << " voicing " << voicing << " bass " << bass;
    }
}

// The type from the recogniser, the root (as a degree in the key) from the chord type's
// stack of thirds: the lowest note decides the inversion, never the root.
TEST(ChordRecognition, theLowestNoteDecidesTheInversionAndTheRootStays)
{
    const Key CMajor{0, Mode::Major};
    const Key CMinor{0, Mode::Minor};
    const struct {
        Key key;
        std::vector<int> notes;
        ChordInKey expected;
    } cases[] = {
        {CMajor, {60, 64, 67}, {1, 1}},     // do mi sol: root position
        {CMajor, {64, 67, 72}, {1, 2}},     // mi sol do: first inversion
        {CMajor, {55, 72, 76}, {1, 3}},     // sol do mi: second inversion
        {CMinor, {59, 62, 65, 68}, {7, 28}}, // si ré fa la♭: the diminished seventh over its bass
        {CMajor, {57, 60, 63, 65}, {4, 10}}, // fa la do mi♭ over la: 6 5, root fa
        {CMajor, {47, 60, 64, 67}, {1, 24}}, // do over si: the major seventh's third inversion
    };
    for (const auto &c : cases) {
        EXPECT_EQ(recogniseChordType(c.notes), std::optional<int>(c.expected.chordType)) << frenchNoteNames(c.notes);
        EXPECT_EQ(chordOfNotes(c.key, c.notes), c.expected) << frenchNoteNames(c.notes);
    }
}

TEST(ChordRecognition, setsThatNameNoChordType)
{
    const std::vector<std::vector<int>> none = {
        {},
        {60},             // a single note is never an answer
        {60, 72, 84},     // one pitch class in three octaves
        {60, 61},         // a minor second
        {60, 67},         // a bare fifth
        {60, 64, 68},     // augmented triad
        {60, 62, 64, 65}, // four steps of a scale
        {60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71},
        {60, 64, 67, 69, 72 + 2}, // major with sixth and ninth
    };
    for (const std::vector<int> &notes : none)
        EXPECT_EQ(recogniseChordType(notes), std::nullopt) << frenchNoteNames(notes);
}

TEST(ChordRecognition, frenchNoteNamesFromTheBassUpEachOnce)
{
    EXPECT_EQ(frenchNoteNames({66, 60, 64}), "do mi fa♯");
    EXPECT_EQ(frenchNoteNames({64, 72, 60, 76}), "do mi");
    EXPECT_EQ(frenchNoteNames({71, 62, 56}), "sol♯ ré si");
    EXPECT_EQ(frenchNoteNames({}), "");
    const std::vector<std::string> all = {"do", "do♯", "ré", "ré♯", "mi", "fa", "fa♯", "sol", "sol♯", "la", "la♯", "si"};
    for (int note = 0; note < 128; ++note)
        EXPECT_EQ(frenchNoteName(note), all[static_cast<std::size_t>(note % 12)]);
}
