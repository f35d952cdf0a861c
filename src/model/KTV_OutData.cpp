/*
 * Implements one output channel. Setters change a value, pass shared values to linked channels and
 * mark the slot's stamp with g_ChangeStamp. The change scan later takes the stamp and calls the
 * matching Pack method, which writes the value into this channel's record in g_CurrentPreset and,
 * when send is nonzero, names the type 3 frame for that slot. LoadRecord fills the channel from a
 * record, and PackRecord writes every slot back without naming a frame. Linked channels are
 * updated through the ApplyLinked methods, which do not propagate again.
 */
#include "KTV_OutData.h"

#include "ChannelLinks.h"
#include "NameField.h"
#include "NumberFormat.h"
#include "ParameterRanges.h"

#include <cstring>

namespace
{
constexpr int kNameFieldBytes = 8;

const char* ByLanguage(const char* english, const char* chinese)
{
    // Any nonzero g_Language picks the Chinese text.
    return g_Language ? chinese : english;
}

std::uint8_t Byte(int value)
{
    // Keeps only the low 8 bits, so 300 becomes 44.
    return static_cast<std::uint8_t>(value);
}

std::uint16_t WordOf(int value)
{
    // Keeps only the low 16 bits, so -1 becomes 0xFFFF.
    return static_cast<std::uint16_t>(value);
}
} // namespace

// ---- Setters and propagation ---------------------------------------------------------------------

template <typename Apply> void CKTV_OutData::ForEachLinked(Apply apply)
{
    // Skips group members whose g_OutChannels entry is null, such as those cleared by a destroyed
    // root.
    for (int j : GroupLinkedTo(m_ChannelIndex))
        if (g_OutChannels[j] != nullptr)
            apply(*g_OutChannels[j]);
}

void CKTV_OutData::SetGeqFlags(int mode)
{
    // Only the equaliser bands below kOutputBands take the mode.
    for (int i = 0; i < kOutputBands && i < GetBandCount(); ++i)
        GetBand(i)->SetGeq(mode);
}

void CKTV_OutData::SetGain(int gain)
{
    // Gain 0 sets m_GainZero, which PackBasic and GetGainText treat on their own terms. Linked
    // channels always receive gain, eq mode and trim together.
    m_Gain = gain;
    m_GainZero = gain == 0;
    ForEachLinked([this](CKTV_OutData& other) { other.ApplyLinkedBasic(m_Gain, m_EqMode, m_Trim); });
    m_BasicStamp.Set(g_ChangeStamp);
}

void CKTV_OutData::SetPhase(int phase)
{
    m_Phase = phase;
    // Phase itself is not passed on; linked channels get gain, eq mode and trim again and mark
    // their basic stamp.
    ForEachLinked([this](CKTV_OutData& other) { other.ApplyLinkedBasic(m_Gain, m_EqMode, m_Trim); });
    m_BasicStamp.Set(g_ChangeStamp);
}

void CKTV_OutData::SetEqMode(int mode)
{
    m_EqMode = mode;
    SetGeqFlags(mode);
    ForEachLinked([this](CKTV_OutData& other) { other.ApplyLinkedBasic(m_Gain, m_EqMode, m_Trim); });
    m_BasicStamp.Set(g_ChangeStamp);
}

void CKTV_OutData::SetMute(int mute)
{
    // Mute and delay stay per channel, with no link propagation.
    m_Mute = mute;
    m_BasicStamp.Set(g_ChangeStamp);
}

void CKTV_OutData::SetDelay(int delay)
{
    m_Delay = delay;
    m_BasicStamp.Set(g_ChangeStamp);
}

void CKTV_OutData::ApplyLinkedBasic(int gain, int eqMode, int trim)
{
    m_Gain = gain;
    m_GainZero = gain == 0;
    // The band flags are rewritten only when the mode actually changes.
    if (m_EqMode != eqMode)
    {
        m_EqMode = eqMode;
        SetGeqFlags(eqMode);
    }
    m_Trim = trim;
    m_BasicStamp.Set(g_ChangeStamp);
}

int CKTV_OutData::SetLimiterThreshold(int threshold)
{
    // Attack and release edits also end here, so any limiter edit sends all three values to linked
    // channels. Returns the stamp just set.
    m_LimiterThreshold = threshold;
    ForEachLinked([this](CKTV_OutData& other)
                  { other.ApplyLinkedLimiter(m_LimiterThreshold, m_LimiterAttack, m_LimiterRelease); });
    m_LimiterStamp.Set(g_ChangeStamp);
    return m_LimiterStamp.Get();
}

