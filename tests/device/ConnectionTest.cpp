#include "ConnectionFixture.h"

#include "FrameBuilder.h"

#include <cstring>

using namespace LinkMessage;

namespace
{
struct Seen
{
    int kind, bank, type, channel, code;
    bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& s)
{
    return out << "{kind " << s.kind << " bank " << s.bank << " type " << s.type << " ch " << s.channel
               << " code " << s.code << "}";
}

std::vector<Seen> Received(const SimulatedAmplifier& amp, std::uint64_t from = 0)
{
    std::vector<Seen> seen;
    for (const SimRecordedFrame& r : amp.ReceivedFrames(from))
        seen.push_back({r.frame.kind, r.frame.bank, r.frame.type, r.frame.channel, r.frame.code});
    return seen;
}

std::vector<Seen> WithoutPolls(const std::vector<Seen>& frames)
{
    std::vector<Seen> out;
    for (const Seen& s : frames)
        if (!(s.type == 4 && s.channel == SYS_STATUS))
            out.push_back(s);
    return out;
}

constexpr int R = 0xB4; // request

std::size_t IdentityRequests(const SimulatedAmplifier& amp)
{
    std::size_t n = 0;
    for (const SimRecordedFrame& r : amp.ReceivedFrames())
        n += r.frame.type == 4 && r.frame.channel == SYS_IDENTITY;
    return n;
}
constexpr int W = 0xB3; // write
constexpr int AB = BANK_DATA_CODE;

std::uint16_t SimWord(const SimPresetImage& image, std::size_t at)
{
    return static_cast<std::uint16_t>(image[at] | (image[at + 1] << 8));
}
} // namespace

TEST_F(ConnectionFixture, ConnectionReadsTheDeviceInItsOrder)
{
    SimPresetImage live = amp.Image(0);
    live[simimage::OutputOffset(2) + 250] = 30; // CH3 gain word
    amp.SetImage(0, live);

    ConnectAndRead();

    const std::vector<Seen> expected = {
        {R, 0, 4, SYS_IDENTITY, 0},
        {R, 0, 4, SYS_SETTINGS, 0},
        {R, 0, 4, SYS_SPEAKER_TYPES, 0},
        {R, 0, 4, SYS_SOURCE_VOLUMES, 0},
        {R, 0, 4, SYS_LOCK, 0},
        {R, 1, 4, SYS_PRESET, 0},
        {R, 2, 4, SYS_PRESET, 0},
        {R, 3, 4, SYS_PRESET, 0},
        {R, 4, 4, SYS_PRESET, 0},
        {R, 5, 4, SYS_PRESET, 0},
        {R, 6, 4, SYS_PRESET, 0},
        {R, 0, 2, 2, AB},
        {R, 0, 3, 0, AB},
        {R, 0, 3, 1, AB},
        {R, 0, 3, 2, AB},
        {R, 0, 3, 3, AB},
        {R, 0, 3, 4, AB},
        {R, 0, 3, 5, AB},
    };
    EXPECT_EQ(WithoutPolls(Received(amp)), expected);
    EXPECT_EQ(model->GetOutData(2)->GetGain(), 30);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(g_DeviceModel), 17), "QAD-330-31EQ-V3.0");
    const SimPresetImage preset3 = amp.Image(3);
    EXPECT_EQ(0, std::memcmp(g_PresetBanks[2].name, preset3.data(), 13)) << "preset names were read";
    EXPECT_EQ(view.popupCount, 16) << "ten system reads, the music input and six channels";
    EXPECT_EQ(view.popupFlag, 0);
    EXPECT_TRUE(PumpUntil([&] { return !view.popupShown; }));
    EXPECT_EQ(view.refreshes, 1);
    EXPECT_TRUE(view.buttonConnected);
    EXPECT_EQ(view.connectFailures, 0);

    // From now on the device is polled while nothing changes.
    const std::size_t before = amp.ReceivedFrameCount();
    ASSERT_TRUE(PumpUntil([&] { return amp.ReceivedFrameCount() > before + 5; }));
    for (const Seen& s : Received(amp, before))
        EXPECT_EQ(s, (Seen{R, 0, 4, SYS_STATUS, 0}));
}

