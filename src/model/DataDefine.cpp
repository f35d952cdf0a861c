/*
 * Holds the storage for the program-wide parameter image and fills it with its defaults. InitData
 * first returns the preset image, the banks and the system, lock and model blocks to 0. It then
 * writes, in order, the band, output, effect, bank-name, system and speaker-name defaults. The
 * output records are copied from g_DefaultOutputRecords, a table computed by
 * MakeDefaultOutputRecord. SpeakerTypeName, the lock-password pair and IsNameUsed read back what
 * InitData and later edits leave in these globals.
 */
#include "DataDefine.h"

#include "LimiterSlot.h"
#include "Tables.h"

#include <algorithm>
#include <cstring>

PresetImage g_CurrentPreset{};
PresetImage g_PresetBanks[kPresetBanks]{};
std::uint8_t g_SystemBlock[kSystemBlockBytes]{};
std::uint8_t g_SourceVolumes[8]{};
std::uint8_t g_LockBlock[8]{};
std::uint8_t g_DeviceModel[18]{};
std::uint8_t g_ListenPositions[kListenPositionBytes]{};
std::uint8_t g_MixGlobalValues[8]{};
SceneRecord g_SceneRecords[kSceneRecords]{};

// Each channel in a group of its own, as every document starts them: no channel is linked.
std::int32_t g_LinkGroups[kOutputChannels]{0, 1, 2, 3, 4, 5};
CKTV_OutData* g_OutChannels[kOutputChannels]{};
std::atomic<int> g_ChangeStamp{0};
std::uint32_t g_IdentityRequest = 0;
FairRecursiveMutex g_SendLock;
int g_Language = 0;
int g_MsgLanguage = 0;

std::string g_SpeakerTypeNamesEn[kSpeakerNameSlots];
std::string g_SpeakerTypeNamesZh[kSpeakerNameSlots];

std::uint16_t g_Ch56Mode = 0;

std::string g_HidDevicePath;
std::string g_FirmwarePath;
std::string g_AllPresetsPath;
std::string g_AllPresetsTitle;

