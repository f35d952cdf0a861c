#pragma once

#include "HidPort.h"

#include <atomic>
#include <mutex>

// A simulated amplifier in another process, or any test peer, over a Unix-domain stream socket
// carrying raw 65-byte reports in each direction. While a peer listens on the path, the port
// enumerates one amplifier whose device path is the socket path; the peer closing the
// connection is a removal.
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
    int Connect() const;

    std::string m_Path;
    mutable std::mutex m_SocketMutex; // held while the descriptor changes or the enumeration polls it
    std::atomic<int> m_Socket{-1};
    std::size_t m_Pending = 0; // bytes of a report already read
    HidReport m_Partial{};
};
