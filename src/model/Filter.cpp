/*
 * Keeps one filter's user values in atomics and turns them into device codes, texts and graph
 * geometry. A setter stores its value, calls ResponseChanged (the curve is computed now, or once
 * the last ResponseHold ends) and then either Stamp, which copies g_ChangeStamp into the low half
 * of m_Stamp and counts an edit in the high half, or NoteEdit, which only counts. On the transfer
 * thread, StepSentFrequency walks m_SentFreq toward m_TargetFreq, at most an octave per call, and
 * clears the stamp only while the edit count is unchanged. SetGraphRect must run before placement
 * or dragging, since both scale by the stored graph size.
 */
#include "Filter.h"

#include "DataDefine.h"
#include "NumberFormat.h"
#include "ParameterRanges.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
// Adding this to the stamp word raises the edit count in the high 32 bits and leaves the stamp
// value in the low 32 bits untouched.
constexpr std::uint64_t kEditCount = std::uint64_t{1} << 32;

// Keeps the high half (the edit count) and puts the value's 32-bit pattern in the low half. For
// example, -1 becomes 0xFFFFFFFF, which GetStamp reads back as -1.
std::uint64_t WithValue(std::uint64_t word, int value)
{
    return (word & ~std::uint64_t{0xFFFFFFFF}) | static_cast<std::uint32_t>(value);
}

// A sent frequency of 0 (or below) is taken as 20 Hz by the frequency rule.
int SentOrTwenty(int sent)
{
    return sent > 0 ? sent : 20;
}

// The division truncates, so 3999 / 2000 gives 1. A target just under double the sent frequency
// therefore counts as less than an octave away. Callers map a sent frequency of 0 to 20 before
// dividing.
long long IntRatio(int a, int b)
{
    return static_cast<long long>(a) / static_cast<long long>(b);
}

// The doubling is done in long long so that it cannot overflow int; a result above INT_MAX is held
// at INT_MAX.
int SaturatedDouble(int value)
{
    return static_cast<int>(std::min<long long>(2LL * value, std::numeric_limits<int>::max()));
}

const char* ByLanguage(const char* english, const char* chinese)
{
    // Any nonzero g_Language selects the Chinese text.
    return g_Language ? chinese : english;
}
} // namespace

CFilter::CFilter()
{
    // The defaults give a bypassed peaking band, so the first curve is flat.
    UpdateResponse();
}

// ---- Stamps -------------------------------------------------------------------------------------

int CFilter::GetStamp() const
{
    // Only the low 32 bits are returned, reinterpreted as signed; the edit count never shows.
    return static_cast<int>(static_cast<std::uint32_t>(m_Stamp.load()));
}

// The stamp value and the edit count change in one compare-and-swap. On failure,
// compare_exchange_weak reloads word, so a clear made meanwhile by the transfer thread is retried
// against the fresh word instead of being overwritten.
void CFilter::Stamp()
{
    const int value = g_ChangeStamp.load();
    std::uint64_t word = m_Stamp.load();
    while (!m_Stamp.compare_exchange_weak(word, WithValue(word + kEditCount, value)))
    {
    }
}

void CFilter::NoteEdit()
{
    // Counting an edit without changing the stamp value still makes a pending compare-and-clear on
    // the transfer thread fail.
    m_Stamp.fetch_add(kEditCount);
}

// ---- Response -----------------------------------------------------------------------------------

void CFilter::ResponseChanged()
{
    // The stale flag makes ReleaseResponse compute the curve when the last hold ends.
    if (m_ResponseHolds > 0)
        m_ResponseStale = true;
    else
        UpdateResponse();
}

void CFilter::ReleaseResponse()
{
    // A release without a matching hold leaves the count at 0 and computes nothing.
    if (m_ResponseHolds > 0 && --m_ResponseHolds == 0 && m_ResponseStale)
        UpdateResponse();
}

