// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainer/NoteGrouping.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace accords;

namespace {

// One key event: a strike at a time, or a release.
struct Key {
    bool down;
    int note;
    // In milliseconds. It stays 0 for a release, since noteOff takes no time.
    long long at = 0;
};
Key on(int note, long long at) { return {true, note, at}; }
Key off(int note) { return {false, note}; }

// The chords that come back, in order.
std::vector<std::vector<int>> play(const std::vector<Key> &keys)
{
    // One grouping for the whole sequence, so what an earlier chord leaves behind can affect the
    // next.
    NoteGrouping grouping;
    std::vector<std::vector<int>> chords;
    for (const Key &key : keys) {
        if (key.down)
            grouping.noteOn(key.note, key.at);
        else if (std::optional<std::vector<int>> chord = grouping.noteOff(key.note))
            chords.push_back(*chord);
    }
    return chords;
}

} // namespace

TEST(NoteGrouping, strikesAndReleases)
{
    struct Case {
        std::string what;
        std::vector<Key> keys;
        std::vector<std::vector<int>> chords;
    };
    // The window is 150 ms inclusive: 1150 - 1000 is still in, 151 is out. A late strike drops the
    // chord before it, even with its keys down, so 60 and 64 never come back in that row. Once all
    // keys are up, a strike opens a new chord however soon, as 62 does at 10 ms. Chords come back
    // in rising order, whatever the order of the strikes.
    const std::vector<Case> cases = {
        {"struck at once, released in any order", {on(60, 0), on(64, 0), on(67, 0), off(64), off(60), off(67)}, {{60, 64, 67}}},
        {"rolled over exactly 150 ms", {on(67, 1000), on(60, 1050), on(64, 1150), off(60), off(64), off(67)}, {{60, 64, 67}}},
        {"a note released before the others were struck still counts",
         {on(60, 0), off(60), on(64, 100), off(64)}, {{60}, {64}}},
        {"released early, but another key still down",
         {on(60, 0), on(64, 20), off(60), on(67, 120), off(64), off(67)}, {{60, 64, 67}}},
        {"a key 151 ms after the first starts the next chord",
         {on(60, 0), on(64, 0), on(67, 151), on(71, 200), off(60), off(64), off(67), off(71)}, {{67, 71}}},
        {"nothing until every key is up", {on(60, 0), on(64, 0), off(60)}, {}},
        {"two chords one after the other",
         {on(60, 0), on(64, 5), off(60), off(64), on(62, 10), on(65, 12), off(65), off(62)}, {{60, 64}, {62, 65}}},
        {"a doubled strike counts once", {on(60, 0), on(60, 30), on(64, 40), off(60), off(64)}, {{60, 64}}},
        {"a release of a key never struck", {off(60), on(62, 0), off(61), off(62)}, {{62}}},
        {"the window runs from the chord's first strike, not the last",
         {on(60, 0), on(64, 100), on(67, 200), off(60), off(64), off(67)}, {{67}}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(play(c.keys), c.chords) << c.what;
}

TEST(NoteGrouping, clearForgetsKeysDown)
{
    NoteGrouping grouping;
    grouping.noteOn(60, 0);
    grouping.noteOn(64, 0);
    EXPECT_TRUE(grouping.keysDown());
    // Keys 60 and 64 get no release in this test, so clear alone has to take them off the count.
    grouping.clear();
    EXPECT_FALSE(grouping.keysDown());
    grouping.noteOn(62, 5000);
    // The chord comes back at this release only if no other key counts as down; a forgotten 60 or
    // 64 would hold it back.
    EXPECT_EQ(grouping.noteOff(62), (std::vector<int>{62}));
}
