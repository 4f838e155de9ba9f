// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace accords {

// The system calls the results log makes, one virtual function per POSIX call with the
// call's own contract (-1 and errno on failure), and the clock and sleep of its wait for
// the lock. This class makes the real calls; tests derive from it to make one of them
// fail or to let time pass without sleeping.
class ResultsLogFiles {
public:
    virtual ~ResultsLogFiles() = default;

    virtual int stat(const char *path, struct ::stat *status);
    virtual int lstat(const char *path, struct ::stat *status);
    virtual ssize_t readlink(const char *path, char *buffer, std::size_t size);
    virtual int mkdir(const char *path, mode_t mode);
    virtual int open(const char *path, int flags, mode_t mode = 0);
    virtual int flock(int fd, int operation);
    virtual int fstat(int fd, struct ::stat *status);
    virtual ssize_t read(int fd, void *buffer, std::size_t size);
    virtual off_t lseek(int fd, off_t offset, int whence);
    virtual ssize_t write(int fd, const void *buffer, std::size_t size);
    virtual int fchmod(int fd, mode_t mode);
    virtual int fchown(int fd, uid_t owner, gid_t group);
    virtual int fsync(int fd);
    virtual int ftruncate(int fd, off_t length);
    virtual int close(int fd);
    virtual int link(const char *from, const char *to);
    virtual int rename(const char *from, const char *to);
    virtual int unlink(const char *path);
    // The names in a folder, "." and ".." left out (opendir and readdir).
    virtual int listFolder(const char *path, std::vector<std::string> &names);
    virtual int kill(pid_t process, int signal);

    virtual std::chrono::steady_clock::time_point steadyNow();
    virtual void sleepFor(std::chrono::nanoseconds duration);
};

} // namespace accords
