#pragma once

// Byte helpers for the simulator's tests, written out longhand so that the frames the tests send
// do not depend on the simulator's own builder.

#include "SendData.h"
#include "SimFrame.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

inline Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A command frame from the program: A2 A2 A2 A3, header, payload, XOR check, AA.
inline Bytes Command(std::uint8_t kind, std::uint8_t bank, std::uint8_t type, std::uint8_t channel,
                     std::uint8_t code, const Bytes& payload)
{
    const std::size_t n = payload.size();
    Bytes f(n + 16, 0);
    const std::uint8_t header[14] = {0xA2,
                                     0xA2,
                                     0xA2,
                                     0xA3,
                                     kind,
                                     0x01,
                                     bank,
                                     type,
                                     channel,
                                     code,
                                     0x00,
                                     0x00,
                                     static_cast<std::uint8_t>(n % 256),
                                     static_cast<std::uint8_t>(n / 256)};
    for (std::size_t i = 0; i < 14; ++i)
        f[i] = header[i];
    for (std::size_t i = 0; i < n; ++i)
        f[14 + i] = payload[i];
    std::uint8_t check = 0;
    for (std::size_t i = 4; i < 14 + n; ++i)
        check ^= f[i];
    f[14 + n] = check;
    f[15 + n] = 0xAA;
    return f;
}

inline Bytes Write(std::uint8_t bank, std::uint8_t type, std::uint8_t channel, std::uint8_t code,
                   const Bytes& payload)
{
    return Command(0xB3, bank, type, channel, code, payload);
}

inline Bytes Request(std::uint8_t bank, std::uint8_t type, std::uint8_t channel, std::uint8_t code = 0)
{
    return Command(0xB4, bank, type, channel, code, Bytes(8, 0));
}

// The program's way of cutting a frame: report id 0, 64 bytes per report, zero padded.
inline std::vector<HidReport> Reports(const Bytes& bytes)
{
    std::vector<HidReport> reports;
    for (std::size_t at = 0; at < bytes.size(); at += 64)
    {
        HidReport r{};
        for (std::size_t i = 0; i < 64 && at + i < bytes.size(); ++i)
            r[1 + i] = bytes[at + i];
        reports.push_back(r);
    }
    return reports;
}

// Report bytes 1..64 of each report, one after another.
inline Bytes Stream(const std::vector<HidReport>& reports)
{
    Bytes out;
    for (const HidReport& r : reports)
        out.insert(out.end(), r.begin() + 1, r.end());
    return out;
}
