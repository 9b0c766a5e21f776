/*
 * Keeps a frame's MIDI and meter services connected and turns what they deliver into parameter
 * values, meter levels and warning states. RunPass does one pass: it follows the service binding,
 * moves m_comState from COM_CONNECT through COM_SIGN_ON and COM_METER to COM_RUNNING, then polls.
 * Act makes the passes on the task's thread, or RunBeat makes them on the runner's while the link
 * runs. Values enter through SetParamValue, which applies side effects, stores into m_frame and
 * flags the ParamMirror for painting. Upload requests from other threads only set m_comState and
 * m_uploadSub; a later pass carries them out.
 */
#include "mainframe/SyncTask.h"

#include "comm/net/HvcomMeter.h"
#include "comm/net/HvcomMidi.h"
#include "comm/sync/SyncHost.h"
#include "device/DeviceBaseBall.h"
#include "device/DeviceHost.h"
#include "device/params/ParamTableGroup.h"
#include "platform/posix/BeatRunner.h"
#include "platform/posix/BeatWait.h"
#include "platform/posix/SysLog.h"
#include "platform/posix/TickClock.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr uint8_t SYS = FrameMirror::TYPE_SYSTEM;
constexpr int ALGORITHMS = 49;   // algorithm groups 1..49 of each engine
// Ids run from 0 to MAX_ID inclusive, so a group needs one entry more than MAX_ID.
constexpr int32_t IDS = FrameMirror::MAX_ID + 1;
constexpr int32_t CARD_SYNC_ERROR = 2;
constexpr int32_t CLOCK_UNLOCKED = 0;
constexpr int32_t CLOCK_NON_SYNC = 6;   // "Non-sync 48 kHz"
constexpr int32_t POWER_ERROR = 2;
constexpr int32_t CARD_PERGOLA = 6;   // the card type as the frame reports it
constexpr int METER_ROUNDS = 8;   // meter events handled in one pass at most: a stream that never pauses cannot hold it
constexpr uint32_t METER_STAMP_DELAY_MS = 70;
constexpr uint8_t KIND_WARNING = 12;
constexpr uint8_t KIND_ERROR = 13;
constexpr uint8_t KIND_WARNING_LEVEL = 14;
constexpr uint8_t KIND_ERROR_LEVEL = 15;

// Device types 5 to 8 take the Kite/Merlin model byte. Anything else takes the mainframe's,
// including the 0 that the constructor passes when there is no owner.
uint8_t ModelOf(int32_t deviceType)
{
    return (deviceType >= 5 && deviceType <= 8) ? SysEx::MODEL_KITE_MERLIN : SysEx::MODEL_MAINFRAME;
}

}  // namespace

void SyncTask::StreamSink::OnSysEx(std::span<const uint8_t> message)
{
    m_task.DispatchSysEx(message.data(), static_cast<int>(message.size()));
}

SyncTask::SyncTask(DeviceBaseBall* owner) : SyncBaseTask(owner), m_ball(owner)
{
    DeviceHost* host = DeviceHost::Get();
    m_firstGeneration = host && host->GetHardwareMode() == FIRST_GENERATION_CONTROLLER;
    SetSysExAddress(0, ModelOf(owner ? owner->GetDeviceType() : 0));
    DeclareRecords();
}

// The order matters: the passes use the services, so the task is stopped before ReleaseServices
// frees them, and the banks go last, under the mutex.
SyncTask::~SyncTask()
{
    Stop();
    ReleaseServices();
    Mutex::Key key(GetMutex());
    ClearBanks();
}

// The changed records and the painting snapshot live in the base's ParamMirror: one group per
// record, and one per algorithm of each engine (the record follows the engine's algorithm).
void SyncTask::DeclareRecords()
{
    ParamMirror& mirror = GetMirror();
    // Every record's group, then every algorithm's group of each engine.
    const auto forEachGroup = [&](const auto& visit) {
        for (int record = 0; record < FrameMirror::RECORD_ENGINE_ALGORITHM_0; ++record) {
            uint8_t type = 0;
            uint8_t group = 0;
            m_frame.RecordAddress(record, type, group);
            visit(type, group);
        }
        for (uint8_t engine = 1; engine <= FrameMirror::ENGINES; ++engine)
            for (int algorithm = 1; algorithm <= ALGORITHMS; ++algorithm)
                visit(engine, static_cast<uint8_t>(algorithm));
    };
    // The mirror starts at 0 everywhere but in the clock and time-code values of the general group.
    forEachGroup([&](uint8_t type, uint8_t group) {
        mirror.AddGroup(type, group, IDS);
        if (type != SYS || group != 0)
            return;
        // Only values other than 0 need copying, because a newly added group already reads 0.
        for (int32_t id = 0; id < IDS; ++id)
            if (const int32_t value = m_frame.Get(type, group, id))
                mirror.Set(type, group, id, value);
    });
    // A store marks the parameters whose range or text follow it: in the system groups, the
    // engines' general groups and every algorithm's group. Once every group is there.
    forEachGroup([&](uint8_t type, uint8_t group) {
        if (auto* table = m_ball ? dynamic_cast<ParamTableGroup*>(m_ball->GetParamGroup(type, group)) : nullptr)
            table->DeclareDependantsIn(mirror);
    });
    // Setting the starting values marked them as changed. Those marks are drained into a list that
    // is thrown away, so the first refresh reports only what changes from here on.
    std::vector<ParamAddress> none;
    mirror.TakeChanges(none);
}

