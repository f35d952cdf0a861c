/*
 * Exercises WriteFileAtomically and RegularFile against real files in a temporary folder made for
 * each test. The writing tests expect a save to go through a temporary file named after the
 * target, the process id and an attempt number, and never to follow links planted under those
 * names. They expect it to remove leftovers of killed saves while sparing look-alikes and locked
 * files, and to leave the folder exactly as it was when it fails. The reading tests expect Open to
 * accept only regular files, directly or through a link, without blocking. They expect ReadHead to
 * fail when asked for more than the file holds, or once the file has shrunk. Tree snapshots
 * compare whole folder states.
 */
#include "FileAccess.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

namespace
{
Bytes ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // An ASSERT in a void helper returns only from the helper, so the calling test goes on after a
    // failed write.
    ASSERT_TRUE(out.good()) << path;
}

Bytes Text(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

// The temporary names a save uses, as the program names them: the first is the one earlier
// versions used, so that their leftovers are recognised too.
fs::path TemporaryName(const fs::path& target, int attempt)
{
    // For example night.dsps.tmp-1234 for attempt 0, and night.dsps.tmp-1234-2 for attempt 2.
    std::string name = target.filename().string() + ".tmp-" + std::to_string(getpid());
    if (attempt > 0)
        name += "-" + std::to_string(attempt);
    return target.parent_path() / name;
}

// Every entry under a folder: a regular file's bytes, a link's target, "/" for a folder.
std::map<std::string, std::string> Tree(const fs::path& folder)
{
    // Keyed by name, so two snapshots are equal only when they hold the same names and contents.
    // Subfolders are not entered and show only as "/".
    std::map<std::string, std::string> tree;
    for (const auto& entry : fs::directory_iterator(folder))
    {
        const std::string name = entry.path().filename().string();
        // Checked before is_regular_file, which follows links and would report a link's target
        // instead of the link.
        if (entry.is_symlink())
            tree[name] = "-> " + fs::read_symlink(entry.path()).string();
        else if (entry.is_regular_file())
        {
            const Bytes bytes = ReadBytes(entry.path());
            tree[name] = std::string(bytes.begin(), bytes.end());
        }
        else
            tree[name] = "/";
    }
    return tree;
}

// A save that another running program still has under way: its temporary file, locked.
class HeldTemporary
{
public:
    // Writes the file, then holds a non-blocking exclusive flock on it until destruction, standing
    // in for a save that is still running. IsLocked reports whether the lock was taken.
    explicit HeldTemporary(const fs::path& path)
    {
        WriteBytes(path, Text("in progress"));
        m_Fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        m_Locked = m_Fd >= 0 && ::flock(m_Fd, LOCK_EX | LOCK_NB) == 0;
    }
    ~HeldTemporary()
    {
        if (m_Fd >= 0)
            ::close(m_Fd);
    }
    // Copying is deleted so the descriptor, and with it the lock, is closed only once.
    HeldTemporary(const HeldTemporary&) = delete;
    HeldTemporary& operator=(const HeldTemporary&) = delete;
    bool IsLocked() const { return m_Locked; }

private:
    int m_Fd = -1;
    bool m_Locked = false;
};
} // namespace

class FileAccessTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Test names are reduced to letters, digits and underscores so they can form a folder
        // name.
        for (char& ch : name)
        {
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        }
        // The process id keeps folders of runs in parallel apart. remove_all first makes sure the
        // folder starts empty.
        folder =
            fs::path(::testing::TempDir()) / ("qad-file-access-" + name + "-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        target = folder / "night.dsps";
    }
    void TearDown() override
    {
        std::error_code ignored;
        // The error_code overload keeps a cleanup failure from throwing out of TearDown.
        fs::remove_all(folder, ignored);
    }

    fs::path folder;
    fs::path target;
    const Bytes newBytes = Text("the whole new file");
};

// ---- Writing -------------------------------------------------------------------------------------

TEST_F(FileAccessTest, ALinkPlantedUnderTheTemporaryNamesIsNeverWrittenThrough)
{
    WriteBytes(target, Text("old"));
    const fs::path victim = folder / "victim.txt";
    WriteBytes(victim, Text("must stay"));
    // Links to a file, and one to a file that does not exist yet, under the first names a save tries.
    fs::create_symlink(victim, TemporaryName(target, 0));
    // A dangling link: writing through it would create created-through-a-link, which the test
    // checks does not exist.
    fs::create_symlink(folder / "created-through-a-link", TemporaryName(target, 1));
    fs::create_symlink(victim, TemporaryName(target, 2));

    ASSERT_TRUE(WriteFileAtomically(target, newBytes));

    EXPECT_EQ(ReadBytes(victim), Text("must stay"));
    EXPECT_FALSE(fs::exists(folder / "created-through-a-link"));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)))
        << "the target is a file, not a planted link";
    EXPECT_EQ(ReadBytes(target), newBytes);
    // The links are not the program's: they stay as they were.
    EXPECT_EQ(fs::read_symlink(TemporaryName(target, 0)), victim);
    EXPECT_EQ(fs::read_symlink(TemporaryName(target, 2)), victim);
    // Five entries: the target, victim.txt and the three links.
    EXPECT_EQ(Tree(folder).size(), 5u);
}

