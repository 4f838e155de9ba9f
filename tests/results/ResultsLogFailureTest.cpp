// SPDX-License-Identifier: GPL-3.0-or-later
// Whatever fails while the results log is written, the old file stays byte for byte as it
// was, no temporary file is left, no descriptor leaks, and the next try can succeed.
// Each situation is made for real where the machine allows it; read-only files and
// folders are also made through the file-system seam, since root ignores permissions.

#include "ResultsLogTestSupport.h"

#include "results/ResultsLog.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <set>

using namespace accords;
using namespace accords::testfiles;

namespace {

// Drives one append into each kind of failure, then checks the message, the files and the open
// descriptors, and tries again. prepare() builds the situation on disk, the test then switches on
// a fault in the shared FaultyFiles, and append() runs the log either in this process or in a
// child without root's rights. The snapshot and descriptor count are taken between prepare() and
// append(), so what the preparation itself made cancels out. undo() must clear both the fault and
// the situation before the second append, which has to succeed.
const std::string HeaderBytes = "R\xE9sultat des tests\r\n";
// A lone LF and a missing final line end: any rewrite would change these bytes.
const std::string OldBytes = HeaderBytes + "ancienne ligne\nsans fin";
// What a successful retry makes of the old lines: the lone LF becomes CR LF and the unfinished
// last line gets its line end.
const std::string OldBytesRewritten = HeaderBytes + "ancienne ligne\r\nsans fin\r\n";
// Lines that all end with CR LF already: the record is appended in place.
const std::string OldCrLfBytes = HeaderBytes + "ancienne ligne\r\n\r\napr\xE8s une ligne vide\r\n";
const std::string Record = "ligne du 14/03/2024 à 15:07:42";
// In the file the à is the single byte E0, and the CR LF is added by the log. The space after the
// escape matters: a hex escape swallows all hex digits that follow it.
const std::string RecordBytes = "ligne du 14/03/2024 \xE0 15:07:42\r\n";

// The usual Linux id of the unprivileged user, used here for both user and group.
constexpr uid_t Nobody = 65534;

// What really stands on disk before the append. ExistingFile leads to a rewrite and
// ExistingCrLfFile to an append in place, so most faults are paired with both.
enum class Situation {
    ExistingFile,
    ExistingCrLfFile,
    MissingFile,
    FolderCannotBeCreated, // a plain file stands where the folder's parent should be
    FolderAtFilePlace,
    ReadOnlyFile,
    ReadOnlyFolder,
    LockedElsewhere,
    FullTmpfs,       // the rewrite's temporary copy does not fit
    FullTmpfsAppend, // not one more page for the appended record
};

// What the seam pretends, on top of the situation. ReadOnlyFolder refuses each overridden call
// that would change a folder's entries: open with O_CREAT, mkdir, rename and link.
enum class Fault { None, ReadOnlyFile, ReadOnlyFolder, ShortWrite, SyncFails, CloseFails, RenameFails, ReadFails };

// The kinds of message the user can get; expectedText() turns them into words.
enum class Failure { CannotCreate, CannotOpen, WriteError };

// The real calls, with one kind of failure switched on.
class FaultyFiles : public ResultsLogFiles {
public:
    // Looked up at each call, so one object can fail the first append and let the second through.
    Fault fault = Fault::None;
    // Compared as text, so it must be spelled exactly like the path handed to the log; prepare()
    // sets it from m_file.
    std::string logPath;

