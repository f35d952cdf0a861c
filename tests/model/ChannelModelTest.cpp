/*
 * Checks the channel model: how CKTV_Data builds its output, input and effect channels, and how
 * band and output records convert in both directions. It also covers how each slot group packs its
 * eight bytes and how edits spread to linked channels and set change stamps. Further tests cover
 * the channel texts in both languages and how preset images load. Out and Rec reach a channel and
 * its output record in g_CurrentPreset, the record PackRecord writes. Setting g_ChangeStamp to 0
 * stands for no device, under which edits mark nothing. Tests that change g_Language, g_LinkGroups
 * or g_ChangeStamp set them again where later checks depend on them.
 */
#include "ModelFixture.h"

#include "NameField.h"

#include <cstring>

using Bytes = std::vector<std::uint8_t>;

// ---- Building ------------------------------------------------------------------------------------

TEST_F(ModelFixture, OutputChannelsAreBuiltWithTheirBandsNamesAndColours)
{
    // Names and types as built, before the first load replaces them with the image's.
    g_ChangeStamp = 0; // the document is built before any device is ready
    // A second, local model. Building it writes its channels into g_OutChannels and resets
    // g_LinkGroups, which the last two checks of the loop rely on.
    CKTV_Data fresh;
    const char* names[] = {"FL", "FR", "SL", "SR", "Center", "ULF"};
    // The drag kinds cycle 9, 8, 7 across the six channels and apply to both crossover filters.
    const int dragKinds[] = {9, 8, 7, 9, 8, 7};
    // The 31 graphic bands sit on the ISO third-octave centres from 20 Hz to 20 kHz.
    const int isoBands[] = {20,   25,   32,   40,   50,   63,    80,    100,   125,  160,  200,
                            250,  315,  400,  500,  630,  800,   1000,  1250,  1600, 2000, 2500,
                            3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};
    for (int c = 0; c < kOutputChannels; ++c)
    {
        CKTV_OutData& ch = *fresh.GetOutData(c);
        ASSERT_EQ(ch.GetBandCount(), 33);
        EXPECT_EQ(ch.GetChannelIndex(), c);
        EXPECT_EQ(ch.GetName(), names[c]);
        EXPECT_EQ(ch.GetArgbColor().r, g_OutputCurveColors[static_cast<std::size_t>(c)].r);
        EXPECT_EQ(ch.GetArgbColor().b, g_OutputCurveColors[static_cast<std::size_t>(c)].b);
        EXPECT_EQ(ch.GetHPFilter()->GetType(), kHighPass);
        EXPECT_EQ(ch.GetLPFilter()->GetType(), kLowPass);
        for (CFilter* f : {ch.GetHPFilter(), ch.GetLPFilter()})
        {
            // Both crossover filters report index 32 and carry no band handles.
            EXPECT_EQ(f->GetIndex(), 32);
            EXPECT_EQ(f->GetDragKind(), dragKinds[c]);
            EXPECT_FALSE(f->HasBandHandles());
        }
        for (int b = 0; b < kOutputBands; ++b)
        {
            EXPECT_EQ(ch.GetBand(b)->GetIndex(), b);
            EXPECT_EQ(ch.GetBand(b)->GetFrequency(), isoBands[b]) << "band " << b;
        }
        EXPECT_EQ(g_OutChannels[c], &ch);
        // After building, each channel is in a link group of its own, numbered as the channel.
        EXPECT_EQ(g_LinkGroups[c], c);
    }
}

TEST_F(ModelFixture, InputAndEffectBandSets)
{
    g_ChangeStamp = 0; // the document is built before any device is ready
    CKTV_Data fresh;
    for (CKTV_InData* input :
         {static_cast<CKTV_InData*>(fresh.GetMicData(0)), static_cast<CKTV_InData*>(fresh.GetMusicData(0))})
    {
        // Microphone and music inputs share the same layout: shelves at bands 0 and 8, peaking in
        // between, and the high-pass filter at index 10.
        ASSERT_EQ(input->GetBandCount(), 11);
        EXPECT_EQ(input->GetBand(0)->GetType(), kLowShelf);
        EXPECT_EQ(input->GetBand(8)->GetType(), kHighShelf);
        EXPECT_EQ(input->GetBand(4)->GetType(), kPeaking);
        EXPECT_EQ(input->GetHPFilter()->GetType(), kHighPass);
        EXPECT_EQ(input->GetLPFilter()->GetType(), kLowPass);
        EXPECT_EQ(input->GetHPFilter()->GetIndex(), 10);
        EXPECT_EQ(input->GetLPFilter()->GetSlopeSet(), 1);
    }
    EXPECT_EQ(fresh.GetMicData(0)->GetIndex(), 0);
    EXPECT_EQ(fresh.GetMusicData(0)->GetIndex(), 2);
    EXPECT_EQ(fresh.GetMusicData(0)->GetName(), "Music 1");
    // Only one microphone input exists, so index 1 gives null.
    EXPECT_EQ(fresh.GetMicData(1), nullptr);
    // Each input builds its nine bands on the nine-band centres, exactly.
    const int nineBands[] = {40, 80, 160, 317, 632, 1261, 2515, 5018, 10000};
    for (int b = 0; b < 9; ++b)
    {
        EXPECT_EQ(fresh.GetMicData(0)->GetBand(b)->GetFrequency(), nineBands[b]) << "mic band " << b;
        EXPECT_EQ(fresh.GetMusicData(0)->GetBand(b)->GetFrequency(), nineBands[b]) << "music band " << b;
    }
    EXPECT_EQ(fresh.GetMicData(0)->GetName(), "Mic 1");
    CEffect_Data& fx = *fresh.GetEffect();
    // The effect set counts five filters; its three bands are checked below, and its crossover
    // filters sit at indexes 8 and beyond.
    EXPECT_EQ(fx.GetEq().GetCount(), 5);
    const int threeBands[] = {100, 1000, 10000};
    for (int b = 0; b < 3; ++b)
        EXPECT_EQ(fx.GetBand(b)->GetFrequency(), threeBands[b]) << "effect band " << b;
    EXPECT_EQ(fx.GetHPFilter()->GetIndex(), 8);
    EXPECT_EQ(fx.GetLPFilter()->GetDragKind(), 6);
    EXPECT_EQ(fx.GetName(), "Effect");
    // Building happens without a device: nothing is marked.
    for (int c = 0; c < kOutputChannels; ++c)
        for (int b = 0; b < 33; ++b)
            EXPECT_EQ(fresh.GetOutData(c)->GetBand(b)->GetStamp(), 0);
}

