// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A folder of its own for each test, removed after it, and small file helpers.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace accords::testfiles {

// Owns a fresh folder and removes it with its content when it goes out of scope, also when an
// assertion leaves the test early.
class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "accords-devoirs-XXXXXX").string();
        // mkdtemp replaces the X's in the string itself, so the path is right only after this
        // call.
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        m_path = pattern;
    }
    ~TempFolder()
    {
        // The error code keeps both calls from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(m_path, ignored);
    }
    // A copy would remove the folder while the other object still uses it.
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    const std::filesystem::path &path() const { return m_path; }
    std::filesystem::path operator/(std::string_view name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

inline void writeFile(const std::filesystem::path &path, std::string_view bytes)
{
    // Binary mode keeps the bytes unchanged, which the size and digest checks need.
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace accords::testfiles
