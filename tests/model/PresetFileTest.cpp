/*
 * Checks the two file layouts the document writes and reads. A preset file holds a tag and the
 * current preset image. An all-presets file holds a tag, a system block, twenty banks, the current
 * preset and the listening positions. Offsets are spelled out as constants, and files are built
 * byte by byte from the start-up image, then saved and loaded through CKVR6Doc. Results are
 * compared both as raw image bytes and as a text dump of the model. Parameterised suites run each
 * case for both kinds: round trips, refused files, out-of-range values that need the user's yes,
 * the program's own files at every range end, and failed writes that must leave the folder
 * unchanged.
 */
#include "DataDefine.h"
#include "KVR6Doc.h"
#include "MessageSink.h"
#include "ModelState.h"
#include "ParameterRanges.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

namespace
{
// The file layouts, written out here rather than taken from the records: a record that grows or
// moves a field must show up as a failure, not as a file that other copies of the program misread.
constexpr std::size_t kImageSize = 2232;
// The 16 tag bytes followed by one preset image: 16 + 2232 = 2248.
constexpr std::size_t kPresetFileSize = 2248;
// Tag, system block, banks, current preset and listening positions: 16 + 32 + 20 × 2232 + 2232 +
// 50 = 46970. The offsets below are the running sums of these same terms.
constexpr std::size_t kAllFileSize = 46970;
constexpr std::size_t kSystemAt = 16;
constexpr std::size_t kSystemSize = 32;
constexpr std::size_t kBanksAt = 48;
constexpr std::size_t kBankCount = 20;
// 48 + 20 × 2232 = 44688, right after the last bank.
constexpr std::size_t kAllCurrentAt = 44688;
constexpr std::size_t kListenAt = 46920;
constexpr std::size_t kListenSize = 50;
// Within a preset image.
constexpr std::size_t kEffectAt = 32;
// The effect record runs from 32 to kMicAt (184), 152 bytes. Its crossover, parameter and name
// fields lie at 152, 160 and 176 of the image.
constexpr std::size_t kEffectCrossoverAt = kEffectAt + 120;
constexpr std::size_t kEffectParamsAt = kEffectAt + 128;
constexpr std::size_t kEffectNameAt = kEffectAt + 144;
// The microphone and music inputs take 112 bytes each (184 to 296 and 296 to 408) and share the
// input-record offsets below.
constexpr std::size_t kMicAt = 184;
constexpr std::size_t kMusicAt = 296;
// Within an input record.
constexpr std::size_t kInputPolarityAt = 73;
constexpr std::size_t kInputOnAt = 75;
constexpr std::size_t kInputDelayAt = 76;
constexpr std::size_t kInputVolumeAt = 78;
constexpr std::size_t kInputCrossoverAt = 80;
// Input field offsets are added to a record's start: the microphone volume word lies at 184 + 78 =
// 262 and the music one at 296 + 78 = 374.
constexpr std::size_t kMicVolumeAt = kMicAt + kInputVolumeAt;
constexpr std::size_t kMusicVolumeAt = kMusicAt + kInputVolumeAt;
// Equals kMusicAt + kInputOnAt, 296 + 75, the music input's on byte.
constexpr std::size_t kMusicOnAt = 371;
// Output records start at 408. Six of 304 bytes end at 408 + 1824 = 2232, the end of the image.
constexpr std::size_t kOutputsAt = 408;
constexpr std::size_t kOutputSize = 304;
// Within an output record.
constexpr std::size_t kBandSize = 8;
// The bands take the first 248 bytes of an output record, room for 31 bands of 8 bytes, so the
// single fields start here.
constexpr std::size_t kMuteAt = 248;
constexpr std::size_t kPhaseAt = 249;
constexpr std::size_t kGainAt = 250;
constexpr std::size_t kDelayAt = 252;
constexpr std::size_t kEqModeAt = 254;
constexpr std::size_t kHpAt = 256;
constexpr std::size_t kHpFamilyAt = 258;
constexpr std::size_t kHpSlopeAt = 259;
constexpr std::size_t kLpAt = 260;
constexpr std::size_t kLpFamilyAt = 262;
constexpr std::size_t kLpSlopeAt = 263;
// Twelve mix-level bytes, 264 to 275, the slice that SavingPacksTheModelsOutputsFirst reads back.
constexpr std::size_t kMixAt = 264;
constexpr std::size_t kDistanceModeAt = 280;
constexpr std::size_t kDistanceAt = 282;
constexpr std::size_t kThresholdAt = 288;
constexpr std::size_t kAttackAt = 290;
constexpr std::size_t kReleaseAt = 291;
// Eight name bytes, 296 to 303, end the 304-byte record.
constexpr std::size_t kNameAt = 296;
// Within a band record.
constexpr std::size_t kBandGainAt = 2;
constexpr std::size_t kBandWidthAt = 4;
constexpr std::size_t kBandSlopeAt = 6;
constexpr std::size_t kBandTypeAt = 7;

// Sixteen bytes in all: a first byte of 15 counts the fifteen characters after it. The
// refused-load cases alter that byte and single characters, and each such change must be refused.
const Bytes kTag{0x0F, 'Q', 'A', 'D', '-', '3', '2', '0', '-', 'P', 'R', 'O', '-', '1', '.', '0'};

enum class Kind
{
    Preset,
    AllPresets,
};

std::size_t FileSize(Kind kind)
{
    return kind == Kind::Preset ? kPresetFileSize : kAllFileSize;
}

std::size_t CurrentAt(Kind kind)
{
    // A preset file holds its current preset right after the tag, at 16. An all-presets file holds
    // it at 44688.
    return kind == Kind::Preset ? kTag.size() : kAllCurrentAt;
}

const char* Extension(Kind kind)
{
    return kind == Kind::Preset ? ".dsps" : ".dspa";
}

const char* KindName(Kind kind)
{
    return kind == Kind::Preset ? "Preset" : "AllPresets";
}

// Lets gtest print a Kind by name in failure messages instead of as raw bytes.
void PrintTo(Kind kind, std::ostream* os)
{
    *os << KindName(kind);
}

// Gives the offset of a field of band `band` within a record. For example, BandAt(4, kBandGainAt)
// = 8 × 4 + 2 = 34.
std::size_t BandAt(int band, std::size_t field)
{
    return kBandSize * static_cast<std::size_t>(band) + field;
}

// Offset of a field of output channel c (of its band) in a preset image.
std::size_t Output(int c, std::size_t field)
{
    return kOutputsAt + kOutputSize * static_cast<std::size_t>(c) + field;
}
// For example, OutputBand(1, 4, kBandGainAt) = 408 + 304 + 34 = 746 in the image.
std::size_t OutputBand(int c, int band, std::size_t field)
{
    return Output(c, BandAt(band, field));
}

// Offset of a field of output channel c in a file of the given kind.
std::size_t OutputAt(Kind kind, int c, std::size_t field)
{
    // CH1's gain word lies at 16 + 408 + 250 = 674 in a preset file and at 44688 + 658 = 45346 in
    // an all-presets file.
    return CurrentAt(kind) + Output(c, field);
}

unsigned WordAt(const Bytes& bytes, std::size_t at)
{
    // Little-endian 16-bit read. at() throws std::out_of_range rather than reading past the
    // vector.
    return static_cast<unsigned>(bytes.at(at) | (bytes.at(at + 1) << 8));
}

void PutWord(Bytes& bytes, std::size_t at, unsigned value)
{
    // Writes the low byte, then the high byte; bits above 16 are dropped by the casts.
    bytes.at(at) = static_cast<std::uint8_t>(value & 0xFF);
    bytes.at(at + 1) = static_cast<std::uint8_t>(value >> 8);
}

void PutText(Bytes& bytes, std::size_t at, const std::string& text)
{
    // Copies the text's bytes only, with no NUL, so the bytes after a shorter text keep what they
    // held.
    std::memcpy(bytes.data() + at, text.data(), text.size());
}

void Append(Bytes& out, const void* data, std::size_t n)
{
    const auto* p = static_cast<const std::uint8_t*>(data);
    out.insert(out.end(), p, p + n);
}

Bytes Slice(const Bytes& bytes, std::size_t at, std::size_t n)
{
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                 bytes.begin() + static_cast<std::ptrdiff_t>(at + n));
}

// A copy of the live image bytes, taken at the moment of the call.
Bytes CurrentPresetBytes()
{
    Bytes out;
    Append(out, &g_CurrentPreset, sizeof g_CurrentPreset);
    return out;
}

std::uint8_t* CurrentPresetData()
{
    return reinterpret_cast<std::uint8_t*>(&g_CurrentPreset);
}

// Reads a little-endian word straight from the live g_CurrentPreset, for checks that must see the
// image rather than the model.
unsigned ImageWord(std::size_t at)
{
    const std::uint8_t* p = CurrentPresetData();
    return static_cast<unsigned>(p[at] | (p[at + 1] << 8));
}

// Every program-wide record a file load may write, in file order.
Bytes AllImageBytes()
{
    Bytes out;
    // The order matches the all-presets file after its tag, so a slice from 16 compares directly
    // with this buffer. Here the current preset starts at 32 + 44640 = 44672.
    Append(out, g_SystemBlock, sizeof g_SystemBlock);
    Append(out, g_PresetBanks, sizeof g_PresetBanks);
    Append(out, &g_CurrentPreset, sizeof g_CurrentPreset);
    Append(out, g_ListenPositions, sizeof g_ListenPositions);
    return out;
}

// Returns an empty string when the buffers are equal. EXPECT_EQ(…, "") then reports the sizes or
// the first differing byte instead of printing whole buffers.
std::string FirstDifference(const Bytes& a, const Bytes& b)
{
    if (a.size() != b.size())
        return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        if (a[i] != b[i])
            return "byte " + std::to_string(i) + ": " + std::to_string(a[i]) + " and " + std::to_string(b[i]);
    }
    return "";
}

// Works the same way for model dumps: the first differing line is shown in both versions.
std::string FirstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    if (a.size() != b.size())
        return "entry counts differ";
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        if (a[i] != b[i])
            return a[i] + "  vs  " + b[i];
    }
    return "";
}

Bytes ReadFile(const fs::path& path)
{
    // A path that cannot be opened yields an empty vector, which the callers' size checks then
    // catch.
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const fs::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // An ASSERT in a void helper ends only this helper, so the calling test goes on after a failed
    // write.
    ASSERT_TRUE(out.good()) << path;
}

// What is under a folder: every entry's relative path with the bytes of the regular files, so
// that one comparison shows both changed files and left-over temporary files.
std::map<std::string, Bytes> Tree(const fs::path& folder)
{
    std::map<std::string, Bytes> tree;
    // Recursive, so files inside subfolders count too. A non-regular entry such as a folder is
    // recorded as a one-byte marker, so its appearance or loss still changes the map.
    for (const auto& entry : fs::recursive_directory_iterator(folder))
    {
        const std::string name = fs::relative(entry.path(), folder).string();
        tree[name] = entry.is_regular_file() ? ReadFile(entry.path()) : Bytes{'/'};
    }
    return tree;
}

