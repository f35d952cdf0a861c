/*
 * Checks the default preset image and system tables byte by byte, through their typed fields, and
 * against the default output records that ResetModelState and InitData are expected to produce. It
 * also checks the speaker-type name lookup and the link-group test. Most checks read raw bytes at
 * offsets built from offsetof and sizeof, so a change to the layout of PresetImage, OutputRecord
 * or the input and effect records shows up as a mismatch named by its case. The fixture resets the
 * shared model state before each test. Tests that change a global themselves put it back before
 * they end.
 */
#include "DataDefine.h"
#include "ChannelLinks.h"
#include "ModelState.h"
#include "Tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
// The image and tables are globals shared by every test, so each test here starts from a fresh
// ResetModelState rather than from what an earlier test left.
class FreshImage : public ::testing::Test
{
protected:
    void SetUp() override { ResetModelState(); }
};

// One expectation: the bytes starting at offset in record must equal bytes, and what names the
// case in the failure message.
struct ExpectedBytes
{
    const char* what;
    const std::uint8_t* record;
    std::size_t offset;
    std::vector<std::uint8_t> bytes;
};

const std::uint8_t* Bytes(const PresetImage& image)
{
    return RecordBytes(image);
}

// Builds n space bytes, the fill the bank names are expected to hold.
std::vector<std::uint8_t> Spaces(std::size_t n)
{
    return std::vector<std::uint8_t>(n, ' ');
}
} // namespace