// ---- link ---------------------------------------------------------------------------------------

int SyncTask::Act()
{
    BeginLink();
    while (!IsStopping()) {
        RunPass();
        if (SleepOnSharedBeat()) {
            // What the runner left behind decides where the loop resumes. HANDBACK_NONE: the sleep
            // ended without a handback, so the wait is closed here and a pass follows.
            // HANDBACK_BEFORE_PASS: RunBeat closed the wait but made no pass, so the loop goes
            // straight to one. HANDBACK_AFTER_PASS: the pass is already made, so only the wait
            // after it is due.
            const uint8_t handback = m_handback.exchange(HANDBACK_NONE);
            if (handback == HANDBACK_NONE)
                EndWait(TickClock::NowMs());
            if (handback != HANDBACK_AFTER_PASS)
                continue;
        }
        WaitAfterPass();
    }
    Mutex::Key key(GetMutex());
    if (GetTransfer().IsActive())
        GetTransfer().AbortTransfer("");
    return 0;
}

void SyncTask::BeginLink()
{
    Mutex::Key key(GetMutex());
    RequestResync();
    m_now = TickClock::NowMs();
    m_meterDecay = m_now;
    m_meters.ResetRequest(TimeStamp(m_now));
    m_nextAction = 0;
    m_deadline = 0;
    // Puts the last re-log just outside the hold-off, so that the first meter event posts its
    // refresh instead of dropping it.
    m_meterReconnect = m_now - REFRESH_HOLD_OFF_MS - 1;
    m_lastPass = m_now;
    m_pendingWrites.Clear();
}

// The state is tested again after StepUploadMode, because that step can leave upload mode; the
// link then goes on in the same pass. The file transfer runs after this method has let go of its
// key, so that a long transfer does not keep other threads from the mutex.
void SyncTask::RunPass()
{
    bool transfer = false;
    {
        Mutex::Key key(GetMutex());
        m_now = TickClock::NowMs();
        m_passStart = m_now;
        if (m_comState.load() == COM_UPLOAD)
            transfer = StepUploadMode();
        if (m_comState.load() != COM_UPLOAD) {
            CheckServiceSource();
            StepLink();
            // Without its meter service the link shows no levels: what it showed falls.
            if (m_comState.load() != COM_RUNNING)
                DecayMeters();
        }
    }
    if (transfer)
        RunFileServerTransfer();
    if (m_comState.load() != COM_UPLOAD) {
        NoteLinkState(m_comState.load());
        PostParamRefresh();
    }
}

// Answers true once the link has been put aside and the file transfer may run. BeginUploadMode
// closes only the meter service, so UPLOAD_END needs just a new meter login to be running again.
// SuspendLink closes both, so UPLOAD_RESUME starts over at COM_CONNECT.
bool SyncTask::StepUploadMode()
{
    switch (m_uploadSub.load()) {
    case UPLOAD_SUSPENDED:
    case UPLOAD_READY:
        return true;
    case UPLOAD_RESUME:
        m_comState.store(COM_CONNECT);
        m_nextAction = m_now - 1;
        return false;
    case UPLOAD_BEGIN:
        if (m_meter)
            m_meter->servDisconnect();
        m_uploadSub.store(UPLOAD_READY);
        return false;
    case UPLOAD_END:
        if (m_meter && m_meter->servConnect()) {
            SysLog::Write("SyncTask::Act()...reestablishing meter service after lmlog...");
            m_comState.store(COM_RUNNING);
            m_meterSeen = false;
            m_nextAction = m_now - 1;
        } else {
            SysLog::Write("SyncTask::Act()...reconnected meter service after lmlog...");
            m_comState.store(COM_SIGN_ON);
            m_nextAction = m_now + CONNECT_RETRY_MS;
        }
        return false;
    // UPLOAD_SUSPEND arrives here. Both services are closed first and UPLOAD_SUSPENDED is stored
    // after, because PollUploadMode reads that value as leave to begin.
    default:
        StopServices();
        m_uploadSub.store(UPLOAD_SUSPENDED);
        return false;
    }
}

// Takes new service copies when the owner's stamp has moved or none are held yet. The stamp is
// read before the copies and compared after them, so a binding that changes in between cannot be
// recorded as current. With either service missing the link rests in COM_NONE until the stamp
// moves again.
void SyncTask::CheckServiceSource()
{
    if (!m_ball)
        return;
    const uint32_t stamp = m_ball->GetServicesStamp();
    if (m_haveServices && stamp == m_serviceStamp)
        return;
    ReleaseServices();
    m_midi.reset(m_ball->NewMidiService());
    m_meter.reset(m_ball->NewMeterService());
    // Re-bound while the copies were taken: they may be of the binding before; the next pass takes them again.
    if (m_ball->GetServicesStamp() != stamp) {
        ReleaseServices();
        m_haveServices = false;
        return;
    }
    m_serviceStamp = stamp;
    m_haveServices = true;
    if (m_meter) {
        m_meter->setDrainBeat(PASS_MS);   // the meters arrive with the passes, in the same wake
        m_meter->setEngineMask(static_cast<uint16_t>(m_meters.GetServiceWord()));
    }
    m_comState.store((m_midi && m_meter) ? COM_CONNECT : COM_NONE);
    m_nextAction = m_now - 1;
}