void CFilter::StepSentFrequency(int s)
{
    // The word is read before the frequencies. Any edit after this read changes the edit count,
    // which makes both compare-and-swaps below fail.
    std::uint64_t word = m_Stamp.load();
    const int target = m_TargetFreq.load();
    int sent = m_SentFreq.load();
    if (target == sent)
    {
        // When nothing needs stepping, the stamp value becomes s (0 clears it), provided no edit
        // came in since the read.
        m_Stamp.compare_exchange_strong(word, WithValue(word, s));
        return;
    }
    // The step runs from the sent value, with 0 taken as 20 Hz. With target 8000 and sent 1000,
    // the ratio 8 gives 2000. With target 300, 300/1000 is at most 0.5, so the result is 500. With
    // target 1500, the target itself is taken.
    const int from = SentOrTwenty(sent);
    int next;
    if (IntRatio(target, from) >= 2)
        next = SaturatedDouble(from);
    else if (static_cast<double>(target) / from <= 0.5)
        next = from / 2;
    else
        next = target;
    // An edit in between has set the sent frequency and the stamp itself: leave both to it.
    if (m_SentFreq.compare_exchange_strong(sent, next))
        m_Stamp.compare_exchange_strong(word, WithValue(word, 1));
}

// The store of the sent frequency and the store of the stamp are two separate operations. Counting
// an edit makes any compare-and-clear already in flight fail.
void CFilter::SettleSentFrequency()
{
    m_SentFreq.store(m_TargetFreq.load());
    m_Stamp.store(WithValue(m_Stamp.load() + kEditCount, 0));
}

// ---- Setters ------------------------------------------------------------------------------------

void CFilter::SetType(int code)
{
    m_Type = code;
    if (code == kLowPass)
        m_SentFreq.store(kHighestFrequencyHz);
    ResponseChanged();
    Stamp();
}

void CFilter::SetFrequency(int hz, int send)
{
    m_TargetFreq.store(hz);
    // Without send, the device side is taken to hold the new value already, and only an edit is
    // counted.
    if (!send)
    {
        m_SentFreq.store(hz);
        NoteEdit();
    }
    else
    {
        // While no device is ready nothing is sent, so the device side simply follows.
        if (g_ChangeStamp.load() == 0)
            m_SentFreq.store(hz);
        int sent = m_SentFreq.load();
        if (sent == 0)
            sent = 20;
        // The device is never given a frequency an octave or more above the one it has; higher
        // targets are reached one octave per frame by StepSentFrequency.
        if (IntRatio(hz, sent) < 2)
            sent = hz;
        m_SentFreq.store(sent);
    }
    PlaceHandles();
    ResponseChanged();
    if (send)
        Stamp();
}

void CFilter::SetGainStep(int step)
{
    // Each step is 0.1 dB from -20 dB: step 0 gives -20 dB, step 200 gives 0 dB, step 400 gives
    // +20 dB. Only exactly 0 dB bypasses the band; any other gain lifts both bypass and mute.
    m_Gain = step * 0.1 - 20.0;
    if (m_Gain == 0.0)
    {
        m_Bypass = 1;
    }
    else
    {
        m_Bypass = 0;
        m_Mute = 0;
    }
    // The crossover marker does not depend on gain, so only band handles are moved.
    if (m_BandHandles)
        PlaceBandHandle();
    ResponseChanged();
    Stamp();
}

void CFilter::SetBandwidthStep(int step)
{
    // Steps 0 to 4 all give 0.09 octaves. Step 14 gives 0.19, the value that Reset uses.
    m_Bandwidth = step <= 3 ? 0.09 : step * 0.01 + 0.05;
    if (m_BandHandles)
        PlaceBandwidthHandles();
    ResponseChanged();
    Stamp();
}

void CFilter::SetSlope(int code, int stamp)
{
    m_Slope = code;
    ResponseChanged();
    // A zero stamp only counts the edit, so the change is not sent on its own.
    if (stamp)
        Stamp();
    else
        NoteEdit();
}

