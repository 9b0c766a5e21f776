#include "mainframe/SyncTask.h"

#include "comm/net/HvcomMeter.h"
#include "comm/net/FtpSession.h"
#include "comm/net/HvcomMidi.h"
#include "comm/sync/SyncHost.h"
#include "device/DeviceBaseBall.h"
#include "device/params/ParamTableGroup.h"
#include "mainframe/FrameBankFile.h"
#include "mainframe/FrameReportSink.h"
#include "platform/posix/BeatRunner.h"
#include "platform/posix/BeatWait.h"
#include "platform/posix/SysLog.h"
#include "platform/posix/TickClock.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

namespace {

constexpr uint8_t SYS = FrameMirror::TYPE_SYSTEM;
constexpr int ALGORITHMS = 49;   // algorithm groups 1..49 of each engine
constexpr int32_t IDS = FrameMirror::MAX_ID + 1;
constexpr int32_t CARD_SYNC_ERROR = 2;
constexpr int32_t CLOCK_UNLOCKED = 0;
constexpr int32_t CLOCK_NON_SYNC = 6;   // "Non-sync 48 kHz"
constexpr int32_t POWER_ERROR = 2;
constexpr int32_t CARD_GANTRY = 2;    // card types as the frame reports them
constexpr int32_t CARD_TRELLIS = 5;
constexpr int32_t CARD_PERGOLA = 6;
constexpr int32_t CARD_LATTICE = 7;
constexpr int METER_ROUNDS = 8;   // meter events handled in one pass at most: a stream that never pauses cannot hold it
constexpr uint32_t METER_STAMP_DELAY_MS = 70;
constexpr uint8_t KIND_WARNING = 12;
constexpr uint8_t KIND_ERROR = 13;
constexpr uint8_t KIND_WARNING_LEVEL = 14;
constexpr uint8_t KIND_ERROR_LEVEL = 15;
constexpr size_t REPORT_VALUE_OFFSET = 268;
constexpr size_t REPORT_WORD_OFFSETS[] = {274, 276, 278, 280, 282, 284};
constexpr size_t STATUS_WORD_OFFSETS[] = {10, 12};

uint8_t ModelOf(int32_t deviceType)
{
    return (deviceType >= 5 && deviceType <= 8) ? SysEx::MODEL_KITE_MERLIN : SysEx::MODEL_MAINFRAME;
}

uint32_t BigEndian32(const uint8_t* p)
{
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

void ToHost32(uint8_t* p)
{
    const uint32_t v = BigEndian32(p);
    std::memcpy(p, &v, sizeof v);
}

void ToHost16(uint8_t* p)
{
    const uint16_t v = static_cast<uint16_t>((p[0] << 8) | p[1]);
    std::memcpy(p, &v, sizeof v);
}

}  // namespace

void SyncTask::StreamSink::OnSysEx(std::span<const uint8_t> message)
{
    m_task.DispatchSysEx(message.data(), static_cast<int>(message.size()));
}

SyncTask::SyncTask(DeviceBaseBall* owner) : SyncBaseTask(owner), m_ball(owner)
{
    SetSysExAddress(0, ModelOf(owner ? owner->GetDeviceType() : 0));
    DeclareRecords();
}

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
    // The mirror starts at 0 everywhere but in the clock and time-code values of the general group.
    const auto add = [&](uint8_t type, uint8_t group) {
        mirror.AddGroup(type, group, IDS);
        if (type != SYS || group != 0)
            return;
        for (int32_t id = 0; id < IDS; ++id)
            if (const int32_t value = m_frame.Get(type, group, id))
                mirror.Set(type, group, id, value);
    };
    for (int record = 0; record < FrameMirror::RECORD_ENGINE_ALGORITHM_0; ++record) {
        uint8_t type = 0;
        uint8_t group = 0;
        m_frame.RecordAddress(record, type, group);
        add(type, group);
    }
    for (uint8_t engine = 1; engine <= FrameMirror::ENGINES; ++engine)
        for (int algorithm = 1; algorithm <= ALGORITHMS; ++algorithm)
            add(engine, static_cast<uint8_t>(algorithm));
    // A store of an algorithm parameter marks the parameters whose range or text follow it.
    for (uint8_t engine = 1; m_ball && engine <= FrameMirror::ENGINES; ++engine)
        for (int algorithm = 1; algorithm <= ALGORITHMS; ++algorithm)
            if (auto* table = dynamic_cast<ParamTableGroup*>(m_ball->GetParamGroup(engine, static_cast<uint8_t>(algorithm))))
                table->DeclareDependantsIn(mirror);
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
    m_meterReconnect = m_now - REFRESH_HOLD_OFF_MS - 1;
    m_lastPass = m_now;
    m_pendingWrites.Clear();
}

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
            SysLog::Write("ERROR: SyncTask::Act(): meter service not re-established after lmlog");
            m_comState.store(COM_SIGN_ON);
            m_nextAction = m_now + CONNECT_RETRY_MS;
        }
        return false;
    default:
        StopServices();
        m_uploadSub.store(UPLOAD_SUSPENDED);
        return false;
    }
}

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
    if (const uint32_t n = m_midi->getIllegalCount())
        SysLog::Write("ComMidi format error count: %d", static_cast<int>(n));
    if (const uint32_t n = m_midi->getByteOverflow())
        SysLog::Write("ComMidi receive full count: %d", static_cast<int>(n));
    if (m_meter->getError() != 0) {
        SysLog::Write("ComMeter error: %d, %d", m_meter->getError(), m_meter->getSocketError());
        ResetLink();
        return;
    }
    if (const uint32_t n = m_meter->getIllegalCount())
        SysLog::Write("ComMeter format error count: %d", static_cast<int>(n));
    if (const uint32_t n = m_meter->getRingOverflow(); n != 0 && n % 100 == 0)
        SysLog::Write("ComMeter receive full count: %d", static_cast<int>(n));
    if (m_midi->isConnected() && m_meter->isConnected())
        PollGroups();
    else
        ResetLink();
}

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

