#include "DataDefine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <mutex>
#include <thread>

using namespace std::chrono_literals;

namespace
{
// The transfer thread's pattern: take g_SendLock, hold it for a transaction, release it and take
// it again at once. Returns how many of its turns ended while the calling thread waited for the
// lock. The worker stops on its own after a bounded number of turns, so a lock that never serves
// the waiter shows as a large count, not as a hang.
int TurnsEndedWhileWaiting()
{
    constexpr int kMaxTurns = 300;
    std::atomic<bool> stop{false};
    std::atomic<int> ended{0};
    std::thread transfer(
        [&]
        {
            for (int i = 0; i < kMaxTurns && !stop; ++i)
            {
                std::lock_guard lock(g_SendLock);
                std::this_thread::sleep_for(1ms);
                ++ended;
            }
        });
    while (ended < 2)
        std::this_thread::sleep_for(100us);
    const int before = ended;
    int during = 0;
    {
        std::lock_guard lock(g_SendLock);
        during = ended - before;
        stop = true;
    }
    transfer.join();
    return during;
}
} // namespace

// The user-interface thread that queues a batch gets the lock at the end of the current turn,
// not after however many turns the transfer thread manages to start first. A fair lock lets at
// most the running turn and one already asked for end; the best of three tries is taken, so a
// test thread that was merely descheduled between its two steps does not count against the lock.
TEST(SendLock, AWaitingThreadIsServedWithinOneTurn)
{
    int best = INT_MAX;
    for (int trial = 0; trial < 3; ++trial)
        best = std::min(best, TurnsEndedWhileWaiting());
    EXPECT_LE(best, 3) << "turns the transfer thread completed while the user-interface thread waited";
}

TEST(SendLock, IsReEntrantAndExclusive)
{
    std::lock_guard outer(g_SendLock);
    {
        std::lock_guard inner(g_SendLock); // the batch code takes it again inside a locked caller
    }
    bool otherGotIt = true;
    std::thread other(
        [&]
        {
            otherGotIt = g_SendLock.try_lock();
            if (otherGotIt)
                g_SendLock.unlock();
        });
    other.join();
    EXPECT_FALSE(otherGotIt) << "still held by this thread after the inner release";
}
