/*
 * Tests SimHidPort, which presents a SimulatedAmplifier, plus any added devices, as an enumerable
 * and openable HID port. The fixture tests run on a ManualClock, so a read that waits advances
 * that clock by the time it waited rather than sleeping, and the tests can check waiting times
 * exactly. The real-time tests at the end build the port without a clock and check that reads
 * really wait and that another thread's reply or unplug wakes them. Open claims the amplifier, so
 * opening from a second port or a second time fails until Close or an unplug releases it.
 */
#include "SimHidPort.h"
#include "SimTestBytes.h"
#include "SimulatedAmplifier.h"

#include <gtest/gtest.h>

#include <thread>

using namespace std::chrono_literals;

namespace
{
const Bytes kPoll = Request(0, 4, 3);

// Members are constructed in declaration order, so amp and clock exist before port is built from
// them.
class AmpsimPort : public ::testing::Test
{
protected:
    // The status poll fits in one report, so a single Write sends it.
    bool WritePoll() { return port.Write(Reports(kPoll)[0]); }

    SimulatedAmplifier amp;
    ManualClock clock;
    SimHidPort port{amp, clock};
};

// Compares all four fields that the enumeration tests set, so EXPECT_TRUE can check whole entries.
bool operator==(const HidDeviceInfo& a, const HidDeviceInfo& b)
{
    return a.path == b.path && a.vendorId == b.vendorId && a.productId == b.productId &&
           a.release == b.release;
}
} // namespace

// The amplifier appears as one fixed entry only while plugged in, and reappears once plugged in
// again.
TEST_F(AmpsimPort, EnumeratesTheAmplifierWhilePluggedIn)
{
    const HidDeviceInfo amplifier{"sim:0", 0x0483, 0x5750, 0x0200};
    std::vector<HidDeviceInfo> devices = port.Enumerate();
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_TRUE(devices[0] == amplifier);

    amp.Unplug();
    EXPECT_TRUE(port.Enumerate().empty());
    amp.PlugIn();
    EXPECT_EQ(port.Enumerate().size(), 1u);
}

// Added devices come in the order they were added, ahead of the amplifier; unplugging removes only
// the amplifier's entry.
TEST_F(AmpsimPort, ListsOtherDevicesAheadOfTheAmplifier)
{
    const HidDeviceInfo oldVersion{"sim:old", 0x0483, 0x5750, 0x0100};
    const HidDeviceInfo otherProduct{"sim:mouse", 0x046D, 0xC077, 0x0200};
    port.AddOtherDevice(oldVersion);
    port.AddOtherDevice(otherProduct);
    const std::vector<HidDeviceInfo> devices = port.Enumerate();
    ASSERT_EQ(devices.size(), 3u);
    EXPECT_TRUE(devices[0] == oldVersion);
    EXPECT_TRUE(devices[1] == otherProduct);
    EXPECT_EQ(devices[2].path, "sim:0");

    amp.Unplug();
    EXPECT_EQ(port.Enumerate().size(), 2u) << "the others stay";
}

// Only enumerated paths open, and Close empties OpenPath as well as IsOpen.
TEST_F(AmpsimPort, OpensOnlyKnownPaths)
{
    EXPECT_FALSE(port.Open("sim:1"));
    EXPECT_FALSE(port.IsOpen());
    EXPECT_TRUE(port.Open("sim:0"));
    EXPECT_TRUE(port.IsOpen());
    EXPECT_EQ(port.OpenPath(), "sim:0");
    port.Close();
    EXPECT_FALSE(port.IsOpen());
    EXPECT_EQ(port.OpenPath(), "");
}

// A refused second Open leaves the holder's handle open, and Close frees the amplifier for another
// port.
TEST_F(AmpsimPort, OpenIsExclusive)
{
    SimHidPort otherProgram(amp, clock);
    ASSERT_TRUE(port.Open("sim:0"));
    EXPECT_FALSE(otherProgram.Open("sim:0"));
    EXPECT_FALSE(port.Open("sim:0")) << "not even the holder opens it twice";
    EXPECT_TRUE(port.IsOpen());
    port.Close();
    EXPECT_TRUE(otherProgram.Open("sim:0"));
}