std::string Describe(const CFilter& f)
{
    // Puts all of a filter's getters in one line, so a band that differs in any of them makes its
    // model line differ.
    return " hz=" + std::to_string(f.GetFrequency()) + " sent=" + std::to_string(f.GetSentFrequency()) +
           " code=" + std::to_string(f.GetGainCode()) + " off=" + std::to_string(f.IsOff()) +
           " bw=" + std::to_string(f.GetBandwidthStep()) + " slope=" + std::to_string(f.GetSlope()) +
           " family=" + std::to_string(f.GetFamily()) + " type=" + std::to_string(f.GetType());
}

void DescribeInput(std::vector<std::string>& out, const std::string& what, CKTV_InData& in)
{
    out.push_back(what + " on=" + std::to_string(in.GetInputOn()) +
                  " pol=" + std::to_string(in.GetPolarity()) + " vol=" + std::to_string(in.GetVolume()) +
                  " delay=" + std::to_string(in.GetDelay()) + " level=" + std::to_string(in.GetLevel()) +
                  " name=" + in.GetName());
    for (int b = 0; b < in.GetBandCount(); ++b)
        out.push_back(what + " band " + std::to_string(b) + Describe(*in.GetBand(b)));
}

// Every value of the model a window shows, one line per channel, input, effect and band.
std::vector<std::string> ModelState(CKTV_Data& data)
{
    // Lines come in a fixed order (outputs with their bands, microphone, music, then the effect
    // and its bands), so FirstDifference can point to the first channel or band that changed.
    std::vector<std::string> out;
    for (int c = 0; c < kOutputChannels; ++c)
    {
        const CKTV_OutData& ch = *data.GetOutData(c);
        const std::string what = "CH" + std::to_string(c + 1);
        std::string mix;
        // The mix levels, kMixInputs of them, joined with commas.
        for (int i = 0; i < CKTV_OutData::kMixInputs; ++i)
            mix += std::to_string(ch.GetMixLevel(i)) + ",";
        out.push_back(what + " gain=" + std::to_string(ch.GetGain()) +
                      " zero=" + std::to_string(ch.IsGainZero()) + " delay=" + std::to_string(ch.GetDelay()) +
                      " mute=" + std::to_string(ch.GetMute()) + " phase=" + std::to_string(ch.GetPhase()) +
                      " eq=" + std::to_string(ch.GetEqMode()) + " trim=" + std::to_string(ch.GetTrim()) +
                      " lim=" + std::to_string(ch.GetLimiterThreshold()) + "/" +
                      std::to_string(ch.GetLimiterAttack()) + "/" + std::to_string(ch.GetLimiterRelease()) +
                      " dist=" + std::to_string(ch.GetDistanceMode()) + "/" +
                      std::to_string(ch.GetDistance()) + " mix=" + mix + " name=" + ch.GetName());
        for (int b = 0; b < ch.GetBandCount(); ++b)
            out.push_back(what + " band " + std::to_string(b) + Describe(*ch.GetBand(b)));
    }
    // Only input 0 of the microphone and of the music is dumped.
    DescribeInput(out, "mic", *data.GetMicData(0));
    DescribeInput(out, "music", *data.GetMusicData(0));
    CEffect_Data& fx = *data.GetEffect();
    std::string params;
    // Effect parameters are numbered from 1 to kParams, not from 0.
    for (int n = 1; n <= CEffect_Data::kParams; ++n)
        params += std::to_string(fx.GetParam(n)) + ",";
    out.push_back("effect name=" + fx.GetName() + " params=" + params);
    // The effect's bands are counted through its EQ, not through the effect itself.
    for (int b = 0; b < fx.GetEq().GetCount(); ++b)
        out.push_back("effect band " + std::to_string(b) + Describe(*fx.GetBand(b)));
    return out;
}

// Files of a size limit fail their writes with EFBIG, for root too; the signal that would end the
// process is ignored meanwhile.
class FileSizeLimit
{
public:
    // Lowers only the soft limit and keeps the hard one. Whether setrlimit succeeded is kept for
    // IsSet, since the WriteFails case depends on it.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_Old);
        rlimit limit = m_Old;
        limit.rlim_cur = bytes;
        m_Set = setrlimit(RLIMIT_FSIZE, &limit) == 0;
        // With SIGXFSZ ignored, a write past the limit becomes a failed call with EFBIG instead of
        // the signal's default action, which ends the process.
        m_OldHandler = std::signal(SIGXFSZ, SIG_IGN);
    }
    // Puts back both the limit and the earlier handler when the scope ends, so later writes in the
    // same process are unlimited again.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_Old);
        std::signal(SIGXFSZ, m_OldHandler);
    }
    // Not copyable: a copy would restore the limit and the handler twice.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    bool IsSet() const { return m_Set; }

private:
    rlimit m_Old{};
    bool m_Set = false;
    void (*m_OldHandler)(int) = SIG_DFL;
};

// The values the hand-made file gives CH2 (index 1).
constexpr int kCh = 1;
// The start-up gain word is 60 (see SavingPacksTheModelsOutputsFirst), so 48 can only come from
// the file.
constexpr unsigned kFileGain = 48;
// 960 is the highest delay the out-of-range cases accept, since 961 is judged.
constexpr unsigned kFileDelay = 240;
constexpr int kFileBand = 4;
constexpr unsigned kFileBandHz = 1234;
// The word is the gain code plus 400, so 680 is code 280, which the load test checks through
// GetGainCode.
constexpr unsigned kFileBandGainWord = 680; // +8.0 dB
constexpr unsigned kFileBandWidthStep = 40;
constexpr unsigned kFileHpHz = 150;
constexpr unsigned kFileLpHz = 6000;
constexpr unsigned kFileMusicVolume = 33;
const std::string kFileName = "Door L";
const std::string kFileLongName = "ABCDEFGH"; // CH6: all eight bytes, no NUL
} // namespace

class PresetFileTest : public ::testing::Test
{
protected:
    // The state is reset before the document is made, and `defaults` is captured only after the
    // model has loaded the fresh image. HandMadeFile slices its start-up records from that
    // capture.
    void SetUp() override
    {
        ResetModelState();
        doc = std::make_unique<CKVR6Doc>();
        Data().LoadPresetImage(g_CurrentPreset, 0);
        SetMessageSink([this](const std::string& text) { messages.push_back(text); });
        defaults = AllImageBytes();

        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        // Characters a test name may hold, such as the slash of parameterised tests, are replaced
        // so the name can serve as a folder name.
        for (char& ch : name)
        {
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        }
        // The process id keeps apart runs of the same binary that go on at the same time.
        folder = fs::path(::testing::TempDir()) / ("qad-files-" + name + "-" + std::to_string(getpid()));
        // Removing first clears anything an earlier run left behind, so Tree sees only what this
        // test writes.
        fs::remove_all(folder);
        fs::create_directories(folder);
    }

    void TearDown() override
    {
        SetMessageSink(nullptr);
        doc.reset();
        // The error_code overload keeps a failed removal from throwing out of TearDown.
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }

    CKTV_Data& Data() { return doc->GetData(); }
    CKTV_OutData& Out(int c) { return *Data().GetOutData(c); }

    bool Save(Kind kind, const fs::path& path)
    {
        // Both go through the file functions with a mode: Store writes the file and Load reads it;
        // true means success.
        return kind == Kind::Preset ? doc->SerializePreset(path, FileMode::Store)
                                    : doc->SerializeAllPresets(path, FileMode::Store);
    }
    bool Load(Kind kind, const fs::path& path)
    {
        return kind == Kind::Preset ? doc->SerializePreset(path, FileMode::Load)
                                    : doc->SerializeAllPresets(path, FileMode::Load);
    }
    fs::path PathFor(Kind kind, const std::string& stem) const { return folder / (stem + Extension(kind)); }

    // A file laid out byte by byte from the start-up defaults, with CH2, CH6, the music input
    // and the effect record set to values of its own; the all-presets file also gets a system
    // block, a bank name and listening positions of its own.
    Bytes HandMadeFile(Kind kind) const
    {
        Bytes file = kTag;
        // The start-up current preset, found at 32 + 20 × 2232 = 44672 in `defaults`.
        Bytes current = Slice(defaults, kSystemSize + kBankCount * kImageSize, kImageSize);
        // CH2's record starts at 408 + 304 = 712.
        const std::size_t ch = kOutputsAt + kOutputSize * kCh;
        current[ch + kMuteAt] = 0;
        current[ch + kPhaseAt] = 1;
        PutWord(current, ch + kGainAt, kFileGain);
        PutWord(current, ch + kDelayAt, kFileDelay);
        // Band 4 of CH2 lies 8 × 4 = 32 bytes into the record. It gets frequency 1234 Hz, gain
        // word 680 and bandwidth step 40, and its slope and type bytes are set to 0.
        PutWord(current, ch + BandAt(kFileBand, 0), kFileBandHz);
        PutWord(current, ch + BandAt(kFileBand, kBandGainAt), kFileBandGainWord);
        PutWord(current, ch + BandAt(kFileBand, kBandWidthAt), kFileBandWidthStep);
        current[ch + BandAt(kFileBand, kBandSlopeAt)] = 0;
        current[ch + BandAt(kFileBand, kBandTypeAt)] = 0;
        PutWord(current, ch + kHpAt, kFileHpHz);
        current[ch + kHpFamilyAt] = 2;
        current[ch + kHpSlopeAt] = 4;
        PutWord(current, ch + kLpAt, kFileLpHz);
        current[ch + kLpFamilyAt] = 1;
        current[ch + kLpSlopeAt] = 5;
        // Only mix bytes 1 and 2 change. The other ten keep their start-up values, which the load
        // test checks at index 5.
        current[ch + kMixAt + 1] = 60;
        current[ch + kMixAt + 2] = 75;
        PutText(current, ch + kNameAt, kFileName);
        // CH6 (index 5) gets all eight name bytes, with no NUL.
        PutText(current, kOutputsAt + kOutputSize * 5 + kNameAt, kFileLongName);
        PutWord(current, kMusicVolumeAt, kFileMusicVolume);
        current[kMusicOnAt] = 1;
        PutText(current, kEffectNameAt, "Hall");
        current[kEffectParamsAt] = 77;

        // The all-presets file also places the system block and banks before the current preset
        // and 50 listening bytes after it, the same order as AllImageBytes.
        if (kind == Kind::AllPresets)
        {
            Bytes system = Slice(defaults, 0, kSystemSize);
            system[0] = 3;          // input source
            PutWord(system, 2, 45); // master volume
            file.insert(file.end(), system.begin(), system.end());
            // A bank's name sits at the start of its image, so bank index 6 starts at 6 × 2232
            // within the banks.
            Bytes banks = Slice(defaults, kSystemSize, kBankCount * kImageSize);
            PutText(banks, 6 * kImageSize, "Club");
            file.insert(file.end(), banks.begin(), banks.end());
            file.insert(file.end(), current.begin(), current.end());
            // Built from zeros rather than from `defaults`, with one word set.
            Bytes listen(kListenSize, 0);
            PutWord(listen, 12 * 2 + 2 * 4, 960); // position 2, CH5: 20 ms
            // Byte 48 selects the current position.
            listen[48] = 2;
            file.insert(file.end(), listen.begin(), listen.end());
        }
        else
        {
            file.insert(file.end(), current.begin(), current.end());
        }
        return file;
    }

