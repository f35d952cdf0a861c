/*
 * Turns a firmware file into an image and feeds it to the device one frame per transaction.
 * LoadFirmwareFile reads only the bytes that PlanFirmwareFile says form the image.
 * LoadFirmwareImage checks those bytes before it resets the step state, the checksum and the
 * progress range. On each transfer-thread turn, UsbFirmwareTransaction writes the head of the
 * command queue, refilling the queue through FirmwareStep when it is empty, and then waits for the
 * reply as long as ReplyWait allows for that step. The probe goes first, then the controller image
 * if one is loaded, else the DSP image, each walked through its Step machine.
 */
#include "FirmwareUpdate.h"

#include "DataDefine.h"
#include "DeviceGlobals.h"
#include "FileAccess.h"
#include "FrameBuilder.h"

using namespace LinkMessage;
using namespace std::chrono_literals;

namespace
{
// These two sizes apply only to files of kDspFileThreshold bytes or more; a file of 300,000 bytes
// gives an image of 37,848 bytes and a progress range computed from 103,387.
constexpr std::uintmax_t kDspTrailerBytes = 262152;
constexpr std::uintmax_t kDspRangeOffset = 196613;
// WriteProbe keeps writing its burst this long, counted from the start of the transaction.
constexpr auto kProbeDuration = 1000ms;
constexpr auto kTransactionLimit = 10000ms;
constexpr std::size_t kStartPayloadBytes = 16;
constexpr std::size_t kProbePayloadBytes = 48;

// 0x12 XOR every byte from index 4 on.
std::uint8_t ImageChecksum(std::span<const std::uint8_t> image)
{
    // An image of four bytes or fewer yields 0x12 itself; with bytes 0x01 and 0x02 after the first
    // four, the result is 0x12 ^ 0x01 ^ 0x02 = 0x11.
    std::uint8_t sum = 0x12;
    for (std::size_t i = 4; i < image.size(); ++i)
        sum ^= image[i];
    return sum;
}

std::string Extension(const std::string& fileName)
{
    // Only the last path component is searched, so a dot in a folder name is ignored: "a.b.dsp"
    // gives "dsp", and a name with no dot gives an empty text; the compares against it are
    // case-sensitive.
    const std::string name = std::filesystem::path(fileName).filename().string();
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}
} // namespace

CFirmwareUpdate::CFirmwareUpdate(CKTVCommand& command, CUsbLink& link, MessagePoster& view,
                                 std::function<void(const std::string&)> messages,
                                 std::function<void(const std::string&)> status)
    : m_Command(command), m_Link(link), m_View(view), m_Messages(std::move(messages)),
      m_Status(std::move(status))
{
}

bool CFirmwareUpdate::IsDspFile(const std::string& fileName)
{
    return Extension(fileName) == "dsp";
}

bool CFirmwareUpdate::IsControllerFile(const std::string& fileName)
{
    return Extension(fileName) == "contr";
}

std::chrono::milliseconds CFirmwareUpdate::ReplyWait(int stepCode)
{
    switch (stepCode)
    {
    case FW_DSP_START:
        return 3000ms;
    case FW_DSP_INFO:
        return 8000ms;
    case FW_DSP_DATA:
    case FW_DSP_END:
        return 2000ms;
    case FW_CTRL_START:
    case FW_CTRL_PREPARE:
        return 30000ms;
    case FW_CTRL_DATA:
        return 10000ms;
    case FW_CTRL_END:
        return 8000ms;
    default:
        // Every other code gets two seconds, the probe's included.
        return 2000ms;
    }
}

// ---- Loading -------------------------------------------------------------------------------------

FirmwareFilePlan CFirmwareUpdate::PlanFirmwareFile(const std::string& fileName, std::uintmax_t fileSize)
{
    FirmwareFilePlan plan;
    // Size decides before the name, so a large file counts as DSP even if it is named .contr.
    if (fileSize >= kDspFileThreshold)
    {
        // The last 262,152 bytes of a large file are not part of the image.
        plan.kind = FirmwareFilePlan::Kind::Dsp;
        // A file from the threshold up to the trailer size (262,148 to 262,152 bytes) leaves an
        // image of 0 bytes, which LoadFirmwareImage refuses.
        plan.imageBytes = fileSize > kDspTrailerBytes ? fileSize - kDspTrailerBytes : 0;
        plan.rangeBytes = fileSize - kDspRangeOffset;
    }
    else if (IsDspFile(fileName) || IsControllerFile(fileName))
    {
        plan.kind = IsDspFile(fileName) ? FirmwareFilePlan::Kind::Dsp : FirmwareFilePlan::Kind::Controller;
        plan.imageBytes = fileSize;
        plan.rangeBytes = fileSize;
    }
    // A file that is neither large nor named .dsp or .contr keeps Kind::Unknown with both sizes
    // zero.
    return plan;
}

