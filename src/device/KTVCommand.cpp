/*
 * Receives the device's replies and settles the command queue. ParseBytes hunts for three
 * FRAME_PREAMBLE bytes or the alternative opener, then collects the frame into m_Frame until its
 * length field is met and hands it to CheckFrame. CheckFrame verifies the XOR check and end byte,
 * copies the header fields into members and reports the head frame's outcome through UpdateStatus.
 * It then removes the head on an acknowledgement, rewinds it after a rejection, or files a data
 * reply into the live image, a preset bank, a scene record or a system block. Every notice goes
 * through m_Owner and is dropped when no owner is set.
 */
#include "KTVCommand.h"

#include "DataDefine.h"
#include "DeviceGlobals.h"
#include "FrameBuilder.h"

#include <algorithm>
#include <cstring>

using namespace LinkMessage;

namespace
{
constexpr std::uint8_t kFrameOpenAlternative = 0xEE;
// The payload starts at m_Frame[11], right after the two length bytes at 9 and 10.
constexpr int kPayloadOffset = 11;
constexpr int kStatusPollsIgnored = 100;

// Copies a reply into its target: at most the target's size; a short reply is padded so that
// nothing of an earlier reply is left behind.
void CopyPadded(std::uint8_t* target, std::size_t size, const std::uint8_t* payload, int length,
                std::uint8_t pad = 0)
{
    // A negative length copies nothing. With size 8, a 5-byte reply copies five bytes and fills
    // three with pad, and a 12-byte reply is cut to 8.
    const std::size_t n = std::min(size, static_cast<std::size_t>(std::max(length, 0)));
    std::memcpy(target, payload, n);
    std::memset(target + n, pad, size - n);
}

// Up to `limit` bytes go in; a reply shorter than `expected` is padded up to it.
void CopyInto(std::uint8_t* target, std::size_t expected, std::size_t limit, const std::uint8_t* payload,
              int length, std::uint8_t pad = 0)
{
    // Example with expected 8 and limit 20: a 5-byte reply copies 5 and pads 3, while a 12-byte
    // reply copies 12 and pads nothing. Bytes past the copy and the padding are left alone.
    const std::size_t n = std::min(limit, static_cast<std::size_t>(std::max(length, 0)));
    std::memcpy(target, payload, n);
    if (n < expected)
        std::memset(target + n, pad, expected - n);
}

PresetImage* MarkedBank(int bank)
{
    // Same numbering as the banks: bank b maps to g_PresetBanks[b-1].
    return bank >= 1 && bank <= kPresetBanks ? &g_PresetBanks[bank - 1] : nullptr;
}
} // namespace

void CKTVCommand::Post(int message, std::intptr_t wParam, std::intptr_t lParam)
{
    if (m_Owner)
        m_Owner->Post(message, wParam, lParam);
}

void CKTVCommand::ClearQueue()
{
    m_Queue.RemoveAll();
    ResetReceiver();
}

void CKTVCommand::ResetReceiver()
{
    m_Received = 0;
    m_InFrame = false;
    // A stray A2 from an earlier connection must never hide the next reply.
    m_PreambleCount = 0;
    std::fill(m_Frame.begin(), m_Frame.begin() + 300, std::uint8_t{0});
}

void CKTVCommand::RewindHead()
{
    // Resetting the read offset makes the head frame's reports go out again from its first byte.
    if (CSendData* head = GetHead())
        head->ResetReadOffset();
}

void CKTVCommand::EndFrame()
{
    // Leaves m_PreambleCount alone, unlike ResetReceiver; the count is already 0 inside a frame.
    m_Received = 0;
    m_InFrame = false;
}

int CKTVCommand::FeedHidReport(const HidReport& report, int count, bool deviceOpen)
{
    if (!deviceOpen || count == 0)
        return 1;
    // count includes the report id byte, so a full 65-byte report yields 64 data bytes.
    const int n = std::min(count - 1, static_cast<int>(kHidPayloadBytes));
    return ParseBytes(report.data() + 1, n);
}

