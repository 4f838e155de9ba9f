// SPDX-License-Identifier: GPL-3.0-or-later
#include "ResultsLogTestSupport.h"

#include "results/RecordLine.h"
#include "results/ResultsLog.h"
#include "results/Windows1252.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <iostream>

using namespace accords;
using namespace accords::testfiles;
using namespace std::string_literals;

namespace {

// Each log test drives ResultsLog::append on a file inside a TemporaryFolder, then reads the raw
// bytes back and compares them exactly, so encoding and line ends are checked along with the text.
// Expected text is spelt in Windows-1252, where é is the single byte E9. These header bytes are
// expected only at the top of a log that append itself created. The conversion and the default
// path have tests of their own.
const std::string HeaderBytes = "R\xE9sultat des tests\r\n";

std::vector<std::string> folderEntries(const fs::path &folder)
{
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory iteration order is unspecified, so the names are sorted to make the comparison
    // repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ResultsLog, WorkedExampleCreatesFolderAndFileThenAppendsWithoutHeader)
{
    TemporaryFolder base;
    // The subfolder does not exist yet, so the first append has to create both it and the file.
    const fs::path file = base.path() / "Vellarinde" / logFileName();
    ResultsLog log(file);

    ASSERT_EQ(log.append(recordLine(workedExampleSeries(), {2024, 3, 14, 15, 7, 42, 0}, RegionalSettings::french())),
              std::nullopt);
    // The literal is split after \xE9 because a hex escape takes every hex digit that follows, and
    // the d of "duites" is one. The 61 s over 9 questions give 6.777…, which is expected cut to
    // 6,77, not rounded to 6,78.
    const std::string firstRecord = "14/03/2024 15:07:42 Reconnaissance auditive d'accords , Accords parfaits, "
                                    "Positions r\xE9"
                                    "duites, Accords arp\xE9g\xE9s, Questions: 9, Justes: 8, Fausses: 3, "
                                    "Abandons: 1, Rapidit\xE9: 6,77 sec., Note: 13,33\r\n";
    EXPECT_EQ(readBytes(file), HeaderBytes + firstRecord);

    ASSERT_EQ(log.append(recordLine(pendingFirstQuestionSeries(), {2024, 3, 14, 15, 9, 3, 0}, RegionalSettings::french())), std::nullopt);
    EXPECT_EQ(readBytes(file), HeaderBytes + firstRecord
                                   + "14/03/2024 15:09:03 Reconnaissance auditive d'accords , Accords parfaits, "
                                     "Positions r\xE9"
                                     "duites, Accords arp\xE9g\xE9s, Questions: 1, Justes: 0, Fausses: 0, "
                                     "Abandons: 0, Rapidit\xE9: 0 sec., Pas de notation\r\n");
    // A single entry shows that append leaves no helper file beside the log.
    EXPECT_EQ(folderEntries(file.parent_path()), std::vector<std::string>{file.filename().string()});
}

struct OddFileCase {
    const char *name;
    std::string old;
    std::string kept; // the old part of the file after one more record
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes.
void PrintTo(const OddFileCase &c, std::ostream *out)
{
    *out << c.name;
}

class OddFiles : public ::testing::TestWithParam<OddFileCase> {};

TEST_P(OddFiles, EveryOldByteKeptAndEveryLineEndedByCrLf)
{
    TemporaryFolder base;
    const fs::path file = base.path() / logFileName();
    writeBytes(file, GetParam().old);
    ASSERT_EQ(ResultsLog(file).append("nouvelle ligne é"), std::nullopt);
    EXPECT_EQ(readBytes(file), GetParam().kept + "nouvelle ligne \xE9\r\n");
}

// CR LF counts as one line end, and a CR or LF outside such a pair as one too. So "\n\r\r\n" reads
// as LF, CR, CR LF and becomes three CR LF. An unfinished last line is closed before the record is
// added. The s suffix keeps the bytes after an embedded NUL, which a plain literal would lose.
INSTANTIATE_TEST_SUITE_P(
    Files, OddFiles,
    ::testing::Values(OddFileCase{"EmptyGetsNoHeader", "", ""},
                      OddFileCase{"LfOnlyWithEmptyLines", "a\n\nb\n\n", "a\r\n\r\nb\r\n\r\n"},
                      OddFileCase{"NoFinalLineEnd", "a\r\nb", "a\r\nb\r\n"},
                      OddFileCase{"LoneCr", "a\rb\r", "a\r\nb\r\n"},
                      OddFileCase{"CrCrLfIsOneEndAndOneEmptyLine", "a\r\r\nb\r\n", "a\r\n\r\nb\r\n"},
                      OddFileCase{"LfCrLf", "a\n\r\nb", "a\r\n\r\nb\r\n"},
                      OddFileCase{"NulBytes", "a\0b\r\n\0\0\r\n\0"s, "a\0b\r\n\0\0\r\n\0\r\n"s},
                      OddFileCase{"BytesAbove7F", "R\xE9sultat\r\n\x80\x81\xFF\xC3\xA9\n", "R\xE9sultat\r\n\x80\x81\xFF\xC3\xA9\r\n"},
                      OddFileCase{"OnlyLineEnds", "\n\r\r\n", "\r\n\r\n\r\n"}),
    [](const ::testing::TestParamInfo<OddFileCase> &caseInfo) { return std::string(caseInfo.param.name); });

// A well-formed character with no place in the code page gives one question mark whatever its
// length, while malformed input gives one per byte: the overlong C0 AF yields two.
TEST(Windows1252, ConvertsUtf8AndMarksWhatItCannotHold)
{
    EXPECT_EQ(toWindows1252("Résultat des tests"), "R\xE9sultat des tests");
    EXPECT_EQ(toWindows1252("è à ç ù ô ï Ÿ œ"), "\xE8 \xE0 \xE7 \xF9 \xF4 \xEF \x9F \x9C");
    EXPECT_EQ(toWindows1252("€ ‚ … ‘ ’ “ ” – — ™ ž"), "\x80 \x82 \x85 \x91 \x92 \x93 \x94 \x96 \x97 \x99 \x9E");
    EXPECT_EQ(toWindows1252("\xC2\xA0 \xC3\xBF"), "\xA0 \xFF"); // no-break space, ÿ
    EXPECT_EQ(toWindows1252("中 ☺ 😀 \xC2\x81"), "? ? ? ?");   // missing from the code page
    // Not UTF-8: a stray continuation byte, a cut sequence, an overlong form, a surrogate.
    EXPECT_EQ(toWindows1252("a\x80z \xC3 \xC0\xAF \xED\xA0\x80"), "a?z ? ?? ???");
}

TEST(ResultsLog, DefaultFileIsInTheHomeFolder)
{
    TemporaryFolder home;
    const char *saved = std::getenv("HOME");
    // Copied before setenv, which may invalidate the pointer getenv returned.
    const std::string savedHome = saved ? saved : "";
    ::setenv("HOME", home.path().c_str(), 1);
    const fs::path file = ResultsLog::defaultFile();
    // HOME is put back before the expectation runs, and an unset HOME is unset again, not left
    // empty.
    if (saved)
        ::setenv("HOME", savedHome.c_str(), 1);
    else
        ::unsetenv("HOME");
    // The file name is UTF-8 (C3 A9), unlike the file's content.
    EXPECT_EQ(file.string(), home.path().string() + "/Vellarinde/R\xC3\xA9sultats.txt");
}

TEST(ResultsLog, HundredThousandLineLogGetsItsRecordAppended)
{
    TemporaryFolder base;
    const fs::path file = base.path() / logFileName();
    const std::string line = toWindows1252(recordLine(workedExampleSeries(), {2024, 3, 14, 15, 7, 42, 0},
                                                      RegionalSettings::french()));
    std::string old = HeaderBytes;
    // Starting at 1 adds 99,999 records, which with the header make 100,000 lines.
    for (int i = 1; i < 100000; ++i)
        old += line + "\r\n";
    writeBytes(file, old);

    const auto start = std::chrono::steady_clock::now();
    const auto failure = ResultsLog(file).append("dernière ligne");
    const auto elapsed = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start);
    ASSERT_EQ(failure, std::nullopt);
    // Comparing inside EXPECT_TRUE keeps a failure from printing both huge strings.
    EXPECT_TRUE(readBytes(file) == old + "derni\xE8re ligne\r\n");

    std::cout << "[ measure  ] appending to a " << old.size() << "-byte, 100000-line log took " << elapsed.count()
              << " ms\n";
    RecordProperty("append_ms", std::to_string(elapsed.count()));
}

} // namespace
