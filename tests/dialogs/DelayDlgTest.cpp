/*
 * Drives the delay window end to end against a message test view and its model, checking what
 * typed text, sliders, spin columns, the link grid, the two modes, the clear button and the car
 * picture do to the per-channel delays and distances. Each fixture test opens a fresh window
 * through Open and feeds it clicks, keys or posted slider messages. It then reads back the model
 * through Out, the controls through the id helpers, and the frames the simulated device received
 * through DelaySent. Steps are the shared unit: the cases show 48 steps per millisecond, so 960
 * steps is the 20 ms top of every column.
 */
#include "MixDelayTestSupport.h"

#include "BitButton.h"
#include "BitmapSlider.h"
#include "BtnPng.h"
#include "DataDefine.h"
#include "DelayDlg.h"
#include "DialogUnits.h"
#include "FontStatic.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "LimiterDlg.h"
#include "NumEdit.h"
#include "NumSpin.h"
#include "PostUserMessage.h"
#include "ScreenPlacement.h"
#include "ScriptedPorts.h"
#include "UserMessages.h"

#include <QPointer>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace
{

// Label colour of a channel that is not marked; after a speaker click every other channel label is
// expected in this colour.
const QColor kWhite(239, 239, 239);
// Label colour of the channel whose speaker icon was clicked last.
const QColor kOrange(255, 182, 24);

// Writes six speaker codes into the system block, one per channel; tests that need other speakers
// overwrite them before Open.
void SetSpeakerCodes(const std::array<int, 6>& codes)
{
    // Each code is narrowed to one byte.
    for (int i = 0; i < 6; ++i)
        g_SystemBlock[kSysSpeakerCodes + i] = static_cast<std::uint8_t>(codes[static_cast<std::size_t>(i)]);
}

// Fixture owning one view and at most one window; dlg is declared after view, so on destruction
// the window goes before the view it points at.
class DelayDlgTest : public testing::Test
{
protected:
    void SetUp() override { SetSpeakerCodes({1, 7, 13, 16, 19, 24}); }
    void TearDown() override
    {
        // The window goes first; only then must the art library list no ids it failed to find.
        dlg.reset();
        EXPECT_TRUE(ArtLibrary::MissingIds().empty());
    }

    // Replaces any open window with a new one; view and model are set before Create, and Create is
    // expected to succeed.
    CDelayDlg& Open()
    {
        dlg = std::make_unique<CDelayDlg>();
        dlg->SetView(&view);
        dlg->m_pData = view.GetModel();
        EXPECT_TRUE(dlg->Create(&view));
        return *dlg;
    }
    // Model data of output channel i, read and written directly by the tests.
    CKTV_OutData& Out(int i) { return *view.GetModel()->GetOutData(i); }
    // Controls are found by a base id per unit plus the channel, so CH1 to CH6 of the cm column
    // are kCmFieldId + 0 to 5; the unit constants serve as indexes into this three-entry array, in
    // ms, cm, inch order.
    CNumEdit* Field(int channel, int unit)
    {
        static constexpr std::array<int, 3> ids{CDelayDlg::kMsFieldId, CDelayDlg::kCmFieldId,
                                                CDelayDlg::kInchFieldId};
        return ById<CNumEdit>(dlg.get(), ids[static_cast<std::size_t>(unit)] + channel);
    }
    // Same id scheme for the spin boxes of each column.
    CNumSpin* Spin(int channel, int unit)
    {
        static constexpr std::array<int, 3> ids{CDelayDlg::kMsSpinId, CDelayDlg::kCmSpinId,
                                                CDelayDlg::kInchSpinId};
        return ById<CNumSpin>(dlg.get(), ids[static_cast<std::size_t>(unit)] + channel);
    }
    // One slider per channel, id kSliderId plus the channel.
    CBitmapSlider* Slider(int channel)
    {
        return ById<CBitmapSlider>(dlg.get(), CDelayDlg::kSliderId + channel);
    }
    CBitButton* Button(int id) { return ById<CBitButton>(dlg.get(), id); }
    CBtnPng* Icon(int id) { return ById<CBtnPng>(dlg.get(), id); }
    CFontStatic* Label(int channel) { return ById<CFontStatic>(dlg.get(), CDelayDlg::kLabelId + channel); }
    // Clicks the centre of the widget, then runs the event loop once so anything the click posts
    // is handled before the test checks.
    void Click(QWidget* widget)
    {
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(widget->width() / 2, widget->height() / 2));
        QCoreApplication::processEvents();
    }
    // What a slider posts after a move to position.
    void MoveSlider(int channel, int position)
    {
        // The position is set on the control as well as carried in the message; the WParam is the
        // slider's id.
        Slider(channel)->SetPos(position);
        SendUserMessage(dlg.get(), UM_SLIDER_MOVED, static_cast<WParam>(CDelayDlg::kSliderId + channel),
                        position);
    }
    // Snapshot of the six model delays, in steps, so whole rows can be compared at once.
    std::array<int, 6> Delays()
    {
        std::array<int, 6> d{};
        for (int i = 0; i < 6; ++i)
            d[static_cast<std::size_t>(i)] = Out(i).GetDelay();
        return d;
    }
    // Waits for the basic slot of channel with the delay word.
    bool DelaySent(int channel, int delay)
    {
        // Waits through the view's frame watch, which gives up after ten seconds, for a frame of
        // this type and code on the channel whose payload word at offset 4 equals delay.
        return view
            .WaitForFrame(
                [&](const SimFrame& f) {
                    return f.type == 3 && f.channel == channel && f.code == 31 &&
                           PayloadWord(f.payload, 4) == delay;
                })
            .has_value();
    }

    // Owns the model the window edits.
    MessageTestView view;
    // Window under test; null until Open and after TearDown.
    std::unique_ptr<CDelayDlg> dlg;
};

