// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultsLogTestSupport.h"

#include "results/RecordLine.h"

#include <gtest/gtest.h>

using namespace accords;
using namespace accords::testfiles;

namespace {

// Pins down the text recordLine() gives for a trainer state, a moment and regional settings. Two
// tests compare a whole line and one the start of a line; the parameterised ones copy the worked
// example series, overwrite a few fields and check one part of the result, so a failure points at
// that part. Numbers are expected cut to a fixed number of characters, not rounded.
const LocalDateTime WrittenAt{2024, 3, 14, 15, 7, 42, 0};

// The size test comes first because the subtraction is unsigned: with a text shorter than the end
// it would wrap, and compare() would throw.
bool endsWith(const std::string &text, const std::string &end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST(RecordLine, WorkedExample)
{
    EXPECT_EQ(recordLine(workedExampleSeries(), WrittenAt, RegionalSettings::french()),
              "14/03/2024 15:07:42 Reconnaissance auditive d'accords , Accords parfaits, Positions réduites, "
              "Accords arpégés, Questions: 9, Justes: 8, Fausses: 3, Abandons: 1, Rapidité: 6,77 sec., Note: 13,33");
}

// With nothing answered yet the time is still written, as a bare 0, while the mark gives way to a
// phrase without a number.
TEST(RecordLine, PendingFirstQuestionHasNoMarkAndNoTime)
{
    EXPECT_EQ(recordLine(pendingFirstQuestionSeries(), {2024, 3, 14, 15, 9, 3, 0}, RegionalSettings::french()),
              "14/03/2024 15:09:03 Reconnaissance auditive d'accords , Accords parfaits, Positions réduites, "
              "Accords arpégés, Questions: 1, Justes: 0, Fausses: 0, Abandons: 0, Rapidité: 0 sec., Pas de notation");
}

TEST(RecordLine, AtMidnightTheDateStandsAlone)
{
    const std::string line = recordLine(workedExampleSeries(), {2024, 3, 14, 0, 0, 0, 0}, RegionalSettings::french());
    // The date with its space takes 11 characters and the title with its comma and spaces 36,
    // together 47. All are ASCII, so bytes and characters agree.
    EXPECT_EQ(line.substr(0, 47), "14/03/2024 Reconnaissance auditive d'accords , ");
}

// The expected end begins at " sec., " so that it covers the whole mark and shows that nothing
// follows it.
struct MarkCase {
    double mark;
    char separator;
    const char *end;
};

class MarkText : public ::testing::TestWithParam<MarkCase> {};

TEST_P(MarkText, LineEnd)
{
    TrainerState state = workedExampleSeries();
    state.Mark = GetParam().mark;
    RegionalSettings settings;
    settings.decimalSeparator = GetParam().separator;
    const std::string line = recordLine(state, WrittenAt, settings);
    EXPECT_TRUE(endsWith(line, GetParam().end)) << line;
}

// 20.0 * 7 / 25 is held as a double just below 5.6, so cutting at five characters gives 5,599
// where rounding would give 5,6. Whole marks carry no separator.
INSTANTIATE_TEST_SUITE_P(Marks, MarkText,
                         ::testing::Values(MarkCase{0, ',', " sec., Note: 0"}, MarkCase{20, ',', " sec., Note: 20"},
                                           MarkCase{NoMark, ',', " sec., Pas de notation"},
                                           MarkCase{20.0 * 7 / 25, ',', " sec., Note: 5,599"},
                                           MarkCase{20.0 * 7 / 25, '.', " sec., Note: 5.599"},
                                           // Only exactly 21 means "no mark".
                                           MarkCase{20.999999, ',', " sec., Note: 20,99"}));

// The piece holds the text on both sides of the number, so a digit too many or too few makes the
// search fail.
struct MeanCase {
    double totalReflection;
    int questionCount;
    const char *piece;
};

class MeanReflectionText : public ::testing::TestWithParam<MeanCase> {};

TEST_P(MeanReflectionText, CutToFourCharacters)
{
    TrainerState state = workedExampleSeries();
    state.TotalReflection = GetParam().totalReflection;
    state.QuestionCount = GetParam().questionCount;
    const std::string line = recordLine(state, WrittenAt, RegionalSettings::french());
    EXPECT_NE(line.find(GetParam().piece), std::string::npos) << line;
}

// 61 / 12 is 5.083 and gives 5,08; 1 / 8 is 0.125 and gives 0,12, not 0,13. The separator counts
// among the four characters, so 1000 / 3 leaves 333 with a bare comma.
INSTANTIATE_TEST_SUITE_P(Means, MeanReflectionText,
                         ::testing::Values(MeanCase{61, 12, ", Rapidité: 5,08 sec., "},
                                           MeanCase{144, 12, ", Rapidité: 12 sec., "},
                                           MeanCase{0, 3, ", Rapidité: 0 sec., "},
                                           MeanCase{1000, 3, ", Rapidité: 333, sec., "},
                                           MeanCase{1, 8, ", Rapidité: 0,12 sec., "}));

struct SettingTextCase {
    int category;
    int positionMode;
    bool arpeggiated;
    const char *pieces;
};

class SettingTexts : public ::testing::TestWithParam<SettingTextCase> {};

TEST_P(SettingTexts, BetweenTitleAndCounts)
{
    TrainerState state = workedExampleSeries();
    state.Category = GetParam().category;
    state.PositionMode = GetParam().positionMode;
    state.Arpeggiated = GetParam().arpeggiated;
    const std::string line = recordLine(state, WrittenAt, RegionalSettings::french());
    const std::string title = " Reconnaissance auditive d'accords ";
    // Begins after the title's trailing space, so the compared piece starts with its own comma.
    const std::size_t begin = line.find(title) + title.size();
    EXPECT_EQ(line.substr(begin, line.find(", Questions: ") - begin), GetParam().pieces);
}

// Categories 1 to 8 and positions 1 to 3 have a text. Outside these ranges the text vanishes along
// with its comma, as 0, 0 and 9, 4 show, while the arpeggio text is there for either value.
INSTANTIATE_TEST_SUITE_P(
    Settings, SettingTexts,
    ::testing::Values(SettingTextCase{1, 1, true, ", Accords parfaits, Positions réduites, Accords arpégés"},
                      SettingTextCase{2, 2, false, ", + 7mes de dominante, Positions moyennes, Accords plaqués"},
                      SettingTextCase{3, 3, true, ", + 7mes d'espèces, Positions larges, Accords arpégés"},
                      SettingTextCase{4, 1, false, ", + 5te Dim et 7me Dim, Positions réduites, Accords plaqués"},
                      SettingTextCase{5, 2, true, ", + 9mes de dominante, Positions moyennes, Accords arpégés"},
                      SettingTextCase{6, 3, false, ", + retards et divers, Positions larges, Accords plaqués"},
                      SettingTextCase{7, 2, true, ", Choix personnel, Positions moyennes, Accords arpégés"},
                      SettingTextCase{8, 1, true, ", Séance du jour, Positions réduites, Accords arpégés"},
                      SettingTextCase{0, 0, true, ", Accords arpégés"},
                      SettingTextCase{9, 4, false, ", Accords plaqués"}));

} // namespace
