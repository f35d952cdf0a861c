#include "FStatic.h"

#include "ArtLibrary.h"
#include "DataDefine.h"
#include "FreshGraph.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "MessageRecorder.h"
#include "ModelState.h"
#include "ShapedChannel.h"
#include "UserMessages.h"
#include "WindowPixels.h"

#include <QElapsedTimer>
#include <QFontMetrics>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace
{

// A control of 761 x 330: the plot is 716 x 300 from (35, 10), one decade is 238 pixels, one dB
// 7.5 pixels and 0 dB the row 160.
constexpr int kWidth = 761;
constexpr int kHeight = 330;
constexpr int kChannel = 1;
constexpr int kBand5 = 4;
const QColor kBackground(10, 10, 10);
const QColor kAxisText(100, 100, 100);
const QColor kGrid(62, 62, 65);
const QColor kMarker(248, 180, 28);
// The pixels in the rounded ground's corners, where the host shows through.
constexpr int kCornerPixels = 40;

class CountingFollower : public BandGainFollower
{
public:
    void SetValue(int) override { ++calls; }
    int calls = 0;
};

class FStaticTest : public testing::Test
{
protected:
    void SetUp() override
    {
        ResetModelState();
        model = std::make_unique<CKTV_Data>();
        model->LoadPresetImage(g_CurrentPreset, 0);
        model->ClearChangeStamps(0);
        g_ChangeStamp = 1;
        host.resize(kWidth + 20, kHeight + 20);
        graph->setGeometry(0, 0, kWidth, kHeight);
        graph->SetNotifyWnd(&host);
        graph->AttachData(model.get());
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    }
    void TearDown() override { ResetModelState(); }

    CFilter& Band(int i) { return *model->GetOutData(kChannel)->GetBand(i); }
    QImage Shot() { return graph->grab().toImage(); }
    static QPoint Centre(const GraphRect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
    static QRect ToQRect(const GraphRect& r) { return {r.left, r.top, r.Width(), r.Height()}; }
    // Band 5 at 1 kHz and +10 dB, drawn.
    void RaiseBand5()
    {
        Band(kBand5).SetFrequency(1000, 0);
        Band(kBand5).SetGainStep(300);
        graph->Redraw(-1);
    }
    std::vector<RecordedMessage> GraphMessages()
    {
        std::vector<RecordedMessage> out;
        for (const RecordedMessage& m : host.messages)
            if (m.name == UM_GRAPH_CHANGED.name)
                out.push_back(m);
        return out;
    }

    std::unique_ptr<CKTV_Data> model;
    RecordingWidget host;
    CFStatic* graph = new CFStatic(&host);
};

TEST_F(FStaticTest, PlotAndGridFollowTheControlSize)
{
    EXPECT_EQ(graph->GetPlotRect(), (GraphRect{35, 10, 751, 310}));
    const auto& x = graph->GetGridX();
    EXPECT_EQ(x[0], 35);   // 20 Hz, the left edge
    EXPECT_EQ(x[8], 201);  // 100 Hz
    EXPECT_EQ(x[17], 439); // 1 kHz
    EXPECT_EQ(x[26], 677); // 10 kHz
}

TEST_F(FStaticTest, EmptyViewUntilAChannelIsSelected)
{
    const QImage shot = Shot();
    EXPECT_EQ(graph->GetView(), CFStatic::kViewEmpty);
    EXPECT_EQ(shot.pixelColor(38, 100), QColor(Qt::red)); // the 10-pixel border
    EXPECT_EQ(shot.pixelColor(439, 200), QColor(21, 100, 21));
    EXPECT_EQ(shot.pixelColor(300, 200), QColor(Qt::black));
}

// Grid lines stop short of their end, as GDI lines do: none reaches the plot's exclusive edges.
TEST_F(FStaticTest, DottedGridStaysInsideThePlot)
{
    graph->SelectOutputChannel(kChannel);
    const QImage shot = Shot();
    int onRow47 = 0;
    for (int x = 35; x < 751; ++x)
        onRow47 += shot.pixelColor(x, 47) == kGrid ? 1 : 0;
    EXPECT_GT(onRow47, 200);                    // k = 1: 10 + 300 / 8
    EXPECT_LT(onRow47, 716);                    // dotted
    EXPECT_NE(shot.pixelColor(751, 47), kGrid); // right edge excluded
    int onColumn677 = 0;
    for (int y = 10; y < 310; ++y)
        onColumn677 += shot.pixelColor(677, y) == kGrid ? 1 : 0;
    EXPECT_GT(onColumn677, 80);
    // The vertical lines stop above the bottom edge; the eighth level line lies along it.
    EXPECT_NE(shot.pixelColor(677, 311), kGrid);
    EXPECT_NE(shot.pixelColor(678, 30), kGrid);
    EXPECT_EQ(shot.pixelColor(678, 30), kBackground);
}

// The watermark lies in its own box at (220, 60), under the grid, and only in the output view.
TEST_F(FStaticTest, WatermarkLiesUnderTheGridInItsBox)
{
    ArtLibrary::ForgetMissing();
    graph->SelectOutputChannel(kChannel);
    // Nothing but the plot ground, the logo's faint lettering and the grid in rows 100 to 140
    // (the flat curve and the markers run along row 160).
    const QImage shot = Shot();
    const QRect box(220, 60, 460, 109);
    int lettering = 0;
    for (int y = 100; y < 140; ++y)
        for (int x = 36; x < 750; ++x)
        {
            const QColor pixel = shot.pixelColor(x, y);
            if (pixel == kBackground || pixel == kGrid)
                continue;
            EXPECT_TRUE(box.contains(x, y)) << x << "," << y;
            EXPECT_LT(pixel.lightness(), kGrid.lightness()) << x << "," << y;
            ++lettering;
        }
    EXPECT_GT(lettering, 500);
    // The 1 kHz line crosses the lettering as densely dotted as it runs below the box.
    auto gridDots = [&](int top)
    {
        int dots = 0;
        for (int y = top; y < top + 40; ++y)
            dots += shot.pixelColor(439, y) == kGrid ? 1 : 0;
        return dots;
    };
    int crossed = 0;
    for (int y = 100; y < 140; ++y)
        crossed += shot.pixelColor(439, y) != kGrid && shot.pixelColor(439, y) != kBackground ? 1 : 0;
    EXPECT_GT(crossed, 0); // the column does run through a letter
    EXPECT_NEAR(gridDots(100), gridDots(200), 1);
    EXPECT_TRUE(ArtLibrary::MissingIds().empty());
}

TEST_F(FStaticTest, FlatCurveRunsAlongTheZeroDbRowInTheChannelColour)
{
    CKTV_OutData& ch = *model->GetOutData(kChannel);
    ch.GetHPFilter()->SetSlope(kSlopeOff, 0);
    ch.GetLPFilter()->SetSlope(kSlopeOff, 0);
    // The switched-off bands' markers sit on the 0 dB row: gather them at the left end.
    for (int i = 0; i < ch.GetHPFilterIndex(); ++i)
        ch.GetBand(i)->SetFrequency(20, 0);
    graph->SelectOutputChannel(kChannel);
    const CurveColor c = ch.GetArgbColor();
    const QColor colour(c.r, c.g, c.b);
    // With every band off and both crossover slopes off the sum is 0 dB everywhere.
    int x = -1;
    for (int candidate = 60; candidate < 740 && x < 0; ++candidate)
    {
        bool free = true;
        for (int i = 0; i < ch.GetBandCount(); ++i)
        {
            const GraphRect& r = ch.GetBand(i)->GetPointHandle();
            free = free && (candidate < r.left - 6 || candidate >= r.right + 6);
        }
        x = free ? candidate : -1;
    }
    ASSERT_GE(x, 0);
    for (const GraphPoint& p : ch.GetCurve())
        ASSERT_EQ(p.y, 160);
    const QImage shot = Shot();
    EXPECT_EQ(shot.pixelColor(x, 159), colour);
    EXPECT_EQ(shot.pixelColor(x, 160), colour);
    EXPECT_NE(shot.pixelColor(x, 157), colour);
    EXPECT_NE(shot.pixelColor(x, 162), colour);
}

TEST_F(FStaticTest, MarkerIsASolidDiscThreePixelsBeyondItsRectangle)
{
    graph->SelectOutputChannel(kChannel);
    RaiseBand5();
    const GraphRect r = Band(kBand5).GetPointHandle();
    EXPECT_EQ(r, (GraphRect{431, 77, 447, 93})); // 1 kHz at plot x 404, +10 dB at plot y 75
    const QImage shot = Shot();
    const QPoint c = Centre(r);
    EXPECT_EQ(shot.pixelColor(r.left - 2, c.y()), kMarker);
    EXPECT_EQ(shot.pixelColor(r.right + 1, c.y()), kMarker);
    EXPECT_EQ(shot.pixelColor(c.x(), r.top - 2), kMarker);
    EXPECT_NE(shot.pixelColor(r.left - 5, c.y()), kMarker);
    // Not anti-aliased: the disc's edge pixels are the marker colour or something else entirely.
    for (int x = r.left - 6; x < r.left; ++x)
    {
        const QColor p = shot.pixelColor(x, c.y());
        EXPECT_TRUE(p == kMarker || p.red() < 120) << x;
    }
}

TEST_F(FStaticTest, ScriptedDragMovesTheBandAndPostsAboutOneMessagePerTick)
{
    graph->SelectOutputChannel(kChannel);
    RaiseBand5();
    CountingFollower follower;
    Band(kBand5).SetSlider(&follower);
    const QPoint from = Centre(Band(kBand5).GetPointHandle());
    const QPoint to(511, 115); // 2 kHz at plot x 476, +6 dB at plot y 105
    // From a corner first: a move to where the pointer already is (left by an earlier run in
    // this process) is no move at all.
    QTest::mouseMove(graph, QPoint(1, 1));
    QTest::mouseMove(graph, from);
    ASSERT_TRUE(graph->IsHovered());
    QElapsedTimer dragTime;
    dragTime.start();
    QTest::mousePress(graph, Qt::LeftButton, Qt::NoModifier, from);
    constexpr int kSteps = 20;
    for (int i = 1; i <= kSteps; ++i)
    {
        QTest::mouseMove(graph, from + (to - from) * i / kSteps);
        QTest::qWait(10);
    }
    QTest::mouseRelease(graph, Qt::LeftButton, Qt::NoModifier, to);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Band(kBand5).GetFrequency() == StepToFreq(476, 716); }, 5000));
    const qint64 elapsedMs = dragTime.elapsed();
    EXPECT_EQ(Band(kBand5).GetFrequency(), StepToFreq(476, 716));
    EXPECT_EQ(Band(kBand5).GetGainCode(), 260);
    EXPECT_EQ(Band(kBand5).GetStamp(), 1);
    // The model heard of the drag at most once per 50 ms tick (and once more on release), not on
    // each of the 20 moves; a slow machine has more ticks in the same drag.
    const int ticks = static_cast<int>(elapsedMs / 50) + 2;
    EXPECT_LE(follower.calls, std::min(ticks, kSteps - 1));
    EXPECT_GE(follower.calls, 2);
    const auto messages = GraphMessages();
    EXPECT_GE(messages.size(), 2u);
    EXPECT_LE(static_cast<int>(messages.size()), std::min(ticks, kSteps - 1));
    for (const RecordedMessage& m : messages)
    {
        EXPECT_EQ(m.number, WM_USER + 100);
        EXPECT_EQ(m.wParam, static_cast<WParam>(kBand5));
        EXPECT_EQ(m.lParam, 768 + kChannel);
    }
    EXPECT_FALSE(graph->IsHovered()); // release cleared the hover state
    Band(kBand5).SetSlider(nullptr);
}

