/*
 * Builds, splits and reassembles the simulator's wire frames. EncodeSimFrame lays out preambles, a
 * start byte, the header, a little-endian payload length, the payload, an XOR check and an end
 * byte, and CutIntoReports slices those bytes into HID reports. SimFrameAssembler takes received
 * bytes one at a time and keeps its state between Feed calls, so a frame may arrive split over
 * many calls.
 */
#include "SimFrame.h"

#include <algorithm>

using namespace simwire;

std::uint8_t SimCheck(std::span<const std::uint8_t> bytes)
{
    std::uint8_t check = 0;
    for (std::uint8_t b : bytes)
        check = static_cast<std::uint8_t>(check ^ b);
    return check;
}

std::vector<std::uint8_t> EncodeSimFrame(const SimFrame& frame)
{
    const std::size_t n = frame.payload.size();
    // After link comes a zero byte, then the payload length low byte first; the assembler reads
    // these back as body bytes 8 and 9.
    const std::uint8_t header[kPayloadOffset] = {kPreamble,
                                                 kPreamble,
                                                 kPreamble,
                                                 kStart,
                                                 frame.kind,
                                                 frame.deviceId,
                                                 frame.bank,
                                                 frame.type,
                                                 frame.channel,
                                                 frame.code,
                                                 frame.link,
                                                 0,
                                                 static_cast<std::uint8_t>(n & 0xFF),
                                                 static_cast<std::uint8_t>(n >> 8)};
    std::vector<std::uint8_t> bytes(n + kFrameOverhead);
    std::copy(std::begin(header), std::end(header), bytes.begin());
    std::copy(frame.payload.begin(), frame.payload.end(), bytes.begin() + kPayloadOffset);
    const std::size_t check = kPayloadOffset + n;
    // The check covers the bytes from kCheckedFrom to the end of the payload and is stored just
    // before the end byte.
    bytes[check] = SimCheck(std::span(bytes).subspan(kCheckedFrom, check - kCheckedFrom));
    bytes[check + 1] = kEnd;
    return bytes;
}

std::vector<HidReport> CutIntoReports(std::span<const std::uint8_t> bytes)
{
    std::vector<HidReport> reports;
    for (std::size_t at = 0; at < bytes.size(); at += kHidPayloadBytes)
    {
        HidReport report{};
        const std::size_t take = std::min(kHidPayloadBytes, bytes.size() - at);
        // Byte 0 of each report stays zero and data starts at byte 1. The last report is
        // zero-padded past the frame's end.
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(at), take, report.begin() + 1);
        reports.push_back(report);
    }
    return reports;
}

std::vector<SimFrameAssembler::Result> SimFrameAssembler::Feed(std::span<const std::uint8_t> bytes)
{
    std::vector<Result> out;
    for (std::uint8_t b : bytes)
        Take(b, out);
    return out;
}

void SimFrameAssembler::Reset()
{
    m_InFrame = false;
    m_Preambles = 0;
    m_Expected = 0;
    m_Body.clear();
}

void SimFrameAssembler::Take(std::uint8_t byte, std::vector<Result>& out)
{
    if (!m_InFrame)
    {
        if (byte == kPreamble)
        {
            ++m_Preambles;
            return;
        }
        // A start byte opens a frame only after enough preambles in a row. Any other byte,
        // including a start that comes too early, clears the count.
        const bool opens = byte == kStart && m_Preambles >= kPreambleBytes;
        m_Preambles = 0;
        if (opens)
            m_InFrame = true;
        return;
    }

    m_Body.push_back(byte);
    if (m_Body.size() == kHeaderBytes)
    {
        // Once the header is complete, the length in body bytes 8 and 9 fixes the frame's total:
        // header, payload, check byte and end byte.
        const std::size_t n =
            static_cast<std::size_t>(m_Body[8]) | (static_cast<std::size_t>(m_Body[9]) << 8);
        if (n > kMaxPayload)
        {
            // No such frame exists: whatever opened it was noise, so look for the next start.
            Result damaged = Finish();
            // Finish must run before Reset because it reads m_Body. With m_Expected still 0, it
            // returns only the header fields.
            Reset();
            out.push_back(std::move(damaged));
            return;
        }
        m_Expected = kHeaderBytes + n + 2;
    }
    if (m_Expected != 0 && m_Body.size() == m_Expected)
    {
        out.push_back(Finish());
        Reset();
    }
}

SimFrameAssembler::Result SimFrameAssembler::Finish() const
{
    Result r;
    r.frame.kind = m_Body[0];
    r.frame.deviceId = m_Body[1];
    r.frame.bank = m_Body[2];
    r.frame.type = m_Body[3];
    r.frame.channel = m_Body[4];
    r.frame.code = m_Body[5];
    r.frame.link = m_Body[6];
    if (m_Expected == 0)
        return r; // cut short at an impossible length
    const auto payloadBegin = m_Body.begin() + kHeaderBytes;
    const auto payloadEnd = m_Body.end() - 2;
    r.frame.payload.assign(payloadBegin, payloadEnd);
    // The check is recomputed over everything before the check byte. The frame counts as intact
    // only if the check matches and the last byte is the end marker.
    const std::uint8_t check = SimCheck(std::span(m_Body.data(), m_Body.size() - 2));
    r.intact = m_Body[m_Body.size() - 2] == check && m_Body.back() == kEnd;
    return r;
}
