// SPDX-License-Identifier: GPL-3.0-or-later
// The results log when several trainers close at once, when a trainer is killed while it
// writes, when the file belongs to another user, and when it is reached through symbolic
// links.

#include "ResultsLogTestSupport.h"

#include "results/ResultsLog.h"
#include "results/ResultsLogFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <set>
#include <vector>

using namespace accords;
using namespace accords::testfiles;

namespace {

const std::string HeaderBytes = "R\xE9sultat des tests\r\n";
const std::string Record = "ligne é";
const std::string RecordBytes = "ligne \xE9\r\n";

// Old lines ended by LF alone, `lines` of them: the next record rewrites the whole file.
std::string lfLog(int lines)
{
    std::string bytes = "R\xE9sultat des tests\n";
    for (int i = 1; i < lines; ++i)
        bytes += "14/03/2024 15:07:42 Reconnaissance auditive d'accords , Accords parfaits, ligne " + std::to_string(i)
                 + "\n";
    return bytes;
}

std::string withCrLf(const std::string &lf)
{
    std::string bytes;
    for (char c : lf) {
        if (c == '\n')
            bytes += '\r';
        bytes += c;
    }
    return bytes;
}

std::vector<std::string> folderEntries(const fs::path &folder)
{
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string temporaryName(pid_t pid, unsigned serial)
{
    return "." + logFileName().string() + "." + std::to_string(pid) + "." + std::to_string(serial) + ".tmp";
}

// The real calls, which tell one pipe when something happens and, where asked, wait on
// another before going on.
class SignallingFiles : public ResultsLogFiles {
public:
    int tell = -1; // written to: 'W' at the first wait for the lock, 'I' inside the rewrite
    int wait = -1; // read from before going on, inside the rewrite
    int flock(int fd, int operation) override
    {
        const int result = ResultsLogFiles::flock(fd, operation);
        if (result != 0 && errno == EWOULDBLOCK && !m_toldWaiting) {
            m_toldWaiting = true;
            say('W');
            errno = EWOULDBLOCK;
        }
        return result;
    }
    int open(const char *path, int flags, mode_t mode) override
    {
        const int fd = ResultsLogFiles::open(path, flags, mode);
        if (fd >= 0 && (flags & O_CREAT) != 0)
            m_temporaries.insert(fd);
        return fd;
    }
    ssize_t write(int fd, const void *buffer, std::size_t size) override
    {
        if (wait >= 0 && m_temporaries.count(fd) != 0) {
            say('I');
            char go;
            if (::read(wait, &go, 1) != 1)
                ::_exit(3);
            wait = -1;
        }
        return ResultsLogFiles::write(fd, buffer, size);
    }

private:
    void say(char what)
    {
        if (tell >= 0 && ::write(tell, &what, 1) != 1)
            ::_exit(4);
    }
    bool m_toldWaiting = false;
    std::set<int> m_temporaries;
};

char hear(int fd)
{
    char what = 0;
    return ::read(fd, &what, 1) == 1 ? what : '?';
}

// Appends in a child process through `files`; its exit status is 0 when the record landed.
pid_t appendInChild(const fs::path &file, SignallingFiles &files, const std::string &record)
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(ResultsLog(file, files).append(record) ? 1 : 0);
    return child;
}

bool exitedWell(pid_t child)
{
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The first trainer holds the lock in the middle of rewriting a large file when the second
// comes: the second waits, then appends after the first, and neither reports a failure.
TEST(ResultsLogLock, SecondTrainerWaitsForTheFirstAndBothLand)
{
    TemporaryFolder base;
    const fs::path file = base.path() / logFileName();
    const std::string old = lfLog(20000);
    writeBytes(file, old);

    int firstTells[2], firstWaits[2], secondTells[2];
    ASSERT_EQ(::pipe(firstTells), 0);
    ASSERT_EQ(::pipe(firstWaits), 0);
    ASSERT_EQ(::pipe(secondTells), 0);
    SignallingFiles first;
    first.tell = firstTells[1];
    first.wait = firstWaits[0];
    const pid_t firstChild = appendInChild(file, first, "premier");
    // Only the children write to these: a child that ends without a word ends the wait.
    ::close(firstTells[1]);
    ::close(firstWaits[0]);
    const char firstSays = hear(firstTells[0]);

    SignallingFiles second;
    second.tell = secondTells[1];
    const pid_t secondChild = appendInChild(file, second, "second");
    ::close(secondTells[1]);
    const char secondSays = hear(secondTells[0]);
    EXPECT_EQ(::write(firstWaits[1], "G", 1), 1);
    for (int fd : {firstTells[0], firstWaits[1], secondTells[0]})
        ::close(fd);
    EXPECT_EQ(firstSays, 'I') << "the first trainer did not stop inside its rewrite";
    EXPECT_EQ(secondSays, 'W') << "the second trainer did not find the file locked";

    EXPECT_TRUE(exitedWell(firstChild));
    EXPECT_TRUE(exitedWell(secondChild));
    EXPECT_TRUE(readBytes(file) == withCrLf(old) + "premier\r\nsecond\r\n");
    EXPECT_EQ(folderEntries(base.path()), std::vector<std::string>{logFileName().string()});
}

// The real calls; time passes only while the log sleeps, and the other holder lets go of
// the lock after `holdFor` of it.
class PatientFiles : public ResultsLogFiles {
public:
    int holder = -1;
    std::chrono::milliseconds holdFor{1000};
    std::chrono::nanoseconds slept{0};

    std::chrono::steady_clock::time_point steadyNow() override
    {
        return std::chrono::steady_clock::time_point() + slept;
    }
    void sleepFor(std::chrono::nanoseconds duration) override
    {
        slept += duration;
        if (slept >= holdFor && holder >= 0) {
            ::close(holder);
            holder = -1;
        }
    }
};

TEST(ResultsLogLock, LockLetGoWithinTheWaitLetsTheRecordLand)
{
    TemporaryFolder base;
    const fs::path file = base.path() / logFileName();
    writeBytes(file, HeaderBytes);
    PatientFiles files;
    // Another open file description of the same file stands for another trainer.
    files.holder = ::open(file.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(files.holder, LOCK_EX), 0);

    EXPECT_EQ(ResultsLog(file, files).append(Record), std::nullopt);
    EXPECT_EQ(readBytes(file), HeaderBytes + RecordBytes);
    EXPECT_GE(files.slept, std::chrono::seconds(1));
    EXPECT_LT(files.slept, std::chrono::milliseconds(1100));
    if (files.holder >= 0)
        ::close(files.holder);
}

pid_t deadProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

// Temporary files of processes that are gone are removed at the next record, whether it
// makes the file or adds to it; a running process's, one still locked by its writer (a
// process elsewhere whose id means nothing here) and other names stay.
TEST(ResultsLogTemporaries, DeadProcessesFilesGoLiveOnesAndOtherNamesStay)
{
    for (const bool fileExists : {true, false}) {
        SCOPED_TRACE(fileExists ? "adding to the file" : "making the file");
        TemporaryFolder base;
        const fs::path file = base.path() / logFileName();
        if (fileExists)
            writeBytes(file, HeaderBytes);
        const pid_t dead = deadProcess();
        const std::string name = logFileName().string();
        const std::string deadOnes[] = {temporaryName(dead, 0), temporaryName(dead, 17)};
        const std::string keptOnes[] = {
            temporaryName(::getppid(), 0),             // a running process's
            temporaryName(dead, 5),                    // locked by its writer, below
            "." + name + "." + std::to_string(dead) + ".tmp", // not a name the log makes
            name + "." + std::to_string(dead) + ".0.tmp",
            ".autre.txt." + std::to_string(dead) + ".0.tmp",
        };
        for (const std::string &entry : deadOnes)
            writeBytes(base.path() / entry, std::string(1000, 'x'));
        for (const std::string &entry : keptOnes)
            writeBytes(base.path() / entry, "y");
        const int writer = ::open((base.path() / temporaryName(dead, 5)).c_str(), O_RDONLY);
        ASSERT_EQ(::flock(writer, LOCK_EX), 0);

        ASSERT_EQ(ResultsLog(file).append(Record), std::nullopt);
        std::vector<std::string> expected(std::begin(keptOnes), std::end(keptOnes));
        expected.push_back(name);
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(folderEntries(base.path()), expected);
        EXPECT_EQ(readBytes(file), HeaderBytes + RecordBytes);
        ::close(writer);
    }
}

enum class KillPoint { MidCopy, BeforeRename, WhileCreating };
enum class KillBy { Seam, Signal };

// The real calls, until the chosen one: there the process is killed, by itself through
// SIGKILL or, after telling the parent, by the parent's signal.
class KilledFiles : public ResultsLogFiles {
public:
    KillPoint point = KillPoint::MidCopy;
    KillBy by = KillBy::Seam;
    int tell = -1;

    int open(const char *path, int flags, mode_t mode) override
    {
        const int fd = ResultsLogFiles::open(path, flags, mode);
        if (fd >= 0 && (flags & O_CREAT) != 0)
            m_temporary = fd;
        return fd;
    }
    ssize_t write(int fd, const void *buffer, std::size_t size) override
    {
        const int fatalWrite = point == KillPoint::MidCopy ? 2 : 1;
        if (fd == m_temporary && point != KillPoint::BeforeRename && ++m_writes == fatalWrite) {
            // Half the piece reaches the file first.
            ResultsLogFiles::write(fd, buffer, size / 2);
            die();
        }
        return ResultsLogFiles::write(fd, buffer, size);
    }
    int rename(const char *from, const char *to) override
    {
        if (point == KillPoint::BeforeRename)
            die();
        return ResultsLogFiles::rename(from, to);
    }

private:
    [[noreturn]] void die()
    {
        if (by == KillBy::Signal) {
            if (::write(tell, "K", 1) != 1)
                ::_exit(4);
            for (;;)
                ::pause();
        }
        ::raise(SIGKILL);
        ::_exit(5);
    }
    int m_temporary = -1;
    int m_writes = 0;
};

struct KillCase {
    const char *name;
    KillPoint point;
    KillBy by;
};

void PrintTo(const KillCase &c, std::ostream *out)
{
    *out << c.name;
}

class ResultsLogKilled : public ::testing::TestWithParam<KillCase> {};

// A trainer killed while writing leaves the old file as it was and a temporary file, which
// the next record removes.
TEST_P(ResultsLogKilled, OldFileKeptAndTheNextRecordClearsUp)
{
    const KillCase &c = GetParam();
    TemporaryFolder base;
    const fs::path file = base.path() / logFileName();
    // Several pieces of the copy: the kill falls in the middle.
    const std::string old = lfLog(4000);
    if (c.point != KillPoint::WhileCreating)
        writeBytes(file, old);

    int tells[2];
    ASSERT_EQ(::pipe(tells), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        KilledFiles files;
        files.point = c.point;
        files.by = c.by;
        files.tell = tells[1];
        ResultsLog(file, files).append("jamais");
        ::_exit(6);
    }
    ::close(tells[1]);
    if (c.by == KillBy::Signal) {
        EXPECT_EQ(hear(tells[0]), 'K') << "the child did not reach the point";
        ::kill(child, SIGKILL);
    }
    ::close(tells[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child was not killed";

    // What the killed trainer left: its temporary file, and the old file as it was.
    std::vector<std::string> entries = folderEntries(base.path());
    if (c.point != KillPoint::WhileCreating) {
        EXPECT_TRUE(readBytes(file) == old);
        std::erase(entries, logFileName().string());
    }
    ASSERT_EQ(entries.size(), 1u);
    const std::string prefix = "." + logFileName().string() + "." + std::to_string(child) + ".";
    EXPECT_TRUE(entries[0].starts_with(prefix) && entries[0].ends_with(".tmp")) << entries[0];

    ASSERT_EQ(ResultsLog(file).append(Record), std::nullopt);
    EXPECT_EQ(folderEntries(base.path()), std::vector<std::string>{logFileName().string()});
    const std::string kept = c.point == KillPoint::WhileCreating ? HeaderBytes : withCrLf(old);
    EXPECT_TRUE(readBytes(file) == kept + RecordBytes);
}

INSTANTIATE_TEST_SUITE_P(
    Points, ResultsLogKilled,
    ::testing::Values(KillCase{"MidCopy", KillPoint::MidCopy, KillBy::Seam},
                      KillCase{"BeforeRename", KillPoint::BeforeRename, KillBy::Seam},
                      KillCase{"WhileCreating", KillPoint::WhileCreating, KillBy::Seam},
                      KillCase{"MidCopySignalled", KillPoint::MidCopy, KillBy::Signal},
                      KillCase{"WhileCreatingSignalled", KillPoint::WhileCreating, KillBy::Signal}),
    [](const ::testing::TestParamInfo<KillCase> &caseInfo) { return std::string(caseInfo.param.name); });

struct Ownership {
    uid_t owner;
    gid_t group;
    mode_t mode;
    bool operator==(const Ownership &) const = default;
};

std::ostream &operator<<(std::ostream &out, const Ownership &o)
{
    return out << o.owner << ':' << o.group << " mode " << std::oct << o.mode << std::dec;
}

Ownership ownershipOf(const fs::path &file)
{
    struct ::stat status {};
    if (::stat(file.c_str(), &status) != 0)
        return {};
    return {status.st_uid, status.st_gid, static_cast<mode_t>(status.st_mode & 07777)};
}

void setOwnership(const fs::path &file, const Ownership &o)
{
    ASSERT_EQ(::chown(file.c_str(), o.owner, o.group), 0) << file;
    ASSERT_EQ(::chmod(file.c_str(), o.mode), 0) << file;
}

// An existing group other than root's whose id is neither `uid` nor `gid`, so that an
// owner and a group swapped or mixed up show.
std::optional<gid_t> groupOtherThan(uid_t uid, gid_t gid)
{
    std::optional<gid_t> found;
    ::setgrent();
    while (const struct ::group *entry = ::getgrent()) {
        if (entry->gr_gid != 0 && entry->gr_gid != uid && entry->gr_gid != gid) {
            found = entry->gr_gid;
            break;
        }
    }
    ::endgrent();
    return found;
}

// Root (through sudo, say) rewrites a user's file: the file stays the user's, with its
// group, which need not be the user's own.
TEST(ResultsLogOwner, RewriteByRootKeepsTheUsersOwnerGroupAndMode)
{
    std::string whyNot;
    const auto user = unprivilegedUser(whyNot);
    if (!user)
        GTEST_SKIP() << "cannot give the file another owner: " << whyNot;
    const auto group = groupOtherThan(user->pw_uid, user->pw_gid);
    if (!group)
        GTEST_SKIP() << "no group other than root's and the user's own";
    TemporaryFolder base;
    const fs::path file = base.path() / logFileName();
    const std::string old = lfLog(3);
    writeBytes(file, old);
    const Ownership users{user->pw_uid, *group, 0640};
    setOwnership(file, users);

    ASSERT_EQ(ResultsLog(file).append(Record), std::nullopt);
    EXPECT_EQ(readBytes(file), withCrLf(old) + RecordBytes);
    EXPECT_EQ(ownershipOf(file), users);
}

// An unprivileged user rewrites a file of their own with odd permissions (kept), and a
// file of root's that they may write but cannot give to root again: that rewrite fails
// with the file untouched rather than take the file over.
TEST(ResultsLogOwner, UnprivilegedRewriteKeepsItsOwnFileAndNeverTakesOverAnother)
{
    std::string whyNot;
    const auto user = unprivilegedUser(whyNot);
    const bool asNobody = user.has_value();
    const uid_t me = asNobody ? user->pw_uid : ::geteuid();
    const gid_t myGroup = asNobody ? user->pw_gid : ::getegid();

    for (const bool othersFile : {false, true}) {
        SCOPED_TRACE(othersFile ? "root's file" : "own file");
        if (othersFile && !asNobody) {
            std::cout << "[ skipped  ] another owner's file needs root to make: " << whyNot << '\n';
            continue;
        }
        TemporaryFolder base;
        const fs::path file = base.path() / logFileName();
        const std::string old = lfLog(3);
        writeBytes(file, old);
        const Ownership before = othersFile ? Ownership{0, 0, 0666} : Ownership{me, myGroup, 0604};
        if (asNobody) {
            ASSERT_EQ(::chown(base.path().c_str(), me, myGroup), 0);
            setOwnership(file, before);
        } else {
            ASSERT_EQ(::chmod(file.c_str(), before.mode), 0);
        }

        const auto work = [&file] {
            const auto failure = ResultsLog(file).append(Record);
            return failure ? *failure : std::string("ok");
        };
        const ChildAnswer answer = asNobody ? runAs(*user, work) : ChildAnswer{true, work()};
        ASSERT_TRUE(answer.ran) << answer.text;

        if (othersFile) {
            EXPECT_EQ(answer.text, "Ne peut créer le fichier " + file.string());
            EXPECT_EQ(readBytes(file), old);
        } else {
            EXPECT_EQ(answer.text, "ok");
            EXPECT_EQ(readBytes(file), withCrLf(old) + RecordBytes);
        }
        EXPECT_EQ(ownershipOf(file), before);
        EXPECT_EQ(folderEntries(base.path()), std::vector<std::string>{logFileName().string()});
    }
}

enum class LinkKind { Absolute, Relative, Chain };

struct LinkCase {
    const char *name;
    LinkKind kind;
    bool crLfAlready;
};

void PrintTo(const LinkCase &c, std::ostream *out)
{
    *out << c.name;
}

class ResultsLogLink : public ::testing::TestWithParam<LinkCase> {};

// The log kept in a synced folder through a link: the record goes to the link's target,
// rewritten or appended to, and the link stays a link.
TEST_P(ResultsLogLink, RecordGoesWhereTheLinkLeadsAndTheLinkStays)
{
    const LinkCase &c = GetParam();
    TemporaryFolder base;
    const fs::path synced = base.path() / "synchro";
    const fs::path target = synced / "notes.txt";
    const fs::path folder = base.path() / "Vellarinde";
    const fs::path file = folder / logFileName();
    fs::create_directories(synced);
    fs::create_directories(folder);
    const std::string lf = lfLog(5);
    writeBytes(target, c.crLfAlready ? withCrLf(lf) : lf);
    switch (c.kind) {
    case LinkKind::Absolute:
        fs::create_symlink(target, file);
        break;
    case LinkKind::Relative:
        fs::create_symlink("../synchro/notes.txt", file);
        break;
    case LinkKind::Chain:
        fs::create_symlink("synchro/notes.txt", base.path() / "relais.txt");
        fs::create_symlink("../relais.txt", file);
        break;
    }
    const fs::path linkText = fs::read_symlink(file);

    ASSERT_EQ(ResultsLog(file).append(Record), std::nullopt);
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(fs::read_symlink(file), linkText);
    EXPECT_EQ(readBytes(target), withCrLf(lf) + RecordBytes);
    EXPECT_EQ(folderEntries(synced), std::vector<std::string>{"notes.txt"});
}

INSTANTIATE_TEST_SUITE_P(
    Links, ResultsLogLink,
    ::testing::Values(LinkCase{"AbsoluteRewrite", LinkKind::Absolute, false},
                      LinkCase{"RelativeRewrite", LinkKind::Relative, false},
                      LinkCase{"ChainOfTwoRewrite", LinkKind::Chain, false},
                      LinkCase{"AbsoluteAppend", LinkKind::Absolute, true}),
    [](const ::testing::TestParamInfo<LinkCase> &caseInfo) { return std::string(caseInfo.param.name); });

// A link to nothing behaves as opening it for writing would: its target is made where the
// target's folder exists; otherwise, or for a loop of links, the file cannot be made.
TEST(ResultsLogLink, DanglingLinkMakesItsTargetOrCannotBeCreated)
{
    TemporaryFolder base;
    const fs::path folder = base.path() / "Vellarinde";
    fs::create_directories(folder);
    fs::create_directories(base.path() / "synchro");

    const fs::path file = folder / logFileName();
    fs::create_symlink("../synchro/notes.txt", file);
    ASSERT_EQ(ResultsLog(file).append(Record), std::nullopt);
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(readBytes(base.path() / "synchro" / "notes.txt"), HeaderBytes + RecordBytes);
    EXPECT_EQ(folderEntries(base.path() / "synchro"), std::vector<std::string>{"notes.txt"});

    struct Unreachable {
        const char *what;
        fs::path link;
    } cases[] = {{"target's folder missing", "../absent/notes.txt"}, {"loop", logFileName()}};
    for (const Unreachable &u : cases) {
        SCOPED_TRACE(u.what);
        TemporaryFolder other;
        const fs::path otherFolder = other.path() / "Vellarinde";
        fs::create_directories(otherFolder);
        const fs::path otherFile = otherFolder / logFileName();
        fs::create_symlink(u.link, otherFile);
        EXPECT_EQ(ResultsLog(otherFile).append(Record), "Ne peut créer le fichier " + otherFile.string());
        EXPECT_EQ(folderEntries(other.path()), std::vector<std::string>{"Vellarinde"});
        EXPECT_EQ(folderEntries(otherFolder), std::vector<std::string>{logFileName().string()});
        EXPECT_EQ(fs::read_symlink(otherFile), u.link);
    }
}

} // namespace