// The states are tested one after another, not as alternatives, so a step that succeeds can lead
// into the next one in the same pass. A successful step sets m_nextAction behind m_now for this
// reason, while a failed one sets it ahead as the retry delay. COM_SIGN_ON and COM_METER each have
// a deadline as well; when it passes, the whole link is reset.
void SyncTask::StepLink()
{
    if (m_comState.load() == COM_CONNECT && Passed(m_nextAction)) {
        if (m_midi && m_midi->servConnect()) {
            m_comState.store(COM_SIGN_ON);
            m_deadline = m_now + SIGN_ON_LIMIT_MS;
            m_nextAction = m_now - 1;
        } else {
            m_nextAction = m_now + CONNECT_RETRY_MS;
        }
    }
    if (m_comState.load() == COM_SIGN_ON) {
        if (Passed(m_deadline)) {
            ResetLink();
        } else if (Passed(m_nextAction)) {
            if (m_midi && m_midi->checkConnect() == 1) {
                if (m_meter && m_meter->servConnect()) {
                    m_meterSeen = false;
                    m_comState.store(COM_METER);
                    m_deadline = m_now + METER_CONNECT_LIMIT_MS;
                    m_nextAction = m_now - 1;
                } else {
                    m_nextAction = m_now + CONNECT_RETRY_MS;
                }
            } else {
                m_nextAction = m_now + CHECK_RETRY_MS;
            }
        }
    }
    if (m_comState.load() == COM_METER) {
        if (Passed(m_deadline)) {
            ResetLink();
        } else if (Passed(m_nextAction)) {
            if (m_meter && m_meter->checkConnect() == 1) {
                m_comState.store(COM_RUNNING);
                // Whatever changed on the frame while the link was down was not received, so the
                // values are asked for afresh.
                RequestResync();
            } else {
                m_nextAction = m_now + CHECK_RETRY_MS;
            }
        }
    }
    if (m_comState.load() != COM_RUNNING)
        return;
    if (!m_midi || !m_meter) {
        ResetLink();
        return;
    }
    if (m_midi->getError() != 0) {
        SysLog::Write("ComMidi error: %d, %d", m_midi->getError(), m_midi->getSocketError());
        ResetLink();
        return;
    }
    // Each count's line is written when the count moves, not on every pass while it stays.
    if (const uint32_t n = m_midi->getIllegalCount(); m_midiIllegalLogged.Changed(n))
        SysLog::Write("ComMidi format error count: %d", static_cast<int>(n));
    if (const uint32_t n = m_midi->getByteOverflow(); m_midiOverflowLogged.Changed(n))
        SysLog::Write("ComMidi receive full count: %d", static_cast<int>(n));
    if (m_meter->getError() != 0) {
        SysLog::Write("ComMeter error: %d, %d", m_meter->getError(), m_meter->getSocketError());
        ResetLink();
        return;
    }
    if (const uint32_t n = m_meter->getIllegalCount(); m_meterIllegalLogged.Changed(n))
        SysLog::Write("ComMeter format error count: %d", static_cast<int>(n));
    // A full ring can raise this count quickly, so a line is written only when the count read is a
    // multiple of 100: 200 is logged, 201 is not.
    if (const uint32_t n = m_meter->getRingOverflow(); n % 100 == 0 && m_meterFullLogged.Changed(n))
        SysLog::Write("ComMeter receive full count: %d", static_cast<int>(n));
    if (m_midi->isConnected() && m_meter->isConnected())
        PollGroups();
    else
        ResetLink();
}

// Closes both services but keeps the objects, so that StepLink can connect them again after
// RESET_DELAY_MS. The pending writes are dropped with the connection they were sent on.
void SyncTask::ResetLink()
{
    StopServices();
    m_pendingWrites.Clear();
    m_comState.store(COM_CONNECT);
    m_nextAction = m_now + RESET_DELAY_MS;
}

void SyncTask::StopServices()
{
    if (m_midi && m_midi->isSocketOpen())
        m_midi->servDisconnect();
    if (m_meter && m_meter->isSocketOpen())
        m_meter->servDisconnect();
}

// Unlike ResetLink this gives the service objects up, so the state becomes COM_NONE: there is
// nothing to reconnect until CheckServiceSource takes new ones.
void SyncTask::ReleaseServices()
{
    StopServices();
    m_midi.reset();
    m_meter.reset();
    m_comState.store(COM_NONE);
}

// Null means that the wait ends on the beat alone. The event belongs to m_meter, which a pass may
// replace, so callers hold the mutex and ask again after each pass instead of keeping the pointer.
Event* SyncTask::MeterEventToWatch()
{
    const bool watch = m_meter && (IsClockLocked() || (IsPowerEdition() && m_frame.GetCardType(0) == CARD_PERGOLA));
    return watch ? &m_meter->getBurstEvent() : nullptr;
}

void SyncTask::TakeMeterEvent(uint32_t now)
{
    {
        Mutex::Key key(GetMutex());
        ProcessMeterInput();
    }
    m_meterSeen = true;
    // Puts the normal timeout back after ClockLockChanged has set the one for a clock that has
    // just locked again.
    m_meterTimeout.store(METER_TIMEOUT_MS);
    m_lastMeter = now;
    // For REFRESH_HOLD_OFF_MS after a re-log, refreshes are dropped rather than posted. The
    // difference is unsigned and stays right when the tick counter wraps.
    if (now - m_meterReconnect < REFRESH_HOLD_OFF_MS)
        DropParamRefresh();
    else
        PostParamRefresh();
}

