// One step of a mix-matrix cell's slider and one of a delay slider, as the window takes them: the
// slider's message, the model's setter, the fields that follow and the repaint of what changed.
// A frame at 60 Hz has 16.7 ms; a step must take at most a tenth of it.
//   QT_QPA_PLATFORM=offscreen ./build/bench/qad-bench-dialogs --benchmark_repetitions=10

#include "BitmapSlider.h"
#include "ControlId.h"
#include "DataDefine.h"
#include "DelayDlg.h"
#include "KTV_Data.h"
#include "KVR6Doc.h"
#include "LimiterDlg.h"
#include "NumEdit.h"
#include "ViewServices.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <vector>

namespace
{

// A view without a device: the windows' device operations go nowhere.
class BenchView : public CViewServices
{
public:
    BenchView()
    {
        InitData();
        m_Document.GetData().LoadPresetImage(g_CurrentPreset, 0);
        g_ChangeStamp = 1;
    }
    ~BenchView() override { g_ChangeStamp = 0; }

    CKVR6Doc* GetDocument() override { return &m_Document; }
    CDeviceConnection* Connection() override { return nullptr; }
    CFStatic* Graph() override { return nullptr; }
    CBitButton* AllBypassButton() override { return nullptr; }
    CXPButton* EqModeButton() override { return nullptr; }
    CEnTabCtrl* OutputFrame() override { return nullptr; }
    CGradientProgressCtrl* Progress() override { return nullptr; }
    QWidget* Control(int /*id*/) override { return nullptr; }
    void ApplyLanguage() override {}
    void ShowPresetName(const QString& /*name*/) override {}
    void RefreshRoutingButtons() override {}
    void ShowPositionDelays() override {}
    void SelectListeningPosition(int /*position*/, int /*send*/) override {}
    void ResetGroupEq() override {}
    void ResetGroupEqAfterModeChange() override {}
    void SetModelVariant(int /*flag*/) override {}
    void ShowLockedLayout(int /*show*/) override {}

private:
    CKVR6Doc m_Document;
};

// The controls' pixels drawn as a repaint draws them, into an image of the window's size.
void Paint(QWidget* control, QImage& surface)
{
    control->render(&surface, control->pos());
}

template <typename T> T* ById(QWidget* window, int id)
{
    for (T* child : window->findChildren<T*>())
        if (ControlId(child) == id)
            return child;
    return nullptr;
}

void MixCellSliderStep(benchmark::State& state)
{
    BenchView view;
    CLimiterDlg* window = CLimiterDlg::OpenFor(&view);
    const int cell = 12 * 2 + 3;
    CBitmapSlider* slider = ById<CBitmapSlider>(window, CLimiterDlg::kSliderId + cell);
    CNumEdit* field = ById<CNumEdit>(window, CLimiterDlg::kFieldId + cell);
    QImage surface(window->size(), QImage::Format_ARGB32_Premultiplied);
    int step = 0;
    for (auto _ : state)
    {
        slider->SetPos(step++ % 2 == 0 ? 60 : 61);
        window->OnSliderMoved(CLimiterDlg::kSliderId + cell);
        Paint(slider, surface);
        Paint(field, surface);
        benchmark::DoNotOptimize(surface.constBits());
    }
    delete window;
}
BENCHMARK(MixCellSliderStep)->Unit(benchmark::kMicrosecond);

// The step of a channel in a group of three, so the linked channels' rows follow too.
void DelaySliderStep(benchmark::State& state)
{
    BenchView view;
    CDelayDlg* window = CDelayDlg::OpenFor(&view);
    for (const int row : {0, 2, 4})
        window->OnLinkButton(CDelayDlg::kLinkButtonId + 6 * row);
    CBitmapSlider* slider = ById<CBitmapSlider>(window, CDelayDlg::kSliderId);
    std::vector<QWidget*> changed;
    for (const int channel : {0, 2, 4})
    {
        changed.push_back(ById<CBitmapSlider>(window, CDelayDlg::kSliderId + channel));
        for (const int base : {CDelayDlg::kMsFieldId, CDelayDlg::kCmFieldId, CDelayDlg::kInchFieldId})
            changed.push_back(ById<CNumEdit>(window, base + channel));
    }
    QImage surface(window->size(), QImage::Format_ARGB32_Premultiplied);
    int step = 0;
    for (auto _ : state)
    {
        slider->SetPos(step++ % 2 == 0 ? 480 : 481);
        window->OnSliderMoved(CDelayDlg::kSliderId);
        for (QWidget* control : changed)
            Paint(control, surface);
        benchmark::DoNotOptimize(surface.constBits());
    }
    delete window;
}
BENCHMARK(DelaySliderStep)->Unit(benchmark::kMicrosecond);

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