void SyncTask::ReleaseServices()
{
    StopServices();
    m_midi.reset();
    m_meter.reset();
    m_comState.store(COM_NONE);
}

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
    m_meterTimeout.store(METER_TIMEOUT_MS);
    m_lastMeter = now;
    if (now - m_meterReconnect < REFRESH_HOLD_OFF_MS)
        DropParamRefresh();
    else
        PostParamRefresh();
}

void SyncTask::EndWait(uint32_t now)
{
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
        const uint32_t spent = TickClock::NowMs() - m_passStart;
        Event* fired = spent < PASS_MS ? BeatWait::TaskWaitUntil(*this, fader, meterEvent, beat) : WaitEvents(fader, meterEvent, 1);
        now = TickClock::NowMs();
        if (!fired || fired != meterEvent)
            break;
        TakeMeterEvent(now);
        if (now - m_passStart >= PASS_MS || BeatWait::NowNs() >= beat)
            break;
    }
    EndWait(now);
}

bool SyncTask::SleepOnSharedBeat()
{
    m_handback.store(HANDBACK_NONE);
    if (m_comState.load() != COM_RUNNING)
        return false;
    {
        Mutex::Key key(GetMutex());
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
        m_handback.store(HANDBACK_BEFORE_PASS);
        Wake();
        return false;
    }
    RunPass();
    if (m_comState.load() == COM_RUNNING) {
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
        SysLog::Write("SyncTask::Act()...reconnected meter service after timeout...");
        m_meterReconnect = now;
    } else {
        SysLog::Write("ERROR: SyncTask::Act(): meter service not re-established after timeout");
        m_comState.store(COM_SIGN_ON);
        m_nextAction = now + CONNECT_RETRY_MS;
    }
}

// ---- one running pass --------------------------------------------------------------------------

bool SyncTask::Every(uint32_t& timer, uint32_t period)
{
    if (!Passed(timer + period))
        return false;
    timer = m_now;
    return true;
}

void SyncTask::PollGroups()
{
    if (TakeResync()) {
        m_stage = 0;
        m_stageCounter = 0;
        m_scanPiece = 0;
        ClearBanks();
        RequestNextStage();
    }
    PollFaders();
    m_now = TickClock::NowMs();
    ReadMidiInput();
    if (m_stage != STAGE_DONE && Passed(m_requestTime + STAGE_RETRY_MS))
        RequestNextStage();
    const bool quiet = !GetTransfer().IsActive();
    if (Every(m_clockPoll, POLL_MS) && quiet)
        SendParamRequest(SYS, 0, FrameMirror::ID_CLOCK_LOCKED, 2);
    if (IsPowerEdition() && Every(m_powerPoll, POLL_MS) && quiet)
        SendParamRequest(SYS, 0, FrameMirror::ID_POWER_STATUS, 1);
    if (Every(m_cardPoll, POLL_MS) && quiet) {
        if (m_frame.GetCardType(0) == CARD_PERGOLA) {
            SendParamRequest(SYS, 11, 96, 4);
            SendParamRequest(SYS, 11, 100, 2);
        } else {
            SendParamRequest(SYS, 11, 22, 4);
        }
        if (m_frame.GetCardType(2) == CARD_LATTICE) {
            SendParamRequest(SYS, 13, 117, 4);
            SendParamRequest(SYS, 13, 121, 2);
        } else if (m_frame.GetCardType(2) == CARD_TRELLIS) {
            SendParamRequest(SYS, 13, 38, 4);
        }
        CheckSyncErrors(false);
    }
    if (m_poll[2] != 0 && Every(m_gpiPoll, POLL_MS) && quiet)
        SendParamRequest(SYS, FrameMirror::GROUP_GLOBAL, FrameMirror::ID_GPI_VOLTAGE, 1);
    const bool synchronized = !IsResyncPending() && m_stage == STAGE_DONE;
    if (synchronized) {
        if (!GetTransfer().IsActive())
            SelectMeters();
        if (GetTransfer().GetResult(2) != 0 && IsSysExTransfer())
            StartSysExTransfer();
    }
    CheckTransfer();
    if (synchronized)
        DecayMeters();
    RefreshJoystickSetup();
    ReadAuxInput();
    PollJoystick();
}

