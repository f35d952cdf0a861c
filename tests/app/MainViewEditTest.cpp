// Editing on the main view against the simulated amplifier with the real transfer thread: each
// user action on a control, the exact frames the amplifier receives, the model's values and what
// the view shows.

#include "MainViewFixture.h"

#include "BitButton.h"
#include "BitmapSlider.h"
#include "BtnPng.h"
#include "CH_Link_Dlg.h"
#include "ChannelLinks.h"
#include "ComBoxBtn.h"
#include "FStatic.h"
#include "Filter.h"
#include "FontStatic.h"
#include "KTV_Data.h"
#include "KTV_OutData.h"
#include "NumEdit.h"
#include "NumSpin.h"
#include "PostUserMessage.h"
#include "SPEKDlg.h"
#include "SimFrame.h"
#include "SpeakerPositions.h"
#include "Tables.h"
#include "UserMessages.h"
#include "XPButton.h"
#include "hLinkDialog.h"

#include <QTimer>
#include <QWheelEvent>

#include <map>
#include <mutex>

namespace
{
// Frame kind of a write, also visible as byte 0xB3 in the encoded frames expected below.
constexpr std::uint8_t kWrite = 0xB3;
constexpr std::uint8_t kSystem = 4;
// Frame type of output-channel slots, matched together with a channel index and a slot code.
constexpr std::uint8_t kOutput = 3;
// In the basic slot, as these tests read it: byte 0 is compared with the mute state, byte 1 is the
// polarity, the word at 2 is the gain and the word at 4 is the delay.
constexpr std::uint8_t kBasic = 31;
// In the crossover slot: the word at 0 is the high-pass frequency with family and slope at bytes 2
// and 3, and the word at 4 is the low-pass frequency with family and slope at bytes 6 and 7.
constexpr std::uint8_t kCrossover = 32;
// The mix slots carry the per-input levels, the first eight inputs in the low slot and the next
// four in the high slot.
constexpr std::uint8_t kMixLow = 33;
constexpr std::uint8_t kMixHigh = 34;

int PayloadWord(const std::vector<std::uint8_t>& payload, std::size_t at)
{
    // Reads a 16-bit word low byte first, so {0x30, 0x00} gives 48. The caller must make sure at +
    // 1 is inside the payload.
    return payload[at] | (payload[at + 1] << 8);
}

class MainViewEditTest : public MainViewFixture
{
protected:
    void SetUp() override
    {
        // The base SetUp runs first; the system block is then set on the amplifier before any test
        // calls OpenLive, so the view reads these values when it opens.
        MainViewFixture::SetUp();
        // A fresh amplifier's system values, written out so the frames below are exact: source
        // 0, master volume 60 (0 dB), sound on, the default speaker positions.
        SimSystemBlock system{};
        system[2] = 60;
        system[5] = 1;
        // Bytes 8 to 13 hold one speaker code per channel, CH1 first.
        const std::uint8_t codes[] = {6, 12, 15, 18, 22, 23};
        for (int c = 0; c < 6; ++c)
            system[8 + c] = codes[c];
        amp.SetSystemBlock(system);
    }

    // Types text into a field as a person does: a click, the text over the selection, Enter.
    void Type(int id, const QString& text)
    {
        // A dialog that was open has taken the activation; the field commits only in the active
        // window.
        if (!frame->isActiveWindow())
        {
            frame->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(frame.get()));
        }
        // A click alone only places the cursor; selectAll makes the typed text replace the whole
        // old value.
        CNumEdit* field = At<CNumEdit>(id);
        QTest::mouseClick(field, Qt::LeftButton);
        field->selectAll();
        // keyClicks with empty text types nothing, so Backspace is what clears the selection and
        // leaves the field empty.
        if (text.isEmpty())
            QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
        // Return commits the text; the frames and model changes the tests check all follow from
        // this key.
        QTest::keyClick(field, Qt::Key_Return);
    }

    // Waits for the write of an output slot and lets the link settle.
    std::optional<SimFrame> WaitForOutputWrite(int channel, int code,
                                               const std::function<bool(const SimFrame&)>& also = {})
    {
        // An empty also matches any write to this channel and slot; when given, it must accept the
        // frame as well.
        auto found = WaitForFrame(
            [&](const SimFrame& f)
            {
                return f.kind == kWrite && f.type == kOutput && f.channel == channel && f.code == code &&
                       (!also || also(f));
            });
        // Settles after the match, so frames the same edit sends later are finished before the
        // test's next MarkFrames.
        SettleLink();
        return found;
    }
    std::optional<SimFrame> WaitForSystemWrite(int subCommand)
    {
        auto found =
            WaitForFrame([&](const SimFrame& f)
                         { return f.kind == kWrite && f.type == kSystem && f.channel == subCommand; });
        SettleLink();
        return found;
    }

    // From now on every status reply is compared with the settings, as long after the last edit.
    // Set under the link's lock, where the transfer thread counts the replies.
    static void CompareEveryStatusReply()
    {
        // Taken under g_SendLock, because the transfer thread reads and changes the count under
        // the same lock.
        std::lock_guard lock(g_SendLock);
        // An edit lowers the count again, as the master volume test checks, so this setting lasts
        // only until the next edit is sent.
        g_StatusPollCount = 1000;
    }

    void Wheel(QWidget* target, int steps)
    {
        // One notch down per step: the next item each time.
        const QPointF at(target->width() / 2.0, target->height() / 2.0);
        // Each step is its own wheel event, followed by event processing, so the list acts on one
        // notch before the next one arrives.
        for (int i = 0; i < steps; ++i)
        {
            // An angle delta of -120 is one standard wheel notch toward the user.
            QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            // sendEvent delivers the event at once; processEvents then runs whatever work it
            // posted.
            QApplication::sendEvent(target, &wheel);
            QApplication::processEvents();
        }
    }

    // Answers the next modal dialog once it is open: a timer looks for it every few milliseconds
    // and gives up after ten seconds.
    void WhenModal(std::function<void(QWidget*)> answer)
    {
        // Parented to the view and deleted with deleteLater once it fires, so no teardown list is
        // needed here.
        auto* timer = new QTimer(view);
        auto ticks = std::make_shared<int>(0);
        QObject::connect(timer, &QTimer::timeout, timer,
                         [timer, ticks, answer]
                         {
                             QWidget* modal = QApplication::activeModalWidget();
                             // 2000 ticks of 5 ms is ten seconds. Whatever modal widget is on top
                             // is taken, of any type.
                             if (modal == nullptr && ++*ticks < 2000)
                                 return;
                             timer->stop();
                             timer->deleteLater();
                             // After a timeout with no modal, answer is never called.
                             if (modal != nullptr)
                                 answer(modal);
                         });
        timer->start(5);
    }
};
} // namespace

// ---- Master controls ------------------------------------------------------------------------------

TEST_F(MainViewEditTest, TheMasterSoundButtonSendsTheSettingsAtOnce)
{
    OpenLive();
    MarkFrames();
    // A poll queued ahead of the write still reports the sound on; it must not turn it on again.
    CompareEveryStatusReply();
    // The click turns the sound off. The status poll, already comparing every reply, must not turn
    // it back on from a reply sent before the write.
    QTest::mouseClick(At<QWidget>(2280), Qt::LeftButton);
    const auto written = WaitForSystemWrite(144);
    ASSERT_TRUE(written);
    // The complete encoded system write, header and checksum included, so any wrong byte of the
    // block shows up.
    const std::vector<std::uint8_t> expected{0xA2, 0xA2, 0xA2, 0xA3, 0xB3, 0x01, 0x00, 0x04,
                                             0x90, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00,
                                             0x3C, 0x00, 0x00, 0x00, 0x00, 0x00, 0x12, 0xAA};
    EXPECT_EQ(EncodeSimFrame(*written), expected) << "the defaults with the sound off";
    EXPECT_EQ(g_SystemBlock[5], 0);
    EXPECT_EQ(At<CXPButton>(2280)->GetState(), 0);
    // Exactly one write: neither a poll reply nor the button's own refresh sent a second one.
    EXPECT_EQ(Writes().size(), 1u);
}

TEST_F(MainViewEditTest, TheMasterVolumeFieldAndSliderMoveTogetherAndTurnTheSoundOn)
{
    OpenLive();
    // The sound is turned off first, so the check that a new volume turns it back on means
    // something.
    QTest::mouseClick(At<QWidget>(2280), Qt::LeftButton); // sound off
    ASSERT_TRUE(WaitForSystemWrite(144));
    MarkFrames();
    CompareEveryStatusReply();
    // -20 dB is stored as -20 + 60 = 40, the same offset that makes 60 mean 0 dB.
    Type(2225, "-20");
    const auto written = WaitForSystemWrite(144);
    ASSERT_TRUE(written);
    EXPECT_EQ(PayloadWord(written->payload, 2), 40);
    EXPECT_EQ(written->payload[5], 1) << "a new volume turns the sound on";
    EXPECT_EQ(At<CXPButton>(2280)->GetState(), 1);
    EXPECT_EQ(At<CBitmapSlider>(2227)->GetValue(), 40);
    EXPECT_EQ(At<CNumEdit>(2225)->text().toStdString(), "-20.0dB");
    // Sending the edit reset the poll's count, so replies right after it are ignored again.
    EXPECT_LT(g_StatusPollCount, 1000) << "the status poll counts its ignored replies again";

    // The slider to the value it already has sets nothing.
    MarkFrames();
    // Posting the moved message with the slider still at 40 changes no value, so nothing may be
    // sent.
    PostUserMessage(QPointer<QObject>(view), UM_SLIDER_MOVED, 2227, 0);
    SettleLink();
    EXPECT_TRUE(Writes().empty());

    // A slider step moves the field and sends the new volume.
    CBitmapSlider* slider = At<CBitmapSlider>(2227);
    slider->setFocus();
    // The test reads the stepped value back instead of assuming the step size, then checks that
    // both the write and the spin carry it.
    QTest::keyClick(slider, Qt::Key_Right);
    const int stepped = slider->GetValue();
    ASSERT_NE(stepped, 40);
    const auto again = WaitForSystemWrite(144);
    ASSERT_TRUE(again);
    EXPECT_EQ(PayloadWord(again->payload, 2), stepped);
    EXPECT_EQ(At<CNumSpin>(2226)->GetPos(), stepped);
}