bool CFirmwareUpdate::LoadFirmwareFile(const std::filesystem::path& path)
{
    // A folder, a named pipe or a device under the name cannot be read as a file: it is refused
    // as a file that cannot be opened, before anything could wait on it.
    RegularFile file;
    std::vector<std::uint8_t> head;
    const std::string name = path.filename().string();
    if (file.Open(path))
    {
        const FirmwareFilePlan plan = PlanFirmwareFile(name, file.Size());
        // Only what the image uses is read, and only when it can be used at all.
        const bool readable = plan.kind == FirmwareFilePlan::Kind::Unknown ||
                              plan.imageBytes > kMaxFirmwareImageBytes ||
                              file.ReadHead(static_cast<std::size_t>(plan.imageBytes), head);
        if (readable)
            return LoadFirmwareImage(name, file.Size(), head);
    }
    // Reached when the file cannot be opened or its head cannot be read; the remembered firmware
    // path is cleared as well.
    g_FirmwarePath.clear();
    m_Messages(g_Language ? "固件文件错误!" : "Hex File error!");
    return false;
}

bool CFirmwareUpdate::LoadFirmwareImage(const std::string& fileName, std::uintmax_t fileSize,
                                        std::span<const std::uint8_t> head)
{
    const auto fileError = [this]
    {
        m_Messages(g_Language ? "固件文件错误!" : "Hex File error!");
        return false;
    };
    // Decide the kind and the image before anything changes, so a refused file leaves the
    // update state and the live link as they were.
    const FirmwareFilePlan plan = PlanFirmwareFile(fileName, fileSize);
    if (plan.kind == FirmwareFilePlan::Kind::Unknown)
    {
        m_Messages("升级文件类型错误！");
        return false;
    }
    // An image with nothing in it would leave the update waiting for frames that never come; one
    // beyond any amplifier's memory, or one the bytes at hand do not hold, is no firmware.
    if (plan.imageBytes == 0 || plan.imageBytes > kMaxFirmwareImageBytes || head.size() < plan.imageBytes)
        return fileError();
    const bool dsp = plan.kind == FirmwareFilePlan::Kind::Dsp;
    const std::span<const std::uint8_t> image = head.first(static_cast<std::size_t>(plan.imageBytes));
    const std::uintmax_t n = plan.rangeBytes;
    // The controller warning appears only after the file has passed every check, and before any
    // state below changes.
    if (!dsp)
        m_Messages("          手控器升级之前请断开蓝牙、退出U盘，\n    "
                   "并且升级过程中请勿触碰任何设备防止断电！！！");

    // From here on the file is accepted: both step machines restart, and the next FirmwareStep
    // sends the probe first.
    g_DspImageLoaded = dsp ? 1 : 0;
    m_DspStep = Step::Start;
    m_ControllerStep = Step::Start;
    m_ProbePending = true;
    g_UpgradeDone = 0;
    g_FirmwareProgress = 0;
    m_DspImage.clear();
    m_ControllerImage.clear();
    // The controller's end frame carries the same checksum, computed over its own image.
    m_Checksum = ImageChecksum(image);
    // The image has a first byte because imageBytes was checked to be above zero; the byte is kept
    // even for a controller image.
    m_DspInfoByte = image.front();
    if (dsp)
        m_DspImage.assign(image.begin(), image.end());
    else
        m_ControllerImage.assign(image.begin(), image.end());
    // The range is the number of 48-byte blocks plus six; a controller file of 960 bytes gives 960
    // / 48 + 6 = 26.
    g_FirmwareProgressRange = static_cast<int>(n / kFirmwareBlockBytes + 6);
    return true;
}

// ---- Queueing the steps --------------------------------------------------------------------------