// ---- Units --------------------------------------------------------------------------------------

struct UnitCase
{
    // Column index: kMs, kCm or kInch.
    int unit;
    // Text typed into the field before Enter.
    const char* typed;
    // Steps the slider and the other columns must show afterwards.
    int steps;
    // Text the typed field holds after the commit.
    const char* shown;
};

// A typed length is read at 346.4 m/s when the field loses the focus and written back at 346.0 m/s;
// the window then takes the field's value, which reads that written-back text again at 346.0 m/s.
// So "345" cm ends as 479 steps, not 478, and "300" inches, past the end, as 958. Milliseconds
// are truncated to whole steps when typed: "0.583", the text of 28 steps, reads as 27.
constexpr UnitCase kUnitCases[] = {
    {CDelayDlg::kMs, "0", 0, "0.000"},
    {CDelayDlg::kMs, "2", 96, "2.000"},
    {CDelayDlg::kMs, "0.6", 28, "0.583"},
    {CDelayDlg::kMs, "0.583", 27, "0.562"},
    {CDelayDlg::kMs, "19.99", 959, "19.979"},
    {CDelayDlg::kMs, "20", 960, "20.000"},
    {CDelayDlg::kMs, "25", 960, "20.000"},
    {CDelayDlg::kMs, "-3", 0, "0.000"},
    {CDelayDlg::kMs, "3ms", 144, "3.000"},
    {CDelayDlg::kMs, "abc", 0, "0.000"},
    {CDelayDlg::kCm, "1", 1, "1"},
    {CDelayDlg::kCm, "100", 139, "100"},
    {CDelayDlg::kCm, "345", 479, "345"},
    {CDelayDlg::kCm, "692", 959, "691"},
    {CDelayDlg::kCm, "692.8", 960, "692"},
    {CDelayDlg::kCm, "800", 960, "692"},
    {CDelayDlg::kCm, "-5", 0, "0"},
    {CDelayDlg::kCm, "abc", 0, "0"},
    {CDelayDlg::kInch, "1", 4, "1"},
    {CDelayDlg::kInch, "100", 352, "100"},
    {CDelayDlg::kInch, "272", 958, "272"},
    {CDelayDlg::kInch, "300", 958, "272"},
    {CDelayDlg::kInch, "0", 0, "0"},
    {CDelayDlg::kInch, "x", 0, "0"},
};

// Runs every case on channel 0 of one window; the table lists all ms cases first, because distance
// mode is switched on at the first length case and nothing switches it back.
TEST_F(DelayDlgTest, TypedTextBecomesStepsAndShowsInEachUnit)
{
    Open();
    ASSERT_TRUE(ShowActive(dlg.get()));
    for (const UnitCase& c : kUnitCases)
    {
        SCOPED_TRACE(testing::Message() << "unit " << c.unit << " typed " << c.typed);
        const bool length = c.unit != CDelayDlg::kMs;
        // Only the first length case clicks the button; later ones find the mode already on.
        if (length && !dlg->IsDistanceMode())
            Click(Button(CDelayDlg::kDistanceModeId));
        ASSERT_EQ(dlg->IsDistanceMode(), length ? 1 : 0);
        // Each case must raise exactly one UM_DELAY_CHANGED notice.
        const int before = view.Received(UM_DELAY_CHANGED);
        TypeAndEnter(Field(0, c.unit), QString::fromLatin1(c.typed));

        EXPECT_EQ(Field(0, c.unit)->text().toStdString(), c.shown);
        EXPECT_EQ(Slider(0)->GetPos(), c.steps);
        EXPECT_EQ(view.Received(UM_DELAY_CHANGED), before + 1);
        // Compares the spin of each other column; in distance mode the ms column is skipped
        // because it shows the delay, which for channel 0 is 0, not the typed length.
        for (int u = 0; u < 3; ++u)
        {
            if (u != c.unit && (!length || u != CDelayDlg::kMs))
            {
                EXPECT_EQ(Spin(0, u)->GetPos(), c.steps) << "unit column " << u;
            }
        }
        if (length)
        {
            // Channel 0 is the farthest speaker: no delay for it, the others wait for it.
            EXPECT_EQ(Out(0).GetDistance(), c.steps);
            EXPECT_EQ(Out(0).GetDelay(), 0);
            // CH4 has distance 0, so its delay is the whole difference: with "345" cm, CH1 stands
            // at 479 and CH4 waits 479 steps.
            EXPECT_EQ(Out(3).GetDelay(), c.steps);
            EXPECT_EQ(Spin(3, CDelayDlg::kMs)->GetPos(), c.steps);
        }
        else
        {
            EXPECT_EQ(Out(0).GetDelay(), c.steps);
        }
    }
}