int CKTVCommand::ParseBytes(const std::uint8_t* bytes, int n)
{
    if (n <= 0)
        return 0;
    int i = 0;
    // Outside a frame, A2 bytes are counted. The next other byte opens a frame if it is 0xEE or
    // exactly three A2 bytes came before it; otherwise the count resets. The opening byte is not
    // consumed, so it lands in m_Frame[0]. The count survives between calls, so a preamble split
    // across two reports still opens a frame.
    while (!m_InFrame && i < n)
    {
        const std::uint8_t b = bytes[i];
        if (b == FRAME_PREAMBLE)
        {
            ++m_PreambleCount;
            ++i;
            continue;
        }
        if (b == kFrameOpenAlternative || m_PreambleCount == 3)
        {
            m_InFrame = true;
            m_PreambleCount = 0;
            m_Received = 0;
            break;
        }
        m_PreambleCount = 0;
        ++i;
    }
    if (!m_InFrame)
        return 0;
    for (; i < n; ++i)
    {
        if (m_Received < kReplyBufferBytes)
            m_Frame[static_cast<std::size_t>(m_Received)] = bytes[i];
        ++m_Received;
        if (m_Received == kReplyHeaderBytes)
        {
            // The little-endian length at bytes 9 and 10 counts payload only, and the 13 header
            // and trailer bytes are added to it. Example: 8 payload bytes give a 21-byte frame.
            m_FrameLength = m_Frame[9] + 256 * m_Frame[10] + kReplyHeaderBytes;
            if (m_FrameLength > kReplyBufferBytes)
            {
                EndFrame();
                return 0;
            }
        }
        // A complete frame is checked at once; any later bytes passed in this call are not
        // examined.
        if (m_Received >= kReplyHeaderBytes && m_Received >= m_FrameLength)
            return CheckFrame();
    }
    return 0;
}

int CKTVCommand::CheckFrame()
{
    const int length = m_FrameLength;
    std::uint8_t check = 0;
    // XORs bytes 1 through length-3. For a 21-byte frame, bytes 1..18 are compared with byte 19,
    // and byte 20 must be FRAME_END. A failed check drops the frame and leaves the queue as it is.
    for (int i = 1; i <= length - 3; ++i)
        check ^= m_Frame[static_cast<std::size_t>(i)];
    if (m_Frame[static_cast<std::size_t>(length - 1)] != FRAME_END ||
        m_Frame[static_cast<std::size_t>(length - 2)] != check)
    {
        EndFrame();
        return 0;
    }
    m_Kind = m_Frame[1];
    m_Bank = m_Frame[3];
    m_Type = m_Frame[4];
    m_Channel = m_Frame[5];
    m_Code = m_Frame[6];
    m_PayloadLength = m_Frame[9] + 256 * m_Frame[10];

    // UpdateStatus runs before the head is removed because it reads the head frame. accepted means
    // an acknowledgement, or a data reply with a payload.
    if (CSendData* head = GetHead())
        UpdateStatus(*head, m_Kind == REPLY_ACK || (m_Kind == REPLY_DATA && m_PayloadLength > 0));
    switch (m_Kind)
    {
    case REPLY_ACK:
        EndFrame();
        RemoveHead();
        break;
    case REPLY_REJECT:
        // The head stays queued and its reports are written again from the start.
        ResetReceiver();
        RewindHead();
        break;
    case REPLY_DATA:
        OnDataReply();
        break;
    default:
        // Any other kind leaves the head queued.
        ResetReceiver();
        break;
    }
    return 1;
}

void CKTVCommand::UpdateStatus(CSendData& head, bool accepted)
{
    // A done-on-reply frame only posts UM_TRANSFER_DONE with lParam 0, whether it was accepted or
    // rejected.
    if (head.GetDoneOnReply())
    {
        Post(UM_TRANSFER_DONE, 0, 0);
        return;
    }
    // A frame with sequence 0 reports nothing, even when it carries a firmware command.
    if (head.GetSequence() == 0)
        return;
    // A nonzero command is a firmware step. Every such step, accepted or not, advances
    // g_FirmwareProgress and calls the firmware sink.
    if (head.GetCommand() != 0)
    {
        const bool zh = g_Language != 0;
        const char* text = nullptr;
        switch (head.GetCommand())
        {
        case 0xB0:
            text = zh ? "设备升级准备就绪" : "Equipment upgrade ready";
            m_StepTextShown = false;
            break;
        case 0xB1:
            m_StepTextShown = false;
            break;
        // The transfer text appears once per run of 0xB2 steps. 0xB0, 0xB1, 0xB3 and 0xE3 clear
        // m_StepTextShown, 0xE1 and 0xE2 set it, and other commands leave it.
        case 0xB2:
            if (!m_StepTextShown)
                text = zh ? "数据传输" : "Programming......";
            m_StepTextShown = true;
            break;
        case 0xB3:
            m_StepTextShown = false;
            // Only a device that took the end has been updated; a rejected end is written again.
            if (!accepted)
                break;
            text = zh ? "更新完成!" : "Update successfully!";
            g_UpgradeDone = 1;
            Post(UM_UPGRADE_STATUS, 0, 179);
            break;
        case 0xE1:
            if (zh)
                text = "数据传输";
            m_StepTextShown = true;
            break;
        case 0xE2:
            text = zh ? "DSP更新开始" : "Programming......";
            m_StepTextShown = true;
            break;
        case 0xE3:
            text = zh ? "DSP更新完成!" : "DSP end of the update!";
            m_StepTextShown = false;
            if (accepted && !g_DspImageLoaded)
                Post(UM_UPGRADE_STATUS, 0, 179);
            break;
        default:
            // Another step (the controller's start): no text of its own, but it is an answered
            // step like every other and moves the progress on.
            break;
        }
        ++g_FirmwareProgress;
        if (m_FirmwareStatus)
            m_FirmwareStatus(text ? text : "");
        return;
    }
    // Progress and the download end (lParam 1) and upload end (lParam 0) are posted whether the
    // frame was accepted or rejected.
    if (m_Progress)
        m_Progress(head.GetSequence());
    if (head.GetEndOfDownload())
        Post(UM_TRANSFER_DONE, 0, 1);
    if (head.GetEndOfUpload())
        Post(UM_TRANSFER_DONE, 0, 0);
}