TEST_F(FreshImage, BytesAtOffsetsOfEveryRecordKind)
{
    const std::uint8_t* cur = Bytes(g_CurrentPreset);
    const std::size_t ch0 = offsetof(PresetImage, outputs);
    // Output records lie back to back, so channel n starts n record sizes after ch0.
    const std::size_t ch1 = ch0 + sizeof(OutputRecord);
    const std::size_t ch2 = ch0 + 2 * sizeof(OutputRecord);
    const std::size_t ch4 = ch0 + 4 * sizeof(OutputRecord);
    const std::size_t ch5 = ch0 + 5 * sizeof(OutputRecord);
    const std::size_t mic = offsetof(PresetImage, mic);
    const std::size_t music = offsetof(PresetImage, music);
    const std::size_t fx = offsetof(PresetImage, effect);

    // Multi-byte values are little-endian: 0xE8,0x03 is 1000, 0x58,0x02 is 600, 0x20,0x4E is
    // 20000, 0xB8,0x0B is 3000 and 0xF4,0x01 is 500. Band slots are 8 bytes, so band 17 starts at
    // 136, and 31 slots fill the 248 bytes before the basic slot. Input records hold 9 band slots
    // before their basic slot at 72, and the effect record holds 8.
    const std::vector<ExpectedBytes> cases = {
        // Output bands: ISO centre, gain code 600, bandwidth step 14, slope 0, type 0.
        {"CH1 band 0", cur, ch0, {20, 0, 0x58, 0x02, 14, 0, 0, 0}},
        {"CH1 band 17 (1 kHz)", cur, ch0 + 17 * 8, {0xE8, 0x03, 0x58, 0x02, 14, 0, 0, 0}},
        {"CH6 band 30 (20 kHz)", cur, ch5 + 30 * 8, {0x20, 0x4E, 0x58, 0x02, 14, 0, 0, 0}},
        // Basic slot: sound on, phase 0, gain 60, delay 0, parametric, trim 0.
        {"CH1 basic", cur, ch0 + 248, {1, 0, 60, 0, 0, 0, 0, 0}},
        // Crossover pairs: 3000/20000 slope 3/8, 500/3000 3/3, 20/500 8/3, family 0.
        {"CH1 crossover", cur, ch0 + 256, {0xB8, 0x0B, 0, 3, 0x20, 0x4E, 0, 8}},
        {"CH3 crossover", cur, ch2 + 256, {0xF4, 0x01, 0, 3, 0xB8, 0x0B, 0, 3}},
        {"CH5 crossover", cur, ch4 + 256, {20, 0, 0, 8, 0xF4, 0x01, 0, 3}},
        // Mix: even channels take inputs 0, 4, 6, 8, 10; odd ones 1, 5, 7, 9, 11.
        {"CH1 mix", cur, ch0 + 264, {100, 0, 0, 0, 100, 0, 100, 0, 100, 0, 100, 0, 0, 0, 0, 0}},
        {"CH2 mix", cur, ch1 + 264, {0, 100, 0, 0, 0, 100, 0, 100, 0, 100, 0, 100, 0, 0, 0, 0}},
        {"CH1 distance", cur, ch0 + 280, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"CH1 slot 36", cur, ch0 + 288, {' ', ' ', ' ', ' ', ' ', ' ', ' ', 0}},
        {"CH1 name", cur, ch0 + 296, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"CH6 name", cur, ch5 + 296, {0, 0, 0, 0, 0, 0, 0, 0}},
        // Inputs: bands at 1000 Hz, gain code 600, step 0; everything else 0.
        {"mic band 0", cur, mic, {0xE8, 0x03, 0x58, 0x02, 0, 0, 0, 0}},
        {"music band 8", cur, music + 64, {0xE8, 0x03, 0x58, 0x02, 0, 0, 0, 0}},
        {"music basic (input on stays 0)", cur, music + 72, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"mic crossover", cur, mic + 80, {0, 0, 0, 0, 0, 0, 0, 0}},
        // Effect: eight band slots at 1000 Hz and gain code 600, nothing else.
        {"effect band 7", cur, fx + 56, {0xE8, 0x03, 0x58, 0x02, 0, 0, 0, 0}},
        {"effect reserved", cur, fx + 64, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"effect name", cur, fx + 144, {0, 0, 0, 0, 0, 0, 0, 0}},
        // The live preset's names are not set; the banks' are.
        {"current name", cur, 0, std::vector<std::uint8_t>(16, 0)},
        {"bank 1 name", Bytes(g_PresetBanks[0]), 0,
         []
         {
             // A bank name is 15 spaces followed by a terminating zero.
             auto v = Spaces(15);
             v.push_back(0);
             return v;
         }()},
        {"bank 20 second name", Bytes(g_PresetBanks[19]), 16, Spaces(16)},
        {"bank 20 outputs stay 0", Bytes(g_PresetBanks[19]), ch0, std::vector<std::uint8_t>(8, 0)},
        // System block.
        {"system 0..7", g_SystemBlock, 0, {0, 0, 60, 0, 0, 1, 0, 0}},
        {"speaker codes", g_SystemBlock, 8, {6, 12, 15, 18, 22, 23, 0, 0, 0, 0, 0, 0}},
        {"system 20..31", g_SystemBlock, 20, {0, 0, 0, 0, 200, 0, 200, 0, 200, 0, 0, 0}},
        {"source volumes", g_SourceVolumes, 0, {50, 50, 50, 50, 50, 0, 0, 0}},
        {"lock block", g_LockBlock, 0, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"mix globals", g_MixGlobalValues, 0, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& c : cases)
    {
        // The slice is as long as the expected bytes, so each case checks exactly its own bytes
        // and nothing beyond them.
        const std::vector<std::uint8_t> actual(c.record + c.offset, c.record + c.offset + c.bytes.size());
        EXPECT_EQ(actual, c.bytes) << c.what;
    }
    EXPECT_EQ(g_IdentityRequest, 136u);
    // Every listen position is expected to start at zero.
    for (std::uint8_t b : g_ListenPositions)
        EXPECT_EQ(b, 0);
}

// Reads the same values through the typed fields and ReadWord instead of raw offsets, so a field
// moved within its slot is caught even if the byte table were adjusted to match.
TEST_F(FreshImage, EveryOutputBandHoldsItsIsoCentre)
{
    for (const auto& out : g_CurrentPreset.outputs)
    {
        for (int b = 0; b < kOutputBands; ++b)
        {
            // Band b of every output channel must hold the b-th entry of g_IsoBands, with gain
            // code 600 and bandwidth step 14.
            EXPECT_EQ(ReadWord(out.bands[b].frequency), g_IsoBands[static_cast<std::size_t>(b)]);
            EXPECT_EQ(ReadWord(out.bands[b].gainCode), 600);
            EXPECT_EQ(ReadWord(out.bands[b].bandwidthStep), 14);
        }
    }
    for (const auto& band : g_CurrentPreset.mic.bands)
        EXPECT_EQ(ReadWord(band.frequency), 1000);
}

TEST_F(FreshImage, DefaultOutputRecordsAreWhatTheImageHolds)
{
    // The first kOutputBlockBytes of each channel's record must match its entry in
    // g_DefaultOutputRecords.
    for (int c = 0; c < kOutputChannels; ++c)
        EXPECT_EQ(0,
                  std::memcmp(&g_CurrentPreset.outputs[c],
                              g_DefaultOutputRecords[static_cast<std::size_t>(c)].data(), kOutputBlockBytes))
            << "channel " << c;
}

TEST_F(FreshImage, InitDataStartsOverFromZero)
{
    // Dirties one field in the live preset, an input record, a bank and the system block, so
    // InitData is shown to clear each of these areas and not just the live preset.
    g_CurrentPreset.outputs[2].name[0] = 'X';
    g_CurrentPreset.mic.grade = 7;
    g_PresetBanks[5].outputs[0].mute = 9;
    g_SystemBlock[31] = 1;
    InitData();
    EXPECT_EQ(g_CurrentPreset.outputs[2].name[0], 0);
    EXPECT_EQ(g_CurrentPreset.mic.grade, 0);
    EXPECT_EQ(g_PresetBanks[5].outputs[0].mute, 0);
    EXPECT_EQ(g_SystemBlock[31], 0);
}

TEST_F(FreshImage, SpeakerTypeNames)
{
    // The codes in the system block are 6, 12, 15, 18, 22 and 23, so these are the names for those
    // codes in language 0.
    const char* expected[] = {"FL-FB", "FR-FB", "RL-FB", "RR-FB", "L-Subwoofer", "R-Subwoofer"};
    for (int c = 0; c < kOutputChannels; ++c)
        EXPECT_EQ(SpeakerTypeName(g_SystemBlock[kSysSpeakerCodes + c]), expected[c]);
    EXPECT_EQ(SpeakerTypeName(0), "Empty");
    EXPECT_EQ(SpeakerTypeName(24), "Subwoofer");
    // Language 1 selects the other name table. It is set back to 0 at the end so later tests see
    // the first table.
    g_Language = 1;
    EXPECT_EQ(SpeakerTypeName(0), "空");
    EXPECT_EQ(SpeakerTypeName(14), "后左中低频");
    EXPECT_EQ(SpeakerTypeName(24), "超低");
    // Codes from outside beyond the named ones have no name.
    for (int code : {25, 30, 31, 255, -1})
        EXPECT_EQ(SpeakerTypeName(code), "") << code;
    // Index 30 lies inside the English table but holds an empty name.
    EXPECT_EQ(g_SpeakerTypeNamesEn[30], "");
    g_Language = 0;
}

TEST(LinkGroups, ChannelIsLinkedWhenAnotherSharesItsGroup)
{
    // Each channel in its own group means no channel is linked.
    const std::int32_t groups[kOutputChannels] = {0, 1, 2, 3, 4, 5};
    std::memcpy(g_LinkGroups, groups, sizeof groups);
    for (int c = 0; c < kOutputChannels; ++c)
        EXPECT_FALSE(IsChannelLinked(c));
    // Channel 4 joins channel 1's group, so both become linked while channel 0 stays alone.
    g_LinkGroups[4] = 1;
    EXPECT_TRUE(IsChannelLinked(1));
    EXPECT_TRUE(IsChannelLinked(4));
    EXPECT_FALSE(IsChannelLinked(0));
    EXPECT_FALSE(IsChannelLinked(6));
    EXPECT_FALSE(IsChannelLinked(-1));
    // This test has no fixture to reset state, so it restores the groups it overwrote.
    std::memcpy(g_LinkGroups, groups, sizeof groups);
}
