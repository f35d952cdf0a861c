/*
 * Runs the amplifier link from the user-interface thread. It opens the device through m_Link,
 * starts the transfer thread and queues request and write frames on m_Command, mostly under
 * g_SendLock. Messages the link posts pass through ConnectionPoster, which stamps the current
 * connection number on them, and come back into HandleMessage. HandleMessage drops those from an
 * older connection and dispatches the rest to handlers that update the model and call the
 * ConnectionView. A connection starts with an identity request; a matching model leads to the full
 * read, and the parameter reply turns change stamping on.
 */
#include "DeviceConnection.h"

#include "ChannelLinks.h"
#include "DataDefine.h"
#include "DeviceGlobals.h"
#include "FrameBuilder.h"
#include "KTV_Data.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>
#include <utility>

using namespace LinkMessage;

namespace
{
// The pause between stopping the transfer thread and closing the device. It is slept on m_Clock,
// so tests need not wait it out.
constexpr std::chrono::milliseconds kDisconnectPause{500};

// Lower-cases each character before comparing, so "/DEV/X" matches "/dev/x"; paths of different
// lengths never match.
bool SamePathIgnoringCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) {
                                                  return std::tolower(static_cast<unsigned char>(x)) ==
                                                         std::tolower(static_cast<unsigned char>(y));
                                              });
}

bool IsStatusReport(int message)
{
    return message == UM_DEVICE_SOURCE || message == UM_DEVICE_VOLUME || message == UM_DEVICE_STATE;
}
} // namespace

CDeviceConnection::CDeviceConnection(CKTV_Data& model, HidPort& port, MessagePoster& poster,
                                     ConnectionView& view, DeviceClock& clock, std::string claimsFolder)
    : m_Model(model), m_Poster(poster), m_View(view), m_Clock(clock), m_Claims(std::move(claimsFolder)),
      m_Link(port, m_Command, m_Claims, clock), m_Thread(m_Link),
      m_Firmware(
          m_Command, m_Link, m_Poster, [this](const std::string& text) { m_View.ShowMessageText(text); },
          [](const std::string& text) { SetUpgradeStatusText(text); })
{
    // Empty status texts are dropped, so they never clear the upgrade status.
    m_Command.SetFirmwareStatusSink(
        [](const char* text)
        {
            if (*text)
                SetUpgradeStatusText(text);
        });
    m_Thread.SetFirmwareTransaction([this] { m_Firmware.UsbFirmwareTransaction(); });
    m_Command.SetOwner(&m_Poster);
    m_Link.SetView(&m_Poster);
    // The link calls this to get the frame for the model's next pending change.
    m_Link.SetChangeSource([this] { return BuildRequestedFrame(m_Model.SendNextChange()); });
}

CDeviceConnection::~CDeviceConnection()
{
    CloseAtExit();
}

// Copies the post and sets its connection to the number current at the moment of posting. The post
// may come from any thread, hence the atomic load.
void CDeviceConnection::ConnectionPoster::Deliver(const LinkPost& post)
{
    LinkPost stamped = post;
    stamped.connection = m_Connection.load();
    m_Target.Deliver(stamped);
}

