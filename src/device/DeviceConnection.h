#pragma once

// The main view's side of the device link, free of widgets so that tests drive it: making the
// connection (start-up, connect button, device arrival), the model check, the read of the
// device's settings, closing the link (by the user, a link error, an empty reply, removal), the
// handling of every message the transfer side posts, and the batches that move whole presets.
// The main view forwards its device operations here.

#include "ConnectionView.h"
#include "DeviceClaims.h"
#include "FirmwareUpdate.h"
#include "KTVCommand.h"
#include "TransferThread.h"
#include "UsbLink.h"

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CKTV_Data;

class CDeviceConnection
{
public:
    // poster: delivers the device layer's messages to HandleMessage on the user-interface
    // thread (the program's event queue, or a test's recorder).
    CDeviceConnection(CKTV_Data& model, HidPort& port, MessagePoster& poster, ConnectionView& view,
                      DeviceClock& clock = SystemClock(), std::string claimsFolder = std::string());
    ~CDeviceConnection();
    CDeviceConnection(const CDeviceConnection&) = delete;
    CDeviceConnection& operator=(const CDeviceConnection&) = delete;

    // Dispatches one posted message; false for a message that is not the link's. A message of a
    // link that has since been closed is taken and dropped.
    bool HandleMessage(const LinkPost& post);
    // A message of no link in particular.
    bool HandleMessage(int message, std::intptr_t wParam, std::intptr_t lParam)
    {
        return HandleMessage(LinkPost{message, wParam, lParam, 0});
    }

    // The ways in and out.
    void OnUsbReconnect();
    void OnConnectButton();
    void OnDeviceArrival(const std::string& path);
    void OnDeviceRemoval(const std::string& path);
    // Compares the devices present with those it knew and turns the difference into arrivals and
    // removals; the program calls it about once a second. It knows the devices present at start-up
    // and after every close of the link, so a device that was there all along is no arrival.
    void CheckDevicePresence();
    int Disconnect();
    int DisconnectForUpdate();
    void CloseAtExit();
    bool IsConnected() const { return m_Connected; }

    // Handlers of the posted messages.
    void CheckDeviceModel();
    void OnParamReceived(int bank);
    void OnLinkError();
    void OnReplyError();
    void OnTransferDone();
    void OnDeviceSource(int code);
    void OnDeviceVolume(int volume);
    void OnDeviceState(int state);
    void OnPositionReceived();
    void OnEffectReceived();

    // Firmware update (user-interface thread): load the file, then, after DisconnectForUpdate,
    // open the device in update mode (searching for up to 10 s).
    bool LoadFirmwareFile(const std::filesystem::path& path);
    bool ConnectForFirmwareUpdate();
    void OnUpgradeStatus(std::intptr_t lParam);
    CFirmwareUpdate& Firmware() { return m_Firmware; }

    // Batches and single commands (user-interface thread).
    void RequestDeviceInfo(int all);
    void UploadPreset(int preset);
    void DownloadPreset(int preset, int packFirst);
    void DownloadAll();
    // Reads presets 1..6 into the bank store; the last reply leads to SaveAllPresetsFile.
    int UploadAllToFile();
    void SendCommand(int subCommand, int value);
    // Makes a user's edit of what the status poll reports (input source, master volume, sound)
    // under the link's lock, so that no status reply is compared with a half-made edit; the status
    // replies that follow are only counted for a while and the differences posted before the edit
    // are dropped: both tell of the old values and would undo the edit.
    void EditStatus(const std::function<void()>& edit);
    void MuteLinkGroup(int channel, int mute);
    // lastOfPair: the block's reply ends the transfer (the last channel of the active pair link).
    void MuteAroundSend(int channel, bool lastOfPair);
    // Packs an output channel into its record and queues the write of its whole block from the
    // live image (an equaliser reset, a link copy); nothing while not connected.
    void SendOutputBlock(int channel);

    CKTVCommand& Command() { return m_Command; }
    CUsbLink& Link() { return m_Link; }
    CTransferThread& Thread() { return m_Thread; }
    int GetBatchCount() const { return m_BatchCount; }

private:
    // Stamps every message the transfer side posts with the number of the link open at that
    // moment; the number travels with the message. A message of a link that has since been closed
    // (a link error posted just before a removal, say) may still be on its way when the next link
    // opens; HandleMessage drops it.
    class ConnectionPoster : public MessagePoster
    {
    public:
        explicit ConnectionPoster(MessagePoster& target) : m_Target(target) {}
        void Deliver(const LinkPost& post) override;
        bool IsCurrent(const LinkPost& post) const
        {
            return post.connection == 0 || post.connection == m_Connection.load();
        }
        void NextConnection() { ++m_Connection; }

    private:
        MessagePoster& m_Target;
        std::atomic<std::uint64_t> m_Connection{1};
    };

    void LearnPresentDevices();
    void ConnectOpened(bool underLock);
    void DisconnectUsb();
    void StopThread();
    void Queue(std::unique_ptr<CSendData> frame);
    void QueueCounted(std::unique_ptr<CSendData> frame);
    void QueueLast(std::unique_ptr<CSendData> frame, bool download);
    void QueueBankReads(int preset, int intoLive, bool endsBatch);
    void ShowBatch(int flag);

    CKTV_Data& m_Model;
    ConnectionPoster m_Poster;
    ConnectionView& m_View;
    DeviceClock& m_Clock;
    DeviceClaims m_Claims;
    CKTVCommand m_Command;
    CUsbLink m_Link;
    CTransferThread m_Thread;
    CFirmwareUpdate m_Firmware;
    bool m_Connected = false;
    int m_BatchCount = 0;
    std::array<int, 6> m_SavedMute{};
    std::vector<std::string> m_PresentPaths;
    int m_SavedMuteOne = 0;
};
