#include "FStatic.h"

#include "ArtLibrary.h"
#include "KTVEQ.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "ParameterRanges.h"
#include "PostUserMessage.h"
#include "UserMessages.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTimerEvent>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

const QColor kBackground(10, 10, 10);
const QColor kAxisText(100, 100, 100);
const QColor kGrid(62, 62, 65);
const QColor kHighlightArea(68, 86, 98);
const QColor kMarker(248, 180, 28);
const QColor kOtherCurve(83, 83, 83);
const QColor kEmptyGrid(21, 100, 21);
constexpr int kSelectionBase = 768;
constexpr int kPlotInsetRight = 10;
constexpr int kPlotInsetBottom = 20;
constexpr int kMarkerRing = 3;

constexpr std::array<int, CFStatic::kGridLines> kGridHz{
    20,  30,  40,  50,   60,   70,   80,   90,   100,  200,  300,  400,  500,  600,
    700, 800, 900, 1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000};

// GDI rectangles hold their left and top edges but not their right and bottom ones.
bool Contains(const GraphRect& r, GraphPoint p)
{
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

QRect ToQRect(const GraphRect& r)
{
    return QRect(r.left, r.top, r.Width(), r.Height());
}

QRect Grown(const GraphRect& r, int by)
{
    return ToQRect(r).adjusted(-by, -by, by, by);
}

bool IsCrossover(const CFilter& filter)
{
    return filter.GetType() == kHighPass || filter.GetType() == kLowPass;
}

// The lettering with its glow: three faint layers reaching 3.5, 2.5 and 1.5 pixels beyond the
// letters, the look of three round-joined strokes of the outline (7, 5 and 3 wide) under the
// filled text. The layers are found from each pixel's distance to the nearest letter pixel, which
// costs a tenth of stroking the outline.
QImage GlowingLettering(const QPainterPath& path, const QRectF& bounds)
{
    QImage image(bounds.size().toSize() + QSize(1, 1), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter letters(&image);
        letters.setRenderHint(QPainter::Antialiasing, true);
        letters.translate(-bounds.topLeft());
        letters.fillPath(path, Qt::white);
    }
    const int width = image.width();
    const int height = image.height();
    constexpr int kReach = 5; // beyond the widest layer and its antialiased edge
    constexpr int kFar = kReach + 1;
    const auto inside = [&](int x, int y)
    { return qAlpha(reinterpret_cast<const QRgb*>(image.constScanLine(y))[x]) >= 128; };
    // Distance to the nearest letter pixel in the same column, up and down, capped at kFar.
    std::vector<int> vertical(static_cast<std::size_t>(width) * height, kFar);
    const auto at = [&](int x, int y) -> int& { return vertical[static_cast<std::size_t>(y) * width + x]; };
    for (int x = 0; x < width; ++x)
    {
        for (int y = 0, last = -kFar; y < height; ++y)
        {
            last = inside(x, y) ? y : last;
            at(x, y) = std::min(kFar, y - last);
        }
        for (int y = height - 1, last = height - 1 + kFar; y >= 0; --y)
        {
            last = inside(x, y) ? y : last;
            at(x, y) = std::min(at(x, y), last - y);
        }
    }
    constexpr double kLayerAlpha = 48.0 / 255.0;
    const QColor glow(94, 104, 116);
    QImage result(image.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height; ++y)
    {
        QRgb* line = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < width; ++x)
        {
            int nearest = kFar * kFar;
            for (int dx = std::max(-kReach, -x); dx <= std::min(kReach, width - 1 - x); ++dx)
                nearest = std::min(nearest, dx * dx + at(x + dx, y) * at(x + dx, y));
            const double distance = std::sqrt(static_cast<double>(nearest));
            double through = 1.0; // what the layers let through
            for (double reach : {3.5, 2.5, 1.5})
                through *= 1.0 - kLayerAlpha * std::clamp(reach + 1.0 - distance, 0.0, 1.0);
            const int alpha = static_cast<int>(std::lround(255.0 * (1.0 - through)));
            line[x] = qPremultiply(qRgba(glow.red(), glow.green(), glow.blue(), alpha));
        }
    }
    QPainter letters(&result);
    letters.setRenderHint(QPainter::Antialiasing, true);
    letters.translate(-bounds.topLeft());
    letters.fillPath(path, QColor(155, 155, 155));
    return result;
}

