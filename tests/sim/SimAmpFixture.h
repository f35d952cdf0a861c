#pragma once

// Drives a SimulatedAmplifier the way the program's port does: frames cut into 65-byte reports in,
// reply reports out.

#include "SimTestBytes.h"
#include "SimulatedAmplifier.h"

#include <gtest/gtest.h>

#include <string>

class AmpFixture : public ::testing::Test
{
protected:
    void Send(const Bytes& frame)
    {
        for (const HidReport& r : Reports(frame))
            ASSERT_TRUE(amp.ReceiveReport(r));
    }

    std::vector<HidReport> TakeAll()
    {
        std::vector<HidReport> reports;
        HidReport r{};
        while (amp.TakeReport(r, amp.PlugCount()) == SimulatedAmplifier::ReadResult::Report)
            reports.push_back(r);
        return reports;
    }

    // Every reply frame pending, parsed; each must be intact.
    std::vector<SimFrame> Replies()
    {
        SimFrameAssembler assembler;
        std::vector<SimFrame> frames;
        for (const auto& result : assembler.Feed(Stream(TakeAll())))
        {
            EXPECT_TRUE(result.intact);
            frames.push_back(result.frame);
        }
        return frames;
    }

    // Sends one frame and returns its one reply.
    SimFrame Exchange(const Bytes& frame)
    {
        Send(frame);
        const std::vector<SimFrame> replies = Replies();
        EXPECT_EQ(replies.size(), 1u);
        return replies.empty() ? SimFrame{} : replies.front();
    }

    // Everything a frame could change, for checking that a refused frame changed nothing.
    struct State
    {
        std::vector<SimPresetImage> images;
        SimSystemBlock system;
        SimSmallBlock volumes, lock, mix;
        bool operator==(const State&) const = default;
    };

    State Snapshot() const
    {
        State s;
        for (int bank = 0; bank <= 6; ++bank)
            s.images.push_back(amp.Image(bank));
        s.system = amp.SystemBlock();
        s.volumes = amp.SourceVolumes();
        s.lock = amp.LockBlock();
        s.mix = amp.MixGlobals();
        return s;
    }

    static Bytes Text(const std::string& s) { return Bytes(s.begin(), s.end()); }

    SimulatedAmplifier amp;
};
