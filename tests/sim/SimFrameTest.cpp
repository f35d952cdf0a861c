/*
 * Tests EncodeSimFrame, SimFrameAssembler and CutIntoReports against hand-written bytes and
 * damaged input. One table of literal frames serves both the encoding and the parsing test, so
 * each row checks a round trip. The assembler keeps its state across Feed calls, so a frame may
 * arrive in pieces; InFrame tells whether a partial frame is held and Reset discards it.
 * CutIntoReports spreads a byte stream over 65-byte reports whose first byte is a zero id.
 */
#include "SimFrame.h"
#include "SimTestBytes.h"

#include <gtest/gtest.h>

namespace
{
// Every request in the table carries this 8-byte zero payload, which shows as the length bytes 08
// 00.
const Bytes kZeros8(8, 0);

// Frames whose every byte is written out by hand.
struct Literal
{
    const char* what;
    SimFrame fields;
    Bytes bytes;
};

// A frame's fields, set one by one: GCC 12 at -O3 loses track of the vector inside a braced
// aggregate in a long list of them and reports its clean-up as uninitialised
// (-Wmaybe-uninitialized).
SimFrame Fields(std::uint8_t kind, std::uint8_t bank, std::uint8_t type, std::uint8_t channel,
                std::uint8_t code, Bytes payload)
{
    SimFrame frame;
    frame.kind = kind;
    frame.deviceId = 1;
    frame.bank = bank;
    frame.type = type;
    frame.channel = channel;
    frame.code = code;
    frame.link = 0;
    frame.payload = std::move(payload);
    return frame;
}

// Built once on first use and shared by both table tests.
const std::vector<Literal>& Literals()
{
    static const std::vector<Literal> literals = {
        {"status poll", Fields(0xB4, 0, 4, 3, 0, kZeros8),
         Cat({{0xA2, 0xA2, 0xA2, 0xA3, 0xB4, 0x01, 0x00, 0x04, 0x03, 0x00, 0x00, 0x00, 0x08, 0x00},
              kZeros8,
              {0xBA, 0xAA}})},
        {"identity request", Fields(0xB4, 0, 4, 0x88, 0, kZeros8),
         Cat({{0xA2, 0xA2, 0xA2, 0xA3, 0xB4, 0x01, 0x00, 0x04, 0x88, 0x00, 0x00, 0x00, 0x08, 0x00},
              kZeros8,
              {0x31, 0xAA}})},
        {"factory reset", Fields(0xB3, 0, 4, 0x89, 0, Bytes(7, 0)),
         Cat({{0xA2, 0xA2, 0xA2, 0xA3, 0xB3, 0x01, 0x00, 0x04, 0x89, 0x00, 0x00, 0x00, 0x07, 0x00},
              Bytes(7, 0),
              {0x38, 0xAA}})},
        {"output 5 of preset 3", Fields(0xB4, 3, 3, 5, 0, kZeros8),
         Cat({{0xA2, 0xA2, 0xA2, 0xA3, 0xB4, 0x01, 0x03, 0x03, 0x05, 0x00, 0x00, 0x00, 0x08, 0x00},
              kZeros8,
              {0xB8, 0xAA}})},
        {"status reply",
         Fields(0x66, 0, 4, 3, 0, {0x3C, 0x01, 0x00}),
         {0xA2, 0xA2, 0xA2, 0xA3, 0x66, 0x01, 0x00, 0x04, 0x03, 0x00, 0x00, 0x00, 0x03, 0x00, 0x3C, 0x01,
          0x00, 0x5E, 0xAA}},
        {"acknowledgement of output 2 slot 31",
         Fields(0x64, 0, 3, 2, 31, {}),
         {0xA2, 0xA2, 0xA2, 0xA3, 0x64, 0x01, 0x00, 0x03, 0x02, 0x1F, 0x00, 0x00, 0x00, 0x00, 0x7B, 0xAA}},
    };
    return literals;
}
} // namespace

TEST(AmpsimFrame, EncodesTheLiteralBytes)
{
    for (const Literal& l : Literals())
        EXPECT_EQ(EncodeSimFrame(l.fields), l.bytes) << l.what;
}

// Fed on its own, each literal yields exactly one intact frame equal to its fields and leaves
// nothing half-read behind.
TEST(AmpsimFrame, ParsesTheLiteralBytes)
{
    for (const Literal& l : Literals())
    {
        SimFrameAssembler assembler;
        const auto results = assembler.Feed(l.bytes);
        ASSERT_EQ(results.size(), 1u) << l.what;
        EXPECT_TRUE(results[0].intact) << l.what;
        EXPECT_EQ(results[0].frame, l.fields) << l.what;
        EXPECT_FALSE(assembler.InFrame()) << l.what;
    }
}