// A closed port reports Error, not Timeout, so a reader can tell a missing handle from a quiet
// device.
TEST_F(AmpsimPort, ClosedPortNeitherReadsNorWrites)
{
    HidReport r{};
    EXPECT_FALSE(WritePoll());
    EXPECT_EQ(port.Read(r, 2000ms), HidPort::ReadResult::Error);
}

// Byte 5 is the kind byte after the id and the four preamble bytes; a reply already waiting is
// returned without advancing the clock.
TEST_F(AmpsimPort, ReadsAPendingReplyAtOnce)
{
    ASSERT_TRUE(port.Open("sim:0"));
    ASSERT_TRUE(WritePoll());
    const auto before = clock.Now();
    HidReport r{};
    ASSERT_EQ(port.Read(r, 2000ms), HidPort::ReadResult::Report);
    EXPECT_EQ(clock.Now(), before);
    EXPECT_EQ(r[0], 0);
    EXPECT_EQ(r[5], 0x66) << "data reply";
    EXPECT_EQ(amp.ReceivedFrameCount(), 1u);
}

// Even a zero time-out advances the clock by exactly the time-out given.
TEST_F(AmpsimPort, TimesOutOnTheClockWhenNothingIsPending)
{
    ASSERT_TRUE(port.Open("sim:0"));
    const struct
    {
        std::chrono::milliseconds timeout;
    } cases[] = {{2000ms}, {20ms}, {0ms}};
    for (const auto& c : cases)
    {
        const auto before = clock.Now();
        HidReport r{};
        EXPECT_EQ(port.Read(r, c.timeout), HidPort::ReadResult::Timeout);
        EXPECT_EQ(clock.Now() - before, c.timeout);
    }
}

// A silent amplifier takes the write but never answers, so the read waits out its full time-out.
TEST_F(AmpsimPort, ASilentAmplifierLetsEveryReadTimeOut)
{
    amp.InjectFault(SimFault::Silent);
    ASSERT_TRUE(port.Open("sim:0"));
    ASSERT_TRUE(WritePoll());
    const auto before = clock.Now();
    HidReport r{};
    EXPECT_EQ(port.Read(r, 2000ms), HidPort::ReadResult::Timeout);
    EXPECT_EQ(clock.Now() - before, 2000ms);
}

// Each read costs 100 ms on the clock, 31 of them 3100 ms; filling the report with 0x77 first
// proves each read overwrites all 65 bytes.
TEST_F(AmpsimPort, StrayReportsKeepComingWhileIdle)
{
    amp.InjectFault(SimFault::StrayReports);
    amp.InjectFault(SimFault::Silent);
    ASSERT_TRUE(port.Open("sim:0"));
    ASSERT_TRUE(WritePoll());
    // A device that chatters zeros: a reader sees a report every 100 ms and never a time-out.
    const auto before = clock.Now();
    for (int i = 0; i < 31; ++i)
    {
        HidReport r{};
        r.fill(0x77);
        ASSERT_EQ(port.Read(r, 2000ms), HidPort::ReadResult::Report);
        EXPECT_EQ(r, HidReport{});
    }
    EXPECT_EQ(clock.Now() - before, 3100ms);

    HidReport r{};
    EXPECT_EQ(port.Read(r, 40ms), HidPort::ReadResult::Report) << "a short time-out still gets one";
}

// After an unplug the handle stays open but dead: reads fail, writes fail, and replugging does not
// revive it, while a new port may claim the replugged amplifier.
TEST_F(AmpsimPort, UnplugKillsTheOpenHandle)
{
    ASSERT_TRUE(port.Open("sim:0"));
    ASSERT_TRUE(WritePoll());
    amp.Unplug();
    HidReport r{};
    EXPECT_EQ(port.Read(r, 2000ms), HidPort::ReadResult::Error);
    EXPECT_FALSE(WritePoll());
    EXPECT_TRUE(port.IsOpen()) << "the handle is dead, not closed";

    amp.PlugIn();
    EXPECT_EQ(port.Read(r, 2000ms), HidPort::ReadResult::Error) << "still the old handle";
    EXPECT_FALSE(WritePoll());

    SimHidPort fresh(amp, clock);
    EXPECT_TRUE(fresh.Open("sim:0")) << "the replugged device is free";
    port.Close();
    EXPECT_TRUE(amp.IsClaimed()) << "closing the dead handle leaves the new one alone";
}