// ---- Band records --------------------------------------------------------------------------------

TEST_F(ModelFixture, BandRecordsInBothDirections)
{
    CKTVEQ& eq = Out(0).GetEq();
    CFilter& band = *eq.GetBand(5);
    band.SetGainStep(260);
    band.SetBypass(1);
    // A bypassed band packs gain word 600, which is step 200, 0 dB. Once the bypass is lifted,
    // step 260 packs as 660.
    EXPECT_EQ(ReadWord(eq.GetBandRecord(5).gainCode), 600) << "an off band sends 0 dB";
    band.SetBypass(0);
    EXPECT_EQ(ReadWord(eq.GetBandRecord(5).gainCode), 660);

    BandRecord r{};
    WriteWord(r.frequency, 2500);
    WriteWord(r.gainCode, 800);
    WriteWord(r.bandwidthStep, 45);
    r.slope = 1;
    r.type = kHighShelf;
    // The load below runs without a device, so it must leave the stamp at 0.
    g_ChangeStamp = 0;
    eq.SetBandRecord(r, 5);
    // Word 800 is step 400, which is 200 steps above the 0 dB step. At 0.1 dB per step that gives
    // 20 dB.
    EXPECT_DOUBLE_EQ(band.GetGain(), 20.0);
    EXPECT_FALSE(band.IsOff());
    EXPECT_EQ(band.GetBandwidthStep(), 45);
    EXPECT_EQ(band.GetType(), kHighShelf);
    EXPECT_EQ(band.GetFrequency(), 2500);
    // The sent frequency equals the loaded one, so no stepped move is pending after a load.
    EXPECT_EQ(band.GetSentFrequency(), 2500);
    EXPECT_EQ(band.GetStamp(), 0) << "a load without a device marks nothing";
    const BandRecord back = eq.GetBandRecord(5);
    // Reading the record back gives the same bytes, the type and slope bytes included.
    EXPECT_EQ(0, std::memcmp(&back, &r, sizeof r));

    // Word 600 is 0 dB, and loading it turns the band to bypass with gain 0.
    WriteWord(r.gainCode, 600);
    eq.SetBandRecord(r, 5);
    EXPECT_TRUE(band.IsBypassed());
    EXPECT_EQ(band.GetGain(), 0.0);
}

// ---- Slot packing --------------------------------------------------------------------------------