void SyncTask::EndWait(uint32_t now)
{
    // Silence counts only if a meter event has been seen before and the last wait ended less than
    // 100 ms ago. After a longer gap the task itself was held up, so the missing events say
    // nothing about the frame. m_lastMeter is set to now, which gives the new login a full timeout
    // before the next attempt.
    if (m_meterSeen && TimeStamp(now).IsAfter(TimeStamp(m_lastMeter.load() + m_meterTimeout.load())) && now - m_lastPass < 100) {
        m_lastMeter = now;
        ReLogMeterService(now);
    }
    m_lastPass = now;
}

void SyncTask::WaitAfterPass()
{
    // m_now belongs to the pass (the UI's changes read it under the mutex): the wait keeps its own.
    uint32_t now = TickClock::NowMs();
    // Without a running link there are no meter events to take, so one plain wait to the beat is
    // enough.
    if (m_comState.load() != COM_RUNNING) {
        BeatWait::TaskWaitOnBeat(*this, nullptr, nullptr, PASS_MS);
        return;
    }
    SyncHost* host = SyncHost::Get();
    Event* fader = host ? host->GetFaderEvent() : nullptr;
    Event* meterEvent = nullptr;
    {
        Mutex::Key key(GetMutex());
        meterEvent = MeterEventToWatch();
    }
    // The pass ends on the beat that every frame's and unit's task shares.
    const uint64_t beat = BeatWait::NextBeatNs(PASS_MS);
    for (int round = 0; round < METER_ROUNDS; ++round) {
        // The time is counted from the start of the pass, not from the start of the wait. A pass
        // that has used up PASS_MS still waits 1 ms in WaitEvents, so a meter event that is
        // already pending gets taken.
        const uint32_t spent = TickClock::NowMs() - m_passStart;
        Event* fired = spent < PASS_MS ? BeatWait::TaskWaitUntil(*this, fader, meterEvent, beat) : WaitEvents(fader, meterEvent, 1);
        now = TickClock::NowMs();
        // A timeout, the fader event or any other wake ends the wait, so that the next pass starts
        // at once. Only meter events are handled here and waited past.
        if (!fired || fired != meterEvent)
            break;
        TakeMeterEvent(now);
        if (now - m_passStart >= PASS_MS || BeatWait::NowNs() >= beat)
            break;
    }
    EndWait(now);
}

// Answers false at once when the link is not running, and Act then waits by itself. The handback
// is cleared before the sleep, since RunBeat may write it as soon as the runner has taken over.
bool SyncTask::SleepOnSharedBeat()
{
    m_handback.store(HANDBACK_NONE);
    if (m_comState.load() != COM_RUNNING)
        return false;
    {
        Mutex::Key key(GetMutex());
        // The runner's thread reads this event, so it is published before the sleep begins.
        m_beatEvent.store(MeterEventToWatch());
    }
    // The passes read the MIDI rings only on the beat: the runner fills them just before.
    return SleepOnBeatWithService(*this, *this, PASS_MS, GetMutex(), m_midi);
}

Event* SyncTask::HurryEvent()
{
    SyncHost* host = SyncHost::Get();
    return host ? host->GetFaderEvent() : nullptr;
}

bool SyncTask::RunEvent()
{
    TakeMeterEvent(TickClock::NowMs());
    return true;
}

// The running link's pass and wait as Act makes them, on the runner's thread; anything else is the thread's.
bool SyncTask::RunBeat()
{
    EndWait(TickClock::NowMs());
    if (IsStopping())
        return false;   // the stop has woken the thread
    // Held through the pass, so that no upload can begin inside it: its transfer is the thread's.
    Mutex::Key key(GetMutex());
    if (m_comState.load() != COM_RUNNING) {
        // The link stopped running between two beats. The thread is woken to make this pass
        // itself, because connecting and transfers are not done on the runner.
        m_handback.store(HANDBACK_BEFORE_PASS);
        Wake();
        return false;
    }
    // RunPass takes the same mutex again, so this relies on a lock that its holder may enter
    // twice.
    RunPass();
    if (m_comState.load() == COM_RUNNING) {
        // The pass may have changed the service, the clock lock or the card type, so the event to
        // watch is worked out anew for the next beat.
        m_beatEvent.store(MeterEventToWatch());
        return true;
    }
    m_handback.store(HANDBACK_AFTER_PASS);
    Wake();
    return false;
}

// Re-logs the meter service after meter silence, while the frame's clock is locked.
void SyncTask::ReLogMeterService(uint32_t now)
{
    Mutex::Key key(GetMutex());
    if (!m_meter || !IsClockLocked())
        return;
    if (m_meter->isSocketOpen())
        m_meter->servDisconnect();
    if (m_meter->servConnect()) {
        SysLog::Write("SyncTask::Act()...reestablishing meter service after timeout...");
        m_meterReconnect = now;
    } else {
        SysLog::Write("SyncTask::Act()...reconnected meter service after timeout...");
        m_comState.store(COM_SIGN_ON);
        m_nextAction = now + CONNECT_RETRY_MS;
    }
}

// ---- operations of other threads ---------------------------------------------------------------

bool SyncTask::SendMidi(const uint8_t* bytes, int length)
{
    if (!m_midi || !m_midi->isConnected() || !bytes || length <= 0)
        return false;
    return m_midi->sendMidi(bytes, length);
}