TEST_F(ConnectionFixture, AnEditReachesTheDevice)
{
    ConnectAndRead();
    model->GetOutData(1)->SetGain(25);
    model->GetOutData(4)->GetBand(17)->SetGainStep(260);
    ASSERT_TRUE(PumpUntil(
        [&]
        {
            const SimPresetImage live = amp.Image(0);
            return live[simimage::OutputOffset(1) + 250] == 25 &&
                   SimWord(live, simimage::OutputOffset(4) + 17 * 8 + 2) == 660;
        }));
    EXPECT_EQ(view.connectFailures, 0);
}

TEST_F(ConnectionFixture, EditsBeforeTheReadAreNotSent)
{
    model->GetOutData(0)->SetGain(5); // while disconnected
    ConnectAndRead();
    const std::size_t before = amp.ReceivedFrameCount();
    ASSERT_TRUE(PumpUntil([&] { return amp.ReceivedFrameCount() > before + 20; }));
    EXPECT_TRUE(WithoutPolls(Received(amp, before)).empty());
    EXPECT_EQ(model->GetOutData(0)->GetGain(), 60) << "the device's value replaced the edit";
}

TEST_F(ConnectionFixture, ModelCheck)
{
    const struct
    {
        const char* identity;
        bool accepted;
    } cases[] = {
        {"QAD-330-31EQ-V3.0", true},
        {"QAD-330-31EQ-V3xy", true},  // only the first 15 characters count
        {"QAD-330-31EQ-V4.0", false}, // the 15th differs
        {"XAD-330-31EQ-V3.0", false},
    };
    for (const auto& c : cases)
    {
        TearDown();
        SetUp();
        amp.SetIdentity(c.identity);
        const std::uint64_t mark = amp.ReceivedFrameCount();
        connection->OnUsbReconnect();
        if (c.accepted)
        {
            EXPECT_TRUE(PumpUntil([] { return g_ChangeStamp == 1; })) << c.identity;
        }
        else
        {
            EXPECT_TRUE(PumpUntil([&] { return !connection->IsConnected(); })) << c.identity;
            EXPECT_EQ(std::string(reinterpret_cast<char*>(g_DeviceModel), 18), std::string(18, ' '));
            EXPECT_EQ(view.connectFailures, 0) << "a wrong model closes the link silently";
            EXPECT_EQ(WithoutPolls(Received(amp, mark)).size(), 1u) << "nothing but the identity was asked";
        }
    }
}

// A device that was there when the program started, or when the link was closed on purpose, is
// no arrival: the presence check leaves it alone until it really goes and comes back.
TEST_F(ConnectionFixture, ADeviceClosedAtStartUpIsNotOpenedAgainByThePresenceCheck)
{
    const struct
    {
        const char* name;
        std::function<void(SimulatedAmplifier&)> fault;
        int firmwareMessages;
    } cases[] = {
        {"wrong model", [](SimulatedAmplifier& a) { a.SetIdentity("QAD-330-31EQ-V4.0"); }, 0},
        {"empty data reply", [](SimulatedAmplifier& a) { a.InjectFault(SimFault::EmptyData); }, 1},
    };
    for (const auto& c : cases)
    {
        TearDown();
        SetUp();
        amp.ClearReceivedFrames();
        c.fault(amp);
        connection->OnUsbReconnect();
        ASSERT_TRUE(connection->IsConnected()) << c.name;
        ASSERT_TRUE(PumpUntil([&] { return !connection->IsConnected(); })) << c.name;
        // The presence timer goes on ticking.
        for (int tick = 0; tick < 5; ++tick)
        {
            connection->CheckDevicePresence();
            ASSERT_TRUE(PumpUntil([&] { return !connection->IsConnected(); })) << c.name;
        }
        EXPECT_FALSE(connection->IsConnected()) << c.name;
        EXPECT_EQ(IdentityRequests(amp), 1u) << c.name << ": the device was asked once";
        EXPECT_EQ(view.firmwareMessages, c.firmwareMessages) << c.name;
        EXPECT_EQ(view.connectFailures, 0) << c.name;

        // Unplugged and plugged in again, it is a real arrival.
        amp.ClearFaults();
        amp.SetIdentity(SimulatedAmplifier::kIdentity);
        amp.Unplug();
        connection->CheckDevicePresence();
        amp.PlugIn();
        connection->CheckDevicePresence();
        EXPECT_TRUE(connection->IsConnected()) << c.name;
        EXPECT_TRUE(PumpUntil([] { return g_ChangeStamp == 1; })) << c.name;
        EXPECT_EQ(IdentityRequests(amp), 2u) << c.name;
    }
}

