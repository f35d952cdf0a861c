// The output editor panel as the main window holds it, in the view's tab frame 1368, against the
// simulated amplifier with the real transfer thread: what the channel select buttons show in it,
// its edits reaching the device, a band moved on the response graph, the view's all-bypass
// button, its layout inside the frame and its language.

#include "MainViewFixture.h"

#include "BitButton.h"
#include "BitmapSlider.h"
#include "ButtonRadio.h"
#include "ChannelLinks.h"
#include "EnTabCtrl.h"
#include "Filter.h"
#include "FontStatic.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "NumEdit.h"
#include "NumSpin.h"
#include "OutputDlg.h"
#include "PaintRecorder.h"
#include "PostUserMessage.h"
#include "SimFrame.h"
#include "UserMessages.h"
#include "XPButton.h"

#include <QComboBox>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace
{
constexpr std::uint8_t kWrite = 0xB3;
constexpr std::uint8_t kOutput = 3;
constexpr std::uint8_t kBasic = 31;
constexpr std::uint8_t kCrossoverSlot = 32;
constexpr int kBand = 4;                 // band 5
constexpr int kHighBand = 20;            // band 21
constexpr int kGraphSelectionBase = 768; // the graph's lParam: this plus the selected channel

using Bytes = std::vector<std::uint8_t>;

void PutWord(std::uint8_t* at, int value)
{
    at[0] = static_cast<std::uint8_t>(value & 0xFF);
    at[1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

// A band's eight bytes as the device keeps them: frequency, gain word (gain code + 400, 600 when
// off), bandwidth step, slope, type (0 peaking).
Bytes BandBytes(int hz, int gainWord, int bandwidthStep)
{
    Bytes b(8, 0);
    PutWord(&b[0], hz);
    PutWord(&b[2], gainWord);
    PutWord(&b[4], bandwidthStep);
    return b;
}

// Each channel's own values of bands 5 and 21, so that a panel showing another channel's bands
// cannot pass.
struct ChannelBands
{
    int hz, gainCode, step;             // band 5
    int highHz, highGainCode, highStep; // band 21
};
ChannelBands BandsOf(int channel)
{
    return {500 + 300 * channel,   210 + 15 * channel, 20 + 2 * channel,
            5000 + 1000 * channel, 190 - 10 * channel, 10 + channel};
}

std::string Text(const QWidget* field)
{
    return static_cast<const QLineEdit*>(field)->text().toStdString();
}

// The gain a code shows in a band's field: one decimal, in dB.
std::string GainText(int code)
{
    return QString::number((code - 200) * 0.1, 'f', 1).toStdString();
}

class MainViewOutputTest : public MainViewFixture
{
public:
    // Writes every channel's distinct bands into the amplifier's live preset, opens the window,
    // reads the device and waits until the link is quiet.
    void OpenLive()
    {
        SimPresetImage image = amp.Image(0);
        for (int c = 0; c < 6; ++c)
        {
            const ChannelBands v = BandsOf(c);
            const Bytes low = BandBytes(v.hz, v.gainCode + 400, v.step);
            const Bytes high = BandBytes(v.highHz, v.highGainCode + 400, v.highStep);
            std::copy(low.begin(), low.end(),
                      image.begin() + static_cast<long>(simimage::OutputOffset(c) + 8 * kBand));
            std::copy(high.begin(), high.end(),
                      image.begin() + static_cast<long>(simimage::OutputOffset(c) + 8 * kHighBand));
        }
        amp.SetImage(0, image);
        OpenAndRead();
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
        ASSERT_NE(Panel(), nullptr);
        Quiet();
    }

    COutputDlg* Panel() const { return view->OutputPanel(); }
    // The panel's crossover, limiter and output-gain fields lie outside the view's frame, which
    // shows none of them; a test of their handlers first lets the frame hold the whole panel.
    void FrameTheWholePanel()
    {
        view->OutputFrame()->resize(DialogUnits::Size(1006, 336, COutputDlg::kUnits));
        Panel()->setGeometry(view->OutputFrame()->rect());
    }
    CFilter& Band(int channel, int band) { return *Out(channel).GetBand(band); }

    void Select(int channel)
    {
        QTest::mouseClick(At<QWidget>(CKVR6View::kSelectFirst + channel), Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(view->CurrentChannel(), channel);
    }

    // The writes received since the mark, once the link is quiet again.
    std::vector<SimFrame> QuietWrites()
    {
        Quiet();
        return Writes();
    }

    // Types into a panel field as a person does: a click, the text over the selection, Enter.
    void Type(CNumEdit* field, const QString& text)
    {
        QTest::mouseClick(field, Qt::LeftButton);
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
        QApplication::processEvents();
    }
    void KeyInto(QWidget* control, Qt::Key key)
    {
        control->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        QTest::keyClick(control, key);
        QApplication::processEvents();
    }

    // Every band's controls show channel's model, and bands 5 and 21 the values the device held.
    void ExpectPanelShows(int channel)
    {
        COutputDlg* panel = Panel();
        EXPECT_EQ(panel->CurrentChannel(), &Out(channel));
        const ChannelBands v = BandsOf(channel);
        EXPECT_EQ(Band(channel, kBand).GetFrequency(), v.hz);
        EXPECT_EQ(Band(channel, kBand).GetGainCode(), v.gainCode);
        EXPECT_EQ(Band(channel, kBand).GetBandwidthStep(), v.step);
        EXPECT_EQ(Band(channel, kHighBand).GetFrequency(), v.highHz);
        EXPECT_EQ(Band(channel, kHighBand).GetGainCode(), v.highGainCode);
        EXPECT_EQ(Text(panel->FreqEdit(kBand)), std::to_string(v.hz));
        EXPECT_EQ(Text(panel->GainEdit(kBand)), GainText(v.gainCode));
        EXPECT_EQ(Text(panel->GainEdit(kHighBand)), GainText(v.highGainCode));
        EXPECT_EQ(panel->QSpin(kBand)->GetPos(), v.step);
        EXPECT_EQ(panel->QSpin(kHighBand)->GetPos(), v.highStep);
        for (int i = 0; i < COutputDlg::kBands; ++i)
        {
            SCOPED_TRACE("band " + std::to_string(i + 1));
            const CFilter& band = Band(channel, i);
            EXPECT_EQ(panel->FreqSpin(i)->GetPos(), band.GetFrequency());
            EXPECT_EQ(panel->QSpin(i)->GetPos(), band.GetBandwidthStep());
            EXPECT_EQ(panel->GainSpin(i)->GetPos(), band.GetGainCode());
            EXPECT_EQ(panel->Slider(i)->GetValue(), band.GetGainCode());
            EXPECT_EQ(panel->BypassButton(i)->GetState(), band.IsOff() ? 1 : 0);
        }
    }
};

// ---- Channel selection ------------------------------------------------------------------------------

TEST_F(MainViewOutputTest, EachSelectButtonShowsThePanelWithThatChannelsOwnBands)
{
    ASSERT_NO_FATAL_FAILURE(OpenLive());
    EXPECT_TRUE(Panel()->isVisible());
    ExpectPanelShows(0);
    // CH1 is current already; the others first, then back to it.
    for (int channel : {1, 2, 3, 4, 5, 0})
    {
        SCOPED_TRACE("CH" + std::to_string(channel + 1));
        ASSERT_NO_FATAL_FAILURE(Select(channel));
        EXPECT_TRUE(Panel()->isVisible());
        EXPECT_EQ(Panel()->parentWidget(), view->OutputFrame());
        ExpectPanelShows(channel);
    }
}

// Selecting a channel draws again only the band controls whose values differ from those of the
// channel shown before (here bands 5 and 21); the other bands' fields, faders and bypass buttons
// keep their pixels.
TEST_F(MainViewOutputTest, SelectingAChannelRedrawsOnlyTheBandsThatDiffer)
{
    ASSERT_NO_FATAL_FAILURE(OpenLive());
    const auto settle = []
    {
        for (int k = 0; k < 5; ++k)
            QApplication::processEvents();
    };
    settle();
    PaintRecorder painted;
    ASSERT_NO_FATAL_FAILURE(Select(1));
    settle();
    const COutputDlg* panel = Panel();
    for (int i = 0; i < COutputDlg::kBands; ++i)
    {
        SCOPED_TRACE("band " + std::to_string(i + 1));
        const bool differs = i == kBand || i == kHighBand;
        EXPECT_EQ(painted.Has(panel->FreqEdit(i)), differs);
        EXPECT_EQ(painted.Has(panel->QEdit(i)), differs);
        EXPECT_EQ(painted.Has(panel->GainEdit(i)), differs);
        EXPECT_EQ(painted.Has(panel->Slider(i)), differs);
        EXPECT_FALSE(painted.Has(panel->BypassButton(i)));
    }
    ExpectPanelShows(1);
}

// ---- Edits on the panel -------------------------------------------------------------------------------

struct PanelEditCase
{
    const char* name;
    int channel;
    // The edit, done on the live panel.
    std::function<void(MainViewOutputTest&, COutputDlg*)> edit;
    int hz, gainCode, step; // band 5 of the channel after it
};

void PrintTo(const PanelEditCase& c, std::ostream* os)
{
    *os << c.name;
}

class MainViewPanelEdit : public MainViewOutputTest, public testing::WithParamInterface<PanelEditCase>
{
};

const std::vector<PanelEditCase> kPanelEdits{
    {"GainTyped", 2, [](MainViewOutputTest& t, COutputDlg* p) { t.Type(p->GainEdit(kBand), "-3.5"); },
     BandsOf(2).hz, 165, BandsOf(2).step},
    {"FrequencyTyped", 3, [](MainViewOutputTest& t, COutputDlg* p) { t.Type(p->FreqEdit(kBand), "1234"); },
     1234, BandsOf(3).gainCode, BandsOf(3).step},
    {"SliderStep", 5, [](MainViewOutputTest& t, COutputDlg* p) { t.KeyInto(p->Slider(kBand), Qt::Key_Up); },
     BandsOf(5).hz, BandsOf(5).gainCode + 1, BandsOf(5).step},
};

TEST_P(MainViewPanelEdit, ChangesTheCurrentChannelAndReachesTheAmplifier)
{
    const PanelEditCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(OpenLive());
    ASSERT_NO_FATAL_FAILURE(Select(c.channel));
    Quiet();
    MarkFrames();

    c.edit(*this, Panel());

    EXPECT_EQ(Band(c.channel, kBand).GetFrequency(), c.hz);
    EXPECT_EQ(Band(c.channel, kBand).GetGainCode(), c.gainCode);
    EXPECT_EQ(Band(c.channel, kBand).GetBandwidthStep(), c.step);
    EXPECT_EQ(Text(Panel()->GainEdit(kBand)), GainText(c.gainCode));
    EXPECT_EQ(Panel()->Slider(kBand)->GetValue(), c.gainCode);
    EXPECT_EQ(Text(Panel()->FreqEdit(kBand)), std::to_string(c.hz));
    const Bytes expected = BandBytes(c.hz, c.gainCode + 400, c.step);
    ASSERT_TRUE(WaitForFrame([&](const SimFrame& f) { return f.kind == kWrite && f.payload == expected; }))
        << "the band's new values never reached the amplifier";
    const std::vector<SimFrame> writes = QuietWrites();
    ASSERT_FALSE(writes.empty());
    for (const SimFrame& f : writes)
    {
        EXPECT_EQ(f.type, kOutput);
        EXPECT_EQ(f.channel, c.channel) << "no other channel follows";
        EXPECT_EQ(f.code, kBand);
    }
    EXPECT_EQ(writes.back().payload, expected);
    // No other channel's band moved.
    for (int other = 0; other < 6; ++other)
    {
        if (other != c.channel)
        {
            EXPECT_EQ(Band(other, kBand).GetFrequency(), BandsOf(other).hz) << other;
        }
    }

    // The value the model holds, typed again, and a bare click into the fields: nothing is sent.
    MarkFrames();
    Type(Panel()->GainEdit(kBand), QString::fromStdString(GainText(c.gainCode)));
    Type(Panel()->FreqEdit(kBand), QString::number(c.hz));
    QTest::mouseClick(Panel()->QEdit(kBand), Qt::LeftButton);
    EXPECT_TRUE(QuietWrites().empty());
    EXPECT_EQ(Band(c.channel, kBand).GetGainCode(), c.gainCode);
}

INSTANTIATE_TEST_SUITE_P(Edits, MainViewPanelEdit, testing::ValuesIn(kPanelEdits),
                         [](const testing::TestParamInfo<PanelEditCase>& info) { return info.param.name; });

// ---- A band moved on the graph ------------------------------------------------------------------------

struct GraphCase
{
    const char* name;
    int channel;
    int band;
    int hz, gainCode; // where the drag leaves the band
};

void PrintTo(const GraphCase& c, std::ostream* os)
{
    *os << c.name;
}

class MainViewGraphDrag : public MainViewOutputTest, public testing::WithParamInterface<GraphCase>
{
};

const std::vector<GraphCase> kGraphDrags{
    {"UpAndRight", 1, kBand, 1100, 260},
    {"DownToTheLowBand", 4, kHighBand, 6800, 150},
    {"OntoZeroDbBypasses", 0, kBand, 520, 200},
};

TEST_P(MainViewGraphDrag, UpdatesThePanelsFieldsForThatBand)
{
    const GraphCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(OpenLive());
    ASSERT_NO_FATAL_FAILURE(Select(c.channel));
    Quiet();
    MarkFrames();
    const int step = Band(c.channel, c.band).GetBandwidthStep();

    // As the graph does while dragging: the band takes the new place, then the view hears of it.
    CFilter& band = Band(c.channel, c.band);
    band.SetFrequency(c.hz, 1);
    band.SetGainStep(c.gainCode);
    ASSERT_TRUE(PostUserMessage(QPointer<QObject>(view), UM_GRAPH_CHANGED, static_cast<WParam>(c.band),
                                kGraphSelectionBase + c.channel));
    COutputDlg* panel = Panel();
    ASSERT_TRUE(PumpUntil([&] { return panel->FreqSpin(c.band)->GetPos() == c.hz; }))
        << "the panel never showed the dragged band";

    EXPECT_EQ(Text(panel->FreqEdit(c.band)), std::to_string(c.hz));
    EXPECT_EQ(panel->GainSpin(c.band)->GetPos(), c.gainCode);
    EXPECT_EQ(panel->Slider(c.band)->GetValue(), c.gainCode);
    EXPECT_EQ(Text(panel->GainEdit(c.band)), GainText(c.gainCode));
    EXPECT_EQ(panel->BypassButton(c.band)->GetState(), c.gainCode == 200 ? 1 : 0);
    EXPECT_EQ(panel->HighlightedLabel(), panel->BandLabel(c.band));
    EXPECT_EQ(panel->ActiveEdit(), panel->GainEdit(c.band));
    // The other band of the channel and the same band of the other channels stay as they were.
    const int other = c.band == kBand ? kHighBand : kBand;
    EXPECT_EQ(panel->FreqSpin(other)->GetPos(), Band(c.channel, other).GetFrequency());
    // The band's final values reach the amplifier.
    const Bytes expected = BandBytes(c.hz, c.gainCode == 200 ? 600 : c.gainCode + 400, step);
    ASSERT_TRUE(WaitForFrame(
        [&](const SimFrame& f)
        { return f.kind == kWrite && f.channel == c.channel && f.code == c.band && f.payload == expected; }));
    for (const SimFrame& f : QuietWrites())
        EXPECT_EQ(f.channel, c.channel) << "no view link is set: no other channel moves";
}

INSTANTIATE_TEST_SUITE_P(Drags, MainViewGraphDrag, testing::ValuesIn(kGraphDrags),
                         [](const testing::TestParamInfo<GraphCase>& info) { return info.param.name; });

// ---- The panel's crossover frequencies ------------------------------------------------------------------

// Each channel's own crossover before the edit, so that a copy and a shift cannot look alike.
struct Crossover
{
    int hp, lp;
};
constexpr std::array<Crossover, 6> kCrossovers{
    {{80, 8000}, {100, 4000}, {120, 3000}, {60, 5000}, {90, 7000}, {30, 200}}};

struct CrossoverCopyCase
{
    const char* name;
    int channel; // where the frequency is typed
    bool highPass;
    int hz;
    std::array<int, 6> after; // every channel's edited filter afterwards
};

void PrintTo(const CrossoverCopyCase& c, std::ostream* os)
{
    *os << c.name;
}

class MainViewPanelCrossover : public MainViewOutputTest,
                               public testing::WithParamInterface<CrossoverCopyCase>
{
};

// The two link sets: CH1, CH2, CH4 and CH6 share view link group 1, where CH4 links its output
// level only; CH1, CH3 and CH6 share a model link group. The high-pass goes to the model group,
// the low-pass to the view-linked channels whose mode couples the crossover, and CH6 neither
// gives nor takes.
const std::vector<CrossoverCopyCase> kCrossoverCopies{
    {"LowPassGoesToTheCoupledChannelsButCh6", 0, false, 6000, {6000, 6000, 3000, 5000, 7000, 200}},
    {"LowPassFromCh2ReachesCh1", 1, false, 2500, {2500, 2500, 3000, 5000, 7000, 200}},
    {"HighPassGoesToTheModelGroupButCh6", 0, true, 110, {110, 100, 110, 60, 90, 30}},
    {"LowPassOnCh6ReachesNobody", 5, false, 150, {8000, 4000, 3000, 5000, 7000, 150}},
    {"HighPassOnCh6ReachesNobody", 5, true, 50, {80, 100, 120, 60, 90, 50}},
};

TEST_P(MainViewPanelCrossover, CopiesTheTypedFrequencyToItsLinkSet)
{
    const CrossoverCopyCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(OpenLive());
    for (int j = 0; j < 6; ++j)
    {
        Out(j).GetHPFilter()->SetFrequency(kCrossovers[static_cast<std::size_t>(j)].hp, 1);
        Out(j).GetLPFilter()->SetFrequency(kCrossovers[static_cast<std::size_t>(j)].lp, 1);
    }
    ASSERT_NO_FATAL_FAILURE(Select(c.channel));
    Quiet();
    const std::array<int, 6> viewGroups{1, 1, kNoViewLink, 1, kNoViewLink, 1};
    const std::array<int, 6> viewModes{kLinkCrossoverAndEq, kLinkCrossoverAndEq, kNoViewLink,
                                       kLinkOutputLevel,    kNoViewLink,         kLinkCrossoverAndEq};
    for (int j = 0; j < 6; ++j)
    {
        g_ViewLinkGroup[j] = static_cast<std::uint8_t>(viewGroups[static_cast<std::size_t>(j)]);
        g_ViewLinkMode[j] = static_cast<std::uint8_t>(viewModes[static_cast<std::size_t>(j)]);
    }
    g_LinkGroups[2] = g_LinkGroups[5] = g_LinkGroups[0];
    FrameTheWholePanel();
    MarkFrames();

    Type(c.highPass ? Panel()->HpFreqEdit() : Panel()->LpFreqEdit(), QString::number(c.hz));

    const std::vector<SimFrame> writes = QuietWrites();
    for (int j = 0; j < 6; ++j)
    {
        SCOPED_TRACE("CH" + std::to_string(j + 1));
        const Crossover before = kCrossovers[static_cast<std::size_t>(j)];
        const int expected = c.after[static_cast<std::size_t>(j)];
        const CFilter& edited = c.highPass ? *Out(j).GetHPFilter() : *Out(j).GetLPFilter();
        EXPECT_EQ(edited.GetFrequency(), expected);
        const CFilter& other = c.highPass ? *Out(j).GetLPFilter() : *Out(j).GetHPFilter();
        EXPECT_EQ(other.GetFrequency(), c.highPass ? before.lp : before.hp);
        // The amplifier holds each channel's crossover as the model does: its last crossover
        // frame carries the new frequency, and a channel that keeps its own receives none.
        std::optional<SimFrame> last;
        for (const SimFrame& f : writes)
            if (f.type == kOutput && f.channel == j && f.code == kCrossoverSlot)
                last = f;
        if (expected == (c.highPass ? before.hp : before.lp))
        {
            EXPECT_FALSE(last.has_value()) << "a channel that does not follow was sent";
            continue;
        }
        ASSERT_TRUE(last.has_value()) << "the new frequency never reached the amplifier";
        ASSERT_EQ(last->payload.size(), 8u);
        const std::size_t at = c.highPass ? 0 : 4;
        EXPECT_EQ(last->payload[at] | (last->payload[at + 1] << 8), expected);
    }
    document->GetData().ResetLinkGroups();
}

INSTANTIATE_TEST_SUITE_P(Copies, MainViewPanelCrossover, testing::ValuesIn(kCrossoverCopies),
                         [](const testing::TestParamInfo<CrossoverCopyCase>& info)
                         { return info.param.name; });

// ---- The view's all-bypass button -----------------------------------------------------------------------

// One channel's resend, alone in its link group: the group muted, the channel muted, its whole
// block (going out muted), its mute back, the group's mutes back.
void ExpectResend(const std::vector<SimFrame>& writes, int channel, int mute, const Bytes& band5)
{
    ASSERT_EQ(writes.size(), 5u);
    for (const SimFrame& f : writes)
    {
        EXPECT_EQ(f.type, kOutput);
        EXPECT_EQ(f.channel, channel);
    }
    const int mutes[] = {0, 0, -1, 0, mute};
    for (std::size_t i : {0u, 1u, 3u, 4u})
    {
        SCOPED_TRACE("frame " + std::to_string(i));
        EXPECT_EQ(writes[i].code, kBasic);
        ASSERT_EQ(writes[i].payload.size(), 8u);
        EXPECT_EQ(writes[i].payload[0], mutes[i]);
    }
    const SimFrame& block = writes[2];
    ASSERT_EQ(block.payload.size(), simimage::kOutputBlockBytes);
    EXPECT_EQ(Bytes(block.payload.begin() + 8 * kBand, block.payload.begin() + 8 * kBand + 8), band5);
    EXPECT_EQ(block.payload[248], 0);
}

TEST_F(MainViewOutputTest, TheViewsAllBypassButtonBypassesEveryFilterOfTheChannelAndBack)
{
    ASSERT_NO_FATAL_FAILURE(OpenLive());
    const int channel = 2;
    ASSERT_NO_FATAL_FAILURE(Select(channel));
    Quiet();
    for (int j = 0; j < 6; ++j)
    {
        if (j != channel)
        {
            ASSERT_NE(g_LinkGroups[j], g_LinkGroups[channel]) << "CH3 stands alone in its group";
        }
    }
    const int mute = Out(channel).GetMute();
    const ChannelBands v = BandsOf(channel);
    auto* button = At<CBitButton>(CKVR6View::kAllBypass);
    ASSERT_EQ(button->GetCheck(), 0);
    ASSERT_EQ(Panel()->GetAllOff(), 0);

    MarkFrames();
    QTest::mouseClick(button, Qt::LeftButton);
    for (int i = 0; i < Out(channel).GetBandCount(); ++i)
        EXPECT_EQ(Band(channel, i).IsMuted(), 1) << i;
    EXPECT_EQ(Out(channel).GetHPFilter()->IsMuted(), 1);
    EXPECT_EQ(Out(channel).GetLPFilter()->IsMuted(), 1);
    EXPECT_EQ(Band(channel + 1, kBand).IsMuted(), 0) << "the next channel keeps its bands";
    EXPECT_EQ(button->GetCheck(), 1);
    EXPECT_EQ(Panel()->GetAllOff(), 1);
    EXPECT_TRUE(Panel()->AllBypassCheck()->isChecked());
    EXPECT_EQ(Panel()->AllBypassButton()->GetState(), 1);
    for (int i = 0; i < COutputDlg::kBands; ++i)
    {
        EXPECT_EQ(Text(Panel()->GainEdit(i)), "0.0") << i;
        EXPECT_EQ(Panel()->BypassButton(i)->GetState(), 1) << i;
    }
    ExpectResend(QuietWrites(), channel, mute, BandBytes(v.hz, 600, v.step));

    // Pressed again, every band gets its own gain back.
    MarkFrames();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(Band(channel, kBand).IsMuted(), 0);
    EXPECT_EQ(Band(channel, kBand).GetGainCode(), v.gainCode);
    EXPECT_EQ(button->GetCheck(), 0);
    EXPECT_EQ(Panel()->GetAllOff(), 0);
    EXPECT_FALSE(Panel()->AllBypassCheck()->isChecked());
    EXPECT_EQ(Text(Panel()->GainEdit(kBand)), GainText(v.gainCode));
    EXPECT_EQ(Panel()->Slider(kBand)->GetValue(), v.gainCode);
    EXPECT_EQ(Panel()->BypassButton(kBand)->GetState(), 0);
    ExpectResend(QuietWrites(), channel, mute, BandBytes(v.hz, v.gainCode + 400, v.step));
}

// ---- Layout and language
// -----------------------------------------------------------------------------------

TEST_F(MainViewOutputTest, EveryBandColumnLiesInsideTheTabFrame)
{
    ASSERT_NO_FATAL_FAILURE(OpenLive());
    CEnTabCtrl* tabFrame = view->OutputFrame();
    const QRect client = tabFrame->contentsRect();
    ASSERT_TRUE(Panel()->isVisible());
    for (int i = 0; i < COutputDlg::kBands; ++i)
    {
        const QWidget* parts[] = {Panel()->FreqEdit(i), Panel()->QEdit(i), Panel()->GainEdit(i),
                                  Panel()->Slider(i), Panel()->BypassButton(i)};
        for (const QWidget* part : parts)
        {
            SCOPED_TRACE("band " + std::to_string(i + 1) + ", control " + std::to_string(ControlId(part)));
            EXPECT_TRUE(part->isVisible());
            const QRect placed(part->mapTo(tabFrame, QPoint(0, 0)), part->size());
            EXPECT_FALSE(placed.isEmpty());
            EXPECT_TRUE(client.contains(placed))
                << placed.x() << "," << placed.y() << " " << placed.width() << "x" << placed.height();
        }
    }
}

TEST_F(MainViewOutputTest, NothingOfThePanelShowsOutsideItsFrame)
{
    ASSERT_NO_FATAL_FAILURE(OpenLive());
    CEnTabCtrl* tabFrame = view->OutputFrame();
    ASSERT_TRUE(Panel()->isVisible());
    // Every control that shows lies wholly inside the frame: none is cut by its edge.
    int shown = 0;
    for (const QWidget* control : Panel()->findChildren<QWidget*>())
    {
        if (!control->isVisible() || control->isWindow())
            continue;
        ++shown;
        const QRect placed(control->mapTo(tabFrame, QPoint(0, 0)), control->size());
        EXPECT_TRUE(tabFrame->rect().contains(placed))
            << ControlId(control) << " at " << placed.x() << "," << placed.y() << " " << placed.width() << "x"
            << placed.height();
    }
    EXPECT_GE(shown, 5 * COutputDlg::kBands);
    // Below the bypass row the frame shows the panel's ground and nothing on it.
    int rowBottom = 0;
    for (int i = 0; i < COutputDlg::kBands; ++i)
        rowBottom = std::max(rowBottom, Panel()->BypassButton(i)->geometry().bottom());
    const QRect below(0, rowBottom + 1, tabFrame->width(), tabFrame->height() - rowBottom - 1);
    ASSERT_FALSE(below.isEmpty());
    QImage ground(tabFrame->size(), QImage::Format_ARGB32_Premultiplied);
    Panel()->render(&ground, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    const QImage seen = tabFrame->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(seen.copy(below), ground.copy(below));
}

TEST_F(MainViewOutputTest, TheLanguageSwitchSwapsThePanelsTextsAndBack)
{
    ASSERT_NO_FATAL_FAILURE(OpenLive());
    COutputDlg* panel = Panel();
    ASSERT_EQ(panel->HpFamilyList()->itemText(0), QStringLiteral("Link_Ril"));
    const int hpFamily = panel->HpFamilyList()->currentIndex();
    view->OnLanguageMenu();
    ASSERT_EQ(g_Language, 1);
    EXPECT_EQ(panel->HpFamilyList()->itemText(0), QStringLiteral("宁克"));
    EXPECT_EQ(panel->LpFamilyList()->itemText(1), QStringLiteral("贝塞尔"));
    EXPECT_EQ(panel->LpFamilyList()->itemText(2), QStringLiteral("巴特沃斯"));
    EXPECT_EQ(panel->HpFamilyList()->currentIndex(), hpFamily);
    EXPECT_TRUE(panel->isVisible());
    view->OnLanguageMenu();
    ASSERT_EQ(g_Language, 0);
    EXPECT_EQ(panel->HpFamilyList()->itemText(0), QStringLiteral("Link_Ril"));
    EXPECT_EQ(panel->LpFamilyList()->itemText(1), QStringLiteral("Bessel"));
    EXPECT_EQ(panel->LpFamilyList()->itemText(2), QStringLiteral("Butter_W"));
    EXPECT_EQ(panel->HpFamilyList()->currentIndex(), hpFamily);
}

} // namespace
