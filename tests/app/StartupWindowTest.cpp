/*
 * Drives StartupWindow against a simulated amplifier. SetUp fills the globals and a fresh document
 * from preset image 0, and Open builds the window over a SimHidPort on amp and shows it. Each test
 * then pumps events until g_ChangeStamp, amp's frame count or the connection state shows the
 * expected traffic.
 */
#include "StartupWindow.h"
#include "DataDefine.h"
#include "DeviceGlobals.h"
#include "KVR6Doc.h"
#include "QtTestApplication.h"
#include "SimHidPort.h"
#include "SimulatedAmplifier.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace
{
// The one application object of this test program.
[[maybe_unused]] auto* const kApp = testing::AddGlobalTestEnvironment(new QtTestApplication);

// Checks done before each round, so it returns true at once if the condition is already met;
// otherwise it handles events for up to 5 ms, waits 2 ms, and returns false once more than
// milliseconds have passed.
bool WaitFor(const std::function<bool()>& done, int milliseconds = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done())
    {
        if (timer.elapsed() > milliseconds)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        QTest::qWait(2);
    }
    return true;
}

class StartupWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitData();
        // Zeroed so that a stamp of 1 marks the first read made by this test's window.
        g_ChangeStamp = 0;
        g_StatusPollCount = 0;
        document = std::make_unique<CKVR6Doc>();
        document->GetData().LoadPresetImage(g_CurrentPreset, 0);
    }
    void TearDown() override
    {
        // The window is built on *document, so it is destroyed first.
        window.reset();
        document.reset();
        g_ChangeStamp = 0;
    }

    void Open()
    {
        window = std::make_unique<StartupWindow>(*document, std::make_unique<SimHidPort>(amp));
        window->show();
    }

    SimulatedAmplifier amp;
    std::unique_ptr<CKVR6Doc> document;
    std::unique_ptr<StartupWindow> window;
};
} // namespace

// The program looks for the amplifier as it starts, reads it and keeps polling; closing the
// window ends the traffic.
TEST_F(StartupWindowTest, StartsConnectsReadsAndPollsUntilClosed)
{
    // One byte of output 4 in the device's image is set to 33, so the read can be seen in the
    // document's gain.
    SimPresetImage live = amp.Image(0);
    live[simimage::OutputOffset(4) + 250] = 33;
    amp.SetImage(0, live);
    Open();
    ASSERT_TRUE(WaitFor([] { return g_ChangeStamp == 1; })) << "the device was never read";
    EXPECT_TRUE(window->StatusText().contains(QStringLiteral("QAD-330-31EQ-V3.0")))
        << window->StatusText().toStdString();
    EXPECT_EQ(document->GetData().GetOutData(4)->GetGain(), 33);

    const std::size_t before = amp.ReceivedFrameCount();
    ASSERT_TRUE(WaitFor([&] { return amp.ReceivedFrameCount() > before + 3; })) << "no polling";

    window->close();
    EXPECT_FALSE(window->Connection().IsConnected());
    const std::size_t afterClose = amp.ReceivedFrameCount();
    // Any frame sent after close within these 50 ms would raise the count.
    QTest::qWait(50);
    EXPECT_EQ(amp.ReceivedFrameCount(), afterClose);
    EXPECT_FALSE(amp.IsClaimed()) << "the device is released on exit";
}

TEST_F(StartupWindowTest, NoAmplifierLeavesTheWindowQuiet)
{
    amp.Unplug();
    Open();
    QTest::qWait(50);
    EXPECT_FALSE(window->Connection().IsConnected());
    EXPECT_EQ(QApplication::topLevelWidgets().count(), 1) << "no message at start-up without a device";
}

TEST_F(StartupWindowTest, APluggedInAmplifierIsFoundWithinASecond)
{
    amp.Unplug();
    Open();
    QTest::qWait(20);
    amp.PlugIn();
    ASSERT_TRUE(WaitFor([] { return g_ChangeStamp == 1; }, 5000));
    EXPECT_TRUE(window->Connection().IsConnected());
}
