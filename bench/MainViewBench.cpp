// The main window's speed and size.
//   ./build/bench/qad-bench-view --benchmark_repetitions=5
// Start-up: the program and a bare Qt Widgets window are started the same way (offscreen, no
// amplifier) and timed to their first paint; the program may take at most twice as long and
// hold at most twice the resident memory (read from /proc when it has painted). A third start
// gives the bare window as many stock line edits and plain widgets, shown and hidden, as the main
// window holds: what Qt alone takes for a window of that many widgets.
// Channel selection: the refresh of every control it touches and the repaint, within half a
// 60 Hz frame (8.3 ms), with the fresh image's equal bands and with every band of every channel
// set apart. A linked gain-fader step: within a tenth of a frame (1.7 ms).

#include "BitmapSlider.h"
#include "ChannelLinks.h"
#include "ChildFrm.h"
#include "DataDefine.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "KVR6App.h"
#include "KVR6Doc.h"
#include "KVR6View.h"
#include "MainFrm.h"
#include "SimHidPort.h"
#include "SimulatedAmplifier.h"

#include <QApplication>
#include <QLineEdit>
#include <QSettings>

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
struct Started
{
    double seconds = 0.0;
    double residentKiB = 0.0;
};

double ResidentKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stod(line.substr(6));
    return 0.0;
}

