#include "DataDefine.h"
#include "DeviceConnection.h"
#include "DeviceGlobals.h"
#include "KTV_Data.h"
#include "RecordingPoster.h"
#include "SocketPort.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

using namespace LinkMessage;

namespace
{
class CountingView : public ConnectionView
{
public:
    void ShowConnectFailure() override { ++failures; }
    int failures = 0;
};

// The same connection read as against the in-process simulator, but through the socket port and
// the simulator running as the program a person would start (qad-ampsim), with real time-outs.
class SocketConnection : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitData();
        g_ChangeStamp = 0;
        g_StatusPollCount = 0;
        socket =
            (std::filesystem::temp_directory_path() / ("qad-amp-" + std::to_string(::getpid()) + ".sock"))
                .string();
        claims = std::filesystem::temp_directory_path() / ("qad-socket-claims-" + std::to_string(::getpid()));
        std::filesystem::remove(socket);
        const std::string path = QAD_AMPSIM_PATH;
        std::vector<std::string> args = {path, "--socket", socket};
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        ASSERT_EQ(posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        SocketPort probe(socket);
        while (probe.Enumerate().empty() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_FALSE(probe.Enumerate().empty()) << "qad-ampsim did not come up";
    }
    void TearDown() override
    {
        Stop();
        std::filesystem::remove_all(claims);
        g_ChangeStamp = 0;
    }
    void Stop()
    {
        if (child > 0)
        {
            ::kill(child, SIGTERM);
            int status = 0;
            ::waitpid(child, &status, 0);
            child = -1;
        }
    }

    bool PumpUntil(CDeviceConnection& connection, const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            for (const auto& m : poster.Take())
                connection.HandleMessage(m.message, m.wParam, m.lParam);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    std::string socket;
    std::filesystem::path claims;
    pid_t child = -1;
    RecordingPoster poster;
    CountingView view;
};
} // namespace

TEST_F(SocketConnection, ConnectsReadsAndSeesThePeerGo)
{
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
