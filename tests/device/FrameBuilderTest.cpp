/*
 * Checks the bytes of each frame kind the builders produce against numbers worked out by hand,
 * then how a frame is cut into HID reports and how the send queue orders frames. A frame is a
 * four-byte head, ten header bytes (kind at 4, bank or value at 6, type at 7, channel or
 * sub-command at 8, code at 9, link at 10, payload length low then high at 12 and 13), the
 * payload, an XOR check byte over everything from index 4, and an end byte. Builders read the
 * shared preset and system globals, which SetUp resets before each test, and give a null frame for
 * requests they refuse.
 */
#include "FrameBuilder.h"
#include "DataDefine.h"
#include "DeviceGlobals.h"
#include "SendDataQueue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

namespace
{
class Frames : public ::testing::Test
{
protected:
    void SetUp() override { ResetDeviceState(); }
};

Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

const Bytes kHead = {0xA2, 0xA2, 0xA2, 0xA3};

Bytes Payload(const std::vector<std::uint8_t>& frame)
{
    // Bytes 0 to 13 are the head and header, and the last two are the check and end bytes, so the
    // payload lies between them.
    return Bytes(frame.begin() + 14, frame.end() - 2);
}

// The check byte worked out independently of the builder.
std::uint8_t Xor(const Bytes& frame)
{
    // The XOR skips the fixed head and stops before the check byte itself.
    return std::accumulate(frame.begin() + 4, frame.end() - 2, std::uint8_t{0},
                           [](std::uint8_t a, std::uint8_t b) { return static_cast<std::uint8_t>(a ^ b); });
}
} // namespace

TEST_F(Frames, WorkedExamples)
{
    const Bytes zeros8(8, 0);
    const struct
    {
        const char* what;
        std::unique_ptr<CSendData> frame;
        Bytes bytes;
    } cases[] = {
        {"status poll", BuildItemFrame(FRAME_TYPE_STATUS_POLL, 0, 0),
         Cat({kHead, {0xB4, 0x01, 0x00, 0x04, 0x03, 0x00, 0x00, 0x00, 0x08, 0x00}, zeros8, {0xBA, 0xAA}})},
        {"identity request", BuildSystemRequest(g_IdentityRequest, 0),
         Cat({kHead, {0xB4, 0x01, 0x00, 0x04, 0x88, 0x00, 0x00, 0x00, 0x08, 0x00}, zeros8, {0x31, 0xAA}})},
        {"factory reset", BuildSystemWrite(SYS_FACTORY_RESET, 0),
         Cat({kHead,
              {0xB3, 0x01, 0x00, 0x04, 0x89, 0x00, 0x00, 0x00, 0x07, 0x00},
              Bytes(7, 0),
              {0x38, 0xAA}})},
        {"CH6 of preset 3 into the live image", BuildBankRequest(3, FRAME_TYPE_OUTPUT, 5, 1),
         Cat({kHead, {0xB4, 0x01, 0x03, 0x03, 0x05, 0x00, 0x00, 0x00, 0x08, 0x00}, zeros8, {0xB8, 0xAA}})},
    };
    // For the status poll, the check byte is B4 ^ 01 ^ 04 ^ 03 ^ 08 = 0xBA, since the zero bytes
    // add nothing; the identity request has 0x88 in place of 0x03 and gives 0x31.
    for (const auto& c : cases)
    {
        ASSERT_TRUE(c.frame) << c.what;
        EXPECT_EQ(c.frame->GetData(), c.bytes) << c.what;
        // The length reported must agree with the byte count: 24 for an eight-byte payload, 23 for
        // the factory reset's seven bytes.
        EXPECT_EQ(c.frame->GetLength(), static_cast<int>(c.bytes.size())) << c.what;
    }
}

