#include "SocketPort.h"

#include "DeviceGlobals.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

SocketPort::SocketPort(std::string socketPath) : m_Path(std::move(socketPath)) {}

SocketPort::~SocketPort()
{
    Close();
}

int SocketPort::Connect() const
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (m_Path.size() >= sizeof address.sun_path)
        return -1;
    std::memcpy(address.sun_path, m_Path.c_str(), m_Path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    {
        ::close(fd);
        return -1;
    }
    return fd;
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
    const int probe = Connect();
    if (probe < 0)
        return {};
    ::close(probe);
    return {amplifier};
}

bool SocketPort::Open(const std::string& path)
{
    if (path != m_Path)
        return false;
    Close();
    const int fd = Connect();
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
