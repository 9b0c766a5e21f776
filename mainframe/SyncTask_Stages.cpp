/*
 * Keeps the program's picture of the frame in step, one pass at a time. PollGroups drives a pass:
 * after a resync it walks numbered stages of requests, and beside them it polls status, cards and
 * meters on timers. RequestNextStage sends what m_stage calls for, with m_stageCounter and
 * m_scanPiece as the position inside the stage, and AdvanceStage moves on and asks at once. The
 * timed polls and the meter selection hold back while a transfer is active.
 */
#include "mainframe/SyncTask.h"

#include "comm/net/HvcomMeter.h"
#include "comm/net/HvcomMidi.h"
#include "device/DeviceBaseBall.h"
#include "platform/posix/TickClock.h"

#include <span>

namespace {

constexpr uint8_t SYS = FrameMirror::TYPE_SYSTEM;
constexpr int32_t CARD_SYNC_ERROR = 2;
constexpr int32_t CLOCK_UNLOCKED = 0;
constexpr int32_t CARD_GANTRY = 2;    // card types as the frame reports them
constexpr int32_t CARD_TRELLIS = 5;
constexpr int32_t CARD_PERGOLA = 6;
constexpr int32_t CARD_LATTICE = 7;

}  // namespace

// ---- one running pass --------------------------------------------------------------------------

bool SyncTask::Every(uint32_t& timer, uint32_t period)
{
    // The period runs from the last firing, not on a fixed grid: a timer at 1000 with a period of
    // 500 that is checked at 1530 fires, is set to 1530 and is next measured against 2030.
    if (!Passed(timer + period))
        return false;
    timer = m_now;
    return true;
}

void SyncTask::PollGroups()
{
    // The position goes back to the start before RequestNextStage is called, because that method
    // picks its requests from it.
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
    // A stage that is still open after STAGE_RETRY_MS is asked again from its present position.
    // RequestNextStage stamps m_requestTime, so the wait starts over with each ask.
    if (m_stage != STAGE_DONE && Passed(m_requestTime + STAGE_RETRY_MS))
        RequestNextStage();
    // In the conditions below Every comes before quiet, so a timer restarts even when a transfer
    // holds its request back: that poll is skipped, not made up for afterwards.
    const bool quiet = !GetTransfer().IsActive();
    if (Every(m_clockPoll, POLL_MS) && quiet)
        SendParamRequest(SYS, 0, FrameMirror::ID_CLOCK_LOCKED, 2);
    if (IsPowerEdition() && Every(m_powerPoll, POLL_MS) && quiet)
        SendParamRequest(SYS, 0, FrameMirror::ID_POWER_STATUS, 1);
    if (Every(m_cardPoll, POLL_MS) && quiet) {
        // The group is 11 plus the slot, so slot 0 is group 11 and slot 2 is group 13. The ids to
        // ask for depend on the card type reported for the slot.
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
    // While m_poll[2] is zero the timer is not touched, so the first quiet pass after it becomes
    // non-zero can ask at once if the period has long gone by.
    if (m_poll[2] != 0 && Every(m_gpiPoll, POLL_MS) && quiet)
        SendParamRequest(SYS, FrameMirror::GROUP_GLOBAL, FrameMirror::ID_GPI_VOLTAGE, 1);
    // A resync asked for since the top of this pass also counts as not synchronised, although
    // m_stage may still stand at STAGE_DONE.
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
    // A transfer can stall only once it has started: while result 2 is set, m_transferActivity has
    // not been stamped for it yet.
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
    // The length is tested before the read, so no byte is taken that has no room. m_input is
    // shared with ReadMidiInput and ProcessMeterInput, so the bytes are parsed before another
    // reader fills it.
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
        // Stages 5 to 7 index this table: stage 6 gives 6 - 5 = 1, TYPE_ROUTING. The order matches
        // stages 2 to 4, which ask for the bank info of the same types.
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
        // With no bank left, AdvanceStage comes back into RequestNextStage for the next stage, so
        // several types without presets are passed within one call. Its test for STAGE_DONE ends
        // the recursion.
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
    // The ask is noted only when the request reports success, so a block that was not asked for is
    // not recorded as pending.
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
    // m_syncReset holds the last check without an error or the last reset. An error therefore has
    // to last SYNC_RESET_MS before anything is sent, and further resets are at least that far
    // apart.
    if (!error) {
        m_syncReset = m_now;
        return;
    }
    if (!Passed(m_syncReset + SYNC_RESET_MS))
        return;
    m_syncReset = m_now;
    // The reset goes to each slot with a card of these two types, not only to the slot that showed
    // the error. The id differs by type, and other cards get nothing.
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
    // Without a device ball the type counts as 0, so the power status is not polled.
    const int32_t type = m_ball ? m_ball->GetDeviceType() : 0;
    return type == 6 || type == 8;
}