// Reads until the buffer is full or no byte is waiting; what does not fit stays for the next call.
// The answer is false when nothing was read, so a true result comes with a length of at least 1.
bool SyncTask::ReceiveMidi(uint8_t* buffer, int capacity, int& length)
{
    length = 0;
    if (!m_midi || !m_midi->isConnected() || !buffer)
        return false;
    while (length < capacity && m_midi->readByte(buffer[length]))
        ++length;
    return length > 0;
}

bool SyncTask::IsSynchronized()
{
    Mutex::Key key(GetMutex());
    return m_stage == STAGE_DONE && !IsResyncPending();
}

bool SyncTask::HasLinkServices()
{
    Mutex::Key key(GetMutex());
    return m_midi && m_meter;
}

// The counters let several users share one polled group. Two requests with on and one with off
// leave 1, and the group is still wanted. An off without a matching on stops at 0, so it cannot
// cancel a later request.
void SyncTask::RequestPolling(int index, bool on)
{
    if (index < 0 || index >= POLL_COUNTERS)
        return;
    Mutex::Key key(GetMutex());
    if (on)
        ++m_poll[index];
    else if (m_poll[index] > 0)
        --m_poll[index];
}

int32_t SyncTask::GetPollCount(int index)
{
    if (index < 0 || index >= POLL_COUNTERS)
        return 0;
    Mutex::Key key(GetMutex());
    return m_poll[index];
}

int SyncTask::GetStage()
{
    Mutex::Key key(GetMutex());
    return m_stage;
}

int32_t SyncTask::GetTimecode()
{
    Mutex::Key key(GetMutex());
    return m_timecode;
}

bool SyncTask::BeginUploadMode()
{
    return EnterUploadMode(UPLOAD_BEGIN);
}

bool SyncTask::SuspendLink()
{
    return EnterUploadMode(UPLOAD_SUSPEND);
}

bool SyncTask::EndUploadMode()
{
    return LeaveUploadMode(UPLOAD_END);
}

bool SyncTask::ResumeLink()
{
    return LeaveUploadMode(UPLOAD_RESUME);
}

bool SyncTask::EnterUploadMode(UploadSubState request)
{
    {
        Mutex::Key key(GetMutex());
        // The time and the request are stored before the state, because PollUploadMode reads them
        // without the mutex. Once it sees COM_UPLOAD, both already belong to this request.
        m_uploadAsked.store(TickClock::NowMs());
        m_uploadSub.store(request);
        m_comState.store(COM_UPLOAD);
    }
    Wake();
    return true;
}

// Refused outside upload mode, so that a late end or resume cannot disturb a link that is already
// up. The task is not woken; its next pass acts on the request.
bool SyncTask::LeaveUploadMode(UploadSubState request)
{
    Mutex::Key key(GetMutex());
    if (m_comState.load() != COM_UPLOAD)
        return false;
    m_uploadSub.store(request);
    return true;
}

// Never blocks, so a caller can ask repeatedly. A request not yet acted on is pending until
// UPLOAD_WAIT_LIMIT_MS has gone by since EnterUploadMode. An end or resume request counts as
// failed, because the link is then on its way out of upload mode.
SyncTask::UploadWait SyncTask::PollUploadMode()
{
    if (m_comState.load() != COM_UPLOAD)
        return UPLOAD_WAIT_FAILED;
    const int sub = m_uploadSub.load();
    if (sub == UPLOAD_SUSPENDED || sub == UPLOAD_READY)
        return UPLOAD_WAIT_READY;
    if (sub != UPLOAD_SUSPEND && sub != UPLOAD_BEGIN)
        return UPLOAD_WAIT_FAILED;
    if (TickClock::NowMs() - m_uploadAsked.load() >= UPLOAD_WAIT_LIMIT_MS) {
        SysLog::Write("ERROR: SyncTask::PollUploadMode(): the link did not enter upload mode within %u ms",
                      static_cast<unsigned>(UPLOAD_WAIT_LIMIT_MS));
        return UPLOAD_WAIT_FAILED;
    }
    return UPLOAD_WAIT_PENDING;
}

// Blocks its caller until the link is ready, fails or runs into the limit. It must not run on the
// task's thread or under its mutex: the pass that would make the link ready could not happen.
bool SyncTask::WaitUploadMode()
{
    for (;;) {
        const UploadWait state = PollUploadMode();
        if (state != UPLOAD_WAIT_PENDING)
            return state == UPLOAD_WAIT_READY;
        SleepMs(PASS_MS);
    }
}

bool SyncTask::GetIpAddressText(char* buffer, int size)
{
    if (!buffer || size <= 0)
        return false;
    Mutex::Key key(GetMutex());
    int32_t octet[4];
    // The four octets are read under one lock, so the text cannot mix an old address with a new
    // one. Sixteen bytes hold the longest dotted address with its end; a smaller buffer gets a
    // shortened text.
    for (int i = 0; i < 4; ++i)
        octet[i] = m_frame.Get(SYS, FrameMirror::GROUP_GLOBAL, FrameMirror::ID_IP_ADDRESS + i);
    std::snprintf(buffer, static_cast<size_t>(size), "%d.%d.%d.%d", octet[0], octet[1], octet[2], octet[3]);
    return true;
}

// ---- meters --------------------------------------------------------------------------------------

void SyncTask::ParseSysExMeterData(const uint8_t* message, int length)
{
    if (!message || length < 13)
        return;
    m_meters.Store(message, static_cast<size_t>(length), TimeStamp(m_now));
    RequestParamRefresh();
}

