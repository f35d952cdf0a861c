/*
 * Drives the simulated amplifier through the fixture: test frames are built longhand with the byte
 * helpers, cut into 64-byte HID reports, and the replies are read back raw or as parsed frames.
 * The anonymous helpers read little-endian words and byte ranges out of a preset image, and they
 * make recognisable patterns so that a misplaced write or a reply from the wrong bank fails the
 * comparison. The tests cover where each write lands in the preset layout, the system
 * sub-commands, which frames are rejected and which are acknowledged, reassembly across reports,
 * frame recording, and the plug and claim lifecycle. A concurrency test at the end runs fault
 * injection from a second thread.
 */
#include "SimAmpFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace
{
// Reply kinds as they appear in header byte 4: 100 is the 0x64 of an acknowledgement and 102 is
// the 0x66 of a data reply, both of which appear in the raw frames below.
constexpr std::uint8_t kAck = 100;
constexpr std::uint8_t kReject = 101;
constexpr std::uint8_t kData = 102;

// There are six output channels of 304 bytes each, so channel c starts at 408 + 304c and channel 5
// ends at 2232. At 8 bytes per slot, 304 bytes hold slots 0 to 37.
constexpr std::size_t kOutput0 = 408;
constexpr std::size_t kOutputSize = 304;

// Reads the low byte first, so bytes E8 03 give 1000.
std::uint16_t Word(const SimPresetImage& image, std::size_t at)
{
    return static_cast<std::uint16_t>(image[at] | image[at + 1] << 8);
}

// The range from + count must lie inside the image, or the iterators run past its end.
Bytes Slice(const SimPresetImage& image, std::size_t from, std::size_t count)
{
    return Bytes(image.begin() + static_cast<std::ptrdiff_t>(from),
                 image.begin() + static_cast<std::ptrdiff_t>(from + count));
}

// Byte i is seed + 7i modulo 256, so seed 3 gives 3, 10, 17 and so on. Different seeds per case
// keep the expected bytes of each case distinct.
Bytes Pattern(std::size_t count, std::uint8_t seed)
{
    Bytes b(count);
    for (std::size_t i = 0; i < count; ++i)
        b[i] = static_cast<std::uint8_t>(seed + i * 7);
    return b;
}

// Copies a small block into Bytes so it can be compared with frame payloads.
Bytes Small(const SimSmallBlock& block)
{
    return Bytes(block.begin(), block.end());
}

// A preset whose every byte says which bank it is and where it sits.
SimPresetImage Marked(std::uint8_t bank)
{
    SimPresetImage image{};
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<std::uint8_t>(bank * 31 + i);
    return image;
}
} // namespace

using AmpsimAmplifier = AmpFixture;

TEST_F(AmpsimAmplifier, AnswersTheStatusPollByteForByte)
{
    // This is a request (B4) for bank 0, type 4, sub-command 3, with length 8 and eight zero
    // bytes. The check byte 0xBA is B4^01^04^03^08; the zero payload adds nothing to it.
    const Bytes poll = {0xA2, 0xA2, 0xA2, 0xA3, 0xB4, 0x01, 0x00, 0x04, 0x03, 0x00, 0x00, 0x00,
                        0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xBA, 0xAA};
    Send(poll);
    const std::vector<HidReport> reports = TakeAll();
    ASSERT_EQ(reports.size(), 1u);
    // Data reply, bank 0, type 4, sub-command 3, three bytes: volume 60, state 1, source 0.
    const Bytes reply = {0xA2, 0xA2, 0xA2, 0xA3, 0x66, 0x01, 0x00, 0x04, 0x03, 0x00,
                         0x00, 0x00, 0x03, 0x00, 0x3C, 0x01, 0x00, 0x5E, 0xAA};
    // Report byte 0 is report id 0, followed by the 19-byte reply, then zeros up to 65 bytes. The
    // reply's length word is 3 and its check byte is 66^01^04^03^03^3C^01 = 0x5E.
    Bytes expected = Cat({{0x00}, reply});
    expected.resize(65, 0);
    EXPECT_EQ(Bytes(reports[0].begin(), reports[0].end()), expected);
}