bool CDeviceConnection::HandleMessage(const LinkPost& post)
{
    const std::intptr_t wParam = post.wParam;
    const std::intptr_t lParam = post.lParam;
    // Returns false for a message outside kDeviceMessages, so the caller can pass it on.
    const bool mine = std::any_of(kDeviceMessages.begin(), kDeviceMessages.end(),
                                  [&](const DeviceMessage& m) { return m.offset == post.message; });
    if (!mine)
        return false;
    // A link message that is no longer current is still consumed, so no other handler sees it.
    if (!m_Poster.IsCurrent(post))
        return true;
    // Source, volume and state reports must also match the command layer's current status report,
    // which is checked through lParam.
    if (IsStatusReport(post.message) && !m_Command.IsCurrentStatusReport(lParam))
        return true;
    switch (post.message)
    {
    case UM_USB_RECONNECT:
        OnUsbReconnect();
        return true;
    case UM_IDENTITY_RECEIVED:
        CheckDeviceModel();
        return true;
    case UM_PARAM_RECEIVED:
        OnParamReceived(static_cast<int>(wParam));
        return true;
    case UM_PRESET_NAME_RECEIVED:
        m_View.OnPresetNamesChanged();
        return true;
    case UM_LINK_ERROR:
        OnLinkError();
        return true;
    case UM_REPLY_ERROR:
        OnReplyError();
        return true;
    case UM_DEVICE_SOURCE:
        OnDeviceSource(static_cast<int>(wParam));
        return true;
    case UM_DEVICE_VOLUME:
        OnDeviceVolume(static_cast<int>(wParam));
        return true;
    case UM_DEVICE_STATE:
        OnDeviceState(static_cast<int>(wParam));
        return true;
    case UM_POSITION_RECEIVED:
        OnPositionReceived();
        return true;
    case UM_EFFECT_RECEIVED:
        OnEffectReceived();
        return true;
    case UM_SCENES_RECEIVED:
        return true;
    case UM_TRANSFER_DONE:
        OnTransferDone();
        return true;
    case UM_ALL_PRESETS_RECEIVED:
        m_View.SaveAllPresetsFile();
        return true;
    case UM_UPGRADE_STATUS:
        OnUpgradeStatus(lParam);
        return true;
    default:
        return false;
    }
}

// ---- Making and closing the link -----------------------------------------------------------------

void CDeviceConnection::ConnectOpened(bool underLock)
{
    {
        // The lock is taken only when underLock is set. OnConnectButton passes false; the
        // reconnect and arrival paths pass true.
        std::unique_lock lock(g_SendLock, std::defer_lock);
        if (underLock)
            lock.lock();
        // Nothing queued earlier and no change stamped earlier survives a new connection.
        m_Command.ClearQueue();
        m_Model.ClearChangeStamps(0);
        g_ChangeStamp = 0;
        g_LastFirmwareStep = 0;
        m_BatchCount = 0;
        m_Connected = true;
        // A new connection number makes posts from any earlier link stale. Only the identity
        // request is then queued; the full read waits for CheckDeviceModel.
        m_Poster.NextConnection();
        RequestDeviceInfo(0);
    }
    m_View.SetConnectButtonBitmap(true);
    // The thread starts only after the lock is dropped and the identity request is queued.
    m_Thread.StartCommThread();
}

void CDeviceConnection::OnUsbReconnect()
{
    g_StatusPollCount = 0;
    // While connected, a reconnect message changes only the poll count.
    if (m_Connected)
        return;
    // What is present now was not plugged in: only a device that comes later is an arrival.
    LearnPresentDevices();
    // If no device is found, the link stays closed and no message is shown. A later arrival seen
    // by CheckDevicePresence can still open a device.
    if (!m_Link.FindAndOpenHidDevice())
        return;
    ConnectOpened(true);
}

void CDeviceConnection::OnConnectButton()
{
    // The button toggles. While connected it stops the thread, pauses and closes the link;
    // otherwise it opens a device and, unlike the reconnect path, reports a failure.
    if (m_Connected)
    {
        StopThread();
        m_Clock.SleepFor(kDisconnectPause);
        DisconnectUsb();
        return;
    }
    if (!m_Link.FindAndOpenHidDevice())
    {
        m_View.ShowConnectFailure();
        return;
    }
    ConnectOpened(false);
}

void CDeviceConnection::OnDeviceArrival(const std::string& path)
{
    // An arrival while connected is ignored, so only one device is driven at a time.
    if (m_Connected)
        return;
    if (m_Link.OpenArrivedDevice(path))
        ConnectOpened(true);
}

