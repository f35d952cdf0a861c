#pragma once

// What the simulated amplifier received since a mark: the tests that drive a window against it
// mark, act, then look at or wait for the frames that followed.

#include "SimulatedAmplifier.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class SimFrameWatch
{
public:
    explicit SimFrameWatch(const SimulatedAmplifier& amplifier) : m_Amplifier(amplifier) {}

    // Frames received from now on are the ones Since and FirstMatch look at.
    void Mark()
    {
        const auto all = m_Amplifier.ReceivedFrames();
        if (!all.empty())
            m_Mark = all.back().sequence + 1;
    }
    std::vector<SimFrame> Since() const
    {
        std::vector<SimFrame> frames;
        for (const SimRecordedFrame& f : m_Amplifier.ReceivedFrames(m_Mark))
            frames.push_back(f.frame);
        return frames;
    }
    // The first frame since the mark that matches, if one came.
    std::optional<SimFrame> FirstMatch(const std::function<bool(const SimFrame&)>& matches) const
    {
        for (const SimRecordedFrame& f : m_Amplifier.ReceivedFrames(m_Mark))
            if (matches(f.frame))
                return f.frame;
        return std::nullopt;
    }

private:
    const SimulatedAmplifier& m_Amplifier;
    std::uint64_t m_Mark = 0;
};
