// SPDX-License-Identifier: GPL-3.0-or-later
#include "results/ResultsLog.h"

#include "base/HomeFolder.h"

#include "results/LineSplit.h"
#include "results/Windows1252.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace accords {

const char *const ResultsLog::Header = "Résultat des tests";

namespace {

// Another instance may replace the file between our opening it and locking it; we then
// start over on the new file, a few times at most.
constexpr int MaxAttempts = 8;
constexpr std::size_t ReadChunk = 1 << 16;
// Another trainer holds the lock for a few ms to append, and for some 300 ms to rewrite a
// 50 MB log: a wait of 3 s covers several of them in a row; it is polled every 5 ms.
constexpr std::chrono::milliseconds LockWait{3000};
constexpr std::chrono::milliseconds LockPoll{5};
// The most symbolic links followed in a row, as the kernel's own limit.
constexpr int MaxLinks = 40;
constexpr const char *TemporarySuffix = ".tmp";

std::string utf8Text(const std::filesystem::path &path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

ResultsLogFiles &systemFiles()
{
    static ResultsLogFiles files;
    return files;
}

// Closes a descriptor on every way out.
class Descriptor {
public:
    Descriptor(ResultsLogFiles &files, int fd) : m_files(files), m_fd(fd) {}
    ~Descriptor() { release(); }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }
    // Closes now and tells whether the close went well.
    bool release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd < 0 || m_files.close(fd) == 0;
    }

private:
    ResultsLogFiles &m_files;
    int m_fd;
};

enum class Outcome {
    Done,
    StartOver, // the file appeared, vanished or was replaced meanwhile
    CannotCreate,
    CannotOpen,
    WriteError,
};

// The file the records go to: the log's path, or the file its symbolic links lead to.
struct Target {
    std::string path;
    std::string folder;
    std::string name;
};

// The process id in a temporary file's name ".<name>.<pid>.<serial>.tmp", or 0 when
// `entry` is not one of ours for `name`.
pid_t temporaryOwner(std::string_view entry, const std::string &name)
{
    const std::string_view suffix(TemporarySuffix);
    if (entry.size() < name.size() + 2 + suffix.size() || entry[0] != '.' || entry.substr(1, name.size()) != name
        || entry[name.size() + 1] != '.' || !entry.ends_with(suffix))
        return 0;
    const std::string_view numbers = entry.substr(name.size() + 2, entry.size() - name.size() - 2 - suffix.size());
    const std::size_t dot = numbers.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == numbers.size())
        return 0;
    pid_t pid = 0;
    const auto [pidEnd, pidError] = std::from_chars(numbers.data(), numbers.data() + dot, pid);
    unsigned serial = 0;
    const auto [serialEnd, serialError] =
        std::from_chars(numbers.data() + dot + 1, numbers.data() + numbers.size(), serial);
    if (pidError != std::errc() || pidEnd != numbers.data() + dot || serialError != std::errc()
        || serialEnd != numbers.data() + numbers.size() || pid <= 0)
        return 0;
    return pid;
}

std::string decimal(long long value)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    return std::string(digits, end);
}

class Rewrite {
public:
    Rewrite(ResultsLogFiles &files, const std::filesystem::path &file)
        : m_files(files), m_logPath(file.string()),
          m_logFolder(file.parent_path().empty() ? "." : file.parent_path().string())
    {
    }

    // Creates the missing folder, one level, when it can; a failure shows when the file
    // itself cannot be made.
    void makeFolder()
    {
        struct ::stat status {};
        if (m_files.stat(m_logFolder.c_str(), &status) != 0)
            m_files.mkdir(m_logFolder.c_str(), 0777);
    }