void CDeviceConnection::OnDeviceRemoval(const std::string& path)
{
    const int step = g_LastFirmwareStep;
    // A removal counts only for the device in use and only while the link is up. It is also
    // ignored during the FW_DSP_START and FW_PROBE steps.
    if (!SamePathIgnoringCase(path, m_Link.GetDevicePath()) || !g_UsbLinkUp || step == FW_DSP_START ||
        step == FW_PROBE)
        return;
    // After its end step the device restarts into the new firmware: the end's reply (or, when
    // none comes, the link error) decides how the update ended, not the restart.
    if (g_UpgradeRunning && (step == FW_DSP_END || step == FW_CTRL_END))
        return;
    g_UsbLinkUp = 0;
    g_UpgradeRunning = 0;
    Disconnect();
    m_View.ShowConnectFailure();
}

void CDeviceConnection::LearnPresentDevices()
{
    // Replaces the known list with what is enumerated now, so none of these paths can later count
    // as an arrival.
    m_PresentPaths.clear();
    for (const HidDeviceInfo& info : m_Link.Port().Enumerate())
        m_PresentPaths.push_back(info.path);
}

void CDeviceConnection::CheckDevicePresence()
{
    std::vector<std::string> present;
    for (const HidDeviceInfo& info : m_Link.Port().Enumerate())
        present.push_back(info.path);
    const auto contains = [](const std::vector<std::string>& list, const std::string& path)
    { return std::find(list.begin(), list.end(), path) != list.end(); };
    // The new list becomes the known one, and both loops use the local copies. Removals run before
    // arrivals: with {A} before and {B} now, A's removal closes the link first, so B's arrival
    // finds it disconnected and can open it.
    const std::vector<std::string> before = std::exchange(m_PresentPaths, present);
    for (const std::string& path : before)
        if (!contains(present, path))
            OnDeviceRemoval(path);
    for (const std::string& path : present)
        if (!contains(before, path))
            OnDeviceArrival(path);
}

int CDeviceConnection::Disconnect()
{
    if (m_Connected)
    {
        StopThread();
        DisconnectUsb();
    }
    return 1;
}

int CDeviceConnection::DisconnectForUpdate()
{
    Disconnect();
    return 0;
}

void CDeviceConnection::CloseAtExit()
{
    // Runs without checking m_Connected. It is called from the destructor and from the window's
    // close, so it may run twice.
    StopThread();
    m_Link.CloseHandle();
    m_Link.ReleaseDevicePath();
    m_Connected = false;
}

void CDeviceConnection::StopThread()
{
    m_Thread.StopCommThread();
}

void CDeviceConnection::DisconnectUsb()
{
    // The connection number moves on first, so posts the closing link still makes are no longer
    // current.
    m_Poster.NextConnection();
    m_Link.CloseHandle();
    m_Connected = false;
    g_ChangeStamp = 0;
    g_LastFirmwareStep = 0;
    m_View.ShowDisconnected();
    m_Model.ClearChangeStamps(0);
    m_View.HideTransferPopup();
    g_TransferActive = 0;
    m_View.SetConnectButtonBitmap(false);
    m_Link.ReleaseDevicePath();
    // Leaving "not connected" takes the connect button or a device that arrives from now on: a
    // device still present (a wrong model, one that answered with an empty reply, one that has
    // just restarted after its update) is not opened again by itself.
    LearnPresentDevices();
}

// ---- Model check and the read of the device's settings -------------------------------------------

void CDeviceConnection::CheckDeviceModel()
{
    // Only the first kModelCheckLength bytes are compared. On a mismatch the link is closed if it
    // is open, and the model is blanked to spaces, so the window's status shows no model.
    if (std::memcmp(g_DeviceModel, g_ExpectedModel, kModelCheckLength) != 0)
    {
        if (m_Connected)
        {
            StopThread();
            m_Clock.SleepFor(kDisconnectPause);
            DisconnectUsb();
        }
        m_Command.ClearQueue();
        std::memset(g_DeviceModel, ' ', sizeof g_DeviceModel);
        return;
    }
    // One hold of g_SendLock covers the counted system and preset reads and the bank read of
    // preset 0. RequestDeviceInfo and UploadPreset each take the lock again inside this hold.
    std::lock_guard lock(g_SendLock);
    RequestDeviceInfo(1);
    UploadPreset(0);
}