void CFilter::SetFamily(int code, int stamp)
{
    m_Family = code;
    ResponseChanged();
    // A zero stamp only counts the edit, so the change is not sent on its own.
    if (stamp)
        Stamp();
    else
        NoteEdit();
}

void CFilter::SetBypass(int flag)
{
    // Clearing a mute always happens. If the gain is 0 dB, the band stays bypassed and nothing
    // further is done. Otherwise the bypass is written even when it equals flag, so the unmute is
    // stamped.
    if (m_Mute)
    {
        m_Mute = 0;
        if (m_Gain == 0.0)
            return;
    }
    else if (flag == m_Bypass || m_Gain == 0.0)
    {
        return;
    }
    m_Bypass = flag;
    if (!flag)
        m_Mute = 0;
    PlaceHandles();
    ResponseChanged();
    Stamp();
}

void CFilter::SetTempMute(int flag)
{
    if (flag)
    {
        // The mute in force before the temporary mute is saved so that clearing it can restore
        // that state. Neither the stamp nor the edit count changes.
        m_SavedMute = m_Mute;
        m_Mute = 1;
    }
    else
    {
        m_Mute = m_SavedMute;
    }
    // A bypassed band is drawn flat at 0 dB with or without the mute, so nothing needs redrawing.
    if (m_Bypass)
        return;
    PlaceHandles();
    ResponseChanged();
}

void CFilter::Reset(int hz)
{
    // Sent equals target, so there is nothing to step. NoteEdit only counts the edit, so the reset
    // is not sent by itself. Type, slope, family and mute are left as they were.
    m_TargetFreq.store(hz);
    m_SentFreq.store(hz);
    m_Bandwidth = 14 * 0.01 + 0.05;
    m_Gain = 0.0;
    m_Bypass = 1;
    NoteEdit();
    PlaceHandles();
    ResponseChanged();
}

void CFilter::SetSentFrequency(int hz)
{
    // Records what the device holds; counting the edit keeps a compare-and-clear already in flight
    // from succeeding.
    m_SentFreq.store(hz);
    NoteEdit();
}

void CFilter::CopyFrom(const CFilter& other)
{
    // Only the filter values are copied. Geometry, index, handles, drag state and the stamp stay
    // this filter's own. Because sent is set to the target, nothing is left to step.
    m_Type = other.m_Type.load();
    const int hz = other.m_TargetFreq.load();
    m_TargetFreq.store(hz);
    m_SentFreq.store(hz);
    m_Gain = other.m_Gain.load();
    m_Bypass = other.m_Bypass.load();
    m_Mute = other.m_Mute.load();
    m_Bandwidth = other.m_Bandwidth.load();
    m_Family = other.m_Family.load();
    m_Slope = other.m_Slope.load();
    NoteEdit();
    PlaceHandles();
    ResponseChanged();
}

// ---- Device codes -------------------------------------------------------------------------------

int CFilter::GetGainCode() const
{
    if (IsOff())
        return 200;
    // The code is (gain + 20) × 10. For -3.7 dB this is 163.0, plus 0.5, truncated to 163. For
    // -20.3 dB it is -3.0, minus 0.5, truncated to -3.
    const double code = (m_Gain + 20.0) * 100.0 / 10.0;
    // Below -20 dB (only a file or a device gives such a step) the half is taken away from zero
    // too, so that the step comes back as it was loaded: adding 0.5 and truncating would raise it
    // by one with every load and save.
    return code >= 0.0 ? TruncToInt(code + 0.5) : TruncToInt(code - 0.5);
}

int CFilter::GetBandwidthStep() const
{
    // This inverts SetBandwidthStep, and the added 0.05 absorbs rounding. For 0.19, (0.14 / 0.01)
    // is just under 14; adding 0.05 and truncating gives 14. Because 0.09 reads back as 4, steps 0
    // to 3 are reported as 4.
    return TruncToInt((m_Bandwidth - 0.05) / 0.01 + 0.05);
}

