#pragma once

// The wire format as the amplifier sees it, written without the program's frame code so that a
// mistake there cannot hide behind the same mistake here. Frames in both directions share one
// layout:
//   A2 A2 A2 A3 | kind | device id | bank | type | channel | code | link | 0 | length (LE16) |
//   payload | check = XOR of kind .. last payload byte | AA

#include "SendData.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace simwire
{
constexpr std::uint8_t kPreamble = 0xA2;
constexpr std::size_t kPreambleBytes = 3;
constexpr std::uint8_t kStart = 0xA3;
constexpr std::uint8_t kEnd = 0xAA;
constexpr std::size_t kHeaderBytes = 10;   // kind .. length, after the start byte
constexpr std::size_t kFrameOverhead = 16; // preamble, start, header, check, end
constexpr std::size_t kCheckedFrom = 4;    // the check begins with the kind byte
constexpr std::size_t kPayloadOffset = 14;
constexpr std::size_t kMaxPayload = 1024; // more than any frame of the protocol carries

constexpr std::uint8_t kKindWrite = 0xB3;
constexpr std::uint8_t kKindRequest = 0xB4;
constexpr std::uint8_t kReplyAck = 100;
constexpr std::uint8_t kReplyReject = 101;
constexpr std::uint8_t kReplyData = 102;

constexpr std::uint8_t kDeviceId = 1;
constexpr std::uint8_t kBankDataCode = 0xAB;

constexpr std::uint8_t kTypeMic = 1;
constexpr std::uint8_t kTypeMusic = 2;
constexpr std::uint8_t kTypeOutput = 3;
constexpr std::uint8_t kTypeSystem = 4;
constexpr std::uint8_t kTypeEffect = 10;

constexpr std::uint8_t kMicChannel = 0;
constexpr std::uint8_t kMusicChannel = 2;

constexpr std::uint8_t kSysStatus = 3;
constexpr std::uint8_t kSysPosition = 64;
constexpr std::uint8_t kSysPreset = 134;
constexpr std::uint8_t kSysIdentity = 136;
constexpr std::uint8_t kSysFactoryReset = 137;
constexpr std::uint8_t kSysSettings = 144;
constexpr std::uint8_t kSysSpeakerTypes = 145;
constexpr std::uint8_t kSysSourceVolumes = 149;
constexpr std::uint8_t kSysLock = 151;
} // namespace simwire

// One frame's fields, either direction.
struct SimFrame
{
    std::uint8_t kind = 0;
    std::uint8_t deviceId = simwire::kDeviceId;
    std::uint8_t bank = 0;
    std::uint8_t type = 0;
    std::uint8_t channel = 0;
    std::uint8_t code = 0;
    std::uint8_t link = 0;
    std::vector<std::uint8_t> payload;

    bool operator==(const SimFrame&) const = default;
};

// The frame's bytes, preamble to end byte.
std::vector<std::uint8_t> EncodeSimFrame(const SimFrame& frame);

// XOR of the bytes given.
std::uint8_t SimCheck(std::span<const std::uint8_t> bytes);

// Cuts a byte stream into HID reports: report id 0, then 64 bytes each, the last padded with
// zeros.
std::vector<HidReport> CutIntoReports(std::span<const std::uint8_t> bytes);

// Collects frames from a byte stream that may be cut anywhere. A frame opens with three or more
// 0xA2 bytes and a 0xA3; every byte outside a frame is skipped.
class SimFrameAssembler
{
public:
    struct Result
    {
        bool intact = false; // end byte and check byte were right
        SimFrame frame;      // the fields as received, also for a damaged frame
    };

    // Every frame that completes within these bytes, in order.
    std::vector<Result> Feed(std::span<const std::uint8_t> bytes);
    // Drops a partly received frame.
    void Reset();
    bool InFrame() const { return m_InFrame; }

private:
    void Take(std::uint8_t byte, std::vector<Result>& out);
    Result Finish() const;

    bool m_InFrame = false;
    std::size_t m_Preambles = 0;
    std::size_t m_Expected = 0;       // bytes from the kind byte to the end byte, once the length is in
    std::vector<std::uint8_t> m_Body; // from the kind byte on
};