TEST_F(MainViewEditTest, TheInputSourceListSendsTheCodeOfItsItem)
{
    OpenLive();
    MarkFrames();
    // A poll reply on its way during a pick still reports the old source; it must not put the
    // list back.
    CompareEveryStatusReply();
    // The last item, "OTG", stands for code 6.
    Wheel(At<QWidget>(2400), 5);
    // Channel 144 is the system write that carries the source in payload byte 0; five notches move
    // from the first item to the last.
    const auto written = WaitForFrame([](const SimFrame& f)
                                      { return f.kind == kWrite && f.channel == 144 && f.payload[0] == 6; });
    ASSERT_TRUE(written);
    // The model's system block takes the same source code as the frame.
    EXPECT_EQ(g_SystemBlock[0], 6);
    EXPECT_EQ(written->payload[0], 6);
    EXPECT_EQ(At<CComBoxBtn>(2400)->text().toStdString(), "OTG");
}

// ---- Channel strips -------------------------------------------------------------------------------

TEST_F(MainViewEditTest, EachStripControlWritesItsChannelsBasicSlot)
{
    OpenLive();
    for (int c = 0; c < 6; ++c)
    {
        SCOPED_TRACE("CH" + std::to_string(c + 1));
        // Gain typed: 48 is -12 dB.
        MarkFrames();
        // -12 dB is stored as -12 + 60 = 48.
        Type(8630 + c, "-12");
        auto written =
            WaitForOutputWrite(c, kBasic, [](const SimFrame& f) { return PayloadWord(f.payload, 2) == 48; });
        ASSERT_TRUE(written);
        EXPECT_EQ(Out(c).GetGain(), 48);
        EXPECT_EQ(At<CBitmapSlider>(8650 + c)->GetValue(), 48);
        EXPECT_EQ(At<CNumEdit>(8630 + c)->text().toStdString(), "-12.0dB");

        // Mute.
        MarkFrames();
        // Reads the mute state first, so the expected frame is the flipped value whatever state
        // the channel started in.
        const int mute = Out(c).GetMute();
        QTest::mouseClick(At<QWidget>(6052 + c), Qt::LeftButton);
        written = WaitForOutputWrite(c, kBasic, [&](const SimFrame& f) { return f.payload[0] != mute; });
        ASSERT_TRUE(written);
        EXPECT_EQ(Out(c).GetMute(), 1 - mute);
        EXPECT_EQ(At<CXPButton>(6052 + c)->GetState(), 1 - mute);

        // Polarity.
        MarkFrames();
        // Polarity starts at 0 on a fresh channel, so one click must send 1.
        QTest::mouseClick(At<QWidget>(1944 + c), Qt::LeftButton);
        written = WaitForOutputWrite(c, kBasic, [](const SimFrame& f) { return f.payload[1] == 1; });
        ASSERT_TRUE(written);
        EXPECT_EQ(Out(c).GetPhase(), 1);
        EXPECT_EQ(At<CXPButton>(1944 + c)->GetState(), 1);

        // A slider step.
        MarkFrames();
        CBitmapSlider* slider = At<CBitmapSlider>(8650 + c);
        slider->setFocus();
        QTest::keyClick(slider, Qt::Key_Up);
        // The step's new gain is read from the slider, so only its difference from 48 is assumed.
        const int gain = slider->GetValue();
        ASSERT_NE(gain, 48);
        written = WaitForOutputWrite(c, kBasic,
                                     [&](const SimFrame& f) { return PayloadWord(f.payload, 2) == gain; });
        ASSERT_TRUE(written);
        EXPECT_EQ(Out(c).GetGain(), gain);
        EXPECT_EQ(At<CNumSpin>(8610 + c)->GetPos(), gain);
        // Covers the frames since the last mark, the slider step's; none of them may go to another
        // channel.
        for (const SimFrame& f : Writes())
            EXPECT_EQ(f.channel, c) << "only the edited channel";
    }
}

TEST_F(MainViewEditTest, AClickIntoAFieldOrTheSameValueAgainSendsNothing)
{
    OpenLive();
    MarkFrames();
    // A click into the field followed by Return, with the text unchanged, must not count as an
    // edit.
    QTest::mouseClick(At<QWidget>(8631), Qt::LeftButton);
    QTest::keyClick(At<QWidget>(8631), Qt::Key_Return);
    // "0" typed into CH3's gain and into the master volume equals the 0 dB (60) they already hold,
    // so neither may send.
    Type(8632, "0");
    Type(2225, "0");
    SettleLink();
    // Settling twice gives any late frame of the three actions time to arrive before the check.
    SettleLink();
    EXPECT_TRUE(Writes().empty());
}

TEST_F(MainViewEditTest, TheCurveButtonOfAnotherChannelShowsItsCurveAndNeverTheCurrentOne)
{
    OpenLive();
    // The first click shows CH3's curve and lights the button; the second hides the curve again.
    QTest::mouseClick(At<QWidget>(2105), Qt::LeftButton);
    EXPECT_EQ(g_CurveVisible[2], 1);
    EXPECT_EQ(At<CXPButton>(2105)->GetState(), 1);
    QTest::mouseClick(At<QWidget>(2105), Qt::LeftButton);
    EXPECT_EQ(g_CurveVisible[2], 0);
    QTest::mouseClick(At<QWidget>(2103), Qt::LeftButton);
    // The button of CH1, the current channel, stays lit and leaves the curve flag untouched.
    EXPECT_EQ(g_CurveVisible[0], 0) << "the current channel's button changes nothing";
    EXPECT_EQ(At<CXPButton>(2103)->GetState(), 1);
}

// ---- Linked gains ---------------------------------------------------------------------------------

struct GainCase
{
    const char* name;
    // Per channel: a view link group, with 255 meaning no group.
    std::array<int, 6> groups;
    // Per channel: a view link mode, again 255 for none.
    std::array<int, 6> modes;
    std::array<int, 6> before;
    // The channel whose gain field is typed into, and its new gain as a stored code (dB + 60).
    int channel;
    int gain;
    // Per channel: the gains expected after the edit.
    std::array<int, 6> after;
};

class LinkedGainTest : public MainViewEditTest, public testing::WithParamInterface<GainCase>
{
};

TEST_P(LinkedGainTest, TheGroupFollowsByTheSameStepClamped)
{
    const GainCase& g = GetParam();
    OpenLive();
    for (int c = 0; c < 6; ++c)
    {
        // Gains are set on the model directly, and RefreshChannelStrip makes the strip show them
        // before the edit.
        Out(c).SetGain(g.before[static_cast<std::size_t>(c)]);
        view->RefreshChannelStrip(c);
    }
    for (int c = 0; c < 6; ++c)
    {
        // The view link globals are written directly; no popup or dialog is involved.
        g_ViewLinkGroup[c] = static_cast<std::uint8_t>(g.groups[static_cast<std::size_t>(c)]);
        g_ViewLinkMode[c] = static_cast<std::uint8_t>(g.modes[static_cast<std::size_t>(c)]);
    }
    SettleLink();
    MarkFrames();
    // The stored code is turned back into typed dB: a gain of 58 is typed as "-2".
    Type(8630 + g.channel, QString::number(g.gain - 60));
    for (int c = 0; c < 6; ++c)
    {
        const int expected = g.after[static_cast<std::size_t>(c)];
        EXPECT_EQ(Out(c).GetGain(), expected) << "CH" << c + 1;
        EXPECT_EQ(At<CNumSpin>(8610 + c)->GetPos(), expected) << "CH" << c + 1;
        EXPECT_EQ(At<CBitmapSlider>(8650 + c)->GetValue(), expected) << "CH" << c + 1;
        // Only channels whose gain changed are expected to send a basic write, and with exactly
        // the new gain.
        if (expected != g.before[static_cast<std::size_t>(c)])
        {
            EXPECT_TRUE(WaitForOutputWrite(
                c, kBasic, [&](const SimFrame& f) { return PayloadWord(f.payload, 2) == expected; }))
                << "CH" << c + 1 << " sends its new gain";
        }
    }
}

