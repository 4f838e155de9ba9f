// SPDX-License-Identifier: GPL-3.0-or-later
#include "theory/ChordTable.h"
#include "theory/ComparisonChord.h"
#include "base/RandomSource.h"
#include "theory/Voicing.h"

#include <gtest/gtest.h>

using namespace accords;

namespace {

struct ComparisonCase {
    int asked;
    const char *notes;
    int pressed;
    const char *expected;
};

class ComparisonChords : public ::testing::TestWithParam<ComparisonCase> {};

TEST_P(ComparisonChords, SameBassSameVoicingNumber)
{
    const ComparisonCase &c = GetParam();
    EXPECT_EQ(comparisonChordNotes(c.asked, c.notes, c.pressed), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ComparisonChords,
    ::testing::Values(ComparisonCase{1, "485255", 2, "485156"},       // voicing 1: 0407 -> 0308
                      ComparisonCase{1, "48556064", 5, "48556063"},   // voicing 2: 071216 -> 071215
                      ComparisonCase{3, "505559", 3, "505559"},       // the asked chord itself
                      ComparisonCase{1, "", 2, "525560"},             // no question yet: bass 52
                      ComparisonCase{1, "60677684", 40, "6070747579"}, // voicing 3: 071624 -> 10141519
                      ComparisonCase{1, "64808895", 8, "52677688"}, // 64 + 36 passes 99: an octave lower
                      ComparisonCase{11, "63687884", 4, "63798799"} // voicing 5: 63 + 36 is 99, kept
                      ));

TEST(ComparisonChord, FindsTheVoicingOfEveryDrawnQuestion)
{
    RandomSource random(99);
    for (int type = 1; type <= ChordTypeTotal; ++type) {
        for (int number = 1; number <= VoicingsPerChordType; ++number) {
            const std::string notes = drawChordNotes(chordVoicing(type, number), random);
            const int found = voicingNumberOf(type, notes);
            // Groups that store a voicing twice give the first of the two.
            EXPECT_EQ(chordVoicing(type, found), chordVoicing(type, number)) << type << " " << number;
        }
    }
    EXPECT_EQ(voicingNumberOf(1, "485256"), 0);
}

TEST(ComparisonChord, StaysWithinTwoDigitNotes)
{
    // The widest voicing of the widest type over the highest bass.
    const std::string notes = comparisonChordNotes(1, "64808895", 8);
    ASSERT_EQ(notes.size() % 2, 0u);
    for (std::size_t i = 0; i < notes.size(); i += 2)
        EXPECT_LE(std::stoi(notes.substr(i, 2)), 99);
}

} // namespace
