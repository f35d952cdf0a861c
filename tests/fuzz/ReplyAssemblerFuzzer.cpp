// Drives the reply layer with a mix of arbitrary bytes and reply frames that the target lays out
// itself around the input's bytes (start, header, payload, a correct check byte and end byte, or a
// deliberately broken one), cut into reports at places the input chooses, with frames of every
// kind queued (plain items, firmware steps, batch frames with their end marks, done-on-reply).
// Random bytes almost never carry a correct check byte, so without the laid-out frames the filing
// of replies would never run.
//
// Besides the sanitizers' findings, a run stops when:
//   - one report changes the queue by more than one frame;
//   - a laid-out frame, fed while the receiver is searching, is not taken as the rules say: a good
//     frame returns 1, a broken one 0; an acknowledgement or a filed data reply removes the head,
//     a rejection rewinds it, anything else leaves the queue alone;
//   - the image after a reply is not the one the filing rules give (what goes where by type,
//     channel, bank and marker, cut at the record's size and padded as a short reply is), or a
//     broken frame changed anything.
//
// Input layout: byte 0 the queue (count mod 8; bit 7 starts the status-poll count at 99, so that
// the next poll is compared), then one byte per queued frame saying its kind, then
// events, each an opcode byte: a raw chunk (a length byte mod 65, then the bytes), a laid-out
// frame (kind, bank, type, channel, code, two length bytes, a cut byte, then the payload's bytes
// as far as the input goes, zeros after), a broken one, or a reset of the receiver or the queue.

#include "DataDefine.h"
#include "DeviceGlobals.h"
#include "FrameBuilder.h"
#include "KTVCommand.h"
#include "Tables.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
using Bytes = std::vector<std::uint8_t>;

class NullPoster : public MessagePoster
{
public:
    void Deliver(const LinkPost&) override {}
};

void Fail(const char* what)
{
    std::fprintf(stderr, "reply fuzzer: %s\n", what);
    std::abort();
}

// Everything a reply may be filed into.
struct Image
{
    PresetImage current;
    PresetImage banks[kPresetBanks];
    SceneRecord scenes[kSceneRecords];
    std::uint8_t system[kSystemBlockBytes];
    std::uint8_t mix[sizeof g_MixGlobalValues];
    std::uint8_t model[sizeof g_DeviceModel];
    std::uint8_t volumes[sizeof g_SourceVolumes];
    std::uint8_t lock[sizeof g_LockBlock];
    std::uint8_t listen[kListenPositionBytes];

    void Capture()
    {
        std::memcpy(&current, &g_CurrentPreset, sizeof current);
        std::memcpy(banks, g_PresetBanks, sizeof banks);
        std::memcpy(scenes, g_SceneRecords, sizeof scenes);
        std::memcpy(system, g_SystemBlock, sizeof system);
        std::memcpy(mix, g_MixGlobalValues, sizeof mix);
        std::memcpy(model, g_DeviceModel, sizeof model);
        std::memcpy(volumes, g_SourceVolumes, sizeof volumes);
        std::memcpy(lock, g_LockBlock, sizeof lock);
        std::memcpy(listen, g_ListenPositions, sizeof listen);
    }
    void Restore() const
    {
        std::memcpy(&g_CurrentPreset, &current, sizeof current);
        std::memcpy(g_PresetBanks, banks, sizeof banks);
        std::memcpy(g_SceneRecords, scenes, sizeof scenes);
        std::memcpy(g_SystemBlock, system, sizeof system);
        std::memcpy(g_MixGlobalValues, mix, sizeof mix);
        std::memcpy(g_DeviceModel, model, sizeof model);
        std::memcpy(g_SourceVolumes, volumes, sizeof volumes);
        std::memcpy(g_LockBlock, lock, sizeof lock);
        std::memcpy(g_ListenPositions, listen, sizeof listen);
    }
    // Whether the program-wide records hold exactly this image.
    bool IsInPlace() const
    {
        return std::memcmp(&g_CurrentPreset, &current, sizeof current) == 0 &&
               std::memcmp(g_PresetBanks, banks, sizeof banks) == 0 &&
               std::memcmp(g_SceneRecords, scenes, sizeof scenes) == 0 &&
               std::memcmp(g_SystemBlock, system, sizeof system) == 0 &&
               std::memcmp(g_MixGlobalValues, mix, sizeof mix) == 0 &&
               std::memcmp(g_DeviceModel, model, sizeof model) == 0 &&
               std::memcmp(g_SourceVolumes, volumes, sizeof volumes) == 0 &&
               std::memcmp(g_LockBlock, lock, sizeof lock) == 0 &&
               std::memcmp(g_ListenPositions, listen, sizeof listen) == 0;
    }
};

