// SPDX-License-Identifier: GPL-3.0-or-later
#include "theory/ChordTable.h"
#include "base/RandomSource.h"
#include "theory/Voicing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>

using namespace accords;

// Checks the path from a voicing width to sounding notes: how many voicings a width allows, how
// one is drawn, how its two-digit offsets are added to a bass, and which basses are drawn. The
// random tests each start from a fixed seed and judge either strict bounds on every draw or
// frequencies over thousands of them.
TEST(Voicing, choicesByPositionMode)
{
    EXPECT_EQ(voicingChoices(VoicingWidth::Close), 1);
    EXPECT_EQ(voicingChoices(VoicingWidth::Medium), 3);
    EXPECT_EQ(voicingChoices(VoicingWidth::Wide), 5);
}

TEST(Voicing, drawnNumberStaysAmongTheAllowedVoicingsAndCoversThem)
{
    RandomSource random(12345);
    for (const VoicingWidth mode : {VoicingWidth::Close, VoicingWidth::Medium, VoicingWidth::Wide}) {
        // Indexed by voicing number, so slot 0 stays empty; the assertions below stop the test
        // before a number out of range could index past the end.
        std::array<int, 7> counts{};
        for (int i = 0; i < 3000; ++i) {
            const int v = drawVoicingNumber(mode, random);
            ASSERT_GE(v, 1);
            ASSERT_LE(v, voicingChoices(mode));
            ++counts[static_cast<std::size_t>(v)];
        }
        // Each voicing must reach 80% of an even share: above 2400 for Close, 800 for Medium and
        // 480 for Wide.
        for (int v = 1; v <= voicingChoices(mode); ++v)
            EXPECT_GT(counts[static_cast<std::size_t>(v)], 3000 / voicingChoices(mode) * 8 / 10)
                << "mode " << positionModeOf(mode) << " voicing " << v;
    }
}

TEST(Voicing, aVoicingStoredTwiceSoundsTwiceAsOften)
{
    RandomSource random(777);
    constexpr int draws = 6000;
    int type31Doubled = 0; // "05091519", voicings 2 and 3 under moyennes: 2/3
    int type40Doubled = 0; // "10151926", voicings 4 and 5 under larges: 2/5
    for (int i = 0; i < draws; ++i) {
        // Comparing the text rather than the number lets both copies of the voicing count.
        if (chordVoicing(31, drawVoicingNumber(VoicingWidth::Medium, random)) == "05091519")
            ++type31Doubled;
        if (chordVoicing(40, drawVoicingNumber(VoicingWidth::Wide, random)) == "10151926")
            ++type40Doubled;
    }
    // With 6000 draws the standard deviation is about 0.006, so a margin of 0.04 leaves room for
    // chance yet excludes an even split between distinct texts.
    EXPECT_NEAR(type31Doubled / double(draws), 2.0 / 3.0, 0.04);
    EXPECT_NEAR(type40Doubled / double(draws), 2.0 / 5.0, 0.04);
}

TEST(Voicing, chordNotesAreTheBassThenBassPlusEachOffset)
{
    EXPECT_EQ(chordNotesOf("0407", 60), (std::vector<int>{60, 64, 67}));
    // Offsets count from the bass, not from the note before: 46 + 17 = 63, 46 + 19 = 65.
    EXPECT_EQ(chordNotesOf("17192326", 46), (std::vector<int>{46, 63, 65, 69, 72}));
}

TEST(Voicing, drawnChordStringIsTwoDigitsANoteBassFirst)
{
    RandomSource random(1);
    const std::string notes = drawChordNotes("0407", random);
    // Fatal on failure, because substr() throws when it starts past the end of a shorter string.
    ASSERT_EQ(notes.size(), 6u);
    const int bass = std::stoi(notes.substr(0, 2));
    EXPECT_EQ(std::stoi(notes.substr(2, 2)), bass + 4);
    EXPECT_EQ(std::stoi(notes.substr(4, 2)), bass + 7);
}

// The accepted bass is uniform over 46 .. min(64, 87 - top offset): never 45, never a note
// above 87, and every admissible bass turns up.
TEST(Voicing, acceptedBassCoversItsRangeAndNothingElse)
{
    struct Case {
        std::string_view voicing;
        int highestBass;
    };
    // A top offset of 36 gives 87 - 36 = 51, while "0306" would allow 81 and is held at 64.
    const std::array<Case, 4> cases = {{{"0306", 64}, {"121927", 60}, {"162436", 51}, {"10151926", 61}}};
    RandomSource random(2024);
    for (const Case &c : cases) {
        std::map<int, int> basses;
        for (int i = 0; i < 2000; ++i) {
            const std::string notes = drawChordNotes(c.voicing, random);
            ASSERT_EQ(notes.size(), c.voicing.size() + 2);
            for (std::size_t p = 0; p < notes.size(); p += 2) {
                const int note = std::stoi(notes.substr(p, 2));
                ASSERT_GE(note, 46) << notes;
                ASSERT_LE(note, 87) << notes;
            }
            ++basses[std::stoi(notes.substr(0, 2))];
        }
        // The map is sorted by bass, so its ends are the extremes drawn; the size check after them
        // proves there is no gap, as with the six basses 46 to 51 for "162436".
        EXPECT_EQ(basses.begin()->first, 46) << c.voicing;
        EXPECT_EQ(basses.rbegin()->first, c.highestBass) << c.voicing;
        EXPECT_EQ(static_cast<int>(basses.size()), c.highestBass - 46 + 1) << c.voicing;
    }
}
