// SPDX-License-Identifier: GPL-3.0-or-later
// The one home-folder rule behind the results file, the history and the settings: a table of
// HOME values against the password database's home.

#include "base/HomeFolder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

using namespace accords;
namespace fs = std::filesystem;

namespace {

TEST(HomeFolder, HomeWhenAFolderElseThePasswordDatabase)
{
    // One folder a process: the three locales' runs of this program go side by side.
    const fs::path temporary = fs::temp_directory_path() / ("accords-home-test-" + std::to_string(::getpid()));
    fs::remove_all(temporary);
    const fs::path latin1 = temporary / "\xe9l\xe8ve"; // "élève" in Latin-1: no UTF-8
    fs::create_directories(latin1);
    const fs::path plainFile = temporary / "fichier";
    std::ofstream(plainFile) << "x";
    const std::string passwd = "/home/depuis-passwd";

    const struct {
        const char *what;
        std::optional<std::string> home;
        std::optional<std::string> passwordHome;
        fs::path expected;
    } cases[] = {
        {"a folder", temporary.string(), passwd, temporary},
        {"a folder whose name is no UTF-8, kept byte for byte", latin1.string(), passwd, latin1},
        {"unset", std::nullopt, passwd, passwd},
        {"empty", std::string(), passwd, passwd},
        {"a file", plainFile.string(), passwd, passwd},
        {"missing", (temporary / "absent").string(), passwd, passwd},
        {"unset, no password entry", std::nullopt, std::nullopt, "."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path found = homeFolder(c.home, c.passwordHome);
        EXPECT_EQ(found, c.expected);
        EXPECT_EQ(found.string(), c.expected.string()) << "the same bytes";
    }
    fs::remove_all(temporary);
}

// The process's own: HOME unset falls back to the user's entry, not to the current folder.
TEST(HomeFolder, UserHomeFolderWithoutHomeIsNotTheCurrentFolder)
{
    const char *saved = std::getenv("HOME");
    const std::string kept = saved ? saved : "";
    ::unsetenv("HOME");
    const fs::path found = userHomeFolder();
    if (saved)
        ::setenv("HOME", kept.c_str(), 1);
    EXPECT_TRUE(found.is_absolute()) << found;
}

} // namespace