// The 312-byte block write is split at every position from 1 to 311; the head must never yield a
// frame and the tail must complete exactly one.
TEST(AmpsimFrame, ReassemblesAFrameCutAtAnyByte)
{
    const Bytes frame = Write(0, 3, 1, 0, Bytes(296, 0x5A));
    for (std::size_t cut = 1; cut < frame.size(); ++cut)
    {
        SimFrameAssembler assembler;
        const Bytes head(frame.begin(), frame.begin() + static_cast<std::ptrdiff_t>(cut));
        const Bytes tail(frame.begin() + static_cast<std::ptrdiff_t>(cut), frame.end());
        EXPECT_TRUE(assembler.Feed(head).empty()) << "cut at " << cut;
        const auto results = assembler.Feed(tail);
        ASSERT_EQ(results.size(), 1u) << "cut at " << cut;
        EXPECT_TRUE(results[0].intact);
        EXPECT_EQ(results[0].frame.payload, Bytes(296, 0x5A));
    }
}

// The noise holds a zero, an A2 pair broken by a zero and an A3 with no preamble ahead of it; none
// of it may start a frame, and 40 zeros separate the two polls.
TEST(AmpsimFrame, FindsFramesBetweenNoise)
{
    const Bytes poll = Request(0, 4, 3);
    // Zero padding, a lone A2 pair and a start byte without its preamble come before the frame.
    const Bytes stream = Cat({{0x00, 0xA2, 0xA2, 0x00, 0xA3, 0x17}, poll, Bytes(40, 0), poll});
    SimFrameAssembler assembler;
    const auto results = assembler.Feed(stream);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_TRUE(results[0].intact);
    EXPECT_TRUE(results[1].intact);
    EXPECT_EQ(results[0].frame.channel, 3);
}

TEST(AmpsimFrame, MarksDamagedFrames)
{
    const Bytes good = Request(0, 4, 3);
    Bytes badCheck = good;
    badCheck[badCheck.size() - 2] ^= 0x01;
    Bytes badEnd = good;
    badEnd.back() = 0xAB;
    Bytes badPayload = good;
    // Byte 14 is the first payload byte, so this changes the second payload byte from zero.
    badPayload[15] = 0x80; // the check no longer matches the payload

    const struct
    {
        const char* what;
        Bytes bytes;
    } cases[] = {{"check byte", badCheck}, {"end byte", badEnd}, {"payload", badPayload}};
    // Each damaged frame still comes out as one result, marked not intact instead of being
    // dropped.
    for (const auto& c : cases)
    {
        SimFrameAssembler assembler;
        const auto results = assembler.Feed(c.bytes);
        ASSERT_EQ(results.size(), 1u) << c.what;
        EXPECT_FALSE(results[0].intact) << c.what;
    }
}

// The header claims 0x1000 = 4096 payload bytes; the assembler must report it as damaged and still
// pick out the identity request that follows, rather than reading it as payload.
TEST(AmpsimFrame, GivesUpOnAnImpossibleLengthAndFindsTheNextFrame)
{
    // A declared payload of 0x1000 bytes: no frame of the protocol is that long.
    const Bytes bogus = {0xA2, 0xA2, 0xA2, 0xA3, 0xB3, 0x01, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10};
    SimFrameAssembler assembler;
    const auto results = assembler.Feed(Cat({bogus, Request(0, 4, 0x88)}));
    ASSERT_EQ(results.size(), 2u);
    EXPECT_FALSE(results[0].intact);
    EXPECT_TRUE(results[1].intact);
    EXPECT_EQ(results[1].frame.channel, 0x88);
}

// Ten bytes of the poll leave the assembler mid-frame; after Reset, a full poll must give exactly
// one result without the old bytes joining it.
TEST(AmpsimFrame, ResetDropsAPartialFrame)
{
    const Bytes poll = Request(0, 4, 3);
    SimFrameAssembler assembler;
    assembler.Feed(Bytes(poll.begin(), poll.begin() + 10));
    EXPECT_TRUE(assembler.InFrame());
    assembler.Reset();
    EXPECT_FALSE(assembler.InFrame());
    EXPECT_EQ(assembler.Feed(poll).size(), 1u);
}

// Each report carries 64 data bytes after its id, so 16 and 64 bytes take one report, 65 and 128
// take two, and 312 takes five with the last 8 bytes zero.
TEST(AmpsimFrame, CutsIntoZeroPaddedReports)
{
    const struct
    {
        std::size_t bytes;
        std::size_t reports;
    } cases[] = {{16, 1}, {64, 1}, {65, 2}, {128, 2}, {312, 5}};
    for (const auto& c : cases)
    {
        Bytes data(c.bytes);
        for (std::size_t i = 0; i < data.size(); ++i)
            data[i] = static_cast<std::uint8_t>(i + 1);
        const std::vector<HidReport> reports = CutIntoReports(data);
        ASSERT_EQ(reports.size(), c.reports) << c.bytes;
        for (const HidReport& r : reports)
            EXPECT_EQ(r[0], 0) << "report id";
        Bytes expected = data;
        expected.resize(c.reports * 64, 0);
        EXPECT_EQ(Stream(reports), expected) << c.bytes;
    }
}
