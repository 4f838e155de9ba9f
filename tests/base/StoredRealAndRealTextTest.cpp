// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProcessLocale.h"
#include "base/RealText.h"
#include "base/StoredReal.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>

using namespace accords;

namespace {

// Checks how reals are turned into text and how marks are rounded to 40 bits before they are
// shown. One table compares the general text of plain doubles with its cuts to five and four
// characters; another passes quotients through StoredReal first, which changes some of the digits
// shown. Further tests cover the decimal separator, the exact rounding boundary and the process
// locale that the comma runs depend on.
struct RealTextCase {
    double x;
    const char *general;
    const char *five;
    const char *four;
};

class RealTextExamples : public ::testing::TestWithParam<RealTextCase> {};

TEST_P(RealTextExamples, GeneralTextAndCuts)
{
    const RealTextCase &c = GetParam();
    EXPECT_EQ(generalRealText(c.x), c.general);
    EXPECT_EQ(RealText(c.x, 5), c.five);
    EXPECT_EQ(RealText(c.x, 4), c.four);
}

// The cuts drop characters and never round: 14.2857142857143 becomes "14.28", not "14.29". Sign,
// point and exponent count as characters, so -86386 gives "-8638" and 1.5E-5 gives "1.5E-". The
// general text holds up to 15 significant digits; 1e15 already takes an exponent while
// 999999999999999 does not, and 0.0001 stays plain while 1.5e-5 does not.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, RealTextExamples,
    ::testing::Values(RealTextCase{20.0 * 2 / 3, "13.3333333333333", "13.33", "13.3"},
                      RealTextCase{100.0 / 7, "14.2857142857143", "14.28", "14.2"},
                      RealTextCase{20.0 / 3, "6.66666666666667", "6.666", "6.66"},
                      RealTextCase{12.5, "12.5", "12.5", "12.5"}, RealTextCase{20, "20", "20", "20"},
                      RealTextCase{0, "0", "0", "0"}, RealTextCase{123.5, "123.5", "123.5", "123."},
                      RealTextCase{-86386, "-86386", "-8638", "-863"},
                      RealTextCase{1.5e-5, "1.5E-5", "1.5E-", "1.5E"}, RealTextCase{1e20, "1E20", "1E20", "1E20"},
                      RealTextCase{0.0001, "0.0001", "0.000", "0.00"}, RealTextCase{0.05, "0.05", "0.05", "0.05"},
                      RealTextCase{1e15, "1E15", "1E15", "1E15"},
                      RealTextCase{999999999999999.0, "999999999999999", "99999", "9999"},
                      RealTextCase{0.99999999999999999, "1", "1", "1"},
                      RealTextCase{9.99999999999999999e-5, "0.0001", "0.000", "0.00"},
                      RealTextCase{-0.5, "-0.5", "-0.5", "-0.5"}, RealTextCase{5, "5", "5", "5"},
                      RealTextCase{0.8, "0.8", "0.8", "0.8"},
                      RealTextCase{20.0 * 22 / 65, "6.76923076923077", "6.769", "6.76"},
                      RealTextCase{-2.5e-7, "-2.5E-7", "-2.5E", "-2.5"},
                      RealTextCase{6.02e23, "6.02E23", "6.02E", "6.02"}));

// The comma runs of this program set the process locale (ACCORDS_PROCESS_LOCALE); make
// sure the C library really writes a comma there, or those runs would prove nothing.
TEST(ProcessLocale, IsTheOneTheRunAskedFor)
{
    const char *wanted = std::getenv("ACCORDS_PROCESS_LOCALE");
    // An empty variable counts as unset; such a run must have the point as its separator.
    if (wanted == nullptr || *wanted == '\0') {
        EXPECT_EQ(fakes::processDecimalSeparator(), '.');
        return;
    }
    // A null locale argument only queries the current setting, so this check leaves the process as
    // it was.
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), wanted);
    EXPECT_EQ(fakes::processDecimalSeparator(), ',');
}

TEST(RealText, UsesTheGivenDecimalSeparator)
{
    EXPECT_EQ(RealText(20.0 * 2 / 3, 5, ','), "13,33");
    EXPECT_EQ(RealText(3.5, 4, ','), "3,5");
    // The length is an upper limit: six characters fit within ten and nothing is padded.
    EXPECT_EQ(RealText(1.5e-5, 10, ','), "1,5E-5");
    EXPECT_EQ(RealText(20, 5, ','), "20");
    EXPECT_EQ(RealText(123.5, 5, ','), "123,5");
    // 5.6 does not survive the 40-bit rounding: it becomes 5.59999999999854, so the cut shows
    // "5,599" rather than "5,6".
    EXPECT_EQ(RealText(StoredReal(20.0 * 7 / 25), 5, ','), "5,599");
    EXPECT_EQ(RealText(20.0 * 22 / 65, 4, ','), "6,76");
}

struct StoredMarkCase {
    double quotient;
    const char *stored;
    const char *shown;
};

class StoredMarks : public ::testing::TestWithParam<StoredMarkCase> {};

TEST_P(StoredMarks, MarkIsRoundedTo40BitsBeforeItIsShown)
{
    const StoredMarkCase &c = GetParam();
    // The conversion does the rounding, so both texts below are made from the stored value and not
    // from the quotient.
    const StoredReal mark = c.quotient;
    EXPECT_EQ(generalRealText(mark), c.stored);
    EXPECT_EQ(RealText(mark, 5), c.shown);
}

// Rounding can go either way: 5.6 falls just below itself and shows as "5.599", while 0.8 rises to
// 0.800000000000182 and shows as "0.800". Values that fit in 40 bits, such as 12.5 and 20, come
// through unchanged.
INSTANTIATE_TEST_SUITE_P(Marks, StoredMarks,
                         ::testing::Values(StoredMarkCase{20.0 * 7 / 25, "5.59999999999854", "5.599"},
                                           StoredMarkCase{20.0 * 2 / 3, "13.3333333333285", "13.33"},
                                           StoredMarkCase{20.0 * 1 / 25, "0.800000000000182", "0.800"},
                                           StoredMarkCase{20.0 * 49 / 50, "19.6000000000058", "19.60"},
                                           StoredMarkCase{20.0 * 21 / 25, "16.7999999999884", "16.79"},
                                           StoredMarkCase{20.0 * 5 / 8, "12.5", "12.5"},
                                           StoredMarkCase{20, "20", "20"}, StoredMarkCase{0, "0", "0"}));

TEST(StoredReal, RoundsUpExactlyWhenThe41stBitIsOne)
{
    const double one = 1.0;
    // In [1, 2) the first of the 40 bits is worth 1, so the last is worth 2 to the power -39.
    const double ulp40 = std::ldexp(1.0, -39); // last kept bit of a value in [1, 2)
    EXPECT_EQ(roundTo40Bits(one + ulp40 / 2), one + ulp40);           // 41st bit set: up
    // The step taken off is 2 to the power -49, which a double near 1 can still hold, so the input
    // really lies below the halfway point.
    EXPECT_EQ(roundTo40Bits(one + ulp40 / 2 - ulp40 / 1024), one);    // just below: down
    EXPECT_EQ(roundTo40Bits(-(one + ulp40 / 2)), -(one + ulp40));     // away from zero
    EXPECT_EQ(roundTo40Bits(86399), 86399);                           // whole seconds unchanged
}

} // namespace