// Delay mode leaves only the ms fields editable and hides the ms spins; the mode is kept in
// channel 0's model word, so a second window on the same model opens in it.
TEST_F(DelayDlgTest, EachModeEditsItsOwnColumnsAndOpensInTheModeOfChannelZero)
{
    Out(1).SetDistanceMode(1); // another channel's word is never read
    Open();
    EXPECT_EQ(dlg->IsDistanceMode(), 0);
    EXPECT_EQ(Button(CDelayDlg::kDelayModeId)->GetCheck(), 1);
    EXPECT_EQ(Button(CDelayDlg::kDistanceModeId)->GetCheck(), 0);
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_TRUE(Field(i, CDelayDlg::kMs)->isEnabled());
        EXPECT_FALSE(Field(i, CDelayDlg::kCm)->isEnabled());
        EXPECT_FALSE(Field(i, CDelayDlg::kInch)->isEnabled());
        EXPECT_TRUE(Spin(i, CDelayDlg::kMs)->isHidden());
    }
    // The handler is called directly and the window destroyed, so only the model can carry the
    // mode to the next window.
    dlg->OnDistanceMode();
    dlg.reset();
    EXPECT_EQ(Out(0).GetDistanceMode(), 1);

    Open();
    EXPECT_EQ(dlg->IsDistanceMode(), 1);
    EXPECT_EQ(Button(CDelayDlg::kDistanceModeId)->GetCheck(), 1);
    EXPECT_FALSE(Field(2, CDelayDlg::kMs)->isEnabled());
    EXPECT_TRUE(Field(2, CDelayDlg::kCm)->isEnabled());
    // The clear-all button is not left checked in this mode either.
    EXPECT_EQ(Button(CDelayDlg::kClearAllId)->GetCheck(), 0);
}

// ---- Link grid ----------------------------------------------------------------------------------

TEST_F(DelayDlgTest, LinkedChannelsTakeTheWholeDeltaEachClampedOnItsOwn)
{
    // Connecting first makes the setup delays go out as frames, so frames caused by the edit can
    // be told apart from them.
    ASSERT_TRUE(view.ConnectAndRead());
    SetSpeakerCodes({1, 7, 13, 16, 19, 24});
    const std::array<int, 6> start{100, 50, 900, 0, 300, 0};
    for (int i = 0; i < 6; ++i)
        Out(i).SetDelay(start[static_cast<std::size_t>(i)]);
    // The starting delays are on their way; the frames the edit causes come after them.
    for (const int i : {1, 2, 4})
        ASSERT_TRUE(DelaySent(i, start[static_cast<std::size_t>(i)]));
    Open();
    ASSERT_TRUE(ShowActive(dlg.get()));
    // Button id is kLinkButtonId + 6 * row + column: column 0 of rows 0, 2 and 4 groups CH1, CH3
    // and CH5, while CH2, CH4 and CH6 stay in no group.
    for (const int row : {0, 2, 4})
        Click(Button(CDelayDlg::kLinkButtonId + 6 * row));
    // Row 2, column 0 is id + 12.
    EXPECT_EQ(Button(CDelayDlg::kLinkButtonId + 12)->GetCheck(), 1);

    // Raising CH1 by 2 ms: CH3 stops at 20 ms, CH5 follows by 96 steps, CH2 is in no group.
    view.MarkFrames();
    const int before = view.Received(UM_DELAY_CHANGED);
    // 4.084 ms is 196.03 steps, read as 196, so CH1 rises by 96: CH3 goes from 900 to 996 and
    // clamps at 960, CH5 goes from 300 to 396, CH2 keeps 50.
    TypeAndEnter(Field(0, CDelayDlg::kMs), QStringLiteral("4.084"));
    EXPECT_EQ(Delays(), (std::array<int, 6>{196, 50, 960, 0, 396, 0}));
    EXPECT_EQ(Field(2, CDelayDlg::kMs)->text(), QStringLiteral("20.000"));
    // 396 steps / 48 = 8.25 ms.
    EXPECT_EQ(Field(4, CDelayDlg::kMs)->text(), QStringLiteral("8.250"));
    EXPECT_EQ(Slider(4)->GetPos(), 396);
    EXPECT_EQ(Spin(4, CDelayDlg::kInch)->GetPos(), 396);
    // The whole group's change posts one notice to the view, not one per channel.
    EXPECT_EQ(view.Received(UM_DELAY_CHANGED), before + 1);
    EXPECT_TRUE(DelaySent(0, 196));
    EXPECT_TRUE(DelaySent(2, 960));
    EXPECT_TRUE(DelaySent(4, 396));
    // No delay write reaches CH2, which is in no group.
    EXPECT_TRUE(OutputWrites(view, 1, 31).empty());

    // Lowering below 0: the field holds the source at 0, and the delta is the real change.
    TypeAndEnter(Field(0, CDelayDlg::kMs), QStringLiteral("-5"));
    // "-5" holds CH1 at 0, so the delta is 0 - 196 = -196: CH3 falls from 960 to 764 and CH5 from
    // 396 to 200.
    EXPECT_EQ(Delays(), (std::array<int, 6>{0, 50, 764, 0, 200, 0}));

    // A lit button takes the channel out; another column moves it; the clear button empties a row.
    Click(Button(CDelayDlg::kLinkButtonId + 0));
    EXPECT_EQ(dlg->LinkCell(0, 0), 0);
    EXPECT_EQ(Button(CDelayDlg::kLinkButtonId + 0)->GetCheck(), 0);
    // Row 2, column 1 moves CH3 from column 0 to column 1, clearing its old cell.
    Click(Button(CDelayDlg::kLinkButtonId + 12 + 1));
    EXPECT_EQ(dlg->LinkCell(2, 0), 0);
    EXPECT_EQ(dlg->LinkCell(2, 1), 1);
    EXPECT_EQ(Button(CDelayDlg::kLinkButtonId + 12 + 1)->GetCheck(), 1);
    // kClearRowIds holds one clear button per row; row 4 is CH5.
    Click(Button(CDelayDlg::kClearRowIds[4]));
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(dlg->LinkCell(4, c), 0);

    // Channels in no group, or alone in one, move alone.
    TypeAndEnter(Field(4, CDelayDlg::kMs), QStringLiteral("1"));
    TypeAndEnter(Field(2, CDelayDlg::kMs), QStringLiteral("2"));
    // CH5 typed 1 ms becomes 48 steps, and CH3 typed 2 ms becomes 96; neither moves anyone else.
    EXPECT_EQ(Delays(), (std::array<int, 6>{0, 50, 96, 0, 48, 0}));

    // Columns 5 and 6 are not offered.
    for (int r = 0; r < 6; ++r)
        for (const int c : {4, 5})
        {
            // Hidden and also disabled, so they cannot act on a click.
            EXPECT_TRUE(Button(CDelayDlg::kLinkButtonId + 6 * r + c)->isHidden());
            EXPECT_FALSE(Button(CDelayDlg::kLinkButtonId + 6 * r + c)->isEnabled());
        }
}