void CDeviceConnection::RequestDeviceInfo(int all)
{
    std::lock_guard lock(g_SendLock);
    // With all = 0 only the identity request is queued, uncounted. With all = 1, four system reads
    // and then one read per device preset are queued, counted from m_BatchCount.
    if (!all)
    {
        Queue(BuildSystemRequest(static_cast<int>(g_IdentityRequest), 0));
        return;
    }
    for (int sub : {SYS_SETTINGS, SYS_SPEAKER_TYPES, SYS_SOURCE_VOLUMES, SYS_LOCK})
        QueueCounted(BuildSystemRequest(sub, 0));
    for (int preset = 1; preset <= kDevicePresets; ++preset)
        QueueCounted(BuildSystemRequest(SYS_PRESET, preset));
}

void CDeviceConnection::OnParamReceived(int bank)
{
    {
        std::lock_guard lock(g_SendLock);
        // g_CurrentPreset is loaded into the model's bank under the lock; only after that does the
        // view redraw from the model.
        m_Model.LoadPresetImage(g_CurrentPreset, bank);
    }
    m_View.RefreshAll();
    m_View.WithdrawConnectFailure();
    // From now on every edit is stamped and sent.
    g_ChangeStamp = 1;
}

void CDeviceConnection::OnLinkError()
{
    // Ignored once disconnected, so a second error from the same link shows no second message.
    if (!m_Connected)
        return;
    StopThread();
    m_Clock.SleepFor(kDisconnectPause);
    g_UpgradeRunning = 0;
    DisconnectUsb();
    // Cleared after DisconnectUsb, since DisconnectUsb leaves the queue alone.
    m_Command.ClearQueue();
    m_View.ShowConnectFailure();
}

void CDeviceConnection::OnReplyError()
{
    if (m_Connected)
    {
        StopThread();
        DisconnectUsb();
    }
    // The firmware message is shown even when the link was already closed.
    m_View.ShowFirmwareMessage();
}

void CDeviceConnection::OnTransferDone()
{
    m_View.HideTransferPopup();
    g_TransferActive = 0;
}

void CDeviceConnection::OnDeviceSource(int code)
{
    {
        std::lock_guard lock(g_SendLock);
        // Each status report is written into the system block under the lock before the view shows
        // it.
        g_SystemBlock[kSysInputSource] = static_cast<std::uint8_t>(code);
    }
    m_View.ShowDeviceSource(code);
}

void CDeviceConnection::OnDeviceVolume(int volume)
{
    {
        std::lock_guard lock(g_SendLock);
        WriteWord(g_SystemBlock + kSysMasterVolume, static_cast<std::uint16_t>(volume));
    }
    m_View.ShowDeviceVolume(volume);
}

void CDeviceConnection::OnDeviceState(int state)
{
    {
        std::lock_guard lock(g_SendLock);
        g_SystemBlock[kSysDeviceState] = static_cast<std::uint8_t>(state);
    }
    m_View.ShowDeviceState(state);
}

void CDeviceConnection::OnPositionReceived()
{
    {
        std::lock_guard lock(g_SendLock);
        // Caps the current position byte at 3: a stored 7 becomes 3, and a 2 stays 2.
        g_ListenPositions[kListenCurrentByte] =
            std::min<std::uint8_t>(g_ListenPositions[kListenCurrentByte], 3);
    }
    m_View.ShowListeningPositionReset();
}

