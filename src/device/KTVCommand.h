#pragma once

// The command and reply layer: the queue of frames waiting for the device, the assembler that
// turns received bytes into reply frames, the check, and the filing of each reply: remove the
// head frame on an acknowledgement, write it again after a rejection, copy data into the
// parameter image. It tells the view what arrived by posted messages and never waits for it.
//
// Runs on the transfer thread under g_SendLock; the user-interface thread queues under the same
// lock. The receive side works in two fixed buffers and allocates nothing.

#include "LinkMessages.h"
#include "SendDataQueue.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

constexpr int kReplyBufferBytes = 400;
constexpr int kReplyHeaderBytes = 13;

class CKTVCommand
{
public:
    CKTVCommand() = default;
    CKTVCommand(const CKTVCommand&) = delete;
    CKTVCommand& operator=(const CKTVCommand&) = delete;

    void SetOwner(MessagePoster* owner) { m_Owner = owner; }
    // The transfer popup's bar follows the sequence of each answered batch frame.
    void SetProgressSink(std::function<void(int sequence)> sink) { m_Progress = std::move(sink); }
    // The firmware dialog: the text of a step (or "" to keep the text) and one progress step.
    void SetFirmwareStatusSink(std::function<void(const char* text)> sink)
    {
        m_FirmwareStatus = std::move(sink);
    }

    void AddCommand(std::unique_ptr<CSendData> frame) { m_Queue.Add(std::move(frame)); }
    CSendData* GetHead() const { return m_Queue.GetHead(); }
    int GetCount() const { return m_Queue.GetCount(); }
    void RemoveHead() { m_Queue.RemoveHead(); }
    void ClearQueue();
    void ResetReceiver();
    void RewindHead();

    // Hands in one 65-byte report (the report id is dropped). Returns 1 when a complete frame
    // passed its check, whatever its kind; also 1 when no device is open or count is 0.
    int FeedHidReport(const HidReport& report, int count, bool deviceOpen = true);
    // Assembles n received bytes; returns the check's result once a frame is complete, else 0.
    int ParseBytes(const std::uint8_t* bytes, int n);

    bool IsCollecting() const { return m_InFrame; }

    // A user's edit of what the status poll reports (input source, master volume, sound), under
    // g_SendLock with the edit. A poll queued ahead of the edit's write still reports the old
    // values, so the next replies are only counted; and a difference posted before the edit was
    // seen against the old values: it carries the number of edits counted then as its lParam and
    // is stale now.
    void BeginStatusEdit();
    bool IsCurrentStatusReport(std::intptr_t editsWhenPosted) const
    {
        return editsWhenPosted == m_StatusEdits;
    }

private:
    int CheckFrame();
    void UpdateStatus(CSendData& head, bool accepted);
    void OnDataReply();
    void OnMicReply(const std::uint8_t* payload, int length, bool marked);
    void OnMusicReply(const std::uint8_t* payload, int length, bool marked);
    void OnOutputReply(const std::uint8_t* payload, int length, bool marked);
    void OnSystemReply(const std::uint8_t* payload, int length);
    void OnEffectReply(const std::uint8_t* payload, int length, bool marked);
    void OnStatusPoll(const std::uint8_t* payload, int length);
    void Post(int message, std::intptr_t wParam, std::intptr_t lParam);
    void EndFrame();

    MessagePoster* m_Owner = nullptr;
    std::function<void(int)> m_Progress;
    std::function<void(const char*)> m_FirmwareStatus;
    int m_FrameLength = 0;
    std::array<std::uint8_t, kReplyBufferBytes> m_Frame{};
    CSendDataQueue m_Queue;
    int m_PreambleCount = 0;
    int m_Received = 0;
    int m_PayloadLength = 0;
    int m_Kind = 0;
    int m_Type = 0;
    int m_Bank = 0;
    int m_Channel = 0;
    int m_Code = 0;
    bool m_InFrame = false;
    bool m_StepTextShown = false;
    std::intptr_t m_StatusEdits = 0;
};
