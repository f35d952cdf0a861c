/*
 * Keeps three manual-reset flags under one mutex, with a condition variable that wakes waiters.
 * Only Signal notifies, since a reset never has to release a waiter.
 */
#include "CommEvents.h"

void CommEvents::Signal(Event e)
{
    {
        std::lock_guard lock(m_Mutex);
        m_Signalled[static_cast<std::size_t>(e)] = true;
    }
    m_Changed.notify_all();
}

void CommEvents::Reset(Event e)
{
    std::lock_guard lock(m_Mutex);
    m_Signalled[static_cast<std::size_t>(e)] = false;
}

void CommEvents::ResetAll()
{
    std::lock_guard lock(m_Mutex);
    m_Signalled.fill(false);
}

bool CommEvents::IsSignalled(Event e) const
{
    std::lock_guard lock(m_Mutex);
    return m_Signalled[static_cast<std::size_t>(e)];
}

CommEvents::Event CommEvents::WaitAny(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_Mutex);
    const auto any = [this] { return m_Signalled[0] || m_Signalled[1] || m_Signalled[2]; };
    if (!m_Changed.wait_for(lock, timeout, any))
        return kTimeout;
    // The scan starts at kQuit and returns the lowest set event without clearing it. With both
    // firmware and normal set, kFirmware comes back.
    for (int e = kQuit; e <= kNormal; ++e)
        if (m_Signalled[static_cast<std::size_t>(e)])
            return static_cast<Event>(e);
    return kTimeout;
}
