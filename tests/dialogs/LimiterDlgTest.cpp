/*
 * Tests the mix-level dialog, a grid of kCells cells in which cell k stands for output k/12, input
 * k%12. Each cell has a slider, a numeric field and a hidden spin that move together and write the
 * output's mix level, which goes out in a type-3 frame. Three hidden system values go out in a
 * type-4 frame on channel 64. Open() builds the dialog on the test view and its model, and
 * MoveSlider imitates a slider move. Sent frames are read from the view's frame log: MarkFrames
 * starts a window, then WaitForFrame or FramesSinceMark search it.
 */
#include "MixDelayTestSupport.h"

#include "BitButton.h"
#include "BitmapSlider.h"
#include "ComBoxBtn.h"
#include "DataDefine.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "LimiterDlg.h"
#include "NumEdit.h"
#include "NumSpin.h"
#include "PostUserMessage.h"
#include "ScreenPlacement.h"
#include "SimFrame.h"
#include "UserMessages.h"

#include <QPointer>
#include <QScreen>
#include <QTest>

#include <array>
#include <memory>
#include <mutex>

namespace
{

class LimiterDlgTest : public testing::Test
{
protected:
    // The dialog is destroyed before the art library is asked for missing picture ids, so every
    // picture it requested during its whole life is covered by the check.
    void TearDown() override
    {
        dlg.reset();
        EXPECT_TRUE(ArtLibrary::MissingIds().empty());
    }

    // View, model pointer and current channel are all handed over before Create. A failed Create
    // is only a non-fatal failure, and the reference is still returned.
    CLimiterDlg& Open()
    {
        dlg = std::make_unique<CLimiterDlg>();
        dlg->SetView(&view);
        dlg->m_pData = view.GetModel();
        dlg->SetChannel(g_CurrentChannel);
        EXPECT_TRUE(dlg->Create(&view));
        return *dlg;
    }
    CKTV_OutData& Out(int o) { return *view.GetModel()->GetOutData(o); }
    // Field, spin and slider of cell k sit at their base id plus k. For example, cell 13 is output
    // 1, input 1, and its controls have id kFieldId+13, kSpinId+13 and kSliderId+13.
    CNumEdit* Field(int k) { return ById<CNumEdit>(dlg.get(), CLimiterDlg::kFieldId + k); }
    CNumSpin* Spin(int k) { return ById<CNumSpin>(dlg.get(), CLimiterDlg::kSpinId + k); }
    CBitmapSlider* Slider(int k) { return ById<CBitmapSlider>(dlg.get(), CLimiterDlg::kSliderId + k); }
    // What a cell's slider posts after a move.
    void MoveSlider(int k, int value)
    {
        // The slider's position is set before the message is sent, so the slider and the value in
        // the message agree when the dialog handles it.
        Slider(k)->SetPos(value);
        SendUserMessage(dlg.get(), UM_SLIDER_MOVED, static_cast<WParam>(CLimiterDlg::kSliderId + k), value);
    }
    void SetLevels(int o, const std::array<std::uint8_t, 12>& levels)
    {
        // The same 12-level array goes to both setters, so whichever bytes each one takes, the
        // output ends up holding exactly these levels.
        Out(o).SetMixLow(levels.data());
        Out(o).SetMixHigh(levels.data());
    }
    std::optional<SimFrame> PositionFrame()
    {
        // Waits for a type-4 frame on channel 64, which is the frame that carries the system
        // values in these tests.
        return view.WaitForFrame([](const SimFrame& f) { return f.type == 4 && f.channel == 64; });
    }
    int PositionFramesSinceMark() const
    {
        // Counts matching frames since the last MarkFrames without waiting, so a zero proves that
        // no such frame was sent in that window.
        int n = 0;
        for (const SimFrame& f : view.FramesSinceMark())
            n += f.type == 4 && f.channel == 64 ? 1 : 0;
        return n;
    }

