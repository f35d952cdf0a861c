// Feeds arbitrary bytes, as a file on disk, to both preset file loaders. Besides the sanitizers'
// findings, a run stops on any of these:
//   - a loader accepts a file that lacks the tag or the full layout, or refuses one that has both;
//   - a refused file changed the image;
//   - an accepted file left the current preset different from the file's bytes, apart from the
//     crossover words the loader clamps;
//   - what the writer makes of the loaded image is not accepted again.

#include "DataDefine.h"
#include "KVR6Doc.h"
#include "MessageSink.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

fs::path g_InputPath;
fs::path g_OutputPath;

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

Bytes ImageSnapshot()
{
    Bytes out;
    const auto append = [&out](const void* p, std::size_t n)
    {
        const auto* b = static_cast<const std::uint8_t*>(p);
        out.insert(out.end(), b, b + n);
    };
    append(g_SystemBlock, sizeof g_SystemBlock);
    append(g_PresetBanks, sizeof g_PresetBanks);
    append(&g_CurrentPreset, sizeof g_CurrentPreset);
    append(g_ListenPositions, sizeof g_ListenPositions);
    return out;
}

bool HasTagAndLayout(const std::uint8_t* data, std::size_t size, std::size_t layout)
{
    const std::size_t tagLength = std::strlen(g_FileVersionTag);
    return size >= layout && data[0] == tagLength && std::memcmp(data + 1, g_FileVersionTag, tagLength) == 0;
}

// The current preset as the loader must leave it: the file's bytes, with every output's high-pass
// word (read as signed) held at 20000 and its low-pass word at 20.
PresetImage ExpectedImage(const std::uint8_t* bytes)
{
    PresetImage image;
    std::memcpy(&image, bytes, sizeof image);
    for (OutputRecord& output : image.outputs)
    {
        if (ReadSignedWord(output.crossover.hpFrequency) > 20000)
            WriteWord(output.crossover.hpFrequency, 20000);
        if (ReadSignedWord(output.crossover.lpFrequency) < 20)
            WriteWord(output.crossover.lpFrequency, 20);
    }
    return image;
}

// The start-up image before every load. The model is loaded once, at start: a load replaces every
// output value a later write packs, and a refused load must not touch the model at all, so the
// previous input's model cannot change what this one does (and reloading it each run would cost
// most of the time of a run).
void Reset()
{
    InitData();
    g_ChangeStamp = 0;
}

using Loader = bool (CKVR6Doc::*)(const fs::path&, FileMode);

void Check(const std::uint8_t* data, std::size_t size, Loader serialize, std::size_t layout,
           std::size_t currentAt)
{
    Reset();
    const Bytes before = ImageSnapshot();
    const bool loaded = (Doc().*serialize)(g_InputPath, FileMode::Load);
    if (loaded != HasTagAndLayout(data, size, layout))
        Fail(loaded ? "a file without the tag or the full layout was loaded" : "a valid file was refused");
    if (!loaded)
    {
        if (ImageSnapshot() != before)
            Fail("a refused file changed the image");
        return;
    }
    const PresetImage expected = ExpectedImage(data + currentAt);
    if (std::memcmp(&expected, &g_CurrentPreset, sizeof expected) != 0)
        Fail("the current preset is not the file's, clamped");
    if (!(Doc().*serialize)(g_OutputPath, FileMode::Store))
        Fail("the loaded image could not be written");
    if (!(Doc().*serialize)(g_OutputPath, FileMode::Load))
        Fail("a written file was refused");
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SetMessageSink([](const std::string&) {});
    InitData();
    Doc().GetData().LoadPresetImage(g_CurrentPreset, 0);
    const std::string stem = "qad-fuzz-" + std::to_string(getpid());
    g_InputPath = fs::temp_directory_path() / (stem + "-in");
    g_OutputPath = fs::temp_directory_path() / (stem + "-out");
    std::atexit(
        []
        {
            std::error_code ignored;
            fs::remove(g_InputPath, ignored);
            fs::remove(g_OutputPath, ignored);
        });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    {
        std::ofstream out(g_InputPath, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out.flush())
            Fail("cannot write the input file");
    }
    Check(data, size, &CKVR6Doc::SerializePreset, kPresetFileBytes, kFileTagBytes);
    Check(data, size, &CKVR6Doc::SerializeAllPresets, kAllPresetsFileBytes,
          kAllPresetsFileBytes - kListenPositionBytes - sizeof(PresetImage));
    return 0;
}