uint32_t SyncTask::GetMeterChangeCount(int kind, int index)
{
    return m_meters.GetChangeCount(kind, index);
}

// While a cause still holds, the warning and error kinds of index 0 read as STATUS_PULSE, even
// after the pulse stored in the meters has ended. Other kinds and indexes give the stored value.
int32_t SyncTask::GetMeterValue(int kind, int index)
{
    Mutex::Key key(GetMutex());
    if (index == 0 && (kind == KIND_WARNING || kind == KIND_WARNING_LEVEL) && WarningHolds())
        return STATUS_PULSE;
    if (index == 0 && (kind == KIND_ERROR || kind == KIND_ERROR_LEVEL) && ErrorHolds())
        return STATUS_PULSE;
    return m_meters.GetValue(kind, index);
}

void SyncTask::ResetMeterHolds()
{
    Mutex::Key key(GetMutex());
    m_meters.ResetHolds();
    RequestParamRefresh();
}

bool SyncTask::WarningHolds() const
{
    return m_cardErrors > 0 || m_nonSync || m_warningPower > 0;
}

bool SyncTask::ErrorHolds() const
{
    return m_noLock > 0 || m_errorPower > 0;
}

void SyncTask::Pulse(int32_t kind)
{
    m_meters.Pulse(kind, TimeStamp(m_now));
    RequestParamRefresh();
}

// ---- the mirror --------------------------------------------------------------------------------

int32_t SyncTask::GetParamValue(uint8_t type, uint8_t group, int32_t id)
{
    return m_frame.Get(type, group, id);
}

bool SyncTask::PeekParamValue(uint8_t type, uint8_t group, int32_t id, int32_t& value)
{
    // An engine's former algorithm group keeps its last snapshot; it reads 0 now.
    if (type >= 1 && type <= FrameMirror::ENGINES && group != 0 && GetMirror().Has(type, group, id)) {
        int32_t algorithm = 0;
        if (!GetMirror().Peek(type, 0, FrameMirror::ID_ALGORITHM, algorithm) || algorithm != group) {
            value = 0;
            return true;
        }
    }
    return GetMirror().Peek(type, group, id, value);
}

void SyncTask::SetParamValue(uint8_t type, uint8_t group, int32_t id, int32_t value)
{
    if (id < 0 || id > FrameMirror::MAX_ID || type > SYS)
        return;
    // Must be worked out before the store, while m_frame still has the former algorithm to compare
    // with.
    const bool algorithmChanged = type >= 1 && type <= FrameMirror::ENGINES && group == 0
                                  && id == FrameMirror::ID_ALGORITHM && m_frame.Get(type, group, id) != value;
    if (ApplySideEffects(type, group, id, value))
        m_frame.Store(type, group, id, value);
    // Runs even if ApplySideEffects refused the store. The mirror takes what m_frame reads now,
    // not the value passed in, so both stay the same.
    MarkChanged(type, group, id);
    // The engine's words now read as the new algorithm's parameters: its group takes them, so that
    // what the editor shows and what a later dump is compared with are the same values.
    if (algorithmChanged)
        FlagRecord(FrameMirror::RECORD_ENGINE_ALGORITHM_0 + type - 1);
}

bool SyncTask::SendParamData(uint8_t type, uint8_t group, int32_t id, int32_t value)
{
    // Held as the mirror stored it (the write's store ran first).
    m_pendingWrites.Written(type, group, id, m_frame.Get(type, group, id), TickClock::NowMs());
    return SyncBaseTask::SendParamData(type, group, id, value);
}

void SyncTask::SetParamString(uint8_t type, uint8_t group, int32_t firstId, int32_t lastId, const char* text)
{
    Mutex::Key key(GetMutex());
    SyncBaseTask::SetParamString(type, group, firstId, lastId, text);
    const uint32_t now = TickClock::NowMs();
    for (int32_t id = std::max(firstId, 0); id <= std::min(lastId, FrameMirror::MAX_ID); ++id)
        m_pendingWrites.Written(type, group, id, m_frame.Get(type, group, id), now);
}

// All label groups share one record, which holds the values of GROUP_LABELS_A. A change in another
// label group therefore only marks the id there; setting it would overwrite the first group's
// value with a foreign one.
void SyncTask::MarkChanged(uint8_t type, uint8_t group, int32_t id)
{
    const int record = m_frame.RecordOf(type, group);
    if (record == FrameMirror::RECORD_LABELS && group != FrameMirror::GROUP_LABELS_A)
        GetMirror().Mark(SYS, FrameMirror::GROUP_LABELS_A, id);
    else if (record >= 0)
        GetMirror().Set(type, group, id, m_frame.Get(type, group, id));
    RequestParamRefresh();
}

void SyncTask::FlagRecord(int record)
{
    uint8_t type = 0;
    uint8_t group = 0;
    m_frame.RecordAddress(record, type, group);
    if (record >= FrameMirror::RECORD_ENGINE_ALGORITHM_0 && group == 0)
        return;   // the engine runs no algorithm
    // A block sent again unchanged flags nothing: widgets and editors stay as they are.
    for (int32_t id = 0; id < IDS; ++id)
        GetMirror().Update(type, group, id, m_frame.Get(type, group, id));
    RequestParamRefresh();
}