void CFirmwareUpdate::Queue(int stepCode, const std::uint8_t* payload, std::size_t length, int sequence)
{
    FrameHeader header;
    header.kind = FRAME_KIND_WRITE;
    header.type = FRAME_TYPE_SYSTEM;
    // The step code goes both into the header's channel byte and into the frame's command field,
    // which UsbWriteFirmwareReports reads back to pick the probe path and the reply wait.
    header.channel = static_cast<std::uint8_t>(stepCode);
    auto frame = MakeFrame(header, payload, length);
    frame->SetCommand(stepCode);
    frame->SetSequence(sequence);
    m_Command.AddCommand(std::move(frame));
}

void CFirmwareUpdate::QueueDataBlock(int stepCode, std::deque<std::uint8_t>& image, int sequence)
{
    std::uint8_t block[kFirmwareBlockBytes];
    // The last block is padded with 0xFF: an image of 100 bytes gives blocks of 48, 48 and 4
    // bytes, the last with 44 bytes of padding. The bytes sent are erased from the image, so its
    // size tells how many remain.
    std::fill(std::begin(block), std::end(block), std::uint8_t{0xFF});
    const std::size_t n = std::min(kFirmwareBlockBytes, image.size());
    std::copy(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(n), block);
    image.erase(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(n));
    Queue(stepCode, block, sizeof block, sequence);
}

void CFirmwareUpdate::SendUpgradeProbe()
{
    const std::uint8_t zeros[kProbePayloadBytes] = {};
    Queue(FW_PROBE, zeros, sizeof zeros, 0);
}

void CFirmwareUpdate::SendDspFirmwareStep()
{
    const std::uint8_t zeros[kStartPayloadBytes] = {};
    // The sequence restarts at 1 on each call: the first call numbers START, INFO and the first
    // DATA block 1, 2 and 3, each later call numbers its one DATA block 1, and END takes the same
    // number as the DATA block queued in its call.
    int sequence = 1;
    for (;;)
    {
        switch (m_DspStep)
        {
        case Step::Start:
            Queue(FW_DSP_START, zeros, sizeof zeros, sequence++);
            m_DspStep = Step::Info;
            continue;
        case Step::Info:
        {
            // The device wants the image's first byte four times.
            const std::uint8_t info[4] = {m_DspInfoByte, m_DspInfoByte, m_DspInfoByte, m_DspInfoByte};
            Queue(FW_DSP_INFO, info, sizeof info, sequence++);
            m_DspStep = Step::Data;
            continue;
        }
        case Step::Data:
        {
            // This is measured before the block is taken; a call that queues a block other than
            // the last returns at once, so each later call adds one block.
            const bool last = m_DspImage.size() <= kFirmwareBlockBytes;
            QueueDataBlock(FW_DSP_DATA, m_DspImage, sequence);
            if (!last)
                return;
            m_DspStep = Step::End;
            continue;
        }
        case Step::End:
            Queue(FW_DSP_END, &m_Checksum, 1, sequence);
            m_DspStep = Step::Finished;
            return;
        case Step::Finished:
            return;
        }
    }
}

void CFirmwareUpdate::SendControllerFirmwareStep()
{
    const std::uint8_t zeros[kStartPayloadBytes] = {};
    int sequence = 1;
    for (;;)
    {
        switch (m_ControllerStep)
        {
        case Step::Start:
        // The controller has no INFO step, so START and PREPARE are queued together in one call.
        case Step::Info:
            Queue(FW_CTRL_START, zeros, sizeof zeros, sequence++);
            Queue(FW_CTRL_PREPARE, zeros, sizeof zeros, sequence++);
            m_ControllerStep = Step::Data;
            continue;
        case Step::Data:
        {
            const bool last = m_ControllerImage.size() <= kFirmwareBlockBytes;
            QueueDataBlock(FW_CTRL_DATA, m_ControllerImage, sequence);
            if (!last)
                return;
            m_ControllerStep = Step::End;
            continue;
        }
        case Step::End:
            Queue(FW_CTRL_END, &m_Checksum, 1, sequence);
            m_ControllerStep = Step::Finished;
            return;
        case Step::Finished:
            return;
        }
    }
}

void CFirmwareUpdate::FirmwareStep()
{
    // This is called only when the command queue is empty. The controller image is served before
    // the DSP image, though a load fills only one of them. Once both images are empty and the
    // probe is sent, nothing more is queued.
    if (m_ProbePending)
    {
        SendUpgradeProbe();
        m_ProbePending = false;
    }
    else if (!m_ControllerImage.empty())
    {
        SendControllerFirmwareStep();
    }
    else if (!m_DspImage.empty())
    {
        SendDspFirmwareStep();
    }
}

