#include "SocketPort.h"

#include "DeviceGlobals.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

SocketPort::SocketPort(std::string socketPath) : m_Path(std::move(socketPath)) {}

SocketPort::~SocketPort()
{
    Close();
}

SocketPort::Attempt SocketPort::Connect() const
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (m_Path.size() >= sizeof address.sun_path)
        return {};
    std::memcpy(address.sun_path, m_Path.c_str(), m_Path.size() + 1);
    // The connect never waits: a peer that serves another program leaves further connections
    // queued, and once its queue is full a blocking connect would hold the window's thread until
    // that program lets go.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return {};
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    {
        const bool busy = errno == EAGAIN || errno == EINPROGRESS;
        ::close(fd);
        return {-1, busy};
    }
    // Reads and writes of the open connection wait as the port's time-outs say.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return {fd, true};
}

std::vector<HidDeviceInfo> SocketPort::Enumerate()
{
    const HidDeviceInfo amplifier{m_Path, g_HidVendorId, g_HidProductId, g_HidVersion};
    {
        std::lock_guard lock(m_SocketMutex);
        const int fd = m_Socket.load();
        if (fd >= 0)
        {
            // The open connection stands for the device until the peer closes it.
            pollfd p{fd, POLLIN, 0};
            const bool hungUp = ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR)) != 0;
            return hungUp ? std::vector<HidDeviceInfo>{} : std::vector<HidDeviceInfo>{amplifier};
        }
    }
    const Attempt probe = Connect();
    if (probe.fd >= 0)
        ::close(probe.fd);
    // A peer too busy to take the probe is there all the same.
    return probe.listening ? std::vector<HidDeviceInfo>{amplifier} : std::vector<HidDeviceInfo>{};
}

bool SocketPort::Open(const std::string& path)
{
    if (path != m_Path)
        return false;
    Close();
    const int fd = Connect().fd;
    std::lock_guard lock(m_SocketMutex);
    m_Socket = fd;
    m_Pending = 0;
    return fd >= 0;
}

void SocketPort::Close()
{
    std::lock_guard lock(m_SocketMutex);
    const int fd = m_Socket.exchange(-1);
    if (fd >= 0)
        ::close(fd);
    m_Pending = 0;
}

bool SocketPort::Write(const HidReport& report)
{
    // Reads and writes run on the thread that opens and closes the connection.
    const int fd = m_Socket.load();
    std::size_t sent = 0;
    while (fd >= 0 && sent < report.size())
    {
        const ssize_t n = ::send(fd, report.data() + sent, report.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        sent += static_cast<std::size_t>(n);
    }
    return sent == report.size();
}

HidPort::ReadResult SocketPort::Read(HidReport& report, std::chrono::milliseconds timeout)
{
    const int fd = m_Socket.load();
    if (fd < 0)
        return ReadResult::Error;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (m_Pending < m_Partial.size())
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(std::max<long long>(left.count(), 0)));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready == 0)
            return ReadResult::Timeout;
        const ssize_t n = ::recv(fd, m_Partial.data() + m_Pending, m_Partial.size() - m_Pending, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return ReadResult::Error;
        m_Pending += static_cast<std::size_t>(n);
    }
    report = m_Partial;
    m_Pending = 0;
    return ReadResult::Report;
}