// Expects m_frame to hold the new labels already and the argument to be a copy from before. Only
// ids whose value differs are marked, so labels sent again unchanged cause no repaint.
void SyncTask::FlagLabels(const FrameMirror& before)
{
    // The record keeps the values of the first label group only; the others are compared here.
    for (uint8_t group = FrameMirror::GROUP_LABELS_A + 1; group <= FrameMirror::GROUP_LABELS_LAST; ++group) {
        if (m_frame.RecordOf(SYS, group) != FrameMirror::RECORD_LABELS)
            continue;
        for (int32_t id = 0; id < FrameMirror::LABEL_IDS; ++id)
            if (before.Get(SYS, group, id) != m_frame.Get(SYS, group, id))
                GetMirror().Mark(SYS, FrameMirror::GROUP_LABELS_A, id);
    }
}

// Runs before the store, so m_frame still gives the old value to compare with. True lets
// SetParamValue store the value; false means that it was consumed here or must not be kept.
bool SyncTask::ApplySideEffects(uint8_t type, uint8_t group, int32_t id, int32_t value)
{
    if (type != SYS)
        return true;
    if (group == FrameMirror::GROUP_MIDI && id == FrameMirror::ID_DEVICE_ID) {
        // A data byte of every later message: kept to 7 bits so that it cannot end a message.
        SetSysExAddress(static_cast<uint8_t>(value & 0x7F), GetModelByte());
        return true;
    }
    if (group >= FrameMirror::GROUP_CARD_0 && group < FrameMirror::GROUP_CARD_0 + FrameMirror::CARD_SLOTS) {
        const bool input = (id >= FrameMirror::ID_CARD_INPUTS_A && id < FrameMirror::ID_CARD_INPUTS_A + 4)
                           || (id >= FrameMirror::ID_CARD_INPUTS_B && id < FrameMirror::ID_CARD_INPUTS_B + 4);
        if (input) {
            // Any input value counts as an answer to the card poll, changed or not. The value is
            // stored here, ahead of the counting, and the caller's store then only repeats it.
            m_cardPoll = m_now;
            const int32_t before = m_frame.Get(type, group, id);
            m_frame.Store(type, group, id, value);
            CardInputChanged(before, value);
        }
        return true;
    }
    if (group == FrameMirror::GROUP_GLOBAL && id == FrameMirror::ID_GPI_VOLTAGE) {
        m_gpiPoll = m_now;
        return true;
    }
    if (group != FrameMirror::GROUP_GENERAL)
        return true;
    switch (id) {
    case FrameMirror::ID_CLOCK_MODE: {
        const int32_t rate = m_frame.Get(SYS, 0, FrameMirror::ID_CLOCK_RATE);
        // Keeps the rate within the half of the list that goes with the mode. Mode 0 turns rate 4
        // into 2 and 5 into 3; mode 1 turns 2 into 4 and 3 into 5. A rate that already fits is
        // left alone.
        if ((value == 0 && rate >= 4) || (value == 1 && rate < 4)) {
            m_frame.Store(SYS, 0, FrameMirror::ID_CLOCK_RATE, value == 0 ? rate - 2 : rate + 2);
            MarkChanged(SYS, 0, FrameMirror::ID_CLOCK_RATE);
        }
        return true;
    }
    case FrameMirror::ID_CLOCK_LOCKED:
        m_clockPoll = m_now;
        ClockLockChanged(m_frame.Get(SYS, 0, id), value);
        return true;
    case FrameMirror::ID_CLOCK_DETECTED:
        m_clockPoll = m_now;
        return true;
    case FrameMirror::ID_TIME_HOURS:
    case FrameMirror::ID_TIME_HOURS + 1:
    case FrameMirror::ID_TIME_HOURS + 2:
    case FrameMirror::ID_TIME_FRAMES: {
        // The time code is one number, seconds times 32 plus frames. 1:02:03 with frame 4 is 3723
        // * 32 + 4 = 119140. If hours 2 arrives, the number is taken apart, only the hours are
        // replaced, and 7323 * 32 + 4 = 234340 is put together. Frames must stay below 32 or they
        // would run into the seconds.
        int32_t seconds = m_timecode / 32;
        int32_t h = seconds / 3600;
        int32_t m = (seconds / 60) % 60;
        int32_t s = seconds % 60;
        int32_t f = m_timecode % 32;
        switch (id - FrameMirror::ID_TIME_HOURS) {
        case 0: h = value; break;
        case 1: m = value; break;
        case 2: s = value; break;
        default:
            f = value;
            m_timecodeTime = m_now - METER_STAMP_DELAY_MS;
            break;
        }
        m_timecode = (h * 3600 + m * 60 + s) * 32 + f;
        // Hours, minutes and seconds only update the number. The clock is fed when the frames
        // arrive, so it does not start from a time that is only partly renewed.
        if (id == FrameMirror::ID_TIME_FRAMES)
            m_timecodeClock.Feed(Timecode(m_timecode), m_timecodeTime);
        return false;
    }
    case FrameMirror::ID_FRAME_RATE:
        m_timecodeClock.SetFrameRate(value);
        return true;
    case FrameMirror::ID_POWER_STATUS:
        if (!IsPowerEdition())
            return false;
        m_powerPoll = m_now;
        if (value == m_frame.Get(SYS, 0, id))
            return true;
        // While the display setting is 0, a new status is not stored. It will still differ from
        // the stored one when it arrives after the display is switched on, and is counted then. A
        // stored POWER_ERROR is let through, so that it can always be cleared.
        if (m_frame.Get(SYS, 0, id) != POWER_ERROR && m_frame.Get(SYS, 0, FrameMirror::ID_POWER_DISPLAY) == 0)
            return false;
        PowerStatusChanged(m_frame.Get(SYS, 0, id), value);
        return true;
    case FrameMirror::ID_POWER_DISPLAY:
        if (IsPowerEdition() && m_frame.Get(SYS, 0, FrameMirror::ID_POWER_STATUS) == POWER_ERROR)
            PowerDisplayChanged(value);
        return true;
    default:
        return true;
    }
}