// PairUp: CH1 goes 50 -> 58 (+8), so CH2 goes 40 -> 48. ClampedAtTheBottom: 30 -> 20 is -10, which
// would take CH2 from 5 to -5, so it stops at 0. ClampedAtTheTop: +5 takes CH3 from 55 to 60 and
// CH5 from 58 to 63, which stops at 60. WhateverTheModes: every member of group 1 follows,
// whatever its mode.
INSTANTIATE_TEST_SUITE_P(Groups, LinkedGainTest,
                         testing::Values(GainCase{"PairUp",
                                                  {2, 2, 255, 255, 255, 255},
                                                  {1, 1, 255, 255, 255, 255},
                                                  {50, 40, 60, 60, 60, 60},
                                                  0,
                                                  58,
                                                  {58, 48, 60, 60, 60, 60}},
                                         GainCase{"ClampedAtTheBottom",
                                                  {2, 2, 255, 255, 255, 255},
                                                  {0, 0, 255, 255, 255, 255},
                                                  {30, 5, 60, 60, 60, 60},
                                                  0,
                                                  20,
                                                  {20, 0, 60, 60, 60, 60}},
                                         GainCase{"ClampedAtTheTop",
                                                  {4, 255, 4, 255, 4, 255},
                                                  {2, 255, 2, 255, 2, 255},
                                                  {50, 60, 55, 60, 58, 60},
                                                  0,
                                                  55,
                                                  {55, 60, 60, 60, 60, 60}},
                                         GainCase{"WhateverTheModes",
                                                  {1, 1, 1, 3, 3, 255},
                                                  {0, 1, 2, 1, 1, 255},
                                                  {40, 40, 40, 40, 40, 40},
                                                  1,
                                                  30,
                                                  {30, 30, 30, 40, 40, 40}},
                                         GainCase{"UnlinkedChannelsNeverFollow",
                                                  {255, 255, 255, 255, 255, 255},
                                                  {255, 255, 255, 255, 255, 255},
                                                  {40, 40, 40, 40, 40, 40},
                                                  2,
                                                  50,
                                                  {40, 40, 50, 40, 40, 40}}),
                         [](const testing::TestParamInfo<GainCase>& info)
                         { return std::string(info.param.name); });

TEST_F(MainViewEditTest, AMemberThatHitALimitComesBackUpByTheSameStep)
{
    OpenLive();
    Out(0).SetGain(30);
    Out(1).SetGain(5);
    g_ViewLinkGroup[0] = g_ViewLinkGroup[1] = 2;
    g_ViewLinkMode[0] = g_ViewLinkMode[1] = 1;
    view->RefreshChannelStrip(0);
    view->RefreshChannelStrip(1);
    // -40 dB is 20, a step of -10 from 30, so CH2 would go from 5 to -5 and stops at 0.
    Type(8630, "-40");
    EXPECT_EQ(Out(1).GetGain(), 0);
    // -30 dB is 30, a step of +10. CH2 goes up from the 0 it holds to 10, not to 15, so the
    // clamped loss is not remembered.
    Type(8630, "-30");
    EXPECT_EQ(Out(0).GetGain(), 30);
    EXPECT_EQ(Out(1).GetGain(), 10);
}

// ---- Speaker types --------------------------------------------------------------------------------

TEST_F(MainViewEditTest, ChoosingATypeSendsThePositionsAtOnceThenTheDefaultsOfTheType)
{
    OpenLive();
    MarkFrames();
    // The command queued here answers the type menu that the next click shows; the 21 added to the
    // base command is the speaker code CH1 takes.
    menus.Pick({CKVR6View::ID_SPEAKER_TYPE_EN + 21});
    QTest::mouseClick(At<QWidget>(3400), Qt::LeftButton);
    ASSERT_EQ(menus.shown.size(), 1u);
    const QWidget* button = At<QWidget>(3400);
    // The menu opens at the button's bottom-left corner, in global coordinates.
    EXPECT_EQ(menus.shown[0].position, button->mapToGlobal(QPoint(0, button->height())));
    const auto types = WaitForSystemWrite(145);
    ASSERT_TRUE(types);
    const std::vector<std::uint8_t> expected{0xA2, 0xA2, 0xA2, 0xA3, 0xB3, 0x01, 0x00, 0x04, 0x91, 0x00,
                                             0x00, 0x00, 0x0C, 0x00, 0x15, 0x0C, 0x0F, 0x12, 0x16, 0x17,
                                             0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x2E, 0xAA};
    // The types frame carries 0x15 (21) in CH1's place, followed by the other channels' codes from
    // SetUp: 12, 15, 18, 22, 23 (0x0C 0x0F 0x12 0x16 0x17).
    EXPECT_EQ(EncodeSimFrame(*types), expected) << "CH1 becomes C-FB";
    // The centre mix pattern, inputs 0..7 then 8..11.
    const auto low = WaitForOutputWrite(0, kMixLow);
    // After the types, the new type's routing is written to CH1's two mix slots and its crossover.
    ASSERT_TRUE(low);
    EXPECT_EQ(std::vector<std::uint8_t>(low->payload.begin(), low->payload.begin() + 8),
              (std::vector<std::uint8_t>{50, 50, 0, 0, 0, 50, 50, 50}));
    const auto high = WaitForOutputWrite(0, kMixHigh);
    ASSERT_TRUE(high);
    EXPECT_EQ(std::vector<std::uint8_t>(high->payload.begin(), high->payload.begin() + 4),
              (std::vector<std::uint8_t>{50, 50, 50, 50}));
    // The crossover of a full-range speaker: 20 Hz to 20 kHz.
    ASSERT_TRUE(WaitForOutputWrite(0, kCrossover,
                                   [](const SimFrame& f) {
                                       return PayloadWord(f.payload, 0) == 20 &&
                                              PayloadWord(f.payload, 4) == 20000;
                                   }));
    EXPECT_EQ(At<CBitButton>(3400)->text().toStdString(), "C-FB");
    EXPECT_TRUE(At<QWidget>(2716)->isVisible()) << "the centre full-range position shows";
    EXPECT_FALSE(At<QWidget>(2704)->isVisible());
    // The high-pass field shows the new type's 20 Hz.
    EXPECT_EQ(At<CNumEdit>(5500)->text().toStdString(), "20Hz");
}

TEST_F(MainViewEditTest, EmptyAndSubwooferLoadTheirDefaultsIntoTheModel)
{
    OpenLive();
    g_ViewLinkGroup[2] = g_ViewLinkGroup[3] = 4;
    // Two commands queued for the two clicks below: code 0 first, then code 24.
    menus.Pick({CKVR6View::ID_SPEAKER_TYPE_EN + 0, CKVR6View::ID_SPEAKER_TYPE_EN + 24});
    QTest::mouseClick(At<QWidget>(3401), Qt::LeftButton);
    // Besides choosing a type, clicking CH2's type button makes CH2 the current channel.
    EXPECT_EQ(view->CurrentChannel(), 1) << "the type button selects its channel";
    EXPECT_EQ(Out(1).GetHPFilter()->GetFreqHz(), 20);
    EXPECT_EQ(Out(1).GetLPFilter()->GetFreqHz(), 20000);
    for (int input = 0; input < 12; ++input)
        EXPECT_EQ(Out(1).GetMixLevel(input), 0) << input;
    // Choosing any type clears the view links, including those of channels other than the one
    // being changed.
    EXPECT_EQ(g_ViewLinkGroup[2], 255) << "choosing a type clears the links";

    QTest::mouseClick(At<QWidget>(3401), Qt::LeftButton);
    // Code 24 gives a 150 Hz low-pass and the centre mix pattern across all twelve inputs.
    EXPECT_EQ(Out(1).GetLPFilter()->GetFreqHz(), 150);
    const int centre[12] = {50, 50, 0, 0, 0, 50, 50, 50, 50, 50, 50, 50};
    for (int input = 0; input < 12; ++input)
        EXPECT_EQ(Out(1).GetMixLevel(input), centre[input]) << input;
    EXPECT_TRUE(At<QWidget>(2713)->isVisible());
}

TEST_F(MainViewEditTest, TheChannelTypeDialogRestoresOrEmptiesEveryTypeAndItsRouting)
{
    OpenLive();
    // The low-pass frequencies before the dialog, to show that emptying the types leaves the
    // crossovers as they were.
    const std::array<int, 6> crossovers{Out(0).GetLPFilter()->GetFreqHz(), Out(1).GetLPFilter()->GetFreqHz(),
                                        Out(2).GetLPFilter()->GetFreqHz(), Out(3).GetLPFilter()->GetFreqHz(),
                                        Out(4).GetLPFilter()->GetFreqHz(), Out(5).GetLPFilter()->GetFreqHz()};
    const auto levelsOf = [this](int channel)
    {
        std::vector<int> levels;
        for (int input = 0; input < 12; ++input)
            levels.push_back(Out(channel).GetMixLevel(input));
        return levels;
    };

    // Empty: every type and every input of the routing goes, the crossovers stay.
    MarkFrames();
    // Armed before OnChannelTypeDialog, which runs the dialog modally. The handler clicks the
    // child whose control id is the Empty button.
    WhenModal(
        [](QWidget* modal)
        {
            for (QWidget* child : modal->findChildren<QWidget*>())
                if (ControlId(child) == CSPEKDlg::kEmptyButton)
                    QTest::mouseClick(child, Qt::LeftButton);
        });
    view->OnChannelTypeDialog();
    const auto emptied = WaitForSystemWrite(145);
    ASSERT_TRUE(emptied);
    for (int c = 0; c < 6; ++c)
    {
        SCOPED_TRACE("CH" + std::to_string(c + 1));
        // Payload byte c of the types write is channel c's code, 0 for every channel once emptied.
        EXPECT_EQ(emptied->payload[static_cast<std::size_t>(c)], 0);
        EXPECT_EQ(levelsOf(c), std::vector<int>(12, 0));
        EXPECT_EQ(Out(c).GetLPFilter()->GetFreqHz(), crossovers[static_cast<std::size_t>(c)]);
    }
    // Waits for CH6's low mix write, the routing write of the last channel, before the defaults
    // are applied.
    ASSERT_TRUE(WaitForOutputWrite(5, kMixLow));

    // Defaults: the six default types with the routing each would get from the type menu.
    MarkFrames();
    // Applies the dialog's Defaults choice directly, without opening the dialog.
    view->ApplyChannelTypeChoice(CSPEKDlg::kDefaultButton);
    const auto restored = WaitForSystemWrite(145);
    ASSERT_TRUE(restored);
    const std::vector<std::uint8_t> codes{6, 12, 15, 18, 22, 23};
    EXPECT_EQ(std::vector<std::uint8_t>(restored->payload.begin(), restored->payload.begin() + 6), codes);
    for (int c = 0; c < 6; ++c)
    {
        SCOPED_TRACE("CH" + std::to_string(c + 1));
        const auto row = SpeakerPositions::Row(codes[static_cast<std::size_t>(c)]);
        ASSERT_TRUE(row);
        // Each channel's mix levels equal those of its code's row in the speaker table, the same
        // routing the type menu would give.
        const auto expected = SpeakerPositions::MixLevels(row->mix);
        EXPECT_EQ(levelsOf(c), std::vector<int>(expected.begin(), expected.end()));
    }
    EXPECT_EQ(At<CBitButton>(3400)->text().toStdString(), "FL-FB") << "code 6, front left full range";

    // Cancel changes nothing and sends nothing (once the defaults' frames have all gone).
    Quiet();
    // Quiet first, so the defaults' frames are all gone before the mark and cannot be mistaken for
    // Cancel sending.
    MarkFrames();
    view->ApplyChannelTypeChoice(CSPEKDlg::kCancelButton);
    SettleLink();
    EXPECT_TRUE(Writes().empty());
    // CH1's code is still 6 from the defaults.
    EXPECT_EQ(g_SystemBlock[kSysSpeakerCodes], 6);
}