TEST_F(FileAccessTest, ASaveRemovesTheTemporaryFilesAKilledSaveLeftBehind)
{
    WriteBytes(target, Text("old"));
    // A save really killed part-way: its file-size limit stops it with SIGXFSZ in the middle of
    // its write, which leaves its temporary file behind.
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0)
    {
        // No core dump is written when the child is killed. The 8-byte file-size limit makes the
        // 4096-byte write raise SIGXFSZ, whose default action ends the child.
        rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        rlimit small{8, 8};
        ::setrlimit(RLIMIT_FSIZE, &small);
        std::signal(SIGXFSZ, SIG_DFL);
        // _exit is reached only if the save was not killed, which then fails the check below. It
        // skips the exit handlers the child shares with the test process.
        WriteFileAtomically(target, Bytes(4096, 'x'));
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the child save was to be killed";
    // The child's first attempt uses its own pid with no attempt suffix.
    const fs::path killed = folder / ("night.dsps.tmp-" + std::to_string(child));
    ASSERT_TRUE(fs::exists(killed)) << "a killed save leaves its temporary file";
    EXPECT_EQ(ReadBytes(target), Text("old"));

    // Leftovers of other saves of the same target, and names that are not leftovers of it.
    const std::vector<fs::path> stale = {TemporaryName(target, 0), TemporaryName(target, 3),
                                         folder / "night.dsps.tmp-4000000",
                                         folder / "night.dsps.tmp-4000000-7"};
    for (const fs::path& path : stale)
        WriteBytes(path, Text("left over"));
    // Non-numeric suffixes, an empty suffix and another target's name must all survive. night.dsps
    // is the target itself, which the save writes, so it is not planted.
    const std::vector<std::string> others = {"night.dsps.tmp-notes", "night.dsps.tmp-12x", "night.dsps.tmp-",
                                             "other.dsps.tmp-4000000", "night.dsps"};
    for (const std::string& name : others)
    {
        if (name != "night.dsps")
            WriteBytes(folder / name, Text("not ours"));
    }
    // Entries that match the leftover pattern but are a link, a folder or a locked file must also
    // survive.
    const fs::path link = folder / "night.dsps.tmp-4000001";
    fs::create_symlink(folder / "night.dsps.tmp-notes", link);
    fs::create_directory(folder / "night.dsps.tmp-4000002");
    const HeldTemporary running(folder / "night.dsps.tmp-4000003-1");
    ASSERT_TRUE(running.IsLocked());

    ASSERT_TRUE(WriteFileAtomically(target, newBytes));

    EXPECT_FALSE(fs::exists(killed));
    for (const fs::path& path : stale)
        EXPECT_FALSE(fs::exists(fs::symlink_status(path))) << path;
    for (const std::string& name : others)
        EXPECT_TRUE(fs::exists(folder / name)) << name;
    EXPECT_TRUE(fs::is_symlink(link)) << "a link is not a leftover of ours";
    EXPECT_TRUE(fs::is_directory(folder / "night.dsps.tmp-4000002"));
    EXPECT_EQ(ReadBytes(folder / "night.dsps.tmp-4000003-1"), Text("in progress"))
        << "a save still under way keeps its file";
    EXPECT_EQ(ReadBytes(target), newBytes);
}

enum class WriteFault
{
    WriteFails,      // the file-size limit stops the write part-way
    TargetIsAFolder, // nothing can be renamed over it
    FolderMissing,   // no folder to create the temporary file in
    ParentIsAFile,   // the same, with a file where the folder should be
    EveryNameTaken,  // links planted under every temporary name a save may use
    NoName,          // a path that names no file
};

struct WriteFaultCase
{
    WriteFault fault;
    const char* name;
};

// Lets gtest print a parameter by its fault name in failure messages.
void PrintTo(const WriteFaultCase& c, std::ostream* os)
{
    *os << c.name;
}

class FailedWriteAccessTest : public FileAccessTest, public ::testing::WithParamInterface<WriteFaultCase>
{
};

