#pragma once

// The device side of the byte protocol: an amplifier with a live preset, six stored presets and
// its system values, which takes the program's 65-byte reports, answers each frame as the
// amplifier does and keeps a list of every frame it got. Faults can be switched on at any time to
// see how the program copes with a device that misbehaves.
//
// Thread-safe: the program's transfer thread feeds and reads it through a port while a test
// thread looks at its state and injects faults.

#include "SendData.h"
#include "SimFrame.h"
#include "SimImage.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

enum class SimFault
{
    Silent,       // answer nothing (the frame is still carried out)
    Reject,       // answer every frame with a rejection and carry out none
    BadCheck,     // the reply's check byte is wrong
    BadEnd,       // the reply's end byte is wrong
    EmptyData,    // data replies carry no payload
    SplitReply,   // a reply starts two bytes before a report boundary: A2 A2 | A2 A3 ...
    StrayReports, // an all-zero report before each reply, and all-zero reports while idle
};

// What the status poll reports; the amplifier's front panel can change it.
struct SimStatus
{
    std::uint8_t volume = 0;
    std::uint8_t state = 0;
    std::uint8_t source = 0;

    bool operator==(const SimStatus&) const = default;
};

// A frame the amplifier received intact, numbered in arrival order from 0.
struct SimRecordedFrame
{
    std::uint64_t sequence = 0;
    SimFrame frame;
};

class SimulatedAmplifier
{
public:
    static constexpr int kAlways = -1;
    // While StrayReports is on, an idle line yields an all-zero report this often.
    static constexpr std::chrono::milliseconds kStrayInterval{100};
    static constexpr const char* kIdentity = "QAD-330-31EQ-V3.0";
    static constexpr std::size_t kIdentityBytes = 17;

    enum class ReadResult
    {
        Report,  // a report was taken
        Nothing, // none pending
        Gone,    // unplugged since the reader opened it
    };

    SimulatedAmplifier();

    // --- the wire, as a port uses it ---------------------------------------------------------
    // Takes one report from the program (byte 0, the report id, is dropped). False while unplugged.
    bool ReceiveReport(const HidReport& report);
    // The next reply report, if any. `plug` is the plug count the reader saw when it opened.
    ReadResult TakeReport(HidReport& report, std::uint64_t plug);
    // As TakeReport, waiting up to `timeout` in real time for a report to become pending.
    ReadResult WaitForReport(HidReport& report, std::chrono::milliseconds timeout, std::uint64_t plug);
    std::size_t PendingReports() const;
    // Forgets replies nobody read (a new handle does not see an old handle's reports).
    void DropPendingReports();

    // --- plugging and the one exclusive handle --------------------------------------------------
    void Unplug();
    void PlugIn();
    bool IsPlugged() const;
    // Counts unplug events: a handle opened before the last unplug is dead.
    std::uint64_t PlugCount() const;
    // The exclusive open: the plug count the claim belongs to, or nothing while unplugged or
    // already claimed.
    std::optional<std::uint64_t> Claim();
    // Gives up a claim made at plug count `plug`; a claim from before an unplug is already gone.
    void Release(std::uint64_t plug);
    bool IsClaimed() const;

    // --- faults ------------------------------------------------------------------------------
    // The fault applies to the next `frames` frames received, or to all of them with kAlways.
    // Several faults may be on at once; Silent wins over the others.
    void InjectFault(SimFault fault, int frames = kAlways);
    // Arms the fault when a frame of this type and channel byte arrives (the firmware steps travel
    // as type 4 with the step code in the channel byte): it applies to that frame and the next
    // frames - 1. One arming per call.
    void InjectFaultAt(SimFault fault, std::uint8_t type, std::uint8_t channel, int frames = 1);
    // After answering a frame of this type and channel, once its reply has been read, the device
    // restarts: the open handle dies and the device enumerates again (as the DSP does after the
    // start of a firmware update).
    void RestartAfter(std::uint8_t type, std::uint8_t channel);
    void ClearFault(SimFault fault);
    void ClearFaults();
    bool HasFault(SimFault fault) const;
    void SetIdentity(const std::string& text);
    std::string Identity() const;

    // --- what was received ---------------------------------------------------------------------
    // Intact frames with a sequence number of at least `fromSequence`, oldest first.
    std::vector<SimRecordedFrame> ReceivedFrames(std::uint64_t fromSequence = 0) const;
    std::size_t ReceivedFrameCount() const;
    void ClearReceivedFrames(); // the numbering goes on
    // Frames whose end byte or check byte was wrong, or whose length could not be right.
    std::size_t DamagedFrameCount() const;

    // --- state -------------------------------------------------------------------------------
    // Bank 0 is the live image, 1..6 the stored presets.
    SimPresetImage Image(int bank) const;
    void SetImage(int bank, const SimPresetImage& image);
    SimSystemBlock SystemBlock() const;
    void SetSystemBlock(const SimSystemBlock& block);
    SimSmallBlock SourceVolumes() const;
    SimSmallBlock LockBlock() const;
    SimSmallBlock MixGlobals() const;
    // The status is the source, master volume and state of the system block, so a written setting
    // shows in the next poll; SetStatus is the front panel changing them.
    SimStatus Status() const;
    void SetStatus(const SimStatus& status);
    // Everything back to a fresh device, as the factory-reset command does. Faults, identity and
    // the received list stay.
    void FactoryReset();

private:
    // A frame the amplifier knows and carries out; one it does not know, which it acknowledges and
    // ignores (the firmware steps, for one); or one it knows but cannot carry out (no such channel,
    // bank or slot, or the wrong length), which it rejects.
    enum class Outcome
    {
        Done,
        Unknown,
        Refused,
    };

    void ResetStateLocked();
    void HandleLocked(const SimFrame& frame);
    SimFrame AnswerLocked(const SimFrame& frame);
    Outcome ApplyWriteLocked(const SimFrame& frame);
    Outcome ApplySystemWriteLocked(const SimFrame& frame);
    Outcome ReadRequestLocked(const SimFrame& frame, std::vector<std::uint8_t>& payload) const;
    Outcome ReadSystemLocked(const SimFrame& frame, std::vector<std::uint8_t>& payload) const;
    SimPresetImage* BankLocked(int bank);
    const SimPresetImage* BankLocked(int bank) const;
    bool FaultOnLocked(SimFault fault) const;
    void CountDownFaultsLocked();
    ReadResult TakeLocked(HidReport& report, std::uint64_t plug);

    mutable std::mutex m_Mutex;
    std::condition_variable m_ReportReady;

    SimPresetImage m_Live{};
    std::vector<SimPresetImage> m_Presets;
    SimSystemBlock m_System{};
    SimSmallBlock m_SourceVolumes{};
    SimSmallBlock m_Lock{};
    SimSmallBlock m_Mix{};
    std::string m_Identity = kIdentity;

    SimFrameAssembler m_Assembler;
    std::deque<HidReport> m_Pending;
    std::vector<SimRecordedFrame> m_Received;
    std::uint64_t m_NextSequence = 0;
    std::size_t m_Damaged = 0;
    std::map<SimFault, int> m_Faults; // remaining frames, or kAlways
    struct FaultTrigger
    {
        SimFault fault;
        std::uint8_t type;
        std::uint8_t channel;
        int frames;
    };
    std::vector<FaultTrigger> m_Triggers;
    std::optional<std::pair<std::uint8_t, std::uint8_t>> m_RestartAfter;
    bool m_RestartWhenRead = false;

    bool m_Plugged = true;
    bool m_Claimed = false;
    std::uint64_t m_PlugCount = 0;
};