// A device another program holds at start-up cannot be opened; when that program lets it go, the
// device has not arrived: it is opened by the connect button, not by the presence check.
TEST_F(ConnectionFixture, ADeviceHeldElsewhereAtStartUpIsNoArrivalWhenReleased)
{
    SimHidPort otherPort(amp, clock);
    RecordingPoster otherPoster;
    RecordingView otherView;
    CKTV_Data otherModel;
    auto other = std::make_unique<CDeviceConnection>(otherModel, otherPort, otherPoster, otherView, clock,
                                                     claims.string());
    other->OnConnectButton();
    ASSERT_TRUE(other->IsConnected());

    connection->OnUsbReconnect();
    EXPECT_FALSE(connection->IsConnected());
    other.reset(); // the other program ends
    for (int i = 0; i < kOutputChannels; ++i)
        g_OutChannels[i] = model->GetOutData(i);
    connection->CheckDevicePresence();
    EXPECT_FALSE(connection->IsConnected()) << "a device that was there all along is no arrival";
    EXPECT_EQ(view.connectFailures, 0);
    connection->OnConnectButton();
    EXPECT_TRUE(connection->IsConnected());
    EXPECT_TRUE(PumpUntil([] { return g_ChangeStamp == 1; }));
}

// A message that never reached the view (lost on the way, or a number the view does not know)
// leaves nothing behind that could make a later message of the same number look stale.
TEST_F(ConnectionFixture, AMessageLostOnTheWayMakesNoLaterOneStale)
{
    connection->OnUsbReconnect();
    ASSERT_TRUE(WaitForPost(UM_IDENTITY_RECEIVED));
    connection->OnConnectButton(); // close, with the identity reply never handled
    poster.Take();
    connection->OnConnectButton(); // and open again
    ASSERT_TRUE(connection->IsConnected());
    EXPECT_TRUE(PumpUntil([] { return g_ChangeStamp == 1; })) << "the second identity reply was handled";
}

// Each message carries the connection it belongs to; one of a closed link is dropped.
TEST_F(ConnectionFixture, AMessageOfAClosedLinkIsDropped)
{
    ConnectAndRead();
    amp.InjectFault(SimFault::Silent);
    ASSERT_TRUE(WaitForPost(UM_LINK_ERROR));
    connection->OnConnectButton(); // the user closes the link first
    amp.ClearFaults();
    connection->OnConnectButton(); // and opens it again
    ASSERT_TRUE(connection->IsConnected());
    ASSERT_TRUE(PumpUntil([] { return g_ChangeStamp == 1; }));
    EXPECT_TRUE(connection->IsConnected()) << "the old link's error did not close the new one";
    EXPECT_EQ(view.connectFailures, 0);
}

TEST_F(ConnectionFixture, NoDeviceAtStartUpIsSilentButTheButtonSaysSo)
{
    amp.Unplug();
    connection->OnUsbReconnect();
    EXPECT_FALSE(connection->IsConnected());
    EXPECT_EQ(view.connectFailures, 0);
    connection->OnConnectButton();
    EXPECT_EQ(view.connectFailures, 1);
}

TEST_F(ConnectionFixture, OnlyTheAmplifierIsOpened)
{
    port->AddOtherDevice({"other:old", 0x0483, 0x5750, 0x0100});
    port->AddOtherDevice({"other:mouse", 0x046D, 0xC077, 0x0200});
    ConnectAndRead();
    EXPECT_EQ(port->OpenPath(), SimHidPort::kPath);
}

