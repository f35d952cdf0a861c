// One drag step on the response graph: the band's point moves, the filter recomputes its response,
// the channel's sum is rebuilt and the pixels the step changed are painted. A frame at 60 Hz has
// 16.7 ms; the step must fit in a small part of it.
//   QT_QPA_PLATFORM=offscreen ./build/bench/qad-bench-graph --benchmark_repetitions=10

#include "DataDefine.h"
#include "FStatic.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

namespace
{

void DragStep(benchmark::State& state)
{
    InitData();
    auto model = std::make_unique<CKTV_Data>();
    model->LoadPresetImage(g_CurrentPreset, 0);
    model->ClearChangeStamps(0);
    g_ChangeStamp = 1;
    CFStatic graph;
    graph.resize(761, 330);
    graph.AttachData(model.get());
    graph.SelectOutputChannel(1);
    CFilter& band = *model->GetOutData(1)->GetBand(4);
    band.SetFrequency(1000, 0);
    band.SetGainStep(300);
    const GraphRect r = band.GetPointHandle();
    const GraphPoint centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    graph.TrackMouse(centre);
    band.m_DraggingPoint = 1;
    band.BeginDrag(centre);
    QImage surface(graph.size(), QImage::Format_ARGB32_Premultiplied);
    int step = 0;
    for (auto _ : state)
    {
        const int dx = (step++ % 2 == 0) ? 12 : 0;
        graph.TrackMouse({centre.x + dx, centre.y + dx / 2});
        graph.render(&surface, QPoint(), graph.LastDirtyRegion());
        benchmark::DoNotOptimize(surface.constBits());
    }
    g_ChangeStamp = 0;
}
BENCHMARK(DragStep)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
