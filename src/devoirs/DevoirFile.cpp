// SPDX-License-Identifier: GPL-3.0-or-later
#include "devoirs/DevoirFile.h"

#include "devoirs/DevoirText.h"
#include "devoirs/Sha256.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace accords {

namespace {

// Reads and writes whole files through POSIX descriptors, reporting failures as French messages
// instead of exceptions of its own. readDevoirFile chains readFileBytes, the parser and the
// digest; writeFileAtomically replaces a file through a temporary neighbour. Messages show just
// the cleaned file name, not its directory. Each path out of a function closes the descriptor it
// opened.
std::string shownName(const std::filesystem::path &path)
{
    return devoirs::quoted(devoirs::cleanText(path.filename().string(), 100));
}

std::string systemReason(int error)
{
    switch (error) {
    case EACCES:
    case EPERM: return "permission refusée";
    case EIO: return "erreur de lecture du support";
    case ENOENT: return "fichier introuvable";
    case ENOSPC: return "disque plein";
    case EROFS: return "support en lecture seule";
    default: return "erreur " + std::to_string(error);
    }
}

} // namespace

FileBytes readFileBytes(const std::filesystem::path &path, std::size_t maximumBytes, std::string_view what)
{
    // O_NONBLOCK keeps the open from waiting on a pipe without a writer; the S_ISREG test below
    // then refuses it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // errno is copied at once, since building the message may change it.
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            return {std::nullopt, "le fichier " + shownName(path) + " n'existe pas"};
        return {std::nullopt, "le fichier " + shownName(path) + " ne peut pas être lu (" + systemReason(error) + ")"};
    }
    struct stat status {};
    // Asks the open descriptor, not the path, so the checks concern the very file that will be
    // read.
    if (::fstat(fd, &status) != 0) {
        ::close(fd);
        return {std::nullopt, "le fichier " + shownName(path) + " ne peut pas être lu"};
    }
    if (S_ISDIR(status.st_mode)) {
        ::close(fd);
        return {std::nullopt, shownName(path) + " est un dossier, pas " + std::string(what)};
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        return {std::nullopt, shownName(path) + " n'est pas un fichier ordinaire, pas " + std::string(what)};
    }
    if (static_cast<std::size_t>(status.st_size) > maximumBytes) {
        ::close(fd);
        return {std::nullopt, devoirs::tooLargeText(static_cast<std::size_t>(status.st_size), maximumBytes, what)};
    }
    std::string bytes;
    char buffer[65536];
    for (;;) {
        // A read may return fewer bytes than asked; the loop ends at 0, and an interrupted call is
        // simply repeated.
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            ::close(fd);
            return {std::nullopt, "le fichier " + shownName(path) + " ne peut pas être lu (" + systemReason(error) + ")"};
        }
        if (got == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(got));
        // A file that grows while it is read stays within the limit.
        if (bytes.size() > maximumBytes) {
            ::close(fd);
            return {std::nullopt, devoirs::tooLargeText(bytes.size(), maximumBytes, what)};
        }
    }
    ::close(fd);
    return {std::move(bytes), {}};
}

DevoirFileReading readDevoirFile(const std::filesystem::path &path)
{
    DevoirFileReading reading;
    FileBytes file = readFileBytes(path, MaximumDevoirBytes, "un devoir");
    if (!file.bytes) {
        reading.error = file.error;
        return reading;
    }
    // Assigns only the base part of the result, leaving digest to the next line. The digest covers
    // the raw bytes, and is computed even when the text is refused.
    static_cast<DevoirReading &>(reading) = readDevoir(*file.bytes);
    reading.digest = sha256Hex(*file.bytes);
    return reading;
}

// Returns an empty string on success, otherwise the message.
std::string writeFileAtomically(const std::filesystem::path &path, std::string_view text)
{
    std::filesystem::path temporary = path;
    // "a.accords" gives "a.accords.tmp" in the same directory, as rename cannot cross file
    // systems.
    temporary += ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return "le fichier " + shownName(path) + " ne peut pas être écrit (" + systemReason(errno) + ")";
    std::size_t written = 0;
    while (written < text.size()) {
        // A write may be partial: if 4096 of 10000 bytes go out, the next call starts at 4096 with
        // 5904 left.
        const ssize_t put = ::write(fd, text.data() + written, text.size() - written);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            ::close(fd);
            ::unlink(temporary.c_str());
            return "le fichier " + shownName(path) + " ne peut pas être écrit (" + systemReason(error) + ")";
        }
        written += static_cast<std::size_t>(put);
    }
    // The data is flushed before the rename, so the final name does not point to unwritten
    // content. close runs even if fsync failed, whose error takes precedence.
    const int synced = ::fsync(fd) == 0 ? 0 : errno;
    const int closed = ::close(fd) == 0 ? 0 : errno;
    if (synced != 0 || closed != 0) {
        const int error = synced != 0 ? synced : closed;
        ::unlink(temporary.c_str());
        return "le fichier " + shownName(path) + " ne peut pas être écrit (" + systemReason(error) + ")";
    }
    // The rename replaces an existing file in one step; until then the old content is intact.
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return "le fichier " + shownName(path) + " ne peut pas être écrit (" + systemReason(error) + ")";
    }
    return {};
}

} // namespace accords