TEST_F(ConnectionFixture, ASecondProgramCannotTakeTheDevice)
{
    ConnectAndRead();
    SimHidPort secondPort(amp, clock);
    RecordingPoster secondPoster;
    RecordingView secondView;
    CKTV_Data secondModel;
    {
        CDeviceConnection second(secondModel, secondPort, secondPoster, secondView, clock, claims.string());
        second.OnConnectButton();
        EXPECT_FALSE(second.IsConnected());
        EXPECT_EQ(secondView.connectFailures, 1);
        second.OnDeviceArrival(SimHidPort::kPath);
        EXPECT_FALSE(second.IsConnected()) << "a claimed path is not opened on arrival";
    }
    g_OutChannels[0] = model->GetOutData(0);
    for (int i = 0; i < kOutputChannels; ++i)
        g_OutChannels[i] = model->GetOutData(i);
}

TEST_F(ConnectionFixture, PresetBatches)
{
    ConnectAndRead();

    // Store the live image as preset 2 of the device.
    model->GetOutData(3)->SetDelay(480);
    ASSERT_TRUE(PumpUntil([&] { return SimWord(amp.Image(0), simimage::OutputOffset(3) + 252) == 480; }));
    // The store dialog names the bank; the name write carries the bank's name.
    std::memcpy(g_PresetBanks[1].name, "Road trip      \0", 16);
    std::uint64_t mark = amp.ReceivedFrameCount();
    connection->DownloadPreset(2, 1);
    EXPECT_EQ(view.popupCount, 7);
    ASSERT_TRUE(PumpUntil([&] { return !view.popupShown; }));
    std::vector<Seen> sent = WithoutPolls(Received(amp, mark));
    const std::vector<Seen> download = {{W, 2, 4, SYS_PRESET, 0}, {W, 2, 2, 2, 0}, {W, 2, 3, 0, 0},
                                        {W, 2, 3, 1, 0},          {W, 2, 3, 2, 0}, {W, 2, 3, 3, 0},
                                        {W, 2, 3, 4, 0},          {W, 2, 3, 5, 0}};
    EXPECT_EQ(sent, download);
    const SimPresetImage stored = amp.Image(2);
    EXPECT_EQ(SimWord(stored, simimage::OutputOffset(3) + 252), 480);
    EXPECT_EQ(0, std::memcmp(stored.data(), "Road trip      ", 15));
    EXPECT_EQ(stored[simimage::kMusicOffset + simimage::kInputOnByte], 1)
        << "a stored preset has its music on";

    // Recall preset 5 into the live image.
    SimPresetImage five = amp.Image(5);
    five[simimage::OutputOffset(0) + 250] = 41;
    amp.SetImage(5, five);
    connection->UploadPreset(5);
    EXPECT_EQ(g_ChangeStamp, 0) << "nothing is sent while the preset comes in";
    ASSERT_TRUE(PumpUntil([] { return g_ChangeStamp == 1; }));
    EXPECT_EQ(model->GetOutData(0)->GetGain(), 41);

    // A loaded one-preset file goes out muted: 6 mutes, name, music, 6 blocks, 6 restores.
    mark = amp.ReceivedFrameCount();
    connection->DownloadPreset(0, 0);
    EXPECT_EQ(view.popupCount, 19);
    ASSERT_TRUE(PumpUntil([&] { return !view.popupShown; }));
    sent = WithoutPolls(Received(amp, mark));
    ASSERT_EQ(sent.size(), 20u) << ::testing::PrintToString(sent);
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(sent[static_cast<std::size_t>(i)], (Seen{W, 0, 3, i, 31}));
        EXPECT_EQ(sent[static_cast<std::size_t>(14 + i)], (Seen{W, 0, 3, i, 31}));
    }
    EXPECT_EQ(amp.Image(0)[simimage::OutputOffset(0) + 248], 1) << "the sound is back on at the end";
}

