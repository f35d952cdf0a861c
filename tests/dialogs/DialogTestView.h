#pragma once

// The main view as the dialog tests see it: a real document and model, and a real connection
// whose transfer thread talks to the simulated amplifier in the exact byte protocol, on a clock a
// hundred times faster than real time. The view operations a dialog calls are recorded; the
// device operations go through the connection as in the program. Messages the device layer
// posts are dispatched on the test's thread by Pump and PumpUntil, as the program's event loop
// does. It starts from the values of a freshly started program and leaves them so when it goes
// (ResetDialogsState), so a fixture that holds one as a member resets through it.

#include "ViewServices.h"

#include "ChannelLinks.h"
#include "ControlId.h"
#include "DataDefine.h"
#include "DeviceConnection.h"
#include "DeviceGlobals.h"
#include "KVR6Doc.h"
#include "RecordingPoster.h"
#include "SimFrameWatch.h"
#include "SimHidPort.h"
#include "SimulatedAmplifier.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

class DialogTestView : public CViewServices
{
public:
    static constexpr int kSpeed = 100;

    DialogTestView()
    {
        ResetDialogsState();
        m_Document.GetData().LoadPresetImage(g_CurrentPreset, 0);
        static int serial = 0;
        m_Claims = std::filesystem::temp_directory_path() /
                   ("qad-dialog-claims-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        std::filesystem::remove_all(m_Claims);
        m_Port = std::make_unique<SimHidPort>(amp, m_Clock);
        m_Connection = std::make_unique<CDeviceConnection>(m_Document.GetData(), *m_Port, m_Poster, *this,
                                                           m_Clock, m_Claims.string());
        g_MainView = this;
    }

    ~DialogTestView() override
    {
        m_Connection.reset();
        m_Port.reset();
        std::filesystem::remove_all(m_Claims);
        ResetDialogsState();
    }

    // Connects and waits until the device's settings have been read; false when that fails.
    bool ConnectAndRead()
    {
        m_Connection->OnUsbReconnect();
        return m_Connection->IsConnected() && PumpUntil([] { return g_ChangeStamp == 1; });
    }

    // Dispatches posted device messages and Qt events until done holds; false after ten seconds.
    bool PumpUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            if (!Pump())
                std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }

    // Dispatches what has been posted so far; false when there was nothing.
    bool Pump()
    {
        QCoreApplication::processEvents();
        const auto messages = m_Poster.Take();
        for (const auto& m : messages)
            m_Connection->HandleMessage(m);
        return !messages.empty();
    }

    // Waits until the amplifier has received a frame that matches, after those it had when the
    // test last called MarkFrames; that frame, or nothing after ten seconds.
    std::optional<SimFrame> WaitForFrame(const std::function<bool(const SimFrame&)>& matches)
    {
        std::optional<SimFrame> found;
        PumpUntil([&] { return (found = m_Watch.FirstMatch(matches)).has_value(); });
        return found;
    }
    // Frames received from now on are the ones FramesSinceMark and WaitForFrame look at.
    void MarkFrames() { m_Watch.Mark(); }
    std::vector<SimFrame> FramesSinceMark() const { return m_Watch.Since(); }

    // CViewServices
    CKVR6Doc* GetDocument() override { return &m_Document; }
    CDeviceConnection* Connection() override { return m_Connection.get(); }
    CFStatic* Graph() override { return graph; }
    CBitButton* AllBypassButton() override { return allBypass; }
    CXPButton* EqModeButton() override { return eqMode; }
    CEnTabCtrl* OutputFrame() override { return outputFrame; }
    CGradientProgressCtrl* Progress() override { return progress; }
    QWidget* Control(int id) override
    {
        for (QWidget* child : findChildren<QWidget*>())
            if (ControlId(child) == id)
                return child;
        return nullptr;
    }

    void ApplyLanguage() override { calls.push_back("ApplyLanguage"); }
    void ShowPresetName(const QString& name) override
    {
        calls.push_back("ShowPresetName");
        presetName = name;
    }
    void RefreshRoutingButtons() override { calls.push_back("RefreshRoutingButtons"); }
    void ShowPositionDelays() override { calls.push_back("ShowPositionDelays"); }
    void SelectListeningPosition(int position, int send) override
    {
        calls.push_back("SelectListeningPosition(" + std::to_string(position) + "," + std::to_string(send) +
                        ")");
    }
    void ResetGroupEq() override { calls.push_back("ResetGroupEq"); }
    void ResetGroupEqAfterModeChange() override { calls.push_back("ResetGroupEqAfterModeChange"); }
    void SetModelVariant(int flag) override
    {
        calls.push_back("SetModelVariant(" + std::to_string(flag) + ")");
    }
    void ShowLockedLayout(int show) override
    {
        calls.push_back("ShowLockedLayout(" + std::to_string(show) + ")");
    }
    // ConnectionView
    void ShowConnectFailure() override { calls.push_back("ShowConnectFailure"); }
    void RefreshAll() override { calls.push_back("RefreshAll"); }
    void ShowTransferPopup(int count, int /*flag*/) override { popupCount = count; }

    // How often a view operation was called.
    int Count(const std::string& call) const
    {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }

    SimulatedAmplifier amp;
    std::vector<std::string> calls;
    QString presetName;
    int popupCount = -1;
    // Controls of the view a test may provide (the real view has them).
    CFStatic* graph = nullptr;
    CBitButton* allBypass = nullptr;
    CXPButton* eqMode = nullptr;
    CEnTabCtrl* outputFrame = nullptr;
    CGradientProgressCtrl* progress = nullptr;

private:
    CKVR6Doc m_Document;
    ScaledClock m_Clock{kSpeed};
    RecordingPoster m_Poster;
    std::filesystem::path m_Claims;
    SimFrameWatch m_Watch{amp};
    std::unique_ptr<SimHidPort> m_Port;
    std::unique_ptr<CDeviceConnection> m_Connection;
};
