#pragma once

#include "HidPort.h"

#include <atomic>
#include <mutex>

// A simulated amplifier in another process, or any test peer, over a Unix-domain stream socket
// carrying raw 65-byte reports in each direction. While a peer listens on the path, the port
// enumerates one amplifier whose device path is the socket path; the peer closing the
// connection is a removal. Neither the enumeration nor the open ever waits for the peer: a peer
// busy with another program counts as present, and opening it fails (no room for a connection) or
// leads to a link that hears nothing (a connection it has not taken yet).
//
// Threads: the transfer thread reads, writes, and (when the firmware update re-opens the device)
// closes and opens the connection while the user-interface thread's presence check enumerates.
// The connection's descriptor changes only under a lock that the enumeration holds while it looks
// at the descriptor, so the check never sees one half-closed or polls one that was reused.
class SocketPort : public HidPort
{
public:
    explicit SocketPort(std::string socketPath);
    ~SocketPort() override;

    std::vector<HidDeviceInfo> Enumerate() override;
    bool Open(const std::string& path) override;
    void Close() override;
    bool IsOpen() const override { return m_Socket.load() >= 0; }
    bool Write(const HidReport& report) override;
    ReadResult Read(HidReport& report, std::chrono::milliseconds timeout) override;

private:
    struct Attempt
    {
        int fd = -1;            // the connection, -1 when none was made
        bool listening = false; // a peer listens on the path (it may be too busy to connect)
    };
    Attempt Connect() const;

    std::string m_Path;
    mutable std::mutex m_SocketMutex; // held while the descriptor changes or the enumeration polls it
    std::atomic<int> m_Socket{-1};
    std::size_t m_Pending = 0; // bytes of a report already read
    HidReport m_Partial{};
};
