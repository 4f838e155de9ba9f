// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The worked example's series and small file helpers shared by the results-log tests.

#include "core/TrainerState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace accords::testfiles {

namespace fs = std::filesystem;

// Category 1, close positions, arpeggiated: 9 questions, 8 right, 3 wrong presses, 1 given
// up, 61 s of reflection and the stored mark of 160 / 12.
inline TrainerState workedExampleSeries()
{
    TrainerState state;
    state.Category = 1;
    state.PositionMode = 1;
    state.Arpeggiated = true;
    state.QuestionCount = 9;
    state.CorrectCount = 8;
    state.WrongCount = 3;
    state.AbandonCount = 1;
    state.TotalReflection = 61;
    state.Mark = 13.3333333333285;
    return state;
}

// The same settings with one question asked and not yet answered.
inline TrainerState pendingFirstQuestionSeries()
{
    TrainerState state;
    state.Category = 1;
    state.PositionMode = 1;
    state.Arpeggiated = true;
    state.QuestionCount = 1;
    state.QuestionPending = true;
    state.Mark = NoMark;
    return state;
}

inline std::string readBytes(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    std::string bytes(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

inline void writeBytes(const fs::path &file, const std::string &bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << file;
}

// A fresh folder under the system's temporary folder, removed with all it holds.
class TemporaryFolder {
public:
    TemporaryFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "accords-resultslog-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("mkdtemp failed");
        m_path = pattern;
    }
    ~TemporaryFolder()
    {
        std::error_code error;
        // Read-only folders left by a test would stop the removal of their content.
        for (auto it = fs::recursive_directory_iterator(m_path, error); !error && it != fs::end(it);
             it.increment(error)) {
            if (it->is_directory(error) && !it->is_symlink(error))
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, error);
        }
        fs::remove_all(m_path, error);
    }
    TemporaryFolder(const TemporaryFolder &) = delete;
    TemporaryFolder &operator=(const TemporaryFolder &) = delete;

    const fs::path &path() const { return m_path; }

private:
    fs::path m_path;
};

// The log's file name, "Résultats.txt", spelt in UTF-8 whatever the source's encoding.
inline fs::path logFileName()
{
    return fs::path(u8"Résultats.txt");
}

} // namespace accords::testfiles
