/*
 * Plays the amplifier end of the wire: reports written by the port are reassembled into frames,
 * each intact frame is logged, answered from in-memory preset, system and small blocks, possibly
 * altered by injected faults, and its reply is cut into reports on a pending queue that reads
 * drain. One mutex guards all of this state, and a condition variable wakes waiting readers when
 * replies arrive or the device goes away. A plug count, raised on unplug and on restart, ties each
 * claim and read to the connection it was made on, so an older handle gets Gone. Faults last a
 * number of handled frames or until cleared, and can be armed to begin at the first frame for a
 * given type and channel.
 */
#include "SimulatedAmplifier.h"

#include <algorithm>
#include <stdexcept>

using namespace simwire;
using namespace simimage;

namespace
{
// Which record of a preset a frame type addresses, and how much of it one block carries.
struct RecordPlace
{
    std::size_t offset = 0;
    std::size_t size = 0;
    std::size_t block = 0;
};

// Fills place and tells whether type and channel name a record: the mic answers only on channel 0,
// the music input only on channel 2, outputs on 0..5. An output block is 296 of its 304 bytes, the
// effect block 96 of 152, an input block the whole 112.
bool FindRecord(std::uint8_t type, std::uint8_t channel, RecordPlace& place)
{
    switch (type)
    {
    case kTypeMic:
        place = {kMicOffset, kInputBytes, kInputBytes};
        return channel == kMicChannel;
    case kTypeMusic:
        place = {kMusicOffset, kInputBytes, kInputBytes};
        return channel == kMusicChannel;
    case kTypeOutput:
        if (channel >= kOutputChannels)
            return false;
        place = {OutputOffset(channel), kOutputBytes, kOutputBlockBytes};
        return true;
    case kTypeEffect:
        // The program never addresses the effect by channel, so any channel byte names it.
        place = {kEffectOffset, kEffectBytes, kEffectBlockBytes};
        return true;
    default:
        return false;
    }
}

bool IsRecordType(std::uint8_t type)
{
    return type == kTypeMic || type == kTypeMusic || type == kTypeOutput || type == kTypeEffect;
}

// Which faults apply to the frame being handled, captured before the counters tick.
struct ActiveFaults
{
    bool silent = false;
    bool reject = false;
    bool badCheck = false;
    bool badEnd = false;
    bool emptyData = false;
    bool split = false;
    bool stray = false;
};

constexpr std::uint8_t kWrongEnd = 0x55;
// Leading filler that puts the report boundary after the reply's second byte.
constexpr std::size_t kSplitLead = kHidPayloadBytes - 2;
constexpr std::size_t kSourceByte = 0;
constexpr std::size_t kVolumeWord = 2;
constexpr std::size_t kStateByte = 5;

// The poll has one byte for the volume word; the device's range (0..66) fits it.
SimStatus StatusOf(const SimSystemBlock& system)
{
    // The volume is clamped to one byte: a word of 300 reads as 255.
    const std::uint16_t volume = ReadWord(&system[kVolumeWord]);
    return {static_cast<std::uint8_t>(std::min<std::uint16_t>(volume, 0xFF)), system[kStateByte],
            system[kSourceByte]};
}

// The reply echoes bank, type, channel and code; link stays 0 and the payload starts empty.
SimFrame ReplyTo(const SimFrame& frame, std::uint8_t kind)
{
    SimFrame reply;
    reply.kind = kind;
    reply.bank = frame.bank;
    reply.type = frame.type;
    reply.channel = frame.channel;
    reply.code = frame.code;
    return reply;
}
} // namespace

SimulatedAmplifier::SimulatedAmplifier()
{
    ResetStateLocked();
}

// Callers hold the mutex. Rebuilds the live image with a blank name and stored presets 1..6 named
// "Preset n", and zeroes the lock and mix blocks; identity, faults, the received log and plug
// state are left alone.
void SimulatedAmplifier::ResetStateLocked()
{
    m_Live = MakeDefaultPreset(0, "");
    m_Presets.clear();
    for (int n = 1; n <= kStoredPresets; ++n)
        m_Presets.push_back(MakeDefaultPreset(n, "Preset " + std::to_string(n)));
    m_System = MakeDefaultSystemBlock();
    m_SourceVolumes = MakeDefaultSourceVolumes();
    m_Lock = {};
    m_Mix = {};
}

