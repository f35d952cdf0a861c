// A second copy of the program, started while another copy holds the simulated amplifier: the
// other copy's claim on the device and its connection to qad-ampsim, which serves one program at a
// time and leaves every further connection waiting. The second window's presence checks never
// wait on that amplifier, so its event loop keeps turning, and its connect button says "unable to
// connect", as when another program holds the USB device.

#include "MainViewFixture.h"

#include "AmpSimProcess.h"
#include "DeviceClaims.h"
#include "SocketPort.h"

#include <QTimer>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace
{
// Ends qad-ampsim when the test has not finished within the bound: a connect that waits on the
// busy amplifier then returns, and the test fails instead of hanging.
class Watchdog
{
public:
    Watchdog(const AmpSimProcess& ampsim, std::chrono::seconds bound)
        : m_Thread(
              [this, &ampsim, bound]
              {
                  std::unique_lock lock(m_Mutex);
                  if (!m_Done.wait_for(lock, bound, [this] { return m_Finished; }))
                  {
                      m_Fired = true;
                      ampsim.Signal();
                  }
              })
    {
    }
    ~Watchdog() { Finish(); }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    void Finish()
    {
        {
            std::lock_guard lock(m_Mutex);
            m_Finished = true;
        }
        m_Done.notify_all();
        if (m_Thread.joinable())
            m_Thread.join();
    }
    bool Fired() const
    {
        std::lock_guard lock(m_Mutex);
        return m_Fired;
    }

private:
    mutable std::mutex m_Mutex;
    std::condition_variable m_Done;
    bool m_Finished = false;
    bool m_Fired = false;
    std::thread m_Thread; // last: it starts once the members it uses exist
};

class SecondProgramTest : public MainViewFixture
{
protected:
    // The window goes (in TearDown) before the port it talks through and the amplifier.
    std::string socket = (std::filesystem::temp_directory_path() / "amp.sock").string();
    AmpSimProcess ampsim;
    SocketPort firstLink{socket};
    SocketPort port{socket};
};
} // namespace

TEST_F(SecondProgramTest, StaysResponsiveWhileAnotherCopyHoldsTheAmplifierAndCannotConnect)
{
    ASSERT_TRUE(ampsim.Start(socket)) << "qad-ampsim did not come up";
    // The first copy: its claim on the device and its connection, which the amplifier serves.
    DeviceClaims firstCopy(ClaimsFolder().string());
    ASSERT_TRUE(firstCopy.Claim(socket));
    ASSERT_TRUE(firstLink.Open(socket));

    Watchdog watchdog(ampsim, std::chrono::seconds(20));
    OpenOver(port, SystemClock());
    // The window's presence check, made faster: every check leaves the busy amplifier a
    // connection it does not take, far more than it has room for.
    int checks = 0;
    QTimer presence;
    QObject::connect(&presence, &QTimer::timeout,
                     [&]
                     {
                         view->CheckDevicePresence();
                         ++checks;
                     });
    presence.start(5);
    EXPECT_TRUE(PumpUntil([&] { return checks >= 30; }, 40000));
    presence.stop();
    watchdog.Finish();
    EXPECT_FALSE(watchdog.Fired()) << "a presence check waited on the busy amplifier";
    EXPECT_FALSE(view->m_bConnected);
    EXPECT_TRUE(boxes.shown.empty()) << "the presence checks show nothing";
    EXPECT_EQ(port.Enumerate().size(), 1U) << "the busy amplifier is there all the same";

    QTest::mouseClick(At<QWidget>(1413), Qt::LeftButton);
    EXPECT_EQ(boxes.Texts(), std::vector<QString>{QStringLiteral("unable to connect")});
    EXPECT_FALSE(view->m_bConnected);
}
