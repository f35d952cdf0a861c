// The response graph in the real main window: after any sequence of channel switches, crossover
// frequencies typed into the view's fields and drags on the graph, what the window shows of the
// graph is what a graph built afresh over the same model shows. The window's picture is read from
// its backing store, so it holds what the graph's partial repaints left there, not a new paint.

#include "MainViewFixture.h"

#include "FStatic.h"
#include "Filter.h"
#include "FreshGraph.h"
#include "NumEdit.h"
#include "ViewServices.h"
#include "WindowPixels.h"

#include <string>
#include <vector>

namespace
{

class GraphRepaintTest : public MainViewFixture
{
protected:
    CFStatic* Graph() { return At<CFStatic>(CViewServices::kGraph); }
    CFilter& Band(int channel, int index) { return *Out(channel).GetBand(index); }
    static QPoint Centre(const GraphRect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

    // Waits until the graph has told the view of its last drag step and the view has redrawn.
    void Settle()
    {
        EXPECT_TRUE(PumpUntil([this] { return !Graph()->IsNotifyPending(); }));
        FlushRepaints();
    }

    // The window's graph against a fresh one, pixel for pixel wherever the graph paints (the
    // corners outside its rounded ground show the view through).
    void ExpectAsFresh(const std::string& step)
    {
        SCOPED_TRACE(step);
        ExpectSamePixels(
            ShownPixels(*Graph()), Graph()->size(),
            [this](const QColor& ground, QImage::Format format)
            { return FreshGraph(*Graph(), document->GetData(), g_CurrentChannel, ground, format); },
            kCornerPixels);
    }
    static constexpr int kCornerPixels = 40;

    void Select(int channel)
    {
        QTest::mouseClick(At<QWidget>(CViewServices::kSelectFirst + channel), Qt::LeftButton);
        EXPECT_EQ(g_CurrentChannel, channel);
    }

    // Types a frequency into a crossover field as a person does: a click, the text, Enter.
    void TypeFrequency(int id, int hz)
    {
        CNumEdit* field = At<CNumEdit>(id);
        QTest::mouseClick(field, Qt::LeftButton);
        field->selectAll();
        QTest::keyClicks(field, QString::number(hz));
        QTest::keyClick(field, Qt::Key_Return);
    }

    // Drags with the left button from one graph point to another in a few pointer moves, then
    // moves the pointer off the graph.
    void Drag(QPoint from, QPoint to)
    {
        CFStatic* graph = Graph();
        QTest::mouseMove(graph, QPoint(1, 1));
        QTest::mouseMove(graph, from);
        ASSERT_TRUE(graph->IsHovered()) << "nothing to take hold of at " << from.x() << "," << from.y();
        QTest::mousePress(graph, Qt::LeftButton, Qt::NoModifier, from);
        constexpr int kSteps = 6;
        for (int i = 1; i <= kSteps; ++i)
            QTest::mouseMove(graph, from + (to - from) * i / kSteps);
        QTest::mouseRelease(graph, Qt::LeftButton, Qt::NoModifier, to);
        Settle();
    }
    void DragMarker(CFilter& filter, QPoint by)
    {
        Drag(Centre(filter.GetPointHandle()), Centre(filter.GetPointHandle()) + by);
    }
};

// From a channel whose high-pass marker stands at the axis's left end (CH5 at 20 Hz) through CH2
// and CH3 to CH1, then 100 Hz typed into CH1's high-pass field: no step leaves a marker, area or
// curve of the channel or frequency before it.
TEST_F(GraphRepaintTest, ChannelSwitchesAndATypedHighPassLeaveNothingBehind)
{
    OpenLive();
    ASSERT_EQ(Out(4).GetHPFilter()->GetFreqHz(), 20);
    ExpectAsFresh("opened");
    Select(4);
    ExpectAsFresh("CH5");
    Select(1);
    ExpectAsFresh("CH2");
    Select(2);
    ExpectAsFresh("CH3");
    Select(0);
    ExpectAsFresh("CH1");
    TypeFrequency(CViewServices::kHpEdit, 100);
    ASSERT_EQ(Out(0).GetHPFilter()->GetFreqHz(), 100);
    ExpectAsFresh("CH1 high-pass at 100 Hz");
}

// Crossover markers at both ends of the axis and their highlighted areas, on channel after channel.
TEST_F(GraphRepaintTest, TypedCrossoverFrequenciesAtBothEndsLeaveNothingBehind)
{
    OpenLive();
    struct Step
    {
        int channel;
        int field;
        int hz;
    };
    const std::vector<Step> steps{
        {1, CViewServices::kLpEdit, 20000}, {1, CViewServices::kHpEdit, 20},
        {2, CViewServices::kHpEdit, 300},   {2, CViewServices::kLpEdit, 2000},
        {1, CViewServices::kHpEdit, 1000},  {3, CViewServices::kLpEdit, 20000},
        {0, CViewServices::kHpEdit, 20},    {0, CViewServices::kLpEdit, 500},
        {5, CViewServices::kHpEdit, 40},
    };
    for (const Step& s : steps)
    {
        if (g_CurrentChannel != s.channel)
        {
            Select(s.channel);
            ExpectAsFresh("CH" + std::to_string(s.channel + 1));
        }
        TypeFrequency(s.field, s.hz);
        ExpectAsFresh("CH" + std::to_string(s.channel + 1) +
                      (s.field == CViewServices::kHpEdit ? " high-pass " : " low-pass ") +
                      std::to_string(s.hz) + " Hz");
    }
}

// Drags of band points, a bandwidth handle and both crossover markers, to the plot's edges and
// beyond, with channel switches between them.
TEST_F(GraphRepaintTest, DragsOfBandsHandlesAndCrossoversLeaveNothingBehind)
{
    OpenLive();
    Select(1);
    CFStatic* graph = Graph();
    const GraphRect plot = graph->GetPlotRect();
    // Band 5 up and to the right, then its right bandwidth handle wider.
    DragMarker(Band(1, 4), QPoint(120, -60));
    ExpectAsFresh("CH2 band 5 raised");
    CFilter& band5 = Band(1, 4);
    const QPoint handle = Centre(band5.GetRightHandle());
    Drag(handle, handle + QPoint(40, 0));
    ExpectAsFresh("CH2 band 5 wider");
    // Band 2 to the plot's top left corner and past it, band 9 down to the bottom.
    DragMarker(Band(1, 1), QPoint(plot.left - 40, plot.top - 40) - Centre(Band(1, 1).GetPointHandle()));
    ExpectAsFresh("CH2 band 2 at the top left");
    DragMarker(Band(1, 8), QPoint(0, plot.bottom + 30) - QPoint(0, Centre(Band(1, 8).GetPointHandle()).y()));
    ExpectAsFresh("CH2 band 9 at the bottom");
    // The low-pass to the right end, the high-pass to the left end and back.
    CFilter& lowPass = *Out(1).GetLPFilter();
    DragMarker(lowPass, QPoint(plot.right + 40, 0) - QPoint(Centre(lowPass.GetPointHandle()).x(), 0));
    ExpectAsFresh("CH2 low-pass at the right end");
    CFilter& highPass = *Out(1).GetHPFilter();
    DragMarker(highPass, QPoint(200, 0));
    ExpectAsFresh("CH2 high-pass raised");
    DragMarker(highPass, QPoint(plot.left - 60, 0) - QPoint(Centre(highPass.GetPointHandle()).x(), 0));
    ExpectAsFresh("CH2 high-pass at the left end");
    Select(2);
    ExpectAsFresh("CH3");
    DragMarker(Band(2, 20), QPoint(-150, 70));
    ExpectAsFresh("CH3 band 21 cut");
    Select(1);
    ExpectAsFresh("CH2 again");
    TypeFrequency(CViewServices::kHpEdit, 200);
    ExpectAsFresh("CH2 high-pass typed");
}

} // namespace