// The curves are drawn through their points' rows on a grid of a sixteenth of a pixel, finer than
// the eye or the anti-aliasing can tell. A drag step thus changes pixels only where a row moves to
// another sixteenth, and the far ends of a band's response, which move by far less on every step,
// keep their pixels and need no repaint.
constexpr double kCurveRowGrid = 16.0;

double DrawnRow(float y)
{
    return std::round(static_cast<double>(y) * kCurveRowGrid) / kCurveRowGrid;
}

// The part of a closed polygon inside a rectangle (Sutherland and Hodgman: one edge of the
// rectangle after the other).
QPolygonF ClippedToRect(const QPolygonF& polygon, const QRectF& rect)
{
    enum Edge
    {
        kLeft,
        kRight,
        kTop,
        kBottom
    };
    const auto inside = [&rect](const QPointF& p, Edge edge)
    {
        switch (edge)
        {
        case kLeft:
            return p.x() >= rect.left();
        case kRight:
            return p.x() <= rect.right();
        case kTop:
            return p.y() >= rect.top();
        default:
            return p.y() <= rect.bottom();
        }
    };
    const auto crossing = [&rect](const QPointF& a, const QPointF& b, Edge edge)
    {
        const bool vertical = edge == kLeft || edge == kRight;
        const double at = edge == kLeft    ? rect.left()
                          : edge == kRight ? rect.right()
                          : edge == kTop   ? rect.top()
                                           : rect.bottom();
        const double t = vertical ? (at - a.x()) / (b.x() - a.x()) : (at - a.y()) / (b.y() - a.y());
        return vertical ? QPointF(at, a.y() + t * (b.y() - a.y())) : QPointF(a.x() + t * (b.x() - a.x()), at);
    };
    QPolygonF result = polygon;
    for (Edge edge : {kLeft, kRight, kTop, kBottom})
    {
        const QPolygonF in = result;
        result.clear();
        for (qsizetype i = 0; i < in.size(); ++i)
        {
            const QPointF& current = in[i];
            const QPointF& previous = in[(i + in.size() - 1) % in.size()];
            if (inside(current, edge))
            {
                if (!inside(previous, edge))
                    result << crossing(previous, current, edge);
                result << current;
            }
            else if (inside(previous, edge))
            {
                result << crossing(previous, current, edge);
            }
        }
    }
    return result;
}

// The bypass lettering for a plot of the given size, with where it goes relative to its text's
// origin and the text's advance. Drawing it costs milliseconds, so it is drawn once per plot size
// for every graph of the program; one picture also means every graph of that size shows the very
// same letters, where a font's outlines can come out a fraction of a pixel apart between its first
// use and the later ones.
struct BypassLettering
{
    QImage image;
    QSize plot;
    QPointF offset;
    int advance = 0;
};

const BypassLettering& BypassLetteringFor(const QSize& plot)
{
    static BypassLettering cached;
    if (!cached.image.isNull() && cached.plot == plot)
        return cached;
    QFont font("Arial");
    font.setPixelSize(std::max(plot.height() / 8, 8));
    font.setBold(true);
    const QString text = QStringLiteral("All Bypass");
    QPainterPath path;
    path.addText(QPointF(0.0, 0.0), font, text);
    const QRectF bounds = path.boundingRect().adjusted(-5.0, -5.0, 5.0, 5.0);
    cached.offset = bounds.topLeft();
    cached.advance = QFontMetrics(font).horizontalAdvance(text);
    cached.image = GlowingLettering(path, bounds);
    cached.plot = plot;
    return cached;
}

QColor ChannelColour(const CKTV_OutData& channel)
{
    const CurveColor c = channel.GetArgbColor();
    return QColor(c.r, c.g, c.b, c.a);
}

} // namespace

