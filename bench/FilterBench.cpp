// What one drag step on the graph costs in the model: the dragged band recomputes its own
// response and the channel's curve is summed again from the stored responses. Recomputing every
// band of the channel is measured beside it; a drag step must stay well below it.

#include "DataDefine.h"
#include "Filter.h"
#include "Tables.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

namespace
{
constexpr int kChannelFilters = kOutputBands + 2;

struct Channel
{
    std::vector<std::unique_ptr<CFilter>> filters;
    std::array<double, kFreqPoints> curve{};

    Channel()
    {
        for (int b = 0; b < kOutputBands; ++b)
        {
            auto f = std::make_unique<CFilter>();
            f->SetIndex(b);
            f->SetGraphRect({0, 0, 700, 330});
            f->SetFrequency(g_IsoBands[static_cast<std::size_t>(b)], 0);
            f->SetBandwidthStep(14);
            f->SetGainStep(200 + (b % 7) * 10 - 30);
            filters.push_back(std::move(f));
        }
        for (int type : {kHighPass, kLowPass})
        {
            auto f = std::make_unique<CFilter>();
            f->SetBandHandles(0);
            f->SetType(type);
            f->SetFamily(kLinkwitzRiley, 0);
            f->SetSlope(7, 0);
            f->SetGraphRect({0, 0, 700, 330});
            f->SetFrequency(type == kHighPass ? 80 : 12000, 0);
            filters.push_back(std::move(f));
        }
    }

    void Sum()
    {
        curve.fill(0.0);
        for (const auto& f : filters)
        {
            const auto& r = f->GetResponse();
            for (std::size_t i = 0; i < kFreqPoints; ++i)
                curve[i] += r[i];
        }
    }
};

void DragStep(benchmark::State& state)
{
    Channel channel;
    int step = 0;
    for (auto _ : state)
    {
        channel.filters[17]->SetGainStep(150 + (step++ % 100));
        channel.Sum();
        benchmark::DoNotOptimize(channel.curve.data());
    }
}
BENCHMARK(DragStep);

void RecomputeWholeChannel(benchmark::State& state)
{
    Channel channel;
    for (auto _ : state)
    {
        for (auto& f : channel.filters)
            f->UpdateResponse();
        channel.Sum();
        benchmark::DoNotOptimize(channel.curve.data());
    }
}
BENCHMARK(RecomputeWholeChannel);

// The most expensive single filter: an eighth-order crossover, four sections.
void CrossoverResponse(benchmark::State& state)
{
    Channel channel;
    for (auto _ : state)
    {
        channel.filters[kChannelFilters - 1]->UpdateResponse();
        benchmark::DoNotOptimize(channel.filters[kChannelFilters - 1]->GetResponse().data());
    }
}
BENCHMARK(CrossoverResponse);
} // namespace

BENCHMARK_MAIN();