TEST_F(FStaticTest, ADragStepRepaintsOnlyWhatItChanged)
{
    graph->SelectOutputChannel(kChannel);
    RaiseBand5();
    const QPoint from = Centre(Band(kBand5).GetPointHandle());
    graph->TrackMouse({from.x(), from.y()});
    QTest::mousePress(graph, Qt::LeftButton, Qt::NoModifier, from);
    graph->TrackMouse({from.x() + 20, from.y() + 15});
    const QRegion dirty = graph->LastDirtyRegion();
    EXPECT_TRUE(dirty.contains(QRect(Centre(Band(kBand5).GetPointHandle()), QSize(1, 1))));
    EXPECT_TRUE(dirty.contains(QPoint(from.x(), from.y())));
    EXPECT_FALSE(dirty.contains(QPoint(740, 300))); // far from the band, below its area
    EXPECT_FALSE(dirty.contains(QPoint(5, 5)));     // the axes are never redrawn by a drag
    QTest::mouseRelease(graph, Qt::LeftButton, Qt::NoModifier, from);
}

TEST_F(FStaticTest, HighPassMarkerOfCh2StopsAtTheLowPass)
{
    graph->SelectOutputChannel(kChannel);
    CKTV_OutData& ch = *model->GetOutData(kChannel);
    ch.GetHPFilter()->SetFrequency(100, 0);
    ch.GetLPFilter()->SetFrequency(5000, 0);
    const QPoint from = Centre(ch.GetHPFilter()->GetPointHandle());
    graph->TrackMouse({from.x(), from.y()});
    ASSERT_EQ(graph->GetCurrentFilter(), ch.GetHPFilter());
    QTest::mousePress(graph, Qt::LeftButton, Qt::NoModifier, from);
    graph->TrackMouse({740, from.y()});
    QTest::mouseRelease(graph, Qt::LeftButton, Qt::NoModifier, QPoint(740, from.y()));
    EXPECT_EQ(ch.GetHPFilter()->GetFrequency(), 5000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !GraphMessages().empty(); }, 5000));
    const auto messages = GraphMessages();
    EXPECT_EQ(messages.back().wParam, static_cast<WParam>(ch.GetHPFilterIndex()));
}

