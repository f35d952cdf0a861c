#include "StartHeap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace
{
struct Mapping
{
    std::string name;  // "[heap]", a file, or empty
    std::string flags; // the VmFlags line
};

// The mapping of this process that holds address, read from /proc/self/smaps.
Mapping MappingHolding(const void* address)
{
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream smaps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    Mapping found;
    while (std::getline(smaps, line))
    {
        std::uintptr_t start = 0;
        std::uintptr_t end = 0;
        char dash = 0;
        std::istringstream fields(line);
        if (fields >> std::hex >> start >> dash >> end && dash == '-')
        {
            if (inside)
                break;
            inside = start <= at && at < end;
            if (inside)
            {
                std::string perms, offset, device, inode;
                fields >> perms >> offset >> device >> inode;
                std::getline(fields >> std::ws, found.name);
            }
        }
        else if (inside && line.rfind("VmFlags:", 0) == 0)
            found.flags = line + " ";
    }
    return found;
}

bool KernelOffersLargePages()
{
    return std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled").good();
}
} // namespace

// Each test runs in a process of its own, so the allocator's settings change for this one only.
TEST(StartHeap, ServesPictureSizedBlocksFromTheHeapAdvisedForLargePages)
{
    const bool advised = ReserveStartHeap(std::size_t{8} << 20);
    if (kSanitizerAllocator)
    {
        EXPECT_FALSE(advised);
        GTEST_SKIP() << "a sanitizer's allocator has no heap of its own to reserve";
    }
    // Without /sys (a bare chroot) the kernel's offer cannot be seen; the advice may still be taken.
    if (KernelOffersLargePages())
    {
        EXPECT_TRUE(advised);
    }
    EXPECT_EQ(ReserveStartHeap(std::size_t{1} << 20), advised) << "a later call changes nothing";

    // The heap's fresh top is advised; a block of a full-window picture's size, which the
    // allocator would otherwise map apart, is served from the heap.
    const Mapping top = MappingHolding(static_cast<char*>(sbrk(0)) - 1);
    EXPECT_EQ(top.name, "[heap]");
    if (advised)
    {
        EXPECT_NE(top.flags.find(" hg "), std::string::npos) << top.flags;
    }
    constexpr std::size_t kPicture = std::size_t{1284} * 669 * 4;
    char* volatile picture = static_cast<char*>(std::malloc(kPicture));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(MappingHolding(picture).name, "[heap]");
    std::free(picture);
}
