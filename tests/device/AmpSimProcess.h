#pragma once

// qad-ampsim, the simulated amplifier as the program a person would start, run by a test as a
// child process on a socket of the test's own. Start waits until it listens; Stop (and the
// destructor) ends it with SIGTERM and reaps it. Signal may be called from another thread: it
// only sends SIGTERM, so a connect that waits on the amplifier returns.
// The test program defines QAD_AMPSIM_PATH, the path of the built qad-ampsim.

#include "SocketPort.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

class AmpSimProcess
{
public:
    AmpSimProcess() = default;
    ~AmpSimProcess() { Stop(); }
    AmpSimProcess(const AmpSimProcess&) = delete;
    AmpSimProcess& operator=(const AmpSimProcess&) = delete;

    // Starts it on socket with these options; false when it does not listen within 10 s.
    bool Start(const std::string& socket, const std::vector<std::string>& options = {})
    {
        std::vector<std::string> args = {QAD_AMPSIM_PATH, "--socket", socket};
        args.insert(args.end(), options.begin(), options.end());
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Neither of its outputs is the test's: a test that dies (a sanitizer's halt) leaves no child
        // holding the test runner's pipes open.
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        const int spawned = posix_spawn(&m_Child, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0)
        {
            m_Child = -1;
            return false;
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        SocketPort probe(socket);
        while (probe.Enumerate().empty() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return !probe.Enumerate().empty();
    }

    void Signal() const
    {
        if (m_Child > 0)
            ::kill(m_Child, SIGTERM);
    }

    void Stop()
    {
        if (m_Child <= 0)
            return;
        Signal();
        int status = 0;
        ::waitpid(m_Child, &status, 0);
        m_Child = -1;
    }

private:
    pid_t m_Child = -1;
};