TEST_F(Frames, ItemFramesCarryTheirSlotAndTheLinkRule)
{
    // Known slot values give the slot-31 payload fixed bytes: the delay 0x0123 lands little-endian
    // as 0x23, 0x01 at payload bytes 4 and 5.
    g_CurrentPreset.outputs[2].mute = 0;
    WriteWord(g_CurrentPreset.outputs[2].delay, 0x0123);
    auto basic = BuildItemFrame(FRAME_TYPE_OUTPUT, 2, 31);
    ASSERT_TRUE(basic);
    const Bytes expected = Cat(
        {kHead, {0xB3, 0x01, 0x00, 0x03, 0x02, 31, 0x00, 0x00, 0x08, 0x00}, {0, 0, 60, 0, 0x23, 0x01, 0, 0}});
    Bytes withEnd = expected;
    withEnd.push_back(0);
    withEnd.push_back(0xAA);
    // The check byte is worked out only after the end byte is in place, because Xor stops two
    // bytes short of the end.
    withEnd[withEnd.size() - 2] = Xor(withEnd);
    EXPECT_EQ(basic->GetData(), withEnd);

    // Link flag: set for bands, crossover and the first mix slot of a linked channel only.
    g_LinkGroups[4] = 2;
    // For CH3, codes 0, 30, 32 and 33 set byte 10 and codes 31 and 34 to 37 clear it; code 17 sets
    // it on CH5, whose group is set just above, and not on CH2.
    const struct
    {
        int channel, code, link;
    } cases[] = {{2, 0, 1},  {2, 30, 1}, {2, 31, 0}, {2, 32, 1}, {2, 33, 1}, {2, 34, 0},
                 {2, 35, 0}, {2, 36, 0}, {2, 37, 0}, {4, 17, 1}, {1, 17, 0}, {1, 32, 0}};
    for (const auto& c : cases)
    {
        auto f = BuildItemFrame(FRAME_TYPE_OUTPUT, c.channel, c.code);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->GetData()[10], c.link) << "CH" << c.channel + 1 << " code " << c.code;
        // Whatever the code, the payload is the eight bytes SlotBytes points at in the live output
        // record.
        EXPECT_EQ(Payload(f->GetData()), Bytes(SlotBytes(g_CurrentPreset.outputs[c.channel], c.code),
                                               SlotBytes(g_CurrentPreset.outputs[c.channel], c.code) + 8));
    }

    auto music = BuildItemFrame(FRAME_TYPE_MUSIC, 2, 9);
    ASSERT_TRUE(music);
    EXPECT_EQ(music->GetData()[7], FRAME_TYPE_MUSIC);
    EXPECT_EQ(music->GetData()[8], 2);
    // A music frame has its type at byte 7, its channel at byte 8 and no link flag.
    EXPECT_EQ(music->GetData()[10], 0);
}

TEST_F(Frames, AddressesOutsideTheImageBuildNothing)
{
    // Output channels run 0 to 5 and output codes stay below 38; music codes stay below 14.
    EXPECT_FALSE(BuildItemFrame(FRAME_TYPE_OUTPUT, 6, 31));
    EXPECT_FALSE(BuildItemFrame(FRAME_TYPE_OUTPUT, -1, 31));
    EXPECT_FALSE(BuildItemFrame(FRAME_TYPE_OUTPUT, 0, 38));
    EXPECT_FALSE(BuildItemFrame(FRAME_TYPE_MUSIC, 2, 14));
    EXPECT_FALSE(BuildItemFrame(FRAME_TYPE_MIC, 0, 9)) << "the PC builds no microphone frames";
    EXPECT_FALSE(BuildBlockFrame(1, FRAME_TYPE_OUTPUT, 6, 1));
    // Bank 21 is refused for blocks and bank requests alike.
    EXPECT_FALSE(BuildBlockFrame(21, FRAME_TYPE_OUTPUT, 0, 0));
    EXPECT_FALSE(BuildBlockFrame(0, FRAME_TYPE_OUTPUT, 0, 0)) << "bank 0 is the live image only";
    EXPECT_FALSE(BuildBlockFrame(1, FRAME_TYPE_EFFECT, 0, 1));
    EXPECT_FALSE(BuildBankRequest(21, FRAME_TYPE_OUTPUT, 0, 0));
    // System writes refuse the status and identity sub-commands as well as unknown ones such as 0
    // and 200.
    for (int sub : {int{SYS_STATUS}, int{SYS_IDENTITY}, 0, 200})
        EXPECT_FALSE(BuildSystemWrite(sub, 0)) << sub;
    EXPECT_FALSE(BuildSystemWrite(SYS_PRESET, 21));
    EXPECT_FALSE(BuildRequestedFrame(FrameRequest{}));
}

