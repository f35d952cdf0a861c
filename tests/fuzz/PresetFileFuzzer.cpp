// Feeds arbitrary bytes, in memory, to both preset file loaders, first as a load without the
// user's yes, then, where that asks, with it. Besides the sanitizers' findings, a run stops on any
// of these:
//   - a loader accepts a file that lacks the tag or the full layout, or refuses one that has them
//     for anything but values outside their ranges;
//   - a load without the yes that found values outside changed the image, or found none;
//   - a load with the yes refused a file with the tag and the layout;
//   - an accepted file left the image different from the file's bytes, but for the output
//     crossover words of the current preset that every load limits;
//   - what the writer makes of the loaded image is not the tag and the whole layout, is refused
//     for anything but values outside, or does not save back to the same bytes once loaded.
// The seeds are files the program wrote, so the mutations reach the refusals, the questions and
// the loads.
//
// Every filter's response is held for the whole run, so a load sets the model's values without
// computing 225 curves (they would take nearly all of the time); the response maths has its own
// target (qad-fuzz-band-response).

#include "ByteOrder.h"
#include "DataDefine.h"
#include "KVR6Doc.h"
#include "MessageSink.h"
#include "ParameterRanges.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

namespace
{
using Bytes = std::vector<std::uint8_t>;

CKVR6Doc& Doc()
{
    static CKVR6Doc doc;
    return doc;
}

void Fail(const char* what)
{
    std::fprintf(stderr, "preset file fuzzer: %s\n", what);
    std::abort();
}

// The program-wide records a load may write, and their start-up contents.
struct ImageRecord
{
    void* at;
    std::size_t size;
};
const ImageRecord kImageRecords[] = {{g_SystemBlock, sizeof g_SystemBlock},
                                     {g_PresetBanks, sizeof g_PresetBanks},
                                     {&g_CurrentPreset, sizeof g_CurrentPreset},
                                     {g_ListenPositions, sizeof g_ListenPositions}};

Bytes& StartUpImage()
{
    static Bytes image;
    return image;
}

Bytes ImageSnapshot()
{
    Bytes out;
    for (const ImageRecord& r : kImageRecords)
        out.insert(out.end(), static_cast<const std::uint8_t*>(r.at),
                   static_cast<const std::uint8_t*>(r.at) + r.size);
    return out;
}

bool ImageIsStartUp()
{
    const std::uint8_t* p = StartUpImage().data();
    for (const ImageRecord& r : kImageRecords)
    {
        if (std::memcmp(r.at, p, r.size) != 0)
            return false;
        p += r.size;
    }
    return true;
}

bool HasTagAndLayout(std::span<const std::uint8_t> file, std::size_t layout)
{
    const std::size_t tagLength = std::strlen(g_FileVersionTag);
    return file.size() >= layout && file[0] == tagLength &&
           std::memcmp(file.data() + 1, g_FileVersionTag, tagLength) == 0;
}

// The current preset as the loader must leave it: the file's bytes, the output crossover words
// limited as every load limits them.
PresetImage ExpectedImage(const std::uint8_t* bytes)
{
    PresetImage image;
    std::memcpy(&image, bytes, sizeof image);
    for (OutputRecord& out : image.outputs)
    {
        if (ReadSignedWord(out.crossover.hpFrequency) > kHighestFrequencyHz)
            WriteWord(out.crossover.hpFrequency, kHighestFrequencyHz);
        if (ReadSignedWord(out.crossover.lpFrequency) < kLowestFrequencyHz)
            WriteWord(out.crossover.lpFrequency, kLowestFrequencyHz);
    }
    return image;
}

// The start-up image before every load. The model is loaded once, at start: a load replaces every
// output value a later write packs, and a refused load must not touch the model at all, so the
// previous input's model cannot change what this one does.
void Reset()
{
    const std::uint8_t* p = StartUpImage().data();
    for (const ImageRecord& r : kImageRecords)
    {
        std::memcpy(r.at, p, r.size);
        p += r.size;
    }
    g_ChangeStamp = 0;
}

struct Loader
{
    PresetLoad (CKVR6Doc::*load)(std::span<const std::uint8_t>, OutOfRangeValues);
    Bytes (CKVR6Doc::*write)();
    std::size_t layout;
    std::size_t currentAt;
};

// Loads as the program does: without the yes, then, when the load asks, with it. Fails on an
// outcome the file's tag and layout do not allow.
bool LoadAsAsked(std::span<const std::uint8_t> file, const Loader& loader)
{
    const bool isOurs = HasTagAndLayout(file, loader.layout);
    const PresetLoad unasked = (Doc().*loader.load)(file, OutOfRangeValues::Refuse);
    if ((unasked.outcome == PresetLoad::NotAPresetFile) == isOurs)
        Fail(isOurs ? "a file with the tag and the full layout was refused as no preset file"
                    : "a file without the tag or the full layout was not refused as no preset file");
    if (unasked.outcome == PresetLoad::Loaded)
        return true;
    if (!ImageIsStartUp())
        Fail("a refused file changed the image");
    if (unasked.outcome == PresetLoad::NotAPresetFile)
        return false;
    if (unasked.findings.AllInRange())
        Fail("a load asked about a file without values outside their ranges");
    if (!(Doc().*loader.load)(file, OutOfRangeValues::Load))
        Fail("a file with the tag and the full layout was refused after the yes");
    return true;
}

void Check(std::span<const std::uint8_t> file, const Loader& loader)
{
    Reset();
    if (!LoadAsAsked(file, loader))
        return;
    const PresetImage expected = ExpectedImage(file.data() + loader.currentAt);
    if (std::memcmp(&expected, &g_CurrentPreset, sizeof expected) != 0)
        Fail("the current preset is not the file's");
    if (loader.layout == kAllPresetsFileBytes &&
        (std::memcmp(g_SystemBlock, file.data() + kFileTagBytes, sizeof g_SystemBlock) != 0 ||
         std::memcmp(g_PresetBanks, file.data() + kFileTagBytes + sizeof g_SystemBlock,
                     sizeof g_PresetBanks) != 0 ||
         std::memcmp(g_ListenPositions, file.data() + loader.layout - sizeof g_ListenPositions,
                     sizeof g_ListenPositions) != 0))
        Fail("the system block, the banks or the listening positions are not the file's");

    const Bytes written = (Doc().*loader.write)();
    if (written.size() != loader.layout || !HasTagAndLayout(written, loader.layout))
        Fail("the writer did not give the tag and the whole layout");
    Reset();
    LoadAsAsked(written, loader);
    if ((Doc().*loader.write)() != written)
        Fail("a file the program wrote does not load and save back to the same bytes");
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetMessageSink([](const std::string&) {});
    InitData();
    StartUpImage() = ImageSnapshot();
    CKTV_Data& data = Doc().GetData();
    data.LoadPresetImage(g_CurrentPreset, 0);
    const auto hold = [](CKTVEQ& eq)
    {
        for (int b = 0; b < eq.GetCount(); ++b)
            eq.GetBand(b)->HoldResponse();
    };
    for (int c = 0; c < kOutputChannels; ++c)
        hold(data.GetOutData(c)->GetEq());
    hold(data.GetMicData(0)->GetEq());
    hold(data.GetMusicData(0)->GetEq());
    hold(data.GetEffect()->GetEq());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> file(data, size);
    Check(file, {&CKVR6Doc::LoadPresetBytes, &CKVR6Doc::PresetFileBytes, kPresetFileBytes, kFileTagBytes});
    Check(file, {&CKVR6Doc::LoadAllPresetsBytes, &CKVR6Doc::AllPresetsFileBytes, kAllPresetsFileBytes,
                 kAllPresetsFileBytes - kListenPositionBytes - sizeof(PresetImage)});
    return 0;
}