void SyncTask::DecayMeters()
{
    if (!Every(m_meterDecay, METER_DECAY_MS))
        return;
    m_meters.Decay(TimeStamp(m_now));
    if (m_meters.TakeRefresh())
        RequestParamRefresh();
}

void SyncTask::CheckTransfer()
{
    SyncTransfer& transfer = GetTransfer();
    if (transfer.GetResult(2) == 0 && IsSysExTransfer() && Passed(m_transferActivity + TRANSFER_STALL_MS))
        transfer.AbortTransfer("Data transmission timed out");
}

void SyncTask::ReadMidiInput()
{
    int length = 0;
    if (ReceiveMidi(m_input, INPUT_CHUNK, length))
        ParseMidi(m_input, length);
}

void SyncTask::ReadAuxInput()
{
    if (!m_midi || !m_midi->isConnected())
        return;
    int length = 0;
    while (length < INPUT_CHUNK && m_midi->readAuxByte(m_input[length]))
        ++length;
    if (length > 0)
        m_auxParser.Feed(std::span<const uint8_t>(m_input, static_cast<size_t>(length)), m_streamSink);
}

void SyncTask::ProcessMeterInput()
{
    if (!m_meter)
        return;
    int length = 0;
    while (length < INPUT_CHUNK && m_meter->readByte(m_input[length]))
        ++length;
    if (length > 0)
        m_meterParser.Feed(std::span<const uint8_t>(m_input, static_cast<size_t>(length)), m_streamSink);
}

void SyncTask::RequestNextStage()
{
    m_requestTime = m_now;
    switch (m_stage) {
    case 0:
        SendParamRequest(SYS, FrameMirror::GROUP_GLOBAL, 0, 46);
        SendParamRequest(SYS, FrameMirror::GROUP_GLOBAL, 64, 4);
        SendParamRequest(SYS, FrameMirror::GROUP_STATUS_A, 0, 50);
        SendParamRequest(SYS, FrameMirror::GROUP_STATUS_B, 0, 50);
        SendParamRequest(SYS, 0, 36, 2);
        SendParamRequest(SYS, 0, 40, 4);
        SendParamRequest(SYS, 0, 48, 1);
        SendParamRequest(SYS, 0, 49, 1);
        SendParamRequest(SYS, 0, 50, 2);
        SendParamRequest(SYS, 11, 22, 4);
        SendCmdO(0);
        SendCmdO(1);
        AskBlock(SYS);
        break;
    case 1: AskBlock(FrameMirror::TYPE_SCENE); break;
    case 2: SendBankInfoRequest(FrameMirror::TYPE_SCENE, m_stageCounter); break;
    case 3: SendBankInfoRequest(FrameMirror::TYPE_ROUTING, m_stageCounter); break;
    case 4: SendBankInfoRequest(1, m_stageCounter); break;
    case 5:
    case 6:
    case 7: {
        static constexpr uint8_t HEADER_TYPE[] = {FrameMirror::TYPE_SCENE, FrameMirror::TYPE_ROUTING, 1};
        const uint8_t type = HEADER_TYPE[m_stage - 5];
        // A bank that holds no preset gets no answer: it is passed over here.
        while (m_stageCounter < m_directory.BankCount(type)) {
            BankInfo bank;
            m_directory.CopyBankInfo(type, m_stageCounter, bank);
            if (bank.GetPresetCount() > 0)
                break;
            ++m_stageCounter;
            m_scanPiece = 0;
        }
        if (m_stageCounter < m_directory.BankCount(type))
            RequestBankHeaders(type, m_stageCounter, m_scanPiece);
        else
            AdvanceStage();
        break;
    }
    default: break;
    }
}

void SyncTask::AskBlock(uint8_t type)
{
    if (SendPresetDataRequest(type, 0, 1))
        m_pendingWrites.Asked(type, m_now);
}

void SyncTask::AdvanceStage()
{
    if (m_stage >= STAGE_DONE)
        return;
    ++m_stage;
    m_stageCounter = 0;
    m_scanPiece = 0;
    RequestNextStage();
}

void SyncTask::SelectMeters()
{
    uint32_t mask = 0;
    if (!m_meters.SelectMeters(m_poll, POLL_COUNTERS, TimeStamp(m_now), mask))
        return;
    if (m_meter)
        m_meter->setEngineMask(static_cast<uint16_t>(m_meters.GetServiceWord()));
    SendMeterRequest(mask);
}

void SyncTask::CheckSyncErrors(bool)
{
    if (m_stickyClip.load() || GetTransfer().IsActive())
        return;
    bool error = false;
    for (int slot = 0; slot < FrameMirror::CARD_SLOTS; ++slot)
        for (int i = 0; i < 4; ++i)
            error = error || m_frame.Get(SYS, static_cast<uint8_t>(11 + slot), FrameMirror::ID_CARD_INPUTS_A + i) == CARD_SYNC_ERROR;
    if (!error) {
        m_syncReset = m_now;
        return;
    }
    if (!Passed(m_syncReset + SYNC_RESET_MS))
        return;
    m_syncReset = m_now;
    for (int slot = 0; slot < FrameMirror::CARD_SLOTS; ++slot) {
        const int32_t card = m_frame.GetCardType(slot);
        if (card == CARD_GANTRY)
            SendParamMessage(SYS, static_cast<uint8_t>(11 + slot), 26, 1);
        else if (card == CARD_TRELLIS)
            SendParamMessage(SYS, static_cast<uint8_t>(11 + slot), 42, 1);
    }
}

