// SPDX-License-Identifier: GPL-3.0-or-later
// The user's home folder, by one rule for every file the program keeps there.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace accords {

// HOME when it is set, not empty and a folder, else the password database's home, else the
// current folder. The path holds the bytes given, never converted.
std::filesystem::path homeFolder(const std::optional<std::string> &homeVariable,
                                 const std::optional<std::string> &passwordDatabaseHome);

// The rule above on this process: $HOME and the user's entry in the password database.
std::filesystem::path userHomeFolder();

// An environment variable's bytes; none when unset.
std::optional<std::string> environmentVariable(const char *name);

} // namespace accords