void CDeviceConnection::OnEffectReceived()
{
    std::lock_guard lock(g_SendLock);
    m_Model.GetEffect()->LoadRecord(g_CurrentPreset.effect);
}

// ---- Batches -------------------------------------------------------------------------------------

void CDeviceConnection::Queue(std::unique_ptr<CSendData> frame)
{
    m_Command.AddCommand(std::move(frame));
}

void CDeviceConnection::QueueCounted(std::unique_ptr<CSendData> frame)
{
    if (!frame)
        return;
    // A null frame returns above without using a number. Sequences therefore run 0, 1, 2 and so on
    // over queued frames only, and the count ends one past the last number.
    frame->SetSequence(m_BatchCount++);
    Queue(std::move(frame));
}

// The frame that ends a batch keeps the count: its sequence is the batch's range.
void CDeviceConnection::QueueLast(std::unique_ptr<CSendData> frame, bool download)
{
    if (!frame)
        return;
    // The last frame takes the count without incrementing it, so its sequence equals the popup's
    // range. After frames 0 to 4 it gets 5, and ShowBatch shows 0 to 5.
    frame->SetSequence(m_BatchCount);
    if (download)
        frame->SetEndOfDownload(1);
    else
        frame->SetEndOfUpload(1);
    Queue(std::move(frame));
}

void CDeviceConnection::ShowBatch(int flag)
{
    g_TransferActive = 1;
    m_View.ShowTransferPopup(m_BatchCount, flag);
}

void CDeviceConnection::QueueBankReads(int preset, int intoLive, bool endsBatch)
{
    // Queues one music read, then one read per output channel. With endsBatch, the last channel
    // closes the batch as an upload.
    QueueCounted(BuildBankRequest(preset, FRAME_TYPE_MUSIC, 2, intoLive));
    for (int channel = 0; channel < kOutputChannels; ++channel)
    {
        auto frame = BuildBankRequest(preset, FRAME_TYPE_OUTPUT, channel, intoLive);
        if (endsBatch && channel == kOutputChannels - 1)
            QueueLast(std::move(frame), false);
        else
            QueueCounted(std::move(frame));
    }
}

void CDeviceConnection::UploadPreset(int preset)
{
    // Stamping stops before the read, so edits made while the read is pending are not stamped;
    // OnParamReceived turns stamping back on.
    g_ChangeStamp = 0;
    if (!m_Connected)
    {
        m_View.ShowConnectFailure();
        return;
    }
    // The connection read (preset 0) continues the count of the system reads, under the caller's
    // lock.
    std::lock_guard lock(g_SendLock);
    // Preset 0 continues the count from RequestDeviceInfo(1), so the connection read forms one
    // batch. Any other preset starts a new batch at 0.
    if (preset != 0)
        m_BatchCount = 0;
    QueueBankReads(preset, 1, true);
    ShowBatch(preset == 0 ? 0 : 1);
}