void CKTVCommand::OnDataReply()
{
    // The head frame is not removed here.
    if (m_PayloadLength == 0)
    {
        Post(UM_REPLY_ERROR, 0, 0);
        g_ReplyEchoError = 1;
        return;
    }
    const std::uint8_t* payload = m_Frame.data() + kPayloadOffset;
    const int length = m_PayloadLength;
    const bool marked = m_Code == BANK_DATA_CODE && m_Bank != 0;
    switch (m_Type)
    {
    case FRAME_TYPE_MIC:
        OnMicReply(payload, length, marked);
        break;
    case FRAME_TYPE_MUSIC:
        OnMusicReply(payload, length, marked);
        break;
    case FRAME_TYPE_OUTPUT:
        OnOutputReply(payload, length, marked);
        break;
    case FRAME_TYPE_SYSTEM:
        OnSystemReply(payload, length);
        break;
    case FRAME_TYPE_EFFECT:
        OnEffectReply(payload, length, marked);
        break;
    // An unknown type keeps the head queued. Every handled type removes the head, even when its
    // handler drops the data.
    default:
        ResetReceiver();
        return;
    }
    EndFrame();
    RemoveHead();
}

void CKTVCommand::OnMicReply(const std::uint8_t* payload, int length, bool marked)
{
    // A marked reply with a bank outside 1..kPresetBanks, or any channel but 0, is dropped.
    PresetImage* image = marked ? MarkedBank(m_Bank) : &g_CurrentPreset;
    if (image && m_Channel == 0)
        CopyPadded(RecordBytes(image->mic), sizeof(InputRecord), payload, length);
}

void CKTVCommand::OnMusicReply(const std::uint8_t* payload, int length, bool marked)
{
    PresetImage* image = marked ? MarkedBank(m_Bank) : &g_CurrentPreset;
    // Music data is taken only on channel 2.
    if (image && m_Channel == 2)
        CopyPadded(RecordBytes(image->music), sizeof(InputRecord), payload, length);
}

void CKTVCommand::OnOutputReply(const std::uint8_t* payload, int length, bool marked)
{
    PresetImage* image = marked ? MarkedBank(m_Bank) : &g_CurrentPreset;
    if (!image || m_Channel < 0 || m_Channel >= kOutputChannels)
        return;
    // A block carries slots 0..36; a longer reply may fill the name slot too.
    CopyInto(RecordBytes(image->outputs[m_Channel]), kOutputBlockBytes, sizeof(OutputRecord), payload,
             length);
    // Only the last output channel announces the set. An unmarked reply posts UM_PARAM_RECEIVED
    // with its bank; a marked one posts UM_ALL_PRESETS_RECEIVED only for bank kDevicePresets.
    if (m_Channel != kOutputChannels - 1)
        return;
    if (!marked)
        Post(UM_PARAM_RECEIVED, m_Bank, 0);
    else if (m_Bank == kDevicePresets)
        Post(UM_ALL_PRESETS_RECEIVED, kDevicePresets, 0);
}

