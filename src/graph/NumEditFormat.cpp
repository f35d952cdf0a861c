#include "NumEditFormat.h"

#include "LimiterSlot.h"
#include "NumberFormat.h"
#include "ParameterRanges.h"
#include "Tables.h"

#include <algorithm>

namespace
{

// Speeds of sound at the fixed 25 °C: showing and the silent reading use one, the focus-loss
// reading the other. The difference is kept: fields have always drifted by it.
constexpr double kShowSpeed = 331.0 + 0.6 * 25.0;
constexpr double kFocusLossSpeed = 331.4 + 0.6 * 25.0;
constexpr double kInchesPerMetre = 39.369600000000005;
constexpr double kLongestDelayMs = kLongestDelaySteps * g_DelayStepMs;
// A text the field wrote itself must read back to the value it came from.
constexpr double kReadbackAllowance = 1e-9;
constexpr int kWidestTypedQStep = 4;

bool IsBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Blanks, then an optional sign; returns where the digits must start.
std::size_t SkipBlanksAndSign(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    return i;
}

// Text without a leading number reads as 0; words such as "inf" are not numbers here.
double DecimalReading(const std::string& text)
{
    const std::size_t i = SkipBlanksAndSign(text);
    const bool digitFollows =
        i < text.size() &&
        (IsDigit(text[i]) || (text[i] == '.' && i + 1 < text.size() && IsDigit(text[i + 1])));
    if (!digitFollows)
        return 0.0;
    return ParseNumber(text).value_or(0.0);
}

int IntegerReading(const std::string& text)
{
    std::size_t end = SkipBlanksAndSign(text);
    while (end < text.size() && IsDigit(text[end]))
        ++end;
    return TruncToInt(ParseNumber(std::string_view(text).substr(0, end)).value_or(0.0));
}

// Truncation toward zero of a quantity read from text, with the readback allowance.
int TruncRead(double x)
{
    return TruncToInt(x >= 0.0 ? x + kReadbackAllowance : x - kReadbackAllowance);
}

int RoundRead(double x)
{
    return TruncToInt(x + 0.5);
}

// The attack code of a time on the tenths' scale, and on the whole ms' scale.
int TenthsAttackCode(double ms)
{
    return TruncRead((ms - kLimiterAttackShortestMs) / kLimiterAttackTenthMs);
}

int WholeMsAttackCode(double ms)
{
    return TruncRead(ms) + kLimiterAttackCodesBelowWholeMs;
}

bool IsOffWord(const std::string& text)
{
    return text == "OFF" || text == "\xE5\x85\xB3\xE9\x97\xAD"; // "关闭"
}

} // namespace

int NumEditFormat::ClampToRange(int v) const
{
    return std::max(std::min(v, maximum), minimum);
}

// The distance modes take the delay as exactly 20 ms at the top of the range, so the longest
// delay shows as a round distance.
static double ShownDelayMs(int v, int maximum)
{
    return v == maximum ? kLongestDelayMs : v * g_DelayStepMs;
}

std::optional<std::string> NumEditFormat::Show(int v) const
{
    switch (mode)
    {
    case NUMMODE_DELAY_MS:
        return FormatFixed(v * g_DelayStepMs, 3);
    case NUMMODE_DELAY_CM:
        return FormatFixed(ShownDelayMs(v, maximum) * kShowSpeed / 1000.0 * 100.0, 0);
    case NUMMODE_DELAY_INCH:
        return FormatFixed(ShownDelayMs(v, maximum) * kShowSpeed / 1000.0 * 3.2808 * 12.0, 0);
    case NUMMODE_FREQUENCY:
    case NUMMODE_INTEGER:
        return FormatInt(v);
    case NUMMODE_TIME_MS:
        return LimiterAttackText(v);
    case NUMMODE_FREQUENCY_HZ:
        return FormatInt(v) + "Hz";
    case NUMMODE_SCALED:
        return FormatFixed(v * step - offset, 1);
    case NUMMODE_Q:
        return FormatFixed(QTableAt(v) + 0.025, 3);
    case NUMMODE_SCALED_INTEGER:
        return FormatInt(TruncToInt(v * step));
    case NUMMODE_LEVEL_DBU:
        return FormatFixed(v * step - offset, 1) + "dBu";
    case NUMMODE_GAIN_DB:
        return FormatFixed(v * step - offset, 1) + "dB";
    case NUMMODE_OFFSET_INTEGER:
        return FormatInt(TruncToInt(v + offset));
    case NUMMODE_BLANK:
        return std::string();
    default:
        return std::nullopt;
    }
}