namespace
{
constexpr std::uint16_t kGainCodeZero = 600; // 0 dB, also the code of a band that is off
constexpr std::uint16_t kDefaultBandwidthStep = 14;

// Little-endian, low byte first: 600 (0x0258) becomes r[at] = 0x58, r[at + 1] = 0x02.
constexpr void PutWord(DefaultOutputRecord& r, std::size_t at, std::uint16_t value)
{
    r[at] = static_cast<std::uint8_t>(value & 0xFF);
    r[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

struct CrossoverDefault
{
    std::uint16_t hp;
    std::uint8_t hpSlope;
    std::uint16_t lp;
    std::uint8_t lpSlope;
};

// The channel must be 0..5, since channel / 2 indexes the three crossover pairs. Each of the 31
// band slots gets an ISO centre frequency, gain code 600 and bandwidth step 14; its slope and type
// bytes stay 0, which is peaking.
constexpr DefaultOutputRecord MakeDefaultOutputRecord(int channel)
{
    DefaultOutputRecord r{};
    for (int band = 0; band < kOutputBands; ++band)
    {
        const std::size_t at = static_cast<std::size_t>(band) * kSlotSize;
        PutWord(r, at, static_cast<std::uint16_t>(g_IsoBands[static_cast<std::size_t>(band)]));
        PutWord(r, at + 2, kGainCodeZero);
        PutWord(r, at + 4, kDefaultBandwidthStep);
    }
    // Bytes 248 and 250 are the mute and gain fields of slot 31; gain 60 is dB + 60, so 0 dB.
    r[248] = 1;          // sound on
    PutWord(r, 250, 60); // 0 dB

    // CH1/CH2 tweeters, CH3/CH4 midrange, CH5/CH6 woofers; family 0 (Linkwitz-Riley).
    constexpr CrossoverDefault pairs[3] = {{3000, 3, 20000, 8}, {500, 3, 3000, 3}, {20, 8, 500, 3}};
    // Channel 3 gives 3 / 2 = 1: high-pass at 500 Hz and low-pass at 3000 Hz, both slope 3. Family
    // bytes 258 and 262 stay 0.
    const CrossoverDefault& x = pairs[channel / 2];
    PutWord(r, 256, x.hp);
    r[259] = x.hpSlope;
    PutWord(r, 260, x.lp);
    r[263] = x.lpSlope;

    // Even channels take the left inputs, odd channels the right ones.
    constexpr int leftInputs[5] = {0, 4, 6, 8, 10};
    // Channel 0 sets mix bytes 264, 268, 270, 272 and 274 to full level 100; channel 1 sets 265,
    // 269, 271, 273 and 275.
    for (int input : leftInputs)
        r[static_cast<std::size_t>(264 + input + channel % 2)] = 100;

    for (std::size_t i = 288; i < 288 + kLimiterSlotFillerBytes; ++i)
        r[i] = kLimiterSlotFiller;
    return r;
}

constexpr std::array<DefaultOutputRecord, kOutputChannels> MakeDefaultOutputRecords()
{
    std::array<DefaultOutputRecord, kOutputChannels> records{};
    for (int c = 0; c < kOutputChannels; ++c)
        records[static_cast<std::size_t>(c)] = MakeDefaultOutputRecord(c);
    return records;
}

// Input bands get bandwidth step 0, unlike the step 14 of the output defaults.
void SetBand(BandRecord& band, std::uint16_t frequency)
{
    WriteWord(band.frequency, frequency);
    WriteWord(band.gainCode, kGainCodeZero);
    WriteWord(band.bandwidthStep, 0);
    band.slope = 0;
    band.type = 0;
}

// Indexed by speaker code, 0..24, so each table has exactly kSpeakerCodeCount entries.
constexpr const char* kSpeakerNamesEn[kSpeakerCodeCount] = {
    "Empty",      "FL-Tweeter",  "FL-Midrange", "FL-Woofer", "FL-M&T",  "FL-M&WF",   "FL-FB",
    "FR-Tweeter", "FR-Midrange", "FR-Woofer",   "FR-M&T",    "FR-M&WF", "FR-FB",     "RL-Tweeter",
    "RL-M&WF",    "RL-FB",       "RR-Tweeter",  "RR-M&WF",   "RR-FB",   "C-Tweeter", "C-M&WF",
    "C-FB",       "L-Subwoofer", "R-Subwoofer", "Subwoofer"};
constexpr const char* kSpeakerNamesZh[kSpeakerCodeCount] = {
    "空",         "前左高频", "前左中频", "前左低频",   "前左中高频", "前左中低频", "前左全频",
    "前右高频",   "前右中频", "前右低频", "前右中高频", "前右中低频", "前右全频",   "后左高频",
    "后左中低频", "后左全频", "后右高频", "后右中低频", "后右全频",   "中置高频",   "中置中低频",
    "中置全频",   "左超低",   "右超低",   "超低"};
} // namespace

const std::array<DefaultOutputRecord, kOutputChannels> g_DefaultOutputRecords = MakeDefaultOutputRecords();

void InitData()
{
    // Everything the defaults do not name is 0, as at program load.
    g_CurrentPreset = PresetImage{};
    for (auto& bank : g_PresetBanks)
        bank = PresetImage{};
    std::memset(g_SystemBlock, 0, sizeof g_SystemBlock);
    std::memset(g_LockBlock, 0, sizeof g_LockBlock);
    std::memset(g_DeviceModel, 0, sizeof g_DeviceModel);

    // 1. Input bands: 1000 Hz, 0 dB.
    for (int b = 0; b < kInputBands; ++b)
    {
        // Mic and music inputs get identical band defaults.
        SetBand(g_CurrentPreset.mic.bands[b], 1000);
        SetBand(g_CurrentPreset.music.bands[b], 1000);
    }
    // 2. Output records; the name slot stays NUL.
    for (int c = 0; c < kOutputChannels; ++c)
        std::memcpy(&g_CurrentPreset.outputs[c], g_DefaultOutputRecords[static_cast<std::size_t>(c)].data(),
                    kOutputBlockBytes);
    // 3. Effect bands.
    for (auto& band : g_CurrentPreset.effect.bands)
    {
        WriteWord(band.frequency, 1000);
        WriteWord(band.gainCode, kGainCodeZero);
    }
    // 4. Bank names: fifteen spaces and a NUL, then sixteen spaces.
    for (auto& bank : g_PresetBanks)
    {
        // Only the 20 banks are padded; g_CurrentPreset keeps all-zero names.
        std::memset(bank.name, ' ', kPresetNameBytes - 1);
        bank.name[kPresetNameBytes - 1] = 0;
        std::memset(bank.name2, ' ', kPresetNameBytes);
    }
    // 5. System values, source volumes, password, listening positions.
    WriteWord(g_SystemBlock + kSysMasterVolume, 60);
    g_SystemBlock[kSysDeviceState] = 1;
    // In the English table these codes are FL-FB, FR-FB, RL-FB, RR-FB, L-Subwoofer and R-Subwoofer
    // for CH1..CH6.
    constexpr std::uint8_t speakerCodes[kOutputChannels] = {6, 12, 15, 18, 22, 23};
    std::memcpy(g_SystemBlock + kSysSpeakerCodes, speakerCodes, sizeof speakerCodes);
    // Writes the three words at bytes 24, 26 and 28.
    for (int w = 0; w < 3; ++w)
        WriteWord(g_SystemBlock + kSysLevelWords + 2 * w, 200);
    std::memset(g_SourceVolumes, 0, sizeof g_SourceVolumes);
    // The first five source volumes become 50; the other three stay 0 from the line above.
    std::memset(g_SourceVolumes, 50, 5);
    // Password 0 leaves the device unlocked.
    WriteDword(g_LockBlock + 4, 0);
    std::memset(g_ListenPositions, 0, sizeof g_ListenPositions);
    // 6. Speaker-type names, Chinese then English; entries 25..30 stay empty.
    for (int i = 0; i < kSpeakerNameSlots; ++i)
        g_SpeakerTypeNamesZh[i] = i < kSpeakerCodeCount ? kSpeakerNamesZh[i] : "";
    for (int i = 0; i < kSpeakerNameSlots; ++i)
        g_SpeakerTypeNamesEn[i] = i < kSpeakerCodeCount ? kSpeakerNamesEn[i] : "";
    // 7. Frames carry their own start bytes (the builders are re-entrant), so there is no shared
    //    staging header to fill.
    // 8. Mix globals and the identity request.
    std::memset(g_MixGlobalValues, 0, sizeof g_MixGlobalValues);
    g_IdentityRequest = 136;
    g_Ch56Mode = 0;
}

const std::string& SpeakerTypeName(int code)
{
    // A function-local empty string lets an out-of-range code still return a valid reference.
    static const std::string none;
    if (code < 0 || code >= kSpeakerCodeCount)
        return none;
    // Any nonzero g_Language picks Chinese. Before InitData has run, both tables hold empty
    // strings.
    return g_Language ? g_SpeakerTypeNamesZh[code] : g_SpeakerTypeNamesEn[code];
}

std::uint32_t GetLockPassword()
{
    return ReadDword(g_LockBlock + 4);
}

void SetLockPassword(std::uint32_t password)
{
    WriteDword(g_LockBlock + 4, password);
}

int IsNameUsed(int own, const std::uint8_t* name, int flag, int count)
{
    if (flag != 1 || !name)
        return 0;
    // Count is clamped to 0..16. A count of 0 or less compares no bytes, so any bank other than
    // own matches.
    const auto n = static_cast<std::size_t>(std::clamp(count, 0, kPresetNameBytes));
    // Only indices 0..5 are searched; own = 2 skips index 2, which is bank 3.
    for (int bank = 0; bank < kDevicePresets; ++bank)
    {
        if (bank == own)
            continue;
        if (std::memcmp(g_PresetBanks[bank].name, name, n) == 0)
            return 1;
    }
    return 0;
}