TEST_F(FStaticTest, LeavingACrossoverMarkerWithoutDraggingDropsIt)
{
    graph->SelectOutputChannel(kChannel);
    CKTV_OutData& ch = *model->GetOutData(kChannel);
    const QPoint at = Centre(ch.GetHPFilter()->GetPointHandle());
    graph->TrackMouse({at.x(), at.y()});
    ASSERT_EQ(graph->GetCurrentFilter(), ch.GetHPFilter());
    graph->TrackMouse({at.x() + 200, 20});
    EXPECT_EQ(graph->GetCurrentFilter(), nullptr);
    EXPECT_FALSE(graph->IsHovered());
}

struct AxisTextRow
{
    const char* text;
    int x;
    int y;
};

// Axis texts are drawn with their boxes' top left corners where they belong, in the axis colour.
// What the rasteriser makes of a glyph differs between machines (hinting, anti-aliasing, font
// version), so the test asks what a user sees: ink where the font puts the text's ink, and every
// pixel of it the axis grey blended towards the background, none brighter, some of it clearly
// visible.
TEST_F(FStaticTest, AxisTextsSitAtTheirPlacesInTheAxisColour)
{
    // Band 1's marker sits on the 0 dB row at 20 Hz, over the "0dB" text: move it away.
    Band(0).SetFrequency(2000, 0);
    graph->SelectOutputChannel(kChannel);
    // Plot height 300: rows at k x 37 + 3; frequency labels along the bottom edge (y 310).
    const std::vector<AxisTextRow> rows{
        {"+20", 6, 5},     {"+15", 6, 40},   {"+10", 6, 77},    {"+5", 6, 114},    {"0dB", 6, 151},
        {"-5", 6, 188},    {"-10", 6, 225},  {"-15", 6, 262},   {"-20", 6, 300},   {"20", 30, 310},
        {"100", 191, 310}, {"1K", 431, 310}, {"10K", 667, 310}, {"20K", 734, 310},
    };
    constexpr int kHueTolerance = 8;         // how far from grey an anti-aliased edge may stray
    constexpr int kPlaceTolerance = 2;       // pixels the ink's box may move with the rasteriser
    constexpr int kVisible = (10 + 100) / 2; // the strongest pixel at least half way to the grey
    const QImage shot = Shot();
    const QFontMetrics metrics(graph->font());
    for (const AxisTextRow& row : rows)
    {
        SCOPED_TRACE(row.text);
        const QRect ink = metrics.tightBoundingRect(QString::fromLatin1(row.text))
                              .translated(row.x, row.y + metrics.ascent());
        const QRect window = ink.adjusted(-4, -4, 4, 4).intersected(QRect(0, 0, kWidth, kHeight));
        QRect found;
        int pixels = 0;
        int strongest = 0;
        for (int y = window.top(); y <= window.bottom(); ++y)
        {
            for (int x = window.left(); x <= window.right(); ++x)
            {
                const QColor p = shot.pixelColor(x, y);
                // The grid is drawn without anti-aliasing in its own colour; it is not text.
                if (p == kBackground || p == kGrid)
                    continue;
                const int low = std::min({p.red(), p.green(), p.blue()});
                const int high = std::max({p.red(), p.green(), p.blue()});
                EXPECT_LE(high - low, kHueTolerance) << "not the axis grey at " << x << "," << y;
                EXPECT_LE(high, kAxisText.red() + kHueTolerance)
                    << "brighter than the axis grey at " << x << "," << y;
                EXPECT_GE(low, kBackground.red() - kHueTolerance) << x << "," << y;
                found |= QRect(x, y, 1, 1);
                ++pixels;
                strongest = std::max(strongest, high);
            }
        }
        ASSERT_FALSE(found.isEmpty()) << "no ink";
        EXPECT_NEAR(found.left(), ink.left(), kPlaceTolerance);
        EXPECT_NEAR(found.top(), ink.top(), kPlaceTolerance);
        EXPECT_NEAR(found.right(), ink.right(), kPlaceTolerance);
        EXPECT_NEAR(found.bottom(), ink.bottom(), kPlaceTolerance);
        EXPECT_GE(pixels, 2 * static_cast<int>(std::strlen(row.text)));
        EXPECT_GE(strongest, kVisible);
    }
}