    // Image and model away from their defaults everywhere a file carries them.
    void MakeDistinctState()
    {
        std::uint8_t* image = CurrentPresetData();
        // Fifteen bytes of preset name at the start of the image, which the layout test reads back
        // from the file.
        std::memcpy(image, "Night Drive    ", 15);
        image[kMusicOnAt] = 1;
        // Only the low bytes of the volume words are written; the high bytes keep their start-up
        // values.
        image[kMusicVolumeAt] = 41;
        image[kMicVolumeAt] = 17;
        // Banks as a device read leaves them: a fresh amplifier's music input and outputs, each
        // bank with a name and a CH1 gain of its own; the effect and microphone never filled.
        const Bytes current(image, image + kImageSize);
        for (std::size_t k = 0; k < kBankCount; ++k)
        {
            auto* bank = reinterpret_cast<std::uint8_t*>(&g_PresetBanks[k]);
            // Copies from kMusicAt to the end, 2232 − 296 = 1936 bytes: the music input, with its
            // on byte set just above, and the six outputs.
            std::memcpy(bank + kMusicAt, current.data() + kMusicAt, kImageSize - kMusicAt);
            const std::string name = "Bank " + std::to_string(k + 1);
            std::memcpy(bank, name.data(), name.size());
            // The low byte of CH1's gain is the bank's index, which the layout test finds at each
            // bank's offset.
            bank[kOutputsAt + kGainAt] = static_cast<std::uint8_t>(k);
        }
        g_SystemBlock[0] = 4;
        g_SystemBlock[2] = 45;
        // Every delay of every position a different one, position 2 current, the spare byte set.
        for (std::size_t i = 0; i < kListenPositionBytes / 2 - 1; ++i)
            WriteWord(g_ListenPositions + 2 * i, static_cast<std::uint16_t>(10 * (i + 1)));
        g_ListenPositions[48] = 2;
        // The spare byte after the current-position byte is set so that a load which skipped it
        // would show.
        g_ListenPositions[49] = 0x5A;
        // Reloads the model from the edited image before the setters below, which change only the
        // model.
        Data().LoadPresetImage(g_CurrentPreset, 0);

        // These setters leave the image alone, so image and model differ until a save packs the
        // model into the image.
        Out(0).SetGain(33);
        Out(1).SetPhase(1);
        Out(2).GetBand(10)->SetGainStep(123);
        Out(2).GetBand(10)->SetBandwidthStep(50);
        Out(3).GetHPFilter()->SetFrequency(95, 0);
        Out(4).SetName("Centre");
        Out(5).SetDelay(700);
    }

    std::unique_ptr<CKVR6Doc> doc;
    std::vector<std::string> messages;
    Bytes defaults; // AllImageBytes() right after start-up
    fs::path folder;
};

// ---- Layout and round trip -----------------------------------------------------------------------

TEST_F(PresetFileTest, PresetFileHoldsTheTagAndTheCurrentPresetAndRestoresThem)
{
    MakeDistinctState();
    const fs::path path = PathFor(Kind::Preset, "night");
    ASSERT_TRUE(Save(Kind::Preset, path));

    const Bytes file = ReadFile(path);
    // 16 tag bytes, then the image: 2248 in all.
    ASSERT_EQ(file.size(), kPresetFileSize);
    EXPECT_EQ(Slice(file, 0, 16), kTag);
    EXPECT_EQ(FirstDifference(Slice(file, 16, kImageSize), CurrentPresetBytes()), "");
    // The preset name MakeDistinctState wrote, read from the start of the image.
    EXPECT_EQ(std::string(file.begin() + 16, file.begin() + 27), "Night Drive");
    // The setters' values reached the file: the save packed CH1's gain 33 and CH6's delay 700 into
    // the image first.
    EXPECT_EQ(WordAt(file, OutputAt(Kind::Preset, 0, kGainAt)), 33u);
    EXPECT_EQ(WordAt(file, OutputAt(Kind::Preset, 5, kDelayAt)), 700u);

    const Bytes savedImage = CurrentPresetBytes();
    const std::vector<std::string> savedModel = ModelState(Data());
    // InitData and LoadPresetImage bring image and model back to a start state. The two ASSERT_NE
    // confirm it differs from the saved one, so the load below must restore everything itself.
    InitData();
    Data().LoadPresetImage(g_CurrentPreset, -1);
    ASSERT_NE(FirstDifference(CurrentPresetBytes(), savedImage), "");
    ASSERT_NE(FirstDifference(ModelState(Data()), savedModel), "");

    ASSERT_TRUE(Load(Kind::Preset, path));
    EXPECT_EQ(FirstDifference(CurrentPresetBytes(), savedImage), "");
    EXPECT_EQ(FirstDifference(ModelState(Data()), savedModel), "");
    // A good load shows no message.
    EXPECT_TRUE(messages.empty());
}

TEST_F(PresetFileTest, AllPresetsFileLaysOutEveryRecordAndRestoresThem)
{
    MakeDistinctState();
    const fs::path path = PathFor(Kind::AllPresets, "all");
    ASSERT_TRUE(Save(Kind::AllPresets, path));

    const Bytes file = ReadFile(path);
    ASSERT_EQ(file.size(), kAllFileSize);
    EXPECT_EQ(Slice(file, 0, 16), kTag);
    // The system block lies right after the tag, at 16.
    EXPECT_EQ(Slice(file, kSystemAt, kSystemSize), Bytes(g_SystemBlock, g_SystemBlock + kSystemSize));
    for (std::size_t k = 0; k < kBankCount; ++k)
    {
        SCOPED_TRACE("bank " + std::to_string(k + 1));
        const std::size_t at = kBanksAt + k * kImageSize;
        const auto* bank = reinterpret_cast<const std::uint8_t*>(&g_PresetBanks[k]);
        EXPECT_EQ(FirstDifference(Slice(file, at, kImageSize), Bytes(bank, bank + kImageSize)), "");
        const std::string name = "Bank " + std::to_string(k + 1);
        EXPECT_EQ(std::string(file.begin() + static_cast<std::ptrdiff_t>(at),
                              file.begin() + static_cast<std::ptrdiff_t>(at + name.size())),
                  name);
        // The low byte of CH1's gain, which MakeDistinctState set to the bank's index.
        EXPECT_EQ(file[at + kOutputsAt + kGainAt], k);
    }
    EXPECT_EQ(FirstDifference(Slice(file, kAllCurrentAt, kImageSize), CurrentPresetBytes()), "");
    EXPECT_EQ(WordAt(file, OutputAt(Kind::AllPresets, 0, kGainAt)), 33u);
    EXPECT_EQ(Slice(file, kListenAt, kListenSize), Bytes(g_ListenPositions, g_ListenPositions + kListenSize));

    const Bytes savedImage = AllImageBytes();
    const std::vector<std::string> savedModel = ModelState(Data());
    InitData();
    Data().LoadPresetImage(g_CurrentPreset, -1);
    ASSERT_NE(FirstDifference(AllImageBytes(), savedImage), "");

    ASSERT_TRUE(Load(Kind::AllPresets, path));
    EXPECT_EQ(FirstDifference(AllImageBytes(), savedImage), "");
    EXPECT_EQ(FirstDifference(ModelState(Data()), savedModel), "");
    EXPECT_TRUE(messages.empty());
}

// ---- Writing -------------------------------------------------------------------------------------

class PresetFileKindTest : public PresetFileTest, public ::testing::WithParamInterface<Kind>
{
};

TEST_P(PresetFileKindTest, EveryWrittenPresetHasItsMusicInputOn)
{
    const Kind kind = GetParam();
    std::uint8_t* image = CurrentPresetData();
    // The bytes on both sides of the on byte get markers, so the file shows that only that byte is
    // forced to 1.
    image[kMusicOnAt - 1] = 0xAB;
    image[kMusicOnAt] = 0;
    image[kMusicOnAt + 1] = 0xCD;
    // The banks' on bytes are cleared too; the all-presets file must still hold 1 for every bank.
    for (auto& bank : g_PresetBanks)
        reinterpret_cast<std::uint8_t*>(&bank)[kMusicOnAt] = 0;
    Data().LoadPresetImage(g_CurrentPreset, 0);
    ASSERT_EQ(Data().GetMusicData(0)->GetInputOn(), 0);

    const fs::path path = PathFor(kind, "music");
    ASSERT_TRUE(Save(kind, path));
    const Bytes file = ReadFile(path);
    ASSERT_EQ(file.size(), FileSize(kind));
    const std::size_t at = CurrentAt(kind);
    EXPECT_EQ(file[at + kMusicOnAt], 1);
    EXPECT_EQ(file[at + kMusicOnAt - 1], 0xAB);
    EXPECT_EQ(file[at + kMusicOnAt + 1], 0xCD);
    if (kind == Kind::AllPresets)
    {
        for (std::size_t k = 0; k < kBankCount; ++k)
            EXPECT_EQ(file[kBanksAt + k * kImageSize + kMusicOnAt], 1) << "bank " << k + 1;
    }

    ASSERT_TRUE(Load(kind, path));
    EXPECT_EQ(Data().GetMusicData(0)->GetInputOn(), 1);
}