// Column 3 of rows 1 and 5 links CH2 with CH6; End drives CH2 to the top and CH6 follows, and the
// three fields show those 960 steps as 20.000 ms, 692 cm and 272 inches.
TEST_F(DelayDlgTest, SliderStepsMoveTheFieldsTheModelAndTheGroup)
{
    Open();
    ASSERT_TRUE(ShowActive(dlg.get()));
    Click(Button(CDelayDlg::kLinkButtonId + 6 * 1 + 3));
    Click(Button(CDelayDlg::kLinkButtonId + 6 * 5 + 3));
    Slider(1)->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(Slider(1), Qt::Key_End);
    QCoreApplication::processEvents();
    EXPECT_EQ(Out(1).GetDelay(), 960);
    EXPECT_EQ(Out(5).GetDelay(), 960);
    EXPECT_EQ(Field(1, CDelayDlg::kMs)->text(), QStringLiteral("20.000"));
    EXPECT_EQ(Field(1, CDelayDlg::kCm)->text(), QStringLiteral("692"));
    EXPECT_EQ(Field(1, CDelayDlg::kInch)->text(), QStringLiteral("272"));
    // Arrow keys run reversed: Left raises, Right lowers.
    QTest::keyClick(Slider(1), Qt::Key_Right);
    QCoreApplication::processEvents();
    // Right lowered both linked channels by one step.
    EXPECT_EQ(Out(1).GetDelay(), 959);
    EXPECT_EQ(Out(5).GetDelay(), 959);
    EXPECT_EQ(Icon(3103)->GetCheck(), 1); // CH2 carries code 7: the front right tweeter
    EXPECT_EQ(dlg->OnSliderMoved(3052), 1);
}

// ---- Distance mode ------------------------------------------------------------------------------

TEST_F(DelayDlgTest, DistancesGiveDelaysThatLetEverySpeakerArriveTogether)
{
    ASSERT_TRUE(view.ConnectAndRead());
    SetSpeakerCodes({1, 7, 13, 16, 19, 24});
    Open();
    ASSERT_TRUE(ShowActive(dlg.get()));
    view.MarkFrames();
    // Switching writes the mode flag for channel 0 and sends it; the frame check waits for that
    // send.
    Click(Button(CDelayDlg::kDistanceModeId));
    EXPECT_EQ(Out(0).GetDistanceMode(), 1);
    EXPECT_TRUE(view.WaitForFrame(
                        [](const SimFrame& f) {
                            return f.type == 3 && f.channel == 0 && f.code == 35 &&
                                   PayloadWord(f.payload, 0) == 1;
                        })
                    .has_value());

    // Each delay is the greatest distance minus the channel's own: here the greatest is 960, so
    // CH1 at 100 gets 860 and CH6 at 960 gets 0.
    const std::array<int, 6> distances{100, 300, 300, 500, 0, 960};
    for (int i = 0; i < 6; ++i)
        MoveSlider(i, distances[static_cast<std::size_t>(i)]);
    EXPECT_EQ(Delays(), (std::array<int, 6>{860, 660, 660, 460, 960, 0}));
    // 460 / 48 = 9.583 ms.
    EXPECT_EQ(Field(3, CDelayDlg::kMs)->text(), QStringLiteral("9.583"));
    EXPECT_EQ(Spin(5, CDelayDlg::kCm)->GetPos(), 960);
    EXPECT_EQ(Field(5, CDelayDlg::kCm)->text(), QStringLiteral("692"));
    // CH5, at distance 0, carries the largest delay, 960.
    EXPECT_TRUE(DelaySent(4, 960));
    EXPECT_TRUE(view.WaitForFrame(
                        [](const SimFrame& f) {
                            return f.type == 3 && f.channel == 5 && f.code == 35 &&
                                   PayloadWord(f.payload, 2) == 960;
                        })
                    .has_value());

    // Lowering the farthest while it stays the farthest lowers every other delay with it.
    MoveSlider(5, 900);
    // The greatest distance is now 900, so each delay drops by 60.
    EXPECT_EQ(Delays(), (std::array<int, 6>{800, 600, 600, 400, 900, 0}));
    // Typing a length works the same way; the other length column follows.
    TypeAndEnter(Field(3, CDelayDlg::kCm), QStringLiteral("692.8"));
    // 692.8 cm reads as 960 steps, making CH4 the farthest: delays become 960 minus each distance,
    // so CH6 at 900 gets 60 and CH4 gets 0.
    EXPECT_EQ(Delays(), (std::array<int, 6>{860, 660, 660, 0, 960, 60}));
    EXPECT_EQ(Spin(3, CDelayDlg::kInch)->GetPos(), 960);
    EXPECT_EQ(Slider(3)->GetPos(), 960);

    // Back in delay mode the delays stay and every column shows them.
    Click(Button(CDelayDlg::kDelayModeId));
    EXPECT_EQ(Out(0).GetDistanceMode(), 0);
    EXPECT_EQ(Delays(), (std::array<int, 6>{860, 660, 660, 0, 960, 60}));
    // In delay mode the slider follows the delay, 860, while CH1's distance of 100 stays in the
    // model.
    EXPECT_EQ(Slider(0)->GetPos(), 860);
    EXPECT_EQ(Spin(0, CDelayDlg::kCm)->GetPos(), 860);
    EXPECT_EQ(Out(0).GetDistance(), 100);
}