void CDeviceConnection::DownloadPreset(int preset, int packFirst)
{
    if (!m_Connected)
    {
        m_View.ShowConnectFailure();
        return;
    }
    std::lock_guard lock(g_SendLock);
    m_BatchCount = 0;
    std::array<std::uint8_t, kOutputChannels> mutes{};
    // With packFirst, the outputs are packed and the last output block ends the batch. The
    // numbering is system write 0, music block 1, then output blocks from 2, with the last taking
    // the count.
    if (packFirst)
    {
        m_Model.PackOutputs();
    }
    else
    {
        // The outputs stay muted while the preset goes out.
        for (int channel = 0; channel < kOutputChannels; ++channel)
        {
            // Each channel's mute field is saved and set to 0, then its basic frame is queued
            // ahead of the preset.
            mutes[static_cast<std::size_t>(channel)] = g_CurrentPreset.outputs[channel].mute;
            g_CurrentPreset.outputs[channel].mute = 0;
            QueueCounted(BuildItemFrame(FRAME_TYPE_OUTPUT, channel, kSlotBasic));
        }
    }
    QueueCounted(BuildSystemWrite(SYS_PRESET, preset));
    QueueCounted(BuildBlockFrame(preset, FRAME_TYPE_MUSIC, 2, 1));
    for (int channel = 0; channel < kOutputChannels; ++channel)
    {
        auto block = BuildBlockFrame(preset, FRAME_TYPE_OUTPUT, channel, 1);
        if (packFirst && channel == kOutputChannels - 1)
            QueueLast(std::move(block), true);
        else
            QueueCounted(std::move(block));
    }
    // Without packFirst, the saved mute values are restored and their basic frames follow the
    // blocks; the last of these frames ends the batch.
    if (!packFirst)
    {
        for (int channel = 0; channel < kOutputChannels; ++channel)
        {
            g_CurrentPreset.outputs[channel].mute = mutes[static_cast<std::size_t>(channel)];
            auto restore = BuildItemFrame(FRAME_TYPE_OUTPUT, channel, kSlotBasic);
            if (channel == kOutputChannels - 1)
                QueueLast(std::move(restore), true);
            else
                QueueCounted(std::move(restore));
        }
    }
    ShowBatch(1);
}

void CDeviceConnection::DownloadAll()
{
    if (!m_Connected)
        return;
    std::lock_guard lock(g_SendLock);
    m_BatchCount = 0;
    // Preset 0's blocks go out with flag 1, then the position write uncounted. Each device preset
    // is then selected and written with flag 0, and only the last preset's last output block ends
    // the batch.
    QueueCounted(BuildBlockFrame(0, FRAME_TYPE_MUSIC, 2, 1));
    for (int channel = 0; channel < kOutputChannels; ++channel)
        QueueCounted(BuildBlockFrame(0, FRAME_TYPE_OUTPUT, channel, 1));
    Queue(BuildSystemWrite(SYS_POSITION, 0));
    for (int preset = 1; preset <= kDevicePresets; ++preset)
    {
        QueueCounted(BuildSystemWrite(SYS_PRESET, preset));
        QueueCounted(BuildBlockFrame(preset, FRAME_TYPE_MUSIC, 2, 0));
        for (int channel = 0; channel < kOutputChannels; ++channel)
        {
            auto block = BuildBlockFrame(preset, FRAME_TYPE_OUTPUT, channel, 0);
            if (preset == kDevicePresets && channel == kOutputChannels - 1)
                QueueLast(std::move(block), true);
            else
                QueueCounted(std::move(block));
        }
    }
    ShowBatch(1);
}

int CDeviceConnection::UploadAllToFile()
{
    if (!m_Connected)
    {
        m_View.ShowConnectFailure();
        return 0;
    }
    std::lock_guard lock(g_SendLock);
    m_BatchCount = 0;
    // Every device preset is read with intoLive 0, and only the last preset's reads end the batch.
    // Returns 1 once the reads are queued, 0 when not connected.
    for (int preset = 1; preset <= kDevicePresets; ++preset)
        QueueBankReads(preset, 0, preset == kDevicePresets);
    ShowBatch(1);
    return 1;
}

void CDeviceConnection::SendCommand(int subCommand, int value)
{
    if (!m_Connected)
        return;
    std::lock_guard lock(g_SendLock);
    // Queues one uncounted write with no popup. The write is dropped without a message when
    // disconnected.
    Queue(BuildSystemWrite(subCommand, value));
}

void CDeviceConnection::EditStatus(const std::function<void()>& edit)
{
    std::lock_guard lock(g_SendLock);
    // The command layer is told of the status edit before it runs, and both happen under the same
    // hold of the lock.
    m_Command.BeginStatusEdit();
    edit();
}

