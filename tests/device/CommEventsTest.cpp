#include "CommEvents.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace std::chrono_literals;

namespace
{
const char* Name(CommEvents::Event e)
{
    switch (e)
    {
    case CommEvents::kQuit:
        return "quit";
    case CommEvents::kFirmware:
        return "firmware";
    case CommEvents::kNormal:
        return "normal";
    case CommEvents::kTimeout:
        return "time-out";
    }
    return "?";
}
} // namespace

// The lowest signalled event wins: quit before firmware before normal. Every case is decided with
// a zero wait, so a fault shows at once instead of as a thread that never ends.
TEST(CommEvents, TheLowestSignalledEventWins)
{
    const struct
    {
        bool quit, firmware, normal;
        CommEvents::Event expected;
    } cases[] = {
        {false, false, false, CommEvents::kTimeout}, {false, false, true, CommEvents::kNormal},
        {false, true, false, CommEvents::kFirmware}, {false, true, true, CommEvents::kFirmware},
        {true, false, false, CommEvents::kQuit},     {true, false, true, CommEvents::kQuit},
        {true, true, false, CommEvents::kQuit},      {true, true, true, CommEvents::kQuit},
    };
    for (const auto& c : cases)
    {
        CommEvents events;
        if (c.quit)
            events.Signal(CommEvents::kQuit);
        if (c.firmware)
            events.Signal(CommEvents::kFirmware);
        if (c.normal)
            events.Signal(CommEvents::kNormal);
        const CommEvents::Event got = events.WaitAny(0ms);
        EXPECT_STREQ(Name(got), Name(c.expected))
            << "quit " << c.quit << ", firmware " << c.firmware << ", normal " << c.normal;
    }
}

// Manual reset: waiting does not clear an event; only a reset does.
TEST(CommEvents, EventsStaySignalledUntilReset)
{
    CommEvents events;
    events.Signal(CommEvents::kNormal);
    EXPECT_EQ(events.WaitAny(0ms), CommEvents::kNormal);
    EXPECT_EQ(events.WaitAny(0ms), CommEvents::kNormal);
    EXPECT_TRUE(events.IsSignalled(CommEvents::kNormal));
    events.Signal(CommEvents::kQuit);
    EXPECT_EQ(events.WaitAny(0ms), CommEvents::kQuit);
    events.Reset(CommEvents::kQuit);
    EXPECT_EQ(events.WaitAny(0ms), CommEvents::kNormal);
    events.Signal(CommEvents::kFirmware);
    events.ResetAll();
    EXPECT_EQ(events.WaitAny(0ms), CommEvents::kTimeout);
    EXPECT_FALSE(events.IsSignalled(CommEvents::kFirmware));
}

// A signal from another thread ends a wait long before its time-out.
TEST(CommEvents, ASignalWakesAWaiter)
{
    CommEvents events;
    std::thread signaller(
        [&]
        {
            std::this_thread::sleep_for(5ms);
            events.Signal(CommEvents::kFirmware);
        });
    const auto start = std::chrono::steady_clock::now();
    const CommEvents::Event got = events.WaitAny(10s);
    const auto waited = std::chrono::steady_clock::now() - start;
    signaller.join();
    EXPECT_EQ(got, CommEvents::kFirmware);
    EXPECT_LT(waited, 5s);
}