// ---- Texts --------------------------------------------------------------------------------------

std::string CFilter::GetFreqText() const
{
    return FormatInt(GetFrequency()) + "Hz";
}

std::string CFilter::GetGainText() const
{
    return (IsOff() ? std::string("0.0") : FormatFixed(m_Gain, 1)) + "dB";
}

std::string CFilter::GetBandwidthText() const
{
    return FormatFixed(m_Bandwidth, 2) + "Oct";
}

std::string CFilter::GetQText() const
{
    const double q = QTableAt(GetBandwidthStep());
    // Values above 10 show two decimals and smaller ones three.
    return FormatFixed(q, q > 10.0 ? 2 : 3);
}

std::string CFilter::GetFamilyText() const
{
    switch (m_Family)
    {
    case kLinkwitzRiley:
        return ByLanguage("Link_Ril", "宁克");
    case kBessel:
        return ByLanguage("Bessel", "贝塞尔");
    case kButterworth:
        return ByLanguage("Butter_W", "巴特沃斯");
    default:
        return std::string();
    }
}

std::string CFilter::GetShelfSlopeText() const
{
    switch (m_Slope)
    {
    case 0:
        return "6dB/Oct";
    case 1:
        return "12dB/Oct";
    default:
        return std::string();
    }
}

std::string CFilter::GetSlopeText() const
{
    // Slope set 1 knows only codes 1 and 2. Otherwise code n is 6 × (n + 1) dB/Oct, so code 0 is 6
    // and code 7 is 48.
    if (m_SlopeSet == 1)
    {
        if (m_Slope == 1)
            return "12dB/Oct";
        if (m_Slope == 2)
            return "24dB/Oct";
        return std::string();
    }
    if (m_Slope >= 0 && m_Slope <= 7)
        return FormatInt(6 * (m_Slope + 1)) + "dB/Oct";
    if (m_Slope == kSlopeOff)
        return "OFF";
    return std::string();
}

std::string CFilter::GetTypeText() const
{
    switch (m_Type)
    {
    case kPeaking:
        return m_Geq ? ByLanguage("GEQ", "图示均衡") : ByLanguage("PEQ", "参量均衡");
    case kLowShelf:
        return ByLanguage("Lo_Shf", "低架");
    case kHighShelf:
        return ByLanguage("Hi_Shf", "高架");
    default:
        return std::string();
    }
}

std::string CFilter::GetGraphLabel()
{
    // The result is kept in m_Label, which is why the method is not const. The peaking label shows
    // the table Q plus 0.025, unlike GetQText.
    const std::string gain = IsOff() ? std::string("0.0") : FormatFixed(m_Gain, 1);
    const std::string freq = FormatInt(GetFrequency());
    switch (m_Type)
    {
    case kPeaking:
    {
        const double table = QTableAt(GetBandwidthStep());
        m_Label = "G:" + gain + "-F:" + freq + "-Q:" + FormatFixed(table + 0.025, table > 10.0 ? 2 : 3);
        break;
    }
    case kLowShelf:
        m_Label = "Lo " + freq + "-" + GetShelfSlopeText() + " G" + gain;
        break;
    case kHighShelf:
        m_Label = "Hi F:" + freq + "-" + GetShelfSlopeText() + " G:" + gain;
        break;
    case kHighPass:
    case kLowPass:
        m_Label = "F:" + freq;
        break;
    default:
        m_Label.clear();
        break;
    }
    return m_Label;
}

// ---- Geometry -----------------------------------------------------------------------------------