TEST_F(DelayDlgTest, AllDistancesEqualGiveNoDelaysAndTheLinkGridMovesNothing)
{
    for (int i = 0; i < 6; ++i)
    {
        // Distinct delays make it visible when they are recomputed.
        Out(i).SetDelay(100 + i);
        Out(i).SetDistance(400);
    }
    Open();
    ASSERT_TRUE(ShowActive(dlg.get()));
    // Links CH1 and CH2 in column 0.
    Click(Button(CDelayDlg::kLinkButtonId + 0));
    Click(Button(CDelayDlg::kLinkButtonId + 6));
    Click(Button(CDelayDlg::kDistanceModeId));
    // The switch keeps the delays until the first distance change.
    EXPECT_EQ(Delays(), (std::array<int, 6>{100, 101, 102, 103, 104, 105}));
    EXPECT_EQ(Slider(2)->GetPos(), 400);
    EXPECT_EQ(Spin(2, CDelayDlg::kMs)->GetPos(), 102);
    // A slider taking the focus reports a move: that is already a distance change.
    Slider(2)->setFocus(Qt::OtherFocusReason);
    // Waits up to five seconds because the focus change reaches the window through the event loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Out(0).GetDelay() == 0; }, 5000));
    EXPECT_EQ(Delays(), (std::array<int, 6>{0, 0, 0, 0, 0, 0}));

    // CH1 and CH2 are linked, but a distance moves only its own channel.
    MoveSlider(0, 300);
    EXPECT_EQ(Out(1).GetDistance(), 400);
    // The other channels still stand at 400, so CH1 at 300 is delayed by 100.
    EXPECT_EQ(Delays(), (std::array<int, 6>{100, 0, 0, 0, 0, 0}));
}

// ---- Clear all ----------------------------------------------------------------------------------

TEST_F(DelayDlgTest, ClearAllAsksFirstAndCancelChangesNothing)
{
    // Records each message box shown and answers with the queued result instead of waiting for a
    // user.
    ScriptedMessageBoxes boxes;
    for (int i = 0; i < 6; ++i)
    {
        Out(i).SetDelay(10 * (i + 1));
        Out(i).SetDistance(20 * (i + 1));
    }
    Open();
    ASSERT_TRUE(ShowActive(dlg.get()));
    Click(Button(CDelayDlg::kLinkButtonId + 6 * 3 + 2));
    Click(Button(CDelayDlg::kDistanceModeId));
    const int before = view.Received(UM_DELAY_CHANGED);

    // Cancel leaves delays, distances and the notice count untouched.
    boxes.Answer({MessageBoxPort::IdCancel});
    Click(Button(CDelayDlg::kClearAllId));
    ASSERT_EQ(boxes.shown.size(), 1U);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("Whether to reset all delay data"));
    EXPECT_EQ(boxes.shown[0].buttons, MessageBoxPort::OkCancel);
    EXPECT_EQ(Delays(), (std::array<int, 6>{10, 20, 30, 40, 50, 60}));
    EXPECT_EQ(Out(5).GetDistance(), 120);
    EXPECT_EQ(view.Received(UM_DELAY_CHANGED), before);

    // OK zeroes every delay and distance and posts exactly one change notice.
    boxes.Answer({MessageBoxPort::IdOk});
    Click(Button(CDelayDlg::kClearAllId));
    EXPECT_EQ(Delays(), (std::array<int, 6>{0, 0, 0, 0, 0, 0}));
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(Out(i).GetDistance(), 0);
        EXPECT_EQ(Slider(i)->GetPos(), 0);
        EXPECT_EQ(Field(i, CDelayDlg::kMs)->text(), QStringLiteral("0.000"));
        EXPECT_EQ(Field(i, CDelayDlg::kCm)->text(), QStringLiteral("0"));
        EXPECT_EQ(Field(i, CDelayDlg::kInch)->text(), QStringLiteral("0"));
    }
    EXPECT_EQ(view.Received(UM_DELAY_CHANGED), before + 1);
    // The mode and the link grid stay.
    EXPECT_EQ(dlg->IsDistanceMode(), 1);
    EXPECT_EQ(Out(0).GetDistanceMode(), 1);
    EXPECT_EQ(dlg->LinkCell(3, 2), 1);
    EXPECT_EQ(Button(CDelayDlg::kClearAllId)->GetCheck(), 0);

    dlg.reset();
    // The window is reopened under language 1 and the reset handler called directly to read the
    // Chinese question.
    g_Language = 1;
    Open();
    boxes.Answer({MessageBoxPort::IdCancel});
    dlg->OnResetAll();
    EXPECT_EQ(boxes.shown.back().text, QStringLiteral("是否清空所有的延时数据"));
}

