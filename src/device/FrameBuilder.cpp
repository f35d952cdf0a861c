/*
 * Builds the command frames sent to the device. Each builder fills a FrameHeader and picks its
 * payload from the live image g_CurrentPreset, a bank in g_PresetBanks or a global system block.
 * It then hands both to MakeFrame, which lays out the frame and seals it through FinishFrame and
 * FrameCheck. An address outside the image yields a null pointer instead of a frame, and every
 * request carries eight zero bytes. BuildRequestedFrame passes a FrameRequest on to the item
 * builder or the system-write builder.
 */
#include "FrameBuilder.h"

#include "ChannelLinks.h"
#include "DataDefine.h"
#include "Tables.h"

#include <cstring>
#include <vector>

namespace
{
constexpr std::size_t kRequestPayloadBytes = 8;
constexpr int kOutputNameSlot = kSlotName;
constexpr int kInputSlotCount = kInputSlots;

bool IsOutputChannel(int channel)
{
    return channel >= 0 && channel < kOutputChannels;
}

// The link flag: set when another channel shares the channel's link group, for the output band,
// crossover and first mix slots and for output blocks.
std::uint8_t LinkFlag(int type, int channel, int code, bool block)
{
    if (type != FRAME_TYPE_OUTPUT)
        return 0;
    const bool linkedSlot =
        block || (code >= 0 && code <= 30) || code == kSlotCrossover || code == kSlotMixLow;
    return linkedSlot && IsChannelLinked(channel) ? 1 : 0;
}

// Banks are numbered from 1, so bank 1 is g_PresetBanks[0]. Bank 0 and anything above kPresetBanks
// give null, so a caller that wants the live image for bank 0 has to pick it itself.
PresetImage* BankImage(int bank)
{
    if (bank < 1 || bank > kPresetBanks)
        return nullptr;
    return &g_PresetBanks[bank - 1];
}

// A request for SYS_STATUS with eight zero bytes; CKTVCommand::OnSystemReply files its reply
// through OnStatusPoll.
std::unique_ptr<CSendData> StatusPoll()
{
    FrameHeader header;
    header.kind = FRAME_KIND_REQUEST;
    header.type = FRAME_TYPE_SYSTEM;
    header.channel = SYS_STATUS;
    const std::uint8_t payload[kRequestPayloadBytes] = {};
    return MakeFrame(header, payload, sizeof payload);
}
} // namespace

// XORs from index 4, the kind byte, through length-3, the last payload byte, so it skips the
// preamble, start, check and end bytes. Example: an 8-byte request makes a 24-byte frame, so bytes
// 4..21 are XORed, the check goes to byte 22 and FRAME_END to byte 23.
std::uint8_t FrameCheck(const std::uint8_t* buffer, std::size_t length)
{
    std::uint8_t check = 0;
    for (std::size_t i = 4; i + 2 < length; ++i)
        check ^= buffer[i];
    return check;
}

// length is the whole frame size; only the last two bytes are overwritten, so everything before
// them must already be in place.
void FinishFrame(std::uint8_t* buffer, std::size_t length)
{
    buffer[length - 2] = FrameCheck(buffer, length);
    buffer[length - 1] = FRAME_END;
}

std::unique_ptr<CSendData> MakeFrame(const FrameHeader& header, const std::uint8_t* payload,
                                     std::size_t length)
{
    // The payload plus 16 bytes: 14 come before it (three preambles, start, eight header bytes,
    // two length bytes), and the check and end bytes come after it.
    std::vector<std::uint8_t> frame(length + kFrameOverheadBytes);
    frame[0] = frame[1] = frame[2] = FRAME_PREAMBLE;
    frame[3] = FRAME_START;
    frame[4] = header.kind;
    frame[5] = g_DeviceId;
    frame[6] = header.bank;
    frame[7] = header.type;
    frame[8] = header.channel;
    frame[9] = header.code;
    frame[10] = header.link;
    frame[11] = 0;
    // The length field counts payload bytes only, not the frame bytes around them.
    WriteWord(frame.data() + 12, static_cast<std::uint16_t>(length));
    // A zero length skips the copy, so payload may then be null.
    if (length)
        std::memcpy(frame.data() + kFrameHeaderBytes, payload, length);
    FinishFrame(frame.data(), frame.size());
    auto data = std::make_unique<CSendData>();
    data->SetData(std::move(frame));
    return data;
}

std::unique_ptr<CSendData> BuildItemFrame(int type, int channel, int code)
{
    // The status poll ignores channel and code and goes out as a request, not a write.
    if (type == FRAME_TYPE_STATUS_POLL)
        return StatusPoll();
    const std::uint8_t* slot = nullptr;
    // Output codes run 0..kOutputNameSlot inclusive, so the name slot can be written alone; music
    // codes stop one short of kInputSlotCount, and the music channel is not checked. Every item
    // frame carries exactly kSlotSize bytes taken from the live image.
    if (type == FRAME_TYPE_OUTPUT && IsOutputChannel(channel) && code >= 0 && code <= kOutputNameSlot)
        slot = SlotBytes(g_CurrentPreset.outputs[channel], code);
    else if (type == FRAME_TYPE_MUSIC && code >= 0 && code < kInputSlotCount)
        slot = SlotBytes(g_CurrentPreset.music, code);
    // Any other type, or an out-of-range channel or code, gives no frame.
    if (!slot)
        return nullptr;
    FrameHeader header;
    header.type = static_cast<std::uint8_t>(type);
    header.channel = static_cast<std::uint8_t>(channel);
    header.code = static_cast<std::uint8_t>(code);
    header.link = LinkFlag(type, channel, code, false);
    return MakeFrame(header, slot, kSlotSize);
}