TEST_F(MainViewEditTest, ThePositionButtonsSelectTheirChannel)
{
    OpenLive();
    // Default positions: CH1 FL-FB (2704), CH2 FR-FB (2705), CH3 RL-FB (2708), CH4 RR-FB (2711),
    // CH5 L-Subwoofer (2712), CH6 R-Subwoofer (2714).
    const std::pair<int, int> buttons[] = {{2711, 3}, {2712, 4}, {2705, 1}, {2714, 5}, {2708, 2}, {2704, 0}};
    // The buttons are clicked in mixed order, so each click's selection can only come from that
    // button.
    for (const auto& [button, channel] : buttons)
    {
        QTest::mouseClick(At<QWidget>(button), Qt::LeftButton);
        EXPECT_EQ(view->CurrentChannel(), channel) << button;
        // The clicked position button stays checked.
        EXPECT_EQ(At<CBtnPng>(button)->GetCheck(), 1) << button;
    }
    // A woofer position of a channel that has FL-Woofer.
    g_SystemBlock[8 + 2] = 3;
    // With CH3 given code 3, position 2704 belongs to two channels.
    view->RefreshAll();
    QTest::mouseClick(At<QWidget>(2704), Qt::LeftButton);
    // Both CH1 and CH3 fit position 2704, and the lower channel wins.
    EXPECT_EQ(view->CurrentChannel(), 0) << "CH1's FL-FB comes first in the search for code 3";
    g_SystemBlock[8] = 0;
    // With CH1's code cleared, the same button selects CH3.
    view->RefreshAll();
    QTest::mouseClick(At<QWidget>(2704), Qt::LeftButton);
    EXPECT_EQ(view->CurrentChannel(), 2);
}

// ---- Type menu greying ----------------------------------------------------------------------------

namespace
{
struct ItemState
{
    bool enabled;
    bool checked;
};

// Walks the menu depth first. Only leaf entries with a command are recorded, keyed by command
// minus first, so the key is the speaker code.
void Collect(const std::vector<MenuEntry>& entries, int first, std::map<int, ItemState>& out)
{
    for (const MenuEntry& e : entries)
    {
        Collect(e.submenu, first, out);
        if (e.submenu.empty() && e.command != 0)
            out[e.command - first] = {e.enabled, e.checked};
    }
}

struct RuleCase
{
    // The test tries each of these codes in turn on CH4 and expects the same greying for all of
    // them.
    std::vector<int> holders; // codes another channel holds
    // The codes greyed in CH1's menu besides the held code itself.
    std::vector<int> greyed;
};

class TypeMenuRuleTest : public MainViewEditTest, public testing::WithParamInterface<RuleCase>
{
};
} // namespace

TEST_P(TypeMenuRuleTest, AnotherChannelsCodeGreysWhatCannotCoexist)
{
    OpenLive();
    for (int code : GetParam().holders)
    {
        SCOPED_TRACE("code " + std::to_string(code));
        // Zeroes bytes 8 to 19 before each code, so only CH4's code is set when CH1's menu is
        // built.
        std::fill(g_SystemBlock + 8, g_SystemBlock + 20, 0);
        g_SystemBlock[8 + 3] = static_cast<std::uint8_t>(code); // CH4 holds it; CH1's menu is looked at
        std::map<int, ItemState> items;
        Collect(view->ChannelTypeMenu(0), CKVR6View::ID_SPEAKER_TYPE_EN, items);
        // 25 leaf items, codes 0 to 24, each reachable by exactly one command.
        ASSERT_EQ(items.size(), 25u);
        for (int c = 0; c < 25; ++c)
        {
            // The held code is always greyed as well as the listed codes; every other item must be
            // enabled.
            const bool greyed = c == code || std::find(GetParam().greyed.begin(), GetParam().greyed.end(),
                                                       c) != GetParam().greyed.end();
            EXPECT_EQ(items[c].enabled, !greyed) << "item " << c;
            // Only the held code is checked.
            EXPECT_EQ(items[c].checked, c == code) << "item " << c;
        }
    }
}

// For example, with code 1 or code 7 held by CH4, CH1's menu greys 1 or 7 itself plus 4, 6, 10 and
// 12, while codes 2, 3, 5, 8, 9, 11 and 0 stay enabled.
INSTANTIATE_TEST_SUITE_P(
    Rules, TypeMenuRuleTest,
    testing::Values(RuleCase{{1, 7}, {4, 6, 10, 12}}, RuleCase{{2, 8}, {4, 5, 6, 10, 11, 12}},
                    RuleCase{{3, 9}, {5, 6, 11, 12}}, RuleCase{{4, 10}, {1, 2, 5, 6, 7, 8, 11, 12}},
                    RuleCase{{5, 11}, {2, 3, 4, 6, 8, 9, 10, 12}},
                    RuleCase{{6, 12}, {1, 2, 3, 4, 5, 7, 8, 9, 10, 11}}, RuleCase{{13, 14, 16, 17}, {15, 18}},
                    RuleCase{{15, 18}, {13, 14, 16, 17}}, RuleCase{{19, 20}, {21}}, RuleCase{{21}, {19, 20}},
                    RuleCase{{22, 23}, {24}}, RuleCase{{24}, {22, 23}}),
    [](const testing::TestParamInfo<RuleCase>& info)
    { return "Holder" + std::to_string(info.param.holders.front()); });

TEST_F(MainViewEditTest, WithCh1FullRangeLeftCh2HasOnlyFullRangeRightAmongTheFrontTypes)
{
    OpenLive();
    std::fill(g_SystemBlock + 8, g_SystemBlock + 20, 0);
    g_SystemBlock[8] = 6;      // CH1 FL-FB
    g_SystemBlock[8 + 2] = 15; // CH3 RL-FB, not a front type
    std::map<int, ItemState> items;
    Collect(view->ChannelTypeMenu(1), CKVR6View::ID_SPEAKER_TYPE_EN, items);
    // Among front codes 1 to 12, CH2's menu leaves only 12 enabled once CH1 holds 6; CH3's code 15
    // adds no front greying.
    for (int c = 1; c <= 12; ++c)
        EXPECT_EQ(items[c].enabled, c == 12) << "front item " << c;
    EXPECT_TRUE(items[6].checked) << "FL-FB is taken";
    EXPECT_TRUE(items[0].enabled) << "Empty is never greyed";
    // A channel's own code is greyed and checked in its own menu as well.
    items.clear();
    Collect(view->ChannelTypeMenu(0), CKVR6View::ID_SPEAKER_TYPE_EN, items);
    // In CH1's own menu its code 6 is greyed and checked, while code 1 stays enabled.
    EXPECT_FALSE(items[6].enabled);
    EXPECT_TRUE(items[6].checked);
    EXPECT_TRUE(items[1].enabled) << "a channel's own code greys nothing else in its menu";
}

TEST_F(MainViewEditTest, TheChineseTypeMenuHasTheEnglishStructureInTheNamesWords)
{
    OpenLive();
    const auto texts = [](const std::vector<MenuEntry>& entries)
    {
        QStringList list;
        for (const MenuEntry& e : entries)
            list << e.text;
        return list;
    };
    std::vector<MenuEntry> english = view->ChannelTypeMenu(0);
    EXPECT_EQ(texts(english), (QStringList{"Empty", "Front", "Rear", "Center", "Subwoofer"}));
    EXPECT_EQ(texts(english[1].submenu), (QStringList{"Left", "Right"}));
    EXPECT_EQ(texts(english[1].submenu[0].submenu),
              (QStringList{"Tweeter", "Midrange", "Woofer", "Midrange Tweeter", "Midrange Woofer", "Full"}));
    EXPECT_EQ(texts(english[2].submenu[1].submenu), (QStringList{"Tweeter", "Woofer", "Full"}));
    EXPECT_EQ(texts(english[4].submenu), (QStringList{"L-Subwoofer", "R-Subwoofer", "Subwoofer"}));
    // Commands are the base plus the speaker code: Rear > Right > Woofer is code 17.
    EXPECT_EQ(english[2].submenu[1].submenu[1].command, CKVR6View::ID_SPEAKER_TYPE_EN + 17);

    // After this switch, the same menu comes back with Chinese texts and the same structure.
    view->OnLanguageMenu();
    std::vector<MenuEntry> chinese = view->ChannelTypeMenu(0);
    EXPECT_EQ(texts(chinese), (QStringList{"空", "前", "后", "中置", "超低"}));
    EXPECT_EQ(texts(chinese[1].submenu), (QStringList{"左", "右"}));
    EXPECT_EQ(texts(chinese[1].submenu[1].submenu),
              (QStringList{"高频", "中频", "低频", "中高频", "中低频", "全频"}));
    EXPECT_EQ(texts(chinese[2].submenu[0].submenu), (QStringList{"高频", "中低频", "全频"}));
    EXPECT_EQ(texts(chinese[3].submenu), (QStringList{"高频", "中低频", "全频"}));
    EXPECT_EQ(texts(chinese[4].submenu), (QStringList{"左超低", "右超低", "超低"}));
    // Chinese commands use their own base with the same code offsets: Subwoofer is ZH + 24.
    EXPECT_EQ(chinese[4].submenu[2].command, CKVR6View::ID_SPEAKER_TYPE_ZH + 24);
    // A Chinese command chooses the type of its code.
    menus.Pick({CKVR6View::ID_SPEAKER_TYPE_ZH + 19});
    // The queued Chinese command 19 sets CH1's code to 19, and its button shows the Chinese name.
    QTest::mouseClick(At<QWidget>(3400), Qt::LeftButton);
    EXPECT_EQ(g_SystemBlock[8], 19);
    EXPECT_EQ(At<CBitButton>(3400)->text(), QStringLiteral("中置高频"));
}