// ---- Car picture --------------------------------------------------------------------------------

TEST_F(DelayDlgTest, TheCarShowsTheChannelsSpeakersAndLightsTheOneEdited)
{
    // Code 1 shows icon 3100, 13 shows 3106, 16 shows 3109 and 24 shows 3117; code 4 shares 3100,
    // and code 0 on CH4 shows none, so four icons are visible.
    SetSpeakerCodes({1, 4, 13, 0, 16, 24});
    g_SystemBlock[kSysSpeakerCodes + 6] = 30; // a further position, beyond the names
    Open();
    ASSERT_TRUE(ShowActive(dlg.get()));
    for (int id = CDelayDlg::kFirstSpeakerId; id < CDelayDlg::kFirstSpeakerId + CDelayDlg::kSpeakerButtons;
         ++id)
    {
        const bool shown = id == 3100 || id == 3106 || id == 3109 || id == 3117;
        EXPECT_EQ(Icon(id)->isHidden(), !shown) << id;
    }

    // Editing CH1, code 1, lights icon 3100.
    TypeAndEnter(Field(0, CDelayDlg::kMs), QStringLiteral("1"));
    EXPECT_EQ(Icon(3100)->GetCheck(), 1);
    // A channel without a position lights nothing.
    TypeAndEnter(Field(3, CDelayDlg::kMs), QStringLiteral("1"));
    for (int id = 3100; id <= 3117; ++id)
        EXPECT_EQ(Icon(id)->GetCheck(), 0) << id;

    // Codes 1 and 4 share the front-left top icon: a click marks the channel with code 4.
    Click(Icon(3100));
    EXPECT_EQ(Icon(3100)->GetCheck(), 1);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Label(i)->TextColor(), i == 1 ? kOrange : kWhite) << i;
    Click(Icon(3106));
    EXPECT_EQ(Label(2)->TextColor(), kOrange);
    EXPECT_EQ(Label(1)->TextColor(), kWhite);
    // Another icon moves the mark: CH3 turns orange, CH2 returns to white and 3100 goes dark.
    EXPECT_EQ(Icon(3100)->GetCheck(), 0);
    Click(Icon(3109));
    EXPECT_EQ(Label(4)->TextColor(), kOrange);
    // The mono subwoofer has the middle subwoofer icon of its own.
    EXPECT_EQ(CDelayDlg::SpeakerButtonForCode(24), 3117);
    Click(Icon(3117));
    EXPECT_EQ(Label(5)->TextColor(), kOrange);
    EXPECT_EQ(Icon(3117)->GetCheck(), 1);
    // A code past 24, or a negative one, maps to no icon, 0.
    EXPECT_EQ(CDelayDlg::SpeakerButtonForCode(25), 0);
    EXPECT_EQ(CDelayDlg::SpeakerButtonForCode(-1), 0);
    // Labels keep their CH names whatever the speaker codes.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Label(i)->text(), QStringLiteral("CH%1").arg(i + 1));
}

// ---- Keyboard, mouse, close ---------------------------------------------------------------------

TEST_F(DelayDlgTest, EnterAndEscapeCommitAndKeepTheWindowTabStays)
{
    // Escape and Enter commit the typed value and keep the window open; Tab keeps the focus in the
    // field.
    Open();
    ASSERT_TRUE(ShowActive(dlg.get()));
    CNumEdit* field = Field(1, CDelayDlg::kMs);
    field->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(field, QStringLiteral("3"));
    QTest::keyClick(field, Qt::Key_Escape);
    // "3" ms is 144 steps, committed by Escape, which also takes the focus off the field.
    EXPECT_EQ(Out(1).GetDelay(), 144);
    EXPECT_FALSE(field->hasFocus());
    EXPECT_TRUE(dlg->isVisible());
    field->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_TRUE(field->hasFocus());
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(dlg->isVisible());
    // Return neither closes nor accepts: the result stays 0.
    EXPECT_EQ(dlg->result(), 0);
}