bool SyncTask::IsClockLocked()
{
    return m_frame.Get(SYS, 0, FrameMirror::ID_CLOCK_LOCKED) != CLOCK_UNLOCKED;
}

bool SyncTask::IsPowerEdition() const
{
    const int32_t type = m_ball ? m_ball->GetDeviceType() : 0;
    return type == 6 || type == 8;
}

// ---- operations of other threads ---------------------------------------------------------------

bool SyncTask::SendMidi(const uint8_t* bytes, int length)
{
    if (!m_midi || !m_midi->isConnected() || !bytes || length <= 0)
        return false;
    return m_midi->sendMidi(bytes, length);
}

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
        m_uploadAsked.store(TickClock::NowMs());
        m_uploadSub.store(request);
        m_comState.store(COM_UPLOAD);
    }
    Wake();
    return true;
}

bool SyncTask::LeaveUploadMode(UploadSubState request)
{
    Mutex::Key key(GetMutex());
    if (m_comState.load() != COM_UPLOAD)
        return false;
    m_uploadSub.store(request);
    return true;
}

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
    const bool algorithmChanged = type >= 1 && type <= FrameMirror::ENGINES && group == 0
                                  && id == FrameMirror::ID_ALGORITHM && m_frame.Get(type, group, id) != value;
    if (ApplySideEffects(type, group, id, value))
        m_frame.Store(type, group, id, value);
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
    if (m_noLock != 0)
        return;
    if (pulseBoth)
        Pulse(KIND_ERROR_LEVEL);
    Pulse(KIND_ERROR);
}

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
    if ((before == CARD_SYNC_ERROR) == (value == CARD_SYNC_ERROR))
        return;
    if (value == CARD_SYNC_ERROR)
        ++m_cardErrors;
    else if (m_cardErrors > 0)
        --m_cardErrors;
    Pulse(KIND_WARNING);
    CheckSyncErrors(true);
}

// ---- blocks, media, reports ---------------------------------------------------------------------

// F0 00 3C 21 unit model 20 type numberHi numberLo packed... sum F7
void SyncTask::ParseSysExPresetData(const uint8_t* message, int length)
{
    if (!message || length < 12)
        return;
    const uint8_t type = message[7];
    const int32_t number = SysEx::Get14(message[8], message[9]);
    if (number != 0) {
        ReceivePreset(message, length);
        return;
    }
    if (type > SYS)
        return;
    const size_t size = FrameMirror::BlockSize(type);
    std::vector<uint8_t> block(size);
    if (!UnpackSysExBinary(block.data(), static_cast<int>(size), message + 10, length - 11))
        return;
    std::optional<FrameMirror> before;
    if (type == SYS)
        before.emplace(m_frame);
    m_frame.LoadBlock(type, block);
    m_pendingWrites.Arrived(type, m_now, m_frame);
    if (type == SYS) {
        SetSysExAddress(static_cast<uint8_t>(m_frame.GetBlock(SYS)[FrameMirror::DEVICE_ID_OFFSET] & 0x7F),
                        GetModelByte());
        for (int record = 0; record <= FrameMirror::RECORD_LABELS; ++record)
            FlagRecord(record);
        FlagLabels(*before);
        if (m_stage == 0)
            AdvanceStage();
    } else if (type == FrameMirror::TYPE_SCENE) {
        for (int record = 8; record < FrameMirror::RECORDS; ++record)
            FlagRecord(record);
        m_sceneRecallCount.fetch_add(1);
        if (m_stage == 1)
            AdvanceStage();
    } else if (type == FrameMirror::TYPE_ROUTING) {
        FlagRecord(9);
        FlagRecord(10);
    } else {
        FlagRecord(FrameMirror::RECORD_ENGINE_GENERAL_0 + type - 1);
        FlagRecord(FrameMirror::RECORD_ENGINE_ALGORITHM_0 + type - 1);
    }
}

// F0 00 3C 21 unit model 2D ... command(9) . result(11) progress(12) ... F7
void SyncTask::ParseSysExMediaResult(const uint8_t* message, int length)
{
    if (!message || length < 14)
        return;
    const uint8_t command = message[9];
    const uint8_t code = message[11];
    const uint8_t progress = message[12];
    m_mediaResultCode.store(code);
    m_mediaResult[0].store(code);
    if (code == 1) {
        m_mediaProgress.store(progress);
        m_mediaResult[1].store(progress);
        m_mediaOperationCount.fetch_add(1);
        return;
    }
    switch (command) {
    case 2: case 6: case 8: case 9: case 10:
        RequestResync();
        break;
    case 5:
        if (code == 9) {
            const int32_t version = m_frame.Get(SYS, FrameMirror::GROUP_GLOBAL, FrameMirror::ID_VERSION);
            const int32_t number = ((version >> 8) & 0xFF) * 100 + (version & 0xFF);
            const int32_t deviceType = m_ball ? m_ball->GetDeviceType() : 0;
            const bool kiteOrMerlin = deviceType >= 5 && deviceType <= 8;
            const bool recent = number >= (kiteOrMerlin ? 250 : 420);
            if (!(recent && progress != 3)) {
                m_mediaPresent = true;
                RequestResync();
            }
        } else if (code == 10 && m_mediaPresent) {
            m_mediaPresent = false;
            RequestResync();
        }
        break;
    default: break;
    }
    m_mediaOperationCount.fetch_add(1);
}

