#include "AmpSimProcess.h"
#include "DataDefine.h"
#include "DeviceConnection.h"
#include "DeviceGlobals.h"
#include "KTV_Data.h"
#include "RecordingPoster.h"
#include "SocketPort.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <unistd.h>

using namespace LinkMessage;

namespace
{
class CountingView : public ConnectionView
{
public:
    void ShowConnectFailure() override { ++failures; }
    void ShowUpdateSuccess() override { ++updateSuccesses; }
    int failures = 0;
    int updateSuccesses = 0;
};

std::vector<std::uint8_t> Image(std::size_t n)
{
    std::vector<std::uint8_t> b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return b;
}

// The same connection read as against the in-process simulator, but through the socket port and
// the simulator running as the program a person would start (qad-ampsim), with real time-outs.
class SocketConnection : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetDeviceState();
        socket =
            (std::filesystem::temp_directory_path() / ("qad-amp-" + std::to_string(::getpid()) + ".sock"))
                .string();
        claims = std::filesystem::temp_directory_path() / ("qad-socket-claims-" + std::to_string(::getpid()));
        firmware =
            std::filesystem::temp_directory_path() / ("qad-socket-fw-" + std::to_string(::getpid()) + ".dsp");
        std::filesystem::remove(socket);
    }

    // Starts qad-ampsim with these options and waits until it listens.
    void StartAmpSim(const std::vector<std::string>& options = {})
    {
        ASSERT_TRUE(ampsim.Start(socket, options)) << "qad-ampsim did not come up";
    }
    void TearDown() override
    {
        Stop();
        std::filesystem::remove_all(claims);
        std::filesystem::remove(firmware);
        ResetDeviceState();
    }

    // Loads a DSP image and opens the device in update mode, as the firmware dialog does.
    void StartUpdate(CDeviceConnection& connection, std::size_t bytes)
    {
        const std::vector<std::uint8_t> image = Image(bytes);
        std::ofstream(firmware, std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
        ASSERT_TRUE(connection.LoadFirmwareFile(firmware));
        connection.DisconnectForUpdate();
        ASSERT_TRUE(connection.ConnectForFirmwareUpdate());
    }
    void Stop() { ampsim.Stop(); }

    bool PumpUntil(CDeviceConnection& connection, const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            for (const auto& m : poster.Take())
                connection.HandleMessage(m);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    std::string socket;
    std::filesystem::path claims;
    std::filesystem::path firmware;
    AmpSimProcess ampsim;
    RecordingPoster poster;
    CountingView view;
};
} // namespace

TEST_F(SocketConnection, ConnectsReadsAndSeesThePeerGo)
{
    StartAmpSim();
    CKTV_Data model;
    SocketPort port(socket);
    CDeviceConnection connection(model, port, poster, view, SystemClock(), claims.string());
    connection.OnUsbReconnect();
    ASSERT_TRUE(connection.IsConnected());
    ASSERT_TRUE(PumpUntil(connection, [] { return g_ChangeStamp == 1; }))
        << "the connection read never ended";
    EXPECT_EQ(std::string(reinterpret_cast<char*>(g_DeviceModel), 17), "QAD-330-31EQ-V3.0");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(g_PresetBanks[2].name), 8), "Preset 3");

    // An edit goes out over the socket and the peer keeps answering the polls.
    model.GetOutData(0)->SetGain(20);
    ASSERT_TRUE(PumpUntil(connection, [&] { return model.GetOutData(0)->GetBasicStamp() == 0; }));

    // The peer closing the connection is a removal.
    connection.CheckDevicePresence();
    Stop();
    ASSERT_TRUE(PumpUntil(connection,
                          [&]
                          {
                              connection.CheckDevicePresence();
                              return !connection.IsConnected();
                          }));
    EXPECT_EQ(view.failures, 1);
}

// The transfer thread closes and re-opens the connection after the start step while the
// presence check, on this thread as on the program's, looks at the same port again and again.
// Under ThreadSanitizer this is the test of the port's sharing between the two threads.
TEST_F(SocketConnection, AFirmwareUpdateWithThePresenceCheckTicking)
{
    StartAmpSim();
    CKTV_Data model;
    SocketPort port(socket);
    ScaledClock clock(10); // the probe's 3 s and the start's 3 s pause in a tenth
    CDeviceConnection connection(model, port, poster, view, clock, claims.string());
    StartUpdate(connection, 200);
    ASSERT_TRUE(PumpUntil(connection,
                          [&]
                          {
                              connection.CheckDevicePresence();
                              return view.updateSuccesses > 0 || !connection.IsConnected();
                          }));
    EXPECT_EQ(view.updateSuccesses, 1);
    EXPECT_EQ(view.failures, 0);
    EXPECT_EQ(g_FirmwareProgress, (200 + 47) / 48 + 3);
    EXPECT_FALSE(connection.IsConnected());
}

// The amplifier restarts as soon as it has answered the end step: the connection hangs up and the
// device is back at once. The update ended well, and the device stays disconnected until the user
// connects again.
TEST_F(SocketConnection, TheDeviceThatRestartsAfterItsUpdateStaysDisconnected)
{
    StartAmpSim({"--restart-after", "179"});
    CKTV_Data model;
    SocketPort port(socket);
    ScaledClock clock(10);
    CDeviceConnection connection(model, port, poster, view, clock, claims.string());
    connection.OnUsbReconnect(); // start-up: the device is read
    ASSERT_TRUE(PumpUntil(connection, [] { return g_ChangeStamp == 1; }));
    StartUpdate(connection, 100);
    // The end's reply is in, and the connection has hung up: the presence check sees no device
    // before the view has handled the end.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!poster.Holds(UM_UPGRADE_STATUS) && std::chrono::steady_clock::now() < deadline)
    {
        connection.CheckDevicePresence();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(poster.Holds(UM_UPGRADE_STATUS));
    while (!port.Enumerate().empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(port.Enumerate().empty()) << "the connection hung up";
    connection.CheckDevicePresence();
    EXPECT_EQ(view.failures, 0) << "the restart after the end is no failure";

    ASSERT_TRUE(PumpUntil(connection, [&] { return view.updateSuccesses > 0; }));
    EXPECT_FALSE(connection.IsConnected());
    ASSERT_FALSE(port.Enumerate().empty()) << "the amplifier is back";
    for (int tick = 0; tick < 3; ++tick)
    {
        connection.CheckDevicePresence();
        EXPECT_FALSE(connection.IsConnected()) << "tick " << tick << ": the updated device is no arrival";
    }
    EXPECT_EQ(view.updateSuccesses, 1);
    EXPECT_EQ(view.failures, 0);
}