TEST_P(PresetFileKindTest, SavingPacksTheModelsOutputsFirst)
{
    const Kind kind = GetParam();
    constexpr int c = 3; // CH4
    CKTV_OutData& ch = Out(c);
    ch.SetGain(42);
    ch.SetDelay(480);
    ch.SetMute(0);
    ch.SetPhase(1);
    // Gain step 250 is written as 250 + 400 = 650, as the table below expects.
    ch.GetBand(5)->SetGainStep(250);
    ch.GetBand(5)->SetBandwidthStep(30);
    ch.GetBand(6)->SetFrequency(777, 1);
    ch.GetHPFilter()->SetFrequency(120, 0);
    ch.GetHPFilter()->SetFamily(1, 1);
    ch.GetHPFilter()->SetSlope(5, 1);
    ch.GetLPFilter()->SetFrequency(8000, 0);
    // The same twelve levels go to the low and the high mix; the file's twelve mix bytes must hold
    // them in order.
    const std::uint8_t levels[12] = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 0, 5};
    ch.SetMixLow(levels);
    ch.SetMixHigh(levels);
    ch.SetName("Sub L");
    // The setters alone leave the image as it was: only the save brings the values over.
    ASSERT_EQ(ImageWord(kOutputsAt + kOutputSize * c + kGainAt), 60u);

    const fs::path path = PathFor(kind, "packed");
    ASSERT_TRUE(Save(kind, path));
    const Bytes file = ReadFile(path);
    ASSERT_EQ(file.size(), FileSize(kind));

    struct Expected
    {
        const char* what;
        std::size_t field;
        bool word;
        unsigned value;
    };
    // Each row gives an output field, whether it is a word or a byte, and the value the save must
    // have packed into it.
    const Expected expected[] = {
        {"mute", kMuteAt, false, 0},
        {"phase", kPhaseAt, false, 1},
        {"gain", kGainAt, true, 42},
        {"delay", kDelayAt, true, 480},
        {"band 5 gain code", BandAt(5, kBandGainAt), true, 650},
        {"band 5 bandwidth step", BandAt(5, kBandWidthAt), true, 30},
        {"band 6 frequency", BandAt(6, 0), true, 777},
        {"high-pass frequency", kHpAt, true, 120},
        {"high-pass family", kHpFamilyAt, false, 1},
        {"high-pass slope", kHpSlopeAt, false, 5},
        {"low-pass frequency", kLpAt, true, 8000},
    };
    for (const Expected& e : expected)
    {
        const std::size_t at = OutputAt(kind, c, e.field);
        EXPECT_EQ(e.word ? WordAt(file, at) : file[at], e.value) << e.what;
    }
    EXPECT_EQ(Slice(file, OutputAt(kind, c, kMixAt), 12), Bytes(levels, levels + 12));
    // The name is padded with NULs to its eight bytes.
    EXPECT_EQ(Slice(file, OutputAt(kind, c, kNameAt), 8), (Bytes{'S', 'u', 'b', ' ', 'L', 0, 0, 0}));
    // The other channels keep their start-up records.
    EXPECT_EQ(WordAt(file, OutputAt(kind, 2, kGainAt)), 60u);
    EXPECT_EQ(WordAt(file, OutputAt(kind, 4, kHpAt)), 20u);
}

// ---- Reading -------------------------------------------------------------------------------------

TEST_P(PresetFileKindTest, HandMadeFileLoadsIntoTheModelAndLeavesTheEffectAlone)
{
    const Kind kind = GetParam();
    // An effect of its own in the model, so that a load that touched it would show.
    std::uint8_t* image = CurrentPresetData();
    // Six name bytes and 16 parameter bytes, 11 to 26, are written into the image only and then
    // loaded into the model.
    std::memcpy(image + kEffectNameAt, "Studio", 6);
    for (std::size_t i = 0; i < 16; ++i)
        image[kEffectParamsAt + i] = static_cast<std::uint8_t>(11 + i);
    Data().LoadPresetImage(g_CurrentPreset, 0);
    ASSERT_EQ(Data().GetEffect()->GetName(), "Studio");
    std::vector<std::string> effectBefore;
    {
        const std::vector<std::string> all = ModelState(Data());
        for (const std::string& line : all)
        {
            // rfind from position 0 can only match at the start, so this is a prefix test for the
            // effect lines.
            if (line.rfind("effect", 0) == 0)
                effectBefore.push_back(line);
        }
    }

    const Bytes file = HandMadeFile(kind);
    ASSERT_EQ(file.size(), FileSize(kind));
    const fs::path path = PathFor(kind, "hand");
    WriteFile(path, file);
    ASSERT_TRUE(Load(kind, path));

    const CKTV_OutData& ch = Out(kCh);
    EXPECT_EQ(ch.GetGain(), static_cast<int>(kFileGain));
    EXPECT_EQ(ch.GetDelay(), static_cast<int>(kFileDelay));
    EXPECT_EQ(ch.GetMute(), 0);
    EXPECT_EQ(ch.GetPhase(), 1);
    const CFilter& band = *ch.GetBand(kFileBand);
    EXPECT_EQ(band.GetFrequency(), static_cast<int>(kFileBandHz));
    // The file's word 680 is this code plus 400.
    EXPECT_EQ(band.GetGainCode() + 400, static_cast<int>(kFileBandGainWord));
    EXPECT_NEAR(band.GetGain(), 8.0, 1e-9);
    EXPECT_FALSE(band.IsOff());
    EXPECT_EQ(band.GetBandwidthStep(), static_cast<int>(kFileBandWidthStep));
    EXPECT_EQ(ch.GetHPFilter()->GetFrequency(), static_cast<int>(kFileHpHz));
    EXPECT_EQ(ch.GetHPFilter()->GetFamily(), 2);
    EXPECT_EQ(ch.GetHPFilter()->GetSlope(), 4);
    EXPECT_EQ(ch.GetLPFilter()->GetFrequency(), static_cast<int>(kFileLpHz));
    EXPECT_EQ(ch.GetLPFilter()->GetFamily(), 1);
    EXPECT_EQ(ch.GetLPFilter()->GetSlope(), 5);
    EXPECT_EQ(ch.GetMixLevel(1), 60);
    EXPECT_EQ(ch.GetMixLevel(2), 75);
    EXPECT_EQ(ch.GetMixLevel(5), 100); // from the start-up record the file was made from
    EXPECT_EQ(ch.GetName(), kFileName);
    // All eight bytes, read without a NUL.
    EXPECT_EQ(Out(5).GetName(), kFileLongName);
    EXPECT_EQ(Data().GetMusicData(0)->GetVolume(), static_cast<int>(kFileMusicVolume));
    // The image is the file's current preset, byte for byte.
    EXPECT_EQ(FirstDifference(CurrentPresetBytes(), Slice(file, CurrentAt(kind), kImageSize)), "");

    std::vector<std::string> effectAfter;
    for (const std::string& line : ModelState(Data()))
    {
        if (line.rfind("effect", 0) == 0)
            effectAfter.push_back(line);
    }
    // The effect lines match the ones from before the load, although the file carries an effect
    // named Hall and its own first parameter byte.
    EXPECT_EQ(FirstDifference(effectAfter, effectBefore), "");
    EXPECT_EQ(Data().GetEffect()->GetName(), "Studio");
    EXPECT_EQ(Data().GetEffect()->GetParam(1), 11);

    if (kind == Kind::AllPresets)
    {
        // System byte 0 = 3 and master volume word 45 come from the file's system block.
        EXPECT_EQ(g_SystemBlock[0], 3);
        EXPECT_EQ(WordAt(Bytes(g_SystemBlock, g_SystemBlock + 4), 2), 45u);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(g_PresetBanks[6].name), 4), "Club");
        // The word at 32 of the listening bytes (position 2, CH5) holds the 960 the file put
        // there.
        EXPECT_EQ(g_ListenPositions[32] | (g_ListenPositions[33] << 8), 960);
        EXPECT_EQ(g_ListenPositions[48], 2);
    }

    // A name that fills all eight bytes came from a file; it goes back as it came, without the
    // message a typed name of that length gets.
    const fs::path again = PathFor(kind, "again");
    // A save after the load writes the long name back.
    ASSERT_TRUE(Save(kind, again));
    EXPECT_EQ(Slice(ReadFile(again), OutputAt(kind, 5, kNameAt), 8),
              Bytes(kFileLongName.begin(), kFileLongName.end()));
    EXPECT_TRUE(messages.empty());
}

TEST_P(PresetFileKindTest, CrossoverWordsLoadAsTheLoadLimitsThem)
{
    const Kind kind = GetParam();
    struct Case
    {
        unsigned hp, lp;
    };
    // Both ends of the 20 to 20000 Hz range, crossed and equal, plus one step inside them; each
    // loads unchanged.
    const Case ends[kOutputChannels] = {{20, 20000}, {20000, 20}, {20000, 20000},
                                        {20, 20},    {19999, 21}, {21, 19999}};
    Bytes file = HandMadeFile(kind);
    for (int c = 0; c < kOutputChannels; ++c)
    {
        PutWord(file, OutputAt(kind, c, kHpAt), ends[c].hp);
        PutWord(file, OutputAt(kind, c, kLpAt), ends[c].lp);
    }
    const fs::path path = PathFor(kind, "ends");
    WriteFile(path, file);
    ASSERT_TRUE(Load(kind, path));
    for (int c = 0; c < kOutputChannels; ++c)
    {
        SCOPED_TRACE("CH" + std::to_string(c + 1));
        const std::size_t record = kOutputsAt + kOutputSize * static_cast<std::size_t>(c);
        EXPECT_EQ(ImageWord(record + kHpAt), ends[c].hp);
        EXPECT_EQ(ImageWord(record + kLpAt), ends[c].lp);
        EXPECT_EQ(Out(c).GetHPFilter()->GetFrequency(), static_cast<int>(ends[c].hp));
        EXPECT_EQ(Out(c).GetLPFilter()->GetFrequency(), static_cast<int>(ends[c].lp));
    }

    // Past the ends the words are not judged: the file loads without a question, a high-pass
    // above 20000 Hz (read as a signed word) as 20000 Hz and a low-pass below 20 Hz as 20 Hz, in
    // the image and in the model; other words as they stand.
    struct Past
    {
        std::size_t field;
        unsigned word, loaded;
    };
    // 25000 and 20001 as a high-pass become 20000, while 19 stays 19. As a low-pass, 0, 19 and
    // 0xFFFF (−1 as signed) become 20, while 20001 stays.
    for (const Past& past :
         {Past{kHpAt, 25000, 20000}, Past{kHpAt, 20001, 20000}, Past{kHpAt, 19, 19}, Past{kLpAt, 0, 20},
          Past{kLpAt, 19, 20}, Past{kLpAt, 0xFFFF, 20}, Past{kLpAt, 20001, 20001}})
    {
        SCOPED_TRACE("word " + std::to_string(past.word));
        // Each case changes CH4 only and rewrites the same path.
        Bytes beyond = file;
        PutWord(beyond, OutputAt(kind, 3, past.field), past.word);
        WriteFile(path, beyond);
        ASSERT_TRUE(Load(kind, path));
        EXPECT_EQ(ImageWord(Output(3, past.field)), past.loaded);
        const CFilter& filter = past.field == kHpAt ? *Out(3).GetHPFilter() : *Out(3).GetLPFilter();
        EXPECT_EQ(filter.GetFrequency(), static_cast<int>(past.loaded));
    }
}