    MessageTestView view;
    std::unique_ptr<CLimiterDlg> dlg;
};

// ---- Cells --------------------------------------------------------------------------------------

TEST_F(LimiterDlgTest, EveryCellMovesSliderFieldAndModelTogetherAndSendsItsGroup)
{
    // A connection is needed here, because without a device no frame reaches the simulated
    // amplifier (see the no-device test).
    ASSERT_TRUE(view.ConnectAndRead());
    Open();
    const int refreshesBefore = view.Count("RefreshRoutingButtons");
    for (int k = 0; k < CLimiterDlg::kCells; ++k)
    {
        const int o = k / 12;
        const int i = k % 12;
        // Spreads levels over 0..100 so neighbouring cells differ. For example, k=0 gives 11, k=1
        // gives 48, and k=13 gives (481+11)%101 = 88.
        const int level = (k * 37 + 11) % 101;
        SCOPED_TRACE(testing::Message() << "CH" << o + 1 << " input " << i);
        view.MarkFrames();
        MoveSlider(k, level);
        EXPECT_EQ(Field(k)->text(), QString::number(level));
        EXPECT_EQ(Spin(k)->GetPos(), level);
        EXPECT_EQ(Out(o).GetMixLevel(i), level);

        // Inputs 0-7 travel in a code-33 frame and inputs 8-11 in a code-34 frame. The payload is
        // 8 bytes either way, but only the first 8 or 4 bytes are compared. For example, input 9
        // checks payload[0..3] against levels[8..11].
        const int code = i < 8 ? 33 : 34;
        const auto frame = view.WaitForFrame([&](const SimFrame& f)
                                             { return f.type == 3 && f.channel == o && f.code == code; });
        ASSERT_TRUE(frame.has_value());
        EXPECT_EQ(frame->kind, simwire::kKindWrite);
        EXPECT_EQ(frame->bank, 0);
        EXPECT_EQ(frame->link, 0);
        ASSERT_EQ(frame->payload.size(), 8U);
        const auto levels = Out(o).GetMixLevels();
        for (int b = 0; b < (i < 8 ? 8 : 4); ++b)
            EXPECT_EQ(frame->payload[static_cast<std::size_t>(b)],
                      levels[static_cast<std::size_t>((i < 8 ? 0 : 8) + b)]);
    }
    // Each of the kCells moves triggered exactly one RefreshRoutingButtons call on the view.
    EXPECT_EQ(view.Count("RefreshRoutingButtons"), refreshesBefore + CLimiterDlg::kCells);
}

TEST_F(LimiterDlgTest, TypedLevelsAreHeldToTheRangeAndSpinAndSliderKeysStep)
{
    Open();
    ASSERT_TRUE(ShowActive(dlg.get()));
    struct Typed
    {
        const char* text;
        int level;
    };
    // "250" is held to 100, "abc" reads as 0 and "33.9" is cut to 33. The field is rewritten with
    // the held value, and the slider and the model (output 1, input 1) follow.
    for (const Typed& t : {Typed{"57", 57}, Typed{"250", 100}, Typed{"abc", 0}, Typed{"33.9", 33}})
    {
        SCOPED_TRACE(t.text);
        TypeAndEnter(Field(13), QString::fromLatin1(t.text));
        EXPECT_EQ(Slider(13)->GetValue(), t.level);
        EXPECT_EQ(Out(1).GetMixLevel(1), t.level);
        EXPECT_EQ(Field(13)->text(), QString::number(t.level));
    }
    // Up in a field steps its hidden spin.
    Field(20)->setFocus(Qt::OtherFocusReason);
    // Field 20 is output 1, input 8, starting at 0, so one Up step makes it 1.
    QTest::keyClick(Field(20), Qt::Key_Up);
    EXPECT_EQ(Out(1).GetMixLevel(8), 1);
    EXPECT_EQ(Slider(20)->GetValue(), 1);
    // The sliders' arrows run reversed: Up and Left raise, Down and Right lower.
    Slider(5)->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(Slider(5), Qt::Key_Up);
    QTest::keyClick(Slider(5), Qt::Key_Left);
    // Processing events lets the slider's queued updates reach the model and the field before
    // checking. Up and Left each raise the level from 0, giving 2, and Right then lowers it to 1.
    QCoreApplication::processEvents();
    EXPECT_EQ(Out(0).GetMixLevel(5), 2);
    EXPECT_EQ(Field(5)->text(), QStringLiteral("2"));
    QTest::keyClick(Slider(5), Qt::Key_Right);
    QCoreApplication::processEvents();
    EXPECT_EQ(Out(0).GetMixLevel(5), 1);
}

TEST_F(LimiterDlgTest, ARowWriteStampsOnlyItsGroupEvenWithoutAChange)
{
    Open();
    ASSERT_TRUE(ShowActive(dlg.get()));
    // A move on cell 15 (output 1, input 3) stamps only the low group, and a move on cell 21
    // (input 9) stamps only the high group.
    g_ChangeStamp = 1; // as after a read; no link runs, so the stamps stay to be seen
    CKTV_OutData& ch2 = Out(1);
    const auto clear = [&]
    {
        ch2.SetMixStamp(0);
        ch2.SetMixHighStamp(0);
    };
    clear();
    MoveSlider(12 + 3, 40);
    EXPECT_EQ(ch2.GetMixStamp(), 1);
    EXPECT_EQ(ch2.GetMixHighStamp(), 0);
    clear();
    MoveSlider(12 + 9, 40);
    EXPECT_EQ(ch2.GetMixStamp(), 0);
    EXPECT_EQ(ch2.GetMixHighStamp(), 1);
    // A click into a field without a change writes its group again.
    clear();
    QTest::mouseClick(Field(12 + 2), Qt::LeftButton);
    EXPECT_EQ(ch2.GetMixStamp(), 1);
    // Input 3 still holds the 40 from the first move: clicking field 14 (input 2) rewrote the low
    // group without changing any level.
    EXPECT_EQ(ch2.GetMixLevel(3), 40);
    // Mix levels are not copied to linked channels.
    EXPECT_EQ(Out(0).GetMixLevel(3), 0);
}

TEST_F(LimiterDlgTest, LoadMatrixShowsLevelsSetElsewhereAndWritesNothing)
{
    // CH3 is output 2, whose cells are 24-35. LoadMatrix copies the model's levels into them
    // without stamping either group and without refreshing the routing buttons.
    Open();
    // The view's speaker-type choice gives CH3 the left pattern.
    SetLevels(2, {100, 0, 0, 0, 100, 0, 100, 0, 100, 0, 100, 0});
    g_ChangeStamp = 1;
    Out(2).SetMixStamp(0);
    Out(2).SetMixHighStamp(0);
    const int refreshes = view.Count("RefreshRoutingButtons");
    dlg->LoadMatrix();
    for (int i = 0; i < 12; ++i)
    {
        const int level = Out(2).GetMixLevel(i);
        EXPECT_EQ(Slider(24 + i)->GetValue(), level) << i;
        EXPECT_EQ(Field(24 + i)->text(), QString::number(level)) << i;
    }
    EXPECT_EQ(Field(24)->text(), QStringLiteral("100"));
    EXPECT_EQ(Out(2).GetMixStamp(), 0);
    EXPECT_EQ(Out(2).GetMixHighStamp(), 0);
    EXPECT_EQ(view.Count("RefreshRoutingButtons"), refreshes);

    // A level the cell cannot hold is refused by its spin with the field's id; the slider clamps.
    const QString before = Field(0)->text();
    // A level of 150 is out of range. The field keeps its earlier text while the slider stops at
    // 100.
    SetLevels(0, {150, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    dlg->LoadMatrix();
    ASSERT_FALSE(view.modelMessages.empty());
    EXPECT_EQ(view.modelMessages.back(), "2582:Data err");
    EXPECT_EQ(Field(0)->text(), before);
    EXPECT_EQ(Slider(0)->GetValue(), 100);
}

// ---- System values ------------------------------------------------------------------------------

TEST_F(LimiterDlgTest, AChangedSystemValueSendsTheFrameOnceAndNoChangeSendsNothing)
{
    ASSERT_TRUE(view.ConnectAndRead());
    Open();
    for (int n = 0; n < 3; ++n)
    {
        EXPECT_TRUE(
            ById<CNumSpin>(dlg.get(), CLimiterDlg::kValueSpinIds[static_cast<std::size_t>(n)])->isHidden());
        CNumEdit* field = ById<CNumEdit>(dlg.get(), CLimiterDlg::kValueFieldIds[static_cast<std::size_t>(n)]);
        EXPECT_TRUE(field->isHidden());
        EXPECT_FALSE(field->isEnabled());
    }
    CComBoxBtn* list = ById<CComBoxBtn>(dlg.get(), CLimiterDlg::kListId);
    EXPECT_TRUE(list->isHidden());
    EXPECT_FALSE(list->isEnabled());
    {
        std::lock_guard lock(g_SendLock);
        for (const std::uint8_t b : g_MixGlobalValues)
            ASSERT_EQ(b, 0);
    }

    view.MarkFrames();
    CNumSpin* spin1 = ById<CNumSpin>(dlg.get(), 2394);
    spin1->SetPos(18);
    dlg->OnValue1Changed();
    EXPECT_EQ(g_MixGlobalValues[1], 18);
    // The field shows 23 for the stored value 18; the test pins that pair as it stands.
    EXPECT_EQ(ById<CNumEdit>(dlg.get(), 2391)->text(), QStringLiteral("23"));
    const auto frame = PositionFrame();
    ASSERT_TRUE(frame.has_value());
    const std::vector<std::uint8_t> expected{0xA2, 0xA2, 0xA2, 0xA3, 0xB3, 0x01, 0x00, 0x04,
                                             0x40, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x12,
                                             0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xEC, 0xAA};
    // The whole frame is compared in its encoded wire form, byte by byte.
    EXPECT_EQ(EncodeSimFrame(*frame), expected);

    // The same value again sends nothing: a mix edit after it arrives with no frame 64 before it.
    view.MarkFrames();
    dlg->OnValue1Changed();
    // Waiting for this later code-33 frame gives any repeated channel-64 frame time to be logged
    // ahead of it before the count is taken.
    MoveSlider(0, 9);
    ASSERT_TRUE(view.WaitForFrame([](const SimFrame& f) { return f.type == 3 && f.code == 33; }).has_value());
    EXPECT_EQ(PositionFramesSinceMark(), 0);

    // The spin's own step reports through the same handler.
    view.MarkFrames();
    // Stepping spin 2393 up once from 0 makes value 0 equal 1, and exactly one position frame
    // follows.
    ById<CNumSpin>(dlg.get(), 2393)->Step(1, true);
    EXPECT_EQ(g_MixGlobalValues[0], 1);
    EXPECT_EQ(ById<CNumEdit>(dlg.get(), 2390)->text(), QStringLiteral("1"));
    ASSERT_TRUE(PositionFrame().has_value());
    EXPECT_EQ(PositionFramesSinceMark(), 1);

    // Value 2 shows no text; the list sets it too, only under its own notify id.
    ById<CNumSpin>(dlg.get(), 2395)->SetPos(3);
    dlg->OnValue2Changed();
    EXPECT_EQ(g_MixGlobalValues[2], 3);
    EXPECT_TRUE(ById<CNumEdit>(dlg.get(), 2392)->text().isEmpty());
    ASSERT_TRUE(view.WaitForFrame(
                        [](const SimFrame& f) {
                            return f.type == 4 && f.channel == 64 && f.payload.size() == 8 &&
                                   f.payload[2] == 3;
                        })
                    .has_value());
    list->SetCurSel(4);
    // Id 157 is not the list's notify id, so value 2 keeps 3.
    SendUserMessage(dlg.get(), UM_LIST_SELECT, 157, 4);
    EXPECT_EQ(g_MixGlobalValues[2], 3);
    view.MarkFrames();
    SendUserMessage(dlg.get(), UM_LIST_SELECT, CLimiterDlg::kListNotifyId, 4);
    EXPECT_EQ(g_MixGlobalValues[2], 4);
    const auto listFrame = PositionFrame();
    ASSERT_TRUE(listFrame.has_value());
    // The payload holds the three values in order: value 0 is 1 from the spin step, value 1 is 18,
    // and value 2 is 4 from the list. The remaining bytes are zero.
    EXPECT_EQ(listFrame->payload, (std::vector<std::uint8_t>{1, 18, 4, 0, 0, 0, 0, 0}));

    // The field's own reading drives the edited handlers.
    ById<CNumEdit>(dlg.get(), 2390)->SetValue(48);
    dlg->OnValue0Edited();
    EXPECT_EQ(g_MixGlobalValues[0], 48);

    // The shared values are zeroed under the lock so that later tests start with all three at 0.
    std::lock_guard lock(g_SendLock);
    for (std::uint8_t& b : g_MixGlobalValues)
        b = 0;
}

TEST_F(LimiterDlgTest, WithoutADeviceASystemValueIsKeptForTheNextFrame)
{
    // No ConnectAndRead here: the value is still stored in g_MixGlobalValues, but the amplifier
    // receives no frame.
    Open();
    ById<CNumSpin>(dlg.get(), 2394)->SetPos(7);
    dlg->OnValue1Changed();
    EXPECT_EQ(g_MixGlobalValues[1], 7);
    EXPECT_EQ(view.amp.ReceivedFrameCount(), 0U);
    std::lock_guard lock(g_SendLock);
    g_MixGlobalValues[1] = 0;
}

// ---- Keyboard, mouse, painting, close -----------------------------------------------------------

TEST_F(LimiterDlgTest, EnterMovesToTheNextFieldAndNothingClosesTheWindow)
{
    // Return and Enter move focus to the next field, wrapping from the last field, 71, to field 0.
    // Tab leaves focus where it is. Neither Escape nor Return on the dialog closes it, and
    // result() stays 0.
    Open();
    ASSERT_TRUE(ShowActive(dlg.get()));
    Field(71)->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(Field(71), Qt::Key_Return);
    EXPECT_TRUE(Field(0)->hasFocus());
    QTest::keyClick(Field(0), Qt::Key_Enter);
    EXPECT_TRUE(Field(1)->hasFocus());
    QTest::keyClick(Field(1), Qt::Key_Tab);
    EXPECT_TRUE(Field(1)->hasFocus());
    QTest::keyClick(Field(1), Qt::Key_Escape);
    QTest::keyClick(dlg.get(), Qt::Key_Return);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), 0);
}

TEST_F(LimiterDlgTest, TheTopBandDragsTheWindow)
{
    Open();
    ASSERT_TRUE(ShowActive(dlg.get()));
    dlg->move(40, 60);
    QTest::mousePress(dlg.get(), Qt::LeftButton, {}, QPoint(300, 12));
    QTest::mouseMove(dlg.get(), QPoint(280, 52));
    QTest::mouseRelease(dlg.get(), Qt::LeftButton, {}, QPoint(280, 52));
    // A press 12 pixels down the window drags it by the mouse's offset: moving from (300,12) to
    // (280,52) is (-20,+40), so the window goes from (40,60) to (20,100). A press at y 430 lies
    // outside the band and moves nothing.
    EXPECT_EQ(dlg->pos(), QPoint(20, 100));
    QTest::mousePress(dlg.get(), Qt::LeftButton, {}, QPoint(300, 430));
    QTest::mouseMove(dlg.get(), QPoint(350, 440));
    QTest::mouseRelease(dlg.get(), Qt::LeftButton, {}, QPoint(350, 440));
    EXPECT_EQ(dlg->pos(), QPoint(20, 100));
}

TEST_F(LimiterDlgTest, TheBackgroundFollowsTheLanguageAtEveryPaint)
{
    Open();
    EXPECT_EQ(dlg->GetWidth(), 688);
    EXPECT_EQ(dlg->GetHeight(), 452);
    const QRect strip(0, 0, 400, 30);
    const auto shown = [&] { return dlg->grab(strip).toImage().convertToFormat(QImage::Format_RGB32); };
    const auto picture = [&](int id)
    { return ArtLibrary::Image(id).copy(strip).convertToFormat(QImage::Format_RGB32); };
    // Asserted first so that the two later comparisons can actually tell pictures 777 and 737
    // apart.
    ASSERT_NE(picture(737), picture(777));
    EXPECT_EQ(shown(), picture(777));
    g_Language = 1;
    // No reopening or explicit repaint: grab() paints afresh, and the paint picks the picture from
    // the current g_Language.
    EXPECT_EQ(shown(), picture(737));
}

TEST_F(LimiterDlgTest, CloseTellsTheViewAndEveryCellStandsInsideTheWindow)
{
    g_CurrentChannel = 3;
    view.setGeometry(0, 0, 1284, 669);
    QPointer<CLimiterDlg> window = CLimiterDlg::OpenFor(&view);
    // The dialog keeps channel 3 although g_CurrentChannel is reset right after OpenFor returns.
    g_CurrentChannel = 0;
    ASSERT_TRUE(window);
    EXPECT_EQ(window->GetChannel(), 3);
    EXPECT_EQ(window->size(), QSize(688, 452));
    // Centred over the view, as far as the window then lies on the screen.
    EXPECT_EQ(window->geometry(), ScreenPlacement::CentredOver(QRect(0, 0, 1284, 669), window->size(),
                                                               view.screen()->availableGeometry()));
    for (int k = 0; k < CLimiterDlg::kCells; ++k)
    {
        EXPECT_TRUE(window->rect().contains(ById<CNumEdit>(window, CLimiterDlg::kFieldId + k)->geometry()))
            << k;
        EXPECT_TRUE(
            window->rect().contains(ById<CBitmapSlider>(window, CLimiterDlg::kSliderId + k)->geometry()))
            << k;
    }
    QTest::mouseClick(ById<CBitButton>(window, CLimiterDlg::kCloseId), Qt::LeftButton);
    // The close button only notifies the view once with UM_MIX_DLG_CLOSED. The window stays
    // visible, so the test deletes it itself through the QPointer.
    EXPECT_EQ(view.Received(UM_MIX_DLG_CLOSED), 1);
    EXPECT_TRUE(window->isVisible());
    delete window;
}

} // namespace