struct BandLabelRow
{
    const char* name;
    bool hover;    // band 5 touched by the pointer, so it is the current filter
    int highlight; // the index given to Redraw, when the band is not hovered
    bool shown;
};

// The label of the highlighted band is written in white, centred in the band's label rectangle.
TEST_F(FStaticTest, HighlightedBandLabelIsWhiteAndCentredInItsRectangle)
{
    const std::vector<BandLabelRow> rows{
        {"touched by the pointer", true, -1, true},
        {"highlighted by index", false, kBand5, true},
        {"nothing touched yet", false, -1, false},
    };
    for (const BandLabelRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        graph->SelectOutputChannel(kChannel);
        RaiseBand5();
        const QPoint at = Centre(Band(kBand5).GetPointHandle());
        if (row.hover)
            graph->TrackMouse({at.x(), at.y()});
        else
            graph->Redraw(row.highlight);
        const QImage shot = Shot();
        const QRect label = ToQRect(Band(kBand5).GetLabelRect());
        // The label's ink anywhere near it (white, anti-aliased towards what lies under it: nothing
        // else there is that bright), beyond the band's own marker text above it.
        const QRect near = label.adjusted(-6, -6, 6, 6);
        QRect ink;
        int inside = 0;
        int white = 0;
        for (int y = near.top(); y <= near.bottom(); ++y)
        {
            for (int x = near.left(); x <= near.right(); ++x)
            {
                const QColor p = shot.pixelColor(x, y);
                if (std::min({p.red(), p.green(), p.blue()}) < 160)
                    continue;
                ink |= QRect(x, y, 1, 1);
                inside += label.contains(x, y) ? 1 : 0;
                // Near white: how much of a stem is fully covered depends on the rasteriser.
                white += std::min({p.red(), p.green(), p.blue()}) >= 224 ? 1 : 0;
            }
        }
        if (!row.shown)
        {
            EXPECT_TRUE(ink.isEmpty());
            continue;
        }
        ASSERT_GT(inside, 100);
        EXPECT_GT(white, 0);
        EXPECT_TRUE(label.contains(ink));
        EXPECT_NEAR(ink.center().x(), label.center().x(), 2);
        EXPECT_NEAR(ink.center().y(), label.center().y(), 2);
    }
}

