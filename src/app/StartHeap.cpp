#include "StartHeap.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace
{
bool Reserve(std::size_t bytes)
{
#if defined(__GLIBC__) && defined(MADV_HUGEPAGE)
    if constexpr (kSanitizerAllocator)
        return false;
    constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
    // The allocator's ceiling for blocks served from the heap rather than mapped apart.
    constexpr std::size_t kLargestHeapBlock = std::size_t{32} << 20;
    bytes = std::min(bytes, kLargestHeapBlock - kLargePage);
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(kLargestHeapBlock));
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * bytes));
    const auto before = reinterpret_cast<std::uintptr_t>(sbrk(0));
    // volatile: an unused allocation and its free would otherwise be taken out together.
    void* volatile block = std::malloc(bytes);
    if (block == nullptr)
        return false;
    std::free(block);
    const auto after = reinterpret_cast<std::uintptr_t>(sbrk(0));
    // Only whole, aligned large pages can be backed by one; the partly used page before stays.
    const std::uintptr_t first = (before + kLargePage - 1) & ~(kLargePage - 1);
    if (before == static_cast<std::uintptr_t>(-1) || first >= after)
        return false;
    return madvise(reinterpret_cast<void*>(first), after - first, MADV_HUGEPAGE) == 0;
#else
    (void)bytes;
    return false;
#endif
}
} // namespace

bool ReserveStartHeap(std::size_t bytes)
{
    static const bool advised = Reserve(bytes);
    return advised;
}