// ---- Position delays ------------------------------------------------------------------------------

TEST_F(MainViewEditTest, ADelayTypedBesideAPositionSetsItsChannelAndSelectsIt)
{
    OpenLive();
    g_SystemBlock[8 + 3] = 5; // CH4 FL-M&WF shares the woofer's position 2704 with CH1's FL-FB
    // CH1 is emptied so that the delay field beside position 2704 belongs to CH4 alone.
    g_SystemBlock[8] = 0;
    view->RefreshAll();
    MarkFrames();
    // Delays are stored at 48 per millisecond: 2.5 ms is 120, just as 10 ms is 480 and 20 ms is
    // 960 elsewhere in these tests.
    Type(2582, "2.5");
    const auto written =
        WaitForOutputWrite(3, kBasic, [](const SimFrame& f) { return PayloadWord(f.payload, 4) == 120; });
    ASSERT_TRUE(written);
    EXPECT_EQ(Out(3).GetDelay(), 120);
    EXPECT_EQ(view->CurrentChannel(), 3);
    EXPECT_EQ(At<CNumEdit>(2582)->text().toStdString(), "2.500");
    // Only CH4's frames are sent, so no other channel's delay changes.
    for (const SimFrame& f : Writes())
        EXPECT_EQ(f.channel, 3) << "a linked channel's delay stays";

    // The same delay again: nothing is sent, the channel is still made current.
    QTest::mouseClick(At<QWidget>(6703), Qt::LeftButton);
    SettleLink();
    MarkFrames();
    Type(2582, "2.5");
    SettleLink();
    EXPECT_TRUE(Writes().empty());
    // Typing the same delay again sends nothing, yet it still makes CH4 the current channel.
    EXPECT_EQ(view->CurrentChannel(), 3);
}

TEST_F(MainViewEditTest, TheDelayWindowFollowsADelayTypedOnTheView)
{
    OpenLive();
    QTest::mouseClick(At<QWidget>(7146), Qt::LeftButton);
    // The delay window is created by the click and exists before the test waits for it to become
    // active.
    ASSERT_NE(view->DelayWindow(), nullptr);
    // The opened window takes the activation when the window system gets to it; typing on the
    // view before then would lose the view's focus to it in the middle of the edit.
    ASSERT_TRUE(QTest::qWaitForWindowActive(view->DelayWindow()));
    Type(2585, "10");
    // CH2's 10 ms is stored as 480, and the view's delay format turns it back into "10.000MS".
    EXPECT_EQ(Out(1).GetDelay(), 480);
    EXPECT_EQ(CViewServices::FormatDelay(Out(1).GetDelay()).toStdString(), "10.000MS");
}

// ---- Crossovers -----------------------------------------------------------------------------------

TEST_F(MainViewEditTest, CrossoverFrequenciesKeepTheirOrderAndEachListWritesItsByte)
{
    OpenLive();
    Out(0).GetHPFilter()->SetFrequency(200, 1);
    Out(0).GetLPFilter()->SetFrequency(2500, 1);
    // The crossover fields are refreshed so the typing below starts from 200 Hz and 2500 Hz.
    view->RefreshCrossoverControls();
    SettleLink();

    Type(5500, "3000");
    // 3000 Hz is above the 2500 Hz low-pass, so the high-pass stops at 2500 and the field shows
    // where it stopped.
    EXPECT_EQ(Out(0).GetHPFilter()->GetFreqHz(), 2500) << "the high-pass stops at the low-pass";
    EXPECT_EQ(At<CNumEdit>(5500)->text().toStdString(), "2500Hz");
    Type(5500, "200");
    Type(5502, "100");
    // The high-pass is set back to 200 first; a low-pass of 100 would fall below it, so it stops
    // at 200.
    EXPECT_EQ(Out(0).GetLPFilter()->GetFreqHz(), 200) << "the low-pass stops at the high-pass";
    EXPECT_EQ(At<CNumEdit>(5502)->text().toStdString(), "200Hz");
    MarkFrames();
    // 5000 Hz is within range, so the low-pass word at payload offset 4 carries it unchanged.
    Type(5502, "5000");
    ASSERT_TRUE(WaitForOutputWrite(0, kCrossover,
                                   [](const SimFrame& f) { return PayloadWord(f.payload, 4) == 5000; }));

    struct ListCase
    {
        int list;
        int steps;
        std::size_t byte;
        int value;
    };
    // Each list, the notches from item 0, the crossover byte it writes and the value it ends on:
    // for example, two notches on the high-pass slope list give 2 in byte 3.
    const ListCase lists[] = {{5510, 1, 2, 1}, {5511, 2, 3, 2}, {5512, 2, 6, 2}, {5513, 1, 7, 1}};
    for (const ListCase& l : lists)
    {
        SCOPED_TRACE("list " + std::to_string(l.list));
        // Both the button and the model are set to item 0 first, so the notches count from the
        // same start each time.
        At<CComBoxBtn>(l.list)->SetCurSel(0);
        view->OnListSelect(l.list + 4, 0);
        SettleLink();
        MarkFrames();
        Wheel(At<QWidget>(l.list), l.steps);
        const auto written = WaitForOutputWrite(
            0, kCrossover, [&](const SimFrame& f) { return f.payload[l.byte] == l.value; });
        ASSERT_TRUE(written);
        EXPECT_EQ(At<CComBoxBtn>(l.list)->GetCurSel(), l.value);
    }
    // The four picks leave the high-pass at family 1 and slope 2, and the low-pass at family 2 and
    // slope 1.
    EXPECT_EQ(Out(0).GetHPFilter()->GetFamily(), 1);
    EXPECT_EQ(Out(0).GetHPFilter()->GetSlope(), 2);
    EXPECT_EQ(Out(0).GetLPFilter()->GetFamily(), 2);
    EXPECT_EQ(Out(0).GetLPFilter()->GetSlope(), 1);
}

struct ShiftCase
{
    const char* name;
    int mode; // CH2's view link mode
    int ch1Hp, ch2Hp, ch2Lp;
    // CH1's new high-pass and CH2's expected high-pass afterwards.
    int typedHp;
    int ch2HpAfter;
};

class CrossoverShiftTest : public MainViewEditTest, public testing::WithParamInterface<ShiftCase>
{
};

TEST_P(CrossoverShiftTest, LinkedChannelsMoveByTheSameHertzWithinTheirLimits)
{
    const ShiftCase& s = GetParam();
    OpenLive();
    Out(0).GetHPFilter()->SetFrequency(s.ch1Hp, 1);
    Out(1).GetHPFilter()->SetFrequency(s.ch2Hp, 1);
    Out(1).GetLPFilter()->SetFrequency(s.ch2Lp, 1);
    // CH1's low-pass at 20000 keeps CH1's own typed high-pass from being clamped.
    Out(0).GetLPFilter()->SetFrequency(20000, 1);
    view->RefreshCrossoverControls();
    g_ViewLinkGroup[0] = g_ViewLinkGroup[1] = 1;
    g_ViewLinkMode[0] = 0;
    g_ViewLinkMode[1] = static_cast<std::uint8_t>(s.mode);
    Type(5500, QString::number(s.typedHp));
    EXPECT_EQ(Out(0).GetHPFilter()->GetFreqHz(), s.typedHp);
    EXPECT_EQ(Out(1).GetHPFilter()->GetFreqHz(), s.ch2HpAfter);
}

// CH1 moves 80 -> 120 (+40), so CH2 moves 100 -> 140, or stops at its 130 low-pass. 100 -> 60
// would take 30 to -10, which stops at 20 Hz, and +500 would take 19900 to 20400, which stops at
// 20000. In modes 1 and 2, CH2 keeps 100.
INSTANTIATE_TEST_SUITE_P(Shifts, CrossoverShiftTest,
                         testing::Values(ShiftCase{"ByTheDifference", 0, 80, 100, 20000, 120, 140},
                                         ShiftCase{"StoppedByItsLowPass", 0, 80, 100, 130, 120, 130},
                                         ShiftCase{"NotBelow20Hz", 0, 100, 30, 20000, 60, 20},
                                         ShiftCase{"NotAbove20kHz", 0, 1000, 19900, 20000, 1500, 20000},
                                         ShiftCase{"LevelLinkDoesNotFollow", 1, 80, 100, 20000, 120, 100},
                                         ShiftCase{"LinkOnlyDoesNotFollow", 2, 80, 100, 20000, 120, 100}),
                         [](const testing::TestParamInfo<ShiftCase>& info)
                         { return std::string(info.param.name); });