int CKTV_OutData::SetLimiterAttack(int attack)
{
    m_LimiterAttack = attack;
    // Marks the attack as edited, so an attack equal to kLimiterSlotFiller still gets text.
    m_LimiterAttackEdited = true;
    return SetLimiterThreshold(m_LimiterThreshold);
}

int CKTV_OutData::SetLimiterRelease(int release)
{
    m_LimiterRelease = release;
    return SetLimiterThreshold(m_LimiterThreshold);
}

void CKTV_OutData::ApplyLinkedLimiter(int threshold, int attack, int release)
{
    m_LimiterThreshold = threshold;
    m_LimiterAttack = attack;
    // An attack received through a link also counts as edited.
    m_LimiterAttackEdited = true;
    m_LimiterRelease = release;
    m_LimiterStamp.Set(g_ChangeStamp);
}

void CKTV_OutData::SetMixLow(const std::uint8_t* levels)
{
    // The caller must pass at least eight bytes.
    for (int i = 0; i < 8; ++i)
        m_Mix[static_cast<std::size_t>(i)] = levels[i];
    m_MixStamp.Set(g_ChangeStamp);
}

void CKTV_OutData::SetMixHigh(const std::uint8_t* levels)
{
    // Indices 8 and up are read from the same positions in levels, so levels must hold kMixInputs
    // bytes.
    for (int i = 8; i < kMixInputs; ++i)
        m_Mix[static_cast<std::size_t>(i)] = levels[i];
    m_MixHighStamp.Set(g_ChangeStamp);
}

void CKTV_OutData::SetDistanceMode(int mode)
{
    m_DistanceMode = mode;
    m_DistanceStamp.Set(g_ChangeStamp);
}

void CKTV_OutData::SetDistance(int distance)
{
    m_Distance = distance;
    m_DistanceStamp.Set(g_ChangeStamp);
}

void CKTV_OutData::SetName(const std::string& name)
{
    m_Name = name;
    m_NameStamp.Set(g_ChangeStamp);
}

std::array<std::uint8_t, CKTV_OutData::kMixInputs> CKTV_OutData::GetMixLevels() const
{
    std::array<std::uint8_t, kMixInputs> levels{};
    for (std::size_t i = 0; i < levels.size(); ++i)
        levels[i] = m_Mix[i];
    return levels;
}

int CKTV_OutData::GetMixLevel(int input) const
{
    // An out-of-range input gives 0.
    return input >= 0 && input < kMixInputs ? m_Mix[static_cast<std::size_t>(input)].load() : 0;
}

// ---- Stamps, bands and copies --------------------------------------------------------------------

void CKTV_OutData::StampAll(int v)
{
    // With v 0 each band settles its sent frequency, as for inputs; any other v steps it.
    for (ChangeStamp* stamp :
         {&m_NameStamp, &m_MixStamp, &m_BasicStamp, &m_LimiterStamp, &m_MixHighStamp, &m_DistanceStamp})
        stamp->Set(v);
    for (int i = 0; i < GetBandCount(); ++i)
    {
        if (v == 0)
            GetBand(i)->SettleSentFrequency();
        else
            GetBand(i)->StepSentFrequency(v);
    }
}

int CKTV_OutData::TakeCrossoverChange()
{
    int changed = 0;
    // Both filters are checked before returning, so one crossover frame carries a change on either
    // or both. Returns 1 if either stamp was nonzero.
    for (CFilter* filter : {GetHPFilter(), GetLPFilter()})
    {
        if (filter && filter->GetStamp() != 0)
        {
            filter->StepSentFrequency(0);
            changed = 1;
        }
    }
    return changed;
}

void CKTV_OutData::MuteAllBands(int on)
{
    for (int i = 0; i < GetBandCount(); ++i)
        GetBand(i)->SetTempMute(on);
}

int CKTV_OutData::IsEqBypassed()
{
    // Returns 1 only when every band, crossover filters included, is off. An empty set gives 0.
    // The result is also kept in m_AllOff.
    int off = GetBandCount() > 0 ? GetBand(0)->IsOff() : 0;
    for (int i = 1; i < GetBandCount(); ++i)
        off = off && GetBand(i)->IsOff();
    m_AllOff = off ? 1 : 0;
    return m_AllOff;
}

void CKTV_OutData::CopyGain(const CKTV_OutData& source)
{
    m_Gain = source.m_Gain.load();
    m_GainZero = source.m_GainZero.load();
}

void CKTV_OutData::CopyEq(const CKTV_OutData& source)
{
    m_Eq.CopyFrom(source.m_Eq);
    // The gain is not copied here, so the zero flag is recomputed from this channel's own gain.
    m_GainZero = m_Gain == 0;
    m_EqMode = source.m_EqMode.load();
    SetGeqFlags(m_EqMode);
    RebuildCurve();
}