TEST_F(AmpsimAmplifier, StartsWithTheDefaultsOfAFreshDevice)
{
    const SimPresetImage live = amp.Image(0);
    // One centre frequency for each of the 31 bands.
    const std::uint16_t iso[31] = {20,   25,   32,   40,   50,   63,    80,    100,   125,  160,  200,
                                   250,  315,  400,  500,  630,  800,   1000,  1250,  1600, 2000, 2500,
                                   3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};
    for (std::size_t c = 0; c < 6; ++c)
    {
        const std::size_t out = kOutput0 + c * kOutputSize;
        for (std::size_t b = 0; b < 31; ++b)
        {
            // Each band takes 8 bytes: its frequency word at +0, then the words 600 and 14 at +2
            // and +4.
            EXPECT_EQ(Word(live, out + 8 * b), iso[b]) << "channel " << c << " band " << b;
            EXPECT_EQ(Word(live, out + 8 * b + 2), 600);
            EXPECT_EQ(Word(live, out + 8 * b + 4), 14);
        }
        EXPECT_EQ(live[out + 248], 1) << "sound on";
        EXPECT_EQ(Word(live, out + 250), 60) << "0 dB";
        EXPECT_EQ(Slice(live, out + 288, 8), Cat({Bytes(7, ' '), {0}})) << "slot 36";
        EXPECT_EQ(Slice(live, out + 296, 8), Bytes(8, 0)) << "no channel name";
        // Even channels hold 100 at 264 and 0 at 265; odd channels hold the reverse.
        const bool left = c % 2 == 0;
        EXPECT_EQ(live[out + 264 + (left ? 0 : 1)], 100);
        EXPECT_EQ(live[out + 264 + (left ? 1 : 0)], 0);
    }
    const struct
    {
        std::size_t channel;
        std::uint16_t highPass, lowPass;
    } crossovers[] = {{0, 3000, 20000}, {1, 3000, 20000}, {2, 500, 3000},
                      {3, 500, 3000},   {4, 20, 500},     {5, 20, 500}};
    // The crossover words sit at 256 and 260, and channels pair up as 0-1, 2-3 and 4-5 with the
    // same range.
    for (const auto& x : crossovers)
    {
        EXPECT_EQ(Word(live, kOutput0 + x.channel * kOutputSize + 256), x.highPass) << x.channel;
        EXPECT_EQ(Word(live, kOutput0 + x.channel * kOutputSize + 260), x.lowPass) << x.channel;
    }
    // The microphone section at 184 and the music section at 296 each hold 9 bands of 8 bytes.
    for (std::size_t b = 0; b < 9; ++b)
    {
        EXPECT_EQ(Word(live, 184 + 8 * b), 1000) << "microphone band " << b;
        EXPECT_EQ(Word(live, 296 + 8 * b), 1000) << "music band " << b;
        EXPECT_EQ(Word(live, 296 + 8 * b + 2), 600);
    }
    EXPECT_EQ(live[371], 1) << "music input on";

    // Each stored preset is named "Preset n" padded with spaces to 15 characters, followed by a
    // NUL. Bytes 16 to 31 hold spaces, and the delay word at kOutput0 + 252 equals n.
    for (int n = 1; n <= 6; ++n)
    {
        const std::string name = "Preset " + std::to_string(n) + std::string(7, ' ');
        EXPECT_EQ(Slice(amp.Image(n), 0, 16), Cat({Text(name), {0}})) << n;
        EXPECT_EQ(Slice(amp.Image(n), 16, 16), Bytes(16, ' ')) << n;
        EXPECT_EQ(Word(amp.Image(n), kOutput0 + 252), n) << "the delay word tells the presets apart";
    }
    EXPECT_EQ(Slice(live, 0, 16), Cat({Bytes(15, ' '), {0}}));

    const SimSystemBlock system = amp.SystemBlock();
    // Bytes 0 to 7 of the system block are the settings and bytes 8 to 19 are the speaker types,
    // as the system write test reads them.
    EXPECT_EQ(Bytes(system.begin(), system.begin() + 20),
              (Bytes{0, 0, 60, 0, 0, 1, 0, 0, 6, 12, 15, 18, 22, 23, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(amp.SourceVolumes(), (SimSmallBlock{50, 50, 50, 50, 50, 0, 0, 0}));
    EXPECT_EQ(amp.LockBlock(), SimSmallBlock{});
    EXPECT_EQ(amp.MixGlobals(), SimSmallBlock{});
    EXPECT_EQ(amp.Identity(), "QAD-330-31EQ-V3.0");
    EXPECT_EQ(amp.Status(), (SimStatus{60, 1, 0}));
}

TEST_F(AmpsimAmplifier, AcknowledgesAnItemWriteAndChangesOnlyThatSlot)
{
    const Bytes slot = {0, 1, 50, 0, 96, 0, 1, 7};
    // This write has kind B3, bank 0, type 3, channel 2 and code 0x1F (slot 31), with header byte
    // 10 set to 1 and length 8. Its check byte is 0xF0.
    const Bytes write =
        Cat({{0xA2, 0xA2, 0xA2, 0xA3, 0xB3, 0x01, 0x00, 0x03, 0x02, 0x1F, 0x01, 0x00, 0x08, 0x00},
             slot,
             {0xF0, 0xAA}});
    SimPresetImage expected = amp.Image(0);
    // Slot 31 of output 2 sits at 408 + 608 + 248 = 1264.
    std::copy(slot.begin(), slot.end(), expected.begin() + kOutput0 + 2 * kOutputSize + 31 * 8);

    Send(write);
    const std::vector<HidReport> reports = TakeAll();
    ASSERT_EQ(reports.size(), 1u);
    // The acknowledgement echoes bank, type, channel and code but returns byte 10 as 0 and the
    // length as 0. Its check byte is 64^01^03^02^1F = 0x7B.
    const Bytes ack = {0xA2, 0xA2, 0xA2, 0xA3, 0x64, 0x01, 0x00, 0x03,
                       0x02, 0x1F, 0x00, 0x00, 0x00, 0x00, 0x7B, 0xAA};
    EXPECT_EQ(Bytes(reports[0].begin() + 1, reports[0].begin() + 17), ack);
    EXPECT_EQ(amp.Image(0), expected);
}

TEST_F(AmpsimAmplifier, ItemWritesLandInTheirSlot)
{
    const struct
    {
        const char* what;
        std::uint8_t type, channel, code;
        std::size_t offset; // in the preset, worked out by hand
    } cases[] = {
        {"output 0 band 0", 3, 0, 0, 408},
        {"output 5 name", 3, 5, 37, 408 + 5 * 304 + 296},
        {"output 3 crossover", 3, 3, 32, 408 + 3 * 304 + 256},
        {"music basic slot", 2, 2, 9, 296 + 72},
        {"music name", 2, 2, 13, 296 + 104},
        {"microphone band 3", 1, 0, 3, 184 + 24},
        {"effect name", 10, 0, 18, 32 + 144},
    };
    // An item lands at the section start + 8 × code. For example, output 5's name at code 37 lands
    // at +296, music code 9 at +72 in the section at 296, and effect code 18 at +144 in the
    // section at 32.
    for (const auto& c : cases)
    {
        // Seeding with the code gives each case different bytes.
        const Bytes slot = Pattern(8, c.code);
        SimPresetImage expected = amp.Image(0);
        std::copy(slot.begin(), slot.end(), expected.begin() + static_cast<std::ptrdiff_t>(c.offset));
        EXPECT_EQ(Exchange(Write(0, c.type, c.channel, c.code, slot)).kind, kAck) << c.what;
        EXPECT_EQ(amp.Image(0), expected) << c.what;
    }
}

TEST_F(AmpsimAmplifier, BlockWritesFillTheLiveImageOrAStoredPreset)
{
    const struct
    {
        const char* what;
        std::uint8_t bank, type, channel;
        std::size_t offset, bytes;
    } cases[] = {
        {"live output 1", 0, 3, 1, 408 + 304, 296}, {"preset 4 output 5", 4, 3, 5, 408 + 5 * 304, 296},
        {"preset 6 music", 6, 2, 2, 296, 112},      {"live music", 0, 2, 2, 296, 112},
        {"preset 1 effect", 1, 10, 0, 32, 96},
    };
    for (const auto& c : cases)
    {
        // Block writes use code 0 and fill the whole section. All seven banks are snapshotted
        // before the write so that any spill into another bank shows.
        const Bytes block = Pattern(c.bytes, c.channel);
        std::vector<SimPresetImage> expected;
        for (int bank = 0; bank <= 6; ++bank)
            expected.push_back(amp.Image(bank));
        std::copy(block.begin(), block.end(),
                  expected[c.bank].begin() + static_cast<std::ptrdiff_t>(c.offset));

        EXPECT_EQ(Exchange(Write(c.bank, c.type, c.channel, 0, block)).kind, kAck) << c.what;
        for (int bank = 0; bank <= 6; ++bank)
            EXPECT_EQ(amp.Image(bank), expected[static_cast<std::size_t>(bank)])
                << c.what << ", bank " << bank;
    }
}

TEST_F(AmpsimAmplifier, RequestOfOutput5OfPreset3ReturnsPreset3sBytes)
{
    for (std::uint8_t bank = 0; bank <= 6; ++bank)
        amp.SetImage(bank, Marked(bank));
    // This is a request for bank 3, type 3, channel 5. Its check byte is B4^01^03^03^05^08 = 0xB8.
    const Bytes request = {0xA2, 0xA2, 0xA2, 0xA3, 0xB4, 0x01, 0x03, 0x03, 0x05, 0x00, 0x00, 0x00,
                           0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xB8, 0xAA};
    Send(request);
    const std::vector<HidReport> reports = TakeAll();
    // A 296-byte payload plus 16 bytes of framing makes 312 bytes, which takes five 64-byte
    // reports (320 bytes), so the last 8 bytes are padding.
    ASSERT_EQ(reports.size(), 5u) << "312 bytes";
    const Bytes stream = Stream(reports);
    // The length bytes 28 01 read little-endian as 296.
    EXPECT_EQ(Bytes(stream.begin(), stream.begin() + 14),
              (Bytes{0xA2, 0xA2, 0xA2, 0xA3, 0x66, 0x01, 0x03, 0x03, 0x05, 0x00, 0x00, 0x00, 0x28, 0x01}));
    EXPECT_EQ(Bytes(stream.begin() + 14, stream.begin() + 14 + 296), Slice(Marked(3), 408 + 5 * 304, 296));
    // The check byte is at 310 and the 0xAA terminator at 311.
    EXPECT_EQ(stream[311], 0xAA);
    EXPECT_EQ(Bytes(stream.begin() + 312, stream.end()), Bytes(8, 0)) << "padding";
}

TEST_F(AmpsimAmplifier, BlockRequestsTakeTheBankByteAndEchoTheCode)
{
    for (std::uint8_t bank = 0; bank <= 6; ++bank)
        amp.SetImage(bank, Marked(bank));
    const struct
    {
        std::uint8_t bank, type, channel, code;
        std::size_t offset, bytes;
    } cases[] = {
        {0, 3, 0, 0xAB, 408, 296},        {2, 3, 4, 0xAB, 408 + 4 * 304, 296},
        {2, 3, 4, 0, 408 + 4 * 304, 296}, {6, 2, 2, 0xAB, 296, 112},
        {5, 2, 2, 0, 296, 112},           {0, 1, 0, 0, 184, 112},
        {3, 10, 0, 0xAB, 32, 96},
    };
    for (const auto& c : cases)
    {
        const SimFrame reply = Exchange(Request(c.bank, c.type, c.channel, c.code));
        EXPECT_EQ(reply.kind, kData);
        EXPECT_EQ(reply.bank, c.bank);
        EXPECT_EQ(reply.type, c.type);
        EXPECT_EQ(reply.channel, c.channel);
        EXPECT_EQ(reply.code, c.code);
        EXPECT_EQ(reply.payload, Slice(Marked(c.bank), c.offset, c.bytes))
            << "bank " << int(c.bank) << " type " << int(c.type);
    }
}

TEST_F(AmpsimAmplifier, AnswersSystemRequests)
{
    // System frames use type 4 with the sub-command in the channel byte. Only the name sub-command
    // 134 varies the bank here, choosing which preset's name comes back.
    const struct
    {
        const char* what;
        std::uint8_t subCommand, bank;
        Bytes payload;
    } cases[] = {
        {"status", 3, 0, {60, 1, 0}},
        {"identity", 136, 0, Text("QAD-330-31EQ-V3.0")},
        {"settings", 144, 0, {0, 0, 60, 0, 0, 1, 0, 0}},
        {"speaker types", 145, 0, {6, 12, 15, 18, 22, 23, 0, 0, 0, 0, 0, 0}},
        {"source volumes", 149, 0, {50, 50, 50, 50, 50, 0, 0, 0}},
        {"lock", 151, 0, Bytes(8, 0)},
        {"position", 64, 0, Bytes(8, 0)},
        {"name of preset 4", 134, 4, Text("Preset 4       ")},
        {"name of preset 1", 134, 1, Text("Preset 1       ")},
        {"live name", 134, 0, Text(std::string(15, ' '))},
    };
    for (const auto& c : cases)
    {
        const SimFrame reply = Exchange(Request(c.bank, 4, c.subCommand));
        EXPECT_EQ(reply.kind, kData) << c.what;
        EXPECT_EQ(reply.bank, c.bank) << c.what;
        EXPECT_EQ(reply.type, 4) << c.what;
        EXPECT_EQ(reply.channel, c.subCommand) << c.what;
        EXPECT_EQ(reply.payload, c.payload) << c.what;
    }
}

TEST_F(AmpsimAmplifier, SystemWritesAreStoredAndReadBack)
{
    const struct
    {
        const char* what;
        std::uint8_t subCommand;
        Bytes payload;
        // Each lambda captures nothing, so it converts to this plain function pointer.
        Bytes (*stored)(const SimulatedAmplifier&);
    } cases[] = {
        {"settings",
         144,
         {3, 9, 40, 0, 2, 0, 7, 8},
         [](const SimulatedAmplifier& a)
         {
             const SimSystemBlock s = a.SystemBlock();
             return Bytes(s.begin(), s.begin() + 8);
         }},
        {"speaker types",
         145,
         {1, 7, 13, 16, 19, 24, 2, 3, 4, 5, 6, 8},
         [](const SimulatedAmplifier& a)
         {
             const SimSystemBlock s = a.SystemBlock();
             return Bytes(s.begin() + 8, s.begin() + 20);
         }},
        {"source volumes",
         149,
         {10, 20, 30, 40, 50, 60, 70, 80},
         [](const SimulatedAmplifier& a) { return Small(a.SourceVolumes()); }},
        {"lock",
         151,
         {0, 0, 0, 0, 0x39, 0x30, 0, 0},
         [](const SimulatedAmplifier& a) { return Small(a.LockBlock()); }},
        {"position",
         64,
         {2, 5, 9, 0, 0, 0, 0, 1},
         [](const SimulatedAmplifier& a) { return Small(a.MixGlobals()); }},
    };
    // Each case must be acknowledged, stored verbatim, and then returned unchanged by a request
    // for the same sub-command.
    for (const auto& c : cases)
    {
        EXPECT_EQ(Exchange(Write(0, 4, c.subCommand, 0, c.payload)).kind, kAck) << c.what;
        EXPECT_EQ(c.stored(amp), c.payload) << c.what;
        EXPECT_EQ(Exchange(Request(0, 4, c.subCommand)).payload, c.payload) << c.what;
    }
    // Byte 24 lies beyond the 20 bytes that the settings and speaker types cover, so these writes
    // must leave it at 200.
    EXPECT_EQ(amp.SystemBlock()[24], 200) << "bytes no frame carries stay";
}

TEST_F(AmpsimAmplifier, PresetNameWritesNameThePresetOfTheBankByte)
{
    // 15 characters plus a NUL make 16 bytes. The reject test shows that a 15-byte name is
    // refused.
    const Bytes name = Cat({Text("Club night ABCD"), {0}});
    EXPECT_EQ(Exchange(Write(2, 4, 134, 0, name)).kind, kAck);
    EXPECT_EQ(Slice(amp.Image(2), 0, 16), name);
    EXPECT_EQ(Slice(amp.Image(3), 0, 16), Cat({Text("Preset 3       "), {0}}));
    EXPECT_EQ(Exchange(Request(2, 4, 134)).payload, Text("Club night ABCD"));

    // A 16th character in the payload never reaches the stored name: byte 15 stays the NUL.
    EXPECT_EQ(Exchange(Write(0, 4, 134, 0, Text("Live and loud!!X"))).kind, kAck);
    EXPECT_EQ(Slice(amp.Image(0), 0, 16), Cat({Text("Live and loud!!"), {0}}));
}

TEST_F(AmpsimAmplifier, FactoryResetRestoresTheDefaults)
{
    // The snapshot is taken before any change, so the reset must bring back every preset, the
    // system block, the name and the lock.
    const State fresh = Snapshot();
    Exchange(Write(0, 4, 144, 0, {1, 1, 1, 1, 1, 1, 1, 1}));
    Exchange(Write(3, 3, 2, 0, Bytes(296, 0x11)));
    Exchange(Write(0, 4, 134, 0, Cat({Text("Changed name..."), {0}})));
    Exchange(Write(0, 4, 151, 0, Bytes(8, 9)));
    ASSERT_NE(Snapshot(), fresh);

    // The reset is type 4, sub-command 0x89, with length 7 and seven zero bytes. Its check byte is
    // B3^01^04^89^07 = 0x38.
    const Bytes reset = {0xA2, 0xA2, 0xA2, 0xA3, 0xB3, 0x01, 0x00, 0x04, 0x89, 0x00, 0x00, 0x00,
                         0x07, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x38, 0xAA};
    EXPECT_EQ(Exchange(reset).kind, kAck);
    EXPECT_EQ(Snapshot(), fresh);
}

TEST_F(AmpsimAmplifier, StatusPollFollowsTheSettingsAndTheFrontPanel)
{
    // The status poll answers {settings[2], settings[5], settings[0]}, so settings
    // {3,0,40,0,0,0,0,0} give {40,0,3}.
    Exchange(Write(0, 4, 144, 0, {3, 0, 40, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Exchange(Request(0, 4, 3)).payload, (Bytes{40, 0, 3}));

    // The front panel writes back into the settings: {25,1,2} sets byte 2 to 25, byte 5 to 1 and
    // byte 0 to 2.
    amp.SetStatus({25, 1, 2});
    EXPECT_EQ(Exchange(Request(0, 4, 3)).payload, (Bytes{25, 1, 2}));
    EXPECT_EQ(Exchange(Request(0, 4, 144)).payload, (Bytes{2, 0, 25, 0, 0, 1, 0, 0}));
}

TEST_F(AmpsimAmplifier, RejectsFramesItCannotCarryOut)
{
    const struct
    {
        const char* what;
        Bytes frame;
    } cases[] = {
        {"output channel 6", Write(0, 3, 6, 0, Bytes(8, 1))},
        {"output slot 38", Write(0, 3, 0, 38, Bytes(8, 1))},
        {"block of 295 bytes", Write(0, 3, 0, 0, Bytes(295, 1))},
        {"block with a slot code", Write(0, 3, 0, 4, Bytes(296, 1))},
        {"bank 7", Write(7, 3, 0, 0, Bytes(296, 1))},
        {"music at channel 0", Write(0, 2, 0, 0, Bytes(112, 1))},
        {"music slot 14", Write(0, 2, 2, 14, Bytes(8, 1))},
        {"settings of 7 bytes", Write(0, 4, 144, 0, Bytes(7, 1))},
        {"speaker types of 8 bytes", Write(0, 4, 145, 0, Bytes(8, 1))},
        {"name of preset 7", Write(7, 4, 134, 0, Bytes(16, 'x'))},
        {"name of 15 bytes", Write(1, 4, 134, 0, Bytes(15, 'x'))},
        {"request of bank 9", Request(9, 3, 0, 0xAB)},
        {"request of output 6", Request(0, 3, 6)},
        {"name request of preset 7", Request(7, 4, 134)},
        {"unknown kind", Command(0xB5, 0, 4, 3, 0, Bytes(8, 0))},
    };
    // Every rejected frame must come back as a 101 with no payload and must leave the whole state
    // equal to this single snapshot.
    const State before = Snapshot();
    for (const auto& c : cases)
    {
        const SimFrame reply = Exchange(c.frame);
        EXPECT_EQ(reply.kind, kReject) << c.what;
        EXPECT_TRUE(reply.payload.empty()) << c.what;
        EXPECT_EQ(Snapshot(), before) << c.what;
    }
}

TEST_F(AmpsimAmplifier, AcknowledgesFramesItDoesNotKnow)
{
    // Unknown system sub-commands and frame types get an acknowledgement with no effect. Even an
    // unknown system request gets a 100, not a data reply.
    const struct
    {
        const char* what;
        Bytes frame;
    } cases[] = {
        {"firmware start step", Write(0, 4, 0xB0, 0, Bytes(16, 0))},
        {"firmware data step", Write(0, 4, 0xB2, 0, Bytes(48, 0x5C))},
        {"unknown system request", Request(0, 4, 0x20)},
        {"unknown frame type", Write(0, 7, 0, 0, Bytes(8, 0))},
    };
    const State before = Snapshot();
    for (const auto& c : cases)
    {
        const SimFrame reply = Exchange(c.frame);
        EXPECT_EQ(reply.kind, kAck) << c.what;
        EXPECT_EQ(Snapshot(), before) << c.what;
    }
}

TEST_F(AmpsimAmplifier, AnswersOnlyOnceTheLastReportOfAFrameIsIn)
{
    // 296 bytes plus 16 bytes of framing makes 312 bytes, which is five reports.
    const Bytes block = Pattern(296, 3);
    const std::vector<HidReport> reports = Reports(Write(1, 3, 4, 0, block));
    ASSERT_EQ(reports.size(), 5u);
    // Each of the first four reports is accepted but queues no reply.
    for (std::size_t i = 0; i + 1 < reports.size(); ++i)
    {
        ASSERT_TRUE(amp.ReceiveReport(reports[i]));
        EXPECT_EQ(amp.PendingReports(), 0u) << "after report " << i;
    }
    ASSERT_TRUE(amp.ReceiveReport(reports.back()));
    EXPECT_EQ(Replies().at(0).kind, kAck);
    EXPECT_EQ(Slice(amp.Image(1), 408 + 4 * 304, 296), block);
}

TEST_F(AmpsimAmplifier, ReassemblesAFrameWhosePreambleIsSplitAcrossReports)
{
    // 62 bytes of zeros first, so the first report ends A2 A2 and the second starts A2 A3.
    const std::vector<HidReport> reports = Reports(Cat({Bytes(62, 0), Request(0, 4, 136)}));
    // The request is 24 bytes, so 62 + 24 = 86 bytes need two reports. Report byte 0 is the id,
    // bytes 1 to 62 are zeros, and bytes 63 and 64 hold the first two A2s.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0][63], 0xA2);
    EXPECT_EQ(reports[0][64], 0xA2);
    for (const HidReport& r : reports)
        ASSERT_TRUE(amp.ReceiveReport(r));
    EXPECT_EQ(Replies().at(0).payload, Text("QAD-330-31EQ-V3.0"));
}

TEST_F(AmpsimAmplifier, AnswersTwoFramesOfOneReportInOrder)
{
    // Both 24-byte requests share the 48 bytes of a single report.
    Send(Cat({Request(0, 4, 3), Request(0, 4, 149)}));
    const std::vector<SimFrame> replies = Replies();
    ASSERT_EQ(replies.size(), 2u);
    EXPECT_EQ(replies[0].channel, 3);
    EXPECT_EQ(replies[1].channel, 149);
}

TEST_F(AmpsimAmplifier, LeavesADamagedFrameUnanswered)
{
    Bytes poll = Request(0, 4, 3);
    // The last byte is the AA terminator, so size − 2 is the check byte.
    poll[poll.size() - 2] ^= 0xFF;
    Send(poll);
    EXPECT_EQ(amp.PendingReports(), 0u);
    // A damaged frame is counted separately and is never added to the record of received frames.
    EXPECT_EQ(amp.DamagedFrameCount(), 1u);
    EXPECT_EQ(amp.ReceivedFrameCount(), 0u);

    // The next good frame is answered as usual.
    EXPECT_EQ(Exchange(Request(0, 4, 3)).kind, kData);
}

TEST_F(AmpsimAmplifier, RecordsEveryFrameInArrivalOrder)
{
    const Bytes slot = Pattern(8, 9);
    Bytes linked = Write(0, 3, 1, 33, slot);
    linked[10] = 1; // link flag
    // With an 8-byte payload the frame is 24 bytes long and its check byte is at 22. Raising byte
    // 10 from 0 to 1 changes the XOR by 1, so flipping bit 0 of the check keeps the frame valid.
    linked[22] ^= 1;
    Send(Request(0, 4, 136));
    Send(linked);
    Send(Request(3, 3, 5));
    Send(Write(2, 4, 134, 0, Cat({Text("Preset name 123"), {0}})));
    TakeAll();

    const std::vector<SimRecordedFrame> frames = amp.ReceivedFrames();
    ASSERT_EQ(frames.size(), 4u);
    // Only the second frame carries the link value 1, taken from header byte 10.
    const SimFrame expected[] = {
        {0xB4, 1, 0, 4, 136, 0, 0, Bytes(8, 0)},
        {0xB3, 1, 0, 3, 1, 33, 1, slot},
        {0xB4, 1, 3, 3, 5, 0, 0, Bytes(8, 0)},
        {0xB3, 1, 2, 4, 134, 0, 0, Cat({Text("Preset name 123"), {0}})},
    };
    for (std::size_t i = 0; i < frames.size(); ++i)
    {
        EXPECT_EQ(frames[i].sequence, i);
        EXPECT_EQ(frames[i].frame, expected[i]) << "frame " << i;
    }

    // With an argument of 2, only the frames from sequence number 2 onward come back.
    const std::vector<SimRecordedFrame> later = amp.ReceivedFrames(2);
    ASSERT_EQ(later.size(), 2u);
    EXPECT_EQ(later[0].sequence, 2u);

    amp.ClearReceivedFrames();
    EXPECT_EQ(amp.ReceivedFrameCount(), 0u);
    // The four frames recorded before the clear used sequence numbers 0 to 3.
    Exchange(Request(0, 4, 3));
    ASSERT_EQ(amp.ReceivedFrames().size(), 1u);
    EXPECT_EQ(amp.ReceivedFrames()[0].sequence, 4u) << "numbering goes on after a clear";
}

TEST_F(AmpsimAmplifier, AnswersWithTheIdentityItIsGiven)
{
    const struct
    {
        std::string identity;
        Bytes payload;
    } cases[] = {
        {"QAD-330-31EQ-V2.9", Text("QAD-330-31EQ-V2.9")},
        {"OTHER", Cat({Text("OTHER"), Bytes(12, 0)})},
        {"QAD-330-31EQ-V3.0-EXTRA", Text("QAD-330-31EQ-V3.0")},
    };
    for (const auto& c : cases)
    {
        amp.SetIdentity(c.identity);
        const SimFrame reply = Exchange(Request(0, 4, 136));
        EXPECT_EQ(reply.payload, c.payload) << c.identity;
    }
}

TEST_F(AmpsimAmplifier, UnpluggedItHearsNothingAndForgetsItsReplies)
{
    Send(Request(0, 4, 3));
    ASSERT_EQ(amp.PendingReports(), 1u);
    // The plug count taken before the unplug serves as the handle for TakeReport.
    const std::uint64_t plug = amp.PlugCount();
    amp.Unplug();
    EXPECT_FALSE(amp.IsPlugged());
    EXPECT_EQ(amp.PendingReports(), 0u);
    EXPECT_FALSE(amp.ReceiveReport(Reports(Request(0, 4, 3))[0]));
    HidReport r{};
    // After an unplug, reading with that handle reports Gone instead of a report.
    EXPECT_EQ(amp.TakeReport(r, plug), SimulatedAmplifier::ReadResult::Gone);

    amp.PlugIn();
    EXPECT_EQ(amp.TakeReport(r, plug), SimulatedAmplifier::ReadResult::Gone) << "an old handle stays dead";
    EXPECT_EQ(Exchange(Request(0, 4, 3)).kind, kData);
}

// A restart due once a reply is read does not outlive an unplug that came first: the device
// plugged back in starts afresh, and the first reply it gives leaves the handle alive.
TEST_F(AmpsimAmplifier, AnUnplugBeforeTheReplyIsReadCancelsTheRestartThatWasDue)
{
    // The restart is armed with the same type 4 and sub-command 3 as the poll that follows.
    amp.RestartAfter(4, 3);
    Send(Request(0, 4, 3));
    ASSERT_EQ(amp.PendingReports(), 1u);
    amp.Unplug();
    amp.PlugIn();
    // This is the count for the new plug, compared again after its first reply.
    const std::uint64_t plug = amp.PlugCount();
    EXPECT_EQ(Exchange(Request(0, 4, 136)).kind, kData);
    EXPECT_EQ(amp.PlugCount(), plug) << "no restart after the first reply of the new plug";
}

TEST_F(AmpsimAmplifier, LosesAHalfReceivedFrameWhenUnplugged)
{
    // Five reports in all, and only the first arrives before the unplug.
    const std::vector<HidReport> reports = Reports(Write(0, 3, 0, 0, Bytes(296, 4)));
    ASSERT_TRUE(amp.ReceiveReport(reports[0]));
    amp.Unplug();
    amp.PlugIn();
    for (std::size_t i = 1; i < reports.size(); ++i)
        ASSERT_TRUE(amp.ReceiveReport(reports[i]));
    // The remaining four reports carry no preamble, so no frame forms and nothing is answered or
    // recorded.
    EXPECT_EQ(amp.PendingReports(), 0u);
    EXPECT_EQ(amp.ReceivedFrameCount(), 0u);
}

TEST_F(AmpsimAmplifier, ClaimIsExclusiveAndEndsWithAnUnplug)
{
    // Claim yields a token while the device is plugged and unclaimed, and nothing otherwise.
    const std::optional<std::uint64_t> first = amp.Claim();
    ASSERT_TRUE(first.has_value());
    EXPECT_FALSE(amp.Claim().has_value());
    amp.Unplug();
    EXPECT_FALSE(amp.IsClaimed());
    EXPECT_FALSE(amp.Claim().has_value()) << "nothing to claim while unplugged";
    amp.PlugIn();
    const std::optional<std::uint64_t> second = amp.Claim();
    ASSERT_TRUE(second.has_value());
    // The first token belongs to the claim that the unplug ended, so releasing it must not free
    // the second claim.
    amp.Release(*first);
    EXPECT_TRUE(amp.IsClaimed()) << "a stale release leaves the new claim alone";
    amp.Release(*second);
    EXPECT_FALSE(amp.IsClaimed());
}

TEST_F(AmpsimAmplifier, TakesFramesFromOneThreadWhileAnotherInjectsFaults)
{
    constexpr int kPolls = 300;
    std::atomic<bool> done{false};
    // While this loop runs, a second thread keeps injecting and clearing faults, setting the
    // status, and reading state alongside the polling below.
    std::thread tester(
        [&]
        {
            while (!done.load())
            {
                // Arms one BadCheck fault.
                amp.InjectFault(SimFault::BadCheck, 1);
                amp.SetStatus({10, 1, 2});
                static_cast<void>(amp.ReceivedFrameCount());
                static_cast<void>(amp.Image(0));
                amp.ClearFaults();
            }
        });
    const std::vector<HidReport> poll = Reports(Request(0, 4, 3));
    int answered = 0;
    for (int i = 0; i < kPolls; ++i)
    {
        // The 24-byte poll fits in one report.
        ASSERT_TRUE(amp.ReceiveReport(poll[0]));
        answered += static_cast<int>(TakeAll().size());
    }
    done = true;
    tester.join();
    EXPECT_EQ(answered, kPolls) << "every poll gets one report, damaged or not";
    // All 300 polls are recorded and answered with one report each, so the injected faults never
    // lose an incoming frame or its reply.
    EXPECT_EQ(amp.ReceivedFrameCount(), static_cast<std::size_t>(kPolls));
}
