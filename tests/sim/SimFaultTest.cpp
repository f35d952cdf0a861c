/*
 * Tests the fault switches of SimulatedAmplifier through AmpFixture, whose Send cuts a frame into
 * reports and whose TakeAll, Replies and Exchange collect and parse what comes back. Each fault
 * changes either the reply reports or whether a frame is carried out, and several can be on at
 * once. A fault injected with a frame count lasts for that many frames; one injected without a
 * count stays until ClearFault or ClearFaults. A status poll and a mute write serve as the probe
 * frames throughout.
 */
#include "SimAmpFixture.h"

#include <gtest/gtest.h>

namespace
{
// Undisturbed, this poll gets one kind-102 reply with the payload {60, 1, 0}, as the last checks
// in the one-shot and persistent tests expect.
const Bytes kPoll = Request(0, 4, 3);
const Bytes kMuteChannel0 = Write(0, 3, 0, 31, {0, 0, 60, 0, 0, 0, 0, 0});
// Byte of bank 0's image that the mute write changes: 1 before the write is carried out, 0 after
// it.
constexpr std::size_t kMuteByte = 408 + 248;

// The reply bytes after the report ids, trailing padding removed.
Bytes Trimmed(const std::vector<HidReport>& reports)
{
    Bytes b = Stream(reports);
    while (!b.empty() && b.back() == 0)
        b.pop_back();
    return b;
}
} // namespace

using AmpsimFaults = AmpFixture;

// Silence suppresses only the answers: the write still clears the mute byte, and both frames are
// counted as received.
TEST_F(AmpsimFaults, SilentAnswersNothingButStillCarriesTheFrameOut)
{
    amp.InjectFault(SimFault::Silent);
    Send(kPoll);
    Send(kMuteChannel0);
    EXPECT_EQ(amp.PendingReports(), 0u);
    EXPECT_EQ(amp.Image(0)[kMuteByte], 0);
    EXPECT_EQ(amp.ReceivedFrameCount(), 2u);
}

// A refused frame gets kind 101 echoing the frame's type and code, the mute byte keeps its 1, and
// a plain poll is refused as well.
TEST_F(AmpsimFaults, RejectAnswersKind101AndCarriesNothingOut)
{
    amp.InjectFault(SimFault::Reject);
    const SimFrame reply = Exchange(kMuteChannel0);
    EXPECT_EQ(reply.kind, 101);
    EXPECT_EQ(reply.type, 3);
    EXPECT_EQ(reply.code, 31);
    EXPECT_EQ(amp.Image(0)[kMuteByte], 1);
    EXPECT_EQ(Exchange(kPoll).kind, 101);
}

// A fresh amplifier supplies the undamaged reply, so exactly one byte may differ; ClearFaults
// keeps the first case's BadCheck out of the second.
TEST_F(AmpsimFaults, DamagedRepliesFailTheirCheck)
{
    const struct
    {
        SimFault fault;
        std::size_t damagedFromEnd; // 1 = end byte, 2 = check byte
    } cases[] = {{SimFault::BadCheck, 2}, {SimFault::BadEnd, 1}};
    for (const auto& c : cases)
    {
        SimulatedAmplifier clean;
        ASSERT_TRUE(clean.ReceiveReport(Reports(kPoll)[0]));
        HidReport good{};
        ASSERT_EQ(clean.TakeReport(good, clean.PlugCount()), SimulatedAmplifier::ReadResult::Report);

        amp.ClearFaults();
        amp.InjectFault(c.fault);
        Send(kPoll);
        const std::vector<HidReport> reports = TakeAll();
        ASSERT_EQ(reports.size(), 1u);
        // Byte 0 is the report id and the status reply fills bytes 1 to 19, so BadCheck (2) must
        // touch byte 18 and BadEnd (1) byte 19.
        const std::size_t at = 1 + 19 - c.damagedFromEnd; // the 19-byte status reply
        for (std::size_t i = 0; i < reports[0].size(); ++i)
        {
            if (i == at)
                EXPECT_NE(reports[0][i], good[i]) << "byte " << i;
            else
                EXPECT_EQ(reports[0][i], good[i]) << "byte " << i;
        }
        SimFrameAssembler assembler;
        const auto parsed = assembler.Feed(Stream(reports));
        ASSERT_EQ(parsed.size(), 1u);
        EXPECT_FALSE(parsed[0].intact);
    }
}

// The data reply keeps kind 102 and echoes channel 2 but carries no payload; acknowledgements such
// as the write's kind 100 are untouched.
TEST_F(AmpsimFaults, EmptyDataEmptiesDataRepliesOnly)
{
    amp.InjectFault(SimFault::EmptyData);
    const SimFrame data = Exchange(Request(0, 3, 2));
    EXPECT_EQ(data.kind, 102);
    EXPECT_EQ(data.channel, 2);
    EXPECT_TRUE(data.payload.empty());
    EXPECT_EQ(Exchange(kMuteChannel0).kind, 100);
}

