#pragma once

// The frequency-response graph of the main view: the selected output channel's curve in its own
// colour, the curves of the other channels whose curve flag is set in grey, the markers of every
// band and of the two crossover filters, and the label, outline and bandwidth handles of the band
// last touched. Dragging a marker or a bandwidth handle edits the CFilter directly (the filter
// applies its limits and stamps the change for sending); the graph tells its notify window which
// band changed by posting UM_GRAPH_CHANGED at most once per 50 ms tick.
//
// A drag reaches the model at most every 50 ms: pointer moves in between are held and the latest
// is applied on the next tick (or on release), so the device is never flooded by a fast mouse.
// After a drag step only the pixels that step can have changed are repainted.
//
// All geometry is in client coordinates with GDI-style rectangles (right and bottom exclusive),
// the rectangle type the filters use.

#include "Filter.h"

#include <QBasicTimer>
#include <QElapsedTimer>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <array>
#include <optional>

class CKTV_Data;
class CKTV_OutData;
class CKTVEQ;
class QPainter;

class CFStatic : public QWidget
{
    Q_OBJECT
public:
    // The watermark behind the curves.
    static constexpr int kWatermarkId = 780;
    static constexpr int kViewEmpty = 0;
    static constexpr int kViewOutput = 4;
    static constexpr int kGridLines = 27;
    static constexpr int kTimerMs = 50;

    explicit CFStatic(QWidget* parent = nullptr);
    ~CFStatic() override;

    void SetNotifyWnd(QObject* window) { m_NotifyWnd = window; }
    void AttachData(CKTV_Data* model);
    void SelectOutputChannel(int i);
    void SetView(int view);
    void Redraw(int index);
    // Which channels' curves are shown besides the selected one: bit i for output channel i.
    void SetCurveVisible(unsigned mask);

    // Mouse tracking at client point p, without the 50 ms hold of the mouse handler.
    void TrackMouse(GraphPoint p);

    const GraphRect& GetPlotRect() const { return m_PlotRect; }
    const std::array<int, kGridLines>& GetGridX() const { return m_GridX; }
    CFilter* GetCurrentFilter() const { return m_CurrentFilter; }
    bool IsHovered() const { return m_Hovered; }
    int GetView() const { return m_View; }
    int GetHighlight() const { return m_Highlight; }
    unsigned GetCurveVisible() const { return m_CurveVisible; }
    // A drag step changed something that the next tick tells the notify window of.
    bool IsNotifyPending() const { return m_NotifyPending; }
    // What the last drag step asked to be repainted.
    const QRegion& LastDirtyRegion() const { return m_LastDirty; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    void ComputeLayout();
    QRect ViewArea() const;
    bool IsDragging() const;
    void ApplyHeldMove();
    // Tracking steps.
    bool TrackBandHandles(CFilter& filter, GraphPoint p);
    bool TrackBandwidthHandle(CFilter& filter, GraphPoint p, bool left);
    void SearchMarkers(GraphPoint p);
    void DragOutputCrossover(CFilter& filter, GraphPoint p);
    void BeginDrag(GraphPoint p);
    void EndDrag();
    // Repainting what a drag step changed.
    void DragStepDone(bool changed);
    QRegion Footprint() const;
    QRegion CurveChange() const;
    void NoteFootprint();
    // Drawing.
    void DrawAxes(QPainter& painter) const;
    void DrawOutputView(QPainter& painter) const;
    void DrawEmptyView(QPainter& painter) const;
    void DrawHighlight(QPainter& painter, const CFilter* filter) const;
    void DrawGrid(QPainter& painter, int rows, bool dotted, const QColor& colour) const;
    void DrawCurve(QPainter& painter, const CKTV_OutData& channel, const QColor& colour) const;
    void DrawMarkers(QPainter& painter) const;
    void DrawBypassMark(QPainter& painter) const;
    QRect BypassMarkArea() const;
    CFilter* HighlightedFilter() const;
    void RebuildShownCurves();

    QPointer<QObject> m_NotifyWnd;
    CKTV_Data* m_Model = nullptr;
    CKTV_OutData* m_SelectedChannel = nullptr;
    CKTVEQ* m_BandSet = nullptr;
    CFilter* m_CurrentFilter = nullptr;
    std::array<int, kGridLines> m_GridX{};
    GraphRect m_ClientRect;
    GraphRect m_PlotRect;
    bool m_Hovered = false;
    int m_LastResult = 0;
    bool m_NotifyPending = false;
    int m_BandCode = 0;
    int m_Highlight = -1;
    int m_View = kViewEmpty;
    int m_SelectionCode = 0;
    unsigned m_CurveVisible = 0;
    QBasicTimer m_Timer;
    QElapsedTimer m_SinceLastStep;
    std::optional<GraphPoint> m_HeldMove;
    QRegion m_BeforeStep;
    std::array<float, kFreqPoints> m_CurveBeforeStep{}; // the drawn curve's rows
    bool m_BypassedBeforeStep = false;
    QRegion m_LastDirty;
};