// A press at y 10 lies in the top strip, so a drag of (60, 30) moves the window by the same; at y
// 480 the same kind of drag leaves it in place.
TEST_F(DelayDlgTest, TheTopStripDragsTheWindowAndTheRestDoesNot)
{
    Open();
    ASSERT_TRUE(ShowActive(dlg.get()));
    dlg->move(100, 100);
    const QPoint start = dlg->pos();
    QTest::mousePress(dlg.get(), Qt::LeftButton, {}, QPoint(150, 10));
    QTest::mouseMove(dlg.get(), QPoint(210, 40));
    QTest::mouseRelease(dlg.get(), Qt::LeftButton, {}, QPoint(210, 40));
    EXPECT_EQ(dlg->pos(), start + QPoint(60, 30));

    const QPoint moved = dlg->pos();
    QTest::mousePress(dlg.get(), Qt::LeftButton, {}, QPoint(150, 480));
    QTest::mouseMove(dlg.get(), QPoint(220, 500));
    QTest::mouseRelease(dlg.get(), Qt::LeftButton, {}, QPoint(220, 500));
    EXPECT_EQ(dlg->pos(), moved);
}

TEST_F(DelayDlgTest, CloseTellsTheViewAndAClickIntoAFieldSendsAgain)
{
    ASSERT_TRUE(view.ConnectAndRead());
    Out(2).SetDelay(240);
    Open();
    ASSERT_TRUE(ShowActive(dlg.get()));
    ASSERT_TRUE(DelaySent(2, 240));

    view.MarkFrames();
    const int before = view.Received(UM_DELAY_CHANGED);
    // A click into CH3's field counts as a change: one more notice and the same 240 steps sent
    // again.
    Click(Field(2, CDelayDlg::kMs));
    EXPECT_EQ(view.Received(UM_DELAY_CHANGED), before + 1);
    EXPECT_TRUE(DelaySent(2, 240));

    // Close only informs the view, once; the window itself stays visible.
    Click(Button(CDelayDlg::kCloseId));
    EXPECT_EQ(view.Received(UM_DELAY_WINDOW_CLOSED), 1);
    EXPECT_TRUE(dlg->isVisible());
}

TEST_F(DelayDlgTest, RefreshShowsTheModelAndRefusesWhatIsOutOfRange)
{
    Open();
    Out(1).SetDelay(480);
    // RefreshRow rereads one channel: 480 steps show as 10.000 ms.
    dlg->RefreshRow(1);
    EXPECT_EQ(Field(1, CDelayDlg::kMs)->text(), QStringLiteral("10.000"));
    EXPECT_EQ(Slider(1)->GetPos(), 480);

    // 1000 is past 960: the slider clamps, the field keeps its last text, and the model's first
    // message is an error.
    Out(1).SetDelay(1000);
    dlg->RefreshRows();
    EXPECT_EQ(Slider(1)->GetPos(), 960);
    EXPECT_EQ(Field(1, CDelayDlg::kMs)->text(), QStringLiteral("10.000"));
    ASSERT_FALSE(view.modelMessages.empty());
    EXPECT_EQ(view.modelMessages.front(), "2971:Data err");

    Out(4).SetDelay(48);
    Out(4).SetDistance(96);
    // In distance mode the slider and the cm spin show the distance, 96, while the ms spin keeps
    // the delay, 48.
    dlg->OnDistanceMode();
    EXPECT_EQ(Slider(4)->GetPos(), 96);
    EXPECT_EQ(Spin(4, CDelayDlg::kCm)->GetPos(), 96);
    EXPECT_EQ(Spin(4, CDelayDlg::kMs)->GetPos(), 48);
}

// ---- Lifecycle ----------------------------------------------------------------------------------

TEST_F(DelayDlgTest, OpensBelowTheChannelButtonAndEachOpeningStartsUnlinked)
{
    // The window is placed against the view's control kSelectFirst: x = 100 + 300 - 80 = 320, y =
    // 50 + 40 + 24 = 114, size 938 by 512, then kept inside the screen's available area.
    view.setGeometry(100, 50, 1284, 669);
    auto* channelButton = new QWidget(&view);
    SetControlId(channelButton, CViewServices::kSelectFirst);
    channelButton->setGeometry(300, 40, 60, 24);

    QPointer<CDelayDlg> first = CDelayDlg::OpenFor(&view);
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isVisible());
    // 80 left of the button and at its bottom edge, as far as the window then lies on the screen.
    const QRect wanted(100 + 300 - 80, 50 + 40 + 24, 938, 512);
    EXPECT_EQ(first->geometry(), ScreenPlacement::Inside(wanted, view.screen()->availableGeometry()));
    EXPECT_EQ(first->GetWidth(), 938);
    EXPECT_EQ(first->GetHeight(), 512);
    // Link id + 7 is row 1, column 1.
    first->OnLinkButton(CDelayDlg::kLinkButtonId + 7);
    first->OnDistanceMode();
    EXPECT_EQ(first->LinkCell(1, 1), 1);
    // The grid goes with the window; the next one starts with an empty grid but in distance mode,
    // which the model kept.
    delete first;

    QPointer<CDelayDlg> second = CDelayDlg::OpenFor(&view);
    for (int r = 0; r < CDelayDlg::kLinkRows; ++r)
        for (int c = 0; c < CDelayDlg::kLinkColumns; ++c)
            EXPECT_EQ(second->LinkCell(r, c), 0);
    EXPECT_EQ(second->IsDistanceMode(), 1);
    delete second;
}

