#pragma once

// The real main window for tests: the frame, the child frame and the main view with its real
// device connection, whose transfer thread talks to the simulated amplifier in the exact byte
// protocol on a clock a hundred times faster than real time. Message boxes, menus and file
// dialogs are answered by scripts; the settings go to a folder of the test's own.

#include "ChannelLinks.h"
#include "ChildFrm.h"
#include "ControlId.h"
#include "DataDefine.h"
#include "DeviceConnection.h"
#include "DeviceGlobals.h"
#include "DisplayDlg.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "KVR6App.h"
#include "KVR6Doc.h"
#include "KVR6View.h"
#include "MainFrm.h"
#include "MessageSink.h"
#include "PresetSlotTargets.h"
#include "ScriptedPorts.h"
#include "SimFrameWatch.h"
#include "SimHidPort.h"
#include "SimImage.h"
#include "SimulatedAmplifier.h"

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

// Runs Qt's events until done holds; false after the bound.
inline bool PumpUntil(const std::function<bool()>& done, int milliseconds = 10000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (!done())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    return true;
}

// A folder of the test's own for the settings and the device claims.
inline std::filesystem::path TestFolder(const std::string& what)
{
    static int serial = 0;
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("qad-view-" + what + "-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

class MainViewFixture : public testing::Test
{
public:
    static constexpr int kSpeed = 100;

protected:
    // Every test starts from the program-wide values as the program starts, and leaves them so.
    void SetUp() override
    {
        ResetAppState();
        m_Settings = TestFolder("settings");
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QString::fromStdString(m_Settings.string()));
        m_Claims = TestFolder("claims");
        SetMessageSink([this](const std::string& text) { modelMessages.push_back(text); });
    }

    void TearDown() override
    {
        Close();
        SetMessageSink(nullptr);
        std::filesystem::remove_all(m_Claims);
        std::filesystem::remove_all(m_Settings);
        ResetAppState();
    }

    // Builds the window as the program does and shows it; the view's initial update posts the
    // first connection attempt.
    void Open()
    {
        m_Port = std::make_unique<SimHidPort>(amp, m_Clock);
        OpenOver(*m_Port, m_Clock);
    }
    // The same over another port (a socket to qad-ampsim, say) on its clock. The device claims
    // are kept in ClaimsFolder().
    void OpenOver(HidPort& port, DeviceClock& clock)
    {
        document = std::make_unique<CKVR6Doc>();
        document->GetData().LoadPresetImage(g_CurrentPreset, 0);
        frame = std::make_unique<CMainFrame>();
        view = new CKVR6View(*document, port, nullptr, clock, m_Claims.string());
        frame->ChildFrame()->SetView(view);
        view->OnInitialUpdate();
        frame->show();
    }
    const std::filesystem::path& ClaimsFolder() const { return m_Claims; }

    // Opens the window and waits until the device's settings have been read.
    void OpenAndRead()
    {
        Open();
        ASSERT_TRUE(PumpUntil([] { return g_ChangeStamp == 1; })) << "the amplifier was never read";
        ASSERT_TRUE(PumpUntil([this] { return !g_TransferDlg->isVisible(); }));
    }

    // Opens, reads and activates the window, then lets the link settle.
    void OpenLive()
    {
        OpenAndRead();
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
        SettleLink();
    }

    CKTV_OutData& Out(int channel) { return *document->GetData().GetOutData(channel); }

    void Close()
    {
        frame.reset();
        view = nullptr;
        m_Port.reset();
        document.reset();
    }

    CDeviceConnection& Link() { return *view->Connection(); }

    template <typename Control = QWidget> Control* At(int id)
    {
        auto* control = dynamic_cast<Control*>(view->Control(id));
        EXPECT_NE(control, nullptr) << "control " << id;
        return control;
    }

    // Frames the amplifier receives from now on are the ones the calls below look at.
    void MarkFrames() { m_Watch.Mark(); }
    std::vector<SimFrame> FramesSinceMark() const { return m_Watch.Since(); }
    // The writes received since the mark (status polls left out).
    std::vector<SimFrame> Writes() const
    {
        std::vector<SimFrame> writes;
        for (const SimFrame& f : FramesSinceMark())
            if (f.kind == simwire::kKindWrite)
                writes.push_back(f);
        return writes;
    }
    // Waits until a received frame matches; that frame, or nothing after ten seconds.
    std::optional<SimFrame> WaitForFrame(const std::function<bool(const SimFrame&)>& matches)
    {
        std::optional<SimFrame> found;
        PumpUntil([&] { return (found = m_Watch.FirstMatch(matches)).has_value(); });
        return found;
    }
    // Waits until the transfer thread has sent every pending change: six frames in a row are
    // status polls.
    void Quiet()
    {
        const std::size_t before = amp.ReceivedFrameCount();
        EXPECT_TRUE(PumpUntil(
            [this, before]
            {
                const auto frames = amp.ReceivedFrames();
                if (frames.size() < before + 6)
                    return false;
                for (std::size_t i = frames.size() - 6; i < frames.size(); ++i)
                    if (frames[i].frame.kind == simwire::kKindWrite)
                        return false;
                return true;
            }))
            << "the link never went quiet";
    }
    // Lets the transfer thread take every pending change (a few status polls go by).
    void SettleLink()
    {
        const std::size_t before = amp.ReceivedFrameCount();
        PumpUntil([&] { return amp.ReceivedFrameCount() > before + 3; });
    }

    SimulatedAmplifier amp;
    ScriptedMessageBoxes boxes;
    ScriptedMenus menus;
    ScriptedFileDialogs files;
    std::vector<std::string> modelMessages;
    std::unique_ptr<CKVR6Doc> document;
    std::unique_ptr<CMainFrame> frame;
    CKVR6View* view = nullptr;

private:
    ScaledClock m_Clock{kSpeed};
    std::filesystem::path m_Settings;
    std::filesystem::path m_Claims;
    std::unique_ptr<SimHidPort> m_Port;
    SimFrameWatch m_Watch{amp};
};
