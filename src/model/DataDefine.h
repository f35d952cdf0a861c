#pragma once

// The program-wide image of every parameter the amplifier holds. The records fix the device's
// byte layout: they consist of bytes only (alignment 1, no padding), so they can be copied to and
// from frames and files as they stand. Multi-byte fields are little-endian words, read and written
// through ByteOrder.h.

#include "ByteOrder.h"
#include "FairMutex.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

struct BandRecord
{
    Word frequency;     // sent frequency, Hz
    Word gainCode;      // gain code + 400: 400..800 is -20.0..+20.0 dB, 600 also off
    Word bandwidthStep; // 0..295, indexes g_QTable
    std::uint8_t slope;
    std::uint8_t type; // 0 peaking, 1 low shelf, 2 high shelf, 3 high-pass, 4 low-pass
};

// Crossover slot: the same eight bytes in the output, input and effect records.
struct CrossoverRecord
{
    Word hpFrequency;
    std::uint8_t hpFamily;
    std::uint8_t hpSlope;
    Word lpFrequency;
    std::uint8_t lpFamily;
    std::uint8_t lpSlope;
};

constexpr int kSlotSize = 8;
constexpr int kOutputBands = 31;
constexpr int kOutputSlots = 38;
constexpr int kOutputBlockBytes = 296; // slots 0..36: what block transfers carry
constexpr int kInputBands = 9;
constexpr int kInputSlots = 14;
constexpr int kEffectBandSlots = 8;
constexpr int kOutputChannels = 6;
constexpr int kPresetBanks = 20;
constexpr int kDevicePresets = 6;
constexpr int kPresetNameBytes = 16;
constexpr int kChannelNameBytes = 8;

// Output slot numbers; the slot index is the command code of a single-slot write.
enum OutputSlot : int
{
    kSlotBasic = 31,
    kSlotCrossover = 32,
    kSlotMixLow = 33,
    kSlotMixHigh = 34,
    kSlotDistance = 35,
    kSlotLimiter = 36,
    kSlotName = 37,
};

struct OutputRecord
{
    BandRecord bands[kOutputBands]; // slots 0..30
    // slot 31
    std::uint8_t mute;   // 1 sound on, 0 muted
    std::uint8_t phase;  // 1 inverted
    Word gain;           // dB + 60, 0..60
    Word delay;          // steps of 1/48 ms, 0..960
    std::uint8_t eqMode; // 0 parametric, 1 graphic
    std::uint8_t trim;
    CrossoverRecord crossover; // slot 32
    std::uint8_t mix[12];      // slots 33, 34: level of input k into this output, 0..100
    std::uint8_t mixSpare[4];
    // slot 35
    Word distanceMode;
    Word distance;
    std::uint8_t distanceSpare[4];
    // slot 36
    Word limiterThreshold; // dBu = value x 0.1 - 30
    std::uint8_t limiterAttack;
    std::uint8_t limiterRelease;
    std::uint8_t limiterSpare[4];
    std::uint8_t name[kChannelNameBytes]; // slot 37, kept on the PC
};

struct InputRecord
{
    BandRecord bands[kInputBands]; // slots 0..8
    // slot 9
    std::uint8_t grade; // microphone only
    std::uint8_t polarity;
    std::uint8_t basicByte2;
    std::uint8_t inputOn;
    Word delay;
    Word volume;
    CrossoverRecord crossover; // slot 10
    // slot 11
    std::uint8_t level;
    std::uint8_t levelBytes[7];
    // slot 12
    Word extraWord;
    std::uint8_t extraBytes[2];
    std::uint8_t extraSpare[4];
    std::uint8_t name[kChannelNameBytes]; // slot 13
};

struct EffectRecord
{
    BandRecord bands[kEffectBandSlots]; // bytes 0..63, the effect uses the first three
    std::uint8_t reserved[56];          // bytes 64..119, carried unchanged
    CrossoverRecord crossover;          // bytes 120..127
    std::uint8_t params[16];            // bytes 128..143
    std::uint8_t name[8];               // bytes 144..151
};

struct PresetImage
{
    std::uint8_t name[kPresetNameBytes];  // up to 15 characters, space padded, byte 15 NUL
    std::uint8_t name2[kPresetNameBytes]; // 16 spaces, read by no window
    EffectRecord effect;
    InputRecord mic;
    InputRecord music;
    OutputRecord outputs[kOutputChannels];
};