    int open(const char *path, int flags, mode_t mode) override
    {
        // The access mode is a two-bit field in which O_RDONLY is zero, hence the mask. Opening
        // for reading still works, as it does on a real file with mode 0444.
        if (fault == Fault::ReadOnlyFile && logPath == path && (flags & O_ACCMODE) != O_RDONLY)
            return failWith(EACCES);
        if (fault == Fault::ReadOnlyFolder && (flags & O_CREAT) != 0)
            return failWith(EACCES);
        const int fd = ResultsLogFiles::open(path, flags, mode);
        // Descriptors opened just for reading stay out of the set, so the write, flush and close
        // faults cannot strike them.
        if (fd >= 0 && (flags & (O_CREAT | O_APPEND)) != 0)
            m_newFiles.insert(fd);
        return fd;
    }
    int mkdir(const char *path, mode_t mode) override
    {
        return fault == Fault::ReadOnlyFolder ? failWith(EACCES) : ResultsLogFiles::mkdir(path, mode);
    }
    ssize_t read(int fd, void *buffer, std::size_t size) override
    {
        return fault == Fault::ReadFails ? failWith(EIO) : ResultsLogFiles::read(fd, buffer, size);
    }
    ssize_t write(int fd, const void *buffer, std::size_t size) override
    {
        // Imitates a disk that fills up: the first write takes half, rounded up, so 101 bytes give
        // 51 and a single byte still gives 1. The next one fails with ENOSPC. A writer that
        // ignored the short count would lose the other half.
        if (fault == Fault::ShortWrite && m_newFiles.count(fd) != 0) {
            if (m_shortWriteDone)
                return failWith(ENOSPC);
            m_shortWriteDone = true;
            return ResultsLogFiles::write(fd, buffer, (size + 1) / 2);
        }
        return ResultsLogFiles::write(fd, buffer, size);
    }
    int fsync(int fd) override
    {
        return fault == Fault::SyncFails && m_newFiles.count(fd) != 0 ? failWith(EIO) : ResultsLogFiles::fsync(fd);
    }
    int close(int fd) override
    {
        // Forgets the number before it is released, since the system may give the same number to
        // the next file opened.
        const bool newFile = m_newFiles.erase(fd) != 0;
        // The descriptor is really closed even when a failure is then reported; otherwise the leak
        // check would count it. Setting errno afterwards keeps the real call from overwriting it.
        const int result = ResultsLogFiles::close(fd);
        return fault == Fault::CloseFails && newFile ? failWith(EIO) : result;
    }
    int rename(const char *from, const char *to) override
    {
        // The two faults differ in errno, but the cases expect the same CannotCreate message for
        // both.
        if (fault == Fault::RenameFails || fault == Fault::ReadOnlyFolder)
            return failWith(fault == Fault::RenameFails ? EBUSY : EACCES);
        return ResultsLogFiles::rename(from, to);
    }
    int link(const char *from, const char *to) override
    {
        return fault == Fault::ReadOnlyFolder ? failWith(EACCES) : ResultsLogFiles::link(from, to);
    }
    // The wait for a lock passes without sleeping.
    std::chrono::steady_clock::time_point steadyNow() override
    {
        // This clock moves by what sleepFor() adds and nothing else, so a wait of 3 s ends at once
        // in real time and its length can be checked exactly.
        return std::chrono::steady_clock::time_point() + slept;
    }
    void sleepFor(std::chrono::nanoseconds duration) override { slept += duration; }

    std::chrono::nanoseconds slept{0};

private:
    // Follows the convention of the system calls: the reason in errno, -1 as the result.
    static int failWith(int error)
    {
        errno = error;
        return -1;
    }

