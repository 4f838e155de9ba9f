// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ResultsLogFiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>

namespace accords {

// Passes each call straight to the POSIX or C library function of the same name and hands its
// result back unchanged. A failure therefore arrives as -1 with errno set, and retries, short
// reads and partial writes are left to the caller. The qualified names matter: inside the class, a
// bare name would find the member itself and recurse without end.
int ResultsLogFiles::stat(const char *path, struct ::stat *status)
{
    return ::stat(path, status);
}

int ResultsLogFiles::mkdir(const char *path, mode_t mode)
{
    return ::mkdir(path, mode);
}

int ResultsLogFiles::open(const char *path, int flags, mode_t mode)
{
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

// An existing file at `to` is replaced in one step, whereas link fails if `to` exists.
int ResultsLogFiles::rename(const char *from, const char *to)
{
    return std::rename(from, to);
}

int ResultsLogFiles::unlink(const char *path)
{
    return ::unlink(path);
}

} // namespace accords