TEST_F(ModelFixture, EachGroupPacksExactlyItsBytes)
{
    CKTV_OutData& ch = Out(4);
    OutputRecord& rec = Rec(4);
    // The spare bytes get distinct fill patterns, so any write outside a group's own fields shows
    // in the slot checks.
    std::memset(rec.mixSpare, 0x5A, sizeof rec.mixSpare);
    std::memset(rec.distanceSpare, 0x5B, sizeof rec.distanceSpare);
    std::memset(rec.limiterSpare, 0x5C, sizeof rec.limiterSpare);

    ch.SetGain(45);
    ch.SetMute(0);
    ch.SetPhase(1);
    ch.SetDelay(500);
    ch.SetEqMode(1);
    EXPECT_EQ(ch.PackBasic(1), FrameRequest::Item(FRAME_TYPE_OUTPUT, 4, 31));
    // Delay 500 packs little-endian as F4 01; the gain byte holds 45.
    EXPECT_EQ(Slot(rec, 31), (Bytes{0, 1, 45, 0, 0xF4, 0x01, 1, 0}));
    ch.SetGain(0);
    // Even with argument 0 the group is packed, because the gain byte follows the new value.
    ch.PackBasic(0);
    EXPECT_EQ(Slot(rec, 31), (Bytes{0, 1, 0, 0, 0xF4, 0x01, 1, 0}));

    // CH5's high-pass filter starts at 20 Hz: a move to 80 Hz sends 20 Hz first.
    ch.GetHPFilter()->SetFrequency(80, 1);
    ch.GetHPFilter()->SetSlope(4, 1);
    ch.GetLPFilter()->SetFamily(kBessel, 1);
    EXPECT_FALSE(ch.PackCrossover(0));
    // The high-pass word holds 20, the first step, not 80. The slope byte holds 4.
    EXPECT_EQ(Slot(rec, 32), (Bytes{20, 0, 0, 4, 0xF4, 0x01, 1, 3}));

    const std::uint8_t levels[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    ch.SetMixHigh(levels);
    ch.PackMixHigh(0);
    // Slot 33 is untouched by the high-mix pack. Levels 9 to 12 land in slot 34, and the four
    // spare bytes keep their 0x5A fill.
    EXPECT_EQ(Slot(rec, 33), (Bytes{100, 0, 0, 0, 100, 0, 100, 0}));
    EXPECT_EQ(Slot(rec, 34), (Bytes{9, 10, 11, 12, 0x5A, 0x5A, 0x5A, 0x5A}));
    ch.SetMixLow(levels);
    EXPECT_EQ(ch.PackMix(1), FrameRequest::Item(FRAME_TYPE_OUTPUT, 4, 33));
    // The low mix packs its first eight levels into slot 33.
    EXPECT_EQ(Slot(rec, 33), (Bytes{1, 2, 3, 4, 5, 6, 7, 8}));

    ch.SetDistanceMode(1);
    ch.SetDistance(700);
    EXPECT_EQ(ch.PackDistance(1).code, 35);
    // Mode 1 packs as a word, then distance 700 as BC 02, and the spares stay as filled.
    EXPECT_EQ(Slot(rec, 35), (Bytes{1, 0, 0xBC, 0x02, 0x5B, 0x5B, 0x5B, 0x5B}));

    ch.SetLimiterThreshold(250);
    ch.SetLimiterAttack(10);
    ch.SetLimiterRelease(2);
    EXPECT_EQ(ch.PackLimiter(1).code, 36);
    // Threshold 250 packs as the word FA 00, followed by the attack and release bytes.
    EXPECT_EQ(Slot(rec, 36), (Bytes{0xFA, 0, 10, 2, 0x5C, 0x5C, 0x5C, 0x5C}));

    CFilter& band = *ch.GetBand(17);
    band.SetGainStep(260);
    band.SetBandwidthStep(30);
    EXPECT_EQ(ch.SendBand(17, band.GetIndex()), FrameRequest::Item(FRAME_TYPE_OUTPUT, 4, 17));
    // The band sits at 1000 Hz, packed as E8 03. Gain step 260 plus 400 gives 660, packed as 94
    // 02. The bandwidth is 30.
    EXPECT_EQ(Slot(rec, 17), (Bytes{0xE8, 0x03, 0x94, 0x02, 30, 0, 0, 0}));
}

TEST_F(ModelFixture, PackRecordAfterLoadingRoundTripsEveryByte)
{
    for (int c = 0; c < kOutputChannels; ++c)
    {
        // Every channel of the loaded image packs back byte for byte, and no message is logged.
        OutputRecord before = Rec(c);
        Out(c).PackRecord();
        EXPECT_EQ(0, std::memcmp(&before, &Rec(c), sizeof before)) << "channel " << c;
    }
    EXPECT_TRUE(messages.empty());

    // A record with unusual values from a device or file goes back as it came.
    OutputRecord odd = Rec(1);
    // Gain word 0, a threshold of two spaces, a trim byte and a full eight-byte name stand for
    // values no control produces.
    WriteWord(odd.gain, 0);
    WriteWord(odd.limiterThreshold, 0x2020);
    odd.limiterAttack = 200;
    odd.trim = 77;
    std::memcpy(odd.name, "ABCDEFGH", 8);
    // Band gain words outside 400..800 (steps below 0 or above 400), which no control sets.
    const std::uint16_t gainWords[] = {257, 0, 399, 801, 0xFFFF};
    for (std::size_t k = 0; k < std::size(gainWords); ++k)
        WriteWord(odd.bands[k].gainCode, gainWords[k]);
    Out(1).LoadRecord(odd);
    // Gain word 0 loads as a gain of zero.
    EXPECT_TRUE(Out(1).IsGainZero());
    EXPECT_EQ(Out(1).GetLimiterThreshold(), 0x2020) << "loaded limiter values are kept unclamped";
    // LoadRecord alone leaves the image as it was; only PackRecord writes the channel's bytes
    // back.
    ASSERT_NE(0, std::memcmp(&odd, &Rec(1), sizeof odd)) << "the image still holds the defaults";
    Out(1).PackRecord();
    EXPECT_EQ(0, std::memcmp(&odd, &Rec(1), sizeof odd));
    EXPECT_EQ(0, std::memcmp(odd.name, Rec(1).name, 8)) << "an eight-byte name goes back unchanged";
    EXPECT_TRUE(messages.empty());
}

TEST_F(ModelFixture, LoadCorrectsOnlyTheDistanceValues)
{
    // From these cases: mode 2 becomes 0 while its distance is kept, and distance 961 becomes 0
    // while 960 stays. A word of all ones resets both the mode and the distance to 0.
    const struct
    {
        int mode, distance, loadedMode, loadedDistance;
    } cases[] = {{2, 100, 0, 100}, {1, 961, 1, 0}, {1, 960, 1, 960}, {0xFFFF, 0xFFFF, 0, 0}};
    for (const auto& c : cases)
    {
        OutputRecord r = Rec(0);
        WriteWord(r.distanceMode, static_cast<std::uint16_t>(c.mode));
        WriteWord(r.distance, static_cast<std::uint16_t>(c.distance));
        Out(0).LoadRecord(r);
        EXPECT_EQ(Out(0).GetDistanceMode(), c.loadedMode);
        EXPECT_EQ(Out(0).GetDistance(), c.loadedDistance);
    }
}

TEST_F(ModelFixture, ChannelNamePacking)
{
    // Seven characters and a NUL fill the eight bytes exactly, and setting the name stamps it.
    Out(2).SetName("Tweeter");
    Out(2).PackRecord();
    EXPECT_EQ(std::string(reinterpret_cast<char*>(Rec(2).name), 8), std::string("Tweeter\0", 8));
    EXPECT_EQ(Out(2).GetNameStamp(), 1);

    Out(2).SetName("Tweeter-L");
    Out(2).PackRecord();
    // Nine characters do not fit. The slot keeps the previous name and one message is logged.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(Rec(2).name), 8), std::string("Tweeter\0", 8))
        << "a name that does not fit keeps the old slot";
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "char Len error!");

    // Names are GBK bytes: four Chinese characters are eight bytes.
    Out(3).SetName(Utf8ToGbk("左高"));
    Out(3).PackRecord();
    EXPECT_EQ(GbkToUtf8(FieldToString(Rec(3).name, 8)), "左高");
}