// ---- The transaction -----------------------------------------------------------------------------

void CFirmwareUpdate::PostLinkError()
{
    // The error is posted only while the link is up.
    if (g_UsbLinkUp)
        m_View.Post(UM_LINK_ERROR, 0, 0);
}

void CFirmwareUpdate::ShowStatus(const char* english, const char* chinese)
{
    if (m_Status)
        m_Status(g_Language ? chinese : english);
}

bool CFirmwareUpdate::UsbFirmwareTransaction()
{
    m_TransactionStart = m_Link.Clock().Now();
    // The write stops the transaction before any reply is read on a probe, an empty queue, a
    // closed port or a dropped link.
    return UsbWriteFirmwareReports() && UsbReadFirmwareReply();
}

bool CFirmwareUpdate::WriteProbe()
{
    // The probe is no frame: pairs of 43 11 for one second wake the device's loader.
    m_OutReport.fill(0);
    // Byte 0 stays zero; the pairs fill the report from byte 1 on.
    for (std::size_t i = 1; i + 1 < m_OutReport.size(); i += 2)
    {
        m_OutReport[i] = 0x43;
        m_OutReport[i + 1] = 0x11;
    }
    DeviceClock& clock = m_Link.Clock();
    for (;;)
    {
        m_Link.Port().Write(m_OutReport);
        clock.SleepFor(5ms);
        ShowStatus("Search for upgraded devices", "搜索待升级设备");
        // The burst ends on the clock, not on a reply: the probe frame is dropped from the queue
        // and the device gets two seconds. Both exits return false, so no reply is ever read for
        // the probe.
        if (clock.Now() - m_TransactionStart > kProbeDuration)
        {
            m_Command.RemoveHead();
            clock.SleepFor(2000ms);
            return false;
        }
        if (!g_UsbLinkUp)
            return false;
    }
}

bool CFirmwareUpdate::UsbWriteFirmwareReports()
{
    if (!m_Link.IsOpen() || !g_UsbLinkUp)
        return false;
    // When the queue is empty, the next step is queued first. If the head is still empty after
    // that, nothing is left to send, and the 50 ms sleep keeps the thread's loop from spinning.
    if (m_Command.GetCount() == 0)
        FirmwareStep();
    CSendData* head = m_Command.GetHead();
    if (!head)
    {
        m_Link.Clock().SleepFor(50ms);
        return false;
    }
    g_LastFirmwareStep = head->GetCommand();
    // A step is written at most twice: once more after a rejection.
    head->SetTicks(head->GetTicks() + 1);
    if (head->GetTicks() > 2)
    {
        m_View.Post(UM_LINK_ERROR, 0, 0);
        return false;
    }
    if (head->GetCommand() == FW_PROBE)
        return WriteProbe();
    // A frame may span several HID reports; the link flag is checked after each write, so a drop
    // stops the frame partway.
    while (head->GetNextHidReport(m_OutReport))
    {
        m_Link.Port().Write(m_OutReport);
        if (!g_UsbLinkUp)
            return false;
    }
    return true;
}

bool CFirmwareUpdate::UsbReadFirmwareReply()
{
    DeviceClock& clock = m_Link.Clock();
    for (;;)
    {
        if (!g_UsbLinkUp)
            return false;
        // The wait depends on the step last written, for example 30 s after a controller START or
        // PREPARE frame.
        const HidPort::ReadResult result = m_Link.Port().Read(m_InReport, ReplyWait(g_LastFirmwareStep));
        if (!g_UsbLinkUp)
            return false;
        if (result != HidPort::ReadResult::Report)
        {
            PostLinkError();
            break;
        }
        // The command layer consumes the reply; a true result ends the wait, and otherwise reading
        // goes on until 10 s have passed since the transaction started.
        if (m_Command.FeedHidReport(m_InReport, static_cast<int>(kHidReportBytes), m_Link.IsOpen()))
            break;
        if (clock.Now() - m_TransactionStart > kTransactionLimit)
        {
            clock.SleepFor(10ms);
            PostLinkError();
            return false;
        }
    }
    // After the start step the DSP restarts into its loader: the device goes away and comes back.
    if (g_LastFirmwareStep == FW_DSP_START)
    {
        clock.SleepFor(3000ms);
        if (!m_Link.ReconnectUsb())
            m_View.Post(UM_LINK_ERROR, 0, 0);
    }
    return true;
}
