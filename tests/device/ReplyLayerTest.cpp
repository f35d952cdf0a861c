/*
 * Drives CKTVCommand's reply parser with hand-built frames and checks where each reply lands: the
 * queue of frames awaiting an answer, the global device image and the messages posted to a
 * RecordingPoster. Reply builds a complete frame with a correct check byte, and each test
 * corrupts, cuts or repeats that frame as it needs. Feed splits a stream into reports and hands
 * each piece to ParseBytes in order, so a frame that spans reports has to survive between calls.
 * The fixture resets the global state before it wires up the poster and the progress sink, so each
 * test starts with an empty queue and a fresh image.
 */
#include "DataDefine.h"
#include "DeviceGlobals.h"
#include "FrameBuilder.h"
#include "KTVCommand.h"
#include "RecordingPoster.h"

#include <gtest/gtest.h>

#include <cstring>
#include <numeric>

using namespace LinkMessage;

using Bytes = std::vector<std::uint8_t>;
using Msg = RecordingPoster::Message;

namespace
{
// A reply as the device sends it, laid out by hand: A2 A2 A2, start, kind, id, bank, type,
// channel, code, two unused bytes, length, payload, check over kind..payload, AA.
Bytes Reply(int kind, int bank, int type, int channel, int code, const Bytes& payload)
{
    // The length is written low byte first, so a 296-byte payload gives 0x28, 0x01. The header is
    // 14 bytes, so an empty payload makes a 16-byte frame once the check and end bytes are added.
    Bytes f = {0xA2,
               0xA2,
               0xA2,
               0xA3,
               static_cast<std::uint8_t>(kind),
               1,
               static_cast<std::uint8_t>(bank),
               static_cast<std::uint8_t>(type),
               static_cast<std::uint8_t>(channel),
               static_cast<std::uint8_t>(code),
               0,
               0,
               static_cast<std::uint8_t>(payload.size() & 0xFF),
               static_cast<std::uint8_t>(payload.size() >> 8)};
    // One byte at a time: GCC 12 at -O3 takes a bulk insert of a possibly empty payload for a read
    // past its end (-Wstringop-overread).
    for (const std::uint8_t b : payload)
        f.push_back(b);
    // The check is the XOR of every byte from the kind at index 4 through the last payload byte.
    // The three preambles and the start byte are left out, so the EE case can replace or drop them
    // and still keep a valid check.
    std::uint8_t check = 0;
    for (std::size_t i = 4; i < f.size(); ++i)
        check ^= f[i];
    f.push_back(check);
    f.push_back(0xAA);
    return f;
}

// An empty acknowledgement, 16 bytes long. It removes the head frame when one is queued.
Bytes Ack()
{
    return Reply(REPLY_ACK, 0, 3, 0, 31, {});
}

class ReplyLayer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetDeviceState();
        command.SetOwner(&poster);
        // Records each sequence number the parser reports, so a test can compare the whole order
        // of progress calls.
        command.SetProgressSink([this](int sequence) { progress.push_back(sequence); });
    }

    // Feeds a byte stream cut at the given points, as separate reports would carry it.
    int Feed(const Bytes& bytes, std::vector<std::size_t> cuts = {})
    {
        // The stream's end is added as the last cut. With no cuts, the whole stream goes in one
        // call; with cuts {2}, an acknowledgement goes in as 2 bytes, then 14.
        cuts.push_back(bytes.size());
        // Only the last call's result is returned, so a test sees whether the call that received
        // the final byte completed a frame.
        int result = 0;
        std::size_t from = 0;
        for (std::size_t to : cuts)
        {
            result = command.ParseBytes(bytes.data() + from, static_cast<int>(to - from));
            from = to;
        }
        return result;
    }

    void QueueFrames(int n)
    {
        // Each queued frame takes index i, so the queue holds n distinct frames that replies can
        // remove one at a time.
        for (int i = 0; i < n; ++i)
            command.AddCommand(BuildItemFrame(FRAME_TYPE_OUTPUT, 0, i));
    }

    CKTVCommand command;
    RecordingPoster poster;
    std::vector<int> progress;
};
} // namespace

