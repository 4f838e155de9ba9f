// SPDX-License-Identifier: GPL-3.0-or-later
// Every category, voicing width and style that the full trainer opens, walked through the
// core steps of a series: the shuffled order, the voicing and bass of each question, the
// record line.
#include "ResultsLogTestSupport.h"

#include "theory/ChordTable.h"
#include "base/RandomSource.h"
#include "results/RecordLine.h"
#include "trainer/Score.h"
#include "theory/Voicing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

using namespace accords;

namespace {

// A category asks chord types 1 up to chordTypeCount, so a later row takes in the types of the
// rows before it. recordText starts with its own comma because it is joined straight onto the text
// before it.
struct Category {
    int number;
    int chordTypeCount;
    const char *recordText;
};

const Category Categories[] = {
    {1, 8, ", Accords parfaits"},      {2, 12, ", + 7mes de dominante"}, {3, 24, ", + 7mes d'espèces"},
    {4, 28, ", + 5te Dim et 7me Dim"}, {5, 36, ", + 9mes de dominante"}, {6, 40, ", + retards et divers"},
};
// Indexed directly by the position mode. The suite runs modes 1 to 3, so entry 0 only keeps index
// and mode equal.
const char *const PositionTexts[] = {"", ", Positions réduites", ", Positions moyennes", ", Positions larges"};

// A voicing is a run of two-digit offsets above the bass, lowest first, so the last two characters
// give the top note: "040712" gives 12. The text must hold at least two characters, or substr
// throws.
int topOffset(std::string_view voicing)
{
    return std::stoi(std::string(voicing.substr(voicing.size() - 2)));
}

// The tuple order is category index, position mode, arpeggiated; the generators given to Combine
// below must keep it.
class EverySetting : public ::testing::TestWithParam<std::tuple<int, int, bool>> {};

TEST_P(EverySetting, AsksEachTypeOnceAVoicingOfItsWidthInRangeAndNamesTheSettings)
{
    const auto [categoryIndex, positionMode, arpeggiated] = GetParam();
    const Category &category = Categories[categoryIndex];
    TrainerState state;
    state.Category = category.number;
    state.ChordTypeCount = category.chordTypeCount;
    state.PositionMode = positionMode;
    state.Arpeggiated = arpeggiated;
    // Each combination gets its own fixed seed, so a failure can be repeated: category 2, mode 3,
    // arpeggiated gives 2031.
    RandomSource random(static_cast<std::uint32_t>(1000 * category.number + 10 * positionMode + arpeggiated));

    // State and generator carry over between series, so permute also has to cope with the order
    // left by the series before.
    for (int series = 0; series < 5; ++series) {
        permute(state, state.ChordTypeCount, random);
        std::vector<int> asked;
        for (int position = 1; position <= state.ChordTypeCount; ++position) {
            const int chordType = state.ShuffleOrder[position];
            asked.push_back(chordType);

            const int voicingNumber = drawVoicingNumber(voicingWidthOf(state.PositionMode), random);
            ASSERT_GE(voicingNumber, 1);
            ASSERT_LE(voicingNumber, positionMode == 1 ? 1 : positionMode == 2 ? 3 : 5);
            const std::string_view voicing = chordVoicing(chordType, voicingNumber);
            const std::string notes = drawChordNotes(voicing, random);
            // The voicing leaves out the bass, so the notes are one two-digit number longer:
            // "040712" on bass 50 becomes "50545762".
            ASSERT_EQ(notes.size(), voicing.size() + 2);
            const int bass = std::stoi(notes.substr(0, 2));
            ASSERT_GE(bass, LowestNote);
            ASSERT_LE(bass, HighestBass);
            ASSERT_LE(bass + topOffset(voicing), HighestNote) << notes;
            // The notes are joined without separators, which stays readable because every note in
            // the range has two digits.
            std::string expected;
            for (const int note : chordNotesOf(voicing, bass))
                expected += std::to_string(note);
            ASSERT_EQ(notes, expected);
        }
        // Sorting removes the shuffle, so a repeated type and the missing one it replaced both
        // show against 1, 2, 3 and so on.
        std::sort(asked.begin(), asked.end());
        std::vector<int> everyType(static_cast<std::size_t>(state.ChordTypeCount));
        for (int i = 0; i < state.ChordTypeCount; ++i)
            everyType[static_cast<std::size_t>(i)] = i + 1;
        ASSERT_EQ(asked, everyType) << "series " << series;
        // Slots past the count must be empty, or types from a longer series could remain in the
        // order.
        for (int position = state.ChordTypeCount + 1; position <= MaxChordTypes; ++position)
            ASSERT_EQ(state.ShuffleOrder[position], EmptySlot);
    }

    // The loop above keeps no score, so the counters are set by hand. Of these, only the question
    // count falls in the text compared below.
    state.QuestionCount = 3;
    state.CorrectCount = 2;
    state.Mark = 10;
    const std::string line = recordLine(state, {2024, 3, 14, 15, 7, 42, 0}, RegionalSettings::french());
    const std::string settings = std::string(category.recordText) + PositionTexts[positionMode] +
                                 (arpeggiated ? ", Accords arpégés" : ", Accords plaqués") + ", Questions: 3,";
    EXPECT_NE(line.find(" Reconnaissance auditive d'accords " + settings), std::string::npos) << line;
}

// Range leaves out its end, giving indices 0 to 5, so 6 x 3 x 2 = 36 combinations run.
INSTANTIATE_TEST_SUITE_P(CategoryWidthStyle, EverySetting,
                         ::testing::Combine(::testing::Range(0, 6), ::testing::Values(1, 2, 3), ::testing::Bool()));

// Each width draws every one of its voicing numbers and no other, about equally often.
TEST(EveryWidth, DrawsAllItsVoicingNumbersEvenly)
{
    RandomSource random(7);
    for (const int positionMode : {1, 2, 3}) {
        std::vector<int> counts(6);
        // 6000 divides exactly by 1, 3 and 5, giving expected counts of 6000, 2000 and 1200, each
        // with a tolerance of one tenth.
        const int draws = 6000;
        for (int i = 0; i < draws; ++i)
            ++counts[static_cast<std::size_t>(drawVoicingNumber(voicingWidthOf(positionMode), random))];
        const int choices = voicingChoices(voicingWidthOf(positionMode));
        EXPECT_EQ(choices, positionMode == 1 ? 1 : positionMode == 2 ? 3 : 5);
        for (int v = 1; v <= 5; ++v) {
            if (v <= choices)
                EXPECT_NEAR(counts[static_cast<std::size_t>(v)], draws / choices, draws / choices / 10) << v;
            else
                EXPECT_EQ(counts[static_cast<std::size_t>(v)], 0) << v;
        }
    }
}

// For every one of the 200 voicings the accepted bass runs over exactly 46 .. min(64, 87 - top),
// so no chord of any width ever leaves the range.
TEST(EveryVoicing, AcceptedBassRangeHolds)
{
    RandomSource random(200);
    int narrowed = 0;
    for (int chordType = 1; chordType <= ChordTypeTotal; ++chordType) {
        for (int v = 1; v <= VoicingsPerChordType; ++v) {
            const std::string_view voicing = chordVoicing(chordType, v);
            // A top offset of 28 gives min(64, 87 - 28) = 59, so 14 basses, 46 to 59; an offset of
            // 23 or less leaves the full 19.
            const int highestBass = std::min(HighestBass, HighestNote - topOffset(voicing));
            narrowed += highestBass < HighestBass;
            std::set<int> basses;
            // With at most 19 basses, 600 even draws give each about 31 hits or more, enough to
            // expect every one to appear.
            for (int i = 0; i < 600; ++i) {
                const std::string notes = drawChordNotes(voicing, random);
                const int bass = std::stoi(notes.substr(0, 2));
                ASSERT_LE(std::stoi(notes.substr(notes.size() - 2)), HighestNote) << chordType << "/" << v;
                basses.insert(bass);
            }
            // The set is sorted, so its ends are the extreme basses; the size check after them
            // rules out gaps between.
            EXPECT_EQ(*basses.begin(), LowestNote) << chordType << "/" << v;
            EXPECT_EQ(*basses.rbegin(), highestBass) << chordType << "/" << v;
            EXPECT_EQ(static_cast<int>(basses.size()), highestBass - LowestNote + 1) << chordType << "/" << v;
        }
    }
    // This pins the voicing table itself: an offset edited across 23 changes the count even when
    // every draw still fits.
    EXPECT_EQ(narrowed, 54); // the voicings whose top offset exceeds 23
}

} // namespace
