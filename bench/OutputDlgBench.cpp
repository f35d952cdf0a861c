// The output editor's two costs that a user feels: one step of a band's gain fader (the model,
// the band's fields and the graph's repaint) and the loading of a whole channel into the panel.
// A frame at 60 Hz has 16.7 ms: the fader step must fit in a tenth of it, a channel load in half.
//   QT_QPA_PLATFORM=offscreen ./build/bench/qad-bench-output --benchmark_repetitions=10

#include "BitButton.h"
#include "BitmapSlider.h"
#include "DataDefine.h"
#include "EnTabCtrl.h"
#include "FStatic.h"
#include "FontStatic.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "KVR6Doc.h"
#include "NumEdit.h"
#include "OutputDlg.h"
#include "ViewServices.h"
#include "XPButton.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <memory>

namespace
{

// The main view as far as the panel reaches it: the graph, the two view buttons and the tab
// frame; no device.
class BenchView : public CViewServices
{
public:
    BenchView()
    {
        InitData();
        m_Document.GetData().LoadPresetImage(g_CurrentPreset, 0);
        graph = new CFStatic(this);
        graph->setGeometry(12, 12, 761, 330);
        allBypass = new CBitButton(2388, this);
        eqMode = new CXPButton(2306, this);
        frame = new CEnTabCtrl(this);
        frame->setGeometry(225, 425, 1050, 235);
        graph->AttachData(GetModel());
        graph->SelectOutputChannel(0);
    }
    CKVR6Doc* GetDocument() override { return &m_Document; }
    CDeviceConnection* Connection() override { return nullptr; }
    CFStatic* Graph() override { return graph; }
    CBitButton* AllBypassButton() override { return allBypass; }
    CXPButton* EqModeButton() override { return eqMode; }
    CEnTabCtrl* OutputFrame() override { return frame; }
    CGradientProgressCtrl* Progress() override { return nullptr; }
    QWidget* Control(int) override { return nullptr; }
    void ApplyLanguage() override {}
    void ShowPresetName(const QString&) override {}
    void RefreshRoutingButtons() override {}
    void ShowPositionDelays() override {}
    void SelectListeningPosition(int, int) override {}
    void ResetGroupEq() override {}
    void ResetGroupEqAfterModeChange() override {}
    void SetModelVariant(int) override {}
    void ShowLockedLayout(int) override {}

    CFStatic* graph = nullptr;
    CBitButton* allBypass = nullptr;
    CXPButton* eqMode = nullptr;
    CEnTabCtrl* frame = nullptr;

private:
    CKVR6Doc m_Document;
};

struct Rig
{
    Rig()
    {
        g_ChangeStamp = 0;
        panel.Create(view.frame);
        panel.InitControls();
        panel.setGeometry(view.frame->rect());
        panel.SetLanguage();
        panel.m_pView = &view;
        panel.m_pData = view.GetModel();
        g_CurrentChannel = 0;
        // A shaped channel: every band raised or cut a little.
        for (int i = 0; i < COutputDlg::kBands; ++i)
            view.GetModel()->GetOutData(0)->GetBand(i)->SetGainStep(180 + (i * 7) % 40);
        panel.LoadChannel();
        panel.Show(COutputDlg::kShow);
        view.show();
    }
    BenchView view;
    COutputDlg panel;
};

// The fader of band 14 moves one step, as a key press or a drag tick reports it: the panel sets
// the band's gain (the filter recomputes its response), updates the band's spin, field and
// bypass look, refreshes the all-bypass state and redraws the graph; then the graph's plot and
// the band's column are painted.
void BandGainSliderStep(benchmark::State& state)
{
    Rig rig;
    constexpr int kBand = 13;
    CBitmapSlider* slider = rig.panel.Slider(kBand);
    const QRect column = slider->geometry().united(rig.panel.GainEdit(kBand)->geometry());
    const GraphRect& plot = rig.view.graph->GetPlotRect();
    const QRect plotRect(plot.left, plot.top, plot.Width(), plot.Height());
    QImage graphSurface(rig.view.graph->size(), QImage::Format_ARGB32_Premultiplied);
    QImage panelSurface(rig.panel.size(), QImage::Format_ARGB32_Premultiplied);
    int step = 0;
    for (auto _ : state)
    {
        slider->SetValue(step++ % 2 == 0 ? 261 : 260);
        rig.panel.OnBandSlider(kBand);
        rig.view.graph->render(&graphSurface, plotRect.topLeft(), QRegion(plotRect));
        rig.panel.render(&panelSurface, column.topLeft(), QRegion(column));
        benchmark::DoNotOptimize(graphSurface.constBits());
        benchmark::DoNotOptimize(panelSurface.constBits());
    }
}
BENCHMARK(BandGainSliderStep)->Unit(benchmark::kMicrosecond);

// The same step without the painting: what the handler itself costs.
void BandGainSliderStepHandlerOnly(benchmark::State& state)
{
    Rig rig;
    constexpr int kBand = 13;
    CBitmapSlider* slider = rig.panel.Slider(kBand);
    int step = 0;
    for (auto _ : state)
    {
        slider->SetValue(step++ % 2 == 0 ? 261 : 260);
        rig.panel.OnBandSlider(kBand);
        benchmark::DoNotOptimize(rig.panel.CurrentChannel());
    }
}
BENCHMARK(BandGainSliderStepHandlerOnly)->Unit(benchmark::kMicrosecond);

// A whole channel into the panel: the two states, 31 bands of four fields each, the crossover,
// limiter and output-gain fields; alternately CH1 and CH2, so that every field changes.
void LoadChannel(benchmark::State& state)
{
    Rig rig;
    int step = 0;
    for (auto _ : state)
    {
        g_CurrentChannel = step++ % 2;
        rig.panel.LoadChannel();
        benchmark::DoNotOptimize(rig.panel.CurrentChannel());
    }
    g_CurrentChannel = 0;
}
BENCHMARK(LoadChannel)->Unit(benchmark::kMicrosecond);

// The same load followed by the repaint the user waits for: the whole panel inside the frame.
void LoadChannelAndPaint(benchmark::State& state)
{
    Rig rig;
    QImage surface(rig.panel.size(), QImage::Format_ARGB32_Premultiplied);
    int step = 0;
    for (auto _ : state)
    {
        g_CurrentChannel = step++ % 2;
        rig.panel.LoadChannel();
        rig.panel.render(&surface);
        benchmark::DoNotOptimize(surface.constBits());
    }
    g_CurrentChannel = 0;
}
BENCHMARK(LoadChannelAndPaint)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