TEST_F(ReplyLayer, AssemblingByteStreams)
{
    const Bytes ack = Ack();
    // One extra A2 in front makes four in a row; the case expects no frame and both queued frames
    // to stay.
    Bytes fourPreambles = ack;
    fourPreambles.insert(fourPreambles.begin(), 0xA2);
    // Drops the three preambles and puts EE in place of the start byte. Since the check covers
    // only the bytes from the kind onward, the frame is still valid.
    Bytes ee(ack.begin() + 3, ack.end());
    ee[0] = 0xEE;
    Bytes badCheck = ack;
    // Flips the lowest bit of the check byte, which is second to last.
    badCheck[badCheck.size() - 2] ^= 0x01;
    Bytes badEnd = ack;
    badEnd.back() = 0xAB;
    Bytes trailing = ack;
    // Extra bytes after the end, two A2s among them, must not complete a second frame, so one
    // acknowledgement removes only one queued frame.
    trailing.insert(trailing.end(), {0xA2, 0xA2, 0x12, 0x34});
    // Noise holding single and paired A2s before the real preamble must not leave the parser stuck
    // in a half-started frame.
    Bytes leadingNoise = {0x00, 0x17, 0xA2, 0x05, 0xA2, 0xA2, 0x33};
    leadingNoise.insert(leadingNoise.end(), ack.begin(), ack.end());

    const struct
    {
        const char* what;
        Bytes bytes;
        std::vector<std::size_t> cuts;
        int result;
        int queueAfter; // of 2 queued frames
    } cases[] = {
        {"acknowledgement", ack, {}, 1, 1},
        {"preamble split across reports", ack, {2}, 1, 1},
        {"every byte its own report", ack, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, 1, 1},
        {"four A2 bytes start no frame", fourPreambles, {}, 0, 2},
        {"EE opens a frame without a preamble", ee, {}, 1, 1},
        {"bad check byte: dropped, head stays", badCheck, {}, 0, 2},
        {"bad end byte: dropped, head stays", badEnd, {}, 0, 2},
        {"bytes after the frame are ignored", trailing, {}, 1, 1},
        {"noise before the frame is skipped", leadingNoise, {}, 1, 1},
    };
    for (const auto& c : cases)
    {
        // The queue is emptied and refilled for each case, so each count depends only on that
        // case's bytes. IsCollecting must be false afterward, so no case leaves a half-built frame
        // behind.
        command.ClearQueue();
        QueueFrames(2);
        EXPECT_EQ(Feed(c.bytes, c.cuts), c.result) << c.what;
        EXPECT_EQ(command.GetCount(), c.queueAfter) << c.what;
        EXPECT_FALSE(command.IsCollecting()) << c.what;
    }
}

TEST_F(ReplyLayer, AnOverlongFrameIsDroppedAtItsThirteenthByte)
{
    QueueFrames(1);
    // The length bytes E8 03, read low byte first, give 1000. The test holds this to be more than
    // the parser accepts.
    Bytes header = {0xA2, 0xA2, 0xA2, 0xA3, REPLY_DATA, 1, 0, 3, 0, 0, 0, 0, 0xE8, 0x03}; // 1000 bytes
    EXPECT_EQ(Feed(header), 0);
    EXPECT_TRUE(command.IsCollecting()) << "twelve bytes: the length is not known yet";
    // Two bytes past the header are enough for the parser to give the frame up, long before 1000
    // payload bytes could arrive.
    header = {0x11, 0x22};
    EXPECT_EQ(Feed(header), 0);
    EXPECT_FALSE(command.IsCollecting()) << "the frame is given up at once";
    // The next good frame is found.
    EXPECT_EQ(Feed(Ack()), 1);
    // The acknowledgement that follows the dropped frame removes the one queued frame.
    EXPECT_EQ(command.GetCount(), 0);
}

TEST_F(ReplyLayer, AcknowledgementRejectionAndEmptyQueue)
{
    QueueFrames(2);
    CSendData* first = command.GetHead();
    HidReport report;
    // Drains every report of the head frame so its read offset is no longer zero. Only then can
    // the test see a rejection rewind it.
    while (first->GetNextHidReport(report))
    {
    }
    EXPECT_EQ(Feed(Reply(REPLY_REJECT, 0, 3, 0, 0, {})), 1);
    EXPECT_EQ(command.GetHead(), first) << "a rejected frame stays at the head";
    EXPECT_EQ(first->GetReadOffset(), 0) << "and is written again from its first byte";
    EXPECT_EQ(Feed(Ack()), 1);
    EXPECT_EQ(command.GetCount(), 1);
    EXPECT_EQ(Feed(Ack()), 1);
    EXPECT_EQ(Feed(Ack()), 1) << "an acknowledgement with nothing queued changes nothing";
    EXPECT_EQ(command.GetCount(), 0);
    EXPECT_EQ(Feed(Reply(99, 0, 3, 0, 0, {})), 1) << "an unknown kind is checked, then ignored";
}