// ---- Link propagation and stamps -----------------------------------------------------------------

namespace
{
struct ChannelState
{
    // Every field is an int, so two states can be compared with memcmp.
    int gain, phase, mute, delay, eqMode, threshold, basicStamp, limiterStamp, mixStamp;
};

ChannelState StateOf(const CKTV_OutData& c)
{
    return {c.GetGain(),       c.GetPhase(),        c.GetMute(),
            c.GetDelay(),      c.GetEqMode(),       c.GetLimiterThreshold(),
            c.GetBasicStamp(), c.GetLimiterStamp(), c.GetMixStamp()};
}
} // namespace

TEST_F(ModelFixture, LinkPropagation)
{
    const std::uint8_t levels[12] = {50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50, 50};
    const struct
    {
        const char* what;
        void (*edit)(CKTV_OutData&, const std::uint8_t*);
        bool reachesLinked;
        // The defaults seen here are gain 60, mute 1, and threshold 8224, which is 0x2020, the
        // fresh record's two spaces.
        ChannelState source; // expected state of CH2 (the edited channel)
        ChannelState linked; // expected state of CH1 and CH3, in terms of stamp s (filled below)
    } cases[] = {
        {"gain",
         [](CKTV_OutData& c, const std::uint8_t*) { c.SetGain(30); },
         true,
         {30, 0, 1, 0, 0, 8224, 1, 0, 0},
         {30, 0, 1, 0, 0, 8224, 1, 0, 0}},
        {"phase: not passed on, but gain, mode and trim are",
         [](CKTV_OutData& c, const std::uint8_t*) { c.SetPhase(1); },
         true,
         {60, 1, 1, 0, 0, 8224, 1, 0, 0},
         {60, 0, 1, 0, 0, 8224, 1, 0, 0}},
        {"equaliser mode",
         [](CKTV_OutData& c, const std::uint8_t*) { c.SetEqMode(1); },
         true,
         {60, 0, 1, 0, 1, 8224, 1, 0, 0},
         {60, 0, 1, 0, 1, 8224, 1, 0, 0}},
        {"mute",
         [](CKTV_OutData& c, const std::uint8_t*) { c.SetMute(0); },
         false,
         {60, 0, 0, 0, 0, 8224, 1, 0, 0},
         {}},
        {"delay",
         [](CKTV_OutData& c, const std::uint8_t*) { c.SetDelay(480); },
         false,
         {60, 0, 1, 480, 0, 8224, 1, 0, 0},
         {}},
        {"limiter threshold",
         [](CKTV_OutData& c, const std::uint8_t*) { c.SetLimiterThreshold(200); },
         true,
         {60, 0, 1, 0, 0, 200, 0, 1, 0},
         {60, 0, 1, 0, 0, 200, 0, 1, 0}},
        {"mix",
         [](CKTV_OutData& c, const std::uint8_t* l) { c.SetMixLow(l); },
         false,
         {60, 0, 1, 0, 0, 8224, 0, 0, 1},
         {}},
    };
    // The stamps are multiplied by 0 or 1, so the same table also serves the no-device pass, where
    // every stamp must stay 0.
    const auto stamped = [](ChannelState s, int stamp)
    {
        s.basicStamp *= stamp;
        s.limiterStamp *= stamp;
        s.mixStamp *= stamp;
        return s;
    };
    for (int stamp : {1, 0})
    {
        for (const auto& c : cases)
        {
            // SetUp and TearDown run by hand for each case, so every edit starts from a fresh
            // fixture.
            SetUp();
            g_ChangeStamp = stamp;
            // CH1 to CH3 share group 7, and the other three channels are each alone.
            const std::int32_t groups[kOutputChannels] = {7, 7, 7, 3, 4, 5};
            std::memcpy(g_LinkGroups, groups, sizeof groups);
            const ChannelState untouched = StateOf(Out(3));
            c.edit(Out(1), levels);
            const ChannelState expectSource = stamped(c.source, stamp);
            // An edit that does not spread leaves the linked channels like CH6, which is
            // untouched.
            const ChannelState expectLinked = c.reachesLinked ? stamped(c.linked, stamp) : StateOf(Out(5));
            const auto same = [](const ChannelState& a, const ChannelState& b)
            { return std::memcmp(&a, &b, sizeof a) == 0; };
            EXPECT_TRUE(same(StateOf(Out(1)), expectSource)) << c.what << ", stamp " << stamp;
            for (int linked : {0, 2})
                EXPECT_TRUE(same(StateOf(Out(linked)), expectLinked)) << c.what << " on CH" << linked + 1;
            for (int other : {3, 4, 5})
                EXPECT_TRUE(same(StateOf(Out(other)), untouched)) << c.what << " reached CH" << other + 1;
            TearDown();
        }
    }
}