    std::set<int> m_newFiles; // descriptors the record is written through: new files, appends
    // Belongs to the object, not to one descriptor, and is not reset: after the first short write,
    // further writes to tracked descriptors fail for as long as the fault is on.
    bool m_shortWriteDone = false;
};

// Every entry under `root`: kind, permissions and bytes.
std::map<std::string, std::string> snapshot(const fs::path &root)
{
    // Sorted by relative path, so two snapshots compare equal whatever order the folder is read
    // in. Owners are left out, because appendAsNobody() changes them between the two snapshots.
    std::map<std::string, std::string> entries;
    for (const auto &entry : fs::recursive_directory_iterator(root)) {
        // Looks at the entry itself, without following a symbolic link.
        const auto status = entry.symlink_status();
        std::string description = std::to_string(static_cast<int>(status.type())) + ' '
                                  + std::to_string(static_cast<unsigned>(status.permissions())) + ' ';
        if (status.type() == fs::file_type::regular)
            description += readBytes(entry.path());
        entries[fs::relative(entry.path(), root).string()] = description;
    }
    return entries;
}

std::size_t openDescriptorCount()
{
    // The iterator's own descriptor on /proc/self/fd is counted too. It is there in both counts,
    // so the comparison still holds.
    std::size_t count = 0;
    for ([[maybe_unused]] const auto &entry : fs::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

// The name ends up in the test's name, so it must be unique and made of letters and digits.
struct FailureCase {
    const char *name;
    Situation situation;
    Fault fault;
    Failure failure;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// FailureCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const FailureCase &c, std::ostream *out)
{
    *out << c.name;
}

class ResultsLogFailures : public ::testing::TestWithParam<FailureCase> {
protected:
    // Runs after a skip or a failed assertion as well. The tmpfs has to go before m_base is
    // destroyed, and MNT_DETACH removes it from the tree even if something still uses it.
    void TearDown() override
    {
        releaseLock();
        if (m_mounted)
            ::umount2(m_folder.c_str(), MNT_DETACH);
    }

    void prepare(Situation situation)
    {
        switch (situation) {
        case Situation::ExistingFile:
        case Situation::ReadOnlyFile:
        case Situation::ReadOnlyFolder:
        case Situation::LockedElsewhere:
            fs::create_directory(m_folder);
            writeBytes(m_file, OldBytes);
            // Permissions come after the bytes: without root, a file already set to 0444 could not
            // be filled, nor one made in a folder set to 0555.
            if (situation == Situation::ReadOnlyFile)
                fs::permissions(m_file, fs::perms(0444));
            if (situation == Situation::ReadOnlyFolder)
                fs::permissions(m_folder, fs::perms(0555));
            if (situation == Situation::LockedElsewhere)
                lockInAnotherProcess();
            break;
        case Situation::ExistingCrLfFile:
            fs::create_directory(m_folder);
            writeBytes(m_file, OldCrLfBytes);
            break;
        case Situation::MissingFile:
            fs::create_directory(m_folder);
            break;
        case Situation::FolderCannotBeCreated:
            // With a plain file as parent, making the folder fails for root too, so this case
            // needs no change of user.
            writeBytes(m_base.path() / "bloque", "x");
            m_folder = m_base.path() / "bloque" / "Vellarinde";
            m_file = m_folder / logFileName();
            break;
        case Situation::FolderAtFilePlace:
            // Makes the folder and, inside it, a directory bearing the log file's name.
            fs::create_directories(m_file);
            break;
        case Situation::FullTmpfs:
        case Situation::FullTmpfsAppend:
            fillTinyTmpfs(situation);
            break;
        }
        // Must follow the switch, since FolderCannotBeCreated moves m_file.
        m_files.logPath = m_file.string();
    }

    // Takes the situation away again; false when it cannot be.
    bool undo(Situation situation)
    {
        m_files.fault = Fault::None;
        switch (situation) {
        case Situation::FolderCannotBeCreated:
            // The plain file becomes a folder, but the log's own folder below it is still missing,
            // so the retry has to make it.
            fs::remove(m_base.path() / "bloque");
            fs::create_directory(m_base.path() / "bloque");
            return true;
        case Situation::FolderAtFilePlace:
            fs::remove(m_file);
            return true;
        case Situation::ReadOnlyFile:
            fs::permissions(m_file, fs::perms(0644));
            return true;
        case Situation::ReadOnlyFolder:
            fs::permissions(m_folder, fs::perms(0755));
            return true;
        case Situation::LockedElsewhere:
            releaseLock();
            return true;
        case Situation::FullTmpfs:
        case Situation::FullTmpfsAppend:
            // The tmpfs stays full, so the test ends without a second try.
            return false;
        case Situation::ExistingFile:
        case Situation::ExistingCrLfFile:
        case Situation::MissingFile:
            return true;
        }
        return false;
    }

    std::optional<std::string> append(Situation situation)
    {
        // Root passes permission checks, so under root the two real permission cases go to a child
        // that has given up its rights. That child does not use m_files, which is fine here
        // because these cases carry no injected fault.
        const bool permissionsMatter = situation == Situation::ReadOnlyFile || situation == Situation::ReadOnlyFolder;
        if (permissionsMatter && ::geteuid() == 0)
            return appendAsNobody();
        return ResultsLog(m_file, m_files).append(Record);
    }

    // Call it after prepare(), which may move m_file; the write error names no file.
    std::string expectedText(Failure failure) const
    {
        switch (failure) {
        case Failure::CannotCreate:
            return "Ne peut créer le fichier " + m_file.string();
        case Failure::CannotOpen:
            return "Ne peut ouvrir le fichier " + m_file.string();
        case Failure::WriteError:
            break;
        }
        return "Erreur d'écriture dans le flux";
    }

    // Has to be declared before the two paths: members are initialised in order of declaration,
    // and both are built from it. The paths are just names until prepare() makes something there.
    TemporaryFolder m_base;
    fs::path m_folder = m_base.path() / "Vellarinde";
    fs::path m_file = m_folder / logFileName();
    FaultyFiles m_files;
    std::string m_oldBytes;

private:
    // A child process holds an exclusive flock on the file until releaseLock().
    void lockInAnotherProcess()
    {
        // Two pipes: through the first the child reports 'L' for locked or 'F' for failed, and
        // closing the second tells it to leave.
        int ready[2];
        int release[2];
        ASSERT_EQ(::pipe(ready), 0);
        ASSERT_EQ(::pipe(release), 0);
        m_locker = ::fork();
        ASSERT_GE(m_locker, 0);
        if (m_locker == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            // Opened after the fork on purpose: a flock belongs to the open file description, and
            // one inherited from the parent would be shared with it.
            const int fd = ::open(m_file.c_str(), O_RDONLY);
            const char state = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? 'L' : 'F';
            if (::write(ready[1], &state, 1) != 1)
                ::_exit(1);
            char c;
            // Nothing is ever sent; read() returns 0 once the last write end is closed. That is
            // why the child closed its own copy first, or it would wait for itself.
            while (::read(release[0], &c, 1) > 0) {
            }
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        m_release = release[1];
        char state = 0;
        // Blocks until the child has answered, so the lock is held before the append starts. If
        // the child dies instead, read() gives 0 and the assertion fails.
        ASSERT_EQ(::read(ready[0], &state, 1), 1);
        ::close(ready[0]);
        ASSERT_EQ(state, 'L') << "the child could not lock the file";
    }

    void releaseLock()
    {
        // Makes a second call do nothing: undo() may already have released the lock when
        // TearDown() comes.
        if (m_locker <= 0)
            return;
        ::close(m_release);
        // Waiting for the child to end means its lock is gone before the next append starts.
        int status = 0;
        ::waitpid(m_locker, &status, 0);
        m_locker = -1;
    }

    void fillTinyTmpfs(Situation situation)
    {
        // Mounting needs root. GTEST_SKIP() returns from this helper alone, so the test body has
        // to check IsSkipped() itself.
        if (::geteuid() != 0)
            GTEST_SKIP() << "full disk on a real tmpfs needs root; the injected short write stands for it";
        fs::create_directory(m_folder);
        if (::mount("tmpfs", m_folder.c_str(), "tmpfs", 0, "size=64k,mode=0755") != 0)
            GTEST_SKIP() << "cannot mount a 64 KiB tmpfs (" << std::strerror(errno)
                         << "); the injected short write stands for a full disk";
        // Set straight after the mount, so that TearDown() unmounts even if a later assertion
        // fails.
        m_mounted = true;
        const std::string line = "14/03/2024 15:07:42 Reconnaissance auditive d'accords , Accords parfaits\r\n";
        if (situation == Situation::FullTmpfs) {
            // 40 KB fit in 64 KiB once, not twice: the rewrite runs out of room. The lone LF
            // makes it a rewrite rather than an append.
            std::string old = HeaderBytes + "ligne finie par LF seul\n";
            // Stops at the first length of 40000 or more, which takes ten pages of 4 KiB out of
            // the sixteen and leaves too few for a second copy.
            while (old.size() < 40000)
                old += line;
            writeBytes(m_file, old);
            ASSERT_EQ(readBytes(m_file), old);
            return;
        }
        // Two full pages of lines, then a second file takes every page left: the record
        // would need a page of its own.
        std::string old = HeaderBytes;
        while (old.size() + line.size() <= 8192 - 2)
            old += line;
        old += std::string(8192 - 2 - old.size(), 'x') + "\r\n";
        writeBytes(m_file, old);
        ASSERT_EQ(readBytes(m_file), old);
        const int ballast = ::open((m_folder / "lest").c_str(), O_WRONLY | O_CREAT, 0644);
        ASSERT_GE(ballast, 0);
        const std::string page(4096, 'z');
        // Writes until the tmpfs refuses. This second file stays in the folder and so appears in
        // both snapshots.
        while (::write(ballast, page.data(), page.size()) > 0) {
        }
        ::close(ballast);
    }

    // Runs the append in a child process that has dropped root, so permissions count.
    std::optional<std::string> appendAsNobody()
    {
        // The child must own the files, so that their permission bits decide and not their owner.
        // The iterator does not visit the base folder itself, which is handed over separately.
        for (const auto &entry : fs::recursive_directory_iterator(m_base.path()))
            (void)::lchown(entry.path().c_str(), Nobody, Nobody);
        (void)::lchown(m_base.path().c_str(), Nobody, Nobody);

        int channel[2];
        if (::pipe(channel) != 0)
            return "pipe failed";
        // The child leaves through _exit(), so its copies of the fixture and of m_base are not
        // destroyed there.
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(channel[0]);
            std::string answer;
            // The order matters: after setuid() the process no longer has the right to change its
            // groups.
            if (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0) {
                // The first letter sorts the answer: S for a reason to skip, E before the log's
                // failure text, N for no failure. An empty answer thus means the child died.
                answer = std::string("S") + std::strerror(errno);
            } else if (::access(m_folder.c_str(), X_OK) != 0) {
                // A parent folder closed to other users would also make the append fail, but for
                // the wrong reason, so this is reported as a skip.
                answer = "Sthe temporary folder is out of reach for an unprivileged user";
            } else {
                const auto failure = ResultsLog(m_file).append(Record);
                answer = failure ? "E" + *failure : "N";
            }
            const ssize_t written = ::write(channel[1], answer.data(), answer.size());
            ::_exit(written == static_cast<ssize_t>(answer.size()) ? 0 : 1);
        }
        ::close(channel[1]);
        std::string answer;
        char buffer[512];
        ssize_t n;
        // Reads to the end of the pipe, which comes once the child has gone, because the parent
        // has closed its own write end.
        while ((n = ::read(channel[0], buffer, sizeof buffer)) > 0)
            answer.append(buffer, static_cast<std::size_t>(n));
        ::close(channel[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        if (answer.empty())
            return "the unprivileged child gave no answer";
        if (answer[0] == 'S') {
            // A skip cannot be raised from a function that returns a value, so the reason is left
            // for the test body. The empty result returned here does not mean success, and
            // m_skipReason must be looked at first.
            m_skipReason = "cannot run as an unprivileged user: " + answer.substr(1);
            return std::nullopt;
        }
        if (answer[0] == 'N')
            return std::nullopt;
        return answer.substr(1);
    }

public:
    std::string m_skipReason;

private:
    // Above zero while the locking child runs; m_release is meaningful just for that time.
    pid_t m_locker = -1;
    int m_release = -1;
    bool m_mounted = false;
};

TEST_P(ResultsLogFailures, OldFileKeptAndNothingLeftBehind)
{
    const FailureCase &c = GetParam();
    prepare(c.situation);
    // A skip or fatal assertion inside prepare() ends prepare() but not this body.
    if (IsSkipped() || HasFatalFailure())
        return;
    m_files.fault = c.fault;
    const auto before = snapshot(m_base.path());
    // Taken after prepare() and compared before undo(), so the pipe end that holds the locking
    // child is open at both counts.
    const std::size_t descriptors = openDescriptorCount();

    const std::optional<std::string> failure = append(c.situation);
    if (!m_skipReason.empty())
        GTEST_SKIP() << m_skipReason;

    // Equal just when a failure was returned with this very text; an append that succeeded
    // compares unequal.
    EXPECT_EQ(failure, expectedText(c.failure));
    EXPECT_EQ(snapshot(m_base.path()), before);
    // The time is that of the fake clock. The upper bound leaves less than 100 ms for overshooting
    // the limit.
    if (c.situation == Situation::LockedElsewhere) { // the lock was waited for, 3 s and no more
        EXPECT_GE(m_files.slept, std::chrono::seconds(3));
        EXPECT_LT(m_files.slept, std::chrono::milliseconds(3100));
    }
    EXPECT_EQ(openDescriptorCount(), descriptors);

    // The failure holds nothing that stops the next try.
    const bool hadOldFile = fs::is_regular_file(m_file);
    if (!undo(c.situation))
        return;
    ASSERT_EQ(ResultsLog(m_file, m_files).append(Record), std::nullopt);
    // CR LF lines come back unchanged, other old lines rewritten. Where no regular file stood, as
    // with a directory in its place, the retry starts a new file with the header. Whether one
    // stood is noted before the retry, which creates it.
    const std::string old = c.situation == Situation::ExistingCrLfFile ? OldCrLfBytes
                            : hadOldFile                               ? OldBytesRewritten
                                                                       : HeaderBytes;
    EXPECT_EQ(readBytes(m_file), old + RecordBytes);
    EXPECT_EQ(fs::directory_iterator(m_folder)->path().filename(), m_file.filename());
    // One single entry, the log itself: neither try left a temporary file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder), fs::directory_iterator()), 1);
}

// The injected cases cover the same failures on machines where the test cannot mount a tmpfs or
// change user. A failed rename counts as CannotCreate, and a failed read, like a lock that is not
// released, as CannotOpen. The function at the end names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResultsLogFailures,
    ::testing::Values(
        FailureCase{"FolderCannotBeCreated", Situation::FolderCannotBeCreated, Fault::None, Failure::CannotCreate},
        FailureCase{"FolderAtFilePlace", Situation::FolderAtFilePlace, Fault::None, Failure::CannotCreate},
        FailureCase{"ReadOnlyFile", Situation::ReadOnlyFile, Fault::None, Failure::CannotCreate},
        FailureCase{"ReadOnlyFileInjected", Situation::ExistingFile, Fault::ReadOnlyFile, Failure::CannotCreate},
        FailureCase{"ReadOnlyFolder", Situation::ReadOnlyFolder, Fault::None, Failure::CannotCreate},
        FailureCase{"ReadOnlyFolderInjected", Situation::ExistingFile, Fault::ReadOnlyFolder, Failure::CannotCreate},
        FailureCase{"ReadOnlyFolderNewFileInjected", Situation::MissingFile, Fault::ReadOnlyFolder,
                    Failure::CannotCreate},
        FailureCase{"LockedByAnotherProcess", Situation::LockedElsewhere, Fault::None, Failure::CannotOpen},
        FailureCase{"FullDiskTinyTmpfs", Situation::FullTmpfs, Fault::None, Failure::WriteError},
        FailureCase{"FullDiskInjectedShortWrite", Situation::ExistingFile, Fault::ShortWrite, Failure::WriteError},
        FailureCase{"ShortWriteWhileCreating", Situation::MissingFile, Fault::ShortWrite, Failure::WriteError},
        FailureCase{"FlushToDiskFails", Situation::ExistingFile, Fault::SyncFails, Failure::WriteError},
        FailureCase{"CloseReportsLostData", Situation::ExistingFile, Fault::CloseFails, Failure::WriteError},
        FailureCase{"RenameFails", Situation::ExistingFile, Fault::RenameFails, Failure::CannotCreate},
        FailureCase{"ReadFails", Situation::ExistingFile, Fault::ReadFails, Failure::CannotOpen},
        // The same failures where the record is appended to lines that end with CR LF.
        FailureCase{"AppendReadOnlyFileInjected", Situation::ExistingCrLfFile, Fault::ReadOnlyFile,
                    Failure::CannotCreate},
        FailureCase{"AppendFullDiskTinyTmpfs", Situation::FullTmpfsAppend, Fault::None, Failure::WriteError},
        FailureCase{"AppendShortWrite", Situation::ExistingCrLfFile, Fault::ShortWrite, Failure::WriteError},
        FailureCase{"AppendFlushToDiskFails", Situation::ExistingCrLfFile, Fault::SyncFails, Failure::WriteError},
        FailureCase{"AppendCloseReportsLostData", Situation::ExistingCrLfFile, Fault::CloseFails,
                    Failure::WriteError},
        FailureCase{"AppendReadFails", Situation::ExistingCrLfFile, Fault::ReadFails, Failure::CannotOpen}),
    [](const ::testing::TestParamInfo<FailureCase> &caseInfo) { return std::string(caseInfo.param.name); });

} // namespace
