#include "Filter.h"

#include "DataDefine.h"
#include "ModelFixture.h"
#include "ModelState.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// A plot of 600 x 200 pixels: one decade is 200 pixels, one dB is 5 pixels, 0 dB at plot y 100.
constexpr GraphRect kPlot{kPlotLeft, kPlotTop, kPlotLeft + 600, kPlotTop + 200};
constexpr int kZeroDbY = kPlotTop + 100;

GraphPoint Centre(const GraphRect& r)
{
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

class RecordingFollower : public BandGainFollower
{
public:
    void SetValue(int gainStep) override { values.push_back(gainStep); }
    std::vector<int> values;
};

class FilterDrag : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetModelState();
        g_ChangeStamp = 1;
    }
    void TearDown() override { ResetModelState(); }

    // A band at hz and gain (in 0.1 dB codes from -20 dB), placed on the plot, its stamp cleared.
    CFilter& Band(int type, int hz, int gainCode, int index = 3)
    {
        filter.SetType(type);
        filter.SetIndex(index);
        filter.SetGraphRect(kPlot);
        filter.SetFrequency(hz, 0);
        filter.SetGainStep(gainCode);
        ClearStamp();
        return filter;
    }
    void ClearStamp()
    {
        g_ChangeStamp = 0;
        filter.SetFrequency(filter.GetFrequency(), 1);
        g_ChangeStamp = 1;
    }
    // Takes hold of the point handle at its centre and drags it to point.
    int DragTo(GraphPoint point)
    {
        filter.BeginDrag(Centre(filter.GetPointHandle()));
        return filter.DragPoint(point);
    }

    CFilter filter;
};

TEST_F(FilterDrag, AnchorKeepsTheHandleWhereItWasTaken)
{
    // 2000 Hz lies exactly on plot x 400, so the handle's own pixel gives the band's frequency.
    Band(kPeaking, 2000, 260);
    const GraphPoint centre = Centre(filter.GetPointHandle());
    filter.BeginDrag({centre.x + 3, centre.y - 2});
    EXPECT_EQ(filter.m_DragAnchor, (GraphPoint{3, -2}));
    // Moving the pointer by nothing moves nothing.
    EXPECT_EQ(filter.DragPoint({centre.x + 3, centre.y - 2}), 0);
    EXPECT_EQ(filter.GetFrequency(), 2000);
    EXPECT_EQ(filter.GetGainCode(), 260);
    EXPECT_EQ(filter.GetStamp(), 0);
    // Moved by 10 pixels from there, the handle's centre follows to within the pixel that the
    // truncated frequency loses.
    EXPECT_EQ(filter.DragPoint({centre.x + 13, centre.y - 2}), 1);
    EXPECT_NEAR(Centre(filter.GetPointHandle()).x, centre.x + 10, 1);
}

TEST_F(FilterDrag, PointMovesFrequencyAndGainAndStamps)
{
    Band(kPeaking, 1000, 260);
    // Plot x 400 is 2000 Hz; plot y 50 is +10 dB.
    EXPECT_EQ(DragTo({kPlotLeft + 400, kPlotTop + 50}), 1);
    EXPECT_EQ(filter.GetFrequency(), 2000);
    EXPECT_EQ(filter.GetGainCode(), 300);
    EXPECT_DOUBLE_EQ(filter.GetGain(), 10.0);
    EXPECT_EQ(filter.GetStamp(), 1);
    EXPECT_EQ(Centre(filter.GetPointHandle()), (GraphPoint{kPlotLeft + 400, kPlotTop + 50}));
}

TEST_F(FilterDrag, PositionsOutsideThePlotAreClampedToItsEdges)
{
    Band(kPeaking, 1000, 260);
    EXPECT_EQ(DragTo({-500, 5000}), 1);
    EXPECT_EQ(filter.GetFrequency(), 20);
    EXPECT_EQ(filter.GetGainCode(), 0);
    EXPECT_EQ(DragTo({5000, kZeroDbY + 25}), 1);
    EXPECT_EQ(filter.GetFrequency(), 20000);
    EXPECT_EQ(filter.GetGainCode(), 150);
}

struct ShelfRow
{
    int type;
    int startHz;
    int pointerX;
};

