#pragma once

#include "HidPort.h"

// A simulated amplifier in another process, or any test peer, over a Unix-domain stream socket
// carrying raw 65-byte reports in each direction. While a peer listens on the path, the port
// enumerates one amplifier whose device path is the socket path; the peer closing the
// connection is a removal.
class SocketPort : public HidPort
{
public:
    explicit SocketPort(std::string socketPath);
    ~SocketPort() override;

    std::vector<HidDeviceInfo> Enumerate() override;
    bool Open(const std::string& path) override;
    void Close() override;
    bool IsOpen() const override { return m_Socket >= 0; }
    bool Write(const HidReport& report) override;
    ReadResult Read(HidReport& report, std::chrono::milliseconds timeout) override;

private:
    int Connect() const;

    std::string m_Path;
    int m_Socket = -1;
    std::size_t m_Pending = 0; // bytes of a report already read
    HidReport m_Partial{};
};
