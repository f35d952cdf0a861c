// The main window on the live link: start-up connection and read, what the controls show of the
// device, unplugging and plugging in again, the progress popup's disabling, closing.

#include "MainViewFixture.h"

#include "BitButton.h"
#include "BtnPng.h"
#include "ComBoxBtn.h"
#include "FStatic.h"
#include "FontStatic.h"
#include "GradientProgressCtrl.h"
#include "MyProgressCtrl.h"
#include "NumEdit.h"
#include "TransparentStatic.h"
#include "XPButton.h"

#include <QLineEdit>

#include <cstring>

namespace
{
// Offsets inside one output's block of a preset image, added to simimage::OutputOffset(c). Gain
// and delay are two-byte words, so each takes its byte and the one after. The crossover data
// starts at 256: a high-pass frequency word, then a family byte and a slope byte, then a low-pass
// frequency word at 260 and two more bytes at 262 and 263.
constexpr std::size_t kMute = 248;
constexpr std::size_t kPhase = 249;
constexpr std::size_t kGain = 250;
constexpr std::size_t kDelay = 252;
constexpr std::size_t kCrossover = 256;

// Stores the value as a little-endian word, low byte first. For example, 5000 (0x1388) becomes
// 0x88 at `at` and 0x13 at `at + 1`. Bits above the sixteenth are lost, so callers keep values
// within 0..65535.
void PutWord(SimPresetImage& image, std::size_t at, int value)
{
    image[at] = static_cast<std::uint8_t>(value & 0xFF);
    image[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

// Adds to the fixture a way to load the simulated amplifier with distinct settings before the
// window opens, plus readers that turn a control id into the text or check state the view shows.
class MainViewLinkTest : public MainViewFixture
{
protected:
    // An amplifier whose settings all differ from a fresh program's.
    void TuneAmplifier()
    {
        // The system block is changed on a copy and only reaches the amplifier through
        // SetSystemBlock. It must happen before Open, so the first read picks it up.
        SimSystemBlock system = amp.SystemBlock();
        system[0] = 2;  // Bluetooth
        system[2] = 50; // master volume word: -10 dB
        system[3] = 0;
        system[5] = 0; // master sound off
        // One code per output at bytes 8 to 13. The first test checks the labels that controls
        // 3400 to 3405 show for them.
        const std::uint8_t codes[] = {1, 7, 3, 9, 24, 19};
        for (int c = 0; c < 6; ++c)
            system[8 + c] = codes[c];
        amp.SetSystemBlock(system);

        // Image 2 holds a stored preset; its first ten bytes are the name. The first test finds
        // that name in g_PresetBanks[1]. Image 0 is the live setting that the controls show after
        // the read.
        SimPresetImage stored = amp.Image(2);
        std::memcpy(stored.data(), "LIVE STAGE", 10);
        amp.SetImage(2, stored);
        SimPresetImage live = amp.Image(0);
        for (int c = 0; c < 6; ++c)
        {
            const std::size_t out = simimage::OutputOffset(c);
            // The mute byte is 0 only on the third output, and the phase byte is 1 only on the
            // fourth. Every other output differs from the rest by its channel number, so a value
            // shown for the wrong channel is caught.
            live[out + kMute] = c == 2 ? 0 : 1;
            live[out + kPhase] = c == 3 ? 1 : 0;
            // Gain words 40 to 45. The first test expects 40 to read as "-20.0dB" in control 8630
            // and 45 as "-15.0dB" in control 8635.
            PutWord(live, out + kGain, 40 + c);
            // At 48 per millisecond, output c gets c + 1 ms. For example, c = 2 stores 144, shown
            // as "3.000".
            PutWord(live, out + kDelay, 48 * (c + 1)); // 1 ms, 2 ms, ...
            PutWord(live, out + kCrossover, 80 + 10 * c);
            live[out + kCrossover + 2] = static_cast<std::uint8_t>(c % 3); // high-pass family
            live[out + kCrossover + 3] = static_cast<std::uint8_t>(c);     // high-pass slope
            PutWord(live, out + kCrossover + 4, 5000 + 1000 * c);
            // Byte 262 holds 2 and byte 263 holds 8; control 5512 shows them as "Butter_W" and
            // control 5513 as "OFF".
            live[out + kCrossover + 6] = 2;
            live[out + kCrossover + 7] = 8; // off
        }
        amp.SetImage(0, live);
    }

    // Tries the three widget kinds in turn. A null or unknown control gives "?", so a wrong id
    // fails the comparison instead of crashing.
    QString TextOf(int id)
    {
        QWidget* control = view->Control(id);
        if (auto* edit = dynamic_cast<QLineEdit*>(control))
            return edit->text();
        if (auto* button = dynamic_cast<QAbstractButton*>(control))
            return button->text();
        if (auto* label = dynamic_cast<CTransparentStatic*>(control))
            return label->text();
        return QStringLiteral("?");
    }
    // Returns -1 when the control is none of the three kinds, which never matches an expected 0 or
    // 1.
    int StateOf(int id)
    {
        QWidget* control = view->Control(id);
        if (auto* xp = dynamic_cast<CXPButton*>(control))
            return xp->GetState();
        if (auto* bit = dynamic_cast<CBitButton*>(control))
            return bit->GetCheck();
        if (auto* png = dynamic_cast<CBtnPng*>(control))
            return png->GetCheck();
        return -1;
    }

    // Pixels of the graph close to a colour.
    int GraphPixelsNear(const QColor& colour)
    {
        // Grabs what the graph control 1000 has painted. A pixel counts when the summed red, green
        // and blue differences are under 40; alpha is ignored. For example, a pixel at (240,10,5)
        // against (255,0,0) differs by 30 and counts.
        const QImage image = At<CFStatic>(1000)->grab().toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
            {
                const QColor pixel = image.pixelColor(x, y);
                if (std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green()) +
                        std::abs(pixel.blue() - colour.blue()) <
                    40)
                    ++count;
            }
        return count;
    }
};
} // namespace

TEST_F(MainViewLinkTest, StartsConnectsReadsAndShowsTheDevicesValues)
{
    TuneAmplifier();
    OpenAndRead();
    // The view must be both connected and enabled again, since the transfer popup disables it
    // while reading.
    EXPECT_TRUE(view->m_bConnected);
    EXPECT_TRUE(view->isEnabled()) << "the popup gave the view back after the read";

    const struct
    {
        int id;
        const char* text;
    } texts[] = {
        {2225, "-10.0dB"},    {8630, "-20.0dB"},    {8631, "-19.0dB"},   {8635, "-15.0dB"},
        {3400, "FL-Tweeter"}, {3401, "FR-Tweeter"}, {3402, "FL-Woofer"}, {3403, "FR-Woofer"},
        {3404, "Subwoofer"},  {3405, "C-Tweeter"},  {2580, "1.000"},     {2583, "2.000"},
        {2582, "3.000"},      {2585, "4.000"},      {2593, "5.000"},     {2597, "6.000"},
        {2400, "Bluetooth"},  {5500, "80Hz"},       {5502, "5000Hz"},    {5510, "Link_Ril"},
        {5511, "6dB/Oct"},    {5512, "Butter_W"},   {5513, "OFF"},
    };
    // Each expected text traces back to TuneAmplifier. For example, master word 50 shows as
    // "-10.0dB" in 2225, and output 1's crossover of 80 shows as "80Hz" in 5500.
    for (const auto& t : texts)
        EXPECT_EQ(TextOf(t.id).toStdString(), t.text) << "control " << t.id;
    // The names of the device's presets are in for the preset dialogs; the title is the
    // product's.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(g_PresetBanks[1].name), 10), "LIVE STAGE");
    EXPECT_EQ(frame->windowTitle().toStdString(), "QAD-320-PRO");
    const struct
    {
        int id;
        int state;
    } states[] = {
        {2280, 0}, {6052, 1}, {6054, 0}, {6055, 1}, {1944, 0}, {1947, 1}, {1413, 1}, {2700, 1}, {2701, 0},
    };
    for (const auto& s : states)
        EXPECT_EQ(StateOf(s.id), s.state) << "control " << s.id;
    // 8743 is the button's connected bitmap; 8753 is the disconnected one, checked in later tests.
    EXPECT_EQ(At<CXPButton>(1413)->ChosenBitmapId(), 8743) << "the connected look";
    // The speaker positions in use, and nothing else.
    for (int id = 2700; id <= 2717; ++id)
    {
        // Exactly six of the eighteen position buttons are shown, and the rest stay hidden.
        const bool used = id == 2700 || id == 2701 || id == 2704 || id == 2705 || id == 2713 || id == 2717;
        EXPECT_EQ(view->Control(id)->isVisible(), used) << "position " << id;
    }
}

TEST_F(MainViewLinkTest, SelectingEachChannelShowsItsValuesAndCurve)
{
    TuneAmplifier();
    OpenAndRead();
    const char* families[] = {"Link_Ril", "Bessel", "Butter_W"};
    const char* slopes[] = {"6dB/Oct", "12dB/Oct", "18dB/Oct", "24dB/Oct", "30dB/Oct", "36dB/Oct"};
    const int positions[] = {2700, 2701, 2704, 2705, 2713, 2717};
    for (int c = 0; c < 6; ++c)
    {
        SCOPED_TRACE("CH" + std::to_string(c + 1));
        // The channel buttons are 6703 to 6708; each click must switch g_CurrentChannel and refill
        // the crossover controls.
        QTest::mouseClick(At<QWidget>(6703 + c), Qt::LeftButton);
        EXPECT_EQ(g_CurrentChannel, c);
        // For example, c = 3 must show "110Hz", "8000Hz", family index 0 "Link_Ril" and slope
        // "24dB/Oct".
        EXPECT_EQ(TextOf(5500).toStdString(), std::to_string(80 + 10 * c) + "Hz");
        EXPECT_EQ(TextOf(5502).toStdString(), std::to_string(5000 + 1000 * c) + "Hz");
        EXPECT_EQ(TextOf(5510).toStdString(), families[c % 3]);
        EXPECT_EQ(TextOf(5511).toStdString(), slopes[c]);
        // Only the selected channel's position button is checked; the others must read 0.
        EXPECT_EQ(StateOf(positions[c]), 1);
        for (int other = 0; other < 6; ++other)
        {
            if (other != c)
            {
                EXPECT_EQ(StateOf(positions[other]), 0) << positions[other];
            }
        }
        const CurveColor colour = g_OutputCurveColors[static_cast<std::size_t>(c)];
        // More than 50 pixels near the channel's colour from g_OutputCurveColors shows that its
        // curve was drawn.
        EXPECT_GT(GraphPixelsNear(QColor(colour.r, colour.g, colour.b)), 50)
            << "the channel's curve is drawn";
    }
}

TEST_F(MainViewLinkTest, KeepsPollingUntilClosedAndReleasesTheDevice)
{
    OpenAndRead();
    // Waiting for more than three new frames after the read proves that status polls keep running
    // on their own.
    const std::size_t before = amp.ReceivedFrameCount();
    ASSERT_TRUE(PumpUntil([&] { return amp.ReceivedFrameCount() > before + 3; })) << "no polling";

    // Control 2281 closes the window. The thread must be stopped and joined by the time the click
    // returns, which is checked with no pumping in between.
    QTest::mouseClick(At<QWidget>(2281), Qt::LeftButton);
    EXPECT_FALSE(Link().Thread().HasWorker()) << "the thread is stopped and joined";
    EXPECT_FALSE(frame->isVisible());
    const std::size_t afterClose = amp.ReceivedFrameCount();
    // 50 ms of wall time is 5 s of device time at kSpeed 100, long enough for any stray poll to
    // arrive.
    QTest::qWait(50);
    EXPECT_EQ(amp.ReceivedFrameCount(), afterClose);
    Close();
    // The claim is released only once the fixture's Close destroys the window objects.
    EXPECT_FALSE(amp.IsClaimed()) << "the device is released on exit";
}

TEST_F(MainViewLinkTest, ClosingTheFrameStopsTheThreadBeforeTheWindowsGo)
{
    OpenAndRead();
    ASSERT_TRUE(Link().Thread().HasWorker());
    frame->close();
    EXPECT_FALSE(Link().Thread().HasWorker());
    EXPECT_EQ(view->IsClosed(), 0);
    Close();
    EXPECT_FALSE(amp.IsClaimed());
}

TEST_F(MainViewLinkTest, NoAmplifierLeavesTheWindowQuiet)
{
    // Unplugged before Open, so the first connection attempt finds nothing.
    amp.Unplug();
    Open();
    QTest::qWait(50);
    EXPECT_FALSE(view->m_bConnected);
    // A failed start-up connection shows no box, unlike a later unplug.
    EXPECT_TRUE(boxes.shown.empty()) << "no message at start-up without a device";
    EXPECT_EQ(At<CXPButton>(1413)->ChosenBitmapId(), 8753);
}

TEST_F(MainViewLinkTest, UnplugShowsTheMessageAndTheDisconnectedLookAndReplugReconnects)
{
    OpenAndRead();
    // This first presence check lets the view see the device as present. Only then does the check
    // after the unplug count as a loss.
    view->CheckDevicePresence();
    view->ShowPresetName(QStringLiteral("STAGE"));
    amp.Unplug();
    view->CheckDevicePresence();
    ASSERT_TRUE(PumpUntil([this] { return !view->m_bConnected; }));
    EXPECT_EQ(boxes.Texts(), std::vector<QString>{QStringLiteral("unable to connect")});
    EXPECT_EQ(At<CXPButton>(1413)->ChosenBitmapId(), 8753);
    // After the unplug the preset name is cleared, label 2284 shows "QAD-310", and the change
    // stamp falls back to 0 until the next read.
    EXPECT_EQ(TextOf(1002).toStdString(), "");
    EXPECT_EQ(TextOf(2284).toStdString(), "QAD-310");
    EXPECT_EQ(g_ChangeStamp, 0);
    EXPECT_TRUE(view->isEnabled());

    amp.PlugIn();
    view->CheckDevicePresence();
    // Plugging in again needs a presence check followed by a complete read, which brings
    // g_ChangeStamp back to 1.
    ASSERT_TRUE(PumpUntil([this] { return view->m_bConnected && g_ChangeStamp == 1; }));
    EXPECT_EQ(At<CXPButton>(1413)->ChosenBitmapId(), 8743);
}

TEST_F(MainViewLinkTest, APluggedInAmplifierIsFoundByThePresenceTimer)
{
    amp.Unplug();
    Open();
    // No explicit presence check follows, so the view's own timer has to find the device. 20 ms
    // here is 2 s of device time.
    QTest::qWait(20);
    amp.PlugIn();
    ASSERT_TRUE(PumpUntil([] { return g_ChangeStamp == 1; }, 5000));
    EXPECT_TRUE(view->m_bConnected);
}

// Unplugged and plugged in again three times: each unplug stands one "unable to connect" box,
// which stays while the device is away and while it is read, and goes by itself once the read has
// ended, so no box is left over a window that is connected again.
TEST_F(MainViewLinkTest, EachUnplugStandsOneBoxThatGoesOnceTheDeviceIsReadAgain)
{
    // Boxes stay open until answered, so Standing() counts the boxes still on screen.
    boxes.KeepStanding();
    OpenAndRead();
    view->CheckDevicePresence(); // the presence check knows the amplifier
    for (int round = 1; round <= 3; ++round)
    {
        SCOPED_TRACE(round);
        amp.Unplug();
        view->CheckDevicePresence();
        ASSERT_TRUE(PumpUntil([this] { return !view->m_bConnected; }));
        EXPECT_EQ(boxes.Standing(), 1);
        amp.PlugIn();
        view->CheckDevicePresence();
        bool goneBeforeTheRead = false;
        ASSERT_TRUE(PumpUntil(
            [&]
            {
                // Latches true if, at any pump before the read completes, the box count is
                // anything other than one.
                goneBeforeTheRead = goneBeforeTheRead || (g_ChangeStamp != 1 && boxes.Standing() != 1);
                return view->m_bConnected && g_ChangeStamp == 1;
            }));
        EXPECT_FALSE(goneBeforeTheRead) << "the box stands until the device is read";
        EXPECT_EQ(boxes.Standing(), 0) << "connected and read: the box has gone";
        // shown counts every box ever opened, so after round n it must equal n: one per unplug.
        EXPECT_EQ(boxes.shown.size(), static_cast<std::size_t>(round));
    }
}

// Failures that come while the box stands (the connect button, a preset read, with no device)
// add no box; once the user has answered it, the next failure shows again.
TEST_F(MainViewLinkTest, AFailureWhileTheBoxStandsAddsNoSecondBox)
{
    boxes.KeepStanding();
    amp.Unplug();
    Open();
    // Two clicks and a preset read, all with no device, must add up to a single box.
    QTest::mouseClick(At<QWidget>(1413), Qt::LeftButton);
    QTest::mouseClick(At<QWidget>(1413), Qt::LeftButton);
    view->UploadPreset(2);
    EXPECT_EQ(boxes.Texts(), std::vector<QString>{QStringLiteral("unable to connect")});
    EXPECT_EQ(boxes.Standing(), 1);

    // Once the box is answered, the next failure opens a new one. With g_Language set to 1 it
    // appears in the other language.
    boxes.PressOk();
    g_Language = 1;
    QTest::mouseClick(At<QWidget>(1413), Qt::LeftButton);
    EXPECT_EQ(boxes.Texts(), (std::vector<QString>{"unable to connect", "无法连接设备"}));
    EXPECT_EQ(boxes.Standing(), 1);
}

TEST_F(MainViewLinkTest, TheConnectButtonDisconnectsAndConnectsAgain)
{
    OpenAndRead();
    QTest::mouseClick(At<QWidget>(1413), Qt::LeftButton);
    EXPECT_FALSE(view->m_bConnected);
    EXPECT_EQ(At<CXPButton>(1413)->ChosenBitmapId(), 8753);
    EXPECT_TRUE(boxes.shown.empty()) << "disconnecting by the button shows nothing";
    QTest::mouseClick(At<QWidget>(1413), Qt::LeftButton);
    ASSERT_TRUE(PumpUntil([] { return g_ChangeStamp == 1; }));
    // The language switch keeps the connected look in the other language.
    view->OnLanguageMenu();
    // 8741 is the connected bitmap of the other language, not 8743.
    EXPECT_EQ(At<CXPButton>(1413)->ChosenBitmapId(), 8741);
}

// ---- The progress popup keeps exactly the window it disabled -----------------------------------

namespace
{
// Notes, each time the popup shows, whether the view was still enabled and what the popup holds
// disabled.
class ShowWatcher : public QObject
{
public:
    // Listens on the popup without consuming anything; returning the base filter's result lets
    // each event reach the popup. The watcher must not outlive the view it reads.
    ShowWatcher(QWidget* popup, QWidget* view) : m_View(view) { popup->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
        {
            viewEnabled.push_back(m_View->isEnabled());
            // Overwritten on each show, so it holds only what the latest show disabled.
            disabled = g_TransferDlg->DisabledWindows();
        }
        return QObject::eventFilter(watched, event);
    }
    std::vector<bool> viewEnabled;
    std::vector<QWidget*> disabled;

private:
    QWidget* m_View;
};
} // namespace

TEST_F(MainViewLinkTest, TheConnectionReadDisablesTheViewUntilItEnds)
{
    Open();
    // Installed right after Open. This works because the initial update only posts the connection
    // attempt, so the popup has not shown yet.
    ShowWatcher watcher(g_TransferDlg, view);
    ASSERT_TRUE(PumpUntil([] { return g_ChangeStamp == 1; }));
    ASSERT_TRUE(PumpUntil([] { return !g_TransferDlg->isVisible(); }));
    EXPECT_EQ(watcher.viewEnabled, std::vector<bool>{false}) << "shown once, with the view disabled";
    // The connection read disables exactly the view, and the list must be empty again once the
    // popup hides.
    EXPECT_EQ(watcher.disabled, std::vector<QWidget*>{view});
    EXPECT_TRUE(view->isEnabled());
    EXPECT_TRUE(g_TransferDlg->DisabledWindows().empty());
}

TEST_F(MainViewLinkTest, ALinkErrorInTheReadGivesTheViewBack)
{
    amp.InjectFaultAt(SimFault::Silent, 3, 2);
    Open();
    // The bound is twice PumpUntil's default, because the fault has to play out before the box
    // appears.
    ASSERT_TRUE(PumpUntil([this] { return boxes.shown.size() == 1; }, 20000));
    EXPECT_EQ(boxes.Texts().front().toStdString(), "unable to connect");
    EXPECT_FALSE(view->m_bConnected);
    EXPECT_FALSE(g_TransferDlg->isVisible());
    EXPECT_TRUE(view->isEnabled());
}

TEST_F(MainViewLinkTest, AnUnplugInTheMiddleOfABatchGivesTheWindowBack)
{
    OpenAndRead();
    view->CheckDevicePresence(); // the presence check knows the amplifier
    // A read of the device's preset as the connection makes it: the view is kept still.
    Link().UploadPreset(0);
    ASSERT_TRUE(g_TransferDlg->isVisible());
    ASSERT_FALSE(view->isEnabled());
    amp.Unplug();
    // The unplug must hide the popup and re-enable the view within this one call, with no pumping.
    view->CheckDevicePresence();
    EXPECT_FALSE(view->m_bConnected);
    EXPECT_FALSE(g_TransferDlg->isVisible());
    EXPECT_TRUE(view->isEnabled());
    EXPECT_TRUE(g_TransferDlg->DisabledWindows().empty());

    // A batch of the preset manager: the manager is kept still until the unplug.
    amp.PlugIn();
    view->CheckDevicePresence();
    ASSERT_TRUE(PumpUntil([] { return g_ChangeStamp == 1; }));
    ASSERT_TRUE(PumpUntil([] { return !g_TransferDlg->isVisible(); }));
    QWidget manager;
    // The global points at a local widget, so it is cleared before the widget is destroyed at the
    // end of the test.
    g_ProgramDlg = &manager;
    view->DownloadPreset(3, 1);
    ASSERT_FALSE(manager.isEnabled());
    amp.Unplug();
    view->CheckDevicePresence();
    EXPECT_TRUE(manager.isEnabled());
    EXPECT_TRUE(view->isEnabled());
    // Left set, the global would dangle into later tests.
    g_ProgramDlg = nullptr;
}

TEST_F(MainViewLinkTest, ABatchOfThePresetManagerDisablesOnlyTheManager)
{
    OpenAndRead();
    QWidget manager;
    g_ProgramDlg = &manager;
    view->UploadPreset(1);
    EXPECT_TRUE(g_TransferDlg->isVisible());
    EXPECT_FALSE(manager.isEnabled());
    EXPECT_TRUE(view->isEnabled());
    // A single preset batch runs on a range of 6, on both the view's progress control and the
    // popup's bar.
    EXPECT_EQ(view->Progress()->GetRangeUpper(), 6);
    EXPECT_EQ(g_TransferDlg->Progress()->maximum(), 6);
    ASSERT_TRUE(PumpUntil([] { return !g_TransferDlg->isVisible(); }));
    EXPECT_TRUE(manager.isEnabled());
    g_ProgramDlg = nullptr;

    // Without the manager a batch disables nothing.
    view->UploadPreset(2);
    EXPECT_TRUE(g_TransferDlg->isVisible());
    // With no g_ProgramDlg set, the popup shows but holds nothing disabled.
    EXPECT_TRUE(g_TransferDlg->DisabledWindows().empty());
    ASSERT_TRUE(PumpUntil([] { return !g_TransferDlg->isVisible(); }));
    EXPECT_TRUE(view->isEnabled());
}

TEST_F(MainViewLinkTest, ThePopupCannotBeClosedByTheUser)
{
    OpenAndRead();
    view->ShowTransferPopup(10, 1);
    // Neither close() nor Escape may hide the popup. Only HideTransferPopup does.
    g_TransferDlg->close();
    QTest::keyClick(g_TransferDlg, Qt::Key_Escape);
    EXPECT_TRUE(g_TransferDlg->isVisible());
    view->HideTransferPopup();
    EXPECT_FALSE(g_TransferDlg->isVisible());
}
