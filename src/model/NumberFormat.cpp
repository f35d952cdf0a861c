/*
 * Formats and reads numbers through std::to_chars and std::from_chars, which ignore the locale, so
 * the decimal point is always '.'.
 */
#include "NumberFormat.h"

#include <charconv>
#include <cmath>

std::string FormatFixed(double value, int decimals)
{
    // Non-finite values get fixed spellings here, with no sign on NaN.
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value > 0 ? "inf" : "-inf";
    // Holds the 309 integer digits of the largest double in fixed form; if too many decimals
    // overflow it, to_chars fails and an empty string comes back.
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc())
        return std::string();
    return std::string(buffer, result.ptr);
}

std::string FormatInt(long long value)
{
    // 32 bytes exceed the 20 characters of the most negative long long, so ec is not checked.
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::optional<double> ParseNumber(std::string_view text)
{
    std::size_t i = 0;
    // Skips space and \t..\r, so " +2.5x" reads as 2.5.
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r')))
        ++i;
    text.remove_prefix(i);
    // from_chars takes no leading '+'.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (result.ec != std::errc())
        return std::nullopt;
    return value;
}