TEST_P(PresetFileKindTest, TrailingBytesAfterTheLayoutAreIgnored)
{
    const Kind kind = GetParam();
    // One byte and then 5000 bytes past the layout.
    for (const std::size_t extra : {std::size_t{1}, std::size_t{5000}})
    {
        SCOPED_TRACE(std::to_string(extra) + " trailing bytes");
        InitData();
        Data().LoadPresetImage(g_CurrentPreset, -1);
        Bytes file = HandMadeFile(kind);
        const Bytes current = Slice(file, CurrentAt(kind), kImageSize);
        // 0xEE filler after the layout.
        file.insert(file.end(), extra, 0xEE);
        const fs::path path = PathFor(kind, "trailing");
        WriteFile(path, file);
        ASSERT_TRUE(Load(kind, path));
        EXPECT_EQ(Out(kCh).GetGain(), static_cast<int>(kFileGain));
        EXPECT_EQ(FirstDifference(CurrentPresetBytes(), current), "");
        if (kind == Kind::AllPresets)
        {
            // The listening positions lie at 32 + 44640 + 2232 = 46904 in the buffer and at 46920
            // in the file.
            EXPECT_EQ(Slice(AllImageBytes(), kSystemSize + kBankCount * kImageSize + kImageSize, kListenSize),
                      Slice(file, kListenAt, kListenSize));
        }
    }
}

// Bytes this process has read through read calls so far (the kernel's count), or -1.
static long long BytesReadSoFar()
{
    // rchar counts the bytes returned by read-like system calls, whether they come from the page
    // cache or the disk, so reading a sparse hole counts as well.
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    // Reads key and value pairs until rchar. A missing file or key returns −1, which the caller
    // asserts against.
    while (io >> key >> value)
    {
        if (key == "rchar:")
            return value;
    }
    return -1;
}

TEST_P(PresetFileKindTest, AHugeFileLoadsWithoutItsTrailingBytesBeingRead)
{
    const Kind kind = GetParam();
    const Bytes file = HandMadeFile(kind);
    const fs::path path = PathFor(kind, "huge");
    WriteFile(path, file);
    // A gigabyte after the layout, as a hole: no disk space, but a whole-file read takes it all.
    constexpr std::uintmax_t kGigabyte = std::uintmax_t{1} << 30;
    // Extending with resize_file leaves the new gigabyte as a hole of zeros that takes no disk
    // blocks on file systems with sparse files.
    fs::resize_file(path, file.size() + kGigabyte);

    const long long before = BytesReadSoFar();
    ASSERT_GE(before, 0) << "the kernel's read count (/proc/self/io)";
    ASSERT_TRUE(Load(kind, path));
    const long long after = BytesReadSoFar();
    EXPECT_EQ(Out(kCh).GetGain(), static_cast<int>(kFileGain));
    EXPECT_EQ(FirstDifference(CurrentPresetBytes(), Slice(file, CurrentAt(kind), kImageSize)), "");
    // 1 << 20 is one mebibyte: far above the 46970-byte layout and far below the gigabyte.
    EXPECT_LT(after - before, 1 << 20) << "only the layout is read";
}

TEST_P(PresetFileKindTest, TheFileFunctionsReadAndWriteWhatTheInMemoryOnesTakeAndGive)
{
    const Kind kind = GetParam();
    MakeDistinctState();
    const fs::path path = PathFor(kind, "memory");
    ASSERT_TRUE(Save(kind, path));
    // PresetFileBytes and AllPresetsFileBytes build in memory the bytes the save wrote to disk.
    const Bytes inMemory = kind == Kind::Preset ? doc->PresetFileBytes() : doc->AllPresetsFileBytes();
    EXPECT_EQ(FirstDifference(ReadFile(path), inMemory), "");

    const Bytes file = HandMadeFile(kind);
    WriteFile(path, file);
    // Both loads start from the same distinct state, so their results can be compared.
    const auto startAgain = [this]
    {
        InitData();
        MakeDistinctState();
    };
    startAgain();
    ASSERT_TRUE(Load(kind, path));
    const Bytes imageFromFile = AllImageBytes();
    const std::vector<std::string> modelFromFile = ModelState(Data());
    startAgain();
    // The in-memory load must leave image and model exactly as the file load did.
    ASSERT_TRUE(kind == Kind::Preset ? doc->LoadPresetBytes(file) : doc->LoadAllPresetsBytes(file));
    EXPECT_EQ(FirstDifference(AllImageBytes(), imageFromFile), "");
    EXPECT_EQ(FirstDifference(ModelState(Data()), modelFromFile), "");

    // Short of the layout by one byte, in memory as on disk: refused, nothing changed.
    const Bytes before = AllImageBytes();
    // One byte short of the layout.
    const Bytes shortFile(file.begin(), file.end() - 1);
    EXPECT_FALSE(kind == Kind::Preset ? doc->LoadPresetBytes(shortFile)
                                      : doc->LoadAllPresetsBytes(shortFile));
    EXPECT_EQ(FirstDifference(AllImageBytes(), before), "");
}

TEST_P(PresetFileKindTest, ASaveNeverWritesThroughALinkUnderItsTemporaryName)
{
    const Kind kind = GetParam();
    const fs::path target = PathFor(kind, "linked");
    WriteFile(target, HandMadeFile(kind));
    const fs::path victim = folder / "victim.txt";
    const Bytes victimBytes = {'k', 'e', 'e', 'p'};
    WriteFile(victim, victimBytes);
    // The temporary name a save of this process tries first.
    const fs::path planted = folder / (target.filename().string() + ".tmp-" + std::to_string(getpid()));
    // A symbolic link planted under that name points at victim.txt.
    fs::create_symlink(victim, planted);

    MakeDistinctState();
    ASSERT_TRUE(Save(kind, target));
    // The victim keeps its four bytes, so the save did not write through the link.
    EXPECT_EQ(ReadFile(victim), victimBytes);
    // symlink_status does not follow links, so this checks that the target itself is now a regular
    // file and not a link.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
    const Bytes written = ReadFile(target);
    EXPECT_EQ(written.size(), FileSize(kind));
    EXPECT_EQ(
        FirstDifference(written, kind == Kind::Preset ? doc->PresetFileBytes() : doc->AllPresetsFileBytes()),
        "");
}

// Test names get Preset or AllPresets as their suffix.
INSTANTIATE_TEST_SUITE_P(BothKinds, PresetFileKindTest, ::testing::Values(Kind::Preset, Kind::AllPresets),
                         [](const auto& info) { return std::string(KindName(info.param)); });

// ---- Refused loads -------------------------------------------------------------------------------

enum class BadFile
{
    OneByteShort,
    // Exactly the 16 tag bytes and no image.
    TagOnly,
    Empty,
    Missing,
    IsAFolder,
    NamedPipe,
    LinkToDevZero,
    LowerCaseFirstLetter,
    LowerCaseLastLetter,
    OtherVersion,
    OtherModel,
    ShortLengthByte,
    LongLengthByte,
};

struct BadFileCase
{
    Kind kind;
    BadFile fault;
    const char* name;
};

void PrintTo(const BadFileCase& c, std::ostream* os)
{
    *os << KindName(c.kind) << " " << c.name;
}

class RefusedLoadTest : public PresetFileTest, public ::testing::WithParamInterface<BadFileCase>
{
};

TEST_P(RefusedLoadTest, ReturnsFalseAndChangesNothing)
{
    const BadFileCase& param = GetParam();
    // A model away from the defaults and a file that differs from both, so that any partial load shows.
    MakeDistinctState();
    Bytes file = HandMadeFile(param.kind);
    const fs::path path = PathFor(param.kind, "bad");
    // Faults that change bytes act here. The three special paths and the missing file are made
    // below instead.
    switch (param.fault)
    {
    case BadFile::OneByteShort:
        file.pop_back();
        break;
    case BadFile::TagOnly:
        file.resize(kTag.size());
        break;
    case BadFile::Empty:
        file.clear();
        break;
    case BadFile::Missing:
        break;
    case BadFile::IsAFolder:
    case BadFile::NamedPipe:
    case BadFile::LinkToDevZero:
        break;
    case BadFile::LowerCaseFirstLetter:
        // Index 1 is the first character after the length byte.
        file[1] = 'q';
        break;
    case BadFile::LowerCaseLastLetter:
        file[11] = 'o';
        break; // "PRo"
    case BadFile::OtherVersion:
        // Index 15 is the tag's last byte.
        file[15] = '1';
        break;
    case BadFile::OtherModel:
        file[6] = '1';
        break; // "QAD-310-PRO-1.0"
    case BadFile::ShortLengthByte:
        // The length byte is set one below and one above the 15 the tag holds.
        file[0] = 14;
        break;
    case BadFile::LongLengthByte:
        file[0] = 16;
        break;
    }
    if (param.fault == BadFile::IsAFolder)
        fs::create_directory(path);
    else if (param.fault == BadFile::NamedPipe)
        ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); // with no writer: opening it to read would wait forever
    else if (param.fault == BadFile::LinkToDevZero)
        fs::create_symlink("/dev/zero", path); // endless: reading it whole would never end
    else if (param.fault != BadFile::Missing)
        WriteFile(path, file);

    const Bytes imageBefore = AllImageBytes();
    const std::vector<std::string> modelBefore = ModelState(Data());
    // Each case must fail through the file function, and neither the image nor the model may
    // differ afterwards.
    EXPECT_FALSE(Load(param.kind, path));
    EXPECT_EQ(FirstDifference(AllImageBytes(), imageBefore), "");
    EXPECT_EQ(FirstDifference(ModelState(Data()), modelBefore), "");
}

std::vector<BadFileCase> BadFileCases()
{
    // These names become part of the test names, so each must be unique.
    const std::pair<BadFile, const char*> faults[] = {
        {BadFile::OneByteShort, "OneByteShort"},
        {BadFile::TagOnly, "TagOnly"},
        {BadFile::Empty, "Empty"},
        {BadFile::Missing, "Missing"},
        {BadFile::IsAFolder, "IsAFolder"},
        {BadFile::NamedPipe, "NamedPipe"},
        {BadFile::LinkToDevZero, "LinkToDevZero"},
        {BadFile::LowerCaseFirstLetter, "LowerCaseFirstLetter"},
        {BadFile::LowerCaseLastLetter, "LowerCaseLastLetter"},
        {BadFile::OtherVersion, "OtherVersion"},
        {BadFile::OtherModel, "OtherModel"},
        {BadFile::ShortLengthByte, "ShortLengthByte"},
        {BadFile::LongLengthByte, "LongLengthByte"},
    };
    std::vector<BadFileCase> cases;
    // 13 faults for each kind, 26 cases in all.
    for (const Kind kind : {Kind::Preset, Kind::AllPresets})
        for (const auto& [fault, name] : faults)
            cases.push_back({kind, fault, name});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Faults, RefusedLoadTest, ::testing::ValuesIn(BadFileCases()),
                         [](const auto& info)
                         { return std::string(KindName(info.param.kind)) + "_" + info.param.name; });

// ---- Values outside their ranges ----------------------------------------------------------------