static_assert(sizeof(BandRecord) == 8 && alignof(BandRecord) == 1);
static_assert(offsetof(BandRecord, gainCode) == 2 && offsetof(BandRecord, bandwidthStep) == 4 &&
              offsetof(BandRecord, slope) == 6 && offsetof(BandRecord, type) == 7);
static_assert(sizeof(CrossoverRecord) == 8);
static_assert(sizeof(OutputRecord) == 304 && alignof(OutputRecord) == 1);
static_assert(offsetof(OutputRecord, mute) == 248 && offsetof(OutputRecord, phase) == 249 &&
              offsetof(OutputRecord, gain) == 250 && offsetof(OutputRecord, delay) == 252 &&
              offsetof(OutputRecord, eqMode) == 254 && offsetof(OutputRecord, trim) == 255);
static_assert(offsetof(OutputRecord, crossover) == 256 && offsetof(OutputRecord, mix) == 264 &&
              offsetof(OutputRecord, mixSpare) == 276 && offsetof(OutputRecord, distanceMode) == 280 &&
              offsetof(OutputRecord, distance) == 282 && offsetof(OutputRecord, limiterThreshold) == 288 &&
              offsetof(OutputRecord, limiterAttack) == 290 && offsetof(OutputRecord, limiterRelease) == 291 &&
              offsetof(OutputRecord, name) == 296);
static_assert(sizeof(InputRecord) == 112 && alignof(InputRecord) == 1);
static_assert(offsetof(InputRecord, grade) == 72 && offsetof(InputRecord, inputOn) == 75 &&
              offsetof(InputRecord, delay) == 76 && offsetof(InputRecord, volume) == 78 &&
              offsetof(InputRecord, crossover) == 80 && offsetof(InputRecord, level) == 88 &&
              offsetof(InputRecord, extraWord) == 96 && offsetof(InputRecord, extraBytes) == 98 &&
              offsetof(InputRecord, name) == 104);
static_assert(sizeof(EffectRecord) == 152 && alignof(EffectRecord) == 1);
static_assert(offsetof(EffectRecord, reserved) == 64 && offsetof(EffectRecord, crossover) == 120 &&
              offsetof(EffectRecord, params) == 128 && offsetof(EffectRecord, name) == 144);
static_assert(sizeof(PresetImage) == 2232 && alignof(PresetImage) == 1);
static_assert(offsetof(PresetImage, name2) == 16 && offsetof(PresetImage, effect) == 32 &&
              offsetof(PresetImage, mic) == 184 && offsetof(PresetImage, music) == 296 &&
              offsetof(PresetImage, outputs) == 408);
static_assert(offsetof(PresetImage, music) + offsetof(InputRecord, inputOn) == 371,
              "byte 371 is the music input's on byte, set before every file write");

// The eight bytes of one slot of a record, for packing and for single-slot frames.
inline std::uint8_t* SlotBytes(OutputRecord& record, int slot)
{
    return reinterpret_cast<std::uint8_t*>(&record) + slot * kSlotSize;
}
inline const std::uint8_t* SlotBytes(const OutputRecord& record, int slot)
{
    return reinterpret_cast<const std::uint8_t*>(&record) + slot * kSlotSize;
}
inline std::uint8_t* SlotBytes(InputRecord& record, int slot)
{
    return reinterpret_cast<std::uint8_t*>(&record) + slot * kSlotSize;
}
inline const std::uint8_t* SlotBytes(const InputRecord& record, int slot)
{
    return reinterpret_cast<const std::uint8_t*>(&record) + slot * kSlotSize;
}

template <typename Record> std::uint8_t* RecordBytes(Record& record)
{
    return reinterpret_cast<std::uint8_t*>(&record);
}
template <typename Record> const std::uint8_t* RecordBytes(const Record& record)
{
    return reinterpret_cast<const std::uint8_t*>(&record);
}

// ---- System block -------------------------------------------------------------------------------
constexpr int kSystemBlockBytes = 32;
constexpr int kSysInputSource = 0;
constexpr int kSysMasterVolume = 2; // word
constexpr int kSysDeviceState = 5;
constexpr int kSysSpeakerCodes = 8; // twelve bytes, CH1..CH6 at 8..13
constexpr int kSysLevelWords = 24;  // three words
constexpr int kSpeakerPositions = 12;
constexpr int kSpeakerCodeCount = 25; // codes 0..24 have names
constexpr int kSpeakerNameSlots = 31;
constexpr int kListenPositionBytes = 50;
constexpr int kListenPositions = 4;
constexpr int kListenCurrentByte = 48;

