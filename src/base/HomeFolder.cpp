// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/HomeFolder.h"

#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>
#endif

#include <cstdlib>
#include <system_error>
#include <vector>

namespace accords {

namespace fs = std::filesystem;

// Finds the home folder in two steps: userHomeFolder gathers the candidates from the process, and
// homeFolder chooses between them. Only HOME is checked to be a folder; the password database's
// path is taken as it is.
fs::path homeFolder(const std::optional<std::string> &homeVariable,
                    const std::optional<std::string> &passwordDatabaseHome)
{
    std::error_code error;
    // With an error code, a failed check counts as false instead of throwing.
    if (homeVariable && !homeVariable->empty() && fs::is_directory(fs::path(*homeVariable), error))
        return fs::path(*homeVariable);
    if (passwordDatabaseHome && !passwordDatabaseHome->empty())
        return fs::path(*passwordDatabaseHome);
    return fs::path(".");
}

std::optional<std::string> environmentVariable(const char *name)
{
    const char *value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

fs::path userHomeFolder()
{
    std::optional<std::string> passwordHome;
#ifndef _WIN32
    // sysconf gives -1 when it has no limit to report.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 16384));
    passwd entry{};
    passwd *found = nullptr;
    // A user without an entry gives 0 with found null, so both are tested.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir)
        passwordHome = found->pw_dir;
#endif
    return homeFolder(environmentVariable("HOME"), passwordHome);
}

} // namespace accords
