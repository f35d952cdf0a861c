#include "FStatic.h"

#include "DataDefine.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "MessageRecorder.h"
#include "UserMessages.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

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
const QColor kGrid(62, 62, 65);
const QColor kMarker(248, 180, 28);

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
        g_ChangeStamp = 0;
        g_Language = 0;
        InitData();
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
    void TearDown() override { g_ChangeStamp = 0; }

    CFilter& Band(int i) { return *model->GetOutData(kChannel)->GetBand(i); }
    QImage Shot() { return graph->grab().toImage(); }
    static QPoint Centre(const GraphRect& r) { return {(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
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

} // namespace

// The graph with a sample channel in both languages, written for a person to look at.
TEST_F(FStaticTest, GalleryShowsASampleChannelInBothLanguages)
{
    graph->SelectOutputChannel(kChannel);
    CKTV_OutData& ch = *model->GetOutData(kChannel);
    ch.GetBand(4)->SetGainStep(300);
    ch.GetBand(12)->SetGainStep(140);
    ch.GetBand(12)->SetBandwidthStep(60);
    ch.GetBand(22)->SetGainStep(250);
    ch.GetHPFilter()->SetSlope(3, 0);
    ch.GetHPFilter()->SetFrequency(80, 0);
    ch.GetLPFilter()->SetSlope(3, 0);
    ch.GetLPFilter()->SetFrequency(12000, 0);
    ch.RebuildCurve();
    const QDir folder(QStringLiteral(QAD_GALLERY_DIR));
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    for (int language : {0, 1})
    {
        g_Language = language;
        graph->Redraw(-1);
        const QImage image = Shot();
        ASSERT_EQ(image.size(), QSize(kWidth, kHeight) * image.devicePixelRatio());
        const QString name =
            folder.filePath(language ? QStringLiteral("graph_zh.png") : QStringLiteral("graph_en.png"));
        EXPECT_TRUE(image.save(name)) << name.toStdString();
        // The raised band lifts the curve above the 0 dB row near 1 kHz.
        EXPECT_NE(image.pixelColor(Centre(Band(kBand5).GetPointHandle())), kBackground);
    }
    g_Language = 0;
}
