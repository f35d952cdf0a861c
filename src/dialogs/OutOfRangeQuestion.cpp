/*
 * Turns out-of-range preset findings into a question for the user. OutOfRangeValueText names one
 * value by its preset, channel, EQ band or mix input and value name, then gives the number in the
 * unit its field shows. OutOfRangeQuestion puts the first finding and the total count into a
 * sentence, in English or Chinese.
 */
#include "OutOfRangeQuestion.h"

#include "NumberFormat.h"
#include "ParameterRanges.h"
#include "Tables.h"

#include <QStringList>

namespace
{
// Gain words and the master volume count dB above -60 dB.
constexpr int kGainWordAtZeroDb = 60;
// The band-gain word at 0 dB. Shown counts tenths of a dB above it, so a word 25 higher shows
// "2.5dB".
constexpr int kBandGainWordAtZeroDb = kBandGainWordOffset + kBandGainCodeZeroDb;

struct ValueName
{
    const char* english;
    const char* chinese;
};

// Every PresetValue has a case; the empty names are reached only by a value outside the enum.
ValueName NameOf(PresetValue what)
{
    switch (what)
    {
    case PresetValue::BandFrequency:
        return {"frequency", "频率"};
    case PresetValue::BandGain:
    case PresetValue::Gain:
        return {"gain", "增益"};
    case PresetValue::BandQStep:
        return {"Q step", "Q值档"};
    case PresetValue::BandSlope:
        return {"slope", "斜率"};
    case PresetValue::BandType:
        return {"type", "类型"};
    case PresetValue::Mute:
        return {"mute", "静音"};
    case PresetValue::Polarity:
        return {"polarity", "相位"};
    case PresetValue::Delay:
        return {"delay", "延时"};
    case PresetValue::EqMode:
        return {"EQ mode", "均衡模式"};
    case PresetValue::HighPassFamily:
        return {"high-pass type", "高通类型"};
    case PresetValue::HighPassSlope:
        return {"high-pass slope", "高通斜率"};
    case PresetValue::LowPassFamily:
        return {"low-pass type", "低通类型"};
    case PresetValue::LowPassSlope:
        return {"low-pass slope", "低通斜率"};
    case PresetValue::MixLevel:
        return {"level", "电平"};
    case PresetValue::MasterVolume:
        return {"master volume", "总音量"};
    }
    return {"", ""};
}

bool IsBandValue(PresetValue what)
{
    switch (what)
    {
    case PresetValue::BandFrequency:
    case PresetValue::BandGain:
    case PresetValue::BandQStep:
    case PresetValue::BandSlope:
    case PresetValue::BandType:
        return true;
    default:
        return false;
    }
}

// The value in the unit its field shows; codes without a unit as the number they are.
std::string Shown(const OutOfRangeValue& v)
{
    switch (v.what)
    {
    case PresetValue::BandFrequency:
        return FormatInt(v.value) + "Hz";
    case PresetValue::BandGain:
        // For example, a word 12 below the 0 dB word gives (-12) × 0.1 = "-1.2dB".
        return FormatFixed((v.value - kBandGainWordAtZeroDb) * 0.1, 1) + "dB";
    case PresetValue::Gain:
    case PresetValue::MasterVolume:
        // For example, word 54 gives 54 - 60 = "-6.0dB".
        return FormatFixed(v.value - kGainWordAtZeroDb, 1) + "dB";
    case PresetValue::Delay:
        // Delay words count steps of g_DelayStepMs and are shown to three decimals.
        return FormatFixed(v.value * g_DelayStepMs, 3) + "ms";
    case PresetValue::MixLevel:
        return FormatInt(v.value) + "%";
    default:
        return FormatInt(v.value);
    }
}

QString Pick(bool chinese, const char* english, const char* chineseText)
{
    return QString::fromUtf8(chinese ? chineseText : english);
}
} // namespace

QString OutOfRangeValueText(const OutOfRangeValue& value, bool chinese)
{
    QStringList words;
    // A preset of 0 or less adds no Source word; preset 2 gives "Source2".
    if (value.preset > 0)
        words << Pick(chinese, "Source", "音效") + QString::number(value.preset);
    // The master volume belongs to no channel, so it gets no channel word.
    if (value.what != PresetValue::MasterVolume)
        words << (value.channel == kMusicInputChannel
                      ? Pick(chinese, "Music", "音乐")
                      : QStringLiteral("CH") + QString::number(value.channel + 1));
    if (IsBandValue(value.what))
        words << Pick(chinese, "EQ", "均衡") + QString::number(value.index + 1);
    if (value.what == PresetValue::MixLevel)
        words << Pick(chinese, "mix input ", "混音输入") + QString::number(value.index + 1);
    const ValueName name = NameOf(value.what);
    // For example, English, preset 0, channel 0, MixLevel with index 3 and value 120 gives "CH1
    // mix input 4 level 120%".
    words << Pick(chinese, name.english, name.chinese) << QString::fromStdString(Shown(value));
    return words.join(QLatin1Char(' '));
}

QString OutOfRangeQuestion(const RangeFindings& findings, bool chinese)
{
    const QString first = OutOfRangeValueText(findings.first, chinese);
    // Exactly one finding gets singular wording.
    if (findings.count == 1)
        return chinese ? QStringLiteral("文件中有 1 个数值超出范围：%1。仍然按原样载入吗？").arg(first)
                       : QStringLiteral("The file holds 1 value outside its range: %1. Load it as it is?")
                             .arg(first);
    // Both arguments are filled in one pass, so a value text holding "%", such as "120%", is not
    // read as a placeholder.
    const QString count = QString::number(findings.count);
    return chinese ? QStringLiteral("文件中有 %1 个数值超出范围，第一个：%2。仍然按原样载入吗？")
                         .arg(count, first)
                   : QStringLiteral(
                         "The file holds %1 values outside their ranges, the first: %2. Load it as it is?")
                         .arg(count, first);
}