// F0 00 3C 21 unit model 55 engine valueHi valueLo packed(577) F7
void SyncTask::ParseSysExCmd55(const uint8_t* message, int length)
{
    constexpr int PACKED = 2 * FrameReportSink::REPORT_SIZE + 1;
    if (!message || length != 11 + PACKED)
        return;
    uint8_t report[FrameReportSink::REPORT_SIZE];
    if (!UnpackSysExBinary(report, FrameReportSink::REPORT_SIZE, message + 10, PACKED))
        return;
    ToHost32(report + REPORT_VALUE_OFFSET);
    for (size_t offset : REPORT_WORD_OFFSETS)
        ToHost16(report + offset);
    if (FrameReportSink* sink = m_reports.load())
        sink->OnEngineReport(message[7], SysEx::Get14(message[8], message[9]), report);
}

// F0 00 3C 21 unit model 56 engine valueHi valueLo packed(33) F7
void SyncTask::ParseSysExCmd56(const uint8_t* message, int length)
{
    constexpr int PACKED = 2 * FrameReportSink::STATUS_SIZE + 1;
    if (!message || length != 11 + PACKED)
        return;
    uint8_t status[FrameReportSink::STATUS_SIZE];
    if (!UnpackSysExBinary(status, FrameReportSink::STATUS_SIZE, message + 10, PACKED))
        return;
    ToHost32(status);
    for (size_t offset : STATUS_WORD_OFFSETS)
        ToHost16(status + offset);
    if (FrameReportSink* sink = m_reports.load())
        sink->OnEngineStatus(message[7], SysEx::Get14(message[8], message[9]), status);
}

// ---- preset directory ---------------------------------------------------------------------------

const BankInfo* SyncTask::GetBank(int type, int bank, int offset)
{
    return m_directory.GetBank(type, bank, offset);
}

bool SyncTask::CopyBankInfo(int type, int index, BankInfo& out)
{
    Mutex::Key key(GetMutex());
    return m_directory.CopyBankInfo(type, index, out);
}

bool SyncTask::HasBankCategories()
{
    Mutex::Key key(GetMutex());
    return m_directory.HasCategories();
}

void SyncTask::RequestBankHeaders(int type, int index, int piece)
{
    BankInfo bank;
    if (!m_directory.CopyBankInfo(type, index, bank) || piece < 0 || piece * HEADER_PIECE >= bank.GetPresetCount())
        return;
    const int first = bank.GetNumber() * FrameDirectory::PER_BANK + piece * HEADER_PIECE + 1;
    const int count = PieceEnd(bank.GetPresetCount(), piece) - piece * HEADER_PIECE;
    SendPresetHeaderRequest(type, first, count, 0, FrameDirectory::HeaderLength(type));
    if (bank.GetNumber() < FrameDirectory::FACTORY_BANKS)
        SendCmdC(type, first, count);
}

int SyncTask::PieceEnd(int presetCount, int piece)
{
    return std::min((piece + 1) * HEADER_PIECE, presetCount);
}

void SyncTask::ClearBanks()
{
    m_directory.Clear();
    m_bankDirChangeCount.fetch_add(1);
    RequestParamRefresh();
}

// The header scan of `stage` (5..7) moves to the next bank of its directory, or on.
void SyncTask::ScanNextBank(int stage)
{
    if (m_stage != stage)
        return;
    ++m_stageCounter;
    m_scanPiece = 0;
    RequestNextStage();
}

// The scanned bank's current piece is answered up to `reach` presets: its next piece, or on.
void SyncTask::ScanReached(int stage, int type, const BankInfo& bank, int reach)
{
    if (m_stage != stage || reach < PieceEnd(bank.GetPresetCount(), m_scanPiece))
        return;
    if (PieceEnd(bank.GetPresetCount(), m_scanPiece) >= bank.GetPresetCount()) {
        ScanNextBank(stage);
        return;
    }
    ++m_scanPiece;
    m_requestTime = m_now;
    RequestBankHeaders(type, m_stageCounter, m_scanPiece);
}

