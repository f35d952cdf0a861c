#pragma once

#include "LinkMessages.h"

#include <cstdint>
#include <mutex>
#include <vector>

// Records what the device layer posts to the view, from any thread.
class RecordingPoster : public MessagePoster
{
public:
    struct Message
    {
        int message;
        std::intptr_t wParam;
        std::intptr_t lParam;
        bool operator==(const Message&) const = default;
    };

    void Post(int message, std::intptr_t wParam, std::intptr_t lParam) override
    {
        std::lock_guard lock(m_Mutex);
        m_Messages.push_back({message, wParam, lParam});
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

private:
    mutable std::mutex m_Mutex;
    std::vector<Message> m_Messages;
};