// Where an out-of-range value goes: the current preset (both kinds of file) or, in an all-presets
// file only, the system block, a bank or the listening positions.
enum class Region
{
    Current,
    System,
    FilledBank,   // bank 3, filled from the current preset first, as a device read fills it
    UnfilledBank, // bank 9, left as the start leaves it (its records all 0)
    HigherBank,   // bank 9 filled as bank 3: no device preset, never downloaded
    Listen,
};

// Bank numbers are 1-based, as fillAsTheCurrentPreset turns them into offsets.
constexpr int kFilledBank = 3;
constexpr int kHigherBank = 9;
// The channel number the findings use for the music input.
constexpr int kMusic = kMusicInputChannel;

// What the load names of a judged value.
struct Judged
{
    // The kind of value, its channel and, for bands and mix levels, its index.
    PresetValue what;
    int channel;
    int index = 0;
};

struct OutOfRangeCase
{
    const char* name;
    Region region;
    std::size_t at; // within the region
    unsigned value;
    // True writes the value as a little-endian word; false writes it as one byte.
    bool word;
    std::optional<Judged> judged;                   // none: not judged, the file loads without a question
    std::optional<unsigned> loadsAs = std::nullopt; // what the load makes of it, when not the value
};

void PrintTo(const OutOfRangeCase& c, std::ostream* os)
{
    *os << c.name;
}

using V = PresetValue;

// One value a step past its range in every kind of record and field that has one: the values a
// load sends to the amplifier's sound are judged, the others load as they are.
const OutOfRangeCase kOutOfRange[] = {
    {"BandFrequencyBelow20", Region::Current, OutputBand(0, 0, 0), 19, true, Judged{V::BandFrequency, 0, 0}},
    {"BandFrequencyAbove20000", Region::Current, OutputBand(5, 30, 0), 20001, true,
     Judged{V::BandFrequency, 5, 30}},
    {"BandGainBelowMinus20dB", Region::Current, OutputBand(1, 4, kBandGainAt), 399, true,
     Judged{V::BandGain, 1, 4}},
    {"BandGainAbove20dB", Region::Current, OutputBand(1, 5, kBandGainAt), 801, true,
     Judged{V::BandGain, 1, 5}},
    {"BandwidthStepPastTheTable", Region::Current, OutputBand(2, 10, kBandWidthAt), 296, true,
     Judged{V::BandQStep, 2, 10}},
    {"BandSlopeCode", Region::Current, OutputBand(3, 0, kBandSlopeAt), 9, false, Judged{V::BandSlope, 3, 0}},
    {"BandType", Region::Current, OutputBand(4, 1, kBandTypeAt), 5, false, Judged{V::BandType, 4, 1}},
    {"HighPassFamily", Region::Current, Output(1, kHpFamilyAt), 3, false, Judged{V::HighPassFamily, 1}},
    {"LowPassFamily", Region::Current, Output(1, kLpFamilyAt), 3, false, Judged{V::LowPassFamily, 1}},
    {"HighPassSlope", Region::Current, Output(4, kHpSlopeAt), 9, false, Judged{V::HighPassSlope, 4}},
    {"LowPassSlope", Region::Current, Output(4, kLpSlopeAt), 9, false, Judged{V::LowPassSlope, 4}},
    {"ChannelGain", Region::Current, Output(1, kGainAt), 61, true, Judged{V::Gain, 1}},
    {"ChannelGainOfAnImpossibleFile", Region::Current, Output(0, kGainAt), 57761, true, Judged{V::Gain, 0}},
    {"ChannelDelay", Region::Current, Output(2, kDelayAt), 961, true, Judged{V::Delay, 2}},
    {"MuteByte", Region::Current, Output(3, kMuteAt), 2, false, Judged{V::Mute, 3}},
    {"PolarityByte", Region::Current, Output(3, kPhaseAt), 2, false, Judged{V::Polarity, 3}},
    {"EqualiserMode", Region::Current, Output(0, kEqModeAt), 2, false, Judged{V::EqMode, 0}},
    {"MixLevel", Region::Current, Output(5, kMixAt + 11), 101, false, Judged{V::MixLevel, 5, 11}},
    {"MusicBandFrequency", Region::Current, kMusicAt, 0, true, Judged{V::BandFrequency, kMusic, 0}},
    {"MusicBandGain", Region::Current, kMusicAt + kBandSize * 8 + kBandGainAt, 801, true,
     Judged{V::BandGain, kMusic, 8}},
    {"MusicPolarity", Region::Current, kMusicAt + kInputPolarityAt, 2, false, Judged{V::Polarity, kMusic}},
    {"MusicDelay", Region::Current, kMusicAt + kInputDelayAt, 961, true, Judged{V::Delay, kMusic}},
    {"SystemMasterVolume", Region::System, 2, 67, true, Judged{V::MasterVolume, 0}},
    {"FilledBankChannelGain", Region::FilledBank, Output(0, kGainAt), 61, true, Judged{V::Gain, 0}},
    {"FilledBankMusicBand", Region::FilledBank, kMusicAt + kBandWidthAt, 296, true,
     Judged{V::BandQStep, kMusic, 0}},
    {"FilledBankMixLevel", Region::FilledBank, Output(2, kMixAt), 255, false, Judged{V::MixLevel, 2, 0}},

    // The crossover words: the load limits the outputs' of the current preset, the banks keep theirs.
    {"HighPassAt25000", Region::Current, Output(3, kHpAt), 25000, true, std::nullopt, 20000},
    {"HighPassAbove20000", Region::Current, Output(5, kHpAt), 20001, true, std::nullopt, 20000},
    {"HighPassWordNegativeAsSigned", Region::Current, Output(3, kHpAt), 51870, true, std::nullopt},
    {"HighPassBelow20", Region::Current, Output(0, kHpAt), 19, true, std::nullopt},
    {"LowPassBelow20", Region::Current, Output(2, kLpAt), 19, true, std::nullopt, 20},
    {"LowPassWordNegativeAsSigned", Region::Current, Output(2, kLpAt), 0xFFFF, true, std::nullopt, 20},
    {"LowPassAbove20000", Region::Current, Output(5, kLpAt), 20001, true, std::nullopt},
    {"FilledBankHighPassAt25000", Region::FilledBank, Output(0, kHpAt), 25000, true, std::nullopt},
    // The distance pair and the limiter slot.
    {"DistanceMode", Region::Current, Output(2, kDistanceModeAt), 2, true, std::nullopt},
    {"Distance", Region::Current, Output(2, kDistanceAt), 961, true, std::nullopt},
    {"FilledBankDistanceMode", Region::FilledBank, Output(4, kDistanceModeAt), 7, true, std::nullopt},
    {"FilledBankDistance", Region::FilledBank, Output(4, kDistanceAt), 5000, true, std::nullopt},
    {"LimiterThreshold", Region::Current, Output(0, kThresholdAt), 361, true, std::nullopt},
    {"LimiterThresholdAsText", Region::Current, Output(0, kThresholdAt), 'L' | ('i' << 8), true,
     std::nullopt},
    {"LimiterAttack", Region::Current, Output(0, kAttackAt), 107, false, std::nullopt},
    {"LimiterAttackErased", Region::Current, Output(1, kAttackAt), 0xFF, false, std::nullopt},
    {"LimiterRelease", Region::Current, Output(0, kReleaseAt), 6, false, std::nullopt},
    {"FilledBankLimiterThreshold", Region::FilledBank, Output(5, kThresholdAt), 0xFFFF, true, std::nullopt},
    // Values of the music input a load does not send, the microphone and the effect.
    {"MusicOn", Region::Current, kMusicAt + kInputOnAt, 2, false, std::nullopt},
    {"MusicHighPass", Region::Current, kMusicAt + kInputCrossoverAt, 20001, true, std::nullopt},
    {"MusicHighPassFamily", Region::Current, kMusicAt + kInputCrossoverAt + 2, 3, false, std::nullopt},
    {"MicBandGain", Region::Current, kMicAt + kBandSize * 8 + kBandGainAt, 0, true, std::nullopt},
    {"MicLowPassSlope", Region::Current, kMicAt + kInputCrossoverAt + 7, 9, false, std::nullopt},
    {"EffectBandwidthStep", Region::Current, kEffectAt + kBandSize * 2 + kBandWidthAt, 296, true,
     std::nullopt},
    {"EffectUnusedBandFrequency", Region::Current, kEffectAt + kBandSize * 7, 0, true, std::nullopt},
    {"EffectHighPassFamily", Region::Current, kEffectCrossoverAt + 2, 3, false, std::nullopt},
    // Codes bounded where they are used, and bytes without a range.
    {"SystemInputSource", Region::System, 0, 7, false, std::nullopt},
    {"SystemDeviceState", Region::System, 5, 2, false, std::nullopt},
    {"SystemSpeakerCodeOfCH1", Region::System, 8, 25, false, std::nullopt},
    {"SystemLastSpeakerCode", Region::System, 19, 255, false, std::nullopt},
    {"ChannelTrim", Region::Current, Output(1, kEqModeAt + 1), 0xEE, false, std::nullopt},
    // Banks that no load sends.
    {"UnfilledBankWithOneValue", Region::UnfilledBank, Output(0, kGainAt), 1, true, std::nullopt},
    {"HigherBankChannelGain", Region::HigherBank, Output(0, kGainAt), 57761, true, std::nullopt},
    // The listening positions' delays are signed.
    {"ListeningDelayOfPosition0", Region::Listen, 0, 961, true, std::nullopt},
    {"ListeningDelayNegative", Region::Listen, 2 * 23, 0xFFA0, true, std::nullopt},
};

struct OutOfRangeParam
{
    Kind kind;
    OutOfRangeCase fault;
};

void PrintTo(const OutOfRangeParam& p, std::ostream* os)
{
    *os << KindName(p.kind) << " " << p.fault.name;
}

class OutOfRangeLoadTest : public PresetFileTest, public ::testing::WithParamInterface<OutOfRangeParam>
{
protected:
    // The in-memory loads, given the choice for out-of-range values; they return the outcome and
    // the findings.
    PresetLoad LoadBytes(Kind kind, const Bytes& file, OutOfRangeValues outOfRange)
    {
        return kind == Kind::Preset ? doc->LoadPresetBytes(file, outOfRange)
                                    : doc->LoadAllPresetsBytes(file, outOfRange);
    }

    // The image as a load of `file` must leave it: the records the file carries, as it holds them.
    Bytes ImageOf(Kind kind, const Bytes& file, const Bytes& before) const
    {
        // For an all-presets file the whole body after the tag is already in AllImageBytes order,
        // so it is the expected image as it stands.
        if (kind == Kind::AllPresets)
            return Slice(file, kTag.size(), file.size() - kTag.size());
        // A preset file replaces only the current preset, at 32 + 44640 = 44672 in the buffer. The
        // system block, banks and listening positions keep `before`.
        Bytes image = before;
        std::copy(file.begin() + static_cast<std::ptrdiff_t>(kTag.size()), file.end(),
                  image.begin() + static_cast<std::ptrdiff_t>(kSystemSize + kBankCount * kImageSize));
        return image;
    }
};

