#pragma once

// One filter of a channel: an equaliser band (peaking, low or high shelf) or a crossover filter
// (high-pass, low-pass). It keeps the user's values, turns them into the device codes of its
// 8-byte band record, remembers whether a change still has to be sent, limits how far the
// frequency sent to the device may jump per frame, keeps its own response curve for the graph
// and the geometry of its handles on it.
//
// Threads: the user-interface thread calls the setters; the transfer thread reads the stamp,
// calls StepSentFrequency and reads the codes. Every value the codes come from is atomic; the stamp is
// cleared only by a compare-and-clear that fails when any edit came in between, so an edit made while the
// band is being sent is never lost.

#include "Tables.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

// GDI-style rectangle: right and bottom are exclusive.
struct GraphRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const GraphRect&) const = default;
};

struct GraphPoint
{
    int x = 0;
    int y = 0;
    bool operator==(const GraphPoint&) const = default;
};

// The gain control that follows a band while its point is dragged on the graph.
class BandGainFollower
{
public:
    virtual void SetValue(int gainStep) = 0;

protected:
    ~BandGainFollower() = default;
};

enum FilterType : int
{
    kPeaking = 0,
    kLowShelf = 1,
    kHighShelf = 2,
    kHighPass = 3,
    kLowPass = 4,
};

enum FilterFamily : int
{
    kLinkwitzRiley = 0,
    kBessel = 1,
    kButterworth = 2,
};

constexpr int kSlopeOff = 8;
constexpr int kOutlinePoints = kFreqPoints + 2;
// Plot origin in the graph window's client area.
constexpr int kPlotLeft = 35;
constexpr int kPlotTop = 10;

class CFilter
{
public:
    CFilter();
    CFilter(const CFilter&) = delete;
    CFilter& operator=(const CFilter&) = delete;

    // Set-up.
    void SetType(int code);
    void SetBandHandles(int flag) { m_BandHandles = flag; }
    void SetIndex(int n) { m_Index = n; }
    void SetDragKind(int kind) { m_DragKind = kind; }
    void SetSlopeSet(int set) { m_SlopeSet = set; }
    void SetGeq(int flag) { m_Geq = flag; }
    void SetSlider(BandGainFollower* slider) { m_Slider = slider; }

    // Values.
    void SetFrequency(int hz, int send);
    void SetGainStep(int step);
    void SetBandwidthStep(int step);
    void SetSlope(int code, int stamp);
    void SetFamily(int code, int stamp);
    void SetBypass(int flag);
    void SetTempMute(int flag);
    void Reset(int hz);
    void SetSentFrequency(int hz);
    void CopyFrom(const CFilter& other);

    // Sending (transfer thread): once per turn with s = 0 before the band's record is packed.
    void StepSentFrequency(int s);
    // Nothing waits to be sent: the device side is taken to hold the target. Used when every
    // stamp is cleared on connecting and disconnecting, so no edit made without a device is sent.
    void SettleSentFrequency();

    int GetFrequency() const { return m_TargetFreq.load(); }
    int GetFreqHz() const { return m_TargetFreq.load(); }
    int GetSentFrequency() const { return m_SentFreq.load(); }
    int GetGainCode() const;
    int GetBandwidthStep() const;
    int GetType() const { return m_Type; }
    int GetSlope() const { return m_Slope; }
    int GetFamily() const { return m_Family; }
    int GetIndex() const { return m_Index; }
    int GetDragKind() const { return m_DragKind; }
    int GetSlopeSet() const { return m_SlopeSet; }
    int IsOff() const
    {
        const int mute = m_Mute.load();
        return mute ? mute : m_Bypass.load();
    }
    int IsGeq() const { return m_Geq; }
    int IsMuted() const { return m_Mute; }
    int IsBypassed() const { return m_Bypass; }
    int HasBandHandles() const { return m_BandHandles; }
    int GetStamp() const;
    double GetGain() const { return m_Gain; }
    double GetBandwidth() const { return m_Bandwidth; }
    BandGainFollower* GetSlider() const { return m_Slider; }

    // Texts in the current language (g_Language); an unknown code gives "".
    std::string GetFreqText() const;
    std::string GetGainText() const;
    std::string GetBandwidthText() const;
    std::string GetQText() const;
    std::string GetFamilyText() const;
    std::string GetShelfSlopeText() const;
    std::string GetSlopeText() const;
    std::string GetTypeText() const;
    std::string GetGraphLabel();

