#include "TestMachineState.h"
#include "DeviceClaims.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

const char* const kProbePath = "sim:amplifier-0";

bool Inside(const fs::path& folder, const fs::path& root)
{
    const std::string f = fs::weakly_canonical(folder).string();
    const std::string r = fs::weakly_canonical(root).string();
    return f.size() > r.size() && f.compare(0, r.size(), r) == 0 && f[r.size()] == '/';
}

// Every folder through which two processes could meet lies in this process's own folder, which
// only its owner may enter.
TEST(TestMachineState, EveryFolderOfTheMachineIsThisProcesssOwn)
{
    const fs::path root = TestMachineStateRoot();
    ASSERT_FALSE(root.empty());
    struct stat info = {};
    ASSERT_EQ(::stat(root.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    for (const char* variable : {"XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                                 "XDG_STATE_HOME", "TMPDIR"})
    {
        SCOPED_TRACE(variable);
        const char* value = std::getenv(variable);
        ASSERT_NE(value, nullptr);
        EXPECT_TRUE(Inside(value, root)) << value;
        EXPECT_TRUE(fs::is_directory(value));
    }
    EXPECT_TRUE(Inside(fs::temp_directory_path(), root));
}

// Run only as the child of the test below: claims the probe path in the child's default claims
// folder and passes when the claim is granted.
TEST(TestMachineState, ChildClaim)
{
    if (std::getenv("QAD_CLAIM_PROBE") == nullptr)
        GTEST_SKIP() << "run by ClaimsOfOneTestProcessAreNotSeenByAnother";
    DeviceClaims claims;
    EXPECT_TRUE(claims.Claim(kProbePath));
}

// Two test programs at once (ctest -j) each find the simulated amplifier free, even though both
// use the same device path: their claims live in different runtime folders.
TEST(TestMachineState, ClaimsOfOneTestProcessAreNotSeenByAnother)
{
    DeviceClaims claims;
    ASSERT_TRUE(claims.Claim(kProbePath));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        ::setenv("QAD_CLAIM_PROBE", "1", 1);
        ::execl("/proc/self/exe", "support_tests", "--gtest_filter=TestMachineState.ChildClaim", nullptr);
        ::_exit(127);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a second test process saw this process's claim";
}
} // namespace