TEST_P(OutOfRangeLoadTest, AJudgedValueAsksAndOthersLoadAsTheyAre)
{
    const Kind kind = GetParam().kind;
    const OutOfRangeCase& fault = GetParam().fault;
    MakeDistinctState();
    Bytes good = HandMadeFile(kind);
    // Copies the music input and outputs of the file's current preset into bank `bank` (1-based)
    // and returns the bank's offset. For example, bank 3 starts at 48 + 2 × 2232 = 4512.
    const auto fillAsTheCurrentPreset = [&](int bank)
    {
        const std::size_t at = kBanksAt + static_cast<std::size_t>(bank - 1) * kImageSize;
        std::copy_n(good.begin() + static_cast<std::ptrdiff_t>(CurrentAt(kind) + kMusicAt),
                    kImageSize - kMusicAt, good.begin() + static_cast<std::ptrdiff_t>(at + kMusicAt));
        return at;
    };
    std::size_t at = 0;
    // 0 names the current preset, and the system block, in the finding; a filled bank is named by
    // its number.
    int preset = 0;
    switch (fault.region)
    {
    case Region::Current:
        at = CurrentAt(kind);
        break;
    case Region::System:
        at = kSystemAt;
        break;
    case Region::FilledBank:
        at = fillAsTheCurrentPreset(kFilledBank);
        preset = kFilledBank;
        break;
    case Region::UnfilledBank:
        // Bank 9, at 48 + 8 × 2232 = 17904, is left unfilled.
        at = kBanksAt + (kHigherBank - 1) * kImageSize;
        break;
    case Region::HigherBank:
        at = fillAsTheCurrentPreset(kHigherBank);
        break;
    case Region::Listen:
        at = kListenAt;
        break;
    }
    Bytes bad = good;
    // Writes the case's value as a word or as a byte, as the case says.
    const auto put = [&fault](Bytes& file, std::size_t where, unsigned value)
    {
        if (fault.word)
            PutWord(file, where, value);
        else
            file.at(where) = static_cast<std::uint8_t>(value);
    };
    put(bad, at + fault.at, fault.value);
    // Guards against a case whose value equals what the file already holds.
    ASSERT_NE(bad, good) << "the case changes nothing";
    // The expected bytes: the bad file, with the value the load limits it to when the case gives
    // one.
    Bytes loaded = bad;
    if (fault.loadsAs)
        put(loaded, at + fault.at, *fault.loadsAs);

    const Bytes imageBefore = AllImageBytes();
    const std::vector<std::string> modelBefore = ModelState(Data());
    const Bytes expected = ImageOf(kind, loaded, imageBefore);
    // Unjudged values load even with Refuse, with no findings or messages, and land in the image
    // as `expected` holds them.
    if (!fault.judged)
    {
        const PresetLoad load = LoadBytes(kind, bad, OutOfRangeValues::Refuse);
        EXPECT_EQ(load.outcome, PresetLoad::Loaded);
        EXPECT_TRUE(load.findings.AllInRange());
        EXPECT_EQ(FirstDifference(AllImageBytes(), expected), "");
        EXPECT_TRUE(messages.empty());
        return;
    }

    // Without the user's yes: refused whole, what lies outside named, nothing changed.
    const PresetLoad refused = LoadBytes(kind, bad, OutOfRangeValues::Refuse);
    EXPECT_EQ(refused.outcome, PresetLoad::OutOfRange);
    // A finding carries the kind, the preset, the channel, the index and the value as read. For
    // ChannelGain that is Gain, 0, 1, 0, 61.
    const OutOfRangeValue named{fault.judged->what, preset, fault.judged->channel, fault.judged->index,
                                static_cast<int>(fault.value)};
    // Exactly one value lies outside, so the count is 1 and that value is named.
    EXPECT_EQ(refused.findings, (RangeFindings{1, named}));
    EXPECT_EQ(FirstDifference(AllImageBytes(), imageBefore), "");
    EXPECT_EQ(FirstDifference(ModelState(Data()), modelBefore), "");
    const fs::path path = PathFor(kind, "out-of-range");
    WriteFile(path, bad);
    // The file functions give no way to say yes, so they refuse the file.
    EXPECT_FALSE(Load(kind, path)) << "the file functions never load it unasked";
    EXPECT_EQ(FirstDifference(AllImageBytes(), imageBefore), "");

    // With the yes: loaded as it is.
    const PresetLoad asked = LoadBytes(kind, bad, OutOfRangeValues::Load);
    EXPECT_EQ(asked.outcome, PresetLoad::Loaded);
    EXPECT_EQ(FirstDifference(AllImageBytes(), expected), "");
    EXPECT_TRUE(messages.empty());

    // The same file with the value in its range loads unasked: the value alone asked.
    EXPECT_EQ(LoadBytes(kind, good, OutOfRangeValues::Refuse).outcome, PresetLoad::Loaded);
}

std::vector<OutOfRangeParam> OutOfRangeParams()
{
    std::vector<OutOfRangeParam> params;
    for (const Kind kind : {Kind::Preset, Kind::AllPresets})
        for (const OutOfRangeCase& fault : kOutOfRange)
        {
            // Preset files carry only the current preset, so the other regions are tried with
            // all-presets files only.
            if (kind == Kind::AllPresets || fault.region == Region::Current)
                params.push_back({kind, fault});
        }
    return params;
}

INSTANTIATE_TEST_SUITE_P(EveryRecordKind, OutOfRangeLoadTest, ::testing::ValuesIn(OutOfRangeParams()),
                         [](const auto& info)
                         { return std::string(KindName(info.param.kind)) + "_" + info.param.fault.name; });

// The question counts every judged value outside and names the first in the file's order: the
// system block, the banks the load downloads, the current preset; the music input before the
// outputs.
TEST_F(PresetFileTest, TheFindingsCountEveryValueOutsideAndNameTheFirstInTheFilesOrder)
{
    Bytes all = HandMadeFile(Kind::AllPresets);
    // Bank 2 starts at 48 + 2232 = 2280. It is filled from the current preset so that the load
    // judges it.
    const std::size_t bank2 = kBanksAt + kImageSize;
    std::copy_n(all.begin() + static_cast<std::ptrdiff_t>(kAllCurrentAt + kMusicAt), kImageSize - kMusicAt,
                all.begin() + static_cast<std::ptrdiff_t>(bank2 + kMusicAt));
    PutWord(all, bank2 + Output(4, kGainAt), 70);                      // bank 2, CH5
    PutWord(all, bank2 + OutputBand(0, 3, kBandGainAt), 0);            // bank 2, CH1 EQ4: before CH5
    PutWord(all, kAllCurrentAt + Output(1, kDelayAt), 0xFFFF);         // current CH2
    PutWord(all, kAllCurrentAt + kMusicAt + kInputDelayAt, 962);       // current music input
    PutWord(all, kBanksAt + 11 * kImageSize + Output(0, kGainAt), 99); // bank 12: not sent
    const PresetLoad load = doc->LoadAllPresetsBytes(all);
    EXPECT_EQ(load.outcome, PresetLoad::OutOfRange);
    // Four values lie outside: bank 2's CH1 band gain and CH5 gain, the current CH2 delay and the
    // music delay. The first in file order, bank 2's CH1 band 3 gain of 0, is named as BandGain,
    // preset 2, channel 0, index 3, value 0.
    EXPECT_EQ(load.findings, (RangeFindings{4, {V::BandGain, 2, 0, 3, 0}}));

    // A fifth value in the system block, which comes before the banks, takes over as the named
    // one.
    PutWord(all, kSystemAt + 2, 0x1234);
    EXPECT_EQ(doc->LoadAllPresetsBytes(all).findings, (RangeFindings{5, {V::MasterVolume, 0, 0, 0, 0x1234}}));

    // The same current preset as a preset file: only its two values count, and the music input's
    // delay comes before CH2's.
    Bytes preset = kTag;
    preset.insert(preset.end(), all.begin() + static_cast<std::ptrdiff_t>(kAllCurrentAt),
                  all.begin() + static_cast<std::ptrdiff_t>(kAllCurrentAt + kImageSize));
    EXPECT_EQ(doc->LoadPresetBytes(preset).findings, (RangeFindings{2, {V::Delay, 0, kMusic, 0, 962}}));

    // A record never filled is not judged, in the current preset as in a bank; the music input's on
    // byte, which every write sets, does not count as filling it.
    Bytes unfilled = preset;
    // Zeros from the music input to the end, leaving the effect and microphone as they were.
    std::fill(unfilled.begin() + static_cast<std::ptrdiff_t>(kTag.size() + kMusicAt), unfilled.end(), 0);
    unfilled[kTag.size() + kMusicOnAt] = 1;
    EXPECT_EQ(doc->LoadPresetBytes(unfilled).outcome, PresetLoad::Loaded);
}

// Random bytes behind a right tag and length: a damaged file, never loaded without the yes.
TEST_P(PresetFileKindTest, RandomBytesAfterTheTagAskAndLoadOnlyWithTheYes)
{
    const Kind kind = GetParam();
    MakeDistinctState();
    const Bytes imageBefore = AllImageBytes();
    const std::vector<std::string> modelBefore = ModelState(Data());
    // The seeds are fixed to the two file sizes, so every run checks the same 40 bodies.
    std::mt19937 random(kind == Kind::Preset ? 2248u : 46970u);
    std::uniform_int_distribution<int> byte(0, 255);
    const auto load = [&](const Bytes& file, OutOfRangeValues outOfRange)
    {
        return kind == Kind::Preset ? doc->LoadPresetBytes(file, outOfRange)
                                    : doc->LoadAllPresetsBytes(file, outOfRange);
    };
    Bytes file = kTag;
    for (int n = 0; n < 40; ++n)
    {
        SCOPED_TRACE("body " + std::to_string(n));
        // Shrinking to the tag and growing again zero-fills the body before it is drawn anew.
        file.resize(kTag.size());
        file.resize(FileSize(kind));
        std::generate(file.begin() + static_cast<std::ptrdiff_t>(kTag.size()), file.end(),
                      [&] { return static_cast<std::uint8_t>(byte(random)); });
        const PresetLoad refused = load(file, OutOfRangeValues::Refuse);
        EXPECT_EQ(refused.outcome, PresetLoad::OutOfRange);
        EXPECT_GT(refused.findings.count, 1);
    }
    const fs::path path = PathFor(kind, "random");
    Bytes filled = kTag;
    // A body of 0xA5 bytes goes through the file function: it is refused and nothing changes.
    filled.resize(FileSize(kind), 0xA5);
    WriteFile(path, filled);
    EXPECT_FALSE(Load(kind, path));
    EXPECT_EQ(FirstDifference(AllImageBytes(), imageBefore), "");
    EXPECT_EQ(FirstDifference(ModelState(Data()), modelBefore), "");
    EXPECT_TRUE(messages.empty());

    // The last random body, with the yes: the current preset holds the file's bytes but for the
    // output crossover words the load limits.
    ASSERT_EQ(load(file, OutOfRangeValues::Load).outcome, PresetLoad::Loaded);
    Bytes current = Slice(file, CurrentAt(kind), kImageSize);
    for (int c = 0; c < kOutputChannels; ++c)
    {
        const std::size_t hp = Output(c, kHpAt);
        const std::size_t lp = Output(c, kLpAt);
        // The limits read the words as signed. As a low-pass, 0xFFFF is −1 and goes to 20; as a
        // high-pass, 51870 is −13666 and stays.
        if (static_cast<std::int16_t>(WordAt(current, hp)) > 20000)
            PutWord(current, hp, 20000);
        if (static_cast<std::int16_t>(WordAt(current, lp)) < 20)
            PutWord(current, lp, 20);
    }
    EXPECT_EQ(FirstDifference(CurrentPresetBytes(), current), "");
}

