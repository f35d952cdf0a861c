// What loading a preset costs: a one-preset and an all-presets file read from disk into the
// image and the model, the model's part alone (every band and filter of the six outputs and the
// two inputs takes its values and computes its response), and a one-preset file followed by a
// large run of trailing bytes, which a load must not read.

#include "DataDefine.h"
#include "KVR6Doc.h"
#include "MessageSink.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
namespace fs = std::filesystem;

constexpr std::uintmax_t kTrailingBytes = std::uintmax_t{64} << 20;

struct Files
{
    fs::path folder;
    fs::path preset;
    fs::path allPresets;
    fs::path largePreset;

    Files()
    {
        SetMessageSink([](const std::string&) {});
        folder = fs::temp_directory_path() / ("qad-bench-presets-" + std::to_string(getpid()));
        fs::create_directories(folder);
        preset = folder / "one.dsps";
        allPresets = folder / "all.dspa";
        largePreset = folder / "large.dsps";
        InitData();
        g_ChangeStamp = 0;
        CKVR6Doc doc;
        doc.GetData().LoadPresetImage(g_CurrentPreset, 0);
        // Bands away from their defaults, so that every response has something to compute.
        for (int c = 0; c < kOutputChannels; ++c)
        {
            for (int b = 0; b < kOutputBands; ++b)
            {
                CFilter* band = doc.GetData().GetOutData(c)->GetBand(b);
                band->SetGainStep(150 + (b * 7 + c) % 100);
                band->SetBandwidthStep(10 + b);
            }
        }
        if (!doc.SerializePreset(preset, FileMode::Store) ||
            !doc.SerializeAllPresets(allPresets, FileMode::Store))
            std::fprintf(stderr, "cannot write the benchmark's preset files into %s\n", folder.c_str());
        fs::copy_file(preset, largePreset);
        // Sparse: the trailing bytes take no disk space, only reading them costs.
        fs::resize_file(largePreset, fs::file_size(largePreset) + kTrailingBytes);
    }
    ~Files()
    {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
};

Files& TheFiles()
{
    static Files files;
    return files;
}

void LoadPresetFile(benchmark::State& state)
{
    const Files& files = TheFiles();
    CKVR6Doc doc;
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.SerializePreset(files.preset, FileMode::Load));
}
BENCHMARK(LoadPresetFile)->Unit(benchmark::kMicrosecond);

void LoadAllPresetsFile(benchmark::State& state)
{
    const Files& files = TheFiles();
    CKVR6Doc doc;
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.SerializeAllPresets(files.allPresets, FileMode::Load));
}
BENCHMARK(LoadAllPresetsFile)->Unit(benchmark::kMicrosecond);

// The model's share of a load: the image is already in place.
void LoadPresetImageIntoModel(benchmark::State& state)
{
    TheFiles();
    CKVR6Doc doc;
    for (auto _ : state)
    {
        doc.GetData().LoadPresetImage(g_CurrentPreset, -1);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(LoadPresetImageIntoModel)->Unit(benchmark::kMicrosecond);

// A one-preset file with 64 MiB of trailing bytes after its layout.
void LoadPresetFileWithTrailingBytes(benchmark::State& state)
{
    const Files& files = TheFiles();
    CKVR6Doc doc;
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.SerializePreset(files.largePreset, FileMode::Load));
}
BENCHMARK(LoadPresetFileWithTrailingBytes)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
