/*
 * Tests the firmware update engine without a running link. A loaded file is checked for its kind
 * and size, and each FirmwareStep call is examined by draining the frames it left on the command
 * queue. The FirmwareSteps fixture builds the simulated amplifier, port, claims, link and update
 * in dependency order and collects the engine's user messages in a list. Later tests check that
 * files which are not regular, or are too large, are refused without blocking or being read whole.
 * The last test checks that loading from memory matches loading from a file.
 */
#include "DataDefine.h"
#include "DeviceGlobals.h"
#include "FirmwareUpdate.h"
#include "FrameBuilder.h"
#include "RecordingPoster.h"
#include "SimHidPort.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <numeric>

using Bytes = std::vector<std::uint8_t>;

namespace
{
// One queued step frame, reduced to what the sequence tests compare: the step code, the sequence
// number and the payload found between the 14 header bytes and the 2 trailing bytes.
struct Queued
{
    int step, sequence;
    Bytes payload;
    bool operator==(const Queued&) const = default;
};

// Lets gtest print a mismatch; the payload is shown by its length only.
std::ostream& operator<<(std::ostream& out, const Queued& q)
{
    return out << "{step " << q.step << " seq " << q.sequence << " " << q.payload.size() << " bytes}";
}

// The step frames queued by the engine, without running a link: each FirmwareStep call is looked
// at as the transfer thread would find the queue.
class FirmwareSteps : public ::testing::Test
{
protected:
    // ResetDeviceState runs first, so globals the engine reads and sets, such as
    // g_FirmwareProgressRange and g_DspImageLoaded, start as in a fresh program. Each object is
    // built on the ones before it: the port on amp and clock, the link on port, command, claims
    // and clock, and the update on command, link and poster.
    void SetUp() override
    {
        ResetDeviceState();
        // The folder is named by process id only, so the tests of one run share it; TearDown
        // empties it after each test.
        folder = std::filesystem::temp_directory_path() / ("qad-fw-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        claims = std::make_unique<DeviceClaims>((folder / "claims").string());
        port = std::make_unique<SimHidPort>(amp, clock);
        link = std::make_unique<CUsbLink>(*port, command, *claims, clock);
        // Every user message goes into messages; the text given to the second callback is dropped.
        update = std::make_unique<CFirmwareUpdate>(
            command, *link, poster, [this](const std::string& m) { messages.push_back(m); },
            [](const std::string&) {});
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::filesystem::path Write(const std::string& name, const Bytes& bytes)
    {
        const auto path = folder / name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    // Bytes counting up from 7 and wrapping at 256, so a 64-byte image holds 7 to 70 and its first
    // byte is always 7.
    static Bytes Image(std::size_t n)
    {
        Bytes b(n);
        std::iota(b.begin(), b.end(), std::uint8_t{7});
        return b;
    }

    // One step call, and what it queued.
    std::vector<Queued> Step()
    {
        // FirmwareStep queues one step's frames on command. Draining them here leaves the queue
        // empty for the next call, as the transfer thread would after sending.
        update->FirmwareStep();
        std::vector<Queued> out;
        while (CSendData* f = command.GetHead())
        {
            const auto& d = f->GetData();
            out.push_back({f->GetCommand(), f->GetSequence(), Bytes(d.begin() + 14, d.end() - 2)});
            EXPECT_EQ(d[8], f->GetCommand()) << "the step code travels in the channel byte";
            EXPECT_EQ(d[4], FRAME_KIND_WRITE);
            EXPECT_EQ(d[7], FRAME_TYPE_SYSTEM);
            command.RemoveHead();
        }
        return out;
    }

    // Declared before the unique_ptr members, so amp and clock outlive them; those members are
    // destroyed in reverse order, the update before the link it uses and the link before its port.
    SimulatedAmplifier amp;
    ManualClock clock;
    RecordingPoster poster;
    CKTVCommand command;
    std::filesystem::path folder;
    std::unique_ptr<DeviceClaims> claims;
    std::unique_ptr<SimHidPort> port;
    std::unique_ptr<CUsbLink> link;
    std::unique_ptr<CFirmwareUpdate> update;
    std::vector<std::string> messages;
};

Bytes Ff(std::size_t n)
{
    return Bytes(n, 0xFF);
}

// Takes a by value and appends b to that copy.
Bytes Cat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Copies n bytes starting at from; the caller keeps from + n within b.
Bytes Slice(const Bytes& b, std::size_t from, std::size_t n)
{
    return Bytes(b.begin() + static_cast<std::ptrdiff_t>(from),
                 b.begin() + static_cast<std::ptrdiff_t>(from + n));
}
} // namespace

TEST_F(FirmwareSteps, StartFrameBytes)
{
    ASSERT_TRUE(update->LoadFirmwareFile(Write("a.dsp", Image(10))));
    // The first step queues the probe; removing it leaves the start frame at the head.
    update->FirmwareStep(); // probe
    command.RemoveHead();
    update->FirmwareStep();
    // 14 header bytes, with the write kind at index 4, the system type at 7 and the step code at
    // 8, then 16 zero payload bytes, then 2 trailing bytes.
    const Bytes expected =
        Cat(Cat({0xA2, 0xA2, 0xA2, 0xA3, 0xB3, 0x01, 0x00, 0x04, 0xB0, 0x00, 0x00, 0x00, 0x10, 0x00},
                Bytes(16, 0)),
            {0x16, 0xAA});
    ASSERT_TRUE(command.GetHead());
    EXPECT_EQ(command.GetHead()->GetData(), expected);
}

TEST_F(FirmwareSteps, DspSequences)
{
    const Bytes small = Image(48);
    ASSERT_TRUE(update->LoadFirmwareFile(Write("small.dsp", small)));
    const std::uint8_t sum48 = update->Checksum();
    // A 48-byte image fills exactly one block. The probe, at sequence 0 with 48 zeros, comes
    // alone; the next step sends start, info, the single data block and the end carrying the
    // checksum, and nothing is left after that.
    EXPECT_EQ(Step(), (std::vector<Queued>{{FW_PROBE, 0, Bytes(48, 0)}}));
    const Bytes info(4, small[0]);
    EXPECT_EQ(Step(), (std::vector<Queued>{{FW_DSP_START, 1, Bytes(16, 0)},
                                           {FW_DSP_INFO, 2, info},
                                           {FW_DSP_DATA, 3, small},
                                           {FW_DSP_END, 3, {sum48}}}));
    EXPECT_TRUE(Step().empty()) << "nothing is left";

    // 49 bytes need two blocks. The first step stops after one data block; the next restarts at
    // sequence 1 and sends the last byte padded with 47 0xFF bytes, then the end.
    const Bytes image = Image(49);
    ASSERT_TRUE(update->LoadFirmwareFile(Write("b.dsp", image)));
    Step();
    EXPECT_EQ(Step(), (std::vector<Queued>{{FW_DSP_START, 1, Bytes(16, 0)},
                                           {FW_DSP_INFO, 2, Bytes(4, image[0])},
                                           {FW_DSP_DATA, 3, Slice(image, 0, 48)}}));
    EXPECT_EQ(Step(), (std::vector<Queued>{{FW_DSP_DATA, 1, Cat({image[48]}, Ff(47))},
                                           {FW_DSP_END, 1, {update->Checksum()}}}));
}

TEST_F(FirmwareSteps, ControllerSequence)
{
    const Bytes image = Image(100);
    ASSERT_TRUE(update->LoadFirmwareFile(Write("hand.contr", image)));
    // Loading a .contr file posts one warning before any step is taken.
    ASSERT_EQ(messages.size(), 1u) << "the controller warning";
    EXPECT_NE(messages[0].find("手控器升级之前请断开蓝牙"), std::string::npos);
    Step();
    EXPECT_EQ(Step(), (std::vector<Queued>{{FW_CTRL_START, 1, Bytes(16, 0)},
                                           {FW_CTRL_PREPARE, 2, Bytes(16, 0)},
                                           {FW_CTRL_DATA, 3, Slice(image, 0, 48)}}));
    // 100 bytes make blocks at 0, 48 and 96. Each later step carries one block at sequence 1, and
    // the last block holds 4 bytes followed by 44 bytes of 0xFF.
    EXPECT_EQ(Step(), (std::vector<Queued>{{FW_CTRL_DATA, 1, Slice(image, 48, 48)}}));
    // The end carries the checksum of the controller image, by the DSP formula.
    std::uint8_t sum = 0x12;
    for (std::size_t i = 4; i < image.size(); ++i)
        sum ^= image[i];
    EXPECT_EQ(Step(), (std::vector<Queued>{{FW_CTRL_DATA, 1, Cat(Slice(image, 96, 4), Ff(44))},
                                           {FW_CTRL_END, 1, {sum}}}));
}

TEST_F(FirmwareSteps, ChecksumAndInfoByte)
{
    ASSERT_TRUE(update->LoadFirmwareFile(Write("c.dsp", {0, 1, 2, 3, 4, 5})));
    // The checksum is 0x12 XORed with every byte from index 4 on: 0x12 ^ 4 ^ 5 = 0x13.
    EXPECT_EQ(update->Checksum(), 0x13);
    ASSERT_TRUE(update->LoadFirmwareFile(Write("d.dsp", {0x5A, 1, 2, 3})));
    Step();
    // The info frame, the second frame of the second step, repeats the first image byte four
    // times.
    EXPECT_EQ(Step()[1].payload, (Bytes{0x5A, 0x5A, 0x5A, 0x5A}));
}

TEST_F(FirmwareSteps, FileKindsAndSizes)
{
    // The range is the number of 48-byte blocks plus 6, e.g. 480 / 48 + 6 = 16. The 300000-byte
    // .bin gives a DSP image of 300000 - 262152 = 37848 bytes, yet a range of (300000 - 196613) /
    // 48 + 6 = 2153 + 6 = 2159. Files of 262150 and 262152 bytes leave no image and are refused,
    // as is an empty file.
    const struct
    {
        const char* name;
        std::size_t size;
        bool accepted;
        std::size_t dspImage, controllerImage;
        int range;
        const char* message;
    } cases[] = {
        {"fw.dsp", 480, true, 480, 0, 480 / 48 + 6, nullptr},
        {"fw.DSP", 480, false, 0, 0, -1, "升级文件类型错误！"},
        {"a.b.contr", 96, true, 0, 96, 96 / 48 + 6, "          手控器"},
        {"fw.contr.txt", 96, false, 0, 0, -1, "升级文件类型错误！"},
        {"noextension", 96, false, 0, 0, -1, "升级文件类型错误！"},
        {"anything.bin", 300000, true, 37848, 0, 103387 / 48 + 6, nullptr},
        {"empty.dsp", 0, false, 0, 0, -1, "Hex File error!"},
        {"trailer-only.bin", 262150, false, 0, 0, -1, "Hex File error!"},
        {"trailer-edge.bin", 262152, false, 0, 0, -1, "Hex File error!"},
    };
    for (const auto& c : cases)
    {
        messages.clear();
        g_FirmwareProgressRange = -1;
        // A good 96-byte load before each case gives a state that a refused file must leave
        // unchanged.
        ASSERT_TRUE(update->LoadFirmwareFile(Write("good.dsp", Image(96)))) << "a good load first";
        const std::size_t dspBefore = update->DspImageSize();
        // Cleared again because the good load just set it.
        g_FirmwareProgressRange = -1;
        EXPECT_EQ(update->LoadFirmwareFile(Write(c.name, Image(c.size))), c.accepted) << c.name;
        if (c.accepted)
        {
            EXPECT_EQ(update->DspImageSize(), c.dspImage) << c.name;
            EXPECT_EQ(update->ControllerImageSize(), c.controllerImage) << c.name;
            EXPECT_EQ(g_FirmwareProgressRange, c.range) << c.name;
            EXPECT_EQ(g_DspImageLoaded, c.dspImage > 0 ? 1 : 0) << c.name;
        }
        else
        {
            EXPECT_EQ(update->DspImageSize(), dspBefore) << c.name << ": a refused file changes nothing";
            EXPECT_EQ(g_FirmwareProgressRange, -1) << c.name;
        }
        if (c.message)
        {
            ASSERT_FALSE(messages.empty()) << c.name;
            // rfind with position 0 checks that the last message starts with the expected text.
            EXPECT_EQ(messages.back().rfind(c.message, 0), 0u) << c.name << ": " << messages.back();
        }
        else
        {
            EXPECT_TRUE(messages.empty()) << c.name;
        }
    }
    EXPECT_FALSE(update->LoadFirmwareFile(folder / "missing.dsp"));
    EXPECT_EQ(messages.back(), "Hex File error!");
}

TEST_F(FirmwareSteps, ReplyWaits)
{
    const struct
    {
        int step, ms;
    } cases[] = {{FW_DSP_START, 3000},  {FW_DSP_INFO, 8000},    {FW_DSP_DATA, 2000},
                 {FW_DSP_END, 2000},    {FW_CTRL_START, 30000}, {FW_CTRL_PREPARE, 30000},
                 {FW_CTRL_DATA, 10000}, {FW_CTRL_END, 8000}};
    // The reply wait per step, in milliseconds; the controller steps wait longest.
    for (const auto& c : cases)
        EXPECT_EQ(CFirmwareUpdate::ReplyWait(c.step).count(), c.ms) << c.step;
}

// ---- What a firmware file may be -----------------------------------------------------------------

namespace
{
// Bytes this process has read through read calls so far (the kernel's count), or -1.
long long BytesReadSoFar()
{
    // Reads key and value pairs from /proc/self/io. rchar counts every byte the process has read
    // through read calls, so the difference across a load shows how much of a file the loader
    // read.
    std::ifstream io("/proc/self/io");
    std::string key;
    long long value = 0;
    while (io >> key >> value)
    {
        if (key == "rchar:")
            return value;
    }
    return -1;
}
} // namespace

TEST_F(FirmwareSteps, WhatIsNoRegularFileIsRefusedWithTheFileMessageAndNothingWaits)
{
    std::filesystem::create_directory(folder / "fw.dsp");
    ASSERT_EQ(::mkfifo((folder / "pipe.dsp").c_str(), 0600), 0); // no writer: an open to read would wait
    std::filesystem::create_symlink("/dev/zero", folder / "zero.contr");
    // A directory, a FIFO nobody writes to, a symlink to /dev/zero, /dev/zero itself and a missing
    // file. Finishing the loop at all shows that no open or read waited forever.
    for (const std::filesystem::path& path : {folder / "fw.dsp", folder / "pipe.dsp", folder / "zero.contr",
                                              std::filesystem::path("/dev/zero"), folder / "missing.dsp"})
    {
        SCOPED_TRACE(path.string());
        // Reloaded each time so that a 96-byte image is there to be kept.
        ASSERT_TRUE(update->LoadFirmwareFile(Write("good.dsp", Image(96))));
        messages.clear();
        // Set to the path so the test can see the loader clear it.
        g_FirmwarePath = path.string();
        g_FirmwareProgressRange = -1;
        EXPECT_FALSE(update->LoadFirmwareFile(path));
        EXPECT_EQ(messages, (std::vector<std::string>{"Hex File error!"}));
        EXPECT_EQ(g_FirmwarePath, "") << "a file that cannot be read is forgotten";
        EXPECT_EQ(update->DspImageSize(), 96u) << "the last good load stays";
        EXPECT_EQ(g_FirmwareProgressRange, -1);
    }
    // With g_Language 1 the same refusal gives the other language's message; it is put back to 0
    // because later tests read this global.
    g_Language = 1;
    messages.clear();
    EXPECT_FALSE(update->LoadFirmwareFile(folder / "fw.dsp"));
    EXPECT_EQ(messages, (std::vector<std::string>{"固件文件错误!"}));
    g_Language = 0;
}

TEST_F(FirmwareSteps, ALargeFileIsReadOnlyAsFarAsItsImageAndAnImageBeyondTheLimitIsRefused)
{
    // Without the kernel's read count the read budgets below cannot be checked, so the test stops
    // here.
    ASSERT_GE(BytesReadSoFar(), 0) << "the kernel's read count (/proc/self/io)";
    // Holes: no disk space, but reading them costs as much as reading data.
    const auto sparse = [this](const std::string& name, std::uintmax_t size)
    {
        // Only 64 bytes are data; resize_file extends the file with holes that read as zeros.
        const auto path = Write(name, Image(64));
        std::filesystem::resize_file(path, size);
        return path;
    };
    // The largest accepted file is kMaxFirmwareImageBytes + 262152 bytes, which gives an image of
    // exactly the limit. One byte more is refused, and so is a 1 GiB file.
    const struct
    {
        const char* name;
        std::uintmax_t size;
        bool accepted;
    } cases[] = {
        {"largest.bin", kMaxFirmwareImageBytes + 262152, true},
        {"too-large.dsp", kMaxFirmwareImageBytes + 262153, false},
        {"gigabyte.dsp", std::uintmax_t{1} << 30, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto path = sparse(c.name, c.size);
        messages.clear();
        g_FirmwarePath = path.string();
        const long long before = BytesReadSoFar();
        EXPECT_EQ(update->LoadFirmwareFile(path), c.accepted);
        const long long read = BytesReadSoFar() - before;
        if (c.accepted)
        {
            EXPECT_TRUE(messages.empty());
            EXPECT_EQ(update->DspImageSize(), kMaxFirmwareImageBytes);
            EXPECT_EQ(g_FirmwareProgressRange, static_cast<int>((c.size - 196613) / kFirmwareBlockBytes + 6));
            // Reading less than the image plus 1 MiB shows that the loader stops at the end of the
            // image.
            EXPECT_LT(read, static_cast<long long>(kMaxFirmwareImageBytes + (1 << 20)))
                << "the trailer is not read";
            // Image bytes 4..63, then only zeros.
            const Bytes head = Image(64);
            // Bytes past 63 are holes that read as zero, so XORing them changes nothing; the
            // checksum comes from bytes 4 to 63 alone.
            std::uint8_t sum = 0x12;
            for (std::size_t i = 4; i < head.size(); ++i)
                sum ^= head[i];
            EXPECT_EQ(update->Checksum(), sum);
        }
        else
        {
            EXPECT_EQ(messages, (std::vector<std::string>{"Hex File error!"}));
            // Unlike a file that cannot be read, a readable file that is too large keeps
            // g_FirmwarePath.
            EXPECT_EQ(g_FirmwarePath, path.string()) << "the file could be read; it is no firmware";
            // Under 1 MiB read, so the refusal comes before the image is read.
            EXPECT_LT(read, 1 << 20) << "nothing of a refused image is read";
        }
    }
}

TEST_F(FirmwareSteps, TheFileLoaderAndTheInMemoryLoaderAgree)
{
    const Bytes image = Image(200);
    // LoadFirmwareImage takes a name, the full file size and the bytes at hand. For a .contr file
    // the 200 bytes are the whole image, and they must give the same checksum as loading the file.
    ASSERT_TRUE(update->LoadFirmwareImage("hand.contr", image.size(), image));
    EXPECT_EQ(update->ControllerImageSize(), 200u);
    const std::uint8_t fromMemory = update->Checksum();
    ASSERT_TRUE(update->LoadFirmwareFile(Write("hand.contr", image)));
    EXPECT_EQ(update->Checksum(), fromMemory);
    // A large file given by its first bytes only: the image is what lies before the trailer.
    ASSERT_TRUE(update->LoadFirmwareImage("any.bin", image.size() + 262152, image));
    EXPECT_EQ(update->DspImageSize(), 200u);
    EXPECT_EQ(update->Checksum(), fromMemory);
    // Fewer bytes at hand than the image needs: refused, nothing changes.
    messages.clear();
    // 200 + 262153 needs 201 image bytes, but only 200 are given. The load is refused with the
    // file message, and the 200-byte image stays.
    EXPECT_FALSE(update->LoadFirmwareImage("any.bin", image.size() + 262153, image));
    EXPECT_EQ(messages, (std::vector<std::string>{"Hex File error!"}));
    EXPECT_EQ(update->DspImageSize(), 200u);
}