void CKTVCommand::OnEffectReply(const std::uint8_t* payload, int length, bool marked)
{
    EffectRecord* target = &g_CurrentPreset.effect;
    if (marked)
    {
        // Marked banks above kPresetBanks address scene records: bank kPresetBanks + 1 is
        // g_SceneRecords[0], up to kPresetBanks + kSceneRecords. Any other bank drops the reply.
        if (m_Bank >= 1 && m_Bank <= kPresetBanks)
            target = &g_PresetBanks[m_Bank - 1].effect;
        else if (m_Bank > kPresetBanks && m_Bank <= kPresetBanks + kSceneRecords)
            target = &g_SceneRecords[m_Bank - kPresetBanks - 1].effect;
        else
            return;
    }
    CopyPadded(RecordBytes(*target), sizeof(EffectRecord), payload, length);
    // The last scene record announces the scenes; an unmarked reply with a bank above kPresetBanks
    // announces an effect.
    if (marked && m_Bank == kPresetBanks + kSceneRecords)
        Post(UM_SCENES_RECEIVED, m_Bank, 0);
    else if (!marked && m_Bank > kPresetBanks)
        Post(UM_EFFECT_RECEIVED, m_Bank, 0);
}

void CKTVCommand::OnSystemReply(const std::uint8_t* payload, int length)
{
    switch (m_Channel)
    {
    case SYS_STATUS:
        OnStatusPoll(payload, length);
        break;
    case SYS_POSITION:
        CopyPadded(g_MixGlobalValues, sizeof g_MixGlobalValues, payload, length);
        Post(UM_POSITION_RECEIVED, 0, 0);
        break;
    case SYS_PRESET:
    {
        // Bank 0 names the live preset and 1..kPresetBanks a bank, marked or not; any other bank
        // is dropped without a post.
        std::uint8_t* name = m_Bank == 0 ? g_CurrentPreset.name : nullptr;
        if (m_Bank >= 1 && m_Bank <= kPresetBanks)
            name = g_PresetBanks[m_Bank - 1].name;
        if (!name)
            break;
        // Thirteen characters come from the device, then two spaces; the NUL stays.
        CopyPadded(name, 13, payload, length, ' ');
        name[13] = name[14] = ' ';
        Post(UM_PRESET_NAME_RECEIVED, 0, 0);
        break;
    }
    case SYS_IDENTITY:
        CopyPadded(g_DeviceModel, 17, payload, length, ' ');
        Post(UM_IDENTITY_RECEIVED, 0, 0);
        break;
    case SYS_SETTINGS:
        // Pads up to 8 bytes, but a longer reply may fill the whole system block.
        CopyInto(g_SystemBlock, 8, kSystemBlockBytes, payload, length);
        break;
    case SYS_SPEAKER_TYPES:
        CopyInto(g_SystemBlock + kSysSpeakerCodes, kSpeakerPositions, kSystemBlockBytes - kSysSpeakerCodes,
                 payload, length);
        break;
    case SYS_SOURCE_VOLUMES:
        CopyPadded(g_SourceVolumes, sizeof g_SourceVolumes, payload, length);
        break;
    case SYS_LOCK:
        CopyPadded(g_LockBlock, sizeof g_LockBlock, payload, length);
        break;
    default:
        break;
    }
}

void CKTVCommand::BeginStatusEdit()
{
    // Restarting the count means the next poll replies are only counted. Raising m_StatusEdits
    // makes differences posted earlier stale.
    g_StatusPollCount = 0;
    ++m_StatusEdits;
}

void CKTVCommand::OnStatusPoll(const std::uint8_t* payload, int length)
{
    // Payload bytes 0, 1 and 2 hold volume, state and source.
    if (length < 3)
        return;
    const int count = g_StatusPollCount;
    // The counter stops at kStatusPollsIgnored + 1. Starting from 0, replies 1 to 99 return here,
    // and the 100th is the first one compared.
    if (count <= kStatusPollsIgnored)
        g_StatusPollCount = count + 1;
    if (count + 1 < kStatusPollsIgnored)
        return;
    // At most one difference is posted per reply, in the order source, volume, state, carrying
    // m_StatusEdits for IsCurrentStatusReport.
    if (payload[2] != g_SystemBlock[kSysInputSource])
        Post(UM_DEVICE_SOURCE, payload[2], m_StatusEdits);
    else if (payload[0] != ReadWord(g_SystemBlock + kSysMasterVolume))
        Post(UM_DEVICE_VOLUME, payload[0], m_StatusEdits);
    else if (payload[1] != g_SystemBlock[kSysDeviceState])
        Post(UM_DEVICE_STATE, payload[1], m_StatusEdits);
}