TEST_F(ReplyLayer, DataRepliesAreFiledByTypeBankAndMark)
{
    // Holds 296 bytes counting up from 1 as uint8 values, wrapping to 0 after 255, so any
    // misplaced byte shows in the memcmp.
    Bytes block(296);
    std::iota(block.begin(), block.end(), std::uint8_t{1});
    // With BANK_DATA_CODE and a nonzero bank, bank n lands in g_PresetBanks[n - 1]: preset 6 at
    // index 5, preset 3 at index 2. Without the mark, or in bank 0, the block goes to the live
    // image. Of these rows, only channel 5 posts, and preset 3 posts nothing.
    const struct
    {
        const char* what;
        int bank, channel, code;
        PresetImage* target;
        std::vector<Msg> messages;
    } cases[] = {
        {"live CH6", 0, 5, 0, &g_CurrentPreset, {{UM_PARAM_RECEIVED, 0, 0}}},
        {"bank 0 with the mark is the live image",
         0,
         5,
         BANK_DATA_CODE,
         &g_CurrentPreset,
         {{UM_PARAM_RECEIVED, 0, 0}}},
        {"preset 6 read into the live image", 6, 5, 0, &g_CurrentPreset, {{UM_PARAM_RECEIVED, 6, 0}}},
        {"preset 6 into the bank store",
         6,
         5,
         BANK_DATA_CODE,
         &g_PresetBanks[5],
         {{UM_ALL_PRESETS_RECEIVED, 6, 0}}},
        {"preset 3 into the bank store", 3, 5, BANK_DATA_CODE, &g_PresetBanks[2], {}},
        {"CH3 posts nothing", 0, 2, 0, &g_CurrentPreset, {}},
    };
    for (const auto& c : cases)
    {
        // InitData runs for each case so each memcmp sees only this case's block, and one frame is
        // queued so the reply has a head to remove.
        InitData();
        QueueFrames(1);
        EXPECT_EQ(Feed(Reply(REPLY_DATA, c.bank, FRAME_TYPE_OUTPUT, c.channel, c.code, block)), 1) << c.what;
        EXPECT_EQ(0, std::memcmp(RecordBytes(c.target->outputs[c.channel]), block.data(), 296)) << c.what;
        EXPECT_EQ(command.GetCount(), 0) << c.what;
        // Take empties the poster, so each case's messages are compared on their own.
        EXPECT_EQ(poster.Take(), c.messages) << c.what;
    }
    // Nothing is filed outside the image.
    QueueFrames(1);
    // Channel 6, bank 21 and music channel 1 each fall outside the image. Each reply is still
    // taken (result 1), but nothing is posted. Only one frame was queued for all three, so the
    // later replies meet an empty queue.
    EXPECT_EQ(Feed(Reply(REPLY_DATA, 0, FRAME_TYPE_OUTPUT, 6, 0, block)), 1);
    EXPECT_EQ(Feed(Reply(REPLY_DATA, 21, FRAME_TYPE_OUTPUT, 0, BANK_DATA_CODE, block)), 1);
    EXPECT_EQ(Feed(Reply(REPLY_DATA, 0, FRAME_TYPE_MUSIC, 1, 0, block)), 1);
    EXPECT_TRUE(poster.Take().empty());
}

TEST_F(ReplyLayer, ShortRepliesArePaddedAndLongOnesCut)
{
    // Fills the music record with 0x77, so any byte the 3-byte reply failed to clear would still
    // show 0x77.
    std::memset(RecordBytes(g_CurrentPreset.music), 0x77, sizeof(InputRecord));
    QueueFrames(1);
    Feed(Reply(REPLY_DATA, 0, FRAME_TYPE_MUSIC, 2, 0, {1, 2, 3}));
    EXPECT_EQ(RecordBytes(g_CurrentPreset.music)[2], 3);
    EXPECT_EQ(RecordBytes(g_CurrentPreset.music)[3], 0) << "nothing of the old record is left behind";
    EXPECT_EQ(RecordBytes(g_CurrentPreset.music)[111], 0);

    const std::uint8_t nameBefore = g_CurrentPreset.outputs[1].name[0];
    // Ten bytes of 5 reach band 1's first frequency byte but not band 2's. The name is read
    // beforehand so the test can show it survives.
    Feed(Reply(REPLY_DATA, 0, FRAME_TYPE_OUTPUT, 1, 0, Bytes(10, 5)));
    EXPECT_EQ(g_CurrentPreset.outputs[1].bands[1].frequency[0], 5);
    EXPECT_EQ(g_CurrentPreset.outputs[1].bands[2].frequency[0], 0);
    EXPECT_EQ(g_CurrentPreset.outputs[1].name[0], nameBefore) << "the name slot is not part of a block";

    Feed(Reply(REPLY_DATA, 0, FRAME_TYPE_SYSTEM, SYS_IDENTITY, 0, Bytes(30, 'Q')));
    // A 30-byte identity keeps 17 characters and writes a terminating 0 as the 18th byte.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(g_DeviceModel), 18), std::string(17, 'Q') + '\0');
}