// F0 00 3C 21 unit model 29 type numberHi numberLo [packed name(32) count(2)] F7
void SyncTask::ParseSysExBankInfo(const uint8_t* message, int length)
{
    FrameDirectory::BankMessage m;
    if (!FrameDirectory::DecodeBankInfo(message, length, m))
        return;
    if (m_stage != STAGE_DONE) {
        static constexpr uint8_t SCAN_TYPE[] = {FrameMirror::TYPE_SCENE, FrameMirror::TYPE_ROUTING, 1};
        if (m_stage < 2 || m_stage > 4 || m.type != SCAN_TYPE[m_stage - 2] || m.bank != m_stageCounter)
            return;
    }
    if (m.missing) {
        if (m_stage == STAGE_DONE)
            return;
        if (m_stageCounter < 32) {
            m_stageCounter = 32;
            RequestNextStage();
        } else if (m_stageCounter < 64) {
            m_stageCounter = 64;
            RequestNextStage();
        } else {
            AdvanceStage();
        }
        return;
    }
    BankInfo* bank = m_directory.GetBank(m.type, m.bank, 0);
    if (bank ? m.dataLength > FrameDirectory::BANK_DATA : m.dataLength != FrameDirectory::BANK_DATA)
        return;
    const std::string name = FrameDirectory::TextFromDevice(m.data, std::min(m.dataLength, FrameDirectory::NAME_CHARS));
    if (!bank && m.type <= FrameMirror::TYPE_ROUTING) {
        // A bank holds 128 presets at most, whatever the frame says.
        const int count = std::min((m.data[32] << 8) | m.data[33], FrameDirectory::PER_BANK);
        bank = m_directory.AddBank(m.type, m.bank, count);
        const bool condor = GetModelByte() == SysEx::MODEL_MAINFRAME;
        if (bank && condor && m.type >= 1 && m.type <= 4 && m.bank < FrameDirectory::FACTORY_BANKS) {
            bank->SetFlag(m.data[FrameDirectory::CATEGORY_AT]);
            if (bank->GetFlag() != 0)
                m_directory.SetHasCategories();
        }
    }
    if (bank)
        bank->SetName(name);
    m_bankDirChangeCount.fetch_add(1);
    RequestParamRefresh();
    if (m_stage == STAGE_DONE)
        return;
    if (++m_stageCounter >= SysEx::PRESETS_PER_BANK)
        AdvanceStage();
    else
        RequestNextStage();
}

// F0 00 3C 21 unit model 21 type numberHi numberLo 0 0 lengthHi lengthLo packed F7
void SyncTask::ParseSysExPresetHeader(const uint8_t* message, int length)
{
    FrameDirectory::HeaderMessage m;
    if (!FrameDirectory::DecodeHeader(message, length, m) || !m_directory.StoreHeader(m))
        return;
    m_presetHeaderChangeCount.fetch_add(1);
    RequestParamRefresh();
    const int stage = m.type == FrameMirror::TYPE_SCENE ? 5 : m.type == FrameMirror::TYPE_ROUTING ? 6 : 7;
    const BankInfo* bank = m_directory.BankOf(m.type, m.number);
    BankInfo scanned;
    // Only the bank being scanned moves the scan: a late answer to an earlier request does not.
    if (m_stage != stage || !m_directory.CopyBankInfo(m.type, m_stageCounter, scanned)
        || scanned.GetNumber() != bank->GetNumber())
        return;
    ScanReached(stage, m.type, scanned, (m.number - 1) % FrameDirectory::PER_BANK + 1);
}

// F0 00 3C 21 unit model 28 type numberHi numberLo countHi countLo F7
void SyncTask::ParseSysExHeaderRangeEnd(const uint8_t* message, int length)
{
    FrameDirectory::RangeMessage m;
    if (!FrameDirectory::DecodeRangeEnd(message, length, m))
        return;
    if (const BankInfo* bank = m_directory.BankOf(m.type, m.number)) {
        const int reach = m.number + m.count - bank->GetNumber() * FrameDirectory::PER_BANK - 1;
        const int stage = m.type == FrameMirror::TYPE_SCENE ? 5 : m.type == FrameMirror::TYPE_ROUTING ? 6 : m.type == 1 ? 7 : -1;
        BankInfo scanned;
        if (stage == m_stage && m_directory.CopyBankInfo(m.type, m_stageCounter, scanned)
            && scanned.GetNumber() == bank->GetNumber())
            ScanReached(stage, m.type, scanned, reach);
    }
    SyncTransfer& transfer = GetTransfer();
    if (transfer.IsReceiving() && IsSysExTransfer() && transfer.GetType() == m.type && transfer.GetCurrent() == m.number)
        ReceiveStep(m.count);
}

// F0 00 3C 21 unit model 23 type numberHi numberLo [packed text] F7
void SyncTask::ParseSysExPresetText(const uint8_t* message, int length)
{
    uint8_t type = 0;
    int number = 0;
    std::string text;
    if (!FrameDirectory::DecodeText(message, length, type, number, text))
        return;
    BankInfo* bank = m_directory.BankOf(type, number);
    PresetHeader* header = bank ? bank->FindHeader(static_cast<uint16_t>(number)) : nullptr;
    if (!header)
        return;
    header->SetInfo(text);
    m_presetHeaderChangeCount.fetch_add(1);
    RequestParamRefresh();
}