// Leaving a state lowers its cause and entering one raises it, so a change from CLOCK_UNLOCKED to
// CLOCK_NON_SYNC does both. Without a card in the first slot nothing is counted. No pulse is sent
// for a cause that ends while a power error still holds the same indicator: display 2 for errors,
// display 1 for warnings.
void SyncTask::ClockLockChanged(int32_t before, int32_t value)
{
    if (value == before || m_frame.GetCardType(0) == 0)
        return;
    const int32_t power = m_frame.Get(SYS, 0, FrameMirror::ID_POWER_STATUS);
    const int32_t display = m_frame.Get(SYS, 0, FrameMirror::ID_POWER_DISPLAY);
    if (before == CLOCK_UNLOCKED) {
        m_meterTimeout.store(METER_TIMEOUT_RELOCKED_MS);
        if (m_noLock > 0) {
            --m_noLock;
            if (!(power == POWER_ERROR && display == 2))
                Pulse(KIND_ERROR);
        }
    }
    if (before == CLOCK_NON_SYNC) {
        m_nonSync = false;
        if (!(power == POWER_ERROR && display == 1))
            Pulse(KIND_WARNING_LEVEL);
    }
    if (value == CLOCK_UNLOCKED) {
        ++m_noLock;
        Pulse(KIND_ERROR_LEVEL);
        Pulse(KIND_ERROR);
    }
    if (value == CLOCK_NON_SYNC) {
        m_nonSync = true;
        Pulse(KIND_WARNING_LEVEL);
        Pulse(KIND_WARNING);
    }
}

// With pulseBoth the power cause is gone altogether, and both kinds pulse unless a card error or a
// clock that is not in sync still holds the warning. Without it the cause has moved over to the
// error side, and only KIND_WARNING pulses.
void SyncTask::LowerWarningPower(bool pulseBoth)
{
    if (m_warningPower <= 0)
        return;
    --m_warningPower;
    if (pulseBoth && m_cardErrors == 0 && !m_nonSync) {
        Pulse(KIND_WARNING_LEVEL);
        Pulse(KIND_WARNING);
    } else if (!pulseBoth && !m_nonSync) {
        Pulse(KIND_WARNING);
    }
}

void SyncTask::LowerErrorPower(bool pulseBoth)
{
    if (m_errorPower <= 0)
        return;
    --m_errorPower;
    // An unlocked clock still holds the error, so the end of the power cause changes nothing to be
    // shown.
    if (m_noLock != 0)
        return;
    if (pulseBoth)
        Pulse(KIND_ERROR_LEVEL);
    Pulse(KIND_ERROR);
}

// Leaving POWER_ERROR lowers both counters; each lowering does nothing at 0, so only the side that
// was raised changes. Entering it raises the side chosen by the display setting: 1 is a warning, 2
// an error.
void SyncTask::PowerStatusChanged(int32_t before, int32_t value)
{
    if (before == POWER_ERROR) {
        LowerWarningPower(true);
        LowerErrorPower(true);
        return;
    }
    if (value != POWER_ERROR)
        return;
    const int32_t display = m_frame.Get(SYS, 0, FrameMirror::ID_POWER_DISPLAY);
    if (display == 1) {
        ++m_warningPower;
        Pulse(KIND_WARNING_LEVEL);
        Pulse(KIND_WARNING);
    } else if (display == 2) {
        ++m_errorPower;
        Pulse(KIND_ERROR_LEVEL);
        Pulse(KIND_ERROR);
    }
}

// Called only while the stored status is POWER_ERROR, and moves that error to the side the new
// setting asks for. From 2 to 1, m_warningPower goes from 0 to 1 and m_errorPower from 1 to 0. The
// new side is raised before the old one is lowered, so one of them holds throughout.
void SyncTask::PowerDisplayChanged(int32_t value)
{
    switch (value) {
    case 0:
        LowerWarningPower(true);
        LowerErrorPower(true);
        break;
    case 1:
        ++m_warningPower;
        Pulse(KIND_WARNING);
        Pulse(KIND_WARNING_LEVEL);
        LowerErrorPower(false);
        break;
    case 2:
        ++m_errorPower;
        Pulse(KIND_ERROR_LEVEL);
        Pulse(KIND_ERROR);
        LowerWarningPower(false);
        break;
    default: break;
    }
}

void SyncTask::CardInputChanged(int32_t before, int32_t value)
{
    // Only a step into or out of CARD_SYNC_ERROR counts. With the error at 2, a change from 0 to 2
    // adds one, 2 to 1 takes one off, and 0 to 1 does nothing. m_cardErrors is thus the number of
    // inputs in error, and the warning holds until the last one has recovered.
    if ((before == CARD_SYNC_ERROR) == (value == CARD_SYNC_ERROR))
        return;
    if (value == CARD_SYNC_ERROR)
        ++m_cardErrors;
    else if (m_cardErrors > 0)
        --m_cardErrors;
    Pulse(KIND_WARNING);
    CheckSyncErrors(true);
}