TEST_F(ConnectionFixture, AllPresetsBothWays)
{
    ConnectAndRead();
    for (int bank = 1; bank <= 6; ++bank)
        std::memset(RecordBytes(g_PresetBanks[bank - 1].outputs[2].mix), bank * 10, 4);
    connection->DownloadAll();
    EXPECT_EQ(view.popupCount, 54);
    ASSERT_TRUE(PumpUntil([&] { return !view.popupShown; }));
    for (int bank = 1; bank <= 6; ++bank)
        EXPECT_EQ(amp.Image(bank)[simimage::OutputOffset(2) + simimage::kMixOffset], bank * 10);

    for (int bank = 1; bank <= 6; ++bank)
        std::memset(&g_PresetBanks[bank - 1], 0, sizeof(PresetImage));
    ASSERT_EQ(connection->UploadAllToFile(), 1);
    ASSERT_TRUE(PumpUntil([&] { return view.allPresetsFiles == 1; }));
    for (int bank = 1; bank <= 6; ++bank)
        EXPECT_EQ(0, std::memcmp(&g_PresetBanks[bank - 1].outputs[5],
                                 amp.Image(bank).data() + simimage::OutputOffset(5), 296));
}

TEST_F(ConnectionFixture, SilentDeviceEndsTheLinkWithinTheTimeOut)
{
    ConnectAndRead();
    amp.InjectFault(SimFault::Silent);
    const auto silentSince = clock.Now();
    ASSERT_TRUE(PumpUntil([&] { return !connection->IsConnected(); }));
    // The exact time-outs are checked with a manual clock (UsbLinkTest); here only that the link
    // waited out a whole read first.
    EXPECT_GE(clock.Now() - silentSince, std::chrono::milliseconds(2000));
    EXPECT_EQ(view.connectFailures, 1);
    EXPECT_FALSE(view.buttonConnected);
    EXPECT_EQ(g_ChangeStamp, 0);
    // A second link error after the link closed shows nothing.
    connection->HandleMessage(UM_LINK_ERROR, 0, 0);
    EXPECT_EQ(view.connectFailures, 1);
}

TEST_F(ConnectionFixture, DamagedRepliesEndTheLinkAfterThreeSeconds)
{
    ConnectAndRead();
    amp.InjectFault(SimFault::BadCheck);
    amp.InjectFault(SimFault::StrayReports);
    ASSERT_TRUE(PumpUntil([&] { return !connection->IsConnected(); }));
    EXPECT_EQ(view.connectFailures, 1);
}

TEST_F(ConnectionFixture, EmptyDataReplyAsksForAFirmwareUpdate)
{
    amp.InjectFault(SimFault::EmptyData);
    connection->OnUsbReconnect();
    ASSERT_TRUE(PumpUntil([&] { return view.firmwareMessages == 1; }));
    EXPECT_FALSE(connection->IsConnected());
}

TEST_F(ConnectionFixture, RejectedFramesAreWrittenAgain)
{
    ConnectAndRead();
    amp.InjectFault(SimFault::Reject, 3);
    model->GetOutData(5)->SetMute(0);
    ASSERT_TRUE(PumpUntil([&] { return amp.Image(0)[simimage::OutputOffset(5) + 248] == 0; }));
    EXPECT_TRUE(connection->IsConnected());
}