void CFilter::SetGraphRect(const GraphRect& rect)
{
    // Width and height are stored first because PlaceHandles scales by them. The outline's two end
    // points sit on the 0 dB line at the plot's left and right edges, and the middle points take
    // their x from the frequency table. Their y values follow from ResponseChanged.
    m_GraphWidth = rect.Width();
    m_GraphHeight = rect.Height();
    PlaceHandles();
    const int y0 = GainToStep(0.0, m_GraphHeight) + kPlotTop;
    m_Outline[0] = {kPlotLeft, y0};
    m_Outline[kOutlinePoints - 1] = {m_GraphWidth + kPlotLeft, y0};
    const std::array<int, kFreqPoints>& columns = FreqTableSteps(m_GraphWidth);
    for (int i = 0; i < kFreqPoints; ++i)
        m_Outline[static_cast<std::size_t>(i + 1)].x = columns[static_cast<std::size_t>(i)] + kPlotLeft;
    ResponseChanged();
}

void CFilter::PlaceHandles()
{
    if (m_BandHandles)
        PlaceBandHandle();
    else
        PlaceCrossoverMarker();
}

void CFilter::PlaceBandHandle()
{
    const int width = m_GraphWidth;
    const int height = m_GraphHeight;
    // The handle is a 16 × 16 square centred on the point for frequency and gain.
    int x = FreqToStep(GetFrequency(), width) - 8;
    int y = GainToStep(IsOff() ? 0.0 : m_Gain.load(), height) - 8;
    if (x < -8)
        x = -8;
    if (y < -8)
        y = -8;
    // This supersedes the -8 clamp, so the handle's top never leaves the plot.
    if (y <= 0)
        y = 0;
    // Only a band with index 9 or more is kept from hanging half past the left edge.
    if (x <= 0 && m_Index >= 9)
        x = 0;
    if (x + 16 > width)
        x = width - 16;
    if (y + 16 > height)
        y = height - 16;
    m_PointHandle = {x + kPlotLeft, y + kPlotTop, x + kPlotLeft + 16, y + kPlotTop + 16};

    const bool shelf = m_Type == kLowShelf || m_Type == kHighShelf;
    const int reach = shelf ? 110 : 200;
    const int span = shelf ? 116 : 200;
    const int extent = shelf ? 90 : 210;
    const int plotRight = width + kPlotLeft;
    GraphRect label;
    // The label sits 25 pixels below the handle, or 25 above when the handle is near the bottom.
    if (m_PointHandle.bottom >= height - 15)
    {
        label.top = m_PointHandle.top - 25;
        label.bottom = m_PointHandle.bottom - 25;
    }
    else
    {
        label.top = m_PointHandle.top + 25;
        label.bottom = m_PointHandle.bottom + 25;
    }
    // When the label would pass the plot's right edge, it is pinned there with width span.
    if (m_PointHandle.right + reach > plotRight)
    {
        label.left = plotRight - span;
        label.right = plotRight;
    }
    else
    {
        label.left = m_PointHandle.left;
        label.right = m_PointHandle.right + extent;
    }
    m_LabelRect = label;
    // The bandwidth handles are placed from the point handle, so they must follow it.
    PlaceBandwidthHandles();
}

void CFilter::PlaceBandwidthHandles()
{
    const int width = m_GraphWidth;
    const double target = GetFrequency();
    // The edges lie at f × 2^bw and f / 2^bw: 1000 Hz with 1 octave puts them at 2000 and 500 Hz.
    const double edge = std::pow(2.0, m_Bandwidth);
    const int centreY = (m_PointHandle.top + m_PointHandle.bottom) / 2;
    // Boosts put the edge handles 10 pixels below the point's centre, and cuts put them 10 pixels
    // above.
    const int cy = m_Gain >= 0.0 ? centreY + 10 : centreY - 10;
    const int xr = FreqToStep(target * edge, width) + 45;
    const int xl = FreqToStep(target / edge, width) + 25;
    m_RightHandle = {xr - 6, cy - 6, xr + 7, cy + 6};
    m_LeftHandle = {xl - 7, cy - 6, xl + 6, cy + 6};
}

