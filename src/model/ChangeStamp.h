#pragma once

#include <atomic>

// A change stamp or flag shared by the two threads: the user-interface thread sets it after it
// has stored the values of its group, the transfer thread takes it before it packs them. Take
// clears the stamp only if it still holds the value read, so an edit that lands in between either
// travels with the frame being built (its values were stored before its stamp) or leaves the
// stamp set for a later turn.
class ChangeStamp
{
public:
    ChangeStamp() = default;
    ChangeStamp(const ChangeStamp&) = delete;
    ChangeStamp& operator=(const ChangeStamp&) = delete;

    void Set(int value) { m_Value.store(value); }
    int Get() const { return m_Value.load(); }

    // True when the stamp was set; it is then cleared (unless an edit replaced it meanwhile).
    bool Take()
    {
        int seen = m_Value.load();
        if (seen == 0)
            return false;
        m_Value.compare_exchange_strong(seen, 0);
        return true;
    }

private:
    std::atomic<int> m_Value{0};
};