void CDeviceConnection::MuteLinkGroup(int channel, int mute)
{
    if (!m_Connected)
        return;
    std::lock_guard lock(g_SendLock);
    // For each output in the channel's link group, muting saves the current field and sets it to
    // 0, and unmuting restores the saved value.
    for (int i : LinkGroupOf(channel))
    {
        CKTV_OutData& out = *m_Model.GetOutData(i);
        if (mute)
        {
            m_SavedMute[static_cast<std::size_t>(i)] = out.GetMute();
            out.SetMute(0);
        }
        else
        {
            out.SetMute(m_SavedMute[static_cast<std::size_t>(i)]);
        }
        // Sent here; the change scan must not send the slot a second time.
        out.SetBasicStamp(0);
        Queue(BuildRequestedFrame(out.PackBasic(1)));
    }
}

void CDeviceConnection::MuteAroundSend(int channel, bool lastOfPair)
{
    if (!m_Connected || channel < 0 || channel >= kOutputChannels)
        return;
    std::lock_guard lock(g_SendLock);
    CKTV_OutData& out = *m_Model.GetOutData(channel);
    // Queues three frames for one channel: a basic frame with mute 0, the output block, then a
    // basic frame with the saved mute. m_SavedMuteOne holds one channel's value only.
    m_SavedMuteOne = out.GetMute();
    out.SetMute(0);
    out.SetBasicStamp(0);
    Queue(BuildRequestedFrame(out.PackBasic(1)));
    out.PackRecord();
    auto block = BuildBlockFrame(0, FRAME_TYPE_OUTPUT, channel, 1);
    // With lastOfPair the block is marked to finish on its reply; only a block that was built gets
    // the mark.
    if (block && lastOfPair)
        block->SetDoneOnReply(1);
    Queue(std::move(block));
    out.SetMute(m_SavedMuteOne);
    out.SetBasicStamp(0);
    Queue(BuildRequestedFrame(out.PackBasic(1)));
}

void CDeviceConnection::SendOutputBlock(int channel)
{
    if (!m_Connected || channel < 0 || channel >= kOutputChannels)
        return;
    std::lock_guard lock(g_SendLock);
    m_Model.GetOutData(channel)->PackRecord();
    Queue(BuildBlockFrame(0, FRAME_TYPE_OUTPUT, channel, 1));
}

// ---- Firmware update -----------------------------------------------------------------------------

bool CDeviceConnection::LoadFirmwareFile(const std::filesystem::path& path)
{
    return m_Firmware.LoadFirmwareFile(path);
}

bool CDeviceConnection::ConnectForFirmwareUpdate()
{
    constexpr auto kSearchTime = std::chrono::milliseconds(10000);
    const auto start = m_Clock.Now();
    // Polls every 50 ms of the device clock until a device opens or 10 s pass, which is about 200
    // tries. On time-out the update flag is cleared and the failure is shown.
    while (!m_Link.FindAndOpenHidDevice())
    {
        if (m_Clock.Now() - start > kSearchTime)
        {
            g_UpgradeRunning = 0;
            m_View.ShowConnectFailure();
            m_Command.ClearQueue();
            return false;
        }
        m_Clock.SleepFor(std::chrono::milliseconds(50));
        SetUpgradeStatusText(g_Language ? "搜索待升级设备" : "Search for upgraded devices");
    }
    // Unlike ConnectOpened, this queues no identity request or read, and it sets the update flag
    // before the thread starts.
    m_Command.ClearQueue();
    g_UpgradeRunning = 1;
    g_LastFirmwareStep = 0;
    m_Connected = true;
    m_Poster.NextConnection();
    m_Thread.StartCommThread();
    return true;
}

void CDeviceConnection::OnUpgradeStatus(std::intptr_t lParam)
{
    // Any status other than 179 leaves the update running. Status 179 closes the link and reports
    // success.
    if (lParam != 179)
        return;
    StopThread();
    g_UpgradeRunning = 0;
    DisconnectUsb();
    m_View.ShowUpdateSuccess();
}
