// Feeds arbitrary firmware files, in memory, to the firmware loader, then lets it queue its whole
// step sequence. Besides the sanitizers' findings, a run stops when:
//   - the loader takes or refuses a file against the rules (kind by size, then by the text after
//     the last "."; an empty image or one above the limit refused with the file message);
//   - a refused file changed the images or the progress range;
//   - an accepted file's image, checksum, progress range or messages are not the rules';
//   - the queued frames are not the step sequence: the probe, START and INFO (DSP) or START and
//     PREPARE (controller), the image in 48-byte blocks padded with 0xFF, END with the checksum,
//     every frame laid out and checked as the device expects, numbered 1, 2, 3 within a call.
//
// Input layout: byte 0 the name's length (mod 24), then the name's bytes; then one byte that
// says how the file's size is made (bit 0: the bytes are the start of a large file; bit 1: two
// bytes of extra size follow; bit 2: the large file's image lies around the size limit); the
// rest is the file's bytes. Every rule shows on small files (large ones are given by their first
// bytes), so CI runs it with -max_len=512: longer images only add data blocks.

#include "DataDefine.h"
#include "DeviceGlobals.h"
#include "FirmwareUpdate.h"
#include "FrameBuilder.h"
#include "Tables.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace
{
using Bytes = std::vector<std::uint8_t>;

constexpr std::uintmax_t kTrailer = 262152;

class NullPoster : public MessagePoster
{
public:
    void Deliver(const LinkPost&) override {}
};

// A port with no device behind it: the loader and the step queue never touch it.
class NoDevicePort : public HidPort
{
public:
    std::vector<HidDeviceInfo> Enumerate() override { return {}; }
    bool Open(const std::string&) override { return false; }
    void Close() override {}
    bool IsOpen() const override { return false; }
    bool Write(const HidReport&) override { return false; }
    ReadResult Read(HidReport&, std::chrono::milliseconds) override { return ReadResult::Error; }
};

void Fail(const char* what)
{
    std::fprintf(stderr, "firmware file fuzzer: %s\n", what);
    std::abort();
}

struct Engine
{
    NullPoster poster;
    NoDevicePort port;
    CKTVCommand command;
    DeviceClaims claims{(std::filesystem::temp_directory_path() / "qad-fuzz-firmware-claims").string()};
    ManualClock clock;
    CUsbLink link{port, command, claims, clock};
    std::vector<std::string> messages;
};

Engine& TheEngine()
{
    static Engine engine;
    return engine;
}

std::string Extension(const std::string& name)
{
    const std::string file = std::filesystem::path(name).filename().string();
    const auto dot = file.rfind('.');
    return dot == std::string::npos ? std::string() : file.substr(dot + 1);
}

std::uint8_t Checksum(std::span<const std::uint8_t> image)
{
    std::uint8_t sum = 0x12;
    for (std::size_t i = 4; i < image.size(); ++i)
        sum ^= image[i];
    return sum;
}

// Takes the frames one FirmwareStep call queued, checking each frame's layout.
struct Queued
{
    int step;
    int sequence;
    Bytes payload;
};

std::vector<Queued> TakeQueued(CKTVCommand& command)
{
    std::vector<Queued> out;
    while (CSendData* frame = command.GetHead())
    {
        const Bytes& d = frame->GetData();
        if (d.size() < kFrameOverheadBytes)
            Fail("a frame shorter than its header");
        const std::size_t length = d[12] | (d[13] << 8);
        if (d.size() != length + kFrameOverheadBytes || d[0] != FRAME_PREAMBLE || d[1] != FRAME_PREAMBLE ||
            d[2] != FRAME_PREAMBLE || d[3] != FRAME_START || d[4] != FRAME_KIND_WRITE || d[5] != g_DeviceId ||
            d[6] != 0 || d[7] != FRAME_TYPE_SYSTEM || d[8] != frame->GetCommand() || d[9] != 0 ||
            d[10] != 0 || d[11] != 0 || d[d.size() - 1] != FRAME_END ||
            d[d.size() - 2] != FrameCheck(d.data(), d.size()))
            Fail("a step frame is not laid out as the device expects");
        out.push_back(
            {frame->GetCommand(), frame->GetSequence(), Bytes(d.begin() + kFrameHeaderBytes, d.end() - 2)});
        command.RemoveHead();
    }
    return out;
}

bool Is(const Queued& q, int step, int sequence, std::size_t payloadBytes)
{
    return q.step == step && q.sequence == sequence && q.payload.size() == payloadBytes;
}

// Runs the whole step sequence and checks it against the image.
void CheckSteps(Engine& e, CFirmwareUpdate& update, std::span<const std::uint8_t> image, bool dsp)
{
    const int start = dsp ? FW_DSP_START : FW_CTRL_START;
    const int second = dsp ? FW_DSP_INFO : FW_CTRL_PREPARE;
    const int data = dsp ? FW_DSP_DATA : FW_CTRL_DATA;
    const int end = dsp ? FW_DSP_END : FW_CTRL_END;
    const std::uint8_t sum = Checksum(image);

    update.FirmwareStep();
    const std::vector<Queued> probe = TakeQueued(e.command);
    if (probe.size() != 1 || !Is(probe[0], FW_PROBE, 0, 48))
        Fail("the first frame is not the probe");

    Bytes sent;
    bool ended = false;
    for (int call = 0; !ended; ++call)
    {
        update.FirmwareStep();
        const std::vector<Queued> frames = TakeQueued(e.command);
        std::size_t i = 0;
        int sequence = 1;
        if (call == 0)
        {
            if (frames.size() < 3 || !Is(frames[0], start, 1, 16) || !Is(frames[1], second, 2, dsp ? 4 : 16))
                Fail("the sequence does not begin with START and INFO or PREPARE");
            if (frames[0].payload != Bytes(16, 0) || (!dsp && frames[1].payload != Bytes(16, 0)) ||
                (dsp && frames[1].payload != Bytes(4, image[0])))
                Fail("START, INFO or PREPARE carries the wrong payload");
            i = 2;
            sequence = 3;
        }
        if (i >= frames.size() || !Is(frames[i], data, sequence, kFirmwareBlockBytes))
            Fail("a step call queued no data block");
        sent.insert(sent.end(), frames[i].payload.begin(), frames[i].payload.end());
        ++i;
        if (i < frames.size())
        {
            if (i + 1 != frames.size() || !Is(frames[i], end, sequence, 1) || frames[i].payload[0] != sum)
                Fail("the end frame is not the last, numbered as its data block, with the checksum");
            ended = true;
        }
        if (sent.size() > image.size() + kFirmwareBlockBytes)
            Fail("more data blocks than the image needs");
    }
    // The image, then 0xFF up to the end of its last block.
    if (sent.size() != (image.size() + kFirmwareBlockBytes - 1) / kFirmwareBlockBytes * kFirmwareBlockBytes ||
        !std::equal(image.begin(), image.end(), sent.begin()))
        Fail("the data blocks do not carry the image");
    for (std::size_t k = image.size(); k < sent.size(); ++k)
    {
        if (sent[k] != 0xFF)
            Fail("the last block is not padded with 0xFF");
    }
    update.FirmwareStep();
    if (e.command.GetCount() != 0)
        Fail("frames were queued after the end");
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    Engine& e = TheEngine();
    // A new update engine for every input, so that each input frees what it allocated (and the
    // leak check stays quiet); the command layer and the link are the same throughout.
    CFirmwareUpdate update(
        e.command, e.link, e.poster, [&e](const std::string& m) { e.messages.push_back(m); },
        [](const std::string&) {});
    std::size_t at = 0;
    const std::size_t nameLength = std::min<std::size_t>(data[at++] % 24, size - 1);
    const std::string name(reinterpret_cast<const char*>(data + at), nameLength);
    at += nameLength;
    if (at >= size)
        return 0;
    const std::uint8_t sizeMode = data[at++];
    std::uintmax_t extra = 0;
    if ((sizeMode & 2) && at + 2 <= size)
    {
        extra = data[at] | (data[at + 1] << 8);
        at += 2;
    }
    const std::span<const std::uint8_t> head(data + at, size - at);
    // A large file is given by its first bytes: its size reaches past the trailer by the bytes
    // at hand, plus (when asked) bytes not at hand, which must be refused; or its size lies
    // around the image limit.
    const bool large = sizeMode & 1;
    std::uintmax_t fileSize = head.size();
    if (large && (sizeMode & 4))
        fileSize = kTrailer + kMaxFirmwareImageBytes + extra - 0x8000;
    else if (large)
        fileSize = head.size() + kTrailer + extra;

    // What the rules say.
    std::uintmax_t imageBytes = fileSize;
    std::uintmax_t rangeBytes = fileSize;
    bool dsp = false;
    bool kindKnown = true;
    if (fileSize >= kDspFileThreshold)
    {
        dsp = true;
        imageBytes = fileSize > kTrailer ? fileSize - kTrailer : 0;
        rangeBytes = fileSize - 196613;
    }
    else if (Extension(name) == "dsp")
        dsp = true;
    else if (Extension(name) != "contr")
        kindKnown = false;
    const bool accept =
        kindKnown && imageBytes > 0 && imageBytes <= kMaxFirmwareImageBytes && head.size() >= imageBytes;

    // A good load first, so that a refusal has something to keep.
    static const Bytes good(100, 0x5A);
    e.messages.clear();
    if (!update.LoadFirmwareImage("good.dsp", good.size(), good))
        Fail("the good file was refused");
    e.command.ClearQueue();
    e.messages.clear();
    g_FirmwareProgressRange = -1;

    const bool loaded = update.LoadFirmwareImage(name, fileSize, head);
    if (loaded != accept)
        Fail(loaded ? "a file the rules refuse was loaded" : "a file the rules accept was refused");
    if (!loaded)
    {
        if (update.DspImageSize() != good.size() || update.ControllerImageSize() != 0 ||
            g_FirmwareProgressRange != -1)
            Fail("a refused file changed the update");
        const char* expected = !kindKnown ? "升级文件类型错误！" : "Hex File error!";
        if (e.messages.size() != 1 || e.messages[0] != expected)
            Fail("a refused file did not show its one message");
        return 0;
    }
    const std::span<const std::uint8_t> image = head.first(static_cast<std::size_t>(imageBytes));
    if (update.DspImageSize() != (dsp ? imageBytes : 0) ||
        update.ControllerImageSize() != (dsp ? 0 : imageBytes))
        Fail("the image is not the file's");
    if (update.Checksum() != Checksum(image))
        Fail("the checksum is not 0x12 XOR the image from byte 4");
    if (g_FirmwareProgressRange != static_cast<int>(rangeBytes / kFirmwareBlockBytes + 6))
        Fail("the progress range is not the rule's");
    if (g_DspImageLoaded != (dsp ? 1 : 0))
        Fail("the DSP flag does not follow the kind");
    if (e.messages.size() != (dsp ? 0u : 1u))
        Fail("the controller warning is shown for controller files only");
    CheckSteps(e, update, image, dsp);
    return 0;
}