// ---- The program's own files ---------------------------------------------------------------------

enum class Ends
{
    StartUp, // the defaults, the limiter slots' spaces among them
    Lowest,  // every value a window or a device reply sets at the low end of its range
    Highest, // and at the high end
};

struct OwnFileParam
{
    Kind kind;
    Ends ends;
};

void PrintTo(const OwnFileParam& p, std::ostream* os)
{
    *os << KindName(p.kind) << " " << static_cast<int>(p.ends);
}

class OwnFileTest : public PresetFileTest, public ::testing::WithParamInterface<OwnFileParam>
{
protected:
    void SetEnds(bool high)
    {
        // Picks the low or the high end of a range, according to `high`.
        const auto end = [high](int lowest, int highest) { return high ? highest : lowest; };
        for (int c = 0; c < kOutputChannels; ++c)
        {
            CKTV_OutData& ch = Out(c);
            ch.SetGain(end(0, kChannelGainMax));
            ch.SetDelay(end(0, kLongestDelaySteps));
            ch.SetPhase(end(0, 1));
            ch.SetMute(end(0, 1));
            ch.SetEqMode(end(0, 1));
            for (int b = 0; b < kOutputBands; ++b)
            {
                CFilter& band = *ch.GetBand(b);
                // Band types 0, 1 and 2 in turn.
                const int type = b % 3; // peaking, low shelf, high shelf in turn
                band.SetType(type);
                // The highest slope depends on the type: kSlopeOff for peaking bands and 1 for the
                // shelves.
                band.SetSlope(end(0, type == kPeaking ? kSlopeOff : 1), 1);
                band.SetGainStep(end(0, kBandGainCodeMax));
                band.SetBandwidthStep(end(0, kLastQStep));
                band.SetFrequency(end(kLowestFrequencyHz, kHighestFrequencyHz), 1);
            }
            for (CFilter* filter : {ch.GetHPFilter(), ch.GetLPFilter()})
            {
                filter->SetFrequency(end(kLowestFrequencyHz, kHighestFrequencyHz), 1);
                // The family ends are kLinkwitzRiley and kButterworth.
                filter->SetFamily(end(kLinkwitzRiley, kButterworth), 1);
                filter->SetSlope(end(0, kSlopeOff), 1);
            }
            std::uint8_t levels[CKTV_OutData::kMixInputs];
            std::fill(std::begin(levels), std::end(levels), static_cast<std::uint8_t>(end(0, kMixLevelMax)));
            ch.SetMixLow(levels);
            ch.SetMixHigh(levels);
            ch.SetDistanceMode(end(0, 1));
            ch.SetDistance(end(0, kLongestDelaySteps));
            ch.SetLimiterThreshold(end(0, kLimiterThresholdMax));
            ch.SetLimiterAttack(end(0, kLimiterAttackMax));
            // Release codes run from 0 to kLimiterReleaseCodes − 1.
            ch.SetLimiterRelease(end(0, kLimiterReleaseCodes - 1));
        }
        // The system block and listening positions have no setters here, so they are written
        // directly into their buffers at the same ends.
        g_SystemBlock[kSysInputSource] = static_cast<std::uint8_t>(end(0, kLastInputSourceCode));
        WriteWord(g_SystemBlock + kSysMasterVolume, static_cast<std::uint16_t>(end(0, kMasterVolumeMax)));
        g_SystemBlock[kSysDeviceState] = static_cast<std::uint8_t>(end(0, 1));
        for (int p = 0; p < kSpeakerPositions; ++p)
            g_SystemBlock[kSysSpeakerCodes + p] = static_cast<std::uint8_t>(end(0, kSpeakerCodeCount - 1));
        // One word per output channel for each listening position.
        for (int i = 0; i < kListenPositions * kOutputChannels; ++i)
            WriteWord(g_ListenPositions + 2 * i, static_cast<std::uint16_t>(end(0, kLongestDelaySteps)));
        g_ListenPositions[kListenCurrentByte] = static_cast<std::uint8_t>(end(0, kListenPositions - 1));
    }
};

TEST_P(OwnFileTest, LoadsBackAndSavesTheSameBytesAgain)
{
    const OwnFileParam& param = GetParam();
    // StartUp saves the defaults untouched.
    if (param.ends != Ends::StartUp)
        SetEnds(param.ends == Ends::Highest);
    const fs::path path = PathFor(param.kind, "own");
    ASSERT_TRUE(Save(param.kind, path));
    const Bytes written = ReadFile(path);

    // Loaded into the program that wrote it, and into a fresh one: the same model, the same bytes.
    ASSERT_TRUE(Load(param.kind, path));
    const std::vector<std::string> model = ModelState(Data());
    InitData();
    Data().LoadPresetImage(g_CurrentPreset, -1);
    ASSERT_TRUE(Load(param.kind, path));
    EXPECT_EQ(FirstDifference(ModelState(Data()), model), "");
    const fs::path again = PathFor(param.kind, "again");
    ASSERT_TRUE(Save(param.kind, again));
    // A second save must give the first file byte for byte.
    EXPECT_EQ(FirstDifference(ReadFile(again), written), "");
    EXPECT_TRUE(messages.empty());
}

std::string OwnFileName(const ::testing::TestParamInfo<OwnFileParam>& info)
{
    // Indexed by the enum's value, so this order must follow Ends.
    const char* const ends[] = {"StartUp", "Lowest", "Highest"};
    return std::string(KindName(info.param.kind)) + "_" + ends[static_cast<int>(info.param.ends)];
}

INSTANTIATE_TEST_SUITE_P(EveryRangeEnd, OwnFileTest,
                         ::testing::Values(OwnFileParam{Kind::Preset, Ends::StartUp},
                                           OwnFileParam{Kind::Preset, Ends::Lowest},
                                           OwnFileParam{Kind::Preset, Ends::Highest},
                                           OwnFileParam{Kind::AllPresets, Ends::StartUp},
                                           OwnFileParam{Kind::AllPresets, Ends::Lowest},
                                           OwnFileParam{Kind::AllPresets, Ends::Highest}),
                         OwnFileName);

// ---- Failed writes -------------------------------------------------------------------------------

enum class BadTarget
{
    WriteFails,     // the bytes do not all fit: the file-size limit stops the write part-way
    TargetIsFolder, // nothing can be renamed over it
    FolderMissing,
    ParentIsAFile,
};

struct BadTargetCase
{
    Kind kind;
    BadTarget fault;
    const char* name;
};

void PrintTo(const BadTargetCase& c, std::ostream* os)
{
    *os << KindName(c.kind) << " " << c.name;
}

class FailedWriteTest : public PresetFileTest, public ::testing::WithParamInterface<BadTargetCase>
{
};

TEST_P(FailedWriteTest, LeavesTheOldFileAndNoTemporaryFile)
{
    const BadTargetCase& param = GetParam();
    const Kind kind = param.kind;
    // A model that would write other bytes than the old file holds.
    MakeDistinctState();
    const Bytes old = HandMadeFile(kind);
    fs::path target;
    switch (param.fault)
    {
    case BadTarget::WriteFails:
        target = PathFor(kind, "old");
        WriteFile(target, old);
        break;
    case BadTarget::TargetIsFolder:
        target = PathFor(kind, "taken");
        fs::create_directory(target);
        WriteFile(target / "keep.txt", old);
        break;
    case BadTarget::FolderMissing:
        // A target in a folder that does not exist.
        target = folder / "absent" / (std::string("x") + Extension(kind));
        break;
    case BadTarget::ParentIsAFile:
        // A regular file stands where the target's folder should be.
        WriteFile(folder / "plain", old);
        target = folder / "plain" / (std::string("x") + Extension(kind));
        break;
    }
    // A snapshot of the folder before the save: every path with its bytes.
    const auto before = Tree(folder);

    if (param.fault == BadTarget::WriteFails)
    {
        // 1024 bytes is below both file sizes (2248 and 46970), so the write stops part-way. The
        // limit ends with this scope.
        FileSizeLimit limit(1024);
        ASSERT_TRUE(limit.IsSet());
        EXPECT_FALSE(Save(kind, target));
    }
    else
    {
        EXPECT_FALSE(Save(kind, target));
    }

    const auto after = Tree(folder);
    // The same entries with the same bytes: the old file is intact and no temporary file is left.
    EXPECT_EQ(after.size(), before.size());
    for (const auto& [name, bytes] : after)
    {
        const auto it = before.find(name);
        if (it == before.end())
        {
            ADD_FAILURE() << "left behind: " << name;
            continue;
        }
        EXPECT_EQ(FirstDifference(bytes, it->second), "") << name;
    }

    if (param.fault == BadTarget::WriteFails)
    {
        // Without the limit the same save goes through and replaces the old file.
        ASSERT_TRUE(Save(kind, target));
        const Bytes written = ReadFile(target);
        EXPECT_EQ(written.size(), FileSize(kind));
        EXPECT_NE(FirstDifference(written, old), "");
        // Only the target remains, so the save left no temporary file behind.
        EXPECT_EQ(Tree(folder).size(), 1u);
    }
}

std::vector<BadTargetCase> BadTargetCases()
{
    const std::pair<BadTarget, const char*> faults[] = {
        {BadTarget::WriteFails, "WriteFails"},
        {BadTarget::TargetIsFolder, "TargetIsFolder"},
        {BadTarget::FolderMissing, "FolderMissing"},
        {BadTarget::ParentIsAFile, "ParentIsAFile"},
    };
    std::vector<BadTargetCase> cases;
    for (const Kind kind : {Kind::Preset, Kind::AllPresets})
        for (const auto& [fault, name] : faults)
            cases.push_back({kind, fault, name});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Targets, FailedWriteTest, ::testing::ValuesIn(BadTargetCases()),
                         [](const auto& info)
                         { return std::string(KindName(info.param.kind)) + "_" + info.param.name; });