// --- the wire --------------------------------------------------------------------------------

bool SimulatedAmplifier::ReceiveReport(const HidReport& report)
{
    std::lock_guard lock(m_Mutex);
    // An unplugged device takes nothing; false tells the port the write failed.
    if (!m_Plugged)
        return false;
    // Byte 0 of a report is the report id, so only the rest goes to the assembler, which may
    // complete several frames or none.
    for (const SimFrameAssembler::Result& r : m_Assembler.Feed(std::span(report).subspan(1)))
    {
        if (r.intact)
            HandleLocked(r.frame);
        else
            ++m_Damaged; // a garbled frame is not answered: the program's read times out
    }
    return true;
}

SimulatedAmplifier::ReadResult SimulatedAmplifier::TakeLocked(HidReport& report, std::uint64_t plug)
{
    // Gone covers both an unplug and a restart: a plug count captured before either no longer
    // matches.
    if (!m_Plugged || plug != m_PlugCount)
        return ReadResult::Gone;
    if (m_Pending.empty())
        return ReadResult::Nothing;
    report = m_Pending.front();
    m_Pending.pop_front();
    // The restart waits until the last queued report is taken, so the reply that caused it is
    // still delivered first.
    if (m_Pending.empty() && m_RestartWhenRead)
    {
        // The reply is out; the device restarts and the handle that read it is dead.
        m_RestartWhenRead = false;
        m_Claimed = false;
        // Raising the count while m_Plugged stays true makes the device reopenable while the old
        // handle gets Gone.
        ++m_PlugCount;
        m_Assembler.Reset();
    }
    return ReadResult::Report;
}

SimulatedAmplifier::ReadResult SimulatedAmplifier::TakeReport(HidReport& report, std::uint64_t plug)
{
    std::lock_guard lock(m_Mutex);
    return TakeLocked(report, plug);
}

SimulatedAmplifier::ReadResult
SimulatedAmplifier::WaitForReport(HidReport& report, std::chrono::milliseconds timeout, std::uint64_t plug)
{
    std::unique_lock lock(m_Mutex);
    // The predicate also wakes on unplug or restart, so TakeLocked can return Gone instead of the
    // reader waiting out the time-out.
    m_ReportReady.wait_for(lock, timeout,
                           [&] { return !m_Pending.empty() || !m_Plugged || plug != m_PlugCount; });
    return TakeLocked(report, plug);
}

std::size_t SimulatedAmplifier::PendingReports() const
{
    std::lock_guard lock(m_Mutex);
    return m_Pending.size();
}

void SimulatedAmplifier::DropPendingReports()
{
    std::lock_guard lock(m_Mutex);
    m_Pending.clear();
}

// --- plugging --------------------------------------------------------------------------------

void SimulatedAmplifier::Unplug()
{
    {
        std::lock_guard lock(m_Mutex);
        if (!m_Plugged)
            return;
        m_Plugged = false;
        m_Claimed = false;
        ++m_PlugCount;
        m_Pending.clear();
        m_Assembler.Reset(); // power is gone, and with it any half-received frame
        m_RestartWhenRead = false; // and the restart that was due once its reply was read
    }
    // Waiters are notified after the lock is released, and each then finds its plug count stale
    // and gets Gone.
    m_ReportReady.notify_all();
}

void SimulatedAmplifier::PlugIn()
{
    std::lock_guard lock(m_Mutex);
    // The plug count is not touched here: Unplug already moved it on, so handles from before stay
    // dead.
    m_Plugged = true;
}

bool SimulatedAmplifier::IsPlugged() const
{
    std::lock_guard lock(m_Mutex);
    return m_Plugged;
}

std::uint64_t SimulatedAmplifier::PlugCount() const
{
    std::lock_guard lock(m_Mutex);
    return m_PlugCount;
}

std::optional<std::uint64_t> SimulatedAmplifier::Claim()
{
    std::lock_guard lock(m_Mutex);
    // One claim at a time; the returned plug count is what the holder passes to every later read
    // and release.
    if (!m_Plugged || m_Claimed)
        return std::nullopt;
    m_Claimed = true;
    return m_PlugCount;
}

