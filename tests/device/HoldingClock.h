#pragma once

// A ScaledClock on which a test can hold the transfer thread at a point it could otherwise only
// catch by sampling (a step that passes in a few milliseconds, which a starved test thread may
// never see): while a hold is set and its condition is true, a sleep on any thread but the one
// that set the hold waits until the hold is lifted or replaced. The condition is checked under the
// clock's lock at each sleep. A hold lapses after ten seconds, so that a program that joins the
// held thread (a removal that wrongly closes the link, say) fails its test instead of hanging it.

#include "DeviceClock.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class HoldingClock : public ScaledClock
{
public:
    static constexpr std::chrono::seconds kHoldLimit{10};

    using ScaledClock::ScaledClock;

    // Replaces any hold; a thread held by the previous one goes on.
    void HoldWhen(std::function<bool()> condition)
    {
        std::lock_guard lock(m_Mutex);
        m_Condition = std::move(condition);
        m_Setter = std::this_thread::get_id();
        m_Held = false;
        ++m_Generation;
        m_Changed.notify_all();
    }
    void Release() { HoldWhen(nullptr); }

    // Whether a thread is held within the bound.
    bool WaitUntilHeld(std::chrono::seconds bound = std::chrono::seconds(30))
    {
        std::unique_lock lock(m_Mutex);
        return m_Changed.wait_for(lock, bound, [this] { return m_Held; });
    }

    void SleepFor(std::chrono::milliseconds duration) override
    {
        {
            std::unique_lock lock(m_Mutex);
            if (m_Condition && std::this_thread::get_id() != m_Setter && m_Condition())
            {
                m_Held = true;
                m_Changed.notify_all();
                const unsigned generation = m_Generation;
                if (!m_Changed.wait_for(lock, kHoldLimit, [&] { return m_Generation != generation; }))
                    m_Condition = nullptr; // lapsed: no thread is held again
            }
        }
        ScaledClock::SleepFor(duration);
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::function<bool()> m_Condition;
    std::thread::id m_Setter;
    bool m_Held = false;
    unsigned m_Generation = 0;
};