TEST_P(FailedWriteAccessTest, KeepsTheOldFileAndLeavesNothingBehind)
{
    const fs::path victim = folder / "victim.txt";
    WriteBytes(victim, Text("must stay"));
    fs::path path = target;
    switch (GetParam().fault)
    {
    case WriteFault::WriteFails:
        WriteBytes(target, Text("old"));
        break;
    case WriteFault::TargetIsAFolder:
        fs::create_directory(target);
        WriteBytes(target / "keep.txt", Text("old"));
        break;
    case WriteFault::FolderMissing:
        path = folder / "absent" / "x.dsps";
        break;
    case WriteFault::ParentIsAFile:
        WriteBytes(folder / "plain", Text("old"));
        path = folder / "plain" / "x.dsps";
        break;
    case WriteFault::EveryNameTaken:
        WriteBytes(target, Text("old"));
        for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt)
            fs::create_symlink(victim, TemporaryName(target, attempt));
        break;
    case WriteFault::NoName:
        // Appending an empty component yields the folder path with a trailing separator, whose
        // file name is empty.
        path = folder / "";
        break;
    }
    // The snapshot includes victim.txt, so a failed save that wrote through a planted link would
    // change it.
    const auto before = Tree(folder);

    if (GetParam().fault == WriteFault::WriteFails)
    {
        rlimit old{};
        ::getrlimit(RLIMIT_FSIZE, &old);
        rlimit limit = old;
        // Only the soft limit is lowered, so the old limit can be put back afterwards. Ignoring
        // SIGXFSZ makes the oversized write fail with an error instead of ending the test process.
        limit.rlim_cur = 8;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        EXPECT_FALSE(WriteFileAtomically(path, newBytes));
        ::setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
    }
    else
    {
        EXPECT_FALSE(WriteFileAtomically(path, newBytes));
    }
    EXPECT_EQ(Tree(folder), before);
}

INSTANTIATE_TEST_SUITE_P(Faults, FailedWriteAccessTest,
                         ::testing::Values(WriteFaultCase{WriteFault::WriteFails, "WriteFails"},
                                           WriteFaultCase{WriteFault::TargetIsAFolder, "TargetIsAFolder"},
                                           WriteFaultCase{WriteFault::FolderMissing, "FolderMissing"},
                                           WriteFaultCase{WriteFault::ParentIsAFile, "ParentIsAFile"},
                                           WriteFaultCase{WriteFault::EveryNameTaken, "EveryNameTaken"},
                                           WriteFaultCase{WriteFault::NoName, "NoName"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileAccessTest, TheTemporaryNamesAreTheOnesASaveTries)
{
    // The helper above must agree with the program's own names for the first three attempts.
    for (int attempt = 0; attempt < 3; ++attempt)
        EXPECT_EQ(TemporaryFileName(target, attempt), TemporaryName(target, attempt));
}

// ---- Reading -------------------------------------------------------------------------------------

TEST_F(FileAccessTest, OnlyRegularFilesAreOpenedAndWithoutWaiting)
{
    WriteBytes(folder / "file", Text("0123456789"));
    fs::create_directory(folder / "fw.dsp");
    // A FIFO with no writer would block an ordinary open for reading, so this test finishing shows
    // Open returns without waiting.
    ASSERT_EQ(::mkfifo((folder / "pipe.dsps").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", folder / "zero.dsps");
    fs::create_symlink(folder / "file", folder / "link-to-file");

    RegularFile file;
    for (const fs::path& refused :
         {folder / "fw.dsp", folder / "pipe.dsps", folder / "zero.dsps", fs::path("/dev/zero"),
          fs::path("/dev/null"), folder / "missing", fs::path()})
    {
        EXPECT_FALSE(file.Open(refused)) << refused;
        Bytes out;
        // A refused Open must leave nothing open for ReadHead to read.
        EXPECT_FALSE(file.ReadHead(0, out)) << "nothing is open after a refusal";
    }
    for (const fs::path& accepted : {folder / "file", folder / "link-to-file"})
    {
        ASSERT_TRUE(file.Open(accepted)) << accepted;
        EXPECT_EQ(file.Size(), 10u);
        Bytes out;
        ASSERT_TRUE(file.ReadHead(4, out));
        EXPECT_EQ(out, Text("0123"));
        ASSERT_TRUE(file.ReadHead(10, out));
        EXPECT_EQ(out, Text("0123456789"));
        // The file holds 10 bytes, so 11 is refused.
        EXPECT_FALSE(file.ReadHead(11, out)) << "not more than the file holds";
    }
}

TEST_F(FileAccessTest, AReadOfAShrunkFileFails)
{
    WriteBytes(folder / "file", Text("0123456789"));
    RegularFile file;
    ASSERT_TRUE(file.Open(folder / "file"));
    // The size at Open was 10 bytes. After truncation to 3, a 10-byte read must fail and leave out
    // empty.
    fs::resize_file(folder / "file", 3);
    Bytes out;
    EXPECT_FALSE(file.ReadHead(10, out));
    EXPECT_TRUE(out.empty());
}