TEST_F(ReplyLayer, SystemReplies)
{
    const std::string id = "QAD-330-31EQ-V3.0";
    Feed(Reply(REPLY_DATA, 0, FRAME_TYPE_SYSTEM, SYS_IDENTITY, 0, Bytes(id.begin(), id.end())));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(g_DeviceModel), 17), id);

    // The word at offset 2 comes from the bytes 44, 0 read low byte first, giving 44.
    Feed(Reply(REPLY_DATA, 0, FRAME_TYPE_SYSTEM, SYS_SETTINGS, 0, {3, 0, 44, 0, 0, 0, 0, 0}));
    EXPECT_EQ(g_SystemBlock[0], 3);
    EXPECT_EQ(ReadWord(g_SystemBlock + 2), 44);
    EXPECT_EQ(g_SystemBlock[8], 6) << "the speaker codes are not touched";
    // The twelve speaker bytes start at offset 8 of the system block, so the last one, 12, lands
    // at offset 19, and the word at 24 keeps its earlier value.
    Feed(Reply(REPLY_DATA, 0, FRAME_TYPE_SYSTEM, SYS_SPEAKER_TYPES, 0,
               {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(g_SystemBlock[19], 12);
    EXPECT_EQ(ReadWord(g_SystemBlock + 24), 200) << "a 12-byte reply stops at its end";
    Feed(Reply(REPLY_DATA, 0, FRAME_TYPE_SYSTEM, SYS_SOURCE_VOLUMES, 0, {9, 8, 7, 6, 5, 0, 0, 0}));
    EXPECT_EQ(g_SourceVolumes[4], 5);
    // Bytes 4 to 6, read low byte first, give 0x01E240, which is 123456.
    Feed(Reply(REPLY_DATA, 0, FRAME_TYPE_SYSTEM, SYS_LOCK, 0, {0, 0, 0, 0, 0x40, 0xE2, 0x01, 0}));
    EXPECT_EQ(GetLockPassword(), 123456u);
    Feed(Reply(REPLY_DATA, 0, FRAME_TYPE_SYSTEM, SYS_POSITION, 0, {1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(g_MixGlobalValues[7], 8);

    // Preset name: thirteen characters, two spaces, the sixteenth byte as it was.
    g_PresetBanks[1].name[15] = 0x5A;
    const std::string letters = "ABCDEFGHIJKLMNO";
    // Fifteen letters go to bank 2's name, which the test reads from g_PresetBanks[1], the same
    // bank-minus-one rule the data replies follow.
    Feed(Reply(REPLY_DATA, 2, FRAME_TYPE_SYSTEM, SYS_PRESET, 0, Bytes(letters.begin(), letters.end())));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(g_PresetBanks[1].name), 16),
              std::string("ABCDEFGHIJKLM  ") + 'Z');

    // Only the identity, position and preset-name replies post. The settings, speaker types,
    // source volumes and lock replies post nothing.
    const std::vector<Msg> expected = {
        {UM_IDENTITY_RECEIVED, 0, 0}, {UM_POSITION_RECEIVED, 0, 0}, {UM_PRESET_NAME_RECEIVED, 0, 0}};
    EXPECT_EQ(poster.Take(), expected);
}

TEST_F(ReplyLayer, StatusPollIsComparedFromTheHundredthReply)
{
    // Device: volume 50 (image 60), state 0 (image 1), source 2 (image 0): all three differ.
    const Bytes status = {50, 0, 2};
    // Each status reply is counted from the first one. Replies 1 to 99 post nothing, whatever the
    // image holds.
    for (int i = 1; i <= 99; ++i)
        Feed(Reply(REPLY_DATA, 0, FRAME_TYPE_SYSTEM, SYS_STATUS, 0, status));
    EXPECT_TRUE(poster.Take().empty()) << "the first 99 replies are only counted";
    Feed(Reply(REPLY_DATA, 0, FRAME_TYPE_SYSTEM, SYS_STATUS, 0, status));
    // Source is compared first, then volume, then state. Only the first mismatch posts, with the
    // device's value as its parameter.
    EXPECT_EQ(poster.Take(), (std::vector<Msg>{{UM_DEVICE_SOURCE, 2, 0}})) << "only the first difference";
    Feed(Reply(REPLY_DATA, 0, FRAME_TYPE_SYSTEM, SYS_STATUS, 0, status));
    EXPECT_EQ(poster.Take(), (std::vector<Msg>{{UM_DEVICE_SOURCE, 2, 0}})) << "until the image matches";
    // Setting the image's source byte to 2 moves the first mismatch on to volume.
    g_SystemBlock[0] = 2;
    Feed(Reply(REPLY_DATA, 0, FRAME_TYPE_SYSTEM, SYS_STATUS, 0, status));
    EXPECT_EQ(poster.Take(), (std::vector<Msg>{{UM_DEVICE_VOLUME, 50, 0}}));
    // The volume word at offset 2 now matches, which leaves only the state byte at offset 5.
    WriteWord(g_SystemBlock + 2, 50);
    Feed(Reply(REPLY_DATA, 0, FRAME_TYPE_SYSTEM, SYS_STATUS, 0, status));
    EXPECT_EQ(poster.Take(), (std::vector<Msg>{{UM_DEVICE_STATE, 0, 0}}));
    g_SystemBlock[5] = 0;
    Feed(Reply(REPLY_DATA, 0, FRAME_TYPE_SYSTEM, SYS_STATUS, 0, status));
    Feed(Reply(REPLY_DATA, 0, FRAME_TYPE_SYSTEM, SYS_STATUS, 0, {7, 7})); // too short: ignored
    // Once all three match, neither the matching reply nor the short one posts anything.
    EXPECT_TRUE(poster.Take().empty());
}

TEST_F(ReplyLayer, ZeroLengthDataReplyAsksForAFirmwareUpdate)
{
    QueueFrames(1);
    // A data reply with no payload still returns 1, but it raises g_ReplyEchoError and posts
    // UM_REPLY_ERROR instead of filing data.
    EXPECT_EQ(Feed(Reply(REPLY_DATA, 0, FRAME_TYPE_OUTPUT, 0, 0, {})), 1);
    EXPECT_EQ(poster.Take(), (std::vector<Msg>{{UM_REPLY_ERROR, 0, 0}}));
    EXPECT_EQ(g_ReplyEchoError, 1);
    EXPECT_EQ(command.GetCount(), 1) << "the head frame stays queued";
}

TEST_F(ReplyLayer, ProgressAndTheEndsOfABatch)
{
    for (int i = 0; i < 3; ++i)
    {
        // Three bank requests with sequences 0, 1 and 2; only the last is marked as the end of the
        // upload.
        auto f = BuildBankRequest(1, FRAME_TYPE_OUTPUT, i, 1);
        f->SetSequence(i);
        if (i == 2)
            f->SetEndOfUpload(1);
        command.AddCommand(std::move(f));
    }
    HidReport report;
    for (int i = 0; i < 3; ++i)
    {
        // Each head is written out in full before its reply arrives, as the link would do.
        while (command.GetHead()->GetNextHidReport(report))
        {
        }
        Feed(Reply(REPLY_DATA, 1, FRAME_TYPE_OUTPUT, i, 0, Bytes(296, 1)));
    }
    EXPECT_EQ(progress, (std::vector<int>{1, 2})) << "sequence 0 shows no progress";
    // Only the frame marked as the end of the upload posts UM_TRANSFER_DONE, once for the whole
    // batch.
    EXPECT_EQ(poster.Take(), (std::vector<Msg>{{UM_TRANSFER_DONE, 0, 0}}));

    // A single block with done-on-reply ends its transfer at once, even when rejected.
    auto block = BuildBlockFrame(0, FRAME_TYPE_OUTPUT, 1, 1);
    block->SetDoneOnReply(1);
    command.AddCommand(std::move(block));
    // The rejection keeps the frame queued, yet its done-on-reply mark still posts the end of the
    // transfer.
    Feed(Reply(REPLY_REJECT, 0, 3, 1, 0, {}));
    EXPECT_EQ(poster.Take(), (std::vector<Msg>{{UM_TRANSFER_DONE, 0, 0}}));
}

TEST_F(ReplyLayer, ResettingTheReceiverForgetsAStrayPreamble)
{
    const Bytes stray = {0xA2, 0xA2};
    Feed(stray);
    // Two A2 bytes leave the parser part way into a preamble; ResetReceiver must clear that
    // partial count.
    command.ResetReceiver();
    const Bytes full = Ack();
    // Without the reset, the two stray A2s and the two left here would be counted together toward
    // the preamble.
    const Bytes ack(full.begin() + 1, full.end()); // a reply whose first A2 was lost is no frame...
    EXPECT_EQ(Feed(ack), 0) << "...and the stray A2s of before must not complete its preamble";
}
