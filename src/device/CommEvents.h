#pragma once

// The transfer thread's events: quit, firmware turn and normal turn. Manual reset: a signalled
// event stays signalled until reset, so a signalled normal event keeps the loop turning. WaitAny
// returns the lowest signalled event, so quit goes before firmware and firmware before normal.

#include <array>
#include <chrono>
#include <condition_variable>
#include <mutex>

class CommEvents
{
public:
    enum Event
    {
        kQuit = 0,
        kFirmware = 1,
        kNormal = 2,
        kTimeout = -1,
    };

    void Signal(Event e);
    void Reset(Event e);
    void ResetAll();
    bool IsSignalled(Event e) const;
    Event WaitAny(std::chrono::milliseconds timeout);

private:
    mutable std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::array<bool, 3> m_Signalled{};
};
