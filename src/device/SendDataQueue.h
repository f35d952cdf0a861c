#pragma once

#include "SendData.h"

#include <deque>
#include <memory>

// First in, first out list of the frames waiting for the device; the head is element 0. The
// queue owns its frames: removing one deletes it.
class CSendDataQueue
{
public:
    void Add(std::unique_ptr<CSendData> frame)
    {
        if (frame)
            m_Frames.push_back(std::move(frame));
    }
    int GetCount() const { return static_cast<int>(m_Frames.size()); }
    bool IsEmpty() const { return m_Frames.empty(); }
    CSendData* GetAt(int i) const
    {
        return i >= 0 && i < GetCount() ? m_Frames[static_cast<std::size_t>(i)].get() : nullptr;
    }
    CSendData* GetHead() const { return GetAt(0); }
    void RemoveAt(int i)
    {
        if (i >= 0 && i < GetCount())
            m_Frames.erase(m_Frames.begin() + i);
    }
    void RemoveHead() { RemoveAt(0); }
    void RemoveAll() { m_Frames.clear(); }

private:
    std::deque<std::unique_ptr<CSendData>> m_Frames;
};
