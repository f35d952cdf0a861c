/*
 * Supplies the real clock as one function-local static shared by every caller, and the scaled
 * clock's shortened sleep.
 */
#include "DeviceClock.h"

#include <thread>

namespace
{
class SteadyClock : public DeviceClock
{
public:
    TimePoint Now() override { return std::chrono::steady_clock::now(); }
    void SleepFor(std::chrono::milliseconds duration) override { std::this_thread::sleep_for(duration); }
};
} // namespace

DeviceClock& SystemClock()
{
    static SteadyClock clock;
    return clock;
}

void ScaledClock::SleepFor(std::chrono::milliseconds duration)
{
    // The division is done in microseconds so short sleeps keep their length. For example, 2000 ms
    // at factor 4 sleeps 500000 µs, and 1 ms at factor 3 sleeps 333 µs instead of 0.
    std::this_thread::sleep_for(std::chrono::duration_cast<std::chrono::microseconds>(duration) / m_Factor);
}