void CKTV_OutData::CopyGainAndEq(const CKTV_OutData& source)
{
    // The gain is copied first so CopyEq's recomputation sees it; the source's flag then
    // overwrites the result.
    m_Gain = source.m_Gain.load();
    CopyEq(source);
    m_GainZero = source.m_GainZero.load();
}

// ---- Curve ---------------------------------------------------------------------------------------

// ---- Texts ---------------------------------------------------------------------------------------

std::string CKTV_OutData::GetGainText() const
{
    // A zero gain always reads -60.0dB. Otherwise the text is gain minus 60, so 60 reads 0.0dB.
    if (m_GainZero)
        return "-60.0dB";
    return FormatFixed(m_Gain - 60, 1) + "dB";
}

std::string CKTV_OutData::GetPhaseText() const
{
    return m_Phase ? ByLanguage("Pol-", "反相") : ByLanguage("Pol+", "正相");
}

std::string CKTV_OutData::GetMuteText() const
{
    return m_Mute ? ByLanguage("On", "开音") : ByLanguage("OFF", "静音");
}

// A limiter slot that holds no limiter (a fresh record's spaces, kept as loaded) has a threshold
// word and a release code outside their steps; such a value has no text, rather than a level the
// device never takes. Its attack byte, 0x20, is a step (26 ms) but no time the user chose: while the
// threshold and the release beside it are still the spaces and no edit has set it, it has no text
// either. An attack an edit set to the same code is a time and shows.
bool CKTV_OutData::IsLimiterAttackFiller() const
{
    return !m_LimiterAttackEdited && m_LimiterAttack == kLimiterSlotFiller &&
           m_LimiterThreshold == kLimiterSlotFillerWord && m_LimiterRelease == kLimiterSlotFiller;
}

std::string CKTV_OutData::GetThresholdText() const
{
    const int threshold = m_LimiterThreshold;
    // A threshold outside 0..kLimiterThresholdMax, such as an unfilled slot's word, gets empty
    // text.
    if (threshold < 0 || threshold > kLimiterThresholdMax)
        return "";
    return FormatFixed(LimiterThresholdDbu(threshold), 1) + "dBu";
}

std::string CKTV_OutData::GetAttackText() const
{
    const int attack = m_LimiterAttack;
    if (attack < 0 || attack > kLimiterAttackMax || IsLimiterAttackFiller())
        return "";
    return LimiterAttackText(attack);
}

std::string CKTV_OutData::GetReleaseText() const
{
    return LimiterReleaseText(m_LimiterRelease);
}

std::string CKTV_OutData::GetDelayText() const
{
    // The delay is read as signed 16 bits. Steps up to 99 are tenths of a millisecond, and above
    // that each step adds a full millisecond: 50 reads 5.0ms, 100 reads 10.0ms, 105 reads 15.0ms.
    const int d = static_cast<std::int16_t>(m_Delay.load());
    return FormatFixed(d <= 99 ? d * 0.1 : 10.0 + (d - 100), 1) + "ms";
}

std::string CKTV_OutData::GetTrimText() const
{
    // Trim 80 reads 0.0dB.
    return FormatFixed(m_Trim - 80, 1) + "dB";
}

// ---- Record --------------------------------------------------------------------------------------

OutputRecord& CKTV_OutData::Record() const
{
    // An out-of-range channel index falls back to record 0.
    return g_CurrentPreset
        .outputs[m_ChannelIndex >= 0 && m_ChannelIndex < kOutputChannels ? m_ChannelIndex : 0];
}

FrameRequest CKTV_OutData::Frame(int send, int code) const
{
    // With send 0 the request is empty, which lets PackRecord reuse the packers to write the image
    // without sending.
    return send ? FrameRequest::Item(FRAME_TYPE_OUTPUT, m_ChannelIndex, code) : FrameRequest{};
}

void CKTV_OutData::LoadRecord(const OutputRecord& record)
{
    // Values are set directly, with no stamps and no link propagation.
    for (int k = 0; k < GetBandCount() - 2; ++k)
        m_Eq.SetBandRecord(record.bands[k], k);
    m_Name = FieldToString(record.name, kNameFieldBytes);

    m_Eq.LoadCrossoverRecord(record.crossover);

    m_Mute = record.mute;
    m_Phase = record.phase;
    m_Delay = ReadWord(record.delay);
    m_Gain = ReadWord(record.gain);
    m_GainZero = m_Gain == 0;
    m_EqMode = record.eqMode;
    SetGeqFlags(record.eqMode);
    m_Trim = record.trim;

    // Kept as loaded, unclamped, so that the record's bytes go back to the device unchanged.
    m_LimiterThreshold = ReadWord(record.limiterThreshold);
    m_LimiterAttack = record.limiterAttack;
    m_LimiterAttackEdited = false;
    m_LimiterRelease = record.limiterRelease;

    for (int i = 0; i < kMixInputs; ++i)
        m_Mix[static_cast<std::size_t>(i)] = record.mix[i];
    const int mode = ReadWord(record.distanceMode);
    const int distance = ReadWord(record.distance);
    // An out-of-range mode or distance loads as 0; for example, mode 2 becomes 0.
    m_DistanceMode = mode > 1 ? 0 : mode;
    m_Distance = distance > kLongestDelaySteps ? 0 : distance;
}

