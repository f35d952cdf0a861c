#include "DataDefine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <pthread.h>
#include <sched.h>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace
{
// The first two processors this process may run on, when it has two.
std::vector<int> TwoProcessors()
{
    cpu_set_t mask;
    CPU_ZERO(&mask);
    std::vector<int> cpus;
    if (sched_getaffinity(0, sizeof mask, &mask) != 0)
        return cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE && cpus.size() < 2; ++cpu)
        if (CPU_ISSET(cpu, &mask))
            cpus.push_back(cpu);
    if (cpus.size() < 2)
        cpus.clear();
    return cpus;
}

void RunOn(const std::vector<int>& cpus, std::size_t which)
{
    if (cpus.empty())
        return;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpus[which], &one);
    pthread_setaffinity_np(pthread_self(), sizeof one, &one);
}

// The transfer thread's pattern: take g_SendLock, hold it for a transaction, release it and take
// it again at once. Returns how many of its turns ended while the other thread (the user
// interface) waited for the lock. The worker stops on its own after a bounded number of turns, so
// a lock that never serves the waiter shows as a large count, not as a hang.
//
// The two threads run on two processors when there are two: then the worker never has to make
// way for the waiter it wakes, and only the lock's own order decides who goes next. (On one
// processor the scheduler tends to hand any lock over at once, fair or not.)
int TurnsEndedWhileWaiting()
{
    constexpr int kMaxTurns = 300;
    const std::vector<int> cpus = TwoProcessors();
    std::atomic<bool> stop{false};
    std::atomic<int> ended{0};
    int during = -1;
    std::thread transfer(
        [&]
        {
            RunOn(cpus, 0);
            for (int i = 0; i < kMaxTurns && !stop; ++i)
            {
                std::lock_guard lock(g_SendLock);
                std::this_thread::sleep_for(1ms);
                ++ended;
            }
        });
    std::thread userInterface(
        [&]
        {
            RunOn(cpus, 1);
            while (ended < 2)
                std::this_thread::sleep_for(100us);
            const int before = ended;
            std::lock_guard lock(g_SendLock);
            during = ended - before;
            stop = true;
        });
    userInterface.join();
    transfer.join();
    return during;
}
} // namespace

// The user-interface thread that queues a batch gets the lock at the end of the current turn,
// not after however many turns the transfer thread starts first. A fair lock lets at most the
// running turn end (and one more when the worker asked a moment before the waiter did); a plain
// re-entrant mutex lets the worker go on turn after turn.
TEST(SendLock, AWaitingThreadIsServedWithinOneTurn)
{
    for (int trial = 0; trial < 3; ++trial)
        EXPECT_LE(TurnsEndedWhileWaiting(), 3)
            << "turns the transfer thread ended while the user-interface thread waited, try " << trial;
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