struct BandwidthHandleRow
{
    const char* name;
    int type;
    int geq;
    bool drawn;
};

// The current band's bandwidth handles are discs in the marker colour, for a peaking band that is
// not a GEQ band only.
TEST_F(FStaticTest, BandwidthHandlesOfTheCurrentPeakingBandOnly)
{
    const std::vector<BandwidthHandleRow> rows{
        {"peaking", kPeaking, 0, true},
        {"GEQ band", kPeaking, 1, false},
        {"low shelf", kLowShelf, 0, false},
    };
    for (const BandwidthHandleRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        graph->SelectOutputChannel(kChannel);
        Band(kBand5).SetType(row.type);
        Band(kBand5).SetGeq(row.geq);
        RaiseBand5();
        const QPoint at = Centre(Band(kBand5).GetPointHandle());
        graph->TrackMouse({at.x(), at.y()});
        ASSERT_EQ(graph->GetCurrentFilter(), &Band(kBand5));
        const QImage shot = Shot();
        for (const GraphRect& handle : {Band(kBand5).GetLeftHandle(), Band(kBand5).GetRightHandle()})
        {
            const QPoint c = Centre(handle);
            EXPECT_EQ(shot.pixelColor(c) == kMarker, row.drawn) << c.x() << "," << c.y();
            if (!row.drawn)
                continue;
            // A disc across the handle's rectangle: its middle row and column run edge to edge, its
            // corners stay out.
            EXPECT_EQ(shot.pixelColor(handle.left + 1, c.y()), kMarker);
            EXPECT_EQ(shot.pixelColor(handle.right - 2, c.y()), kMarker);
            EXPECT_EQ(shot.pixelColor(c.x(), handle.top + 1), kMarker);
            EXPECT_EQ(shot.pixelColor(c.x(), handle.bottom - 2), kMarker);
            EXPECT_NE(shot.pixelColor(handle.left, handle.top), kMarker);
            EXPECT_NE(shot.pixelColor(handle.right - 1, handle.bottom - 1), kMarker);
            EXPECT_NE(shot.pixelColor(handle.left - 2, c.y()), kMarker);
            EXPECT_NE(shot.pixelColor(handle.right + 1, c.y()), kMarker);
        }
    }
}

