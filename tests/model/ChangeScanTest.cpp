/*
 * Drives the model's change scan. Each SendNextChange call returns one frame request for the next
 * pending change, or a status poll when nothing is pending. The setters in each test stamp
 * changes, and the tests check the order of the frames and the bytes the scan packed into the
 * preset image, read back through Rec and ReadWord. Large frequency moves come back as repeated
 * frames of one code until the final value has been sent. The last test runs the edits and the
 * scan on two threads and compares the packed image with a fresh PackOutputs.
 */
#include "ModelFixture.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>

namespace
{
// Shorthand for an output frame request, so the expected lists read as channel and slot code
// pairs.
FrameRequest Output(int channel, int code)
{
    return FrameRequest::Item(FRAME_TYPE_OUTPUT, channel, code);
}

// The first status poll is kept as the last element. The limit ends a scan that never settles
// instead of hanging the test: with limit 100 at most 100 frames come back.
std::vector<FrameRequest> ScanUntilPoll(CKTV_Data& model, int limit = 100)
{
    std::vector<FrameRequest> frames;
    while (limit-- > 0)
    {
        frames.push_back(model.SendNextChange());
        if (frames.back() == FrameRequest::StatusPoll())
            break;
    }
    return frames;
}
} // namespace

// Three calls in a row show that answering with a poll leaves nothing behind that changes the next
// answer.
TEST_F(ModelFixture, NothingPendingPollsTheStatus)
{
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(model->SendNextChange(), FrameRequest::StatusPoll());
}

TEST_F(ModelFixture, ScanOrderOfAScriptedSession)
{
    // One level array serves both mix banks, so both mix groups are stamped.
    const std::uint8_t levels[12] = {0, 100, 0, 0, 0, 100, 0, 0, 0, 0, 0, 100};
    // Channel 3 and 1 edits, in the reverse of the scan's order, plus both system flags.
    Out(3).SetGain(40);
    Out(3).GetBand(30)->SetGainStep(150);
    Out(1).SetDistance(300);
    Out(1).SetLimiterThreshold(280);
    Out(1).SetMixHigh(levels);
    Out(1).SetMixLow(levels);
    Out(1).GetLPFilter()->SetFrequency(15000, 1);
    Out(1).SetMute(0);
    Out(1).SetName("Front"); // stays on the PC
    Out(1).GetBand(12)->SetBandwidthStep(40);
    Out(1).GetBand(2)->SetGainStep(190);
    g_SourceVolumesChanged.Set(1);
    g_SystemSettingsChanged.Set(1);

    // The frames come in a fixed scan order, whatever order the edits above were made in. System
    // settings come before source volumes, and channels go in ascending order. Within a channel
    // the order is basic, crossover, mix, high mix, limiter, distance, then bands by index.
    const std::vector<FrameRequest> expected = {
        FrameRequest::System(SYS_SETTINGS),
        FrameRequest::System(SYS_SOURCE_VOLUMES),
        Output(1, 31), // basic
        Output(1, 32), // crossover: 20000 -> 15000 is downward, sent at once
        Output(1, 33), // mix
        Output(1, 34), // high mix
        Output(1, 36), // limiter
        Output(1, 35), // distance
        Output(1, 2),  // bands in order
        Output(1, 12),
        Output(3, 31),
        Output(3, 30),
        FrameRequest::StatusPoll(),
    };
    EXPECT_EQ(ScanUntilPoll(*model), expected);
    // The name stamp reads 0 after the scan even though no frame carried the name.
    EXPECT_EQ(Out(1).GetNameStamp(), 0);
    // The scan packed what it sent.
    EXPECT_EQ(ReadWord(Rec(1).crossover.lpFrequency), 15000);
    EXPECT_EQ(Rec(1).mute, 0);
    // A band's gain word is its step plus 400, so step 190 packs as 590.
    EXPECT_EQ(ReadWord(Rec(1).bands[2].gainCode), 590);
    EXPECT_EQ(ReadWord(Rec(3).gain), 40);
    EXPECT_EQ(ReadWord(Rec(1).limiterThreshold), 280);
}

// The band starts at 100 Hz while the sent value lags behind the new 1000 Hz target, so the scan
// has to walk the distance.
TEST_F(ModelFixture, LargeBandMoveIsSentOneOctaveAtATime)
{
    CFilter& band = *Out(0).GetBand(10);
    band.SetFrequency(100, 0);
    band.SetFrequency(1000, 1);
    std::vector<int> sent;
    for (FrameRequest f = model->SendNextChange(); f != FrameRequest::StatusPoll();
         f = model->SendNextChange())
    {
        ASSERT_EQ(f, Output(0, 10));
        sent.push_back(ReadWord(Rec(0).bands[10].frequency));
        // Guards against a scan that keeps sending this band forever.
        ASSERT_LT(sent.size(), 10u);
    }
    // Each frame doubles the sent frequency, 100 to 200, 400 and 800. The next doubling would pass
    // the target, so 1000 is sent instead, and one more frame repeats it before the band settles.
    EXPECT_EQ(sent, (std::vector<int>{200, 400, 800, 1000, 1000}));
    // Once the poll comes back, the band's stamp is clear.
    EXPECT_EQ(band.GetStamp(), 0);
}

