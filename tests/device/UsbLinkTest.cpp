/*
 * Drives CUsbLink against a SimulatedAmplifier behind a SimHidPort, with a ManualClock that
 * advances only while the link waits, so time-outs are measured exactly and no test sleeps. Each
 * UsbTransaction call is one turn. With an empty queue, a turn takes a frame from the change
 * source; otherwise it writes the head frame and reads until a reply, a time-out or a lost device.
 * Faults injected into the simulator choose which ending a test sees, and the RecordingPoster
 * shows what the link posted.
 */
#include "UsbLink.h"
#include "DataDefine.h"
#include "DeviceGlobals.h"
#include "FrameBuilder.h"
#include "RecordingPoster.h"
#include "SimHidPort.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace LinkMessage;
using namespace std::chrono_literals;

namespace
{
// One transaction at a time on the test's thread, with a clock that moves only when the link
// waits: the device's time-outs are checked to the millisecond without waiting for them.
class UsbLinkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetDeviceState();
        folder = std::filesystem::temp_directory_path() / ("qad-link-test-" + std::to_string(::getpid()));
        claims = std::make_unique<DeviceClaims>(folder.string());
        port = std::make_unique<SimHidPort>(amp, clock);
        link = std::make_unique<CUsbLink>(*port, command, *claims, clock);
        link->SetView(&poster);
        command.SetOwner(&poster);
        // The change source supplies a status poll whenever the queue is empty, which gives each
        // test a frame to send on its second turn.
        link->SetChangeSource([] { return BuildItemFrame(FRAME_TYPE_STATUS_POLL, 0, 0); });
        ASSERT_TRUE(link->FindAndOpenHidDevice());
    }
    void TearDown() override
    {
        // The handle is closed and the device path released before the claims folder is deleted.
        link->CloseHandle();
        link->ReleaseDevicePath();
        std::filesystem::remove_all(folder);
        ResetDeviceState();
    }

    std::chrono::milliseconds Elapsed(DeviceClock::TimePoint since)
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(clock.Now() - since);
    }

    SimulatedAmplifier amp;
    ManualClock clock;
    RecordingPoster poster;
    CKTVCommand command;
    std::filesystem::path folder;
    std::unique_ptr<DeviceClaims> claims;
    std::unique_ptr<SimHidPort> port;
    std::unique_ptr<CUsbLink> link;
};
} // namespace

TEST_F(UsbLinkTest, TurnsAlternateBetweenQueueingAndTransacting)
{
    link->UsbTransaction();
    EXPECT_EQ(command.GetCount(), 1) << "an empty queue gets the next change";
    EXPECT_EQ(amp.ReceivedFrameCount(), 0u) << "and nothing is written on that turn";
    link->UsbTransaction();
    EXPECT_EQ(amp.ReceivedFrameCount(), 1u);
    EXPECT_EQ(command.GetCount(), 0) << "the reply removed the frame";
    EXPECT_TRUE(poster.Take().empty());
}

TEST_F(UsbLinkTest, NoReportWithinTwoSecondsIsALinkError)
{
    amp.InjectFault(SimFault::Silent);
    link->UsbTransaction();
    const auto start = clock.Now();
    link->UsbTransaction();
    // With no report at all, the clock moves by exactly the two-second read limit.
    EXPECT_EQ(Elapsed(start), 2000ms);
    EXPECT_EQ(poster.Take(), (std::vector<RecordingPoster::Message>{{UM_LINK_ERROR, 0, 0}}));
    EXPECT_EQ(command.GetCount(), 1) << "the unanswered frame stays queued";
}

TEST_F(UsbLinkTest, ReportsThatCompleteNoFrameForThreeSecondsAreALinkError)
{
    amp.InjectFault(SimFault::StrayReports);
    amp.InjectFault(SimFault::BadCheck);
    link->UsbTransaction();
    const auto start = clock.Now();
    link->UsbTransaction();
    // A zero report every 100 ms: the 31st read passes 3 s, then the 10 ms pause.
    EXPECT_EQ(Elapsed(start), 3110ms);
    EXPECT_EQ(poster.Take(), (std::vector<RecordingPoster::Message>{{UM_LINK_ERROR, 0, 0}}));
}

TEST_F(UsbLinkTest, ALinkThatWasTakenDownPostsNothing)
{
    amp.InjectFault(SimFault::Silent);
    link->UsbTransaction();
    // Clearing g_UsbLinkUp between turns makes the next turn neither write nor post, even though
    // the device is still silent.
    g_UsbLinkUp = 0;
    link->UsbTransaction();
    EXPECT_TRUE(poster.Take().empty());
    EXPECT_EQ(amp.ReceivedFrameCount(), 0u) << "a link that is down writes nothing";
}

TEST_F(UsbLinkTest, UnpluggedDeviceEndsTheReadAtOnce)
{
    link->UsbTransaction();
    amp.Unplug();
    const auto start = clock.Now();
    link->UsbTransaction();
    // An unplugged device fails the read at once, so no wait passes before the link error.
    EXPECT_EQ(Elapsed(start), 0ms);
    EXPECT_EQ(poster.Take(), (std::vector<RecordingPoster::Message>{{UM_LINK_ERROR, 0, 0}}));
}