void SimulatedAmplifier::Release(std::uint64_t plug)
{
    std::lock_guard lock(m_Mutex);
    // A stale plug count leaves the claim alone, so a handle from an earlier connection cannot
    // free a newer holder's claim.
    if (plug == m_PlugCount)
        m_Claimed = false;
}

bool SimulatedAmplifier::IsClaimed() const
{
    std::lock_guard lock(m_Mutex);
    return m_Claimed;
}

// --- faults ----------------------------------------------------------------------------------

void SimulatedAmplifier::InjectFault(SimFault fault, int frames)
{
    std::lock_guard lock(m_Mutex);
    // 0 removes the fault, a negative count keeps it until cleared, and a positive n makes it
    // cover the next n handled frames.
    if (frames == 0)
        m_Faults.erase(fault);
    else
        m_Faults[fault] = frames < 0 ? kAlways : frames;
}

void SimulatedAmplifier::InjectFaultAt(SimFault fault, std::uint8_t type, std::uint8_t channel, int frames)
{
    std::lock_guard lock(m_Mutex);
    // The fault starts at the first handled frame with this type and channel, and the trigger is
    // used up then.
    m_Triggers.push_back({fault, type, channel, frames});
}

void SimulatedAmplifier::RestartAfter(std::uint8_t type, std::uint8_t channel)
{
    std::lock_guard lock(m_Mutex);
    // Only one restart target is kept; a later call replaces it.
    m_RestartAfter = std::make_pair(type, channel);
}

void SimulatedAmplifier::ClearFault(SimFault fault)
{
    std::lock_guard lock(m_Mutex);
    m_Faults.erase(fault);
}

void SimulatedAmplifier::ClearFaults()
{
    std::lock_guard lock(m_Mutex);
    // Triggers armed by InjectFaultAt stay in place.
    m_Faults.clear();
}

bool SimulatedAmplifier::HasFault(SimFault fault) const
{
    std::lock_guard lock(m_Mutex);
    return FaultOnLocked(fault);
}

bool SimulatedAmplifier::FaultOnLocked(SimFault fault) const
{
    return m_Faults.contains(fault);
}

void SimulatedAmplifier::CountDownFaultsLocked()
{
    for (auto it = m_Faults.begin(); it != m_Faults.end();)
    {
        // For example a count of 2 becomes 1 after the first handled frame and is erased after the
        // second; kAlways is never decremented.
        if (it->second != kAlways && --it->second == 0)
            it = m_Faults.erase(it);
        else
            ++it;
    }
}

void SimulatedAmplifier::SetIdentity(const std::string& text)
{
    std::lock_guard lock(m_Mutex);
    m_Identity = text;
}

std::string SimulatedAmplifier::Identity() const
{
    std::lock_guard lock(m_Mutex);
    return m_Identity;
}

// --- received list ---------------------------------------------------------------------------

std::vector<SimRecordedFrame> SimulatedAmplifier::ReceivedFrames(std::uint64_t fromSequence) const
{
    std::lock_guard lock(m_Mutex);
    std::vector<SimRecordedFrame> frames;
    // Sequence numbers keep rising across ClearReceivedFrames, so a remembered sequence still
    // selects only newer frames.
    for (const SimRecordedFrame& f : m_Received)
        if (f.sequence >= fromSequence)
            frames.push_back(f);
    return frames;
}

std::size_t SimulatedAmplifier::ReceivedFrameCount() const
{
    std::lock_guard lock(m_Mutex);
    return m_Received.size();
}

void SimulatedAmplifier::ClearReceivedFrames()
{
    std::lock_guard lock(m_Mutex);
    m_Received.clear();
}

std::size_t SimulatedAmplifier::DamagedFrameCount() const
{
    std::lock_guard lock(m_Mutex);
    return m_Damaged;
}

// --- state -----------------------------------------------------------------------------------

