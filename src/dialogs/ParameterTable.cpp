/*
 * Builds the parameter table from the model: first the row labels in the current language, then
 * one column per output channel, filled from the texts the bands, filters and channel report. Each
 * band takes five rows: type, gain, frequency, Q or shelf slope, and an empty separator row. The
 * 31 bands therefore fill rows 0..154, and the crossover, phase, delay, gain, mute and limiter
 * rows follow from row 155. A channel the model returns as null keeps empty cells in its column.
 */
#include "ParameterTable.h"

#include "DataDefine.h"
#include "Filter.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "ViewServices.h"

#include <string>

namespace
{
constexpr int kBands = 31;
// These offsets follow the tail labels in RowLabels: high-pass at 155, low-pass at 159 after one
// blank row, phase at 163 and threshold at 168.
constexpr int kHighPassRow = 155;
constexpr int kLowPassRow = 159;
constexpr int kPhaseRow = 163;
constexpr int kThresholdRow = 168;

QString Text(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

QString Pick(bool chinese, const char* english, const char* chineseText)
{
    return QString::fromUtf8(chinese ? chineseText : english);
}

// The label of band row kind k (0 type, 1 gain, 2 frequency, 3 Q) of band n (1..31). The English
// labels of bands 15, 30 and 31 are written without the space in the gain, frequency and Q rows
// (and "req" for "Freq"), as the device program has always printed them.
QString BandLabel(bool chinese, int n, int kind)
{
    const QString number = QString::number(n);
    if (chinese)
    {
        static const char* const suffixes[] = {"类型", "增益", "频率", "Q值"};
        return QStringLiteral("均衡") + number + QString::fromUtf8(suffixes[kind]);
    }
    // For example, band 30 gets "EQ30Gain", "EQ30req" and "EQ30Q", but band 29 gets "EQ29 Freq";
    // type rows always keep the space.
    const bool joined = n == 15 || n == 30 || n == 31;
    if (kind == 0)
        return QStringLiteral("EQ") + number + QStringLiteral(" Type");
    if (joined)
    {
        static const char* const suffixes[] = {"", "Gain", "req", "Q"};
        return QStringLiteral("EQ") + number + QString::fromLatin1(suffixes[kind]);
    }
    static const char* const suffixes[] = {"", " Gain", " Freq", " Q"};
    return QStringLiteral("EQ") + number + QString::fromLatin1(suffixes[kind]);
}

std::vector<QString> RowLabels(bool chinese)
{
    // The fifth row of each band, 5*(n-1)+4, is never assigned and stays an empty string as a
    // separator.
    std::vector<QString> labels(ParameterTable::kRows);
    for (int n = 1; n <= kBands; ++n)
        for (int kind = 0; kind < 4; ++kind)
            labels[5 * (n - 1) + kind] = BandLabel(chinese, n, kind);
    // The 17 entries fill rows 155..171, which ends exactly at kRows = 172; the empty pairs are
    // separator rows.
    const char* const tail[][2] = {
        {"HPF_Type", "低切类型"},
        {"HPF_Freq", "低切频率"},
        {"HPF_Oct", "低切斜率"},
        {"", ""},
        {"LPF_Type", "高切类型"},
        {"LPF_Freq", "高切频率"},
        {"LPF_Oct", "高切斜率"},
        {"", ""},
        {"POL", "相  位"},
        {"Delay", "延  时"},
        {"Gain", "增益"},
        {"Mute", "静  音"},
        {"", ""},
        {"Threshold", "限幅电平"},
        {"Attach", "响应时间"},
        {"Release", "释放时间"},
        {"", ""},
    };
    for (int i = 0; i < static_cast<int>(std::size(tail)); ++i)
        labels[kHighPassRow + i] = Pick(chinese, tail[i][0], tail[i][1]);
    return labels;
}

void FillFilter(ParameterTable& table, int row, int column, const CFilter& filter)
{
    table.rows[row][column] = Text(filter.GetFamilyText());
    table.rows[row + 1][column] = Text(filter.GetFreqText());
    table.rows[row + 2][column] = Text(filter.GetSlopeText());
}
} // namespace

ParameterTable BuildParameterTable(const CKTV_Data& model)
{
    // Any nonzero g_Language selects the Chinese texts.
    const bool chinese = g_Language != 0;
    ParameterTable table;
    // There are seven title pairs, one per column: the label column and then the six channels.
    const char* const titles[][2] = {{"Args", "参数"},      {"Front.Left", "前左"}, {"Front.Right", "前右"},
                                     {"Rear.Left", "后左"}, {"Rear.Right", "后右"}, {"Center", "中置"},
                                     {"Sub", "超低"}};
    for (int c = 0; c < ParameterTable::kColumns; ++c)
        table.titles[c] = Pick(chinese, titles[c][0], titles[c][1]);

    table.rows.resize(ParameterTable::kRows);
    const std::vector<QString> labels = RowLabels(chinese);
    for (int r = 0; r < ParameterTable::kRows; ++r)
        table.rows[r][0] = labels[r];

    for (int channel = 0; channel < kOutputChannels; ++channel)
    {
        const CKTV_OutData* out = model.GetOutData(channel);
        if (out == nullptr)
            continue;
        // Column 0 holds the labels, so channel c is written to column c + 1.
        const int column = channel + 1;
        // The loop is bounded by both 31 and the channel's own band count, so a channel with fewer
        // bands leaves its later band rows empty.
        for (int b = 0; b < kBands && b < out->GetBandCount(); ++b)
        {
            const CFilter& band = *out->GetBand(b);
            table.rows[5 * b][column] = Text(band.GetTypeText());
            table.rows[5 * b + 1][column] = Text(band.GetGainText());
            table.rows[5 * b + 2][column] = Text(band.GetFreqText());
            // Only band type 0 shows its Q; every other type shows its shelf slope in the same
            // row.
            table.rows[5 * b + 3][column] =
                Text(band.GetType() == 0 ? band.GetQText() : band.GetShelfSlopeText());
        }
        // FillFilter writes family, frequency and slope to three consecutive rows, matching the
        // Type, Freq and Oct labels.
        FillFilter(table, kHighPassRow, column, *out->GetHPFilter());
        FillFilter(table, kLowPassRow, column, *out->GetLPFilter());
        table.rows[kPhaseRow][column] = Text(out->GetPhaseText());
        // The channel's own delay, as the amplifier holds it and the main view's delay fields show
        // it: the listening positions' table is filled by no read of the device.
        table.rows[kPhaseRow + 1][column] = CViewServices::FormatDelay(out->GetDelay());
        table.rows[kPhaseRow + 2][column] = Text(out->GetGainText());
        table.rows[kPhaseRow + 3][column] = Text(out->GetMuteText());
        table.rows[kThresholdRow][column] = Text(out->GetThresholdText());
        table.rows[kThresholdRow + 1][column] = Text(out->GetAttackText());
        table.rows[kThresholdRow + 2][column] = Text(out->GetReleaseText());
    }
    return table;
}