// Making the second edit with no device clears the stamp that the first edit had set.
TEST_F(ModelFixture, AnEditWithoutADeviceCancelsAPendingChange)
{
    Out(0).SetDelay(100);
    ASSERT_EQ(Out(0).GetBasicStamp(), 1);
    g_ChangeStamp = 0;
    Out(0).SetDelay(200);
    EXPECT_EQ(Out(0).GetBasicStamp(), 0);
}

TEST_F(ModelFixture, LinkedReceiverWithTheSameModeKeepsItsBandFlags)
{
    // CH2 joins CH1's group, so CH2's phase edit passes its equaliser mode on to CH1.
    g_LinkGroups[1] = 0;
    Out(0).GetBand(5)->SetGeq(1);
    Out(1).SetPhase(1);
    EXPECT_TRUE(Out(0).GetBand(5)->IsGeq()) << "an equal mode leaves the bands alone";
    // Switching the mode away and back does reach CH1's bands and clears the flag there.
    Out(1).SetEqMode(1);
    Out(1).SetEqMode(0);
    EXPECT_FALSE(Out(0).GetBand(5)->IsGeq());
}

TEST_F(ModelFixture, ClearingStampsSettlesEveryBand)
{
    Out(2).SetGain(20);
    Out(2).SetMixHigh(std::array<std::uint8_t, 12>{}.data());
    // The sent frequency lags behind 16000, so a stepped move is still pending when the stamps are
    // cleared.
    Out(2).GetBand(3)->SetFrequency(16000, 1); // lags: sent stays low
    Out(2).GetHPFilter()->SetFrequency(8000, 1);
    ASSERT_NE(Out(2).GetBand(3)->GetSentFrequency(), 16000);
    // With argument 0, every group stamp and band stamp is cleared, and each band's sent frequency
    // is set to its frequency.
    model->ClearChangeStamps(0);
    for (int g : {Out(2).GetNameStamp(), Out(2).GetBasicStamp(), Out(2).GetMixStamp(),
                  Out(2).GetMixHighStamp(), Out(2).GetLimiterStamp(), Out(2).GetDistanceStamp()})
        EXPECT_EQ(g, 0);
    for (int b = 0; b < 33; ++b)
    {
        const CFilter* f = Out(2).GetBand(b);
        EXPECT_EQ(f->GetStamp(), 0) << b;
        EXPECT_EQ(f->GetSentFrequency(), f->GetFrequency()) << b;
    }
}

// ---- Whole-channel operations --------------------------------------------------------------------

TEST_F(ModelFixture, TemporaryMuteAndAllOff)
{
    CKTV_OutData& ch = Out(0);
    // IsEqBypassed is 1 while every band is at 0 dB; band 9 at step 230 breaks that.
    EXPECT_EQ(ch.IsEqBypassed(), 1) << "a fresh channel has every band at 0 dB";
    ch.GetBand(9)->SetGainStep(230);
    EXPECT_EQ(ch.IsEqBypassed(), 0);
    model->ClearChangeStamps(0);
    // While muted, band 9 packs word 600. Unmuting restores its step 230 as 630, and neither pack
    // stamps the band.
    ch.MuteAllBands(1);
    EXPECT_EQ(ch.IsEqBypassed(), 1);
    EXPECT_EQ(ReadWord(ch.GetEq().GetBandRecord(9).gainCode), 600);
    ch.MuteAllBands(0);
    EXPECT_EQ(ReadWord(ch.GetEq().GetBandRecord(9).gainCode), 630);
    EXPECT_EQ(ch.GetBand(9)->GetStamp(), 0) << "muting around a batch sends nothing by itself";
}

TEST_F(ModelFixture, CopiesMarkNothing)
{
    Out(0).SetGain(33);
    Out(0).SetEqMode(1);
    Out(0).GetBand(4)->SetGainStep(300);
    model->ClearChangeStamps(0);
    // CopyEq brings over the equaliser mode and the bands but not the gain, which stays at the
    // default 60.
    Out(1).CopyEq(Out(0));
    EXPECT_EQ(Out(1).GetGain(), 60);
    EXPECT_EQ(Out(1).GetEqMode(), 1);
    // Copying mode 1 also sets the graphic flag on the bands.
    EXPECT_TRUE(Out(1).GetBand(20)->IsGeq());
    EXPECT_EQ(Out(1).GetBand(4)->GetGainCode(), 300);
    // CopyGainAndEq and CopyGain both carry the gain, 33.
    Out(2).CopyGainAndEq(Out(0));
    EXPECT_EQ(Out(2).GetGain(), 33);
    Out(3).CopyGain(Out(0));
    EXPECT_EQ(Out(3).GetGain(), 33);
    for (int c : {1, 2, 3})
    {
        EXPECT_EQ(Out(c).GetBasicStamp(), 0);
        EXPECT_EQ(Out(c).GetBand(4)->GetStamp(), 0);
    }
}