struct DragStepRow
{
    const char* name;
    // Sets the channel up; returns the item dragged (a band, or a crossover filter).
    std::function<CFilter&()> prepare;
    bool rightHandle;          // the right bandwidth handle instead of the point
    std::vector<QPoint> steps; // where the pointer goes, from where it took hold
};

// A drag step repaints only part of the graph (the view redraws it whole on the next tick). What
// the window shows after each step, before any tick, is still what a fresh graph shows: the part
// repainted holds everything the step changed.
TEST_F(FStaticTest, EachDragStepLeavesWhatAFreshGraphShows)
{
    const auto shaped = [this]() -> CFilter&
    {
        CKTV_OutData& ch = *model->GetOutData(kChannel);
        ch.GetHPFilter()->SetSlope(3, 0);
        ch.GetHPFilter()->SetFrequency(200, 0);
        Band(12).SetGainStep(300);
        Band(12).SetBandwidthStep(60);
        Band(22).SetGainStep(120);
        RaiseBand5();
        return Band(kBand5);
    };
    const std::vector<DragStepRow> rows{
        {"a peaking band beside the channel's other bands and its high-pass",
         shaped,
         false,
         {{30, -20}, {60, 40}, {-90, 100}, {-91, 100}, {200, -60}}},
        {"a peaking band's bandwidth", shaped, true, {{40, 0}, {-60, 0}, {-61, 0}}},
        {"a high shelf, whose label is wider than its rectangle",
         [this]() -> CFilter&
         {
             Band(26).SetType(kHighShelf);
             Band(26).SetSlope(1, 0);
             Band(26).SetFrequency(5000, 0);
             Band(26).SetGainStep(260);
             Band(26).SetBypass(0);
             return Band(26);
         },
         false,
         {{-40, -30}, {-80, 60}, {-300, 0}}},
        {"the one band that is on, to 0 dB and off it again",
         [this]() -> CFilter&
         {
             RaiseBand5();
             return Band(kBand5);
         },
         false,
         {{0, 75}, {10, 75}, {10, -40}}},
        {"a narrow band far from the middle, on and back to 0 dB, which shows and hides All Bypass",
         [this]() -> CFilter&
         {
             Band(29).SetFrequency(16000, 0);
             Band(29).SetBandwidthStep(10);
             return Band(29);
         },
         false,
         {{0, 40}, {0, 0}, {0, -30}}},
        {"the high-pass past both ends",
         [this]() -> CFilter&
         {
             CKTV_OutData& ch = *model->GetOutData(kChannel);
             ch.GetHPFilter()->SetSlope(3, 0);
             ch.GetHPFilter()->SetFrequency(300, 0);
             ch.GetLPFilter()->SetFrequency(20000, 0);
             return *ch.GetHPFilter();
         },
         false,
         {{-100, 0}, {-400, 0}, {300, 0}, {900, 0}}},
        {"the low-pass past the right end",
         [this]() -> CFilter&
         {
             CKTV_OutData& ch = *model->GetOutData(kChannel);
             ch.GetLPFilter()->SetSlope(3, 0);
             ch.GetLPFilter()->SetFrequency(3000, 0);
             return *ch.GetLPFilter();
         },
         false,
         {{100, 0}, {400, 0}, {-200, 0}}},
    };
    for (const DragStepRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        ResetModelState();
        model->LoadPresetImage(g_CurrentPreset, 0);
        model->ClearChangeStamps(0);
        graph->AttachData(model.get());
        graph->SelectOutputChannel(kChannel);
        CFilter& item = row.prepare();
        graph->Redraw(-1);
        const GraphRect& grip = row.rightHandle ? item.GetRightHandle() : item.GetPointHandle();
        const QPoint from = Centre(grip);
        if (row.rightHandle)
            graph->TrackMouse({Centre(item.GetPointHandle()).x(), Centre(item.GetPointHandle()).y()});
        graph->TrackMouse({from.x(), from.y()});
        ASSERT_TRUE(graph->IsHovered());
        QTest::mousePress(graph, Qt::LeftButton, Qt::NoModifier, from);
        for (const QPoint& by : row.steps)
        {
            SCOPED_TRACE(testing::Message() << "moved by " << by.x() << ", " << by.y());
            graph->TrackMouse({from.x() + by.x(), from.y() + by.y()});
            ExpectSamePixels(
                ShownPixels(*graph), graph->size(),
                [&](const QColor& ground, QImage::Format format)
                { return FreshGraph(*graph, *model, kChannel, ground, format); },
                kCornerPixels);
        }
        QTest::mouseRelease(graph, Qt::LeftButton, Qt::NoModifier, from + row.steps.back());
    }
}

} // namespace