TEST_F(MainViewEditTest, ALinkedLowPassStopsAtItsHighPassAndFamiliesFollowTheGroup)
{
    OpenLive();
    Out(0).GetHPFilter()->SetFrequency(100, 1);
    Out(0).GetLPFilter()->SetFrequency(5000, 1);
    Out(1).GetHPFilter()->SetFrequency(1000, 1);
    Out(1).GetLPFilter()->SetFrequency(3000, 1);
    view->RefreshCrossoverControls();
    g_ViewLinkGroup[0] = g_ViewLinkGroup[1] = 5;
    g_ViewLinkMode[0] = g_ViewLinkMode[1] = 0;
    // CH1's low-pass goes 5000 -> 2000 (-3000); CH2's 3000 would become 0 and stops at its 1000
    // high-pass.
    Type(5502, "2000");
    EXPECT_EQ(Out(1).GetLPFilter()->GetFreqHz(), 1000);
    // One notch on the low-pass family list gives the linked CH2 the same family as CH1.
    Wheel(At<QWidget>(5512), 1);
    EXPECT_EQ(Out(1).GetLPFilter()->GetFamily(), Out(0).GetLPFilter()->GetFamily());
    // Model link groups alone do not carry crossover edits.
    g_ViewLinkGroup[1] = 255;
    // The model's groups are joined while CH2 has no view link; only view links carry crossover
    // edits.
    g_LinkGroups[1] = g_LinkGroups[0];
    const int before = Out(1).GetHPFilter()->GetFreqHz();
    Type(5500, "300");
    EXPECT_EQ(Out(1).GetHPFilter()->GetFreqHz(), before);
    // Restores the model's groups, so the joined group does not reach later tests.
    document->GetData().ResetLinkGroups();
}

struct FilterCopyCase
{
    const char* name;
    int list; // the list button of the crossover block
    bool highPass;
    bool family; // the family list, else the slope list
    int current; // CH1's value, picked again from its list
    int linked;  // CH2's own value before

    // Selects the filter the case is about, from whichever output is passed.
    CFilter& Filter(CKTV_OutData& out) const { return highPass ? *out.GetHPFilter() : *out.GetLPFilter(); }
    int Value(CKTV_OutData& out) const { return family ? Filter(out).GetFamily() : Filter(out).GetSlope(); }
    void Set(CKTV_OutData& out, int value) const
    {
        if (family)
            Filter(out).SetFamily(value, 1);
        else
            Filter(out).SetSlope(value, 1);
    }
    // Its byte in the crossover slot: high-pass frequency, family, slope, then the low-pass's.
    std::size_t Byte() const { return (highPass ? 0 : 4) + (family ? 2 : 3); }
};

class CrossoverListCopyTest : public MainViewEditTest, public testing::WithParamInterface<FilterCopyCase>
{
};

// A pick on CH1's list brings the view-linked CH2 in line even when CH1 has the value already.
TEST_P(CrossoverListCopyTest, APickOfTheCurrentValueStillReachesTheLinkedChannel)
{
    const FilterCopyCase& c = GetParam();
    OpenLive();
    c.Set(Out(0), c.current);
    c.Set(Out(1), c.linked);
    view->RefreshCrossoverControls();
    Quiet();
    g_ViewLinkGroup[0] = g_ViewLinkGroup[1] = 3;
    // Both channels are in group 3 in the mode that carries crossover edits, so CH1's pick must
    // reach CH2.
    g_ViewLinkMode[0] = g_ViewLinkMode[1] = kLinkCrossoverAndEq;
    MarkFrames();

    // As the list's popup reports a pick to its button.
    ASSERT_TRUE(PostUserMessage(QPointer<QObject>(At<QWidget>(c.list)), UM_LIST_SELECT,
                                static_cast<WParam>(c.current), 0));

    const auto written = WaitForOutputWrite(
        1, kCrossover, [&](const SimFrame& f) { return f.payload[c.Byte()] == c.current; });
    // The pick repeats CH1's current value, so CH1 itself changes nothing, yet CH2's own differing
    // value must still be overwritten.
    ASSERT_TRUE(written) << "CH2 never received CH1's value";
    EXPECT_EQ(c.Value(Out(1)), c.current);
    EXPECT_EQ(c.Value(Out(0)), c.current);
    EXPECT_EQ(At<CComBoxBtn>(c.list)->GetCurSel(), c.current);
}

INSTANTIATE_TEST_SUITE_P(Lists, CrossoverListCopyTest,
                         testing::Values(FilterCopyCase{"HighPassFamily", 5510, true, true, 1, 2},
                                         FilterCopyCase{"HighPassSlope", 5511, true, false, 4, 6},
                                         FilterCopyCase{"LowPassFamily", 5512, false, true, 2, 0},
                                         FilterCopyCase{"LowPassSlope", 5513, false, false, 1, 5}),
                         [](const testing::TestParamInfo<FilterCopyCase>& info)
                         { return std::string(info.param.name); });

// ---- Equaliser reset ------------------------------------------------------------------------------

TEST_F(MainViewEditTest, TheResetAsksFirstAndMutesTheGroupAroundTheBlock)
{
    OpenLive();
    // A non-default band 5, so the reset has something to undo.
    Out(0).GetBand(5)->SetGainStep(300);
    Out(0).GetBand(5)->SetFrequency(777, 1);
    Quiet();

    // The stub answers the first box with Cancel, which must leave the band as it is and send
    // nothing.
    boxes.Answer({MessageBoxPort::IdCancel});
    MarkFrames();
    QTest::mouseClick(At<QWidget>(2331), Qt::LeftButton);
    ASSERT_EQ(boxes.Texts(), std::vector<QString>{QStringLiteral("Whether the reset all EQ?")});
    SettleLink();
    for (const SimFrame& f : Writes())
        ADD_FAILURE() << "sent type " << int(f.type) << " channel " << int(f.channel) << " code "
                      << int(f.code);
    EXPECT_EQ(Out(0).GetBand(5)->GetFreqHz(), 777);

    MarkFrames();
    // With no Cancel queued this time, the reset goes ahead and band 5 returns to its ISO
    // frequency.
    QTest::mouseClick(At<QWidget>(2331), Qt::LeftButton);
    EXPECT_EQ(Out(0).GetBand(5)->GetFreqHz(), g_IsoBands[5]);
    // Waits for the basic write whose first byte is 1, the last frame of the reset.
    ASSERT_TRUE(WaitForFrame(
        [](const SimFrame& f)
        { return f.kind == kWrite && f.code == kBasic && f.channel == 0 && f.payload[0] == 1; }));
    SettleLink();
    std::vector<std::string> kinds;
    for (const SimFrame& f : Writes())
    {
        // Payloads of 296 bytes or more are whole channel blocks; a basic write is labelled by its
        // first byte.
        if (f.payload.size() >= 296)
            kinds.push_back("block CH" + std::to_string(f.channel + 1));
        else if (f.code == kBasic)
            kinds.push_back(std::string(f.payload[0] == 0 ? "mute" : "restore") + " CH" +
                            std::to_string(f.channel + 1));
        else
            kinds.push_back("other");
    }
    // CH1 alone: its basic write with byte 0, then its block, then the basic write with byte 1.
    EXPECT_EQ(kinds, (std::vector<std::string>{"mute CH1", "block CH1", "restore CH1"}));

    // In Chinese the question is Chinese.
    view->OnLanguageMenu();
    boxes.Answer({MessageBoxPort::IdCancel});
    QTest::mouseClick(At<QWidget>(2331), Qt::LeftButton);
    // After the language switch, the same click asks the question in Chinese.
    EXPECT_EQ(boxes.Texts().back(), QStringLiteral("是否恢复所有EQ的初始值"));
}

TEST_F(MainViewEditTest, AGroupResetWithTwoModelMembersQueuesMutesBlocksAndRestoresInThatOrder)
{
    OpenLive();
    // Gives CH2 CH1's model group, so the group reset covers two channels.
    g_LinkGroups[1] = g_LinkGroups[0];
    MarkFrames();
    view->ResetGroupEq();
    ASSERT_TRUE(WaitForFrame(
        [](const SimFrame& f)
        { return f.kind == kWrite && f.code == kBasic && f.channel == 1 && f.payload[0] == 1; }));
    SettleLink();
    std::vector<std::string> kinds;
    for (const SimFrame& f : Writes())
        kinds.push_back((f.payload.size() >= 296 ? "block"
                         : f.payload[0] == 0     ? "mute"
                                                 : "restore") +
                        std::string(" CH") + std::to_string(f.channel + 1));
    // All the byte-0 basic writes come first, then all the blocks, then all the byte-1 basic
    // writes, each set in channel order.
    EXPECT_EQ(kinds, (std::vector<std::string>{"mute CH1", "mute CH2", "block CH1", "block CH2",
                                               "restore CH1", "restore CH2"}));
    // Restores the model's groups for the following tests.
    document->GetData().ResetLinkGroups();
}

TEST_F(MainViewEditTest, WithoutADeviceTheResetWorksOnTheModelOnly)
{
    amp.Unplug();
    // Opens without the live link, so the reset can only act on the model.
    Open();
    Out(0).GetBand(3)->SetGainStep(250);
    Out(0).GetBand(3)->SetFrequency(345, 1);
    QTest::mouseClick(At<QWidget>(2331), Qt::LeftButton);
    EXPECT_EQ(Out(0).GetBand(3)->GetFreqHz(), g_IsoBands[3]);
    // The amplifier received no frame at all.
    EXPECT_EQ(amp.ReceivedFrameCount(), 0u);
}

// ---- Channel links --------------------------------------------------------------------------------