TEST_F(ModelFixture, ChannelTexts)
{
    CKTV_OutData& ch = Out(0);
    const struct
    {
        void (*set)(CKTV_OutData&);
        std::string (CKTV_OutData::*text)() const;
        const char* en;
        const char* zh;
    } cases[] = {
        {[](CKTV_OutData& c) { c.SetGain(0); }, &CKTV_OutData::GetGainText, "-60.0dB", "-60.0dB"},
        {[](CKTV_OutData& c) { c.SetGain(60); }, &CKTV_OutData::GetGainText, "0.0dB", "0.0dB"},
        {[](CKTV_OutData& c) { c.SetGain(47); }, &CKTV_OutData::GetGainText, "-13.0dB", "-13.0dB"},
        {[](CKTV_OutData& c) { c.SetPhase(1); }, &CKTV_OutData::GetPhaseText, "Pol-", "反相"},
        {[](CKTV_OutData& c) { c.SetPhase(0); }, &CKTV_OutData::GetPhaseText, "Pol+", "正相"},
        {[](CKTV_OutData& c) { c.SetMute(1); }, &CKTV_OutData::GetMuteText, "On", "开音"},
        {[](CKTV_OutData& c) { c.SetMute(0); }, &CKTV_OutData::GetMuteText, "OFF", "静音"},
        {[](CKTV_OutData& c) { c.SetLimiterAttack(6); }, &CKTV_OutData::GetAttackText, "0.9ms", "0.9ms"},
        {[](CKTV_OutData& c) { c.SetLimiterAttack(0); }, &CKTV_OutData::GetAttackText, "0.3ms", "0.3ms"},
        {[](CKTV_OutData& c) { c.SetLimiterAttack(7); }, &CKTV_OutData::GetAttackText, "1ms", "1ms"},
        {[](CKTV_OutData& c) { c.SetLimiterAttack(106); }, &CKTV_OutData::GetAttackText, "100ms", "100ms"},
        {[](CKTV_OutData& c) { c.SetLimiterThreshold(300); }, &CKTV_OutData::GetThresholdText, "0.0dBu",
         "0.0dBu"},
        {[](CKTV_OutData& c) { c.SetLimiterThreshold(0); }, &CKTV_OutData::GetThresholdText, "-30.0dBu",
         "-30.0dBu"},
        {[](CKTV_OutData& c) { c.SetLimiterThreshold(360); }, &CKTV_OutData::GetThresholdText, "6.0dBu",
         "6.0dBu"},
        // Outside the steps (the fresh records' spaces give 0x2020 and 0x20): no level, no time.
        {[](CKTV_OutData& c) { c.SetLimiterThreshold(361); }, &CKTV_OutData::GetThresholdText, "", ""},
        {[](CKTV_OutData& c) { c.SetLimiterThreshold(0x2020); }, &CKTV_OutData::GetThresholdText, "", ""},
        {[](CKTV_OutData& c) { c.SetLimiterThreshold(-1); }, &CKTV_OutData::GetThresholdText, "", ""},
        {[](CKTV_OutData& c) { c.SetLimiterAttack(107); }, &CKTV_OutData::GetAttackText, "", ""},
        {[](CKTV_OutData& c) { c.SetLimiterAttack(-1); }, &CKTV_OutData::GetAttackText, "", ""},
        {[](CKTV_OutData& c) { c.SetLimiterAttack(0x20); }, &CKTV_OutData::GetAttackText, "26ms", "26ms"},
        {[](CKTV_OutData& c) { c.SetLimiterRelease(0); }, &CKTV_OutData::GetReleaseText, "Atk * 2",
         "Atk * 2"},
        {[](CKTV_OutData& c) { c.SetLimiterRelease(5); }, &CKTV_OutData::GetReleaseText, "Atk * 32",
         "Atk * 32"},
        {[](CKTV_OutData& c) { c.SetLimiterRelease(6); }, &CKTV_OutData::GetReleaseText, "", ""},
        {[](CKTV_OutData& c) { c.SetDelay(99); }, &CKTV_OutData::GetDelayText, "9.9ms", "9.9ms"},
        {[](CKTV_OutData& c) { c.SetDelay(105); }, &CKTV_OutData::GetDelayText, "15.0ms", "15.0ms"},
    };
    for (const auto& c : cases)
    {
        c.set(ch);
        // The language goes back to English after each case, so the next case and later tests
        // start there.
        g_Language = 0;
        EXPECT_EQ((ch.*c.text)(), c.en);
        g_Language = 1;
        EXPECT_EQ((ch.*c.text)(), c.zh);
        g_Language = 0;
    }
    // A fresh channel's trim reads −80.0 dB.
    EXPECT_EQ(ch.GetTrimText(), "-80.0dB");
}

