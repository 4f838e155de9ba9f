// SPDX-License-Identifier: GPL-3.0-or-later
#include "theory/ChordTable.h"
#include "theory/Voicing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

using namespace accords;

namespace {

// Checks the stored voicing table: the format of its strings, how type and voicing numbers map to
// its lines, the labels, the pitch content, the spread and the repeated entries. The tests walk
// types and voicings from 1, not 0, and hold no shared state, so their order does not matter. They
// read offsets through one helper, which asks chordNotesOf for the notes over bass 0, so that each
// note equals its offset, and then drops the leading bass: "0407" gives 0, 4, 7 and then 4, 7.
std::vector<int> offsetsOf(std::string_view voicing)
{
    std::vector<int> notes = chordNotesOf(voicing, 0);
    notes.erase(notes.begin()); // the implied bass
    return notes;
}

} // namespace

TEST(ChordTable, everyVoicingIsTwoDigitOffsetsStrictlyAscendingFrom1To36)
{
    for (int k = 1; k <= ChordTypeTotal; ++k) {
        for (int v = 1; v <= VoicingsPerChordType; ++v) {
            const std::string_view voicing = chordVoicing(k, v);
            SCOPED_TRACE("type " + std::to_string(k) + " voicing " + std::to_string(v));
            // Two digits an offset, so 4, 6 or 8 characters mean two, three or four notes over the
            // bass. These are ASSERTs because the parsing and the front() and back() calls below
            // rely on a well-formed, non-empty string.
            ASSERT_TRUE(voicing.size() == 4 || voicing.size() == 6 || voicing.size() == 8) << voicing;
            ASSERT_TRUE(std::all_of(voicing.begin(), voicing.end(),
                                    [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
                << voicing;
            const std::vector<int> offsets = offsetsOf(voicing);
            // Once the order check below holds, the first and last offsets bound the ones between
            // them.
            EXPECT_GE(offsets.front(), 1);
            EXPECT_LE(offsets.back(), 36);
            // greater_equal finds the first neighbour pair that fails to rise, so a repeated
            // offset is rejected as well as a falling one.
            EXPECT_TRUE(std::adjacent_find(offsets.begin(), offsets.end(), std::greater_equal<>())
                        == offsets.end())
                << voicing;
        }
    }
}

TEST(ChordTable, lookupsReachVoicingAndLabelLinesOfTheGroup)
{
    EXPECT_EQ(ChordTable[0], "5");
    EXPECT_EQ(chordVoicing(1, 1), ChordTable[1]);
    EXPECT_EQ(chordVoicing(1, 5), ChordTable[5]);
    EXPECT_EQ(chordVoicing(40, 1), ChordTable[235]);
    EXPECT_EQ(chordVoicing(40, 5), ChordTable[239]);
    EXPECT_EQ(chordVoicing(1, 1), "0407");
    EXPECT_EQ(chordVoicing(4, 5), "162436");
    EXPECT_EQ(chordVoicing(24, 1), "010508");
    EXPECT_EQ(chordVoicing(25, 1), "0306");
    EXPECT_EQ(chordVoicing(39, 5), "17192326");
    EXPECT_EQ(figureLabel(39), "11+7");
    EXPECT_EQ(figureLabel(40), "97");
    EXPECT_EQ(ChordTable[234], "97");
}

TEST(ChordTable, figureLabelsInGridOrder)
{
    // Position k - 1 holds the label of type k. Labels repeat, as "5" does for types 1 and 5, so a
    // label alone does not identify a type.
    const std::vector<std::string_view> labels = {
        "5",   "6",     "64",    "3",    "5",    "6",     "64",    "3",    "7+",   "65/",
        "+6",  "+4",    "7",     "65",   "43",   "2",     "75/",   "(+)65", "(+)43", "(+)2",
        "7",   "65",    "43",    "2",    "5/",   "+63",   "6+4",   "7/",   "97+",  "765/",
        "+654", "+432", "97+",   "7/65/", "+654", "+432", "54",    "9",    "11+7", "97"};
    for (int k = 1; k <= ChordTypeTotal; ++k)
        EXPECT_EQ(figureLabel(k), labels[static_cast<std::size_t>(k - 1)]) << "type " << k;
}

// Pitch classes over the bass (offsets mod 12, bass as 0), over all five voicings of a type.
TEST(ChordTable, pitchClassesOfEachChordType)
{
    const std::vector<std::set<int>> expected = {
        {0, 4, 7},        {0, 3, 8},        {0, 5, 9},        {0, 4},           {0, 3, 7},
        {0, 4, 9},        {0, 5, 8},        {0, 3},           {0, 4, 7, 10},    {0, 3, 6, 8},
        {0, 3, 5, 9},     {0, 2, 6, 9},     {0, 3, 7, 10},    {0, 4, 7, 9},     {0, 3, 5, 8},
        {0, 2, 5, 9},     {0, 3, 6, 10},    {0, 3, 7, 9},     {0, 4, 6, 9},     {0, 2, 5, 8},
        {0, 4, 7, 11},    {0, 3, 7, 8},     {0, 4, 5, 9},     {0, 1, 5, 8},     {0, 3, 6},
        {0, 3, 9},        {0, 6, 9},        {0, 3, 6, 9},     {0, 2, 4, 7, 10}, {0, 3, 6, 8, 10},
        {0, 3, 5, 7, 9},  {0, 2, 4, 6, 9},  {0, 1, 4, 7, 10}, {0, 3, 6, 8, 9},  {0, 3, 5, 6, 9},
        {0, 2, 3, 6, 9},  {0, 5, 7},        {0, 2, 4, 7},     {0, 2, 5, 7, 11}, {0, 2, 3, 7, 10}};
    for (int k = 1; k <= ChordTypeTotal; ++k) {
        // The bass is put in by hand because offsetsOf removes it. Octaves then fold together:
        // type 1 stores "071624", whose 7, 16 and 24 become 7, 4 and 0.
        std::set<int> classes{0};
        for (int v = 1; v <= VoicingsPerChordType; ++v)
            for (const int offset : offsetsOf(chordVoicing(k, v)))
                classes.insert(offset % 12);
        EXPECT_EQ(classes, expected[static_cast<std::size_t>(k - 1)]) << "type " << k;
    }
}

TEST(ChordTable, voicingOneIsTheClosestOfItsGroup)
{
    for (int k = 1; k <= ChordTypeTotal; ++k) {
        // Offsets ascend, so the last one is the span from bass to top note. "0407" spans 7
        // semitones against 16 for "071216"; a tie with voicing 1 is accepted.
        const int closest = offsetsOf(chordVoicing(k, 1)).back();
        for (int v = 2; v <= VoicingsPerChordType; ++v)
            EXPECT_LE(closest, offsetsOf(chordVoicing(k, v)).back()) << "type " << k << " voicing " << v;
    }
}

TEST(ChordTable, duplicatedVoicingsAreStoredWhereTheyAre)
{
    struct Duplicate {
        int chordType;
        int first;
        int second;
    };
    // Each pair is listed with the smaller voicing number first, because the loops below take b
    // from a + 1 and so meet each pair once, in that order.
    const std::vector<Duplicate> duplicates = {{31, 2, 3}, {32, 2, 3}, {35, 2, 3}, {36, 2, 3}, {40, 4, 5}};
    int found = 0;
    for (int k = 1; k <= ChordTypeTotal; ++k) {
        for (int a = 1; a <= VoicingsPerChordType; ++a) {
            for (int b = a + 1; b <= VoicingsPerChordType; ++b) {
                if (chordVoicing(k, a) != chordVoicing(k, b))
                    continue;
                ++found;
                const bool listed = std::any_of(duplicates.begin(), duplicates.end(), [&](const Duplicate &d) {
                    return d.chordType == k && d.first == a && d.second == b;
                });
                EXPECT_TRUE(listed) << "type " << k << " voicings " << a << " and " << b;
            }
        }
    }
    // The lookup inside the loop catches a repeat that is not listed; this count catches a listed
    // one that is gone from the table. Both are needed for an exact match.
    EXPECT_EQ(found, static_cast<int>(duplicates.size()));
    EXPECT_EQ(chordVoicing(31, 2), "05091519");
    EXPECT_EQ(chordVoicing(40, 4), "10151926");
}
