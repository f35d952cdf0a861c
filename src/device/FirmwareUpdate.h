#pragma once

// The firmware update: a DSP or hand-controller firmware file is loaded into an image, the device
// is opened in update mode, and each turn of the transfer thread runs one firmware transaction:
// the probe burst, then the step frames (START, INFO or PREPARE, DATA in 48-byte blocks, END),
// one frame per transaction with a reply wait per step. The replies go through the command layer
// as every reply does; its status update moves the dialog's progress and reports the end.

#include "KTVCommand.h"
#include "UsbLink.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

constexpr int FW_PROBE = 0xFF;
constexpr int FW_DSP_START = 0xB0;
constexpr int FW_DSP_INFO = 0xB1;
constexpr int FW_DSP_DATA = 0xB2;
constexpr int FW_DSP_END = 0xB3;
constexpr int FW_CTRL_START = 0xE0;
constexpr int FW_CTRL_PREPARE = 0xE1;
constexpr int FW_CTRL_DATA = 0xE2;
constexpr int FW_CTRL_END = 0xE3;

constexpr std::size_t kFirmwareBlockBytes = 48;
// Files of this size or more are DSP firmware whatever their name.
constexpr std::uintmax_t kDspFileThreshold = 262148;
// No firmware image is larger: the amplifier's memory holds a small fraction of it, and at 48
// bytes a frame a larger one would keep the update running for hours. A file whose image would
// be larger is refused before any of it is read.
constexpr std::uintmax_t kMaxFirmwareImageBytes = std::uintmax_t{16} << 20;

// What a firmware file of a given name and size holds: its kind, how many of its first bytes
// form the image, and the size the progress range is computed from.
struct FirmwareFilePlan
{
    enum class Kind
    {
        Dsp,
        Controller,
        Unknown,
    };
    Kind kind = Kind::Unknown;
    std::uintmax_t imageBytes = 0;
    std::uintmax_t rangeBytes = 0;
};

class CFirmwareUpdate
{
public:
    // messages: the boxes of the load ("Hex File error!", the controller warning, the kind
    // message). status: the texts of the dialog's status label.
    CFirmwareUpdate(CKTVCommand& command, CUsbLink& link, MessagePoster& view,
                    std::function<void(const std::string&)> messages,
                    std::function<void(const std::string&)> status);

    static bool IsDspFile(const std::string& fileName);
    static bool IsControllerFile(const std::string& fileName);

    static FirmwareFilePlan PlanFirmwareFile(const std::string& fileName, std::uintmax_t fileSize);
    // Reads what the plan of the file needs (only a regular file; nothing past the image) and
    // loads it with LoadFirmwareImage. Every failure shows its message and returns false.
    bool LoadFirmwareFile(const std::filesystem::path& path);
    // Loads a firmware file from its first bytes in memory: fileSize is the size of the whole
    // file, head holds at least the plan's image bytes. A refused file changes nothing.
    bool LoadFirmwareImage(const std::string& fileName, std::uintmax_t fileSize,
                           std::span<const std::uint8_t> head);
    // One firmware transaction (transfer thread, in update mode, without g_SendLock).
    bool UsbFirmwareTransaction();
    bool UsbWriteFirmwareReports();
    bool UsbReadFirmwareReply();
    void FirmwareStep();

    std::size_t DspImageSize() const { return m_DspImage.size(); }
    std::size_t ControllerImageSize() const { return m_ControllerImage.size(); }
    std::uint8_t Checksum() const { return m_Checksum; }
    static std::chrono::milliseconds ReplyWait(int stepCode);

private:
    enum class Step
    {
        Start,
        Info,
        Data,
        End,
        Finished,
    };

    void SendUpgradeProbe();
    void SendDspFirmwareStep();
    void SendControllerFirmwareStep();
    void Queue(int stepCode, const std::uint8_t* payload, std::size_t length, int sequence);
    void QueueDataBlock(int stepCode, std::deque<std::uint8_t>& image, int sequence);
    bool WriteProbe();
    void PostLinkError();
    void ShowStatus(const char* english, const char* chinese);

    CKTVCommand& m_Command;
    CUsbLink& m_Link;
    MessagePoster& m_View;
    std::function<void(const std::string&)> m_Messages;
    std::function<void(const std::string&)> m_Status;
    std::deque<std::uint8_t> m_DspImage;
    std::deque<std::uint8_t> m_ControllerImage;
    std::uint8_t m_Checksum = 0;
    std::uint8_t m_DspInfoByte = 0;
    bool m_ProbePending = false;
    Step m_DspStep = Step::Start;
    Step m_ControllerStep = Step::Start;
    DeviceClock::TimePoint m_TransactionStart{};
    HidReport m_OutReport{};
    HidReport m_InReport{};
};