// A fresh record's limiter slot is seven spaces: its attack byte, 0x20, is a filler there and no
// time, although the code 0x20 is a step (26 ms). It has no text while the threshold and release
// beside it are still the spaces and no edit has set it; an attack an edit set to the same code is
// 26 ms, and the slot still goes back to the device byte for byte.
TEST_F(ModelFixture, TheAttackOfASlotOfSpacesHasATextOnceAnEditSetsIt)
{
    constexpr int kSpaces = 0x2020;
    constexpr int kSpace = 0x20;
    const struct
    {
        const char* what;
        int threshold, attack, release; // as CH2 loads them
        void (*edit)(CKTV_Data&);
        const char* text;
    } cases[] = {
        {"the spaces as loaded", kSpaces, kSpace, kSpace, [](CKTV_Data&) {}, ""},
        {"an attack set to 26 ms", kSpaces, kSpace, kSpace,
         [](CKTV_Data& m) { m.GetOutData(1)->SetLimiterAttack(kSpace); }, "26ms"},
        {"an attack set away and back", kSpaces, kSpace, kSpace,
         [](CKTV_Data& m)
         {
             m.GetOutData(1)->SetLimiterAttack(8);
             m.GetOutData(1)->SetLimiterAttack(kSpace);
         },
         "26ms"},
        {"26 ms set on the linked CH1", kSpaces, kSpace, kSpace,
         [](CKTV_Data& m)
         {
             g_LinkGroups[1] = g_LinkGroups[0];
             m.GetOutData(0)->SetLimiterAttack(kSpace);
         },
         "26ms"},
        {"a threshold set beside it", kSpaces, kSpace, kSpace,
         [](CKTV_Data& m) { m.GetOutData(1)->SetLimiterThreshold(300); }, "26ms"},
        {"a release set beside it", kSpaces, kSpace, kSpace,
         [](CKTV_Data& m) { m.GetOutData(1)->SetLimiterRelease(2); }, "26ms"},
        {"a threshold in its steps as loaded", 300, kSpace, kSpace, [](CKTV_Data&) {}, "26ms"},
        {"a release in its steps as loaded", kSpaces, kSpace, 5, [](CKTV_Data&) {}, "26ms"},
        {"another attack among the spaces", kSpaces, 8, kSpace, [](CKTV_Data&) {}, "2ms"},
    };
    const OutputRecord fresh = Rec(1);
    // The fresh slot is seven spaces and a zero byte.
    ASSERT_EQ(Slot(fresh, kSlotLimiter), (Bytes{0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0}));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The groups are reset on every pass, because the linked case joins CH1 and CH2.
        for (int i = 0; i < kOutputChannels; ++i)
            g_LinkGroups[i] = i;
        // CH1 is reloaded too, since one case sets its attack.
        Out(0).LoadRecord(fresh);
        OutputRecord record = fresh;
        WriteWord(record.limiterThreshold, static_cast<std::uint16_t>(c.threshold));
        record.limiterAttack = static_cast<std::uint8_t>(c.attack);
        record.limiterRelease = static_cast<std::uint8_t>(c.release);
        Out(1).LoadRecord(record);
        c.edit(*model);
        for (int language : {0, 1})
        {
            g_Language = language;
            EXPECT_EQ(Out(1).GetAttackText(), c.text) << (language ? "Chinese" : "English");
        }
        g_Language = 0;
    }

    // An attack set to the filler's code leaves the slot as it was loaded; a new load of it is the
    // filler again.
    Out(1).LoadRecord(fresh);
    Out(1).SetLimiterAttack(kSpace);
    Out(1).PackLimiter(0);
    EXPECT_EQ(Slot(Rec(1), kSlotLimiter), Slot(fresh, kSlotLimiter));
    Out(1).LoadRecord(Rec(1));
    EXPECT_EQ(Out(1).GetAttackText(), "");
}

// ---- Inputs and effect ---------------------------------------------------------------------------

TEST_F(ModelFixture, InputsLoadTheirRecords)
{
    InputRecord r = g_CurrentPreset.music;
    r.grade = 3;
    r.basicByte2 = 9;
    r.polarity = 1;
    r.inputOn = 1;
    WriteWord(r.delay, 12);
    WriteWord(r.volume, 70);
    r.level = 55;
    WriteWord(r.extraWord, 1234);
    r.extraBytes[1] = 8;
    WriteWord(r.crossover.hpFrequency, 5000);
    // The name is padded with spaces and NULs. The music input trims it to "Aux", while the
    // microphone keeps all eight bytes.
    std::memcpy(r.name, " Aux  \0\0", 8);

    CMusic_InData& music = *model->GetMusicData(0);
    music.LoadRecord(r);
    EXPECT_EQ(music.GetName(), "Aux");
    EXPECT_EQ(music.GetPolarity(), 1);
    EXPECT_EQ(music.GetInputOn(), 1);
    EXPECT_EQ(music.GetDelay(), 12);
    EXPECT_EQ(music.GetVolume(), 70);
    EXPECT_EQ(music.GetLevel(), 55);
    EXPECT_EQ(music.GetExtraWord(), 1234);
    EXPECT_EQ(music.GetExtraByte(1), 8);
    EXPECT_EQ(music.GetVolumeText(), "-10dB");
    EXPECT_EQ(music.GetDbuText(), "-65.0dBu");
    EXPECT_EQ(music.GetHPFilter()->GetFrequency(), 5000);
    // Even with the fixture's device stamp set, a load leaves the loaded filters unstamped.
    EXPECT_EQ(music.GetHPFilter()->GetStamp(), 0) << "loaded filters are up to date even with a device";
    EXPECT_EQ(music.GetLPFilter()->GetStamp(), 0);

    CMIC_InData& mic = *model->GetMicData(0);
    mic.LoadRecord(r);
    EXPECT_EQ(mic.GetGrade(), 3);
    EXPECT_EQ(mic.GetBasicByte2(), 9);
    EXPECT_EQ(mic.GetName(), std::string(" Aux  \0\0", 8)) << "the microphone keeps the raw bytes";
    // The grade text puts a space before the grade number.
    EXPECT_EQ(mic.GetGradeText(), " 3Level");
    g_Language = 1;
    EXPECT_EQ(mic.GetGradeText(), " 3级");
    g_Language = 0;
}

