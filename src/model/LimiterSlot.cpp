/*
 * Turns limiter attack and release codes into the texts the parameter table shows.
 */
#include "LimiterSlot.h"

#include "NumberFormat.h"

#include <array>

std::string LimiterAttackText(int code)
{
    // Codes up to 6 read in tenths: code 2 gives 0.5ms and code 10 gives 4ms.
    if (code <= kLimiterAttackLastTenthCode)
        return FormatFixed((code + kLimiterAttackTenthsAtCodeZero) * kLimiterAttackTenthMs, 1) + "ms";
    return FormatInt(code - kLimiterAttackCodesBelowWholeMs) + "ms";
}

std::string LimiterReleaseText(int code)
{
    static constexpr std::array<const char*, kLimiterReleaseCodes> kTexts{"Atk * 2", "Atk * 4",  "Atk * 6",
                                                                          "Atk * 8", "Atk * 16", "Atk * 32"};
    // Any other code, such as the filler 0x20, gives an empty text.
    return code >= 0 && code < kLimiterReleaseCodes ? kTexts[static_cast<std::size_t>(code)] : "";
}
