#include "DeviceClaims.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
// Claims in a folder of the test's own; two DeviceClaims on one folder are two programs as far as
// the locks are concerned (each opens the lock file for itself).
class DeviceClaimsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() /
                 ("qad-claims-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
};

const std::string kPath = "/dev/hidraw3";
} // namespace

// The name is part of the contract between two copies of the program, whichever builds they are:
// it is pinned here, hash included.
TEST_F(DeviceClaimsTest, TheLockFileNameIsFixedByThePath)
{
    const struct
    {
        std::string path;
        std::string name;
    } cases[] = {
        {"/dev/hidraw3", "_dev_hidraw3-24679c11d3c39e04.lock"},
        {"sim:0", "sim_0-116dcd4f4f3de1ae.lock"},
        {"1-2:1.0", "1-2_1.0-82aa5106313e6440.lock"},
        {"", "-cbf29ce484222325.lock"},
        {"a", "a-af63dc4c8601ec8c.lock"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DeviceClaims::LockFileName(c.path), c.name) << c.path;

    // A long path keeps its last 80 characters readable; the hash tells apart paths that end alike.
    const std::string longA = "/" + std::string(100, 'x') + "/hidraw1";
    const std::string longB = "/" + std::string(101, 'x') + "/hidraw1";
    const std::string nameA = DeviceClaims::LockFileName(longA);
    EXPECT_EQ(nameA.size(), 80u + 1u + 16u + 5u);
    std::string tail = longA.substr(longA.size() - 80);
    std::replace(tail.begin(), tail.end(), '/', '_');
    EXPECT_EQ(nameA.substr(0, 80), tail);
    EXPECT_NE(nameA, DeviceClaims::LockFileName(longB));

    DeviceClaims claims(folder.string());
    ASSERT_TRUE(claims.Claim(kPath));
    EXPECT_TRUE(std::filesystem::exists(folder / "_dev_hidraw3-24679c11d3c39e04.lock"));
}

TEST_F(DeviceClaimsTest, OnePathHasOneHolder)
{
    DeviceClaims first(folder.string());
    DeviceClaims second(folder.string());
    EXPECT_TRUE(first.IsDevicePathFree(kPath));
    ASSERT_TRUE(first.Claim(kPath));
    EXPECT_TRUE(first.Claim(kPath)) << "claiming twice is one claim";
    EXPECT_FALSE(first.IsDevicePathFree(kPath));
    EXPECT_FALSE(second.IsDevicePathFree(kPath));
    EXPECT_FALSE(second.Claim(kPath)) << "a path another holder has cannot be claimed";
    EXPECT_TRUE(second.IsDevicePathFree("/dev/hidraw4")) << "other paths stay free";

    second.Release(kPath); // not its claim: nothing changes
    EXPECT_FALSE(second.IsDevicePathFree(kPath));
    EXPECT_TRUE(first.IsClaimedHere(kPath));

    first.Release(kPath);
    EXPECT_TRUE(second.IsDevicePathFree(kPath));
    ASSERT_TRUE(second.Claim(kPath));
    EXPECT_FALSE(first.Claim(kPath));
}

// A program that dies holding a claim leaves no claim behind.
TEST_F(DeviceClaimsTest, TheClaimOfAProgramThatDiedIsGone)
{
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        ::close(ready[0]);
        DeviceClaims claims(folder.string());
        const char ok = claims.Claim(kPath) ? 1 : 0;
        if (::write(ready[1], &ok, 1) != 1)
            ::_exit(1);
        for (;;)
            ::pause(); // holds the claim until killed
    }
    ::close(ready[1]);
    char ok = 0;
    ASSERT_EQ(::read(ready[0], &ok, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(ok, 1) << "the other program took the claim";

    DeviceClaims here(folder.string());
    EXPECT_FALSE(here.IsDevicePathFree(kPath));
    EXPECT_FALSE(here.Claim(kPath));

    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(here.IsDevicePathFree(kPath));
    EXPECT_TRUE(here.Claim(kPath));
}
