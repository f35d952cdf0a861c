#pragma once

#include "DataDefine.h"
#include "DeviceConnection.h"
#include "DeviceGlobals.h"
#include "HoldingClock.h"
#include "KTV_Data.h"
#include "RecordingPoster.h"
#include "SimHidPort.h"
#include "SimulatedAmplifier.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// What the connection asked of the main view.
class RecordingView : public ConnectionView
{
public:
    void ShowConnectFailure() override { ++connectFailures; }
    void ShowFirmwareMessage() override { ++firmwareMessages; }
    void SetConnectButtonBitmap(bool connected) override { buttonConnected = connected; }
    void ShowDisconnected() override { ++disconnects; }
    void ShowTransferPopup(int count, int flag) override
    {
        popupCount = count;
        popupFlag = flag;
        popupShown = true;
    }
    void HideTransferPopup() override { popupShown = false; }
    void RefreshAll() override { ++refreshes; }
    void OnPresetNamesChanged() override { ++nameRefreshes; }
    void ShowDeviceSource(int code) override { shownSource = code; }
    void ShowDeviceVolume(int volume) override { shownVolume = volume; }
    void SaveAllPresetsFile() override { ++allPresetsFiles; }
    void ShowMessageText(const std::string& text) override { messages.push_back(text); }
    void ShowUpdateSuccess() override { ++updateSuccesses; }

    int connectFailures = 0;
    int firmwareMessages = 0;
    bool buttonConnected = false;
    int disconnects = 0;
    int popupCount = -1;
    int popupFlag = -1;
    bool popupShown = false;
    int refreshes = 0;
    int nameRefreshes = 0;
    int shownSource = -1;
    int shownVolume = -1;
    int allPresetsFiles = 0;
    std::vector<std::string> messages;
    int updateSuccesses = 0;
};

// The real connection, link and transfer thread against the simulated amplifier. The clock runs
// a hundred times faster than real time, so the device's 2 s and 3 s time-outs take 20 and 30 ms
// and the 10 ms pacing of the turns 0.1 ms; messages posted to the view are dispatched on the
// test's thread, as the program's event loop does. A test can hold the transfer thread at a sleep
// (HoldingClock) to act while it is at a given point.
class ConnectionFixture : public ::testing::Test
{
protected:
    static constexpr int kSpeed = 100;

    void SetUp() override
    {
        ResetDeviceState();
        model = std::make_unique<CKTV_Data>();
        model->LoadPresetImage(g_CurrentPreset, 0);
        claims = std::filesystem::temp_directory_path() /
                 ("qad-claims-test-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(claims);
        port = std::make_unique<SimHidPort>(amp, clock);
        connection = std::make_unique<CDeviceConnection>(*model, *port, poster, view, clock, claims.string());
    }

    void TearDown() override
    {
        clock.Release();
        connection.reset();
        port.reset();
        model.reset();
        std::filesystem::remove_all(claims);
        ResetDeviceState();
    }

    // Dispatches posted messages until the condition holds; false after five real seconds.
    bool PumpUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            const auto messages = poster.Take();
            for (const auto& m : messages)
                connection->HandleMessage(m);
            if (messages.empty())
                std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }

    // Waits, dispatching nothing, until the transfer side has posted the message; false after
    // five real seconds.
    bool WaitForPost(int message)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!poster.Holds(message) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        return poster.Holds(message);
    }

    // Connects at start-up and waits until the device's settings have been read.
    void ConnectAndRead()
    {
        connection->OnUsbReconnect();
        ASSERT_TRUE(connection->IsConnected());
        ASSERT_TRUE(PumpUntil([] { return g_ChangeStamp == 1; })) << "the connection read never ended";
    }

    SimulatedAmplifier amp;
    HoldingClock clock{kSpeed};
    RecordingPoster poster;
    RecordingView view;
    std::filesystem::path claims;
    std::unique_ptr<CKTV_Data> model;
    std::unique_ptr<SimHidPort> port;
    std::unique_ptr<CDeviceConnection> connection;
};
