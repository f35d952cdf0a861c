#pragma once

// One frame on its way to the device, from the builder that makes it until the device
// acknowledges or answers it: the frame bytes, how far they have been cut into HID reports, and
// the marks the reply side needs for progress and for ending a batch.

#include <array>
#include <cstdint>
#include <vector>

// The 65-byte unit of the USB link: report id 0, then 64 frame bytes, the last report of a frame
// padded with zeros.
constexpr std::size_t kHidReportBytes = 65;
constexpr std::size_t kHidPayloadBytes = 64;
using HidReport = std::array<std::uint8_t, kHidReportBytes>;

class CSendData
{
public:
    CSendData() = default;
    CSendData(const CSendData&) = delete;
    CSendData& operator=(const CSendData&) = delete;

    void SetData(std::vector<std::uint8_t> frame) { m_Frame = std::move(frame); }
    const std::vector<std::uint8_t>& GetData() const { return m_Frame; }
    int GetLength() const { return static_cast<int>(m_Frame.size()); }

    void SetTicks(int ticks) { m_Ticks = ticks; }
    int GetTicks() const { return m_Ticks; }
    void SetSequence(int sequence) { m_Sequence = sequence; }
    int GetSequence() const { return m_Sequence; }
    void SetEndOfUpload(int flag) { m_EndOfUpload = flag; }
    void SetEndOfDownload(int flag) { m_EndOfDownload = flag; }
    // The end marks count only once every byte of the frame has gone into reports.
    int GetEndOfUpload() const { return AllWritten() ? m_EndOfUpload : 0; }
    int GetEndOfDownload() const { return AllWritten() ? m_EndOfDownload : 0; }
    void SetDoneOnReply(int flag) { m_DoneOnReply = flag; }
    int GetDoneOnReply() const { return m_DoneOnReply; }
    void SetCommand(int stepCode) { m_StepCode = stepCode; }
    int GetCommand() const { return m_StepCode; }

    // Fills the report with the next 64 frame bytes (zero padded) and returns true; false, with
    // the report untouched, once the whole frame has been taken.
    bool GetNextHidReport(HidReport& report);
    // The whole frame is written again from its first byte (after a rejection).
    void ResetReadOffset() { m_ReadOffset = 0; }
    int GetReadOffset() const { return static_cast<int>(m_ReadOffset); }

private:
    bool AllWritten() const { return m_ReadOffset == m_Frame.size(); }

    std::vector<std::uint8_t> m_Frame;
    int m_Ticks = 0;
    int m_Sequence = 0;
    int m_EndOfUpload = 0;
    int m_EndOfDownload = 0;
    std::size_t m_ReadOffset = 0;
    int m_StepCode = 0;
    int m_DoneOnReply = 0;
};