void CFilter::PlaceCrossoverMarker()
{
    const int width = m_GraphWidth;
    const bool highPass = m_Type == kHighPass;
    // The marker may hang at most half its width, 8 pixels, past either end of the plot.
    int x = std::max(FreqToStep(GetFrequency(), width) - 8, -8);
    // The marker's height on the graph is fixed: the -12 dB level for high-pass and -15 dB for
    // low-pass.
    const int y = GainToStep(highPass ? -12.0 : -15.0, m_GraphHeight);
    if (x + 16 > width + 8)
        x = width + 8 - 16;
    m_PointHandle = {x + kPlotLeft, y + kPlotTop, x + kPlotLeft + 16, y + kPlotTop + 16};

    const int plotRight = width + kPlotLeft;
    GraphRect label;
    label.top = highPass ? m_PointHandle.top + 15 : m_PointHandle.top - 15;
    label.bottom = m_PointHandle.bottom + (highPass ? 25 : 20);
    // The label is 50 pixels wider than the marker, or pinned 66 wide at the plot's right edge.
    if (m_PointHandle.right + 50 > plotRight)
    {
        label.left = plotRight - 66;
        label.right = plotRight;
    }
    else
    {
        label.left = m_PointHandle.left;
        label.right = m_PointHandle.right + 50;
    }
    m_LabelRect = label;
}

// ---- Dragging -----------------------------------------------------------------------------------

namespace
{
constexpr int kShelfCorner = 2000;
constexpr double kWidestBandwidth = 3.0;
constexpr double kNarrowestBandwidth = 0.05;
// Drag kind 9 lets a high-pass filter be pulled to the top of the axis past the low-pass filter.
constexpr int kDragKindHighPassFree = 9;
// Drag kind 7 lets a high-pass filter dragged to the left edge go to the lowest frequency and draw
// flat.
constexpr int kDragKindHighPassFlatAtLeft = 7;
} // namespace

void CFilter::BeginDrag(GraphPoint point)
{
    // The anchor keeps the handle where it was taken hold of instead of jumping to the pointer.
    m_DragAnchor = {point.x - (m_PointHandle.left + m_PointHandle.right) / 2,
                    point.y - (m_PointHandle.top + m_PointHandle.bottom) / 2};
}

// A dragged gain of exactly 0.0 dB is no boost or cut at all: the band is bypassed.
void CFilter::SetDraggedGain(double gain)
{
    // Unlike SetGainStep, this neither stamps nor recomputes; DragPoint does both afterwards.
    m_Gain = gain;
    if (gain == 0.0)
    {
        m_Bypass = 1;
    }
    else
    {
        m_Bypass = 0;
        m_Mute = 0;
    }
}

// The device's shelves have their corner on their own side of 2 kHz.
void CFilter::KeepShelfOnItsSide()
{
    const int hz = GetFrequency();
    // A move is sent at once. For example, a low shelf dragged to 3000 Hz is sent at 2000 Hz.
    if ((m_Type == kLowShelf && hz > kShelfCorner) || (m_Type == kHighShelf && hz < kShelfCorner))
        SetFrequency(kShelfCorner, 1);
}

