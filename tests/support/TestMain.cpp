// The main() of every test program. Before any test runs it gives the process folders of its own
// for everything a test could share with another process through the machine: the runtime folder
// (device claims), the settings, data, cache and state folders and the temporary folder. Two test
// processes started at once, by ctest -j or by hand, therefore never see each other's claims or
// files. The folder is removed when the program ends.

#include "TestMachineState.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{
std::filesystem::path g_Root;

void MakePrivateFolder(const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
}

bool MakeRoot()
{
    const char* tmp = std::getenv("TMPDIR");
    const std::filesystem::path base =
        tmp && *tmp ? std::filesystem::path(tmp) : std::filesystem::path("/tmp");
    std::string pattern = (base / "qad-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
    {
        std::fprintf(stderr, "test main: cannot make a folder under %s: %s\n", base.c_str(),
                     std::strerror(errno));
        return false;
    }
    g_Root = pattern;
    const struct
    {
        const char* variable;
        const char* folder;
    } folders[] = {
        {"XDG_RUNTIME_DIR", "runtime"}, {"XDG_CONFIG_HOME", "config"}, {"XDG_DATA_HOME", "data"},
        {"XDG_CACHE_HOME", "cache"},    {"XDG_STATE_HOME", "state"},   {"TMPDIR", "tmp"},
    };
    for (const auto& f : folders)
    {
        const std::filesystem::path folder = g_Root / f.folder;
        MakePrivateFolder(folder);
        ::setenv(f.variable, folder.c_str(), 1);
    }
    return true;
}
} // namespace

const std::filesystem::path& TestMachineStateRoot()
{
    return g_Root;
}

int main(int argc, char** argv)
{
    if (!MakeRoot())
        return 2;
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::error_code ignored;
    std::filesystem::remove_all(g_Root, ignored);
    return result;
}