    // Response, dB at each point of g_FreqTable.
    void UpdateResponse();
    const std::array<double, kFreqPoints>& GetResponse() const { return m_Response; }
    // How often the response has been computed (it is the costly part of an edit).
    std::uint64_t GetResponseCount() const { return m_ResponseCount; }

    // While a hold is on, setters leave the response as it is; ending the last hold computes it
    // once if anything changed. A record load sets five values in turn and needs only one curve.
    void HoldResponse() { ++m_ResponseHolds; }
    void ReleaseResponse();

    // Geometry on the response graph, in client coordinates.
    void SetGraphRect(const GraphRect& rect);
    void PlaceBandHandle();
    void PlaceBandwidthHandles();
    void PlaceCrossoverMarker();
    int GetGraphWidth() const { return m_GraphWidth; }
    int GetGraphHeight() const { return m_GraphHeight; }
    const GraphRect& GetPointHandle() const { return m_PointHandle; }
    const GraphRect& GetLeftHandle() const { return m_LeftHandle; }
    const GraphRect& GetRightHandle() const { return m_RightHandle; }
    const GraphRect& GetLabelRect() const { return m_LabelRect; }
    const std::array<GraphPoint, kOutlinePoints>& GetOutline() const { return m_Outline; }

    // Dragging on the graph, in client coordinates. Each operation applies the filter's limits and
    // stamps what it changed for sending; the results say whether the graph has news to report.
    void BeginDrag(GraphPoint point);
    int DragPoint(GraphPoint point);
    int DragBandwidth(int x);
    int DragCrossover(GraphPoint point, int limit);

    // Set and cleared by the graph as the mouse moves over and drags the handles.
    int m_PointHovered = 0;
    int m_LeftHovered = 0;
    int m_RightHovered = 0;
    int m_DraggingPoint = 0;
    int m_DraggingLeft = 0;
    int m_DraggingRight = 0;
    GraphPoint m_DragAnchor;

private:
    void Stamp();
    void NoteEdit();
    // The values behind the response changed: compute it now, or when the hold ends.
    void ResponseChanged();
    void PlaceHandles();
    void CalcPeakingResponse();
    void CalcShelfResponse();
    void CalcHighPassResponse();
    void CalcLowPassResponse();
    void CalcCrossoverResponse(bool highPass);
    void SetFlat();
    void SetDraggedGain(double gain);
    void KeepShelfOnItsSide();
    int CrossoverTarget(int f, int limit) const;

    std::array<double, kFreqPoints> m_Response{};
    std::uint64_t m_ResponseCount = 0;
    int m_ResponseHolds = 0;
    bool m_ResponseStale = false;
    GraphRect m_PointHandle;
    GraphRect m_LeftHandle;
    GraphRect m_RightHandle;
    BandGainFollower* m_Slider = nullptr;
    std::atomic<int> m_Type{kPeaking};
    std::atomic<int> m_TargetFreq{1000};
    std::atomic<int> m_SentFreq{20};
    int m_DragKind = 0;
    std::atomic<double> m_Gain{0.0};
    std::atomic<int> m_Bypass{1};
    std::atomic<int> m_Mute{0};
    int m_SavedMute = 0;
    std::atomic<double> m_Bandwidth{0.2};
    std::atomic<int> m_Family{kButterworth};
    std::atomic<int> m_Slope{2};
    int m_Index = 0;
    int m_GraphWidth = 0;
    int m_GraphHeight = 0;
    int m_BandHandles = 1;
    // Low 32 bits: the stamp value. High 32 bits: a count of edits, so that the transfer thread's
    // compare-and-clear fails when anything changed since it read the band.
    std::atomic<std::uint64_t> m_Stamp{0};
    int m_SlopeSet = 0;
    int m_Geq = 0;
    std::array<GraphPoint, kOutlinePoints> m_Outline{};
    GraphRect m_LabelRect;
    std::string m_Label;
};

// Holds a filter's response for the life of the object: the values set meanwhile are computed
// into one curve when it ends.
class ResponseHold
{
public:
    explicit ResponseHold(CFilter& filter) : m_Filter(filter) { m_Filter.HoldResponse(); }
    ~ResponseHold() { m_Filter.ReleaseResponse(); }
    ResponseHold(const ResponseHold&) = delete;
    ResponseHold& operator=(const ResponseHold&) = delete;

private:
    CFilter& m_Filter;
};