// ---- The image ----------------------------------------------------------------------------------
extern PresetImage g_CurrentPreset;
extern PresetImage g_PresetBanks[kPresetBanks]; // banks 1..20; index 0 is bank 1
extern std::uint8_t g_SystemBlock[kSystemBlockBytes];
extern std::uint8_t g_SourceVolumes[8];
extern std::uint8_t g_LockBlock[8]; // bytes 4..7: the device-lock password, 32 bits
extern std::uint8_t g_DeviceModel[18];
extern std::uint8_t g_ListenPositions[kListenPositionBytes];
extern std::uint8_t g_MixGlobalValues[8];

// Scenes: a name and an effect block each, filed from effect replies of banks 21..40.
struct SceneRecord
{
    std::uint8_t name[kPresetNameBytes];
    EffectRecord effect;
};
constexpr int kSceneRecords = 20;
extern SceneRecord g_SceneRecords[kSceneRecords];

// Output records as a fresh channel holds them: slots 0..36 (296 bytes) of each channel.
using DefaultOutputRecord = std::array<std::uint8_t, kOutputBlockBytes>;
extern const std::array<DefaultOutputRecord, kOutputChannels> g_DefaultOutputRecords;

class CKTV_OutData;
extern std::int32_t g_LinkGroups[kOutputChannels];
extern CKTV_OutData* g_OutChannels[kOutputChannels];

// The value every setter copies into its group's change stamp: 0 while no device is ready, 1 once
// the first read after connecting has ended. Read by both threads.
extern std::atomic<int> g_ChangeStamp;
extern std::uint32_t g_IdentityRequest;

// Held by the transfer thread for each transaction and by the user-interface thread while it
// queues a batch. Re-entrant, and fair: a waiting thread gets it at the end of the current turn.
extern FairRecursiveMutex g_SendLock;

// User-interface language: 1 Chinese, 0 English; g_MsgLanguage is the copy that file and message
// code read. Every start begins in English.
extern int g_Language;
extern int g_MsgLanguage;

extern std::string g_SpeakerTypeNamesEn[kSpeakerNameSlots];
extern std::string g_SpeakerTypeNamesZh[kSpeakerNameSlots];

inline constexpr const char* g_ModelPrefix = "QAD-310:";
inline constexpr const char* g_ModelName = "QAD-310";
inline constexpr const char* g_ProductTitle = "QAD-320-PRO";

extern std::string g_HidDevicePath;
extern std::string g_FirmwarePath;
extern std::string g_AllPresetsPath;
extern std::string g_AllPresetsTitle;

// Curve colours as (alpha, red, green, blue).
struct CurveColor
{
    std::uint8_t a, r, g, b;
};
inline constexpr std::array<CurveColor, kOutputChannels> g_OutputCurveColors{{
    {255, 255, 14, 198},
    {255, 255, 0, 0},
    {255, 255, 127, 39},
    {255, 255, 180, 0},
    {255, 0, 255, 0},
    {255, 0, 0, 255},
}};
inline constexpr CurveColor g_MicCurveColor{255, 255, 128, 51};
inline constexpr CurveColor g_MusicCurveColor{255, 54, 121, 237};
inline constexpr CurveColor g_EffectCurveColor{220, 255, 0, 0};

// Fills the image with its defaults (it first returns every byte it does not name to 0). The
// start-up runs it through ResetModelState (ModelState.h), which also resets the model's other
// values; a test that wants only a fresh image calls it alone.
void InitData();

// The name of a speaker-position code in the current language; "" for codes that have no name.
const std::string& SpeakerTypeName(int code);

// CH5/CH6 output mode: 255 centre output, 0 left and right subwoofers (the default).
extern std::uint16_t g_Ch56Mode;

// The device-lock password: bytes 4..7 of g_LockBlock as a little-endian 32-bit number, 0 when
// the device is unlocked.
std::uint32_t GetLockPassword();
void SetLockPassword(std::uint32_t password);

// With flag 1: whether the first count bytes of name equal the name of one of the device's
// presets (banks 1..6), bank own + 1 skipped. Flag 0 compares with nothing and gives 0.
int IsNameUsed(int own, const std::uint8_t* name, int flag, int count);
