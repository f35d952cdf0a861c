#pragma once

// Building the main window touches several megabytes of new memory: some 750 controls, the
// model, and pictures the size of the whole window. Each first touch of a 4 KiB page is a fault,
// and where faults are dear (on virtual machines every one of them traps) those faults were the
// largest single part of the start. ReserveStartHeap takes bytes of heap in one block and asks the
// kernel to back it with 2 MiB pages, so that one fault serves what took 512.
//
// The allocator is also set to keep every thread's blocks and every large picture in that heap
// (not in arenas and mappings of their own) and not to hand the reserve back when it is freed.
// Call it first thing in main, before any thread starts. Where the kernel has no large pages the
// advice is refused and only the allocator's settings change; nothing else depends on the answer.
// Under a sanitizer's allocator it does nothing and answers false.
// Later calls change nothing and give the first call's answer.

#include <cstddef>

// Whether this build runs under a sanitizer, whose allocator neither reads the allocator's
// settings nor uses sbrk.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool kSanitizerAllocator = true;
#elif defined(__has_feature)
inline constexpr bool kSanitizerAllocator =
    __has_feature(address_sanitizer) || __has_feature(thread_sanitizer);
#else
inline constexpr bool kSanitizerAllocator = false;
#endif

// Whether the kernel took the advice for a fresh part of the heap.
bool ReserveStartHeap(std::size_t bytes);