// The 65-byte report holds 62 padding zeros and then the first two preamble bytes, so the A2 A2 A2
// A3 preamble straddles the two reports and must still parse intact.
TEST_F(AmpsimFaults, SplitReplyPutsAReportBoundaryInsideThePreamble)
{
    amp.InjectFault(SimFault::SplitReply);
    Send(kPoll);
    const std::vector<HidReport> reports = TakeAll();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(Bytes(reports[0].begin() + 1, reports[0].begin() + 63), Bytes(62, 0));
    EXPECT_EQ(reports[0][63], 0xA2);
    EXPECT_EQ(reports[0][64], 0xA2);
    EXPECT_EQ(reports[1][1], 0xA2);
    EXPECT_EQ(reports[1][2], 0xA3);
    SimFrameAssembler assembler;
    const auto parsed = assembler.Feed(Stream(reports));
    ASSERT_EQ(parsed.size(), 1u);
    EXPECT_TRUE(parsed[0].intact);
    EXPECT_EQ(parsed[0].frame.payload, (Bytes{60, 1, 0}));
}

// The stray report is entirely zero, id byte included, and comes before the reply.
TEST_F(AmpsimFaults, StrayReportsComeAheadOfTheReply)
{
    amp.InjectFault(SimFault::StrayReports);
    Send(kPoll);
    const std::vector<HidReport> reports = TakeAll();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0], HidReport{});
    EXPECT_EQ(reports[1][1], 0xA2);
}

TEST_F(AmpsimFaults, FaultsCombine)
{
    amp.InjectFault(SimFault::StrayReports);
    amp.InjectFault(SimFault::SplitReply);
    amp.InjectFault(SimFault::EmptyData);
    Send(kPoll);
    const std::vector<HidReport> reports = TakeAll();
    ASSERT_EQ(reports.size(), 3u) << "stray, then the split reply";
    EXPECT_EQ(reports[0], HidReport{});
    // A reply with no payload is 16 bytes with length 0; its check byte is the XOR of kind, device
    // id, type and channel, 0x66 ^ 0x01 ^ 0x04 ^ 0x03 = 0x60, the zero bytes changing nothing.
    const Bytes emptyReply = {0xA2, 0xA2, 0xA2, 0xA3, 0x66,
                              0x01, 0x00, 0x04, 0x03, 0x00,
                              0x00, 0x00, 0x00, 0x00, 0x66 ^ 0x01 ^ 0x04 ^ 0x03,
                              0xAA};
    EXPECT_EQ(Trimmed({reports[1], reports[2]}), Cat({Bytes(62, 0), emptyReply}));

    amp.InjectFault(SimFault::Silent);
    Send(kPoll);
    EXPECT_EQ(amp.PendingReports(), 0u) << "silence wins";
}

// Every frame inside the count must come back other than the normal 102 reply with three payload
// bytes, and the fault must be gone right after the last one.
TEST_F(AmpsimFaults, OneShotFaultsLastForTheirFrames)
{
    const struct
    {
        SimFault fault;
        int frames;
    } cases[] = {
        {SimFault::Silent, 1}, {SimFault::Silent, 3}, {SimFault::Reject, 2}, {SimFault::EmptyData, 1}};
    for (const auto& c : cases)
    {
        amp.InjectFault(c.fault, c.frames);
        for (int i = 0; i < c.frames; ++i)
        {
            EXPECT_TRUE(amp.HasFault(c.fault));
            Send(kPoll);
            const std::vector<SimFrame> replies = Replies();
            const bool normal =
                replies.size() == 1 && replies[0].kind == 102 && replies[0].payload.size() == 3;
            EXPECT_FALSE(normal) << "frame " << i;
        }
        EXPECT_FALSE(amp.HasFault(c.fault));
        EXPECT_EQ(Exchange(kPoll).payload, (Bytes{60, 1, 0}));
    }
}

// BadEnd still gives one report per poll but an unparsable one, so it is cleared before Exchange,
// which expects an intact reply.
TEST_F(AmpsimFaults, PersistentFaultsLastUntilCleared)
{
    amp.InjectFault(SimFault::Reject);
    amp.InjectFault(SimFault::BadEnd);
    for (int i = 0; i < 5; ++i)
    {
        Send(kPoll);
        EXPECT_EQ(TakeAll().size(), 1u);
    }
    EXPECT_TRUE(amp.HasFault(SimFault::Reject));
    amp.ClearFault(SimFault::BadEnd);
    EXPECT_EQ(Exchange(kPoll).kind, 101);
    amp.ClearFaults();
    EXPECT_EQ(Exchange(kPoll).kind, 102);

    amp.InjectFault(SimFault::Silent);
    // A count of zero turns off even a fault injected without a count.
    amp.InjectFault(SimFault::Silent, 0);
    EXPECT_FALSE(amp.HasFault(SimFault::Silent)) << "zero frames switches a fault off";
}