// F0 00 3C 21 unit model 2C type numberHi numberLo command status result F7
void SyncTask::ParseSysExMediaStatus(const uint8_t* message, int length)
{
    FrameDirectory::AckMessage m;
    if (!FrameDirectory::DecodeAck(message, length, m))
        return;
    constexpr uint8_t DONE = 1;
    switch (m.command) {
    case 0:
        m_lastRecallResult.store(m.result);
        m_presetCommandReplyCount.fetch_add(1);
        if (m.status == DONE)
            AskBlock(m.type);
        return;
    case 1:
        if (m.status != DONE)
            return;
        SendPresetHeaderRequest(m.type, m.number, 1, 0, FrameDirectory::HeaderLength(m.type));
        break;
    case 2: {
        if (m.status != DONE)
            return;
        if (m.number == 0) {
            AskBlock(m.type);
            return;
        }
        BankInfo* bank = m_directory.BankOf(m.type, m.number);
        if (bank && bank->RemoveHeader(static_cast<uint16_t>(m.number))) {
            m_presetHeaderChangeCount.fetch_add(1);
            RequestParamRefresh();
        }
        break;
    }
    default:
        return;
    }
    SyncTransfer& transfer = GetTransfer();
    if (transfer.IsSending() && IsSysExTransfer() && transfer.GetType() == m.type && transfer.GetCurrent() == m.number)
        SendStep();
}

// ---- System Exclusive bank transfers -------------------------------------------------------------

bool SyncTask::IsSysExTransfer()
{
    const SyncTransfer& transfer = GetTransfer();
    return transfer.IsActive() && transfer.GetType() != SyncTransfer::TYPE_FILE;
}

void SyncTask::StartSysExTransfer()
{
    SyncTransfer& transfer = GetTransfer();
    transfer.SetResult(2, 0);
    m_transferActivity = m_now;
    if (transfer.IsReceiving())
        SendPresetDataRequest(transfer.GetType(), transfer.GetCurrent(), 1);
    else
        SendNextBlock();
}

void SyncTask::StoreTransferProgress()
{
    SyncTransfer& transfer = GetTransfer();
    const int count = transfer.GetCount();
    const int done = transfer.GetCurrent() - transfer.GetFirst();
    transfer.SetProgress(static_cast<int16_t>(count > 0 ? std::clamp(done * 100 / count, 0, 100) : 100));
}

void SyncTask::ReceiveStep(int advance)
{
    SyncTransfer& transfer = GetTransfer();
    transfer.SetCurrent(static_cast<uint16_t>(transfer.GetCurrent() + advance));
    m_transferActivity = m_now;
    StoreTransferProgress();
    if (transfer.GetCurrent() < transfer.GetFirst() + transfer.GetCount())
        SendPresetDataRequest(transfer.GetType(), transfer.GetCurrent(), 1);
    else
        transfer.CloseTransfer();
}

void SyncTask::SendStep()
{
    SyncTransfer& transfer = GetTransfer();
    transfer.SetCurrent(static_cast<uint16_t>(transfer.GetCurrent() + 1));
    m_transferActivity = m_now;
    StoreTransferProgress();
    if (transfer.GetCurrent() < transfer.GetFirst() + transfer.GetCount())
        SendNextBlock();
    else
        transfer.CloseTransfer();
}

// A numbered 0x20 while receiving: appended to the file as received.
void SyncTask::ReceivePreset(const uint8_t* message, int length)
{
    SyncTransfer& transfer = GetTransfer();
    const uint8_t type = message[7];
    const int number = SysEx::Get14(message[8], message[9]);
    if (!transfer.IsReceiving() || !IsSysExTransfer() || type != transfer.GetType() || number != transfer.GetCurrent())
        return;
    const size_t size = type <= SYS ? FrameMirror::BlockSize(type) : 0;
    std::vector<uint8_t> block(size);
    if (type >= SYS || !UnpackSysExBinary(block.data(), static_cast<int>(size), message + 10, length - 11)) {
        transfer.AbortTransfer("Invalid preset data received");
        return;
    }
    if (transfer.GetFile().Write(message, length) != length) {
        transfer.AbortTransfer("Could not write to file");
        return;
    }
    ReceiveStep(1);
}

void SyncTask::SendNextBlock()
{
    SyncTransfer& transfer = GetTransfer();
    const std::span<const uint8_t> file(transfer.GetSendData(), static_cast<size_t>(transfer.GetSendLength()));
    const int current = transfer.GetCurrent();
    FrameBankFile::Block block;
    switch (FrameBankFile::FindBlock(file, transfer.GetSendPosition(), GetModelByte(), transfer.GetType(), block)) {
    case FrameBankFile::INVALID:
        transfer.AbortTransfer("Invalid preset data in file");
        return;
    case FrameBankFile::END:
        SendPresetCommand(transfer.GetType(), current, 2, 1);
        return;
    case FrameBankFile::BLOCK:
        break;
    }
    transfer.SetType(block.type);
    if ((block.number & 0x7F) != (current & 0x7F)) {
        // The file has no block for this preset: it is deleted on the frame.
        SendPresetCommand(transfer.GetType(), current, 2, 1);
        return;
    }
    std::vector<uint8_t> out(file.begin() + block.start, file.begin() + block.start + block.length);
    out[4] = GetUnitByte();
    SysEx::Put14(&out[8], current);
    SendMidi(out.data(), static_cast<int>(out.size()));
    transfer.SetSendPosition(block.start + block.length);
}