// A delay in ms to its value, rounded; 20 ms and above is the top of the range.
int NumEditFormat::DelayValue(double ms) const
{
    return ms >= kLongestDelayMs ? maximum : ClampToRange(RoundRead(ms / g_DelayStepMs));
}

FocusLossReading NumEditFormat::ReadDelayOnFocusLoss(const std::string& text) const
{
    const double x = DecimalReading(text);
    if (mode == NUMMODE_DELAY_MS)
    {
        if (x < 0.0)
            return {minimum, true};
        if (x >= kLongestDelayMs)
            return {maximum, true};
        return {ClampToRange(TruncRead(x / g_DelayStepMs)), true};
    }
    const double longest = kFocusLossSpeed / 1000.0 * kLongestDelayMs;
    const double metres = mode == NUMMODE_DELAY_CM
                              ? std::clamp(x / 100.0, 0.0, longest)
                              : std::clamp(x, 0.0, longest * 3.2808 * 12.0) / kInchesPerMetre;
    return {DelayValue(metres * 1000.0 / kFocusLossSpeed), true};
}

// Frequencies are re-read even when nothing was typed; "OFF" is the text of a switched-off
// filter and must survive.
FocusLossReading NumEditFormat::ReadFrequencyOnFocusLoss(const std::string& text, int value,
                                                         bool edited) const
{
    if (text == "OFF")
        return {value, false};
    return {ClampToRange(IntegerReading(text)), edited};
}

FocusLossReading NumEditFormat::ReadTimeOnFocusLoss(const std::string& text, int value) const
{
    const double x = std::min(std::max(DecimalReading(text), kLimiterAttackShortestMs),
                              static_cast<double>(maximum - kLimiterAttackCodesBelowWholeMs));
    if (x >= kLimiterAttackShortestMs && x <= kLimiterAttackLastTenthMs)
        return {ClampToRange(TenthsAttackCode(x)), true};
    if (x >= kLimiterAttackFirstWholeMs && x <= kLimiterAttackMax)
        return {ClampToRange(WholeMsAttackCode(x)), true};
    return {value, true}; // between the two scales: the old text goes back
}

FocusLossReading NumEditFormat::ReadScaledOnFocusLoss(const std::string& text) const
{
    double x = DecimalReading(text);
    if (IsOffWord(text))
    {
        // The switched-off words mean the threshold's top, the gain's bottom; for a plain
        // scaled field the bottom of its range.
        x = mode == NUMMODE_LEVEL_DBU ? 20.0 : mode == NUMMODE_GAIN_DB ? -60.0 : ScaledLow();
    }
    x = std::min(std::max(x, ScaledLow()), ScaledHigh());
    return {ClampToRange(TruncRead((x + offset) * 10.0 / (step * 10.0))), true};
}

FocusLossReading NumEditFormat::ReadOnFocusLoss(const std::string& text, int value, bool edited) const
{
    if (mode == NUMMODE_FREQUENCY || mode == NUMMODE_FREQUENCY_HZ)
        return ReadFrequencyOnFocusLoss(text, value, edited);
    if (!edited)
        return {value, false};
    switch (mode)
    {
    case NUMMODE_DELAY_MS:
    case NUMMODE_DELAY_CM:
    case NUMMODE_DELAY_INCH:
        return ReadDelayOnFocusLoss(text);
    case NUMMODE_TIME_MS:
        return ReadTimeOnFocusLoss(text, value);
    case NUMMODE_SCALED:
    case NUMMODE_LEVEL_DBU:
    case NUMMODE_GAIN_DB:
        return ReadScaledOnFocusLoss(text);
    case NUMMODE_Q:
    {
        // The typed Q is taken as it is, without the 0.025 that showing adds.
        const double x = std::clamp(DecimalReading(text), QTableAt(kLastQStep), QTableAt(kWidestTypedQStep));
        return {ClampToRange(QToIndex(x + kReadbackAllowance)), true};
    }
    case NUMMODE_SCALED_INTEGER:
    {
        const double x = std::min(std::max(DecimalReading(text), minimum * step), maximum * step);
        return {ClampToRange(TruncRead(x / step)), true};
    }
    case NUMMODE_INTEGER:
        return {ClampToRange(IntegerReading(text)), true};
    case NUMMODE_OFFSET_INTEGER:
        return {*ReadSilently(text), true};
    default:
        return {value, false};
    }
}

