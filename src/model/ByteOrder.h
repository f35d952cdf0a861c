#pragma once

#include <cstddef>
#include <cstdint>

// The device and the preset files are little-endian whatever the host is; every multi-byte field
// of the parameter image is read and written through these helpers, never through a cast.

using Word = std::uint8_t[2];

inline std::uint16_t ReadWord(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

inline void WriteWord(std::uint8_t* p, std::uint16_t value)
{
    p[0] = static_cast<std::uint8_t>(value & 0xFF);
    p[1] = static_cast<std::uint8_t>(value >> 8);
}

inline std::int16_t ReadSignedWord(const std::uint8_t* p)
{
    return static_cast<std::int16_t>(ReadWord(p));
}

inline void WriteSignedWord(std::uint8_t* p, std::int16_t value)
{
    WriteWord(p, static_cast<std::uint16_t>(value));
}

inline std::uint32_t ReadDword(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

inline void WriteDword(std::uint8_t* p, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF);
}
