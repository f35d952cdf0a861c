// qad-ampsim --socket PATH [--silent] [--identity TEXT] [--restart-after STEP]
//
// The simulated amplifier as a program of its own, so the real program can be tried without
// hardware: it listens on a Unix-domain stream socket and treats each connection as the USB link,
// raw 65-byte reports in both directions. Connections are served one after another by the same
// amplifier, so its settings outlive a disconnect as a real device's do. Every frame received is
// printed, one line each, so a person can watch the traffic. With --restart-after STEP (a firmware
// step code, such as 179 for the DSP end) the amplifier restarts once it has answered that step:
// it hangs up the connection and is back at once, as a device that re-enumerates.

#include "SimulatedAmplifier.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
// The stop signals are blocked and read from this descriptor, which the loops wait on together with
// their socket. Taking them synchronously, rather than in a handler, means no signal can slip in
// between a check and the wait (and sanitizers that defer asynchronous signals cannot lose one).
int g_StopFd = -1;

struct Options
{
    std::string socketPath;
    bool silent = false;
    bool haveIdentity = false;
    std::string identity;
    int restartAfter = -1;
};

bool ParseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i)
    {
        const std::string_view arg = argv[i];
        if (arg == "--socket" && i + 1 < argc)
            options.socketPath = argv[++i];
        else if (arg == "--identity" && i + 1 < argc)
        {
            options.haveIdentity = true;
            options.identity = argv[++i];
        }
        else if (arg == "--silent")
            options.silent = true;
        else if (arg == "--restart-after" && i + 1 < argc)
        {
            char* end = nullptr;
            const long step = std::strtol(argv[++i], &end, 0);
            if (*end != '\0' || step < 0 || step > 255)
                return false;
            options.restartAfter = static_cast<int>(step);
        }
        else
            return false;
    }
    return !options.socketPath.empty();
}

bool InstallStopHandlers()
{
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    if (sigprocmask(SIG_BLOCK, &stops, nullptr) != 0)
        return false;
    g_StopFd = signalfd(-1, &stops, SFD_CLOEXEC | SFD_NONBLOCK);
    if (g_StopFd < 0)
        return false;
    std::signal(SIGPIPE, SIG_IGN); // a peer that vanished shows as a failed send instead
    return true;
}

int ListenOn(const std::string& path)
{
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof(address.sun_path))
    {
        std::fprintf(stderr, "qad-ampsim: socket path too long: %s\n", path.c_str());
        return -1;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);

    // A socket file left behind by an earlier run that did not end cleanly; anything else at that
    // path is not ours to remove.
    struct stat existing = {};
    if (lstat(path.c_str(), &existing) == 0 && S_ISSOCK(existing.st_mode))
        unlink(path.c_str());

    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 || listen(fd, 4) != 0)
    {
        std::fprintf(stderr, "qad-ampsim: cannot listen on %s: %s\n", path.c_str(), std::strerror(errno));
        close(fd);
        return -1;
    }
    return fd;
}

// Waits until `fd` is readable; false when a stop signal came first.
bool WaitReadable(int fd)
{
    pollfd fds[2] = {{fd, POLLIN, 0}, {g_StopFd, POLLIN, 0}};
    for (;;)
    {
        const int n = poll(fds, 2, -1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 || (fds[1].revents & POLLIN))
            return false;
        if (fds[0].revents != 0)
            return true;
    }
}

bool SendAll(int fd, const std::uint8_t* data, std::size_t size)
{
    while (size > 0)
    {
        const ssize_t n = send(fd, data, size, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

const char* KindName(std::uint8_t kind)
{
    switch (kind)
    {
    case simwire::kKindWrite:
        return "write";
    case simwire::kKindRequest:
        return "request";
    default:
        return "unknown";
    }
}

void PrintFrames(SimulatedAmplifier& amplifier, std::uint64_t& nextSequence)
{
    for (const SimRecordedFrame& f : amplifier.ReceivedFrames(nextSequence))
    {
        std::printf("#%llu %s (0x%02X) bank %u type %u channel %u code %u, %zu payload bytes\n",
                    static_cast<unsigned long long>(f.sequence), KindName(f.frame.kind), f.frame.kind,
                    f.frame.bank, f.frame.type, f.frame.channel, f.frame.code, f.frame.payload.size());
        nextSequence = f.sequence + 1;
    }
    std::fflush(stdout);
    // The program polls all the time; a long session must not pile up every poll it sent.
    amplifier.ClearReceivedFrames();
}

enum class ConnectionEnd
{
    Closed,
    Stop,
};

ConnectionEnd Serve(int fd, SimulatedAmplifier& amplifier, std::uint64_t& nextSequence)
{
    // Replies meant for an earlier connection are not this one's business.
    amplifier.DropPendingReports();
    const std::uint64_t plug = amplifier.PlugCount();
    HidReport report{};
    std::size_t have = 0;
    for (;;)
    {
        if (!WaitReadable(fd))
            return ConnectionEnd::Stop;
        const ssize_t n = read(fd, report.data() + have, report.size() - have);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return ConnectionEnd::Closed;
        have += static_cast<std::size_t>(n);
        if (have < report.size())
            continue;
        have = 0;

        amplifier.ReceiveReport(report);
        PrintFrames(amplifier, nextSequence);
        HidReport reply{};
        while (amplifier.TakeReport(reply, amplifier.PlugCount()) == SimulatedAmplifier::ReadResult::Report)
        {
            if (!SendAll(fd, reply.data(), reply.size()))
                return ConnectionEnd::Closed;
        }
        // A restart ends the connection once its last reply is out.
        if (amplifier.PlugCount() != plug)
            return ConnectionEnd::Closed;
    }
}
} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options))
    {
        std::fprintf(stderr,
                     "usage: qad-ampsim --socket PATH [--silent] [--identity TEXT] [--restart-after STEP]\n");
        return 2;
    }
    if (!InstallStopHandlers())
    {
        std::fprintf(stderr, "qad-ampsim: cannot install signal handlers\n");
        return 1;
    }

    SimulatedAmplifier amplifier;
    if (options.silent)
        amplifier.InjectFault(SimFault::Silent);
    if (options.haveIdentity)
        amplifier.SetIdentity(options.identity);
    if (options.restartAfter >= 0)
        amplifier.RestartAfter(4, static_cast<std::uint8_t>(options.restartAfter));

    const int listener = ListenOn(options.socketPath);
    if (listener < 0)
        return 1;
    std::printf("qad-ampsim: listening on %s\n", options.socketPath.c_str());
    std::fflush(stdout);

    std::uint64_t nextSequence = 0;
    ConnectionEnd end = ConnectionEnd::Closed;
    while (end != ConnectionEnd::Stop && WaitReadable(listener))
    {
        const int connection = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        end = Serve(connection, amplifier, nextSequence);
        close(connection);
    }

    close(listener);
    unlink(options.socketPath.c_str());
    std::printf("qad-ampsim: stopped\n");
    return 0;
}