TEST_F(Frames, BlockFrames)
{
    g_LinkGroups[1] = 0;
    // Filling the bank's band bytes with 0x11 makes bank data differ from the live image.
    std::memset(g_PresetBanks[2].outputs[1].bands, 0x11, 8);
    auto out = BuildBlockFrame(3, FRAME_TYPE_OUTPUT, 1, 0);
    ASSERT_TRUE(out);
    // 312 = 14 header bytes + 296 payload bytes + 2, and the length bytes 0x28, 0x01 read 0x0128 =
    // 296.
    EXPECT_EQ(out->GetLength(), 312);
    EXPECT_EQ(Bytes(out->GetData().begin() + 4, out->GetData().begin() + 14),
              (Bytes{0xB3, 0x01, 0x03, 0x03, 0x01, 0x00, 0x01, 0x00, 0x28, 0x01}));
    // Bank 3 is read from g_PresetBanks[2], so frame bank n maps to array index n - 1.
    EXPECT_EQ(Payload(out->GetData()),
              Bytes(RecordBytes(g_PresetBanks[2].outputs[1]), RecordBytes(g_PresetBanks[2].outputs[1]) + 296))
        << "from the bank, without the name slot";
    EXPECT_EQ(out->GetData()[310], Xor(out->GetData()));

    auto live = BuildBlockFrame(0, FRAME_TYPE_OUTPUT, 4, 1);
    ASSERT_TRUE(live);
    EXPECT_EQ(Payload(live->GetData()),
              Bytes(RecordBytes(g_CurrentPreset.outputs[4]), RecordBytes(g_CurrentPreset.outputs[4]) + 296));
    // This live block carries 0 in byte 10, where the bank-3 block above carried 1.
    EXPECT_EQ(live->GetData()[10], 0);

    // A music block stored into a preset from the live image switches the input on first.
    g_CurrentPreset.music.inputOn = 0;
    // Building the bank-0 music block leaves the live inputOn at 0, while the bank-4 one sets it
    // to 1 and carries the 1 in its payload.
    auto music0 = BuildBlockFrame(0, FRAME_TYPE_MUSIC, 2, 1);
    ASSERT_TRUE(music0);
    EXPECT_EQ(g_CurrentPreset.music.inputOn, 0);
    // A music block is 128 bytes, which leaves a 112-byte payload.
    EXPECT_EQ(music0->GetLength(), 128);
    auto music4 = BuildBlockFrame(4, FRAME_TYPE_MUSIC, 2, 1);
    ASSERT_TRUE(music4);
    EXPECT_EQ(g_CurrentPreset.music.inputOn, 1);
    // The payload starts at byte 14, so a record field sits at 14 plus its offset.
    EXPECT_EQ(music4->GetData()[14 + offsetof(InputRecord, inputOn)], 1);
}

TEST_F(Frames, BankRequestsMarkDataForTheBankStore)
{
    // BANK_DATA_CODE goes in byte 9 unless a bank from 1 to 20 is read into the live image, where
    // it is 0; bank 0 gets the code either way.
    const struct
    {
        int bank, intoLive, code;
    } cases[] = {
        {0, 1, BANK_DATA_CODE}, {3, 1, 0}, {3, 0, BANK_DATA_CODE}, {0, 0, BANK_DATA_CODE}, {20, 1, 0}};
    for (const auto& c : cases)
    {
        auto f = BuildBankRequest(c.bank, FRAME_TYPE_OUTPUT, 2, c.intoLive);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->GetData()[9], c.code) << "bank " << c.bank << " into live " << c.intoLive;
        EXPECT_EQ(f->GetData()[6], c.bank);
        EXPECT_EQ(f->GetData()[4], FRAME_KIND_REQUEST);
    }
}

