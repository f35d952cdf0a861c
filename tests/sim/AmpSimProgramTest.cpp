// The qad-ampsim program end to end: started as a child process on a socket in a fresh temporary
// folder, talked to over that socket in raw 65-byte reports, and stopped with a signal.

#include "SimFrame.h"
#include "SimTestBytes.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{
constexpr int kWaitMs = 10000; // generous: only a broken program takes this long

sockaddr_un AddressOf(const std::string& path)
{
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
    return address;
}

bool SendAll(int fd, const std::uint8_t* data, std::size_t size)
{
    while (size > 0)
    {
        const ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool ReadableWithin(int fd, int ms)
{
    pollfd p = {fd, POLLIN, 0};
    return poll(&p, 1, ms) == 1;
}

// One whole report, however the socket hands it over; false if none comes within `ms`.
bool ReceiveReport(int fd, HidReport& report, int ms = kWaitMs)
{
    std::size_t have = 0;
    while (have < report.size())
    {
        if (!ReadableWithin(fd, ms))
            return false;
        const ssize_t n = read(fd, report.data() + have, report.size() - have);
        if (n <= 0)
            return false;
        have += static_cast<std::size_t>(n);
    }
    return true;
}

bool SendFrame(int fd, const Bytes& frame)
{
    for (const HidReport& r : Reports(frame))
        if (!SendAll(fd, r.data(), r.size()))
            return false;
    return true;
}

// Reads reports until one reply frame is complete.
SimFrameAssembler::Result ReceiveFrame(int fd)
{
    SimFrameAssembler assembler;
    HidReport r{};
    while (ReceiveReport(fd, r))
    {
        const auto results = assembler.Feed(std::span(r).subspan(1));
        if (!results.empty())
            return results.front();
    }
    ADD_FAILURE() << "no reply frame";
    return {};
}

class AmpsimProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "ampsim-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_Dir = pattern;
        m_Socket = m_Dir + "/amp.sock";
    }

    void TearDown() override
    {
        for (int fd : m_Fds)
            close(fd);
        if (m_Pid > 0)
        {
            kill(m_Pid, SIGKILL);
            waitpid(m_Pid, nullptr, 0);
        }
        if (m_Out >= 0)
            close(m_Out);
        std::filesystem::remove_all(m_Dir);
    }

    // Starts the program and waits for it to say it listens.
    void Start(std::vector<std::string> extra = {})
    {
        int out[2];
        ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
        std::vector<std::string> args = {QAD_AMPSIM_PATH, "--socket", m_Socket};
        args.insert(args.end(), extra.begin(), extra.end());
        ASSERT_EQ(Spawn(args, out[1]), 0);
        close(out[1]);
        m_Out = out[0];
        const std::string first = ReadLine();
        ASSERT_NE(first.find("listening on " + m_Socket), std::string::npos) << first;
    }

    int Spawn(const std::vector<std::string>& args, int stdoutFd)
    {
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
        const int rc = posix_spawn(&m_Pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        return rc;
    }

    // The next line the program printed, without its newline; empty when none came.
    std::string ReadLine()
    {
        for (;;)
        {
            const std::size_t newline = m_Printed.find('\n');
            if (newline != std::string::npos)
            {
                std::string line = m_Printed.substr(0, newline);
                m_Printed.erase(0, newline + 1);
                return line;
            }
            char buffer[256];
            if (!ReadableWithin(m_Out, kWaitMs))
                return {};
            const ssize_t n = read(m_Out, buffer, sizeof(buffer));
            if (n <= 0)
                return {};
            m_Printed.append(buffer, static_cast<std::size_t>(n));
        }
    }

    int Connect()
    {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_un address = AddressOf(m_Socket);
        if (fd < 0 || connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0)
        {
            ADD_FAILURE() << "connect: " << std::strerror(errno);
            return -1;
        }
        m_Fds.push_back(fd);
        return fd;
    }

    void Disconnect(int fd)
    {
        close(fd);
        std::erase(m_Fds, fd);
    }

    // Sends the signal and returns the exit status, or -1 when the program did not exit normally.
    int Stop(int signal = SIGTERM)
    {
        kill(m_Pid, signal);
        int status = 0;
        waitpid(m_Pid, &status, 0);
        m_Pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    bool SocketFileExists() const
    {
        return std::filesystem::exists(std::filesystem::symlink_status(m_Socket));
    }

    std::string m_Dir;
    std::string m_Socket;
    pid_t m_Pid = -1;
    int m_Out = -1;
    std::string m_Printed;
    std::vector<int> m_Fds;
};
} // namespace

TEST_F(AmpsimProgram, AnswersAStatusPollAndStopsCleanly)
{
    Start();
    const int fd = Connect();
    ASSERT_GE(fd, 0);
    const HidReport poll = Reports(Request(0, 4, 3))[0];
    ASSERT_TRUE(SendAll(fd, poll.data(), poll.size()));

    HidReport reply{};
    ASSERT_TRUE(ReceiveReport(fd, reply));
    Bytes expected = {0x00, 0xA2, 0xA2, 0xA2, 0xA3, 0x66, 0x01, 0x00, 0x04, 0x03,
                      0x00, 0x00, 0x00, 0x03, 0x00, 0x3C, 0x01, 0x00, 0x5E, 0xAA};
    expected.resize(65, 0);
    EXPECT_EQ(Bytes(reply.begin(), reply.end()), expected);

    const std::string line = ReadLine();
    EXPECT_NE(line.find("request"), std::string::npos) << line;
    EXPECT_NE(line.find("type 4 channel 3 code 0"), std::string::npos) << line;

    EXPECT_EQ(Stop(), 0);
    EXPECT_FALSE(SocketFileExists());
    EXPECT_EQ(ReadLine(), "qad-ampsim: stopped");
}

TEST_F(AmpsimProgram, StopsOnSigintToo)
{
    Start();
    EXPECT_EQ(Stop(SIGINT), 0);
    EXPECT_FALSE(SocketFileExists());
}

TEST_F(AmpsimProgram, KeepsItsSettingsAcrossConnectionsAndProbes)
{
    Start();
    int fd = Connect();
    ASSERT_TRUE(SendFrame(fd, Write(0, 3, 0, 31, {0, 0, 60, 0, 0, 0, 0, 0}))); // mute CH1
    EXPECT_EQ(ReceiveFrame(fd).frame.kind, 100);
    Disconnect(fd);

    // A peer that only checks whether anyone listens.
    Disconnect(Connect());

    fd = Connect();
    ASSERT_TRUE(SendFrame(fd, Request(0, 3, 0)));
    const SimFrameAssembler::Result reply = ReceiveFrame(fd);
    EXPECT_TRUE(reply.intact);
    ASSERT_EQ(reply.frame.payload.size(), 296u);
    EXPECT_EQ(reply.frame.payload[248], 0) << "still muted";
}

TEST_F(AmpsimProgram, CopesWithReportsCutIntoChunks)
{
    Start();
    const int fd = Connect();
    // A 312-byte block write goes out as five reports in one send, the poll in 13-byte chunks.
    Bytes stream;
    for (const HidReport& r : Reports(Write(2, 3, 4, 0, Bytes(296, 0x42))))
        stream.insert(stream.end(), r.begin(), r.end());
    ASSERT_TRUE(SendAll(fd, stream.data(), stream.size()));
    EXPECT_EQ(ReceiveFrame(fd).frame.kind, 100);

    const HidReport poll = Reports(Request(2, 3, 4, 0xAB))[0];
    for (std::size_t at = 0; at < poll.size(); at += 13)
    {
        ASSERT_TRUE(SendAll(fd, poll.data() + at, std::min<std::size_t>(13, poll.size() - at)));
        usleep(2000);
    }
    const SimFrameAssembler::Result reply = ReceiveFrame(fd);
    EXPECT_EQ(reply.frame.bank, 2);
    EXPECT_EQ(reply.frame.code, 0xAB);
    EXPECT_EQ(reply.frame.payload, Bytes(296, 0x42));
}

TEST_F(AmpsimProgram, AnswersWithTheIdentityItWasGiven)
{
    Start({"--identity", "QAD-330-31EQ-V2.0"});
    const int fd = Connect();
    ASSERT_TRUE(SendFrame(fd, Request(0, 4, 136)));
    const std::string expected = "QAD-330-31EQ-V2.0";
    EXPECT_EQ(ReceiveFrame(fd).frame.payload, Bytes(expected.begin(), expected.end()));
}

TEST_F(AmpsimProgram, SilentAnswersNothingButShowsTheFrame)
{
    Start({"--silent"});
    const int fd = Connect();
    ASSERT_TRUE(SendFrame(fd, Request(0, 4, 3)));
    EXPECT_NE(ReadLine().find("type 4 channel 3"), std::string::npos);
    EXPECT_FALSE(ReadableWithin(fd, 300));
}

TEST_F(AmpsimProgram, ReplacesAStaleSocketFile)
{
    // A socket file whose listener is gone, as a killed run leaves it.
    const int stale = socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un address = AddressOf(m_Socket);
    ASSERT_EQ(bind(stale, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    close(stale);
    ASSERT_TRUE(SocketFileExists());

    Start();
    const int fd = Connect();
    ASSERT_TRUE(SendFrame(fd, Request(0, 4, 3)));
    EXPECT_TRUE(ReceiveFrame(fd).intact);
}

TEST_F(AmpsimProgram, RefusesToRunWithoutASocketPath)
{
    int out[2];
    ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
    ASSERT_EQ(Spawn({QAD_AMPSIM_PATH, "--silent"}, out[1]), 0);
    close(out[1]);
    close(out[0]);
    int status = 0;
    waitpid(m_Pid, &status, 0);
    m_Pid = -1;
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
}
