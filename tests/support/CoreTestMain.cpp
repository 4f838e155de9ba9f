// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProcessLocale.h"

#include <gtest/gtest.h>

// Runs once in the C locale and once more with the process locale set to the users'
// (ACCORDS_PROCESS_LOCALE): numbers must become the same text either way.
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (!accords::fakes::applyProcessLocaleFromEnvironment())
        return 1;
    return RUN_ALL_TESTS();
}
