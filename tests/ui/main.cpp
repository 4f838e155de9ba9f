// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProcessLocale.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdio>

// One QApplication for the whole test process; the tests run offscreen, under the users'
// locale (ctest sets LC_ALL=fr_FR.UTF-8), which QApplication makes the process locale.
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    if (accords::fakes::processDecimalSeparator() != ',') {
        std::fprintf(stderr, "the window tests need a comma locale (LC_ALL=%s): scripts/install-deps generates it\n",
                     accords::fakes::FrenchLocale);
        return 1;
    }
    return RUN_ALL_TESTS();
}