CFStatic::CFStatic(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

CFStatic::~CFStatic()
{
    m_NotifyWnd = nullptr;
}

// ---- Set-up -------------------------------------------------------------------------------------

void CFStatic::AttachData(CKTV_Data* model)
{
    m_Model = model;
    ComputeLayout();
    m_Timer.start(kTimerMs, this);
    m_SinceLastStep.start();
}

// The layout is taken once, at the control's size when the model is attached; the control keeps
// its size.
void CFStatic::ComputeLayout()
{
    m_ClientRect = {0, 0, width(), height()};
    m_PlotRect = {kPlotLeft, kPlotTop, m_ClientRect.right - kPlotInsetRight,
                  m_ClientRect.bottom - kPlotInsetBottom};
    for (int i = 0; i < kGridLines; ++i)
        m_GridX[static_cast<std::size_t>(i)] =
            FreqToStep(kGridHz[static_cast<std::size_t>(i)], m_PlotRect.Width()) + kPlotLeft;
    if (m_Model != nullptr)
        m_Model->SetCurveRect(m_PlotRect);
}

void CFStatic::SelectOutputChannel(int i)
{
    if (m_Model == nullptr || i < 0 || i >= kOutputChannels)
        return;
    m_SelectedChannel = m_Model->GetOutData(i);
    m_BandSet = &m_SelectedChannel->GetEq();
    m_CurrentFilter = nullptr;
    m_View = kViewOutput;
    m_SelectionCode = kSelectionBase + i;
    Redraw(-1);
}

void CFStatic::SetView(int view)
{
    m_View = view;
    Redraw(-1);
}

void CFStatic::Redraw(int index)
{
    m_Highlight = index;
    RebuildShownCurves();
    update(ViewArea());
}

// The plot and the margin around it that its markers reach: a marker may stand 8 pixels beyond
// the plot's left or right edge and its disc reaches 3 pixels beyond the marker.
QRect CFStatic::ViewArea() const
{
    constexpr int kReach = 8 + kMarkerRing;
    return ToQRect(m_PlotRect).adjusted(-kReach, -kReach, kReach, kReach);
}

// Only the drawn channels' sums are rebuilt; the filters keep their own responses up to date.
void CFStatic::RebuildShownCurves()
{
    if (m_Model == nullptr)
        return;
    for (int ch = 0; ch < kOutputChannels; ++ch)
    {
        CKTV_OutData* channel = m_Model->GetOutData(ch);
        if ((m_CurveVisible & (1u << ch)) != 0 || channel == m_SelectedChannel)
            channel->RebuildCurve();
    }
}

void CFStatic::SetCurveVisible(unsigned mask)
{
    m_CurveVisible = mask;
    Redraw(m_Highlight);
}

CFilter* CFStatic::HighlightedFilter() const
{
    if (m_Highlight == -1 || m_BandSet == nullptr)
        return m_CurrentFilter;
    return m_BandSet->GetBand(m_Highlight);
}

// ---- Mouse --------------------------------------------------------------------------------------

bool CFStatic::IsDragging() const
{
    const CFilter* f = m_CurrentFilter;
    return f != nullptr && (f->m_DraggingPoint || f->m_DraggingLeft || f->m_DraggingRight);
}

void CFStatic::mouseMoveEvent(QMouseEvent* event)
{
    const GraphPoint p{event->position().toPoint().x(), event->position().toPoint().y()};
    if (IsDragging() && m_SinceLastStep.isValid() && m_SinceLastStep.elapsed() < kTimerMs)
    {
        m_HeldMove = p; // applied on the next tick
        return;
    }
    m_HeldMove.reset();
    if (IsDragging())
        m_SinceLastStep.restart();
    TrackMouse(p);
}

void CFStatic::ApplyHeldMove()
{
    if (!m_HeldMove)
        return;
    const GraphPoint p = *m_HeldMove;
    m_HeldMove.reset();
    m_SinceLastStep.restart();
    TrackMouse(p);
}

void CFStatic::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::LeftButton && m_View == kViewOutput && m_Hovered)
        BeginDrag({event->position().toPoint().x(), event->position().toPoint().y()});
    QWidget::mousePressEvent(event);
}

void CFStatic::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_View == kViewOutput)
    {
        ApplyHeldMove(); // where the pointer was let go is where the band ends
        EndDrag();
    }
    QWidget::mouseReleaseEvent(event);
}

void CFStatic::BeginDrag(GraphPoint p)
{
    CFilter* f = m_CurrentFilter;
    if (f == nullptr)
        return;
    m_SinceLastStep.restart();
    if (f->m_PointHovered)
    {
        f->m_DraggingPoint = 1;
        f->BeginDrag(p);
    }
    else if (f->GetType() == kPeaking && f->m_LeftHovered)
    {
        f->m_DraggingLeft = 1;
    }
    else if (f->GetType() == kPeaking && f->m_RightHovered)
    {
        f->m_DraggingRight = 1;
    }
}