// Every filter the model holds: six outputs, two inputs and the effect set.
static std::vector<CFilter*> AllFilters(CKTV_Data& data)
{
    // The filters are gathered in a fixed order, outputs first, so the indexes in the failure
    // trace stay stable.
    std::vector<CFilter*> filters;
    const auto add = [&filters](CKTVEQ& eq)
    {
        for (int b = 0; b < eq.GetCount(); ++b)
            filters.push_back(eq.GetBand(b));
    };
    for (int c = 0; c < kOutputChannels; ++c)
        add(data.GetOutData(c)->GetEq());
    add(data.GetMicData(0)->GetEq());
    add(data.GetMusicData(0)->GetEq());
    add(data.GetEffect()->GetEq());
    return filters;
}

TEST_F(ModelFixture, ALoadComputesEachFiltersResponseOnceFromItsFinalValues)
{
    // An image whose bands and filters all differ from what the model holds.
    PresetImage image = g_CurrentPreset;
    // Frequencies 50 + 97k Hz, gain words 650 to 770 and bandwidths 10 + k make every band differ
    // from its neighbours and from the defaults.
    const auto vary = [](BandRecord& band, int k)
    {
        WriteWord(band.frequency, static_cast<std::uint16_t>(50 + 97 * k));
        WriteWord(band.gainCode, static_cast<std::uint16_t>(400 + 250 + (k % 5) * 30));
        WriteWord(band.bandwidthStep, static_cast<std::uint16_t>(10 + k));
    };
    for (OutputRecord& out : image.outputs)
    {
        for (int k = 0; k < kOutputBands; ++k)
            vary(out.bands[k], k);
        WriteWord(out.crossover.hpFrequency, 120);
        out.crossover.hpSlope = 3;
        WriteWord(out.crossover.lpFrequency, 9000);
        out.crossover.lpSlope = 5;
    }
    for (InputRecord* in : {&image.mic, &image.music})
        for (int k = 0; k < kInputBands; ++k)
            vary(in->bands[k], k);
    for (int k = 0; k < kEffectBandSlots; ++k)
        vary(image.effect.bands[k], k);

    const std::vector<CFilter*> filters = AllFilters(*model);
    // Six outputs of 33, two inputs of 11 and the effect's 5 make 225 filters.
    ASSERT_EQ(filters.size(), std::size_t{6 * 33 + 2 * 11 + 5});
    std::vector<std::uint64_t> before;
    for (const CFilter* f : filters)
        before.push_back(f->GetResponseCount());

    model->LoadPresetImage(image, 0);

    for (std::size_t i = 0; i < filters.size(); ++i)
    {
        CFilter& f = *filters[i];
        SCOPED_TRACE("filter " + std::to_string(i));
        // Each filter's response is computed exactly once, however many of its values the load
        // changed.
        EXPECT_EQ(f.GetResponseCount() - before[i], 1u);
        // The one curve is the one its final values give.
        const auto loaded = f.GetResponse();
        // Recomputing from the values now held must give the same curve, so the single computation
        // used the final values.
        f.UpdateResponse();
        EXPECT_EQ(loaded, f.GetResponse());
    }
    EXPECT_NE(Out(2).GetBand(7)->GetResponse(), (std::array<double, kFreqPoints>{}))
        << "the bands have curves";
}

TEST_F(ModelFixture, EffectLoadsOnlyFromADeviceRead)
{
    PresetImage image = g_CurrentPreset;
    std::memcpy(image.effect.name, "Hall1234", 8);
    image.effect.params[0] = 120;
    image.effect.params[15] = 9;
    // Loads with argument −1 or 3 leave the effect as it was. Argument 0 loads its name, and the
    // image's params[0] and params[15] read back as params 1 and 11.
    model->LoadPresetImage(image, -1);
    EXPECT_EQ(model->GetEffect()->GetName(), "") << "defaults hold eight NUL bytes";
    model->LoadPresetImage(image, 3);
    EXPECT_EQ(model->GetEffect()->GetName(), "");
    model->LoadPresetImage(image, 0);
    EXPECT_EQ(model->GetEffect()->GetName(), "Hall123") << "at most seven characters";
    EXPECT_EQ(model->GetEffect()->GetParam(1), 120);
    EXPECT_EQ(model->GetEffect()->GetParam(11), 9);
    EXPECT_EQ(model->GetEffect()->GetParam1Text(), "L_20%");
    // A name of eight spaces loads as empty.
    std::memcpy(image.effect.name, "        ", 8);
    model->LoadPresetImage(image, 6);
    EXPECT_EQ(model->GetEffect()->GetName(), "");
}

TEST_F(ModelFixture, LoadingClampsTheCrossoverWordsInTheImage)
{
    PresetImage image = g_CurrentPreset;
    // Loading clamps the image's own words to 20 to 20000 Hz. The high-pass 25000 becomes 20000,
    // and the low-pass 0xFFFF, −1 as a signed word, becomes 20.
    WriteWord(image.outputs[2].crossover.hpFrequency, 25000);
    WriteWord(image.outputs[2].crossover.lpFrequency, 0xFFFF); // -1 as a signed word
    model->LoadPresetImage(image, -1);
    EXPECT_EQ(ReadWord(image.outputs[2].crossover.hpFrequency), 20000);
    EXPECT_EQ(ReadWord(image.outputs[2].crossover.lpFrequency), 20);
    EXPECT_EQ(Out(2).GetHPFilter()->GetFrequency(), 20000);
    EXPECT_EQ(Out(2).GetLPFilter()->GetFrequency(), 20);
}