SimPresetImage* SimulatedAmplifier::BankLocked(int bank)
{
    if (bank == 0)
        return &m_Live;
    // 0 is the live image and 1..6 the stored presets; any other bank gives null, which callers
    // turn into a refusal or an exception.
    if (bank >= 1 && bank <= kStoredPresets)
        return &m_Presets[static_cast<std::size_t>(bank - 1)];
    return nullptr;
}

const SimPresetImage* SimulatedAmplifier::BankLocked(int bank) const
{
    // Reuses the non-const lookup; the const_cast only selects the pointer and nothing is written
    // through it.
    return const_cast<SimulatedAmplifier*>(this)->BankLocked(bank);
}

SimPresetImage SimulatedAmplifier::Image(int bank) const
{
    std::lock_guard lock(m_Mutex);
    const SimPresetImage* image = BankLocked(bank);
    if (!image)
        throw std::out_of_range("no such preset bank");
    return *image;
}

void SimulatedAmplifier::SetImage(int bank, const SimPresetImage& image)
{
    std::lock_guard lock(m_Mutex);
    SimPresetImage* target = BankLocked(bank);
    if (!target)
        throw std::out_of_range("no such preset bank");
    *target = image;
}

SimSystemBlock SimulatedAmplifier::SystemBlock() const
{
    std::lock_guard lock(m_Mutex);
    return m_System;
}

void SimulatedAmplifier::SetSystemBlock(const SimSystemBlock& block)
{
    std::lock_guard lock(m_Mutex);
    m_System = block;
}

SimSmallBlock SimulatedAmplifier::SourceVolumes() const
{
    std::lock_guard lock(m_Mutex);
    return m_SourceVolumes;
}

SimSmallBlock SimulatedAmplifier::LockBlock() const
{
    std::lock_guard lock(m_Mutex);
    return m_Lock;
}

SimSmallBlock SimulatedAmplifier::MixGlobals() const
{
    std::lock_guard lock(m_Mutex);
    return m_Mix;
}

SimStatus SimulatedAmplifier::Status() const
{
    std::lock_guard lock(m_Mutex);
    return StatusOf(m_System);
}

void SimulatedAmplifier::SetStatus(const SimStatus& status)
{
    std::lock_guard lock(m_Mutex);
    // Writes the same system-block bytes StatusOf reads, so a status poll sees these values, with
    // volumes above 255 clamped there.
    WriteWord(&m_System[kVolumeWord], status.volume);
    m_System[kStateByte] = status.state;
    m_System[kSourceByte] = status.source;
}

void SimulatedAmplifier::FactoryReset()
{
    std::lock_guard lock(m_Mutex);
    ResetStateLocked();
}

// --- answering -------------------------------------------------------------------------------

void SimulatedAmplifier::HandleLocked(const SimFrame& frame)
{
    // Every intact frame is logged before faults are considered, so rejected and silenced frames
    // still appear in the received list.
    m_Received.push_back({m_NextSequence++, frame});
    for (auto it = m_Triggers.begin(); it != m_Triggers.end();)
    {
        // A trigger that fires here takes effect on this very frame, because the snapshot below is
        // taken after it.
        if (it->type == frame.type && it->channel == frame.channel)
        {
            m_Faults[it->fault] = it->frames < 0 ? kAlways : it->frames;
            it = m_Triggers.erase(it);
        }
        else
        {
            ++it;
        }
    }

    ActiveFaults faults;
    faults.silent = FaultOnLocked(SimFault::Silent);
    faults.reject = FaultOnLocked(SimFault::Reject);
    faults.badCheck = FaultOnLocked(SimFault::BadCheck);
    faults.badEnd = FaultOnLocked(SimFault::BadEnd);
    faults.emptyData = FaultOnLocked(SimFault::EmptyData);
    faults.split = FaultOnLocked(SimFault::SplitReply);
    faults.stray = FaultOnLocked(SimFault::StrayReports);
    // Counting down after the snapshot means a fault with one frame left still applies to the
    // current frame.
    CountDownFaultsLocked();

    // A rejected frame must leave the state as it was: the program sends it again.
    SimFrame reply = faults.reject ? ReplyTo(frame, kReplyReject) : AnswerLocked(frame);
    // Silence drops only the reply: a write that was not rejected has already changed the state,
    // while no stray report is queued and no restart is armed.
    if (faults.silent)
        return;
    // Only data replies are emptied; acks and rejects carry no payload anyway.
    if (faults.emptyData && reply.kind == kReplyData)
        reply.payload.clear();

    std::vector<std::uint8_t> bytes = EncodeSimFrame(reply);
    // Inverting the byte before the end byte spoils the XOR check while keeping the frame's
    // length.
    if (faults.badCheck)
        bytes[bytes.size() - 2] = static_cast<std::uint8_t>(~bytes[bytes.size() - 2]);
    if (faults.badEnd)
        bytes.back() = kWrongEnd;
    if (faults.split)
        bytes.insert(bytes.begin(), kSplitLead, std::uint8_t{0});

    // The stray all-zero report is queued ahead of the reply, so a reader gets it first.
    if (faults.stray)
        m_Pending.push_back(HidReport{});
    for (const HidReport& r : CutIntoReports(bytes))
        m_Pending.push_back(r);
    // A rejected frame never arms the restart, in keeping with rejection leaving the state as it
    // was.
    if (m_RestartAfter && m_RestartAfter->first == frame.type && m_RestartAfter->second == frame.channel &&
        !faults.reject)
        m_RestartWhenRead = true;
    m_ReportReady.notify_all();
}