TEST_F(ModelFixture, CrossoverStepsAreSentUntilTheFinalValue)
{
    CFilter& hp = *Out(4).GetHPFilter(); // at 20 Hz
    hp.SetFrequency(100, 1);
    std::vector<int> sent;
    for (FrameRequest f = model->SendNextChange(); f != FrameRequest::StatusPoll();
         f = model->SendNextChange())
    {
        ASSERT_EQ(f, Output(4, 32));
        sent.push_back(ReadWord(Rec(4).crossover.hpFrequency));
        // Ten frames is far more than the 20 to 100 Hz walk needs, so a longer run means the scan
        // does not converge.
        ASSERT_LT(sent.size(), 10u);
    }
    // 20 -> 40 -> 80 -> 100, then the step that finds them equal sends the final value again.
    EXPECT_EQ(sent, (std::vector<int>{40, 80, 100, 100}));
}

// Stamping every microphone and effect field still yields only a poll.
TEST_F(ModelFixture, InputsAndEffectAreNotScannedExceptTheMusicStamps)
{
    model->GetMicData(0)->StampAll(1);
    model->GetEffect()->StampAll(1);
    EXPECT_EQ(model->SendNextChange(), FrameRequest::StatusPoll())
        << "a stamped microphone change is never sent";

    CMusic_InData& music = *model->GetMusicData(0);
    music.BasicStamp().Set(1);
    music.LevelStamp().Set(1);
    // The music input goes out as channel 2 of the music frame type: the basic stamp as code 9 and
    // the level stamp as code 11, in that order.
    EXPECT_EQ(model->SendNextChange(), FrameRequest::Item(FRAME_TYPE_MUSIC, 2, 9));
    EXPECT_EQ(model->SendNextChange(), FrameRequest::Item(FRAME_TYPE_MUSIC, 2, 11));
    EXPECT_EQ(model->SendNextChange(), FrameRequest::StatusPoll());
}

TEST_F(ModelFixture, EditsWithoutADeviceAreNeverSent)
{
    // A change stamp of 0 stands for no device. The setters then mark nothing, so even a crossover
    // move that would otherwise be stepped produces no frame.
    g_ChangeStamp = 0;
    Out(0).SetGain(10);
    Out(0).GetBand(3)->SetGainStep(300);
    Out(0).GetHPFilter()->SetFrequency(5000, 1);
    EXPECT_EQ(model->SendNextChange(), FrameRequest::StatusPoll());
}

// Setters on the user-interface thread against the scan on the transfer thread: once both have
// finished and the scan has nothing left, what the scan packed must be what the model holds.
TEST_F(ModelFixture, ScanNeverLosesAConcurrentEdit)
{
    // CH1 and CH2 share group 0, and CH4 and CH5 share group 3, so concurrent edits also spread to
    // linked channels.
    const std::int32_t groups[kOutputChannels] = {0, 0, 2, 3, 3, 5};
    std::memcpy(g_LinkGroups, groups, sizeof groups);
    std::atomic<bool> editing{true};
    std::thread transfer(
        [&]
        {
            for (;;)
            {
                // The flag is read before this scan starts. A poll therefore ends the thread only
                // if it comes from a scan that began after every edit had finished. Reading the
                // flag after the scan could stop on a poll from a scan that ran before the last
                // edits.
                const bool last = !editing.load();
                // Each scan call runs while holding g_SendLock.
                std::lock_guard lock(g_SendLock);
                if (model->SendNextChange() == FrameRequest::StatusPoll() && last)
                    return;
            }
        });
    std::uint8_t levels[12] = {};
    // Four thousand edits rotate over the six channels and nine kinds of edit. Each value stays in
    // its control's range: gain 0 to 60, delay and distance 0 to 960, band gain steps 150 to 249,
    // band frequencies from 20 Hz, limiter threshold 0 to 360.
    for (int i = 0; i < 4000; ++i)
    {
        CKTV_OutData& ch = Out(i % kOutputChannels);
        // One level changes per edit, so successive mix edits carry different arrays.
        levels[i % 12] = static_cast<std::uint8_t>(i % 101);
        switch (i % 9)
        {
        case 0:
            ch.SetGain(i % 61);
            break;
        case 1:
            ch.SetDelay(i % 961);
            break;
        case 2:
            ch.GetBand(i % 31)->SetGainStep(150 + i % 100);
            break;
        case 3:
            ch.GetBand(i % 31)->SetFrequency(20 + (i * 131) % 19980, 1);
            break;
        case 4:
            ch.SetMixLow(levels);
            break;
        case 5:
            ch.SetMixHigh(levels);
            break;
        case 6:
            ch.GetHPFilter()->SetFrequency(20 + (i * 17) % 2000, 1);
            break;
        case 7:
            ch.SetLimiterThreshold(i % 361);
            break;
        case 8:
            ch.SetDistance(i % 961);
            break;
        }
    }
    editing = false;
    transfer.join();

    // This is a snapshot of what the scan packed. PackOutputs then repacks every channel from the
    // model, so any channel that differs held an edit the scan never packed.
    const PresetImage sent = g_CurrentPreset;
    model->PackOutputs();
    for (int c = 0; c < kOutputChannels; ++c)
        EXPECT_EQ(0, std::memcmp(&sent.outputs[c], &g_CurrentPreset.outputs[c], kOutputBlockBytes))
            << "channel " << c << ": an edit never reached the device";
}