void CFStatic::EndDrag()
{
    CFilter* f = m_CurrentFilter;
    if (f == nullptr)
        return;
    if (f->m_PointHovered)
    {
        f->m_PointHovered = f->m_LeftHovered = f->m_RightHovered = 0;
        f->m_DraggingPoint = f->m_DraggingLeft = f->m_DraggingRight = 0;
        m_Hovered = false;
    }
    else if (f->m_LeftHovered)
    {
        f->m_LeftHovered = f->m_DraggingLeft = 0;
        m_Hovered = false;
    }
    else if (f->m_RightHovered)
    {
        f->m_RightHovered = f->m_DraggingRight = 0;
        m_Hovered = false;
    }
    unsetCursor();
}

void CFStatic::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_Timer.timerId())
        return QWidget::timerEvent(event);
    ApplyHeldMove();
    if (m_NotifyWnd != nullptr && m_NotifyPending)
    {
        m_NotifyPending = false;
        PostUserMessage(m_NotifyWnd, UM_GRAPH_CHANGED, static_cast<WParam>(m_BandCode), m_SelectionCode);
    }
}

// ---- Tracking -----------------------------------------------------------------------------------

void CFStatic::TrackMouse(GraphPoint p)
{
    if (m_View != kViewOutput || m_BandSet == nullptr)
        return;
    if (m_CurrentFilter != nullptr && IsCrossover(*m_CurrentFilter))
        DragOutputCrossover(*m_CurrentFilter, p);
    else if (m_CurrentFilter == nullptr || !TrackBandHandles(*m_CurrentFilter, p))
        SearchMarkers(p);
    setCursor(m_Hovered ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

// True when the pointer was handled by the current band's own handles.
bool CFStatic::TrackBandHandles(CFilter& f, GraphPoint p)
{
    if (Contains(f.GetPointHandle(), p))
    {
        f.m_PointHovered = 1;
        f.m_LeftHovered = f.m_RightHovered = 0;
        if (f.m_DraggingPoint)
        {
            NoteFootprint();
            m_LastResult = f.DragPoint(p);
            DragStepDone(m_LastResult != 0);
        }
        m_Hovered = Contains(f.GetPointHandle(), p);
        return true;
    }
    if (f.m_DraggingPoint)
    {
        NoteFootprint();
        m_LastResult = f.DragPoint(p);
        DragStepDone(m_LastResult != 0);
        m_Hovered = false;
        return true;
    }
    if (f.IsGeq())
        return false;
    return TrackBandwidthHandle(f, p, true) || TrackBandwidthHandle(f, p, false);
}

bool CFStatic::TrackBandwidthHandle(CFilter& f, GraphPoint p, bool left)
{
    const GraphRect& handle = left ? f.GetLeftHandle() : f.GetRightHandle();
    int& hovered = left ? f.m_LeftHovered : f.m_RightHovered;
    int& dragging = left ? f.m_DraggingLeft : f.m_DraggingRight;
    const bool inside = Contains(handle, p);
    if (!inside && !dragging)
        return false;
    if (inside)
    {
        hovered = 1;
        f.m_PointHovered = 0;
        (left ? f.m_RightHovered : f.m_LeftHovered) = 0;
        (left ? f.m_DraggingRight : f.m_DraggingLeft) = 0;
    }
    if (dragging)
    {
        NoteFootprint();
        m_LastResult = f.DragBandwidth(p.x);
        DragStepDone(true);
    }
    m_Hovered = inside && Contains(left ? f.GetLeftHandle() : f.GetRightHandle(), p);
    return true;
}

void CFStatic::SearchMarkers(GraphPoint p)
{
    for (int i = 0; i < m_BandSet->GetCount(); ++i)
    {
        CFilter* item = m_BandSet->GetBand(i);
        if (item != nullptr && Contains(item->GetPointHandle(), p))
        {
            if (item != m_CurrentFilter || m_Highlight != -1)
                Redraw(-1);
            m_CurrentFilter = item;
            item->m_PointHovered = 1;
            m_BandCode = i;
            m_Highlight = -1;
            m_Hovered = true;
            return;
        }
    }
    // The band keeps its label and handles on the graph after the pointer leaves it.
    m_Hovered = false;
}

void CFStatic::DragOutputCrossover(CFilter& f, GraphPoint p)
{
    const bool inside = Contains(f.GetPointHandle(), p);
    if (!inside && !f.m_DraggingPoint)
    {
        m_CurrentFilter = nullptr;
        m_Hovered = false;
        Redraw(-1);
        return;
    }
    if (f.m_DraggingPoint)
    {
        const CFilter* other =
            f.GetType() == kHighPass ? m_SelectedChannel->GetLPFilter() : m_SelectedChannel->GetHPFilter();
        NoteFootprint();
        m_LastResult = f.DragCrossover(p, other->GetFrequency());
        DragStepDone(m_LastResult != 0);
    }
    m_Hovered = true;
}

// ---- Repainting a drag step ---------------------------------------------------------------------

// The pixels the current band's drawing covers: its outline area, marker, handles and label.
QRegion CFStatic::Footprint() const
{
    QRegion region;
    for (const CFilter* f : {m_CurrentFilter, HighlightedFilter()})
    {
        if (f == nullptr)
            continue;
        int top = m_PlotRect.bottom;
        int bottom = m_PlotRect.top;
        for (const GraphPoint& point : f->GetOutline())
        {
            top = std::min(top, point.y);
            bottom = std::max(bottom, point.y);
        }
        region += QRect(m_PlotRect.left, top - 1, m_PlotRect.Width(), bottom - top + 3);
        region += Grown(f->GetPointHandle(), kMarkerRing + 1);
        region += Grown(f->GetLeftHandle(), 1);
        region += Grown(f->GetRightHandle(), 1);
        region += Grown(f->GetLabelRect(), 2);
    }
    return region;
}

// The columns where the selected channel's curve moved, over the plot's height. The curve is drawn
// anti-aliased, so a row that moves by a fraction of a pixel changes pixels too; a 2-pixel pen
// with its anti-aliased edge reaches two pixels beyond the points it joins.
QRegion CFStatic::CurveChange() const
{
    if (m_SelectedChannel == nullptr)
        return {};
    const auto& curve = m_SelectedChannel->GetSmoothCurve();
    int first = -1;
    int last = -1;
    for (int i = 0; i < kFreqPoints; ++i)
    {
        if (DrawnRow(curve[static_cast<std::size_t>(i)].y) !=
            DrawnRow(m_CurveBeforeStep[static_cast<std::size_t>(i)]))
        {
            first = first < 0 ? i : first;
            last = i;
        }
    }
    if (first < 0)
        return {};
    const int x0 =
        static_cast<int>(std::floor(curve[static_cast<std::size_t>(std::max(first - 1, 0))].x)) - 3;
    const int x1 =
        static_cast<int>(std::ceil(curve[static_cast<std::size_t>(std::min(last + 1, kFreqPoints - 1))].x)) +
        4;
    return QRegion(QRect(x0, m_PlotRect.top, x1 - x0, m_PlotRect.Height())).intersected(ToQRect(m_PlotRect));
}

void CFStatic::NoteFootprint()
{
    m_BeforeStep = Footprint();
    if (m_SelectedChannel != nullptr)
    {
        m_BypassedBeforeStep = m_SelectedChannel->IsEqBypassed() != 0;
        const auto& curve = m_SelectedChannel->GetSmoothCurve();
        for (int i = 0; i < kFreqPoints; ++i)
            m_CurveBeforeStep[static_cast<std::size_t>(i)] = curve[static_cast<std::size_t>(i)].y;
    }
}

void CFStatic::DragStepDone(bool changed)
{
    if (!changed)
        return;
    m_NotifyPending = true;
    m_Highlight = -1;
    if (m_SelectedChannel != nullptr)
        m_SelectedChannel->RebuildCurve();
    m_LastDirty = m_BeforeStep + Footprint() + CurveChange();
    // A band dragged on to 0 dB or off it may have switched the whole channel's bypass.
    if (m_SelectedChannel != nullptr && (m_SelectedChannel->IsEqBypassed() != 0) != m_BypassedBeforeStep)
        m_LastDirty += BypassMarkArea();
    update(m_LastDirty);
}

// ---- Drawing ------------------------------------------------------------------------------------

void CFStatic::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    DrawAxes(painter);
    // The view is drawn within the area that Redraw repaints and nowhere else, so nothing a view
    // draws can stay behind after the next one: the plot with its curves and areas, and around it
    // the markers that stand past its ends.
    painter.setClipRect(ViewArea(), Qt::IntersectClip);
    if (m_View == kViewOutput && m_SelectedChannel != nullptr)
        DrawOutputView(painter);
    else
        DrawEmptyView(painter);
}

void CFStatic::DrawAxes(QPainter& painter) const
{
    painter.setPen(kBackground);
    painter.setBrush(kBackground);
    painter.drawRoundedRect(QRectF(0, 0, width() - 1, height() - 1), 4, 4);
    painter.setPen(kAxisText);
    const int h = m_PlotRect.Height();
    const auto text = [&painter](int x, int y, const char* s)
    { painter.drawText(QRect(x, y, 60, 20), Qt::AlignLeft | Qt::AlignTop, QString::fromLatin1(s)); };
    text(6, m_ClientRect.top + 5, "+20");
    const char* levels[] = {"+15", "+10", "+5", "0dB", "-5", "-10", "-15"};
    for (int k = 1; k <= 7; ++k)
        text(6, k * (h / 8) + 3, levels[k - 1]);
    text(6, h, "-20");
    const int w = m_PlotRect.Width();
    const auto axisX = [w](int hz) { return FreqToStep(hz, w) + kPlotLeft; };
    text(30, m_PlotRect.bottom, "20");
    text(axisX(100) - 10, m_PlotRect.bottom, "100");
    text(axisX(1000) - 8, m_PlotRect.bottom, "1K");
    text(axisX(10000) - 10, m_PlotRect.bottom, "10K");
    text(axisX(20000) - 15, m_PlotRect.bottom, "20K");
}

// Grid lines are one pixel, not anti-aliased, and like GDI lines stop short of their end point.
void CFStatic::DrawGrid(QPainter& painter, int rows, bool dotted, const QColor& colour) const
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(colour, 0, dotted ? Qt::DotLine : Qt::SolidLine));
    for (int i = 1; i < kGridLines; ++i)
    {
        const int x = m_GridX[static_cast<std::size_t>(i)];
        painter.drawLine(x, m_PlotRect.top, x, m_PlotRect.bottom - 1);
    }
    for (int k = 1; k <= 8; ++k)
    {
        const int y = m_PlotRect.top + static_cast<int>(m_PlotRect.Height() / static_cast<double>(rows) * k);
        painter.drawLine(m_PlotRect.left, y, m_PlotRect.right - 1, y);
    }
}