TEST_F(Frames, SystemWritesCarryTheirPayloads)
{
    g_MixGlobalValues[0] = 7;
    g_SystemBlock[kSysDeviceState] = 0;
    g_SourceVolumes[4] = 99;
    // 123456 is 0x0001E240 and goes out little-endian in payload bytes 4 to 7 as 40 E2 01 00.
    SetLockPassword(123456);
    // A full sixteen-character name is cut to fifteen characters and a zero, so the 'P' never goes
    // out.
    std::memcpy(g_PresetBanks[1].name, "ABCDEFGHIJKLMNOP", 16); // sixteen characters
    // The live name is copied as it lies, embedded zero and junk included, with only its sixteenth
    // byte forced to zero.
    std::memcpy(g_CurrentPreset.name, "Live\0junk      X", 16);
    // Each length is 16 bytes of framing plus the payload: 8 gives 24, 16 gives 32, 7 gives 23 and
    // 12 gives 28; the other source volumes keep the 50 left by SetUp's reset.
    const struct
    {
        int sub, value, length;
        Bytes payload;
    } cases[] = {
        {SYS_POSITION, 0, 24, {7, 0, 0, 0, 0, 0, 0, 0}},
        {SYS_PRESET, 2, 32,
         Cat({Bytes{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O'}, {0}})},
        {SYS_PRESET, 0, 32,
         Cat({Bytes{'L', 'i', 'v', 'e', 0, 'j', 'u', 'n', 'k', ' ', ' ', ' ', ' ', ' ', ' '}, {0}})},
        {SYS_FACTORY_RESET, 0, 23, Bytes(7, 0)},
        {SYS_SETTINGS, 0, 24, {0, 0, 60, 0, 0, 0, 0, 0}},
        {SYS_SPEAKER_TYPES, 0, 28, {6, 12, 15, 18, 22, 23, 0, 0, 0, 0, 0, 0}},
        {SYS_SOURCE_VOLUMES, 0, 24, {50, 50, 50, 50, 99, 0, 0, 0}},
        {SYS_LOCK, 0, 24, {0, 0, 0, 0, 0x40, 0xE2, 0x01, 0x00}},
    };
    for (const auto& c : cases)
    {
        auto f = BuildSystemWrite(c.sub, c.value);
        ASSERT_TRUE(f) << c.sub;
        EXPECT_EQ(f->GetLength(), c.length) << c.sub;
        EXPECT_EQ(Payload(f->GetData()), c.payload) << c.sub;
        EXPECT_EQ(f->GetData()[4], FRAME_KIND_WRITE);
        EXPECT_EQ(f->GetData()[6], c.value);
        EXPECT_EQ(f->GetData()[7], FRAME_TYPE_SYSTEM);
        EXPECT_EQ(f->GetData()[8], c.sub);
        EXPECT_EQ(f->GetData()[f->GetLength() - 2], Xor(f->GetData()));
        EXPECT_EQ(f->GetData().back(), FRAME_END);
    }
}

TEST_F(Frames, FramesAreCutIntoPaddedReports)
{
    const struct
    {
        int length;
        std::vector<int> perReport;
    } cases[] = {{24, {24}}, {64, {64}}, {65, {64, 1}}, {312, {64, 64, 64, 64, 56}}};
    for (const auto& c : cases)
    {
        CSendData frame;
        Bytes bytes(static_cast<std::size_t>(c.length));
        // Starting at 1 keeps the data bytes of the shorter cases off zero, so they cannot pass
        // for padding.
        std::iota(bytes.begin(), bytes.end(), std::uint8_t{1});
        frame.SetData(bytes);
        // The end-of-download mark reads 0 until the last report has been taken.
        frame.SetEndOfDownload(1);
        HidReport report;
        std::size_t offset = 0;
        for (int n : c.perReport)
        {
            EXPECT_EQ(frame.GetEndOfDownload(), 0) << "the mark counts only once the frame is out";
            // Filling with 0xEE first proves that GetNextHidReport wrote the zeros after the data.
            report.fill(0xEE);
            ASSERT_TRUE(frame.GetNextHidReport(report));
            EXPECT_EQ(report[0], 0) << "report id";
            EXPECT_TRUE(std::equal(report.begin() + 1, report.begin() + 1 + n, bytes.begin() + offset));
            EXPECT_TRUE(std::all_of(report.begin() + 1 + n, report.end(), [](auto b) { return b == 0; }));
            offset += static_cast<std::size_t>(n);
        }
        report.fill(0xEE);
        EXPECT_FALSE(frame.GetNextHidReport(report)) << c.length;
        EXPECT_FALSE(frame.GetNextHidReport(report));
        // Past the end, a call returns false without touching the report.
        EXPECT_EQ(report[5], 0xEE) << "no report is touched past the end";
        EXPECT_EQ(frame.GetEndOfDownload(), 1);
        // Rewinding starts again at the first report, and the mark reads 0 again.
        frame.ResetReadOffset();
        EXPECT_EQ(frame.GetEndOfDownload(), 0);
        EXPECT_TRUE(frame.GetNextHidReport(report));
    }
}

TEST_F(Frames, QueueIsFirstInFirstOut)
{
    CSendDataQueue queue;
    queue.Add(BuildSystemWrite(SYS_SETTINGS, 0));
    queue.Add(BuildItemFrame(FRAME_TYPE_STATUS_POLL, 0, 0));
    // A null frame is not queued, so two frames remain.
    queue.Add(nullptr);
    ASSERT_EQ(queue.GetCount(), 2);
    EXPECT_EQ(queue.GetHead()->GetData()[8], SYS_SETTINGS);
    queue.RemoveHead();
    // The status poll carries SYS_STATUS in byte 8.
    EXPECT_EQ(queue.GetHead()->GetData()[8], SYS_STATUS);
    queue.RemoveAll();
    EXPECT_TRUE(queue.IsEmpty());
    // An empty queue gives a null head.
    EXPECT_EQ(queue.GetHead(), nullptr);
}