std::optional<int> NumEditFormat::ReadDelaySilently(const std::string& text) const
{
    const double x = DecimalReading(text);
    if (mode == NUMMODE_DELAY_MS)
    {
        if (x < 0.0 || x > kLongestDelayMs)
            return std::nullopt;
        return DelayValue(x);
    }
    const double longest = kShowSpeed / 1000.0 * kLongestDelayMs;
    const double limit = mode == NUMMODE_DELAY_CM ? longest * 100.0 : longest * 3.2808 * 12.0;
    if (x < 0.0 || x > limit + kReadbackAllowance)
        return std::nullopt;
    const double metres = mode == NUMMODE_DELAY_CM ? x / 100.0 : x / kInchesPerMetre;
    return DelayValue(metres * 1000.0 / kShowSpeed);
}

std::optional<int> NumEditFormat::ReadTimeSilently(const std::string& text) const
{
    const double x = DecimalReading(text);
    if (x >= kLimiterAttackShortestMs && x <= kLimiterAttackLastTenthMs)
        return ClampToRange(TenthsAttackCode(x));
    if (x >= kLimiterAttackFirstWholeMs && x <= maximum - kLimiterAttackCodesBelowWholeMs)
        return ClampToRange(WholeMsAttackCode(x));
    return std::nullopt;
}

std::optional<int> NumEditFormat::ReadSilently(const std::string& text) const
{
    switch (mode)
    {
    case NUMMODE_DELAY_MS:
    case NUMMODE_DELAY_CM:
    case NUMMODE_DELAY_INCH:
        return ReadDelaySilently(text);
    case NUMMODE_FREQUENCY:
    case NUMMODE_FREQUENCY_HZ:
    {
        const int a = IntegerReading(text);
        return a >= minimum && a <= maximum ? std::optional<int>(a) : std::nullopt;
    }
    case NUMMODE_TIME_MS:
        return ReadTimeSilently(text);
    case NUMMODE_SCALED:
    case NUMMODE_LEVEL_DBU:
    case NUMMODE_GAIN_DB:
    {
        const double x = DecimalReading(text);
        if (x > ScaledHigh() + kReadbackAllowance || x < ScaledLow() - kReadbackAllowance)
            return std::nullopt;
        return ClampToRange(TruncRead((x + offset) * 10.0 / (step * 10.0)));
    }
    case NUMMODE_Q:
    {
        // The shown text carries 0.025 more than the table; it comes off again here.
        const double x = DecimalReading(text) - 0.025;
        if (x > QTableAt(kWidestTypedQStep) + kReadbackAllowance ||
            x < QTableAt(kLastQStep) - kReadbackAllowance)
            return std::nullopt;
        return ClampToRange(QToIndex(x + kReadbackAllowance));
    }
    case NUMMODE_SCALED_INTEGER:
    {
        const double x = DecimalReading(text);
        if (x < minimum * step - kReadbackAllowance || x > maximum * step + kReadbackAllowance)
            return std::nullopt;
        return ClampToRange(TruncRead(x / step));
    }
    case NUMMODE_INTEGER:
        return ClampToRange(IntegerReading(text));
    case NUMMODE_OFFSET_INTEGER:
    {
        const int a = std::max(std::min(IntegerReading(text), TruncToInt(maximum + offset)),
                               TruncToInt(minimum + offset));
        return ClampToRange(TruncToInt(a - offset));
    }
    default:
        return std::nullopt;
    }
}
