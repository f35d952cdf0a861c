#pragma once

#include "LinkMessages.h"

#include <cstdint>
#include <mutex>
#include <vector>

// Records what the device layer posts to the view, from any thread, with the connection number
// each message carries.
class RecordingPoster : public MessagePoster
{
public:
    using Message = LinkPost;

    void Deliver(const LinkPost& post) override
    {
        std::lock_guard lock(m_Mutex);
        m_Messages.push_back(post);
    }
    std::vector<Message> Take()
    {
        std::lock_guard lock(m_Mutex);
        std::vector<Message> taken;
        taken.swap(m_Messages);
        return taken;
    }
    std::vector<Message> Peek() const
    {
        std::lock_guard lock(m_Mutex);
        return m_Messages;
    }
    bool Holds(int message) const
    {
        std::lock_guard lock(m_Mutex);
        for (const Message& m : m_Messages)
            if (m.message == message)
                return true;
        return false;
    }

private:
    mutable std::mutex m_Mutex;
    std::vector<Message> m_Messages;
};