int CFilter::DragPoint(GraphPoint point)
{
    // Crossover filters are moved by DragCrossover instead.
    if (m_Type == kHighPass || m_Type == kLowPass)
        return 0;
    // The pointer is corrected by the grab offset and the plot origin, then clamped inside the
    // plot.
    const int x = std::clamp(point.x - m_DragAnchor.x - kPlotLeft, 0, std::max(m_GraphWidth, 0));
    const int y = std::clamp(point.y - m_DragAnchor.y - kPlotTop, 0, std::max(m_GraphHeight, 0));
    const int oldFreq = GetFrequency();
    const int oldCode = GetGainCode();
    // A graphic equaliser's bands sit on fixed frequencies; only their gain moves.
    const int newFreq = m_Geq ? oldFreq : StepToFreq(x, m_GraphWidth);
    SetDraggedGain(std::clamp(StepToGain(y, m_GraphHeight), -20.0, 20.0));
    // Held against the top edge the band is reported on every move, so the owner keeps hearing of
    // a drag that tries to go beyond +20 dB.
    const bool changed = newFreq != oldFreq || GetGainCode() != oldCode || y == 0;
    if (changed)
        SetFrequency(newFreq, 1);
    KeepShelfOnItsSide();
    const int code = GetGainCode();
    // The stored gain is snapped to a whole step: 3.46 dB gives code 235 and becomes 3.5 dB.
    m_Gain = code * 0.1 - 20.0;
    if (m_Slider != nullptr)
        m_Slider->SetValue(code);
    PlaceHandles();
    // The curve is computed here even while a hold is on.
    UpdateResponse();
    return changed ? 1 : 0;
}

int CFilter::DragBandwidth(int x)
{
    // The frequency under the pointer is the edge; a target of 0 is taken as 20 Hz.
    const double fx = StepToFreq(x - kPlotLeft, m_GraphWidth);
    const double target = GetFrequency() > 0 ? GetFrequency() : 20.0;
    // The pointer is the band edge itself: target / 2^bw on the left, target x 2^bw on the right.
    const double ratio = m_DraggingLeft ? target / fx : fx / target;
    // For a 1000 Hz band whose right handle is at 2000 Hz, the ratio is 2, which gives 1 octave.
    // The clamp holds the width between 0.05 and 3 octaves.
    m_Bandwidth = std::clamp(std::log10(ratio) / std::log10(2.0), kNarrowestBandwidth, kWidestBandwidth);
    // The width is rounded through the step, which also stamps it. 1.0 octave gives step 95 and
    // back 1.0. 0.05 gives step 0, which becomes 0.09.
    SetBandwidthStep(GetBandwidthStep());
    return 1;
}

// Where a dragged crossover frequency f may go, with limit the other filter's frequency: the
// high-pass filter never passes the low-pass filter nor the reverse, except that where the drag
// kind allows it the high-pass filter can be pulled to the top of the axis.
int CFilter::CrossoverTarget(int f, int limit) const
{
    // For a high-pass filter dragged to 5000 Hz with the low-pass filter at 3000 Hz, the result is
    // 3000.
    f = std::clamp(f, kLowestFrequencyHz, kHighestFrequencyHz);
    if (m_Type == kHighPass)
    {
        if (m_DragKind == kDragKindHighPassFree && f >= kHighestFrequencyHz)
            return kHighestFrequencyHz;
        return std::min(f, limit);
    }
    return std::max(f, limit);
}

int CFilter::DragCrossover(GraphPoint point, int limit)
{
    // Only the right side is bounded here; CrossoverTarget clamps the resulting frequency.
    const int x = std::min(point.x - m_DragAnchor.x - kPlotLeft, m_GraphWidth);
    if (m_DragKind == kDragKindHighPassFlatAtLeft && x <= 0 && m_Type == kHighPass)
    {
        SetFrequency(kLowestFrequencyHz, 1);
        SetFlat();
        PlaceCrossoverMarker();
        return 1;
    }
    const int f = StepToFreq(x, m_GraphWidth);
    // An unchanged frequency sends and reports nothing.
    if (f == GetFrequency())
        return 0;
    const int hz = CrossoverTarget(f, limit);
    SetFrequency(hz, 1);
    // The high-pass filter's marker and curve were already updated by SetFrequency. A low-pass
    // filter at the top of the axis passes everything, so it is drawn flat.
    if (m_Type == kLowPass)
    {
        PlaceCrossoverMarker();
        if (hz == kHighestFrequencyHz)
            SetFlat();
        else
            UpdateResponse();
    }
    return 1;
}
