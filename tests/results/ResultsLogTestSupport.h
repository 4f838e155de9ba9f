// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The worked example's series and small file helpers shared by the results-log tests.

#include "trainer/TrainerState.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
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

// What a child process that gave up root said: `ran` false when it could not run as the
// user (then `text` says why), otherwise the text its work gave back.
struct ChildAnswer {
    bool ran = false;
    std::string text;
};

// The unprivileged user "nobody", when this machine has one and we are root to become it.
inline std::optional<passwd> unprivilegedUser(std::string &whyNot)
{
    if (::geteuid() != 0) {
        whyNot = "not running as root, so no other user can be taken on";
        return std::nullopt;
    }
    const passwd *user = ::getpwnam("nobody");
    if (user == nullptr || user->pw_uid == 0) {
        whyNot = "this machine has no unprivileged user \"nobody\"";
        return std::nullopt;
    }
    return *user;
}

// Runs `work` in a child process that has dropped root for `user` and its group.
inline ChildAnswer runAs(const passwd &user, const std::function<std::string()> &work)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return {false, "pipe failed"};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        std::string answer;
        if (::setgroups(0, nullptr) != 0 || ::setgid(user.pw_gid) != 0 || ::setuid(user.pw_uid) != 0)
            answer = std::string("S") + std::strerror(errno);
        else
            answer = "R" + work();
        const ssize_t written = ::write(channel[1], answer.data(), answer.size());
        ::_exit(written == static_cast<ssize_t>(answer.size()) ? 0 : 1);
    }
    ::close(channel[1]);
    std::string answer;
    char buffer[512];
    ssize_t n;
    while ((n = ::read(channel[0], buffer, sizeof buffer)) > 0)
        answer.append(buffer, static_cast<std::size_t>(n));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (answer.empty())
        return {false, "the child gave no answer"};
    return {answer[0] == 'R', answer.substr(1)};
}

} // namespace accords::testfiles