SimFrame SimulatedAmplifier::AnswerLocked(const SimFrame& frame)
{
    if (frame.kind == kKindWrite)
    {
        const Outcome outcome = ApplyWriteLocked(frame);
        // Unknown writes are acknowledged like applied ones; only a refusal becomes a reject.
        return ReplyTo(frame, outcome == Outcome::Refused ? kReplyReject : kReplyAck);
    }
    if (frame.kind == kKindRequest)
    {
        std::vector<std::uint8_t> payload;
        const Outcome outcome = ReadRequestLocked(frame, payload);
        if (outcome == Outcome::Refused)
            return ReplyTo(frame, kReplyReject);
        if (outcome == Outcome::Unknown)
            return ReplyTo(frame, kReplyAck); // nothing to send back, but the program may go on
        SimFrame reply = ReplyTo(frame, kReplyData);
        reply.payload = std::move(payload);
        return reply;
    }
    return ReplyTo(frame, kReplyReject);
}

SimulatedAmplifier::Outcome SimulatedAmplifier::ApplyWriteLocked(const SimFrame& frame)
{
    if (frame.type == kTypeSystem)
        return ApplySystemWriteLocked(frame);
    if (!IsRecordType(frame.type))
        return Outcome::Unknown;

    RecordPlace place;
    SimPresetImage* image = BankLocked(frame.bank);
    if (!image || !FindRecord(frame.type, frame.channel, place))
        return Outcome::Refused;

    // An item write carries one 8-byte slot, numbered by the code byte; a block write the first
    // bytes of the record.
    std::uint8_t* record = image->data() + place.offset;
    const std::size_t n = frame.payload.size();
    const std::size_t slot = frame.code;
    // Item write: an 8-byte payload whose slot lies in the record, e.g. slots 0..13 of an input or
    // 0..37 of an output; tested first, so an 8-byte payload with code 0 lands in slot 0.
    // Otherwise a block write needs exactly the block size and code 0, e.g. 296 bytes for an
    // output, leaving its last slot untouched.
    if (n == kSlotBytes && (slot + 1) * kSlotBytes <= place.size)
        std::copy(frame.payload.begin(), frame.payload.end(), record + slot * kSlotBytes);
    else if (n == place.block && frame.code == 0)
        std::copy(frame.payload.begin(), frame.payload.end(), record);
    else
        return Outcome::Refused;
    return Outcome::Done;
}