std::unique_ptr<CSendData> BuildBlockFrame(int bank, int type, int index, int fromLive)
{
    // fromLive takes the live image whatever the bank is; otherwise the bank must be
    // 1..kPresetBanks. The range test below also rejects a live block whose bank lies outside
    // 0..kPresetBanks, because the bank is written into the header.
    PresetImage* image = fromLive ? &g_CurrentPreset : BankImage(bank);
    if (!image || bank < 0 || bank > kPresetBanks)
        return nullptr;
    const std::uint8_t* payload = nullptr;
    std::size_t length = 0;
    if (type == FRAME_TYPE_MUSIC)
    {
        // A music block stored into a preset carries its input switched on.
        if (fromLive && bank != 0)
            g_CurrentPreset.music.inputOn = 1;
        // The flag is set in the live image itself, so it is in the copy and stays set after the
        // frame is built.
        payload = RecordBytes(image->music);
        length = sizeof(InputRecord);
    }
    else if (type == FRAME_TYPE_OUTPUT && IsOutputChannel(index))
    {
        payload = RecordBytes(image->outputs[index]);
        // Only the first kOutputBlockBytes of the OutputRecord go out; OnOutputReply likewise
        // expects a block of that size.
        length = kOutputBlockBytes;
    }
    if (!payload)
        return nullptr;
    FrameHeader header;
    header.bank = static_cast<std::uint8_t>(bank);
    header.type = static_cast<std::uint8_t>(type);
    header.channel = static_cast<std::uint8_t>(index);
    // Block frames pass code 0 with block set, so the link flag depends only on the channel's link
    // group.
    header.link = LinkFlag(type, index, 0, true);
    return MakeFrame(header, payload, length);
}

std::unique_ptr<CSendData> BuildBankRequest(int bank, int type, int index, int intoLive)
{
    // Bank 0 is accepted here, unlike in BankImage.
    if (bank < 0 || bank > kPresetBanks)
        return nullptr;
    // On the reply side, OnDataReply treats data as bank data only when its code byte is
    // BANK_DATA_CODE and its bank is nonzero; otherwise the data goes into the live image.
    FrameHeader header;
    header.kind = FRAME_KIND_REQUEST;
    header.bank = static_cast<std::uint8_t>(bank);
    header.type = static_cast<std::uint8_t>(type);
    header.channel = static_cast<std::uint8_t>(index);
    // A request whose data is meant for the live image carries no bank mark, except for bank 0,
    // which is the live image anyway.
    header.code = (intoLive && bank != 0) ? 0 : BANK_DATA_CODE;
    const std::uint8_t payload[kRequestPayloadBytes] = {};
    return MakeFrame(header, payload, sizeof payload);
}

std::unique_ptr<CSendData> BuildSystemRequest(int subCommand, int value)
{
    FrameHeader header;
    header.kind = FRAME_KIND_REQUEST;
    // The value travels in the bank byte.
    header.bank = static_cast<std::uint8_t>(value);
    header.type = FRAME_TYPE_SYSTEM;
    header.channel = static_cast<std::uint8_t>(subCommand);
    const std::uint8_t payload[kRequestPayloadBytes] = {};
    return MakeFrame(header, payload, sizeof payload);
}

std::unique_ptr<CSendData> BuildSystemWrite(int subCommand, int value)
{
    // Zero-initialised, so a case that copies fewer bytes than it sends, like the factory reset's
    // seven, sends zeros.
    std::uint8_t payload[kPresetNameBytes] = {};
    std::size_t length = 0;
    switch (subCommand)
    {
    case SYS_POSITION:
        std::memcpy(payload, g_MixGlobalValues, 8);
        length = 8;
        break;
    case SYS_PRESET:
    {
        // Value 0 names the live image and 1..kPresetBanks a bank; any other value gives no frame.
        const PresetImage* image = value == 0 ? &g_CurrentPreset : BankImage(value);
        if (!image)
            return nullptr;
        // One byte less than the name field is copied, so the last payload byte stays zero.
        std::memcpy(payload, image->name, kPresetNameBytes - 1);
        length = kPresetNameBytes;
        break;
    }
    case SYS_FACTORY_RESET:
        length = 7;
        break;
    case SYS_SETTINGS:
        std::memcpy(payload, g_SystemBlock, 8);
        length = 8;
        break;
    case SYS_SPEAKER_TYPES:
        std::memcpy(payload, g_SystemBlock + kSysSpeakerCodes, kSpeakerPositions);
        length = kSpeakerPositions;
        break;
    case SYS_SOURCE_VOLUMES:
        std::memcpy(payload, g_SourceVolumes, 8);
        length = 8;
        break;
    case SYS_LOCK:
        std::memcpy(payload, g_LockBlock, 8);
        length = 8;
        break;
    // An unknown sub-command gives no frame.
    default:
        return nullptr;
    }
    FrameHeader header;
    // The value rides in the bank byte, as in BuildSystemRequest, and the kind stays the default
    // write.
    header.bank = static_cast<std::uint8_t>(value);
    header.type = FRAME_TYPE_SYSTEM;
    header.channel = static_cast<std::uint8_t>(subCommand);
    return MakeFrame(header, payload, length);
}

std::unique_ptr<CSendData> BuildRequestedFrame(const FrameRequest& request)
{
    switch (request.kind)
    {
    case FrameRequest::Kind::Item:
        return BuildItemFrame(request.type, request.channel, request.code);
    case FrameRequest::Kind::SystemWrite:
        return BuildSystemWrite(request.subCommand, request.value);
    // None gives no frame.
    case FrameRequest::Kind::None:
        break;
    }
    return nullptr;
}