// Starts program with arguments offscreen, waits for its "painted" line, reads its resident
// memory a moment later and ends it.
Started StartAndPaint(const char* program, std::vector<std::string> arguments)
{
    std::vector<std::string> variables;
    for (char** v = environ; *v != nullptr; ++v)
        variables.emplace_back(*v);
    const std::string config = "/tmp/qad-bench-config-" + std::to_string(::getpid());
    variables.emplace_back("QT_QPA_PLATFORM=offscreen");
    variables.emplace_back("QAD_REPORT_FIRST_PAINT=1");
    variables.emplace_back("QAD_HID_SOCKET=/nonexistent/qad-bench.sock");
    variables.emplace_back("XDG_CONFIG_HOME=" + config);
    std::vector<char*> envp;
    for (std::string& v : variables)
        envp.push_back(v.data());
    envp.push_back(nullptr);

    int out[2];
    if (::pipe(out) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv{const_cast<char*>(program)};
    for (std::string& a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const auto start = std::chrono::steady_clock::now();
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    Started result;
    if (spawned == 0)
    {
        std::string seen;
        char buffer[64];
        while (seen.find("painted") == std::string::npos)
        {
            const ssize_t n = ::read(out[0], buffer, sizeof buffer);
            if (n <= 0)
                break;
            seen.append(buffer, static_cast<std::size_t>(n));
        }
        result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ::usleep(300000);
        result.residentKiB = ResidentKiB(pid);
        ::kill(pid, SIGTERM);
        ::waitpid(pid, nullptr, 0);
    }
    ::close(out[0]);
    return result;
}

void StartUp(benchmark::State& state, const char* program, const std::vector<std::string>& arguments = {})
{
    double resident = 0.0;
    for (auto _ : state)
    {
        const Started started = StartAndPaint(program, arguments);
        state.SetIterationTime(started.seconds);
        resident = started.residentKiB;
    }
    state.counters["resident_MiB"] = resident / 1024.0;
}

void StartToFirstPaintProgram(benchmark::State& state)
{
    StartUp(state, QAD_PROGRAM);
}
void StartToFirstPaintBareWindow(benchmark::State& state)
{
    StartUp(state, QAD_BARE_WINDOW);
}
BENCHMARK(StartToFirstPaintBareWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(StartToFirstPaintProgram)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The window of the program, without an amplifier.
struct Window
{
    Window()
    {
        ResetAppState();
        amp.Unplug();
        document.GetData().LoadPresetImage(g_CurrentPreset, 0);
        frame = std::make_unique<CMainFrame>();
        view = new CKVR6View(document, port);
        frame->ChildFrame()->SetView(view);
        view->OnInitialUpdate();
        frame->show();
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents();
    }
    SimulatedAmplifier amp;
    SimHidPort port{amp};
    CKVR6Doc document;
    std::unique_ptr<CMainFrame> frame;
    CKVR6View* view = nullptr;
};

// The main window's line edits and other widgets, shown and hidden (every widget the frame holds,
// the controls' own parts included).
struct WidgetCounts
{
    int editsShown = 0;
    int editsHidden = 0;
    int othersShown = 0;
    int othersHidden = 0;
};

WidgetCounts CountWindowWidgets()
{
    Window window;
    WidgetCounts counts;
    for (QWidget* widget : window.frame->findChildren<QWidget*>())
    {
        const bool edit = qobject_cast<QLineEdit*>(widget) != nullptr;
        const bool shown = widget->isVisibleTo(window.frame.get());
        int& count = edit ? (shown ? counts.editsShown : counts.editsHidden)
                          : (shown ? counts.othersShown : counts.othersHidden);
        ++count;
    }
    return counts;
}

void StartToFirstPaintBareWindowWithTheWindowsWidgets(benchmark::State& state)
{
    static const WidgetCounts counts = CountWindowWidgets();
    StartUp(state, QAD_BARE_WINDOW,
            {std::to_string(counts.editsShown), std::to_string(counts.editsHidden),
             std::to_string(counts.othersShown), std::to_string(counts.othersHidden)});
    state.counters["line_edits"] = counts.editsShown + counts.editsHidden;
    state.counters["other_widgets"] = counts.othersShown + counts.othersHidden;
    state.counters["shown"] = counts.editsShown + counts.othersShown;
}
BENCHMARK(StartToFirstPaintBareWindowWithTheWindowsWidgets)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// The whole window built, shown and painted again in a process that has done it before (pictures
// drawn, fonts loaded): beside the start-up figure, what of the start is first-time work.
void BuildWindow(benchmark::State& state)
{
    for (auto _ : state)
    {
        Window window;
        window.frame->show();
        QApplication::processEvents();
    }
}
BENCHMARK(BuildWindow)->Unit(benchmark::kMillisecond);

// Each pass selects the next channel and paints what changed.
void SelectEachChannelInTurn(benchmark::State& state, Window& window)
{
    int channel = 0;
    for (auto _ : state)
    {
        channel = (channel + 1) % kOutputChannels;
        window.view->SelectChannelIfActive(channel);
        QApplication::processEvents();
    }
}

void SelectChannel(benchmark::State& state)
{
    Window window;
    SelectEachChannelInTurn(state, window);
}
BENCHMARK(SelectChannel)->Unit(benchmark::kMicrosecond);

// The same, with every band of every channel set apart (gain, bandwidth and frequency), so that
// each selection changes every field and fader of the output editor.
void SelectChannelAllBandsDiffer(benchmark::State& state)
{
    constexpr int kEqBands = 31;
    Window window;
    for (int c = 0; c < kOutputChannels; ++c)
    {
        CKTV_OutData& channel = *window.document.GetData().GetOutData(c);
        for (int b = 0; b < kEqBands; ++b)
        {
            CFilter& band = *channel.GetBand(b);
            band.SetGainStep(60 + 10 * c + (b % 7));
            band.SetBandwidthStep(20 + 5 * c + b);
            band.SetFrequency(band.GetFrequency() + 1 + c, 0);
        }
    }
    SelectEachChannelInTurn(state, window);
}
BENCHMARK(SelectChannelAllBandsDiffer)->Unit(benchmark::kMicrosecond);

// One step of CH1's gain fader while CH1 is view-linked to CH2 and CH3: the three channels' gains,
// their fields and faders, and the repaint of what changed. Within a tenth of a 60 Hz frame
// (1.7 ms).
void GainDragStepLinked(benchmark::State& state)
{
    Window window;
    for (int c = 0; c < 3; ++c)
    {
        g_ViewLinkGroup[c] = 1;
        g_ViewLinkMode[c] = 1;
    }
    CBitmapSlider* slider = static_cast<CBitmapSlider*>(window.view->Control(CKVR6View::kGainSliderFirst));
    int step = 0;
    for (auto _ : state)
    {
        slider->SetPos(10 + (step++ % 2));
        window.view->OnSliderMoving(CKVR6View::kGainSliderFirst);
        QApplication::processEvents();
    }
}
BENCHMARK(GainDragStepLinked)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       QStringLiteral("/tmp/qad-bench-settings-%1").arg(::getpid()));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
