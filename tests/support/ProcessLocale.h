// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace accords::fakes {

// The comma locale that the users run the trainer under.
inline constexpr const char *FrenchLocale = "fr_FR.UTF-8";

// Sets the whole process locale for a test run when ACCORDS_PROCESS_LOCALE names one, as Qt
// does from the environment when the application starts. A locale that the machine lacks
// is a failure, never a skip: a French test that quietly ran in the C locale would hide
// the faults it is there to find. Returns false after printing why.
inline bool applyProcessLocaleFromEnvironment()
{
    const char *wanted = std::getenv("ACCORDS_PROCESS_LOCALE");
    if (wanted == nullptr || *wanted == '\0')
        return true;
    if (std::setlocale(LC_ALL, wanted) == nullptr) {
        std::fprintf(stderr, "the locale %s is missing: scripts/install-deps generates it\n", wanted);
        return false;
    }
    return true;
}

// The decimal separator that the C library prints under the current process locale.
inline char processDecimalSeparator()
{
    return *std::localeconv()->decimal_point;
}

} // namespace accords::fakes
