// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/ResultsLogFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>

namespace accords {

// Apart from listFolder, these bodies pass their arguments straight to the system or the standard
// library and hand back the result, so errno reaches the caller as the call left it. The leading
// :: is needed, since a bare name inside the class would find the member itself and recurse
// without end. The object keeps no state, and nothing here retries: short reads, short writes and
// interrupted calls are for the caller to handle.
int ResultsLogFiles::stat(const char *path, struct ::stat *status)
{
    return ::stat(path, status);
}

int ResultsLogFiles::lstat(const char *path, struct ::stat *status)
{
    return ::lstat(path, status);
}

ssize_t ResultsLogFiles::readlink(const char *path, char *buffer, std::size_t size)
{
    return ::readlink(path, buffer, size);
}

int ResultsLogFiles::mkdir(const char *path, mode_t mode)
{
    return ::mkdir(path, mode);
}

int ResultsLogFiles::open(const char *path, int flags, mode_t mode)
{
    // The mode counts only when the flags let the call create a file, and the process umask then
    // takes bits away from it.
    return ::open(path, flags, mode);
}

int ResultsLogFiles::flock(int fd, int operation)
{
    return ::flock(fd, operation);
}

int ResultsLogFiles::fstat(int fd, struct ::stat *status)
{
    return ::fstat(fd, status);
}

ssize_t ResultsLogFiles::read(int fd, void *buffer, std::size_t size)
{
    return ::read(fd, buffer, size);
}

off_t ResultsLogFiles::lseek(int fd, off_t offset, int whence)
{
    return ::lseek(fd, offset, whence);
}

ssize_t ResultsLogFiles::write(int fd, const void *buffer, std::size_t size)
{
    return ::write(fd, buffer, size);
}

int ResultsLogFiles::fchmod(int fd, mode_t mode)
{
    return ::fchmod(fd, mode);
}

int ResultsLogFiles::fchown(int fd, uid_t owner, gid_t group)
{
    return ::fchown(fd, owner, group);
}

int ResultsLogFiles::fsync(int fd)
{
    return ::fsync(fd);
}

int ResultsLogFiles::ftruncate(int fd, off_t length)
{
    return ::ftruncate(fd, length);
}

int ResultsLogFiles::close(int fd)
{
    return ::close(fd);
}

int ResultsLogFiles::link(const char *from, const char *to)
{
    return ::link(from, to);
}

int ResultsLogFiles::rename(const char *from, const char *to)
{
    return std::rename(from, to);
}

int ResultsLogFiles::unlink(const char *path)
{
    return ::unlink(path);
}

int ResultsLogFiles::listFolder(const char *path, std::vector<std::string> &names)
{
    DIR *folder = ::opendir(path);
    if (folder == nullptr)
        return -1;
    // readdir returns null both at the end of the folder and on an error; only errno tells them
    // apart, so it must be zero before each call.
    errno = 0;
    while (const dirent *entry = ::readdir(folder)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
        // Cleared again because the loop body, which may allocate, can change errno after a
        // successful read.
        errno = 0;
    }
    // Saved before closedir, which may overwrite errno and hide the outcome of the reading.
    const int error = errno;
    ::closedir(folder);
    errno = error;
    // After a failed read, names still holds the entries found before it; entries are added to
    // whatever the caller's vector already held.
    return error == 0 ? 0 : -1;
}

int ResultsLogFiles::kill(pid_t process, int signal)
{
    return ::kill(process, signal);
}

std::chrono::steady_clock::time_point ResultsLogFiles::steadyNow()
{
    return std::chrono::steady_clock::now();
}

void ResultsLogFiles::sleepFor(std::chrono::nanoseconds duration)
{
    std::this_thread::sleep_for(duration);
}

} // namespace accords