TEST_F(ConnectionFixture, RemovalAndReconnect)
{
    ConnectAndRead();
    connection->CheckDevicePresence(); // learns what is present
    amp.Unplug();
    // The transfer thread notices first and posts a link error; the removal is handled before it
    // arrives, and the error must not close the next link.
    const auto posted = [&]
    {
        for (const auto& m : poster.Peek())
            if (m.message == UM_LINK_ERROR)
                return true;
        return false;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!posted() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(posted());
    connection->CheckDevicePresence();
    EXPECT_FALSE(connection->IsConnected());
    EXPECT_EQ(view.connectFailures, 1);
    EXPECT_FALSE(port->IsOpen());

    amp.PlugIn();
    const std::uint64_t mark = amp.ReceivedFrameCount();
    connection->CheckDevicePresence();
    ASSERT_TRUE(connection->IsConnected());
    EXPECT_EQ(g_ChangeStamp, 0) << "an arrived device is read before anything is sent";
    ASSERT_TRUE(PumpUntil([] { return g_ChangeStamp == 1; }));
    EXPECT_TRUE(connection->IsConnected()) << "the old link's error was dropped";
    EXPECT_EQ(view.connectFailures, 1);
    EXPECT_EQ(WithoutPolls(Received(amp, mark)).front(), (Seen{R, 0, 4, SYS_IDENTITY, 0}));

    // A removal of another device changes nothing.
    connection->OnDeviceRemoval("other:1");
    EXPECT_TRUE(connection->IsConnected());
}

TEST_F(ConnectionFixture, ConnectButtonClosesAndOpensTheLink)
{
    ConnectAndRead();
    connection->OnConnectButton();
    EXPECT_FALSE(connection->IsConnected());
    EXPECT_FALSE(connection->Thread().HasWorker());
    EXPECT_EQ(view.connectFailures, 0);
    const std::size_t after = amp.ReceivedFrameCount();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(amp.ReceivedFrameCount(), after) << "nothing is written after the stop";
    connection->CheckDevicePresence();
    EXPECT_FALSE(connection->IsConnected()) << "the device the user disconnected stays disconnected";
    connection->OnConnectButton();
    ASSERT_TRUE(PumpUntil([] { return g_ChangeStamp == 1; }));
}

TEST_F(ConnectionFixture, StoppingDuringASilentReadJoinsPromptly)
{
    ConnectAndRead();
    amp.InjectFault(SimFault::Silent);
    // A read is waiting once the silent amplifier has taken a frame it will not answer.
    const std::size_t atFault = amp.ReceivedFrameCount();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (amp.ReceivedFrameCount() == atFault && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    ASSERT_GT(amp.ReceivedFrameCount(), atFault) << "the link sent nothing to the silent amplifier";
    const auto start = std::chrono::steady_clock::now();
    connection->Thread().StopCommThread();
    const auto stopped = std::chrono::steady_clock::now() - start;
    // At most one transaction: 3 s of device time.
    EXPECT_LT(stopped, std::chrono::milliseconds(3000 / kSpeed + 100));
    const std::size_t after = amp.ReceivedFrameCount();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(amp.ReceivedFrameCount(), after);
}

TEST_F(ConnectionFixture, StatusPollChangesReachTheView)
{
    ConnectAndRead();
    g_StatusPollCount = 100; // past the polls the first connection ignores
    amp.SetStatus({60, 1, 3});
    ASSERT_TRUE(PumpUntil([&] { return view.shownSource == 3; }));
    EXPECT_EQ(g_SystemBlock[kSysInputSource], 3);
    amp.SetStatus({44, 1, 3});
    ASSERT_TRUE(PumpUntil([&] { return view.shownVolume == 44; }));
    EXPECT_EQ(ReadWord(g_SystemBlock + kSysMasterVolume), 44);
}

// The front panel turns the volume down and a poll reports it just before the user types a new
// volume; the report, seen against the old volume, is handled after the edit and must not undo it.
// A change on the front panel after the edit is reported again.
TEST_F(ConnectionFixture, AStatusReportFromBeforeAnEditDoesNotUndoIt)
{
    ConnectAndRead();
    ASSERT_TRUE(PumpUntil([] { return g_StatusPollCount >= 100; })) << "past the polls a connection ignores";
    SimStatus status = amp.Status();
    status.volume = 30;
    amp.SetStatus(status);
    ASSERT_TRUE(WaitForPost(UM_DEVICE_VOLUME));
    connection->EditStatus(
        [&]
        {
            WriteWord(g_SystemBlock + kSysMasterVolume, 40);
            // The edit reaches the device before its next poll, as the settings write does.
            status.volume = 40;
            amp.SetStatus(status);
        });
    for (const auto& m : poster.Take())
        connection->HandleMessage(m);
    EXPECT_EQ(ReadWord(g_SystemBlock + kSysMasterVolume), 40) << "the user's volume stands";
    EXPECT_EQ(view.shownVolume, -1);

    status.volume = 44;
    amp.SetStatus(status);
    ASSERT_TRUE(PumpUntil([&] { return view.shownVolume == 44; }));
    EXPECT_EQ(ReadWord(g_SystemBlock + kSysMasterVolume), 44);
}
