// SPDX-License-Identifier: GPL-3.0-or-later
// A history file damaged a page at a time, the way a disk or a kill damages one, and read back;
// a folder on a small or read-only file system of its own.
#pragma once

#include "ResultsLogTestSupport.h"

#include <sqlite3.h>

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace accords::testhistory {

using testfiles::readBytes;
using testfiles::writeBytes;
namespace fs = std::filesystem;

// The pages of one table's rows (leaves), in file order, through SQLite's dbstat table.
inline std::vector<std::int64_t> leafPages(const fs::path &file, const std::string &table)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT pageno FROM dbstat WHERE name = ?1 AND pagetype = 'leaf' ORDER BY pageno", -1,
                       &statement, nullptr);
    sqlite3_bind_text(statement, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    std::vector<std::int64_t> pages;
    while (sqlite3_step(statement) == SQLITE_ROW)
        pages.push_back(sqlite3_column_int64(statement, 0));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return pages;
}

// A page of the file overwritten with noise, its size kept.
inline void damagePage(const fs::path &file, std::int64_t page)
{
    std::string bytes = readBytes(file);
    std::mt19937 random(static_cast<unsigned>(page));
    const std::size_t start = static_cast<std::size_t>(page - 1) * 4096;
    for (std::size_t i = start; i < start + 4096 && i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(random() & 0xff);
    writeBytes(file, bytes);
}

inline std::string integrityOf(const fs::path &file)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr);
    std::string result;
    while (sqlite3_step(statement) == SQLITE_ROW)
        result += reinterpret_cast<const char *>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return result;
}

// A tmpfs of `size` mounted at `folder`; skipped where mounting is not allowed.
class MountedFolder {
public:
    MountedFolder(const fs::path &folder, const char *options, unsigned long flags)
        : m_folder(folder)
    {
        fs::create_directories(folder);
        m_mounted = ::geteuid() == 0 && ::mount("tmpfs", folder.c_str(), "tmpfs", flags, options) == 0;
        if (!m_mounted)
            m_why = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
    }
    ~MountedFolder()
    {
        if (m_mounted)
            ::umount2(m_folder.c_str(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }
    const std::string &why() const { return m_why; }

private:
    fs::path m_folder;
    bool m_mounted = false;
    std::string m_why;
};

} // namespace accords::testhistory