void CFStatic::DrawHighlight(QPainter& painter, const CFilter* filter) const
{
    if (filter == nullptr)
        return;
    QPolygonF outline;
    for (const GraphPoint& p : filter->GetOutline())
        outline << QPointF(p.x, p.y);
    // A crossover's response falls far below the plot. Cut to a little beyond the plot, the outline
    // keeps the same edges where it shows but has no point far away, which the rasteriser would
    // otherwise cut itself, in a way that depends on the area being repainted.
    const QRectF bounds = QRectF(ToQRect(m_PlotRect)).adjusted(-2.0, -2.0, 2.0, 2.0);
    outline = ClippedToRect(outline, bounds);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(kHighlightArea);
    painter.setBrush(kHighlightArea);
    painter.drawPolygon(outline);
}

void CFStatic::DrawCurve(QPainter& painter, const CKTV_OutData& channel, const QColor& colour) const
{
    QPolygonF line;
    const auto& smooth = channel.GetSmoothCurve();
    for (const CurvePointF& p : smooth)
        line << QPointF(p.x, DrawnRow(p.y));
    painter.save();
    painter.setClipRect(ToQRect(m_PlotRect), Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(colour, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(line);
    painter.restore();
}

void CFStatic::DrawMarkers(QPainter& painter) const
{
    painter.setRenderHint(QPainter::Antialiasing, false);
    QFont font("Arial");
    font.setPointSize(9);
    painter.setFont(font);
    for (int i = m_BandSet->GetCount() - 1; i >= 0; --i)
    {
        const CFilter* item = m_BandSet->GetBand(i);
        const GraphRect& r = item->GetPointHandle();
        painter.setPen(Qt::NoPen);
        painter.setBrush(kMarker);
        painter.drawEllipse(Grown(r, kMarkerRing));
        const QString text = item->GetType() == kHighPass  ? QStringLiteral("Hi")
                             : item->GetType() == kLowPass ? QStringLiteral("Lo")
                                                           : QString::number(i + 1);
        Qt::Alignment align = Qt::AlignHCenter;
        if (r.right >= m_PlotRect.right || item->GetFrequency() >= kHighestFrequencyHz)
            align = Qt::AlignLeft;
        else if (item->GetFrequency() <= kLowestFrequencyHz)
            align = Qt::AlignRight;
        painter.setPen(Qt::white);
        painter.drawText(ToQRect(r), static_cast<int>(align | Qt::AlignVCenter), text);
    }
}

// Where the bypass lettering goes over the plot.
QRect CFStatic::BypassMarkArea() const
{
    const QRect plot = ToQRect(m_PlotRect);
    const BypassLettering& mark = BypassLetteringFor(plot.size());
    // On whole pixels: a picture copied to a fraction of a pixel is resampled, and how depends on
    // where the paint starts, so a partial repaint would not match the picture around it.
    const QPointF at(plot.center().x() - mark.advance / 2.0, plot.top() + plot.height() / 4.0);
    return QRect((at + mark.offset).toPoint(), mark.image.size());
}

// Shown while every band of the selected channel is off.
void CFStatic::DrawBypassMark(QPainter& painter) const
{
    painter.drawImage(BypassMarkArea().topLeft(), BypassLetteringFor(ToQRect(m_PlotRect).size()).image);
}

void CFStatic::DrawOutputView(QPainter& painter) const
{
    const QRect plot = ToQRect(m_PlotRect);
    // The plot's own layers stay inside it: a crossover's area falls far below its bottom edge.
    painter.save();
    painter.setClipRect(plot, Qt::IntersectClip);
    painter.fillRect(plot, kBackground);
    // The copy rectangle is larger than the picture; only the picture's own pixels are drawn.
    painter.drawImage(QPoint(220, 60), ArtLibrary::Image(kWatermarkId), QRect(0, 0, 567, 135));
    DrawHighlight(painter, HighlightedFilter());
    DrawGrid(painter, 8, true, kGrid);
    for (int ch = 0; ch < kOutputChannels; ++ch)
    {
        if ((m_CurveVisible & (1u << ch)) != 0)
            DrawCurve(painter, *m_Model->GetOutData(ch), kOtherCurve);
    }
    DrawCurve(painter, *m_SelectedChannel, ChannelColour(*m_SelectedChannel));
    if (m_SelectedChannel->IsEqBypassed())
        DrawBypassMark(painter);
    painter.restore();
    // Markers at the ends of the axis show whole, past the plot's edges.
    DrawMarkers(painter);
    const CFilter* current = m_CurrentFilter;
    if (current != nullptr && current->GetType() == kPeaking && !current->IsGeq())
    {
        painter.setPen(Qt::NoPen);
        painter.setBrush(kMarker);
        painter.drawEllipse(ToQRect(current->GetLeftHandle()));
        painter.drawEllipse(ToQRect(current->GetRightHandle()));
    }
    if (CFilter* label = HighlightedFilter())
    {
        painter.setPen(Qt::white);
        painter.drawText(ToQRect(label->GetLabelRect()), Qt::AlignCenter,
                         QString::fromStdString(label->GetGraphLabel()));
    }
}

void CFStatic::DrawEmptyView(QPainter& painter) const
{
    const QRect plot = ToQRect(m_PlotRect);
    painter.fillRect(plot, Qt::black);
    painter.setPen(QPen(Qt::red, 10));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(plot);
    DrawGrid(painter, 12, false, kEmptyGrid);
    if (m_Model == nullptr)
        return;
    for (int ch = 0; ch < kOutputChannels; ++ch)
    {
        if ((m_CurveVisible & (1u << ch)) != 0)
            DrawCurve(painter, *m_Model->GetOutData(ch), kOtherCurve);
    }
}