// Opens both windows on one view, leaves a change notice and a close in flight, then destroys the
// view; both guarded pointers must be null, and the last event pass must run without the freed
// windows.
TEST(MixDelayLifecycle, ClosingTheOwnerWhileBothWindowsAreOpenFreesThem)
{
    auto view = std::make_unique<MessageTestView>();
    ASSERT_TRUE(view->ConnectAndRead());
    QPointer<CDelayDlg> delay = CDelayDlg::OpenFor(view.get());
    QPointer<CLimiterDlg> mix = CLimiterDlg::OpenFor(view.get());
    ASSERT_TRUE(delay && mix);
    // Messages still on their way to the view when it goes are dropped with it.
    delay->OnUnitFieldChanged(0, CDelayDlg::kMs);
    mix->OnCloseButton();
    view.reset();
    EXPECT_FALSE(delay);
    EXPECT_FALSE(mix);
    QCoreApplication::processEvents();
}

// ---- The window's picture -----------------------------------------------------------------------

// Behind its controls the window shows the background picture of its language, and the other
// language's picture once the language has changed; every control stands on the picture.
TEST_F(DelayDlgTest, BehindItsControlsTheWindowShowsThePictureOfItsLanguage)
{
    SetSpeakerCodes({4, 10, 14, 17, 19, 24});
    for (int i = 0; i < 6; ++i)
        Out(i).SetDelay(96 * i);
    Open();
    ASSERT_TRUE(ShowActive(dlg.get()));
    dlg->OnLinkButton(CDelayDlg::kLinkButtonId + 0);
    dlg->OnLinkButton(CDelayDlg::kLinkButtonId + 6);
    dlg->OnSpeakerButton(3103);
    // Where the window paints itself: inside the picture and outside every visible control.
    std::vector<bool> underControl(static_cast<std::size_t>(dlg->width() * dlg->height()), false);
    for (const QWidget* child : dlg->findChildren<QWidget*>())
    {
        if (!child->isVisible())
            continue;
        const QRect place(child->mapTo(dlg.get(), QPoint(0, 0)), child->size());
        // Every visible control must lie wholly inside the window.
        EXPECT_TRUE(dlg->rect().contains(place)) << ControlId(child) << " lies outside the window";
        const QRect inside = place.intersected(dlg->rect());
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                underControl[static_cast<std::size_t>(y * dlg->width() + x)] = true;
    }
    const QImage english = ArtLibrary::Image(CDelayDlg::kEnglishBackground);
    const QImage chinese = ArtLibrary::Image(CDelayDlg::kChineseBackground);
    int apart = 0; // pixels where the two pictures differ and the window shows its own ground
    // English, Chinese, then English again, so switching back is checked too.
    for (const int language : {0, 1, 0})
    {
        SCOPED_TRACE(language ? "Chinese" : "English");
        g_Language = language;
        dlg->update();
        const QImage shot = dlg->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage& picture = language ? chinese : english;
        int compared = 0;
        int wrong = 0;
        for (int y = 0; y < std::min(shot.height(), picture.height()); ++y)
        {
            for (int x = 0; x < std::min(shot.width(), picture.width()); ++x)
            {
                const QRgb want = picture.pixel(x, y);
                // Pixels not fully opaque in the picture, or under a control, are skipped; only
                // RGB is compared.
                if (qAlpha(want) != 255 || underControl[static_cast<std::size_t>(y * dlg->width() + x)])
                    continue;
                ++compared;
                wrong += (shot.pixel(x, y) & 0xFFFFFF) != (want & 0xFFFFFF) ? 1 : 0;
                apart += english.pixel(x, y) != chinese.pixel(x, y) ? 1 : 0;
            }
        }
        // At least a quarter of the window must be compared, so a window mostly covered by
        // controls cannot pass by comparing little.
        EXPECT_GT(compared, shot.width() * shot.height() / 4);
        EXPECT_EQ(wrong, 0);
    }
    // apart counts over all three passes; zero would mean the pictures cannot be told apart where
    // they were checked.
    EXPECT_GT(apart, 0) << "the two languages' pictures differ where the window shows them";
    // Back to English for the tests that follow.
    g_Language = 0;
}

} // namespace

namespace
{
// Templates in other fonts than Arial 8 convert with their own base units, rounded the same way.
TEST(DialogUnitsBaseUnits, TemplatesInOtherFontsTakeTheirOwnUnits)
{
    // Dialog units times base units: system10 doubles both axes, so 464 by 256 becomes 928 by 512.
    const DialogUnits::BaseUnits system10{2.0, 2.0};
    const DialogUnits::BaseUnits arial7{1.25, 1.375};
    EXPECT_EQ(DialogUnits::Size(464, 256, system10), QSize(928, 512));
    // With arial7, 519 * 1.25 = 648.75 gives 649, 279 * 1.375 = 383.625 gives 384, 19 * 1.25 =
    // 23.75 gives 24 and 12 * 1.375 = 16.5 gives 17.
    EXPECT_EQ(DialogUnits::Rect(519, 279, 19, 12, arial7), QRect(649, 384, 24, 17));
    // 1 * 1.25 = 1.25 rounds to 1.
    EXPECT_EQ(DialogUnits::X(1, arial7), 1);
    // 2 * 1.375 = 2.75 rounds to 3.
    EXPECT_EQ(DialogUnits::Y(2, arial7), 3);
    // Rect without base units uses kArial8.
    EXPECT_EQ(DialogUnits::Rect(5, 3, 32, 14, DialogUnits::kArial8), DialogUnits::Rect(5, 3, 32, 14));
}
} // namespace
