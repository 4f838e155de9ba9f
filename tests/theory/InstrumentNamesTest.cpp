// SPDX-License-Identifier: GPL-3.0-or-later
#include "theory/InstrumentNames.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace accords;

namespace {

// Checks the French name looked up for a program number, and the display text that joins the
// number, that name and the name given by the source. Program numbers run from 1 to 128; outside
// that range the lookup gives an empty name instead of failing, and the text falls back on the
// bare number.
TEST(InstrumentNames, TheGeneralMidiProgramsHaveOneFrenchNameEach)
{
    // A set drops repeats, so 128 entries at the end mean that no two programs share a name.
    std::set<std::string_view> names;
    for (int program = 1; program <= 128; ++program) {
        EXPECT_FALSE(generalMidiName(program).empty()) << program;
        names.insert(generalMidiName(program));
    }
    EXPECT_EQ(names.size(), 128u);
    // Family boundaries: a name shifted by one would land in the wrong family.
    EXPECT_EQ(generalMidiName(1), "Piano acoustique");
    EXPECT_EQ(generalMidiName(20), "Orgue d'église");
    EXPECT_EQ(generalMidiName(41), "Violon");
    EXPECT_EQ(generalMidiName(57), "Trompette");
    EXPECT_EQ(generalMidiName(74), "Flûte");
    EXPECT_EQ(generalMidiName(128), "Coup de feu");
    EXPECT_TRUE(generalMidiName(0).empty());
    EXPECT_TRUE(generalMidiName(129).empty());
}

TEST(InstrumentNames, TheSourcesOwnNameFollowsInBracketsWhenItDiffers)
{
    struct Case {
        int program;
        const char *sourceName;
        const char *text;
    };
    // The brackets go when the source name is empty or equals the French one. With no French name
    // the dash goes too, as in "200 [Mystery]".
    for (const Case &c : {
             Case{1, "Yamaha Grand Piano", "1 – Piano acoustique [Yamaha Grand Piano]"},
             Case{41, "", "41 – Violon"},
             Case{41, "Violon", "41 – Violon"},
             Case{0, "", "0"},
             Case{200, "Mystery", "200 [Mystery]"},
         })
        EXPECT_EQ(instrumentText(c.program, c.sourceName), c.text) << c.program;
}

} // namespace