// "All Bypass" is lettered over the plot while every band of the channel is bypassed: light grey
// letters in a glow that reaches a few pixels beyond them and no further.
TEST_F(FStaticTest, AllBypassIsLetteredInAGlowWhileEveryBandIsBypassed)
{
    CKTV_OutData& ch = *model->GetOutData(kChannel);
    graph->SelectOutputChannel(kChannel);
    ASSERT_TRUE(ch.IsEqBypassed()) << "every band starts bypassed";
    RaiseBand5();
    Band(kBand5).SetBypass(0);
    graph->Redraw(-1);
    ASSERT_FALSE(ch.IsEqBypassed());
    const QImage plain = Shot();
    Band(kBand5).SetBypass(1);
    graph->Redraw(-1);
    const QImage lettered = Shot();

    const QColor letter(155, 155, 155);
    const QRect plot = ToQRect(graph->GetPlotRect());
    int letterPixels = 0;
    QPoint leftmost(plot.right(), 0);
    for (int y = plot.top(); y < plot.top() + plot.height() / 2; ++y)
        for (int x = plot.left(); x <= plot.right(); ++x)
        {
            EXPECT_NE(plain.pixelColor(x, y), letter) << x << "," << y;
            if (lettered.pixelColor(x, y) != letter)
                continue;
            ++letterPixels;
            if (x < leftmost.x())
                leftmost = {x, y};
        }
    EXPECT_GT(letterPixels, 500);
    // Left of the leftmost letter pixel: glow within reach, the plot as it was beyond.
    for (int away : {1, 2, 3})
        EXPECT_NE(lettered.pixel(leftmost - QPoint(away, 0)), plain.pixel(leftmost - QPoint(away, 0)))
            << away;
    for (int away : {7, 9})
        EXPECT_EQ(lettered.pixel(leftmost - QPoint(away, 0)), plain.pixel(leftmost - QPoint(away, 0)))
            << away;
}