SimulatedAmplifier::Outcome SimulatedAmplifier::ApplySystemWriteLocked(const SimFrame& frame)
{
    const std::vector<std::uint8_t>& p = frame.payload;
    // Each system record must arrive at exactly its size; anything else is refused without
    // touching the state.
    auto copyExactly = [&p](std::uint8_t* target, std::size_t size)
    {
        if (p.size() != size)
            return Outcome::Refused;
        std::copy(p.begin(), p.end(), target);
        return Outcome::Done;
    };

    switch (frame.channel)
    {
    case kSysPosition:
        return copyExactly(m_Mix.data(), m_Mix.size());
    // Settings are the first 8 bytes of the system block, speaker types the 12 after them.
    case kSysSettings:
        return copyExactly(m_System.data(), kSpeakerOffset);
    case kSysSpeakerTypes:
        return copyExactly(m_System.data() + kSpeakerOffset, kSpeakerBytes);
    case kSysSourceVolumes:
        return copyExactly(m_SourceVolumes.data(), m_SourceVolumes.size());
    case kSysLock:
        return copyExactly(m_Lock.data(), m_Lock.size());
    case kSysFactoryReset:
        // The payload is ignored, and the lock and mix blocks are zeroed along with the presets.
        ResetStateLocked();
        return Outcome::Done;
    case kSysPreset:
    {
        // The name travels as 15 characters and a NUL; the bank byte names the preset.
        SimPresetImage* image = BankLocked(frame.bank);
        if (!image || p.size() != kNameBytes)
            return Outcome::Refused;
        // Only the first 15 bytes are copied and the 16th is forced to NUL, whatever the payload
        // held there.
        std::copy_n(p.begin(), kNameChars, image->begin() + kNameOffset);
        (*image)[kNameOffset + kNameChars] = 0;
        return Outcome::Done;
    }
    default:
        // An unknown system channel is acknowledged by AnswerLocked, not rejected.
        return Outcome::Unknown;
    }
}

SimulatedAmplifier::Outcome SimulatedAmplifier::ReadRequestLocked(const SimFrame& frame,
                                                                  std::vector<std::uint8_t>& payload) const
{
    if (frame.type == kTypeSystem)
        return ReadSystemLocked(frame, payload);
    if (!IsRecordType(frame.type))
        return Outcome::Unknown;

    // The bank byte says which preset the data comes from; the code byte (bank-data marker or 0)
    // only tells the program where to file it, so it is echoed and otherwise ignored.
    RecordPlace place;
    const SimPresetImage* image = BankLocked(frame.bank);
    if (!image || !FindRecord(frame.type, frame.channel, place))
        return Outcome::Refused;
    const auto record = image->begin() + static_cast<std::ptrdiff_t>(place.offset);
    // A request returns the block, not the whole record: 296 of an output's 304 bytes, 96 of the
    // effect's 152.
    payload.assign(record, record + static_cast<std::ptrdiff_t>(place.block));
    return Outcome::Done;
}

SimulatedAmplifier::Outcome SimulatedAmplifier::ReadSystemLocked(const SimFrame& frame,
                                                                 std::vector<std::uint8_t>& payload) const
{
    auto give = [&payload](const std::uint8_t* from, std::size_t size)
    {
        payload.assign(from, from + size);
        return Outcome::Done;
    };

    switch (frame.channel)
    {
    case kSysStatus:
    {
        const SimStatus status = StatusOf(m_System);
        // Three bytes: the clamped volume, the state byte and the source byte.
        payload = {status.volume, status.state, status.source};
        return Outcome::Done;
    }
    case kSysIdentity:
        // A fixed-length field: the identity text is zero-padded, or cut if it is longer than
        // kIdentityBytes.
        payload.assign(kIdentityBytes, 0);
        std::copy_n(m_Identity.begin(), std::min(m_Identity.size(), kIdentityBytes), payload.begin());
        return Outcome::Done;
    case kSysPosition:
        return give(m_Mix.data(), m_Mix.size());
    case kSysSettings:
        return give(m_System.data(), kSpeakerOffset);
    case kSysSpeakerTypes:
        return give(m_System.data() + kSpeakerOffset, kSpeakerBytes);
    case kSysSourceVolumes:
        return give(m_SourceVolumes.data(), m_SourceVolumes.size());
    case kSysLock:
        return give(m_Lock.data(), m_Lock.size());
    case kSysPreset:
    {
        const SimPresetImage* image = BankLocked(frame.bank);
        if (!image)
            return Outcome::Refused;
        // A name read returns the 15 characters without the NUL, though a name write carries 16
        // bytes.
        return give(image->data() + kNameOffset, kNameChars);
    }
    default:
        return Outcome::Unknown;
    }
}