void SyncTask::SetBankFolder(const std::string& folder)
{
    Mutex::Key key(GetMutex());
    m_bankFolder = folder;
}

bool SyncTask::DownloadBank(int type, int bank, const std::string& fileName)
{
    std::string path;
    {
        Mutex::Key key(GetMutex());
        if (!FrameBankFile::MakePath(m_bankFolder, fileName, path)) {
            SysLog::Write("ERROR: SyncTask::DownloadBank(): Invalid bank file name");
            return false;
        }
    }
    if (type < 0 || type >= SYS || bank < 0 || bank >= SysEx::PRESETS_PER_BANK || GetTransfer().IsActive())
        return false;
    DownloadBankToFile(type, bank, path.c_str());
    return GetTransfer().GetProgress() >= 0;
}

bool SyncTask::UploadBank(int type, const std::string& fileName, int bank)
{
    std::string path;
    {
        Mutex::Key key(GetMutex());
        if (!FrameBankFile::MakePath(m_bankFolder, fileName, path)) {
            SysLog::Write("ERROR: SyncTask::UploadBank(): Invalid bank file name");
            return false;
        }
    }
    if (type < 0 || type >= SYS || bank < 0 || bank >= SysEx::PRESETS_PER_BANK || GetTransfer().IsActive())
        return false;
    UploadBankFromFile(type, path.c_str(), bank);
    return GetTransfer().GetProgress() >= 0;
}

// ---- file-server transfers -----------------------------------------------------------------------

void SyncTask::RunFileServerTransfer()
{
    SyncTransfer& transfer = GetTransfer();
    if (!transfer.IsActive() || transfer.GetType() != SyncTransfer::TYPE_FILE || transfer.GetResult(2) == 0)
        return;
    transfer.SetResult(2, 0);
    if (m_firstGeneration.load()) {
        FinishFileServerTransfer("File transfers are not available on this controller");
        return;
    }
    if (transfer.IsReceiving())
        FtpDownloadFiles();
    else if (transfer.IsSending())
        FtpUploadFiles();
}

namespace {

bool EndsWithControl(const std::string& name)
{
    if (name.size() < 4)
        return false;
    std::string tail = name.substr(name.size() - 4);
    std::transform(tail.begin(), tail.end(), tail.begin(), [](unsigned char c) { return std::tolower(c); });
    return tail == ".ctl";
}

}  // namespace

void SyncTask::FinishFileServerTransfer(const char* failure)
{
    Mutex::Key key(GetMutex());
    SyncTransfer& transfer = GetTransfer();
    if (failure)
        transfer.AbortTransfer(failure);
    m_finishedTransferCount.fetch_add(1);
    transfer.SetResult(0, transfer.GetProgress() == 100 ? 2 : 3);
    transfer.CloseTransfer();
}

// The thread's, without the mutex: the transfer's fields are this thread's until it ends.
void SyncTask::FtpUploadFiles()
{
    SyncTransfer& transfer = GetTransfer();
    char address[32];
    GetIpAddressText(address, sizeof address);
    FtpSession session;
    if (!session.Connect(address, 0)) {
        FinishFileServerTransfer("Could not connect to frame");
        return;
    }
    session.DeleteOldFiles(EndsWithControl(transfer.GetRemoteApplication()) || EndsWithControl(transfer.GetRemoteControl()));
    const std::string* pairs[2][2] = {{&transfer.GetApplicationPath(), &transfer.GetRemoteApplication()},
                                      {&transfer.GetControlPath(), &transfer.GetRemoteControl()}};
    int progress = 0;
    for (const auto& pair : pairs) {
        uint32_t error = 0;
        if (!pair[0]->empty() && !session.PutFile(pair[0]->c_str(), pair[1]->c_str(), error)) {
            session.Close();
            FinishFileServerTransfer("Could not transfer file");
            return;
        }
        progress += 50;
        transfer.SetProgress(static_cast<int16_t>(progress));
    }
    session.Close();
    FinishFileServerTransfer(nullptr);
}

// The remote name is the first, the local path the second name the download was started with.
void SyncTask::FtpDownloadFiles()
{
    SyncTransfer& transfer = GetTransfer();
    m_accessDenied.store(0);
    char address[32];
    GetIpAddressText(address, sizeof address);
    FtpSession session;
    if (!session.Connect(address, 0)) {
        FinishFileServerTransfer("Could not connect to frame");
        return;
    }
    uint32_t error = 0;
    const bool done = session.GetFile(transfer.GetRemoteControl().c_str(), transfer.GetRemoteApplication().c_str(), error);
    session.Close();
    if (done) {
        transfer.SetProgress(100);
        FinishFileServerTransfer(nullptr);
        return;
    }
    // A local file that cannot be written is a failure with a message of its own (the flag).
    if (error == FtpClient::ERROR_ACCESS_DENIED)
        m_accessDenied.store(1);
    FinishFileServerTransfer("Could not transfer file");
}
