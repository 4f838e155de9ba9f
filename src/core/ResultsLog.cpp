// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ResultsLog.h"

#include "core/LineSplit.h"
#include "core/Windows1252.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

namespace accords {

const char *const ResultsLog::Header = "Résultat des tests";

namespace {

// Another instance may replace the file between our opening it and locking it; we then
// start over on the new file, a few times at most.
constexpr int MaxAttempts = 8;
constexpr std::size_t ReadChunk = 1 << 16;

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

class Rewrite {
public:
    Rewrite(ResultsLogFiles &files, const std::filesystem::path &file)
        : m_files(files), m_path(file.string()), m_folder(file.parent_path().empty() ? "." : file.parent_path().string()),
          m_name(file.filename().string())
    {
    }

    // Creates the missing folder, one level, when it can; a failure shows when the file
    // itself cannot be made.
    void makeFolder()
    {
        struct ::stat status {};
        if (m_files.stat(m_folder.c_str(), &status) != 0)
            m_files.mkdir(m_folder.c_str(), 0777);
    }

    Outcome once(const std::string &record)
    {
        struct ::stat status {};
        if (m_files.stat(m_path.c_str(), &status) != 0) {
            if (errno != ENOENT)
                return Outcome::CannotCreate;
            std::string content = toWindows1252(ResultsLog::Header);
            content += "\r\n";
            content += record;
            content += "\r\n";
            return install(content, std::nullopt);
        }
        if (!S_ISREG(status.st_mode))
            return Outcome::CannotCreate;
        return appendTo(record);
    }

private:
    Outcome appendTo(const std::string &record)
    {
        Descriptor file(m_files, m_files.open(m_path.c_str(), O_RDONLY | O_CLOEXEC));
        if (file.get() < 0)
            return errno == ENOENT ? Outcome::StartOver : Outcome::CannotOpen;
        if (m_files.flock(file.get(), LOCK_EX | LOCK_NB) != 0)
            return Outcome::CannotOpen;

        struct ::stat held {};
        struct ::stat current {};
        if (m_files.fstat(file.get(), &held) != 0)
            return Outcome::CannotOpen;
        if (m_files.stat(m_path.c_str(), &current) != 0 || current.st_dev != held.st_dev
            || current.st_ino != held.st_ino)
            return Outcome::StartOver;
        if (!S_ISREG(held.st_mode))
            return Outcome::CannotCreate;

        // The lock is held until the record is in place. A first pass reads the file in
        // pieces to see whether its lines all end with CR LF already: rewriting would then
        // give every old byte back as it is, and the record only needs appending, which
        // leaves the old bytes untouched whatever happens.
        CrLfCheck check;
        off_t length = 0;
        if (!readPieces(file.get(), [&](std::string_view piece) {
                check.feed(piece);
                length += static_cast<off_t>(piece.size());
            }))
            return Outcome::CannotOpen;
        if (check.allLinesEndWithCrLf())
            return appendInPlace(record, length);

        std::string old;
        if (m_files.lseek(file.get(), 0, SEEK_SET) != 0 || !readAll(file.get(), held.st_size, old))
            return Outcome::CannotOpen;
        std::string content = withCrLfLineEnds(old);
        old = std::string();
        content += record;
        content += "\r\n";

        // A file we could not write in place (read-only) is not replaced either.
        {
            Descriptor probe(m_files, m_files.open(m_path.c_str(), O_WRONLY | O_CLOEXEC));
            if (probe.get() < 0)
                return Outcome::CannotCreate;
        }
        return install(content, held.st_mode & 07777);
    }

    // Appends the record and flushes it; on any failure the file is cut back to its old
    // length, so it holds exactly its old bytes again.
    Outcome appendInPlace(const std::string &record, off_t oldLength)
    {
        Descriptor out(m_files, m_files.open(m_path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC));
        if (out.get() < 0)
            return Outcome::CannotCreate;
        const bool written = writeAll(out.get(), record + "\r\n") && m_files.fsync(out.get()) == 0;
        if (out.release() && written)
            return Outcome::Done;

        Descriptor undo(m_files, m_files.open(m_path.c_str(), O_WRONLY | O_CLOEXEC));
        if (undo.get() >= 0 && m_files.ftruncate(undo.get(), oldLength) == 0)
            m_files.fsync(undo.get());
        return Outcome::WriteError;
    }

    // Reads from the descriptor's position to the end, handing each piece to `take`.
    template<typename Take>
    bool readPieces(int fd, Take &&take)
    {
        std::string chunk(ReadChunk, '\0');
        for (;;) {
            const ssize_t n = m_files.read(fd, chunk.data(), chunk.size());
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            if (n == 0)
                return true;
            take(std::string_view(chunk.data(), static_cast<std::size_t>(n)));
        }
    }

    bool readAll(int fd, off_t sizeHint, std::string &bytes)
    {
        if (sizeHint > 0)
            bytes.reserve(static_cast<std::size_t>(sizeHint));
        return readPieces(fd, [&bytes](std::string_view piece) { bytes.append(piece); });
    }

    bool writeAll(int fd, const std::string &content)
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

    // Writes `content` to a new temporary file beside the results file, flushes it and
    // moves it into place: over the old file when `mode` (the old file's) is given,
    // otherwise only where no file is.
    Outcome install(const std::string &content, std::optional<mode_t> mode)
    {
        static std::atomic<unsigned> serial{0};
        std::string temporary;
        int fd = -1;
        for (int i = 0; i < 100 && fd < 0; ++i) {
            temporary = m_folder + "/." + m_name + '.' + std::to_string(::getpid()) + '.'
                        + std::to_string(serial++) + ".tmp";
            fd = m_files.open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0 && errno != EEXIST)
                break;
        }
        if (fd < 0)
            return Outcome::CannotCreate;
        Descriptor out(m_files, fd);
        if (mode)
            m_files.fchmod(fd, *mode); // best effort: the new file keeps the old one's permissions

        const bool written = writeAll(fd, content) && m_files.fsync(fd) == 0;
        if (!out.release() || !written) {
            m_files.unlink(temporary.c_str());
            return Outcome::WriteError;
        }

        Outcome outcome = Outcome::Done;
        if (mode) {
            if (m_files.rename(temporary.c_str(), m_path.c_str()) != 0) {
                m_files.unlink(temporary.c_str());
                outcome = Outcome::CannotCreate;
            }
        } else {
            // A hard link never replaces a file another instance made meanwhile.
            if (m_files.link(temporary.c_str(), m_path.c_str()) == 0) {
                m_files.unlink(temporary.c_str());
            } else if (errno == EEXIST) {
                m_files.unlink(temporary.c_str());
                outcome = Outcome::StartOver;
            } else if ((errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS)
                       && m_files.rename(temporary.c_str(), m_path.c_str()) == 0) {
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
        Descriptor folder(m_files, m_files.open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (folder.get() >= 0)
            m_files.fsync(folder.get());
    }

    ResultsLogFiles &m_files;
    const std::string m_path;
    const std::string m_folder;
    const std::string m_name;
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
    const char *home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') {
        const passwd *user = ::getpwuid(::getuid());
        home = user != nullptr ? user->pw_dir : ".";
    }
    return std::filesystem::path(home) / "Vellarinde" / std::filesystem::path(u8"Résultats.txt");
#endif
}

} // namespace accords
