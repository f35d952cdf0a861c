/*
 * Checks the helpers that turn fixed-size name fields into text and back, and the GBK conversions
 * they rely on. Each test starts from ResetModelState with a message sink that records what the
 * helpers report, so a refused name shows as a message. TearDown drops the sink before the second
 * reset. Fields are first filled with a marker byte where a test must show which bytes a call
 * wrote.
 */
#include "NameField.h"
#include "DataDefine.h"
#include "MessageSink.h"
#include "ModelState.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
class NameFields : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetModelState();
        SetMessageSink([this](const std::string& text) { messages.push_back(text); });
    }
    void TearDown() override
    {
        SetMessageSink(nullptr);
        ResetModelState();
    }
    std::vector<std::string> messages;
};

// Views a string literal as bytes. The literals hold embedded NULs, so each caller passes the
// length itself.
const std::uint8_t* U(const char* s)
{
    return reinterpret_cast<const std::uint8_t*>(s);
}

// Builds a string of exactly n bytes, embedded NULs included, so a comparison sees every byte of
// the field and not just the part before its first NUL.
std::string Field(const std::uint8_t* p, std::size_t n)
{
    return std::string(reinterpret_cast<const char*>(p), n);
}
} // namespace

TEST_F(NameFields, BytesToStringReadsUpToNulOrLastButOneByte)
{
    // The NUL at index 5 ends the read, and the spaces on both sides are trimmed, giving AB.
    EXPECT_EQ(BytesToString(U("  AB \0XY"), 8), "AB");
    // With no NUL, only n − 1 = 7 bytes are read and the eighth is left out.
    EXPECT_EQ(BytesToString(U("ABCDEFGH"), 8), "ABCDEFG");
    EXPECT_EQ(BytesToString(U("\tA B\r\n\0"), 7), "A B");
    EXPECT_EQ(BytesToString(U("               \0"), 16), "");
    EXPECT_EQ(BytesToString(U("X"), 0), "");
    // FieldToString, unlike BytesToString, takes all eight bytes when no NUL comes, and it still
    // drops the leading space.
    EXPECT_EQ(FieldToString(U("ABCDEFGH"), 8), "ABCDEFGH");
    EXPECT_EQ(FieldToString(U(" CH1\0\0\0\0"), 8), "CH1");
}

TEST_F(NameFields, StringToFieldRefusesTextThatLeavesNoRoomForTheEnd)
{
    std::uint8_t field[8];
    std::memset(field, 'z', sizeof field);
    StringToField(field, "ABCDEFG", 8);
    // Seven bytes leave the eighth for the NUL, so the text is taken without a message.
    EXPECT_EQ(Field(field, 8), std::string("ABCDEFG\0", 8));
    EXPECT_TRUE(messages.empty());

    // Eight bytes leave no room: the field keeps its earlier contents and one English message is
    // recorded.
    StringToField(field, "ABCDEFGH", 8);
    EXPECT_EQ(Field(field, 8), std::string("ABCDEFG\0", 8)) << "a refused text leaves the field";
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "char Len error!");

    // With g_MsgLanguage set to 1, the same refusal is reported in Chinese.
    g_MsgLanguage = 1;
    StringToField(field, "ABCDEFGHIJ", 8);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[1], "字符长度错误!");

    // Empty text is accepted and clears the whole field to NULs.
    StringToField(field, "", 8);
    EXPECT_EQ(Field(field, 8), std::string(8, '\0'));
}

TEST_F(NameFields, StringToFieldCountsGbkBytes)
{
    std::uint8_t field[8]{};
    // Each of these characters is two GBK bytes, so length is counted in GBK bytes, not
    // characters. Eight bytes are refused, while the six bytes of three characters fit.
    const std::string fourChinese = Utf8ToGbk("前左高频"); // 8 GBK bytes
    ASSERT_EQ(fourChinese.size(), 8u);
    StringToField(field, fourChinese, 8);
    EXPECT_EQ(messages.size(), 1u);
    StringToField(field, Utf8ToGbk("左高频"), 8);
    EXPECT_EQ(GbkToUtf8(FieldToString(field, 8)), "左高频");
}

TEST_F(NameFields, CopyStringToFieldCutsOnACharacterBoundary)
{
    std::uint8_t field[16];
    std::memset(field, 'z', sizeof field);
    // Nineteen bytes go into a 16-byte field: the first 15 are kept and byte 15 becomes NUL,
    // without the refusal StringToField gives.
    CopyStringToField(field, 16, "ABCDEFGHIJKLMNOPQRS");
    EXPECT_EQ(Field(field, 16), std::string("ABCDEFGHIJKLMNO\0", 16));

    CopyStringToField(field, 16, "Road");
    EXPECT_EQ(Field(field, 16), std::string("Road") + std::string(12, '\0'));

    // Fourteen ASCII bytes and one two-byte character: the character does not fit in byte 14.
    const std::string name = "ABCDEFGHIJKLMN" + Utf8ToGbk("中");
    CopyStringToField(field, 16, name);
    EXPECT_EQ(Field(field, 16), std::string("ABCDEFGHIJKLMN\0\0", 16));
    EXPECT_TRUE(messages.empty()) << "cutting shows no message";

    // Eight two-byte characters make 16 bytes, but only 15 are usable. The cut therefore falls
    // after the seventh character at byte 14, and the last byte stays NUL.
    const std::string seven = Utf8ToGbk("一二三四五六七八");
    CopyStringToField(field, 16, seven);
    EXPECT_EQ(GbkToUtf8(BytesToString(field, 16)), "一二三四五六七");
    EXPECT_EQ(field[15], 0);
}

TEST_F(NameFields, GbkConversions)
{
    EXPECT_EQ(Utf8ToGbk("中文"), "\xD6\xD0\xCE\xC4");
    EXPECT_EQ(GbkToUtf8("\xD6\xD0\xCE\xC4"), "中文");
    EXPECT_EQ(GbkToUtf8("A\xFF"
                        "B"),
              "A\xEF\xBF\xBD"
              "B")
        << "a byte that is not GBK shows as U+FFFD";
    EXPECT_EQ(Utf8ToGbk("A\xF0\x9F\x8E\xB5"
                        "B"),
              "A?B")
        << "a character GBK cannot hold becomes ?";
    EXPECT_EQ(GbkToUtf8("\xD6\xD0\xCE"), "中") << "half a character cut off at the end is left out";
    EXPECT_EQ(GbkToUtf8("\xD6\xD0\xCE\x20"
                        "A"),
              "中\xEF\xBF\xBD A")
        << "inside the text it is a byte that is not GBK";
    EXPECT_EQ(GbkToUtf8(Utf8ToGbk("后左全频 CH3")), "后左全频 CH3");
    EXPECT_EQ(GbkToUtf8(""), "");
}

TEST_F(NameFields, IsBlank)
{
    EXPECT_TRUE(IsBlank(""));
    EXPECT_TRUE(IsBlank(" \t\r\n "));
    EXPECT_FALSE(IsBlank("  a "));
}
