// SPDX-License-Identifier: GPL-3.0-or-later
#include "trainer/FullSettings.h"

#include <gtest/gtest.h>

#include <map>

using namespace accords;

namespace {

// The settings a file keeps, as its keys say them: category (the family), positionMode,
// arpeggiated, program and chordSet.
FullSettings kept(int category, int positionMode, bool arpeggiated, int program, std::vector<int> chordSet = {})
{
    // An empty set leaves the family to name the series category; a non-empty one makes it
    // Category::Personal while the family number is still kept beside it. So kept(3, 1, true, 1,
    // {2, 7}) is Personal with category 3.
    const Category seriesCategory = chordSet.empty() ? categoryOf(category) : Category::Personal;
    return {{seriesCategory, voicingWidthOf(positionMode), playingStyleOf(arpeggiated), std::move(chordSet)},
            category,
            program};
}

// The expected settings are compared whole, so a row also checks the default of each key it does
// not store: 1, 1, true and 1, with no chord set.
struct StoredCase {
    const char *what;
    std::map<std::string, std::string> stored;
    FullSettings expected;
};

class StoredSettings : public ::testing::TestWithParam<StoredCase> {};

TEST_P(StoredSettings, EachUnreadableValueFallsBackAlone)
{
    const auto &stored = GetParam().stored;
    // The reader is handed a lookup, not a file. An absent key gives nullopt, which is a different
    // case from a key stored with an empty text; the rows "nothing stored" and "empty texts" cover
    // one each.
    const FullSettings read = readFullSettings([&stored](std::string_view key) -> std::optional<std::string> {
        const auto found = stored.find(std::string(key));
        if (found == stored.end())
            return std::nullopt;
        return found->second;
    });
    EXPECT_EQ(read, GetParam().expected) << GetParam().what;
}

// Each key is judged alone: in "one bad among good" the unreadable "deux" becomes 1 while 5 and 9
// stay. The garbage row gives the string its length, 4, because the constructor would otherwise
// stop at the zero byte inside it.
INSTANTIATE_TEST_SUITE_P(
    Texts, StoredSettings,
    ::testing::Values(
        StoredCase{"nothing stored", {}, kept(1, 1, true, 1)},
        StoredCase{"all set", {{"category", "6"}, {"positionMode", "3"}, {"arpeggiated", "false"}, {"program", "41"}},
                   kept(6, 3, false, 41)},
        StoredCase{"flags as digits", {{"arpeggiated", "0"}}, kept(1, 1, false, 1)},
        StoredCase{"limits", {{"category", "1"}, {"positionMode", "1"}, {"program", "128"}}, kept(1, 1, true, 128)},
        StoredCase{"out of range", {{"category", "7"}, {"positionMode", "0"}, {"program", "129"}}, kept(1, 1, true, 1)},
        StoredCase{"negative", {{"category", "-6"}, {"program", "-1"}}, kept(1, 1, true, 1)},
        StoredCase{"one bad among good", {{"category", "5"}, {"positionMode", "deux"}, {"program", "9"}},
                   kept(5, 1, true, 9)},
        StoredCase{"blanks, signs, fractions",
                   {{"category", " 6"}, {"positionMode", "2 "}, {"program", "+41"}, {"arpeggiated", "True"}},
                   kept(1, 1, true, 1)},
        StoredCase{"decimal comma and point", {{"category", "2,0"}, {"program", "4.0"}}, kept(1, 1, true, 1)},
        StoredCase{"empty texts", {{"category", ""}, {"arpeggiated", ""}}, kept(1, 1, true, 1)},
        StoredCase{"huge number", {{"program", "99999999999999999999"}}, kept(1, 1, true, 1)},
        StoredCase{"garbage bytes", {{"category", std::string("\xff\xfe\0\x01", 4)}, {"arpeggiated", "\x80"}},
                   kept(1, 1, true, 1)},
        StoredCase{"unknown keys", {{"Category", "6"}, {"volume", "3"}, {"positionMode", "2"}}, kept(1, 2, true, 1)},
        StoredCase{"a personal set", {{"category", "3"}, {"chordSet", "2,7"}}, kept(3, 1, true, 1, {2, 7})},
        StoredCase{"a set of one type: the category", {{"category", "3"}, {"chordSet", "7"}}, kept(3, 1, true, 1)}));

TEST(FullSettings, APersonalSetNeedsTwoValidTypes)
{
    using Types = std::vector<int>;
    struct Case {
        const char *text;
        Types types;
    };
    // The count of types is taken after the invalid and repeated ones are dropped. "2,41,0,-3"
    // leaves only 2, which is too few, so the result is empty and not {2}; 40 is still accepted
    // and 41 is not.
    for (const Case &c : {
             Case{"2,7", {2, 7}},
             Case{"40,1,12", {1, 12, 40}},      // kept in increasing order
             Case{"7,7,2", {2, 7}},             // once each
             Case{"7,7", {}},                   // one type only
             Case{"2,41,0,-3", {}},             // one valid type
             Case{"2,x,7", {2, 7}},             // the rest still names two
             Case{" 2,7", {}},                  // blanks make a number unreadable
             Case{"", {}},
             Case{",,", {}},
         })
        EXPECT_EQ(readChordSet(c.text), c.types) << c.text;
    // The text has no blank after the comma, since a blank would make the number unreadable on the
    // way back.
    EXPECT_EQ(chordSetText({2, 7}), "2,7");
    EXPECT_EQ(chordSetText({}), "");
}

TEST(FullSettings, TextsReadBackAsTheSameSettings)
{
    // The personal set is listed in increasing order because the reader sorts it; written in
    // another order here, it would not compare equal after the round trip.
    for (const FullSettings &settings : {FullSettings{}, kept(6, 3, false, 128), kept(4, 2, true, 41),
                                         kept(2, 1, true, 1, {1, 3, 40})}) {
        std::map<std::string, std::string> stored;
        for (const auto &[key, text] : fullSettingsTexts(settings))
            stored[std::string(key)] = text;
        EXPECT_EQ(stored.size(), 5u);
        // Here at() throws on an absent key, so a key that the reader asks for and the writer
        // never wrote fails the test instead of passing as a default.
        const FullSettings read = readFullSettings([&stored](std::string_view key) -> std::optional<std::string> {
            return stored.at(std::string(key));
        });
        EXPECT_EQ(read, settings);
    }
    // The position of each text counts as well: category comes first and arpeggiated third.
    EXPECT_EQ(fullSettingsTexts(kept(6, 3, false, 41))[0].second, "6");
    EXPECT_EQ(fullSettingsTexts(kept(6, 3, false, 41))[2].second, "false");
}

} // namespace