// A shaped channel (bands raised and cut, both crossovers on) is drawn in its colour through its
// curve's points: in the column of every point that no marker covers, the line's ink lies on the
// point's row and nowhere else in the column (the markers and their numbers are not its colour).
TEST_F(FStaticTest, AShapedChannelsCurveRunsThroughItsPointsInItsColour)
{
    graph->SelectOutputChannel(kChannel);
    CKTV_OutData& ch = *model->GetOutData(kChannel);
    ShapeChannel(ch);
    graph->Redraw(-1);
    const QImage shot = Shot();
    const CurveColor c = ch.GetArgbColor();
    const QColor colour(c.r, c.g, c.b);
    // The line's ink: near the channel's colour, as the anti-aliased 2-pixel pen leaves it.
    const auto ink = [&](int x, int y)
    {
        const QColor p = shot.pixelColor(x, y);
        return std::abs(p.red() - colour.red()) + std::abs(p.green() - colour.green()) +
                   std::abs(p.blue() - colour.blue()) <=
               120;
    };
    const QRect plot = ToQRect(graph->GetPlotRect());
    int checked = 0;
    int rising = 0;
    const auto& curve = ch.GetSmoothCurve();
    for (std::size_t k = 1; k + 1 < curve.size(); ++k)
    {
        const int x = static_cast<int>(std::lround(curve[k].x));
        const int y = static_cast<int>(std::lround(curve[k].y));
        // Where a steep stretch runs, the line crosses the column on its way to the next points.
        const int top =
            static_cast<int>(std::floor(std::min({curve[k - 1].y, curve[k].y, curve[k + 1].y}))) - 3;
        const int bottom =
            static_cast<int>(std::ceil(std::max({curve[k - 1].y, curve[k].y, curve[k + 1].y}))) + 3;
        bool nearMarker = false;
        for (int i = 0; i < ch.GetBandCount(); ++i)
        {
            const QRect disc = ToQRect(ch.GetBand(i)->GetPointHandle()).adjusted(-6, -6, 6, 6);
            nearMarker = nearMarker || disc.contains(x, y);
        }
        if (nearMarker || x <= plot.left() + 2 || x >= plot.right() - 2 || y <= plot.top() + 2 ||
            y >= plot.bottom() - 2)
            continue;
        ++checked;
        SCOPED_TRACE(testing::Message() << "column " << x << ", row " << y);
        EXPECT_TRUE(ink(x, y) || ink(x, y - 1) || ink(x, y + 1)) << "no line on the point's row";
        for (int row = plot.top(); row <= plot.bottom(); ++row)
        {
            if ((row < top || row > bottom) && ink(x, row))
                ADD_FAILURE() << "the line's colour at row " << row;
        }
        rising += y < 160 ? 1 : 0;
    }
    EXPECT_GT(checked, 40);
    EXPECT_GE(rising, 3) << "the raised bands lift the curve above the 0 dB row";
}
