// How much of each 10 ms transfer turn the program itself uses: one turn's transaction (write the
// head frame as reports, read and assemble the reply, file it) against the in-process simulated
// amplifier, which answers at once. The figure includes the simulator's own work, so it bounds
// the program's overhead from above; the pacing sleep itself is left out (manual clock).

#include "DataDefine.h"
#include "DeviceClaims.h"
#include "FrameBuilder.h"
#include "KTV_Data.h"
#include "SimHidPort.h"
#include "UsbLink.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace
{
struct Link
{
    SimulatedAmplifier amp;
    ManualClock clock;
    CKTVCommand command;
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("qad-bench-claims-" + std::to_string(::getpid()));
    DeviceClaims claims{folder.string()};
    SimHidPort port{amp, clock};
    CUsbLink link{port, command, claims, clock};

    Link()
    {
        InitData();
        link.FindAndOpenHidDevice();
    }
    ~Link()
    {
        link.CloseHandle();
        link.ReleaseDevicePath();
        std::filesystem::remove_all(folder);
    }
};

// The status poll: what the link does whenever nothing changed.
void StatusPollTransaction(benchmark::State& state)
{
    Link l;
    l.link.SetChangeSource([] { return BuildItemFrame(FRAME_TYPE_STATUS_POLL, 0, 0); });
    for (auto _ : state)
    {
        l.link.UsbTransaction(); // queues the poll
        l.link.UsbTransaction(); // writes it, reads and files the reply
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(StatusPollTransaction);

// An edit: the change scan finds a stamped band, packs it, and the frame goes out and is acked.
void BandEditTransaction(benchmark::State& state)
{
    Link l;
    CKTV_Data model;
    model.LoadPresetImage(g_CurrentPreset, 0);
    g_ChangeStamp = 1;
    l.link.SetChangeSource([&model] { return BuildRequestedFrame(model.SendNextChange()); });
    int step = 0;
    for (auto _ : state)
    {
        model.GetOutData(2)->GetBand(12)->SetGainStep(150 + (step++ % 100));
        l.link.UsbTransaction();
        l.link.UsbTransaction();
    }
    g_ChangeStamp = 0;
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BandEditTransaction);

// A 312-byte output block: five reports out.
void BlockTransaction(benchmark::State& state)
{
    Link l;
    for (auto _ : state)
    {
        l.command.AddCommand(BuildBlockFrame(0, FRAME_TYPE_OUTPUT, 3, 1));
        l.link.UsbTransaction();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BlockTransaction);
} // namespace

BENCHMARK_MAIN();