TEST_F(MainViewEditTest, TheLinkButtonTogglesItsPopupUnderItself)
{
    OpenLive();
    QTest::mouseClick(At<QWidget>(1952), Qt::LeftButton);
    ChLinkDialog* popup = view->LinkPopup();
    ASSERT_NE(popup, nullptr);
    const QWidget* button = At<QWidget>(1952);
    // The popup opens at the link button's bottom-left corner and takes exactly the size the popup
    // reports.
    EXPECT_EQ(popup->geometry().topLeft(), button->mapToGlobal(QPoint(0, button->height())));
    EXPECT_EQ(popup->size(), QSize(popup->GetWidth(), popup->GetHeight()));
    QTest::mouseClick(At<QWidget>(1952), Qt::LeftButton);
    // A second click on the same button closes the popup.
    EXPECT_EQ(view->LinkPopup(), nullptr);
    QTest::mouseClick(At<QWidget>(1952), Qt::LeftButton);
    QTest::mouseClick(At<QWidget>(1954), Qt::LeftButton);
    ASSERT_NE(view->LinkPopup(), nullptr);
    // With the popup open, another channel's link button moves it to that channel rather than
    // closing it.
    EXPECT_EQ(view->PopupChannel(), 2) << "another channel's button moves the popup";
}

TEST_F(MainViewEditTest, EveryPopupChoiceReachesTheLinks)
{
    OpenLive();
    const auto choose = [this](int channel, int buttonId)
    {
        QTest::mouseClick(At<QWidget>(1952 + channel), Qt::LeftButton);
        ASSERT_NE(view->LinkPopup(), nullptr);
        QTest::mouseClick(view->LinkPopup()->Button(buttonId), Qt::LeftButton);
        ASSERT_TRUE(PumpUntil([this] { return view->LinkPopup() == nullptr; }));
    };
    // Joining empty groups 1..6 shows no dialog.
    for (int g = 1; g <= 6; ++g)
    {
        // Buttons 1980 to 1985 join groups 1 to 6; each channel joins an empty group, so no
        // confirmation dialog opens.
        choose(g - 1, 1979 + g);
        EXPECT_EQ(g_ViewLinkGroup[g - 1], g);
        // A group with one member has no mode.
        EXPECT_EQ(g_ViewLinkMode[g - 1], 255);
        // Group g's bitmap id is 924 + 2 * g: 926 for group 1, up to 936 for group 6.
        EXPECT_EQ(At<CXPButton>(1952 + g - 1)->ChosenBitmapId(), 924 + 2 * g);
    }
    // Button 1977 unlinks only the popup's channel.
    choose(3, 1977); // unlink CH4
    EXPECT_EQ(g_ViewLinkGroup[3], 255);
    EXPECT_EQ(g_ViewLinkGroup[2], 3) << "the others keep theirs";
    EXPECT_EQ(At<CXPButton>(1955)->ChosenBitmapId(), 937);
    const std::int32_t groupsBefore[6] = {g_LinkGroups[0], g_LinkGroups[1], g_LinkGroups[2],
                                          g_LinkGroups[3], g_LinkGroups[4], g_LinkGroups[5]};
    // Button 1978 clears every view link, while the model's link groups stay as they were.
    choose(0, 1978); // clear all
    for (int c = 0; c < 6; ++c)
    {
        EXPECT_EQ(g_ViewLinkGroup[c], 255);
        EXPECT_EQ(g_ViewLinkMode[c], 255);
        EXPECT_EQ(g_LinkGroups[c], groupsBefore[c]) << "the model's groups stay";
    }
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(MainViewEditTest, JoiningAGroupOfOneAsksAndCopiesTheReferencesEqualiser)
{
    OpenLive();
    Out(1).GetHPFilter()->SetFrequency(150, 1);
    Out(1).GetBand(7)->SetGainStep(320);
    g_ViewLinkGroup[1] = 3; // CH2 alone in group 3
    g_ViewLinkMode[1] = 255;
    // CH2 is alone in group 3, so CH5 joining makes a pair, and joining a group of one shows the
    // dialog.
    SettleLink();

    // Cancelled: nothing changes.
    WhenModal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
    // CH5's link button and the popup's group 3 button; the rejected dialog leaves CH5 unlinked.
    QTest::mouseClick(At<QWidget>(1956), Qt::LeftButton);
    QTest::mouseClick(view->LinkPopup()->Button(1982), Qt::LeftButton);
    ASSERT_TRUE(PumpUntil([this] { return view->LinkPopup() == nullptr; }));
    EXPECT_EQ(g_ViewLinkGroup[4], 255);

    // Confirmed with the option shown, "Copy crossover and EQ".
    CCH_Link_Dlg seen;
    WhenModal(
        [&seen](QWidget* modal)
        {
            auto* dialog = static_cast<CCH_Link_Dlg*>(modal);
            // The dialog's fields are copied out inside its loop, because the dialog is gone once
            // accept returns.
            seen.m_nRefChannel = dialog->m_nRefChannel;
            seen.m_bChoices = dialog->m_bChoices;
            seen.m_nChannel = dialog->m_nChannel;
            seen.m_strOption = dialog->m_strOption;
            seen.m_strCopyNote = dialog->m_strCopyNote;
            seen.m_strLevelNote = dialog->m_strLevelNote;
            dialog->accept();
        });
    MarkFrames();
    QTest::mouseClick(At<QWidget>(1956), Qt::LeftButton);
    QTest::mouseClick(view->LinkPopup()->Button(1982), Qt::LeftButton);
    ASSERT_TRUE(PumpUntil([this] { return view->LinkPopup() == nullptr; }));
    // Of the two channels, CH2 has the lower number and becomes the reference.
    EXPECT_EQ(seen.m_nRefChannel, 1) << "CH2, the lower channel, is proposed";
    EXPECT_EQ(seen.m_bChoices, 1);
    EXPECT_EQ(seen.m_nChannel, 4);
    EXPECT_EQ(seen.m_strOption[0].toStdString(), "Copy crossover and EQ");
    EXPECT_EQ(seen.m_strOption[1].toStdString(), "Link output level");
    EXPECT_EQ(seen.m_strOption[2].toStdString(), "Link only - Keep the current settings of two channels");
    EXPECT_EQ(seen.m_strOption[3].toStdString(), "HP / LP frequency, type, slope, polarity, all 31 EQ bands");
    EXPECT_EQ(seen.m_strCopyNote.toStdString(),
              "Reference CH2: CH5  The crossover and EQ settings will be overwritten!");
    EXPECT_EQ(seen.m_strLevelNote.toStdString(),
              "CH5 joins the group CH2, Link output level. Nothing is copied");
    // Accepting with the first option, copy, puts CH5 into group 3 and sets mode 0 on both
    // members.
    EXPECT_EQ(g_ViewLinkGroup[4], 3);
    EXPECT_EQ(g_ViewLinkMode[4], 0);
    EXPECT_EQ(g_ViewLinkMode[1], 0);
    EXPECT_EQ(Out(4).GetHPFilter()->GetFreqHz(), 150);
    // CH5 takes CH2's high-pass and band 7.
    EXPECT_EQ(Out(4).GetBand(7)->GetGainCode(), Out(1).GetBand(7)->GetGainCode());
    // CH5's band 6 still differs from CH2's band 7, so the match above is not just every band
    // holding one value.
    EXPECT_NE(Out(4).GetBand(6)->GetGainCode(), Out(1).GetBand(7)->GetGainCode());
    const auto block = WaitForFrame(
        [](const SimFrame& f) { return f.kind == kWrite && f.channel == 4 && f.payload.size() >= 296; });
    ASSERT_TRUE(block) << "CH5's whole block is sent";
    // The copy is sent as CH5's whole block; the word at offset 256 is the copied 150 Hz
    // high-pass.
    EXPECT_EQ(PayloadWord(block->payload, 256), 150) << "with the copied high-pass";
}

TEST_F(MainViewEditTest, LinkOutputLevelCopiesNothingAndGainsFollowAfterwards)
{
    OpenLive();
    g_ViewLinkGroup[1] = 3;
    g_ViewLinkMode[1] = 255;
    Out(3).GetHPFilter()->SetFrequency(444, 1);
    WhenModal(
        [](QWidget* modal)
        {
            auto* dialog = static_cast<CCH_Link_Dlg*>(modal);
            // Chooses the second option, link output level, by control id before accepting.
            for (CBitButton* b : dialog->findChildren<CBitButton*>())
                if (ControlId(b) == CCH_Link_Dlg::kOptionIds[1])
                    QTest::mouseClick(b, Qt::LeftButton);
            dialog->accept();
        });
    view->ShowLinkPopup(3);
    // ShowLinkPopup(3) puts the popup on CH4; choosing group 3 makes CH4 the pair's second member.
    view->OnLinkGroupSelected(3);
    EXPECT_EQ(g_ViewLinkMode[3], 1);
    EXPECT_EQ(g_ViewLinkMode[1], 1);
    EXPECT_EQ(Out(3).GetHPFilter()->GetFreqHz(), 444) << "nothing is copied";
    const int before = Out(3).GetGain();
    // CH2's gain minus 60 is its dB; typing 3 dB less moves CH4 down by the same 3 steps.
    Type(8631, QString::number(Out(1).GetGain() - 60 - 3));
    EXPECT_EQ(Out(3).GetGain(), before - 3);
}

TEST_F(MainViewEditTest, AThirdMemberIsOfferedNoModeAndTakesTheGroupsMode)
{
    OpenLive();
    // CH1 and CH2 already form group 2 in mode 0, so a third member is offered no choice of mode.
    g_ViewLinkGroup[0] = g_ViewLinkGroup[1] = 2;
    g_ViewLinkMode[0] = g_ViewLinkMode[1] = 0;
    Out(0).GetLPFilter()->SetFrequency(1234, 1);
    CCH_Link_Dlg seen;
    WhenModal(
        [&seen](QWidget* modal)
        {
            auto* dialog = static_cast<CCH_Link_Dlg*>(modal);
            seen.m_bChoices = dialog->m_bChoices;
            seen.m_nGroupMode = dialog->m_nGroupMode;
            seen.m_strCopyNote = dialog->m_strCopyNote;
            dialog->accept();
        });
    view->ShowLinkPopup(3);
    view->OnLinkGroupSelected(2);
    EXPECT_EQ(seen.m_bChoices, 0);
    EXPECT_EQ(seen.m_nGroupMode, 0);
    EXPECT_EQ(seen.m_strCopyNote.toStdString(),
              "Reference CH1: CH2, CH4  The crossover and EQ settings will be overwritten!");
    EXPECT_EQ(g_ViewLinkGroup[3], 2);
    EXPECT_EQ(g_ViewLinkMode[3], 0);
    EXPECT_EQ(Out(3).GetLPFilter()->GetFreqHz(), 1234);
    // CH2 receives the reference CH1's 1234 Hz low-pass as well, not only the joining CH4.
    EXPECT_EQ(Out(1).GetLPFilter()->GetFreqHz(), 1234) << "every member but the reference receives it";
}

TEST_F(MainViewEditTest, TheConfirmationTextsAreChineseInChinese)
{
    OpenLive();
    view->OnLanguageMenu();
    g_ViewLinkGroup[0] = 1;
    g_ViewLinkMode[0] = 255;
    CCH_Link_Dlg seen;
    WhenModal(
        [&seen](QWidget* modal)
        {
            auto* dialog = static_cast<CCH_Link_Dlg*>(modal);
            seen.m_strOption = dialog->m_strOption;
            seen.m_strCopyNote = dialog->m_strCopyNote;
            seen.m_strLevelNote = dialog->m_strLevelNote;
            dialog->reject();
        });
    view->ShowLinkPopup(2);
    // CH3 joins CH1's group of one in Chinese; the dialog is rejected after its texts are copied.
    view->OnLinkGroupSelected(1);
    EXPECT_EQ(seen.m_strOption[0], QStringLiteral("复制分频器和均衡器"));
    EXPECT_EQ(seen.m_strOption[1], QStringLiteral("复制输出音量"));
    EXPECT_EQ(seen.m_strOption[2], QStringLiteral("仅链接-保留两个通道的当前设置"));
    EXPECT_EQ(seen.m_strCopyNote, QStringLiteral("参考 CH1: CH3  通道的分频器和均衡器设置将被覆盖！"));
    EXPECT_EQ(seen.m_strLevelNote, QStringLiteral("CH3 加入群组 CH1, 联调输出电平,没有任何内容被复制"));
    EXPECT_EQ(g_ViewLinkGroup[2], 255) << "cancelled";
}

TEST_F(MainViewEditTest, ARefreshDropsTheViewLinksAndTheLanguageSwitchKeepsThem)
{
    OpenLive();
    g_ViewLinkGroup[0] = g_ViewLinkGroup[1] = 4;
    // The buttons show group 4 before the switch, so the checks below compare the button after
    // each action.
    view->UpdateLinkButtons();
    view->OnLanguageMenu();
    EXPECT_EQ(g_ViewLinkGroup[0], 4);
    EXPECT_EQ(At<CXPButton>(1952)->ChosenBitmapId(), 931);
    // RefreshAll drops every view link, and the button goes back to its unlinked bitmap.
    view->RefreshAll();
    EXPECT_EQ(g_ViewLinkGroup[0], 255);
    EXPECT_EQ(At<CXPButton>(1952)->ChosenBitmapId(), 922) << "the buttons show the links dropped";
}

// ---- Typed input ----------------------------------------------------------------------------------

struct TypedCase
{
    const char* name;
    int field;
    const char* typed;
    const char* shown;
    // The stored value afterwards, in the same units as the model: dB + 60 for gains, 48 per
    // millisecond for delays, Hz for frequencies.
    int value; // what the spin holds afterwards
};

class TypedInputTest : public MainViewEditTest, public testing::WithParamInterface<TypedCase>
{
};

TEST_P(TypedInputTest, EachFieldReadsByItsModeClampsAndShowsWhatItHolds)
{
    const TypedCase& t = GetParam();
    OpenLive();
    Type(t.field, QString::fromUtf8(t.typed));
    EXPECT_EQ(At<CNumEdit>(t.field)->text().toStdString(), t.shown);
    // Each typed field and the spin that holds its value.
    const std::map<int, int> spins{{2225, 2226}, {8630, 8610}, {8631, 8611},
                                   {2582, 2612}, {5500, 5501}, {5502, 5503}};
    EXPECT_EQ(At<CNumSpin>(spins.at(t.field))->GetPos(), t.value);
    SettleLink();
    // No frame sent because of odd input broke the connection.
    EXPECT_TRUE(view->m_bConnected) << "no frame upset the device";
}

// Letters or an empty field read as 0 dB (60), 0 ms or 20 Hz. Reading stops at a comma, so "1,5"
// reads as 1. Decimals round: -7.9 dB gives -8.0. Ranges clamp: a channel gain goes no higher than
// 0 dB, the master no higher than 6 dB (66), and a delay no higher than 20 ms (960).
INSTANTIATE_TEST_SUITE_P(Fields, TypedInputTest,
                         testing::Values(TypedCase{"GainLetters", 8630, "abc", "0.0dB", 60},
                                         TypedCase{"GainEmpty", 8631, "", "0.0dB", 60},
                                         TypedCase{"GainBelowRange", 8630, "-100", "-60.0dB", 0},
                                         TypedCase{"GainAboveRange", 8630, "20", "0.0dB", 60},
                                         TypedCase{"GainComma", 8630, "-5,5", "-5.0dB", 55},
                                         TypedCase{"GainDecimals", 8631, "-7.9", "-8.0dB", 52},
                                         TypedCase{"MasterAboveRange", 2225, "9", "6.0dB", 66},
                                         TypedCase{"MasterLetters", 2225, "x", "0.0dB", 60},
                                         TypedCase{"DelayLetters", 2582, "ms", "0.000", 0},
                                         TypedCase{"DelayNegative", 2582, "-3", "0.000", 0},
                                         TypedCase{"DelayAboveRange", 2582, "25", "20.000", 960},
                                         TypedCase{"DelayComma", 2582, "1,5", "1.000", 48},
                                         TypedCase{"DelayDecimals", 2582, "1.5", "1.500", 72},
                                         // CH1's high-pass is 3000 Hz: a low-pass read as 20 Hz stops there.
                                         TypedCase{"FrequencyLetters", 5502, "high", "3000Hz", 3000},
                                         TypedCase{"FrequencyAboveRange", 5502, "99999", "20000Hz", 20000},
                                         TypedCase{"FrequencyComma", 5500, "1,5", "20Hz", 20},
                                         TypedCase{"FrequencyEmpty", 5500, "", "20Hz", 20}),
                         [](const testing::TestParamInfo<TypedCase>& info)
                         { return std::string(info.param.name); });

// ---- Hidden controls ------------------------------------------------------------------------------

TEST_F(MainViewEditTest, DrivingEveryVisibleControlShowsNoHiddenOne)
{
    OpenLive();
    std::vector<QWidget*> hidden;
    for (QWidget* child : view->findChildren<QWidget*>())
    {
        const int id = ControlId(child);
        // Position buttons and fields are left out: they show or hide with the speaker types, and
        // driving the controls changes those types.
        const bool position = (id >= 2700 && id <= 2717) || (id >= 2580 && id <= 2597);
        // Only the widget the view itself returns for an id counts, not another child that happens
        // to carry the same id.
        if (id != 0 && view->Control(id) == child && !child->isVisible() && !position)
            hidden.push_back(child);
    }
    // More than 300 hidden controls, so the check at the end covers a real set.
    ASSERT_GT(hidden.size(), 300u);
    // Queued answers for a box and two menus that the clicks may show, so none of them waits for
    // input.
    boxes.Answer({MessageBoxPort::IdOk});
    menus.Pick({CKVR6View::ID_LANGUAGE, CKVR6View::ID_LANGUAGE});
    for (QWidget* child : view->findChildren<QWidget*>())
    {
        const int id = ControlId(child);
        // These ids are left out of the drive; 8803 is clicked on its own below, with a handler
        // for the modal window it opens.
        if (id == 0 || view->Control(id) != child || !child->isVisible() || id == 2281 || id == 2282 ||
            id == 1413 || id == 8803)
            continue;
        // Each control is driven the way a person would use it: number fields are typed into,
        // lists wheeled, sliders stepped and buttons clicked.
        if (dynamic_cast<CNumEdit*>(child) != nullptr)
        {
            Type(id, "1");
            continue;
        }
        if (auto* list = dynamic_cast<CComBoxBtn*>(child))
        {
            Wheel(list, 1);
            continue;
        }
        if (auto* slider = dynamic_cast<CBitmapSlider*>(child))
        {
            slider->setFocus();
            QTest::keyClick(slider, Qt::Key_Down);
            continue;
        }
        if (dynamic_cast<QAbstractButton*>(child) != nullptr)
        {
            QTest::mouseClick(child, Qt::LeftButton);
            QApplication::processEvents();
        }
    }
    // Armed before the click on 8803, because that click opens the parameter table modally and
    // returns only after it closes.
    WhenModal([](QWidget* modal) { modal->close(); }); // the parameter table
    QTest::mouseClick(At<QWidget>(8803), Qt::LeftButton);
    SettleLink();
    // Not one control that was hidden at the start shows after everything has been driven.
    for (QWidget* control : hidden)
        EXPECT_FALSE(control->isVisible()) << "control " << ControlId(control) << " shows";
    EXPECT_TRUE(view->m_bConnected);
}