TEST_F(FilterDrag, ShelvesStopAt2000Hz)
{
    for (const ShelfRow& row :
         {ShelfRow{kLowShelf, 1000, kPlotLeft + 550}, ShelfRow{kHighShelf, 8000, kPlotLeft + 10}})
    {
        Band(row.type, row.startHz, 260);
        EXPECT_EQ(DragTo({row.pointerX, kPlotTop + 70}), 1) << row.type;
        EXPECT_EQ(filter.GetFrequency(), 2000) << row.type;
        EXPECT_EQ(filter.GetGainCode(), 260) << row.type; // plot y 70 is +6 dB
    }
}

TEST_F(FilterDrag, TopEdgeReportsAChangeOnEveryMove)
{
    Band(kPeaking, 1000, 400);
    const GraphPoint top{Centre(filter.GetPointHandle()).x, 0};
    EXPECT_EQ(DragTo(top), 1);
    const int hz = filter.GetFrequency();
    EXPECT_EQ(filter.DragPoint(top), 1);
    EXPECT_EQ(filter.DragPoint(top), 1);
    EXPECT_EQ(filter.GetFrequency(), hz);
    EXPECT_EQ(filter.GetGainCode(), 400);
    // Anywhere else an unchanged position is no news.
    const GraphPoint middle{kPlotLeft + 300, kPlotTop + 50};
    EXPECT_EQ(filter.DragPoint(middle), 1);
    EXPECT_EQ(filter.DragPoint(middle), 0);
}

TEST_F(FilterDrag, GeqBandMovesOnlyItsGain)
{
    Band(kPeaking, 1000, 200);
    filter.SetGeq(1);
    EXPECT_EQ(DragTo({kPlotLeft + 500, kPlotTop + 50}), 1);
    EXPECT_EQ(filter.GetFrequency(), 1000);
    EXPECT_EQ(filter.GetGainCode(), 300);
}

TEST_F(FilterDrag, ZeroDbBypassesAndTheLabelShowsIt)
{
    Band(kPeaking, 1000, 260);
    EXPECT_EQ(DragTo({Centre(filter.GetPointHandle()).x, kZeroDbY}), 1);
    EXPECT_EQ(filter.IsBypassed(), 1);
    EXPECT_EQ(filter.GetGraphLabel().substr(0, 6), "G:0.0-");
    // Leaving 0 dB switches the band on again and takes it out of a mute.
    filter.SetTempMute(1);
    EXPECT_EQ(filter.DragPoint({Centre(filter.GetPointHandle()).x, kZeroDbY - 10}), 1);
    EXPECT_EQ(filter.IsBypassed(), 0);
    EXPECT_EQ(filter.IsMuted(), 0);
    EXPECT_EQ(filter.GetGainCode(), 220);
}

TEST_F(FilterDrag, BoundSliderFollowsTheGainCode)
{
    RecordingFollower slider;
    Band(kPeaking, 1000, 260);
    filter.SetSlider(&slider);
    DragTo({kPlotLeft + 300, kPlotTop + 20});
    DragTo({kPlotLeft + 300, kZeroDbY});
    EXPECT_EQ(slider.values, (std::vector<int>{360, 200}));
}

TEST_F(FilterDrag, CrossoverFiltersIgnoreAPointDrag)
{
    filter.SetBandHandles(0);
    Band(kHighPass, 100, 200);
    EXPECT_EQ(DragTo({kPlotLeft + 400, kPlotTop + 20}), 0);
    EXPECT_EQ(filter.GetFrequency(), 100);
    EXPECT_EQ(filter.GetStamp(), 0);
}

struct BandwidthRow
{
    bool left;
    int edgeHz;
    int step; // bandwidth 0.05 + 0.01 x step octaves, truncated after adding 0.05
};

