#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

// A re-entrant mutex that serves waiting threads in the order they asked. The transfer thread
// releases g_SendLock between turns and takes it again at once; with a plain mutex the
// user-interface thread could wait behind many turns. Here it gets the lock at the end of the
// current transaction.
class FairRecursiveMutex
{
public:
    void lock()
    {
        const std::thread::id me = std::this_thread::get_id();
        std::unique_lock guard(m_Mutex);
        if (m_Owner == me)
        {
            ++m_Depth;
            return;
        }
        const unsigned long ticket = m_NextTicket++;
        m_Turn.wait(guard, [&] { return m_Serving == ticket; });
        m_Owner = me;
        m_Depth = 1;
    }

    bool try_lock()
    {
        const std::thread::id me = std::this_thread::get_id();
        std::lock_guard guard(m_Mutex);
        if (m_Owner == me)
        {
            ++m_Depth;
            return true;
        }
        if (m_Depth != 0 || m_Serving != m_NextTicket)
            return false;
        ++m_NextTicket;
        m_Owner = me;
        m_Depth = 1;
        return true;
    }

    void unlock()
    {
        std::unique_lock guard(m_Mutex);
        if (--m_Depth > 0)
            return;
        m_Owner = std::thread::id();
        ++m_Serving;
        guard.unlock();
        m_Turn.notify_all();
    }

private:
    std::mutex m_Mutex;
    std::condition_variable m_Turn;
    std::thread::id m_Owner;
    int m_Depth = 0;
    unsigned long m_NextTicket = 0;
    unsigned long m_Serving = 0;
};
