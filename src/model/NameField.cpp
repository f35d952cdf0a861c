#include "NameField.h"

#include "DataDefine.h"
#include "MessageSink.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iconv.h>

namespace
{
bool IsSpace(unsigned char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string Trimmed(std::string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsSpace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && IsSpace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return std::string(text.substr(begin, end - begin));
}

std::string UpToNul(const std::uint8_t* p, std::size_t n)
{
    const auto* begin = reinterpret_cast<const char*>(p);
    const auto* nul = static_cast<const char*>(std::memchr(begin, 0, n));
    return std::string(begin, nul ? static_cast<std::size_t>(nul - begin) : n);
}

// The length of the longest prefix of at most limit bytes that ends on a GBK character
// boundary: a lead byte 0x81..0xFE takes the next byte with it.
std::size_t GbkPrefixLength(std::string_view text, std::size_t limit)
{
    std::size_t i = 0;
    while (i < text.size())
    {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t width = (c >= 0x81 && c <= 0xFE && i + 1 < text.size()) ? 2 : 1;
        if (i + width > limit)
            break;
        i += width;
    }
    return i;
}

// Runs iconv over the whole input; a byte sequence that does not convert is replaced and skipped,
// an incomplete one at the end dropped.
std::string Convert(const char* to, const char* from, std::string_view input, std::string_view replacement,
                    std::size_t (*skip)(std::string_view rest))
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return std::string(input);
    std::string out;
    std::string in(input);
    char* inPtr = in.data();
    std::size_t inLeft = in.size();
    char buffer[256];
    while (inLeft > 0)
    {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        // A character cut off at the end (a field that kept the first byte of a pair) is left out:
        // it was never a wrong character, only half of one.
        if (rc == static_cast<std::size_t>(-1) && errno == EINVAL)
            break;
        if (rc == static_cast<std::size_t>(-1) && errno != E2BIG)
        {
            out.append(replacement);
            const std::size_t n = std::min(inLeft, skip(std::string_view(inPtr, inLeft)));
            inPtr += n;
            inLeft -= n;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    return out;
}

std::size_t SkipOneByte(std::string_view)
{
    return 1;
}

std::size_t SkipUtf8Character(std::string_view rest)
{
    std::size_t n = 1;
    while (n < rest.size() && (static_cast<unsigned char>(rest[n]) & 0xC0) == 0x80)
        ++n;
    return n;
}
} // namespace

std::string BytesToString(const std::uint8_t* p, std::size_t n)
{
    return n == 0 ? std::string() : Trimmed(UpToNul(p, n - 1));
}

std::string FieldToString(const std::uint8_t* p, std::size_t n)
{
    return Trimmed(UpToNul(p, n));
}

void StringToField(std::uint8_t* dst, std::string_view text, std::size_t n)
{
    if (text.size() >= n)
    {
        ShowModelMessage(g_MsgLanguage ? "字符长度错误!" : "char Len error!");
        return;
    }
    std::memcpy(dst, text.data(), text.size());
    std::memset(dst + text.size(), 0, n - text.size());
}

void CopyStringToField(std::uint8_t* dst, std::size_t n, std::string_view text)
{
    if (n == 0)
        return;
    const std::size_t length = GbkPrefixLength(text, n - 1);
    std::memcpy(dst, text.data(), length);
    std::memset(dst + length, 0, n - length);
}

bool IsBlank(std::string_view text)
{
    return Trimmed(text).empty();
}

std::string GbkToUtf8(std::string_view gbk)
{
    return Convert("UTF-8", "GBK", gbk, "\xEF\xBF\xBD", SkipOneByte);
}

std::string Utf8ToGbk(std::string_view utf8)
{
    return Convert("GBK", "UTF-8", utf8, "?", SkipUtf8Character);
}