    Outcome once(const std::string &record)
    {
        if (!findTarget())
            return Outcome::CannotCreate;
        if (!m_swept) {
            removeStaleTemporaries();
            m_swept = true;
        }
        struct ::stat status {};
        if (m_files.stat(m_target.path.c_str(), &status) != 0) {
            if (errno != ENOENT)
                return Outcome::CannotCreate;
            std::string content = toWindows1252(ResultsLog::Header);
            content += "\r\n";
            content += record;
            content += "\r\n";
            return install([&](int out) { return writeAll(out, content) ? Outcome::Done : Outcome::WriteError; },
                           nullptr);
        }
        if (!S_ISREG(status.st_mode))
            return Outcome::CannotCreate;
        return appendTo(record);
    }

private:
    // Follows the log's symbolic links to the file they lead to, which need not exist (a
    // dangling link then makes its target, as opening it for writing would). False for a
    // loop of links.
    bool findTarget()
    {
        std::string path = m_logPath;
        for (int links = 0; links <= MaxLinks; ++links) {
            struct ::stat status {};
            std::string destination(4096, '\0');
            ssize_t length = -1;
            if (m_files.lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode))
                length = m_files.readlink(path.c_str(), destination.data(), destination.size());
            if (length <= 0) {
                const std::filesystem::path target(path);
                m_target = {path, target.parent_path().empty() ? "." : target.parent_path().string(),
                            target.filename().string()};
                return true;
            }
            destination.resize(static_cast<std::size_t>(length));
            path = destination.front() == '/' ? destination
                                               : (std::filesystem::path(path).parent_path() / destination).string();
        }
        errno = ELOOP;
        return false;
    }

    // Removes the temporary files that an instance killed while writing left beside the
    // file; never one whose process still runs. A writer holds a lock on its temporary
    // file, which also keeps the file of a writer whose process id means nothing here
    // (another machine sharing the folder, another process-id namespace).
    void removeStaleTemporaries()
    {
        std::vector<std::string> names;
        if (m_files.listFolder(m_target.folder.c_str(), names) != 0)
            return;
        for (const std::string &entry : names) {
            const pid_t owner = temporaryOwner(entry, m_target.name);
            if (owner == 0 || owner == ::getpid() || m_files.kill(owner, 0) == 0 || errno != ESRCH)
                continue;
            const std::string stale = m_target.folder + '/' + entry;
            Descriptor held(m_files, m_files.open(stale.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
            if (held.get() >= 0 && m_files.flock(held.get(), LOCK_EX | LOCK_NB) == 0)
                m_files.unlink(stale.c_str());
        }
    }

    // Takes the exclusive lock, waiting for another instance to finish its write.
    bool lock(int fd)
    {
        for (;;) {
            if (m_files.flock(fd, LOCK_EX | LOCK_NB) == 0)
                return true;
            if (errno == EINTR)
                continue;
            if (errno != EWOULDBLOCK)
                return false;
            const auto now = m_files.steadyNow();
            if (!m_lockDeadline)
                m_lockDeadline = now + LockWait;
            if (now >= *m_lockDeadline)
                return false;
            m_files.sleepFor(std::min<std::chrono::steady_clock::duration>(LockPoll, *m_lockDeadline - now));
        }
    }

    Outcome appendTo(const std::string &record)
    {
        const char *path = m_target.path.c_str();
        Descriptor file(m_files, m_files.open(path, O_RDONLY | O_CLOEXEC));
        if (file.get() < 0)
            return errno == ENOENT ? Outcome::StartOver : Outcome::CannotOpen;
        if (!lock(file.get()))
            return Outcome::CannotOpen;

        struct ::stat held {};
        struct ::stat current {};
        if (m_files.fstat(file.get(), &held) != 0)
            return Outcome::CannotOpen;
        if (m_files.stat(path, &current) != 0 || current.st_dev != held.st_dev || current.st_ino != held.st_ino)
            return Outcome::StartOver;
        if (!S_ISREG(held.st_mode))
            return Outcome::CannotCreate;

        // The lock is held until the record is in place. A first pass reads the file in
        // pieces to see whether its lines all end with CR LF already: rewriting would then
        // give every old byte back as it is, and the record only needs appending, which
        // leaves the old bytes untouched whatever happens.
        CrLfCheck check;
        off_t length = 0;
        std::string piece(ReadChunk, '\0');
        for (;;) {
            const ssize_t n = readSome(file.get(), piece);
            if (n < 0)
                return Outcome::CannotOpen;
            if (n == 0)
                break;
            check.feed(std::string_view(piece.data(), static_cast<std::size_t>(n)));
            length += static_cast<off_t>(n);
        }
        if (check.allLinesEndWithCrLf())
            return appendInPlace(record, length);

        // A file we could not write in place (read-only) is not replaced either.
        {
            Descriptor probe(m_files, m_files.open(path, O_WRONLY | O_CLOEXEC));
            if (probe.get() < 0)
                return Outcome::CannotCreate;
        }
        if (m_files.lseek(file.get(), 0, SEEK_SET) != 0)
            return Outcome::CannotOpen;
        // The second pass copies the file a piece at a time with its line ends made CR LF.
        return install(
            [&](int out) {
                CrLfRewriter rewriter;
                std::string text;
                for (;;) {
                    const ssize_t n = readSome(file.get(), piece);
                    if (n < 0)
                        return Outcome::CannotOpen;
                    text.clear();
                    if (n == 0)
                        break;
                    rewriter.feed(std::string_view(piece.data(), static_cast<std::size_t>(n)), text);
                    if (!writeAll(out, text))
                        return Outcome::WriteError;
                }
                rewriter.finish(text);
                text += record;
                text += "\r\n";
                return writeAll(out, text) ? Outcome::Done : Outcome::WriteError;
            },
            &held);
    }

    // Appends the record and flushes it; on any failure the file is cut back to its old
    // length, so it holds exactly its old bytes again.
    Outcome appendInPlace(const std::string &record, off_t oldLength)
    {
        const char *path = m_target.path.c_str();
        Descriptor out(m_files, m_files.open(path, O_WRONLY | O_APPEND | O_CLOEXEC));
        if (out.get() < 0)
            return Outcome::CannotCreate;
        const bool written = writeAll(out.get(), record + "\r\n") && m_files.fsync(out.get()) == 0;
        if (out.release() && written)
            return Outcome::Done;

        Descriptor undo(m_files, m_files.open(path, O_WRONLY | O_CLOEXEC));
        if (undo.get() >= 0 && m_files.ftruncate(undo.get(), oldLength) == 0)
            m_files.fsync(undo.get());
        return Outcome::WriteError;
    }

    ssize_t readSome(int fd, std::string &buffer)
    {
        for (;;) {
            const ssize_t n = m_files.read(fd, buffer.data(), buffer.size());
            if (n >= 0 || errno != EINTR)
                return n;
        }
    }

    bool writeAll(int fd, std::string_view content)
    {
        std::size_t done = 0;
        while (done < content.size()) {
            const ssize_t n = m_files.write(fd, content.data() + done, content.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

    // Gives the new file the old one's owner, group and permissions; false when the
    // system does not allow it (another user's file, for one).
    bool keepOwnerAndMode(int fd, const struct ::stat &old)
    {
        struct ::stat made {};
        if (m_files.fstat(fd, &made) != 0)
            return false;
        if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) && m_files.fchown(fd, old.st_uid, old.st_gid) != 0)
            return false;
        // Changing the owner may clear the set-id bits: the permissions come last.
        if (m_files.fstat(fd, &made) != 0)
            return false;
        if ((made.st_mode & 07777) != (old.st_mode & 07777) && m_files.fchmod(fd, old.st_mode & 07777) != 0)
            return false;
        return m_files.fstat(fd, &made) == 0 && made.st_uid == old.st_uid && made.st_gid == old.st_gid
               && (made.st_mode & 07777) == (old.st_mode & 07777);
    }

    // Writes the new content (through `write`, given the new file's descriptor) to a new
    // temporary file beside the file, flushes it and moves it into place: over the old
    // file when `old` (the old file's status) is given, otherwise only where no file is.
    template<typename Write>
    Outcome install(Write &&write, const struct ::stat *old)
    {
        static std::atomic<unsigned> serial{0};
        std::string temporary;
        int fd = -1;
        for (int i = 0; i < 100 && fd < 0; ++i) {
            temporary = m_target.folder + "/." + m_target.name + '.' + decimal(::getpid()) + '.' + decimal(serial++)
                        + TemporarySuffix;
            fd = m_files.open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0 && errno != EEXIST)
                break;
        }
        if (fd < 0)
            return Outcome::CannotCreate;
        Descriptor out(m_files, fd);
        // Held until the file is in place or gone: see removeStaleTemporaries().
        m_files.flock(fd, LOCK_EX | LOCK_NB);

        Outcome written = old != nullptr && !keepOwnerAndMode(fd, *old) ? Outcome::CannotCreate : write(fd);
        if (written == Outcome::Done && m_files.fsync(fd) != 0)
            written = Outcome::WriteError;
        if (!out.release() && written == Outcome::Done)
            written = Outcome::WriteError;
        if (written != Outcome::Done) {
            m_files.unlink(temporary.c_str());
            return written;
        }

        Outcome outcome = Outcome::Done;
        const char *path = m_target.path.c_str();
        if (old != nullptr) {
            if (m_files.rename(temporary.c_str(), path) != 0) {
                m_files.unlink(temporary.c_str());
                outcome = Outcome::CannotCreate;
            }
        } else {
            // A hard link never replaces a file another instance made meanwhile.
            if (m_files.link(temporary.c_str(), path) == 0) {
                m_files.unlink(temporary.c_str());
            } else if (errno == EEXIST) {
                m_files.unlink(temporary.c_str());
                outcome = Outcome::StartOver;
            } else if ((errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS)
                       && m_files.rename(temporary.c_str(), path) == 0) {
                // A file system without hard links.
            } else {
                m_files.unlink(temporary.c_str());
                outcome = Outcome::CannotCreate;
            }
        }
        if (outcome == Outcome::Done)
            syncFolder();
        return outcome;
    }

    // Makes the rename itself durable; the record is in place whatever this gives.
    void syncFolder()
    {
        Descriptor folder(m_files, m_files.open(m_target.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (folder.get() >= 0)
            m_files.fsync(folder.get());
    }

    ResultsLogFiles &m_files;
    const std::string m_logPath;
    const std::string m_logFolder;
    Target m_target;
    bool m_swept = false;
    // Set at the first wait for the lock; the whole append waits no longer.
    std::optional<std::chrono::steady_clock::time_point> m_lockDeadline;
};

} // namespace

ResultsLog::ResultsLog(std::filesystem::path file) : ResultsLog(std::move(file), systemFiles()) {}

ResultsLog::ResultsLog(std::filesystem::path file, ResultsLogFiles &files) : m_file(std::move(file)), m_files(&files) {}

std::optional<std::string> ResultsLog::append(const std::string &recordLineUtf8)
{
    const std::string record = toWindows1252(recordLineUtf8);
    Rewrite rewrite(*m_files, m_file);
    rewrite.makeFolder();
    Outcome outcome = Outcome::StartOver;
    for (int attempt = 0; attempt < MaxAttempts && outcome == Outcome::StartOver; ++attempt)
        outcome = rewrite.once(record);

    switch (outcome) {
    case Outcome::Done:
        return std::nullopt;
    case Outcome::CannotCreate:
        return "Ne peut créer le fichier " + utf8Text(m_file);
    case Outcome::WriteError:
        return std::string("Erreur d'écriture dans le flux");
    case Outcome::StartOver:
    case Outcome::CannotOpen:
        break;
    }
    return "Ne peut ouvrir le fichier " + utf8Text(m_file);
}

std::filesystem::path ResultsLog::defaultFile()
{
#ifdef _WIN32
    return std::filesystem::path(u8"C:\\Vellarinde\\Résultats.txt");
#else
    return userHomeFolder() / "Vellarinde" / std::filesystem::path(u8"Résultats.txt");
#endif
}

} // namespace accords