void CKTV_OutData::PackName()
{
    OutputRecord& record = Record();
    // A name of eight bytes can only have come from a file or the device (typed names are held to
    // seven); it goes back as it came, without the length message.
    if (m_Name.size() == kNameFieldBytes)
        std::memcpy(record.name, m_Name.data(), kNameFieldBytes);
    else
        StringToField(record.name, m_Name, kNameFieldBytes);
}

// Writes the whole channel into its record: every band, then each slot with send 0, so no frame is
// named and no stamp is taken.
void CKTV_OutData::PackRecord()
{
    OutputRecord& record = Record();
    for (int k = 0; k < GetBandCount() - 2 && k < kOutputBands; ++k)
        record.bands[k] = m_Eq.GetBandRecord(k);
    PackName();
    PackBasic(0);
    PackCrossover(0);
    PackMixHigh(0);
    PackMix(0);
    PackDistance(0);
    PackLimiter(0);
}

FrameRequest CKTV_OutData::PackBasic(int send)
{
    OutputRecord& record = Record();
    record.mute = Byte(m_Mute);
    record.phase = Byte(m_Phase);
    WriteWord(record.gain, m_GainZero ? 0 : WordOf(m_Gain));
    WriteWord(record.delay, WordOf(m_Delay));
    record.eqMode = Byte(m_EqMode);
    record.trim = Byte(m_Trim);
    return Frame(send, kSlotBasic);
}

FrameRequest CKTV_OutData::PackCrossover(int send)
{
    CrossoverRecord& x = Record().crossover;
    if (const CFilter* hp = GetHPFilter())
    {
        // The word takes each filter's sent frequency, as GetBandRecord does for bands.
        WriteWord(x.hpFrequency, WordOf(hp->GetSentFrequency()));
        x.hpFamily = Byte(hp->GetFamily());
        x.hpSlope = Byte(hp->GetSlope());
    }
    if (const CFilter* lp = GetLPFilter())
    {
        WriteWord(x.lpFrequency, WordOf(lp->GetSentFrequency()));
        x.lpFamily = Byte(lp->GetFamily());
        x.lpSlope = Byte(lp->GetSlope());
    }
    return Frame(send, kSlotCrossover);
}

FrameRequest CKTV_OutData::PackMix(int send)
{
    OutputRecord& record = Record();
    // All kMixInputs entries are written here, while PackMixHigh writes only those from index 8
    // on.
    for (int i = 0; i < kMixInputs; ++i)
        record.mix[i] = m_Mix[static_cast<std::size_t>(i)];
    return Frame(send, kSlotMixLow);
}

FrameRequest CKTV_OutData::PackMixHigh(int send)
{
    OutputRecord& record = Record();
    for (int i = 8; i < kMixInputs; ++i)
        record.mix[i] = m_Mix[static_cast<std::size_t>(i)];
    return Frame(send, kSlotMixHigh);
}

FrameRequest CKTV_OutData::PackDistance(int send)
{
    OutputRecord& record = Record();
    WriteWord(record.distanceMode, WordOf(m_DistanceMode));
    WriteWord(record.distance, WordOf(m_Distance));
    return Frame(send, kSlotDistance);
}

FrameRequest CKTV_OutData::PackLimiter(int send)
{
    OutputRecord& record = Record();
    WriteWord(record.limiterThreshold, WordOf(m_LimiterThreshold));
    record.limiterAttack = Byte(m_LimiterAttack);
    record.limiterRelease = Byte(m_LimiterRelease);
    return Frame(send, kSlotLimiter);
}

FrameRequest CKTV_OutData::SendBand(int band, int code)
{
    // A band outside 0..kOutputBands-1 gives an empty request and leaves the image alone. code
    // becomes the frame code; NextOutputChange passes the band's index.
    if (band < 0 || band >= kOutputBands)
        return FrameRequest{};
    Record().bands[band] = m_Eq.GetBandRecord(band);
    return FrameRequest::Item(FRAME_TYPE_OUTPUT, m_ChannelIndex, code);
}