TEST_F(FilterDrag, BandwidthFollowsTheBandEdgeWithinItsLimits)
{
    const std::vector<BandwidthRow> rows{
        {true, 500, 96},   // the pixel of 500 Hz is 496 Hz: 1.0115 octaves
        {false, 2000, 95}, // exactly one octave above
        {true, 20, 295},   // beyond three octaves: 3.0
        {false, 1000, 4},  // below the band's own pixel: 0.05, which the band keeps as 0.09
    };
    for (const BandwidthRow& row : rows)
    {
        Band(kPeaking, 1000, 260);
        filter.m_DraggingLeft = row.left ? 1 : 0;
        filter.m_DraggingRight = row.left ? 0 : 1;
        EXPECT_EQ(filter.DragBandwidth(FreqToStep(row.edgeHz, 600) + kPlotLeft), 1);
        EXPECT_EQ(filter.GetBandwidthStep(), row.step) << row.edgeHz;
        EXPECT_EQ(filter.GetStamp(), 1);
    }
}

// The output channels' crossover filters as the model sets them up.
class CrossoverDrag : public ModelFixture
{
protected:
    void SetUp() override
    {
        ModelFixture::SetUp();
        model->SetCurveRect(kPlot);
    }
    // Sets the channel's crossover to hp and lp and drags one filter's marker to client x.
    int Drag(int channel, bool highPass, int hp, int lp, int x)
    {
        CFilter& high = *Out(channel).GetHPFilter();
        CFilter& low = *Out(channel).GetLPFilter();
        high.SetFrequency(hp, 0);
        low.SetFrequency(lp, 0);
        CFilter& dragged = highPass ? high : low;
        const GraphPoint centre = Centre(dragged.GetPointHandle());
        dragged.BeginDrag(centre);
        return dragged.DragCrossover({x, centre.y}, highPass ? low.GetFrequency() : high.GetFrequency());
    }
    int HP(int channel) { return Out(channel).GetHPFilter()->GetFrequency(); }
    int LP(int channel) { return Out(channel).GetLPFilter()->GetFrequency(); }
};

TEST_F(CrossoverDrag, DragKindsOfTheSixChannels)
{
    const int kinds[6] = {9, 8, 7, 9, 8, 7};
    for (int ch = 0; ch < 6; ++ch)
        EXPECT_EQ(Out(ch).GetHPFilter()->GetDragKind(), kinds[ch]) << ch;
}

TEST_F(CrossoverDrag, HighPassStopsAtTheLowPassExceptOnKind9AtTheTop)
{
    const int right = kPlotLeft + 600;
    EXPECT_EQ(Drag(0, true, 100, 5000, right), 1);
    EXPECT_EQ(HP(0), 20000);
    EXPECT_EQ(Drag(0, true, 100, 5000, kPlotLeft + 500), 1); // 6 kHz: below the top, held
    EXPECT_EQ(HP(0), 5000);
    EXPECT_EQ(Drag(1, true, 100, 5000, right), 1);
    EXPECT_EQ(HP(1), 5000);
    EXPECT_EQ(Out(1).GetHPFilter()->GetStamp(), 1);
}

TEST_F(CrossoverDrag, LowPassStopsAtTheHighPass)
{
    EXPECT_EQ(Drag(1, false, 1000, 5000, kPlotLeft + 10), 1);
    EXPECT_EQ(LP(1), 1000);
}

TEST_F(CrossoverDrag, LowPassAtTheTopIsFlat)
{
    EXPECT_EQ(Drag(1, false, 100, 5000, kPlotLeft + 700), 1);
    EXPECT_EQ(LP(1), 20000);
    for (double db : Out(1).GetLPFilter()->GetResponse())
        ASSERT_EQ(db, 0.0);
}

TEST_F(CrossoverDrag, Kind7HighPassAtTheLeftEdgeGoesFlatAt20Hz)
{
    EXPECT_EQ(Drag(2, true, 300, 5000, kPlotLeft - 20), 1);
    EXPECT_EQ(HP(2), 20);
    for (double db : Out(2).GetHPFilter()->GetResponse())
        ASSERT_EQ(db, 0.0);
}

TEST_F(CrossoverDrag, UnchangedFrequencyIsNoNews)
{
    CFilter& high = *Out(1).GetHPFilter();
    high.SetFrequency(StepToFreq(200, 600), 0);
    const GraphPoint centre = Centre(high.GetPointHandle());
    high.BeginDrag(centre);
    EXPECT_EQ(high.DragCrossover(centre, LP(1)), 0);
}

} // namespace