// A reply's payload into a record: at most limit bytes go in; when fewer than expected came, the
// rest up to expected is padded.
void Put(std::uint8_t* target, std::size_t expected, std::size_t limit, const Bytes& payload,
         std::uint8_t pad = 0)
{
    const std::size_t n = std::min(limit, payload.size());
    std::memcpy(target, payload.data(), n);
    if (n < expected)
        std::memset(target + n, pad, expected - n);
}

struct Reply
{
    std::uint8_t kind, bank, type, channel, code;
    Bytes payload;
};

// The image after a good data reply, by the filing rules.
void File(Image& image, const Reply& r)
{
    const bool marked = r.code == BANK_DATA_CODE && r.bank != 0;
    PresetImage* preset = &image.current;
    if (marked)
        preset = r.bank <= kPresetBanks ? &image.banks[r.bank - 1] : nullptr;
    const Bytes& p = r.payload;
    switch (r.type)
    {
    case FRAME_TYPE_MIC:
        if (preset && r.channel == 0)
            Put(RecordBytes(preset->mic), sizeof(InputRecord), sizeof(InputRecord), p);
        break;
    case FRAME_TYPE_MUSIC:
        if (preset && r.channel == 2)
            Put(RecordBytes(preset->music), sizeof(InputRecord), sizeof(InputRecord), p);
        break;
    case FRAME_TYPE_OUTPUT:
        if (preset && r.channel < kOutputChannels)
            Put(RecordBytes(preset->outputs[r.channel]), kOutputBlockBytes, sizeof(OutputRecord), p);
        break;
    case FRAME_TYPE_EFFECT:
    {
        EffectRecord* effect = &image.current.effect;
        if (marked)
        {
            if (r.bank <= kPresetBanks)
                effect = &image.banks[r.bank - 1].effect;
            else if (r.bank <= kPresetBanks + kSceneRecords)
                effect = &image.scenes[r.bank - kPresetBanks - 1].effect;
            else
                effect = nullptr;
        }
        if (effect)
            Put(RecordBytes(*effect), sizeof(EffectRecord), sizeof(EffectRecord), p);
        break;
    }
    case FRAME_TYPE_SYSTEM:
        switch (r.channel)
        {
        case SYS_POSITION:
            Put(image.mix, sizeof image.mix, sizeof image.mix, p);
            break;
        case SYS_PRESET:
        {
            std::uint8_t* name = r.bank == 0              ? image.current.name
                                 : r.bank <= kPresetBanks ? image.banks[r.bank - 1].name
                                                          : nullptr;
            if (name)
            {
                Put(name, 13, 13, p, ' ');
                name[13] = name[14] = ' ';
            }
            break;
        }
        case SYS_IDENTITY:
            Put(image.model, 17, 17, p, ' ');
            break;
        case SYS_SETTINGS:
            Put(image.system, 8, kSystemBlockBytes, p);
            break;
        case SYS_SPEAKER_TYPES:
            Put(image.system + kSysSpeakerCodes, kSpeakerPositions, kSystemBlockBytes - kSysSpeakerCodes, p);
            break;
        case SYS_SOURCE_VOLUMES:
            Put(image.volumes, sizeof image.volumes, sizeof image.volumes, p);
            break;
        case SYS_LOCK:
            Put(image.lock, sizeof image.lock, sizeof image.lock, p);
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
}

bool IsFiledType(int type)
{
    return type == FRAME_TYPE_MIC || type == FRAME_TYPE_MUSIC || type == FRAME_TYPE_OUTPUT ||
           type == FRAME_TYPE_SYSTEM || type == FRAME_TYPE_EFFECT;
}

// Reads the input from the front; past its end every byte is 0.
class Input
{
public:
    Input(const std::uint8_t* data, std::size_t size) : m_Data(data), m_Size(size) {}
    bool AtEnd() const { return m_At >= m_Size; }
    std::uint8_t Next() { return m_At < m_Size ? m_Data[m_At++] : 0; }
    std::size_t Left() const { return m_At < m_Size ? m_Size - m_At : 0; }

private:
    const std::uint8_t* m_Data;
    std::size_t m_Size;
    std::size_t m_At = 0;
};

// The head frames a reply may answer: step codes of the firmware update (and none).
constexpr int kStepCodes[] = {0, 0xFF, 0xB0, 0xB1, 0xB2, 0xB3, 0xE0, 0xE1, 0xE2, 0xE3};
constexpr int kSubCommands[] = {SYS_STATUS,         SYS_POSITION, SYS_PRESET,
                                SYS_IDENTITY,       SYS_SETTINGS, SYS_SPEAKER_TYPES,
                                SYS_SOURCE_VOLUMES, SYS_LOCK,     SYS_FACTORY_RESET};
constexpr int kFiledTypes[] = {FRAME_TYPE_MIC,    FRAME_TYPE_MUSIC,  FRAME_TYPE_OUTPUT,
                               FRAME_TYPE_SYSTEM, FRAME_TYPE_EFFECT, 0,
                               FRAME_TYPE_OUTPUT};

// One queued frame, already written whole (so that its end marks count), of the kind `kind` says.
void QueueFrame(CKTVCommand& command, std::uint8_t kind, int i)
{
    auto frame = BuildItemFrame(FRAME_TYPE_OUTPUT, i % kOutputChannels, i);
    switch (kind % 4)
    {
    case 1:
        frame->SetCommand(kStepCodes[(kind >> 2) % std::size(kStepCodes)]);
        frame->SetSequence(kind >> 6);
        break;
    case 2:
        frame->SetSequence(i + 1);
        frame->SetEndOfDownload((kind >> 2) & 1);
        frame->SetEndOfUpload((kind >> 3) & 1);
        break;
    case 3:
        frame->SetDoneOnReply(1);
        break;
    default:
        break;
    }
    HidReport report{};
    while (frame->GetNextHidReport(report))
    {
    }
    command.AddCommand(std::move(frame));
}

// Hands bytes to the layer in reports of `cut` bytes; returns each report's result.
std::vector<int> Feed(CKTVCommand& command, const Bytes& bytes, std::size_t cut)
{
    std::vector<int> results;
    for (std::size_t at = 0; at < bytes.size(); at += cut)
    {
        const std::size_t n = std::min(cut, bytes.size() - at);
        HidReport report{};
        std::memcpy(report.data() + 1, bytes.data() + at, n);
        const int before = command.GetCount();
        // A report of n data bytes after its id, as a short read hands it in.
        results.push_back(command.FeedHidReport(report, static_cast<int>(n + 1)));
        if (command.GetCount() > before || command.GetCount() < before - 1)
            Fail("one report changed the queue by more than one frame");
    }
    return results;
}

// The start-up image, and the images before and after the reply being checked: kept here rather
// than on the stack, being some 50 KB each.
Image g_StartUp;
Image g_Expected;

void RestoreStartUp()
{
    g_StartUp.Restore();
    g_StatusPollCount = 0;
    g_ReplyEchoError = 0;
    g_UpgradeDone = 0;
    g_DspImageLoaded = 0;
}

// A reply frame laid out around the input's bytes, fed in reports, and checked against the rules
// when the receiver is known to be searching. Returns whether the receiver is searching after it.
bool LaidOutFrame(CKTVCommand& command, Input& in, std::uint8_t op, bool searching)
{
    const bool broken = op % 4 == 2;
    const bool openWithEe = op & 8;
    Reply r{};
    const std::uint8_t k = in.Next();
    r.kind = k % 8 < 2 ? REPLY_ACK : k % 8 == 2 ? REPLY_REJECT : k % 8 == 6 ? in.Next() : REPLY_DATA;
    const std::uint8_t b = in.Next();
    r.bank = b & 0x80 ? b : b % (kPresetBanks + kSceneRecords + 2);
    const std::uint8_t t = in.Next();
    r.type = t & 0x80 ? in.Next() : static_cast<std::uint8_t>(kFiledTypes[t % std::size(kFiledTypes)]);
    const std::uint8_t c = in.Next();
    if (r.type == FRAME_TYPE_SYSTEM && !(c & 0x80))
        r.channel = static_cast<std::uint8_t>(kSubCommands[c % std::size(kSubCommands)]);
    else
        r.channel = c & 0x80 ? c : c % 8;
    const std::uint8_t code = in.Next();
    r.code = code & 1 ? BANK_DATA_CODE : code;
    const unsigned lengthWord = in.Next() | (in.Next() << 8);
    const std::size_t cut = in.Next() % kHidPayloadBytes + 1;
    const std::uint8_t fault = broken ? in.Next() % 3 : 0;
    // The longest payload a reply may carry: the frame's 400 bytes less its 13.
    const std::size_t length = lengthWord % (kReplyBufferBytes - kReplyHeaderBytes + 1);
    for (std::size_t i = 0; i < length; ++i)
        r.payload.push_back(in.Next());

    Bytes frame = {openWithEe ? std::uint8_t{0xEE} : FRAME_START,
                   r.kind,
                   g_DeviceId,
                   r.bank,
                   r.type,
                   r.channel,
                   r.code,
                   0,
                   0,
                   static_cast<std::uint8_t>(length & 0xFF),
                   static_cast<std::uint8_t>(length >> 8)};
    frame.insert(frame.end(), r.payload.begin(), r.payload.end());
    std::uint8_t check = 0;
    for (std::size_t i = 1; i < frame.size(); ++i)
        check ^= frame[i];
    frame.push_back(check);
    frame.push_back(FRAME_END);
    bool tooLong = false;
    if (broken && fault == 0)
        frame[frame.size() - 2] ^= static_cast<std::uint8_t>(1 + (lengthWord >> 9) % 255);
    else if (broken && fault == 1)
        frame[frame.size() - 1] = static_cast<std::uint8_t>(FRAME_END + 1 + (lengthWord >> 9) % 255);
    else if (broken)
    {
        // A length the buffer cannot hold: the frame is dropped once its 13th byte is in.
        const unsigned announced = kReplyBufferBytes - kReplyHeaderBytes + 1 + lengthWord % 60000;
        frame[9] = static_cast<std::uint8_t>(announced & 0xFF);
        frame[10] = static_cast<std::uint8_t>(announced >> 8);
        frame.resize(kReplyHeaderBytes);
        tooLong = true;
    }
    Bytes wire;
    if (!openWithEe)
        wire = {FRAME_PREAMBLE, FRAME_PREAMBLE, FRAME_PREAMBLE};
    wire.insert(wire.end(), frame.begin(), frame.end());

    // Only a receiver that is searching, with no A2 counted before an A2-opened frame, takes the
    // frame for certain.
    const bool checked = !command.IsCollecting() && (searching || openWithEe);
    if (checked)
        g_Expected.Capture();
    const int count = command.GetCount();
    const std::vector<int> results = Feed(command, wire, cut);
    if (!checked)
        return false;

    for (std::size_t i = 0; i + 1 < results.size(); ++i)
    {
        if (results[i] != 0)
            Fail("a frame was taken as complete before its last byte");
    }
    const int last = results.back();
    if (broken)
    {
        if (last != 0)
            Fail("a broken frame passed the check");
        if (command.GetCount() != count || !g_Expected.IsInPlace())
            Fail("a broken frame changed the queue or the image");
        (void)tooLong;
        return true;
    }
    if (last != 1)
        Fail("a good frame did not pass the check");
    int expectedCount = count;
    bool searchingAfter = true;
    if (r.kind == REPLY_ACK)
        expectedCount = std::max(count - 1, 0);
    else if (r.kind == REPLY_DATA && length == 0)
    {
        if (g_ReplyEchoError != 1)
            Fail("an empty data reply did not set the reply error");
        searchingAfter = false; // the receiver stays collecting until it is reset
    }
    else if (r.kind == REPLY_DATA && IsFiledType(r.type))
    {
        File(g_Expected, r);
        expectedCount = std::max(count - 1, 0);
    }
    if (command.GetCount() != expectedCount)
        Fail("the queue is not what the reply kind says");
    if (r.kind == REPLY_REJECT && command.GetHead() && command.GetHead()->GetReadOffset() != 0)
        Fail("a rejected frame is not written again from its first byte");
    if (!g_Expected.IsInPlace())
        Fail("the image is not what the filing rules give");
    return searchingAfter;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    static const bool initialised = []
    {
        InitData();
        g_StartUp.Capture();
        return true;
    }();
    (void)initialised;
    RestoreStartUp();
    Input in(data, size);
    NullPoster poster;
    CKTVCommand command;
    command.SetOwner(&poster);
    const std::uint8_t setup = in.Next();
    const int queued = setup % 8;
    // Status polls are compared from the 100th on; the input may start at the 99th.
    if (setup & 0x80)
        g_StatusPollCount = 99;
    Bytes kinds;
    for (int i = 0; i < queued; ++i)
        kinds.push_back(in.Next());
    for (int i = 0; i < queued; ++i)
        QueueFrame(command, kinds[static_cast<std::size_t>(i)], i);

    bool searching = true;
    while (!in.AtEnd())
    {
        const std::uint8_t op = in.Next();
        switch (op % 4)
        {
        case 0:
        {
            // Arbitrary bytes, as one report.
            const std::size_t n = std::min<std::size_t>(in.Next() % (kHidPayloadBytes + 1), in.Left());
            Bytes bytes;
            for (std::size_t i = 0; i < n; ++i)
                bytes.push_back(in.Next());
            Feed(command, bytes, kHidPayloadBytes);
            searching = false;
            break;
        }
        case 1:
        case 2:
            searching = LaidOutFrame(command, in, op, searching);
            break;
        default:
            if (op & 4)
            {
                command.ClearQueue();
                for (int i = 0; i < queued; ++i)
                    QueueFrame(command, kinds[static_cast<std::size_t>(i)], i);
            }
            else
            {
                command.ResetReceiver();
            }
            searching = true;
            break;
        }
    }
    return 0;
}
