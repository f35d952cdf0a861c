#pragma once

// The time the link measures its time-outs and paces its turns with. The program uses the steady
// clock and real sleeps; tests use a manual clock whose sleeps only move its time forward, so the
// device's real time-outs (2 s, 3 s) are exercised without waiting for them.

#include <atomic>
#include <chrono>

class DeviceClock
{
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    virtual ~DeviceClock() = default;
    virtual TimePoint Now() = 0;
    virtual void SleepFor(std::chrono::milliseconds duration) = 0;
};

// The steady clock and this_thread::sleep_for.
DeviceClock& SystemClock();

// Runs `factor` times faster than real time: a 2 s time-out passes in 2 s / factor, and threads
// really wait, so tests of the threaded link neither spin nor take the device's full time.
class ScaledClock : public DeviceClock
{
public:
    explicit ScaledClock(int factor) : m_Factor(factor), m_Start(std::chrono::steady_clock::now()) {}
    TimePoint Now() override { return m_Start + (std::chrono::steady_clock::now() - m_Start) * m_Factor; }
    void SleepFor(std::chrono::milliseconds duration) override;

private:
    int m_Factor;
    TimePoint m_Start;
};

// Moves only when told to or when slept on; for single-threaded tests of the time-outs.
class ManualClock : public DeviceClock
{
public:
    TimePoint Now() override { return TimePoint(std::chrono::nanoseconds(m_Now.load())); }
    void SleepFor(std::chrono::milliseconds duration) override { Advance(duration); }
    void Advance(std::chrono::nanoseconds duration) { m_Now.fetch_add(duration.count()); }

private:
    std::atomic<long long> m_Now{std::chrono::nanoseconds(std::chrono::hours(1)).count()};
};