TEST_F(AmpsimPort, CannotOpenAnUnpluggedAmplifier)
{
    amp.Unplug();
    EXPECT_FALSE(port.Open("sim:0"));
}

// An added device takes writes but never answers, and none of its traffic reaches the amplifier or
// claims it.
TEST_F(AmpsimPort, OtherDevicesOpenButNeverAnswer)
{
    port.AddOtherDevice({"sim:old", 0x0483, 0x5750, 0x0100});
    ASSERT_TRUE(port.Open("sim:old"));
    EXPECT_TRUE(WritePoll());
    HidReport r{};
    const auto before = clock.Now();
    EXPECT_EQ(port.Read(r, 2000ms), HidPort::ReadResult::Timeout);
    EXPECT_EQ(clock.Now() - before, 2000ms);
    EXPECT_EQ(amp.ReceivedFrameCount(), 0u);
    EXPECT_FALSE(amp.IsClaimed());

    // Opening the amplifier from here gives up the other device.
    ASSERT_TRUE(port.Open("sim:0"));
    EXPECT_EQ(port.OpenPath(), "sim:0");
}

// A reply queued for the closed handle is not handed to the new one, so the read times out.
TEST_F(AmpsimPort, AReopenedHandleDoesNotSeeOldReplies)
{
    ASSERT_TRUE(port.Open("sim:0"));
    ASSERT_TRUE(WritePoll());
    port.Close();
    ASSERT_TRUE(port.Open("sim:0"));
    HidReport r{};
    EXPECT_EQ(port.Read(r, 100ms), HidPort::ReadResult::Timeout);
}

// Without a clock the port waits in real time, for at least the time-out.
TEST(AmpsimPortRealTime, WaitsOutTheTimeOut)
{
    SimulatedAmplifier amp;
    SimHidPort port(amp);
    ASSERT_TRUE(port.Open("sim:0"));
    const auto before = std::chrono::steady_clock::now();
    HidReport r{};
    EXPECT_EQ(port.Read(r, 50ms), HidPort::ReadResult::Timeout);
    EXPECT_GE(std::chrono::steady_clock::now() - before, 50ms);
}

// The reply is fed to the amplifier from another thread; finishing well under the 10 s time-out
// shows the read woke on it rather than waiting the time-out out.
TEST(AmpsimPortRealTime, WakesWhenAReplyArrives)
{
    SimulatedAmplifier amp;
    SimHidPort port(amp);
    ASSERT_TRUE(port.Open("sim:0"));
    std::thread other(
        [&amp]
        {
            std::this_thread::sleep_for(20ms);
            amp.ReceiveReport(Reports(Request(0, 4, 3))[0]);
        });
    const auto before = std::chrono::steady_clock::now();
    HidReport r{};
    const HidPort::ReadResult result = port.Read(r, 10s);
    const auto waited = std::chrono::steady_clock::now() - before;
    // Joined before the checks, so the thread has finished before the test ends and amp is
    // destroyed.
    other.join();
    EXPECT_EQ(result, HidPort::ReadResult::Report);
    EXPECT_LT(waited, 5s);
}

// An unplug from another thread must end the wait at once with Error, well before the time-out.
TEST(AmpsimPortRealTime, WakesWithAnErrorWhenUnplugged)
{
    SimulatedAmplifier amp;
    SimHidPort port(amp);
    ASSERT_TRUE(port.Open("sim:0"));
    std::thread other(
        [&amp]
        {
            std::this_thread::sleep_for(20ms);
            amp.Unplug();
        });
    const auto before = std::chrono::steady_clock::now();
    HidReport r{};
    const HidPort::ReadResult result = port.Read(r, 10s);
    const auto waited = std::chrono::steady_clock::now() - before;
    other.join();
    EXPECT_EQ(result, HidPort::ReadResult::Error);
    EXPECT_LT(waited, 5s);
}
