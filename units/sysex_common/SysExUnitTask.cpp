/*
 * Runs the link and the synchronisation of one System-Exclusive unit on a worker loop, and keeps
 * the unit's two preset images, its bank directory, its meters and the running bank transfer. Act
 * takes the port assignment and steps the link from claimed port to identity reply to linked; a
 * linked pass then reads MIDI, whose parsers store what arrives and move the request stages on.
 * The stages fetch the system image, the engine image, the bank names and then the headers, in
 * that order, because the headers are asked from the collected banks. Parameter values go to the
 * image first and then to the mirror, from which they can be peeked without the task mutex.
 * Transfers and meter requests wait until the stages are through, and a resync starts them again
 * from 0.
 */
#include "units/sysex_common/SysExUnitTask.h"

#include "comm/port/ComPortHost.h"
#include "comm/sync/SyncDirectory.h"
#include "comm/sync/SyncHost.h"
#include "device/DeviceBaseBall.h"
#include "device/DeviceHost.h"
#include "device/params/ParamGroupBase.h"
#include "mainframe/FrameDirectory.h"
#include "platform/posix/SysLog.h"
#include "platform/posix/TickClock.h"
#include "units/sysex_common/SysExBankFile.h"

#include <algorithm>

namespace {

constexpr uint8_t KIND_SYSTEM = 0;
constexpr uint8_t KIND_ENGINE = 1;
constexpr uint8_t UNIT_GROUP = SysExUnitRecord::UNIT_GROUP;
constexpr int32_t MAP_IDS = 256;
// Masking undoes a two's complement reading of 14 bits: 9000 read that way is 9000 - 16384 =
// -7384, and -7384 & 0x3FFF is 9000 again.
constexpr int32_t FOURTEEN_BITS = 0x3FFF;
constexpr uint16_t ALL_FADERS = 0xFFFF;
// Neither 0 nor 4, the two states StoreClockStatus acts on, so a first status of 0 or 4 counts as
// a change and no state is left that was never entered.
constexpr int32_t CLOCK_STATUS_START = 3;

constexpr uint32_t STAGE_RETRY_MS = 10000;
constexpr uint32_t IDENTITY_WAIT_MS = 10000;
constexpr uint32_t SILENCE_MS = 10000;
constexpr uint32_t RETRY_AFTER_FAIL_MS = 500;
constexpr uint32_t CLAIM_RETRY_MS = 5000;
constexpr uint32_t REPLY_LOOK_MS = 1000;
constexpr uint32_t STATUS_POLL_MS = 500;
constexpr uint32_t METER_POLL_MS = 800;
constexpr uint32_t TRANSFER_SILENCE_MS = 10000;
constexpr uint32_t BALLISTICS_MS = 20;
constexpr uint32_t LINKED_WAIT_MS = 30;
constexpr uint32_t IDLE_WAIT_MS = 100;

// Where a searchable engine header keeps the preset's category (its algorithm's low byte) and search word.
constexpr int CATEGORY_BYTE = 113;
// Four bytes, high byte first, at 126 to 129; a header must therefore bring at least 130 bytes
// before the word is read.
constexpr int SEARCH_WORD_AT = 126;
constexpr int SEARCH_WORD_END = SEARCH_WORD_AT + 4;
constexpr uint8_t RAW_KIND = SysExUnitRecord::RAW_KIND;
constexpr int32_t RAW_BLOCK = SysExUnitRecord::RAW_BLOCK;
constexpr int32_t STAGE_ZERO_POLL_FIRST = 64;
constexpr int32_t STAGE_ZERO_POLL_COUNT = 2;
// A dependency walk of a parameter stops here whatever its group answers.
constexpr int MAX_DEPENDANTS = 256;

// Unit values have no place in an image. ReadRow takes them from the mirror, while WriteRow and
// PublishImage pass them over.
bool IsUnitRow(const SysExImageRow& row)
{
    return row.type == KIND_SYSTEM && row.group == UNIT_GROUP;
}

// The sum wraps in 32 bits, so adding uint32_t(-1) gives the moment 1 ms before `t`. The link code
// uses that to make a wait count as already over.
TimeStamp Plus(TimeStamp t, uint32_t ms)
{
    return TimeStamp(t.Value() + ms);
}

}  // namespace

// Negative image sizes become empty images. The mirror gets its groups here, once: a map for the
// current algorithm reserves each group from firstAlgorithm to lastAlgorithm, since the algorithm
// can change later while readers peek without the lock.
SysExUnitTask::SysExUnitTask(DeviceBaseBall* ball, const SysExUnitRecord& record)
    : SyncBaseTask(ball), m_record(record), m_ball(ball),
      m_systemImage(static_cast<size_t>(std::max(record.systemImageSize, 0))),
      m_engineImage(static_cast<size_t>(std::max(record.engineImageSize, 0))),
      m_meters(SysExMeterStore::Rules{record.levelClamp, record.lastType0ValueItem})
{
    SetSysExAddress(0, record.modelByte);
    ParamMirror& mirror = GetMirror();
    mirror.AddGroup(KIND_SYSTEM, UNIT_GROUP, MAP_IDS);
    for (const SysExMapRecord& map : record.maps) {
        if (map.group != SysExImageRow::CURRENT_ALGORITHM) {
            mirror.AddGroup(map.type, static_cast<uint8_t>(map.group), MAP_IDS);
            continue;
        }
        for (int16_t g = record.firstAlgorithm; g <= record.lastAlgorithm; ++g)
            mirror.AddGroup(map.type, static_cast<uint8_t>(g), MAP_IDS);
    }
    mirror.Set(KIND_SYSTEM, UNIT_GROUP, SysExUnitRecord::CLOCK_STATUS_ID, CLOCK_STATUS_START);
    if (DeviceHost* host = DeviceHost::Get())
        m_stickyClip.store(host->IsClipSticky());
}

// Stop comes first, while the members that Act works on still exist, and before the mutex is
// taken, because Act needs the same mutex in each pass and could not finish while it is held here.
SysExUnitTask::~SysExUnitTask()
{
    Stop();
    Mutex::Key key(GetMutex());
    ReleasePort();
    ClearBanks();
}

// Null without a device host or without its port host, so callers test the result before they use
// it.
ComPortHost* SysExUnitTask::Ports()
{
    DeviceHost* host = DeviceHost::Get();
    return host ? host->GetComPortHost() : nullptr;
}

// ---- the link -----------------------------------------------------------------------------------

bool SysExUnitTask::SendMidi(const uint8_t* bytes, int length)
{
    // Read once, so that the test and the write below use the same number even if the port is
    // changed in between.
    const int16_t port = m_port.load();
    ComPortHost* ports = Ports();
    return port >= 0 && ports && ports->WritePort(this, port, bytes, length);
}

// `length` goes into ReadPort as the room in the buffer and comes back as the bytes read. A read
// that succeeds with no bytes returns false, which is what ends the loop in PollReceive.
bool SysExUnitTask::ReceiveMidi(uint8_t* buffer, int capacity, int& length)
{
    const int16_t port = m_port.load();
    ComPortHost* ports = Ports();
    length = 0;
    if (port < 0 || !ports || !buffer || capacity <= 0)
        return false;
    length = capacity;
    return ports->ReadPort(this, port, buffer, length) && length > 0;
}

// One pass takes the port assignment, runs the link step under the task mutex and then posts
// refreshes and waits without it, so that other threads get at the banks and meters between
// passes.
int SysExUnitTask::Act()
{
    RequestResync();
    m_lastTick.Set(TickClock::NowMs());
    m_meterRequestTime.Set(0);
    m_meterRequestSent = false;
    m_nextTry.Set(0);
    m_identityDeadline.Set(0);
    while (!IsStopping()) {
        int16_t port = -1;
        const uint32_t stamp = m_ball->GetPortAssignment(port);   // before the task mutex: the ball's lock
        {
            Mutex::Key key(GetMutex());
            m_now.Now();
            // The stamp decides, not the port number, so a new assignment of the same port also
            // starts the link afresh. ReleasePort has to run before the new number is stored,
            // because it sets m_port to -1.
            if (stamp != m_portStamp) {
                m_portStamp = stamp;
                ReleasePort();
                m_port.store(port);
                if (port >= 0) {
                    if (ComPortHost* ports = Ports())
                        ports->AcquireComPort(port);
                    m_linkState.store(LINK_PORT);
                }
                // One millisecond in the past, so the LinkStep below tries the claim in this same
                // pass.
                m_nextTry = Plus(m_now, static_cast<uint32_t>(-1));
            }
            LinkStep();
            // Without a link the levels the strip showed fall as they do when meters stop coming.
            if (m_linkState.load() != LINK_LINKED)
                MeterTick(true);
            // Taking the flag clears it, so several level changes within one pass lead to one
            // refresh request.
            if (m_meters.TakeChanged())
                RequestParamRefresh();
        }
        // Posted after the mutex is released, as is the wait below; holding it through either
        // would keep the readers of meters and banks out.
        PostParamRefresh();
        if (m_linkState.load() == LINK_LINKED) {
            SyncHost* host = SyncHost::Get();
            WaitEvent(host ? host->GetFaderEvent() : nullptr, LINKED_WAIT_MS);
        } else {
            Sleep(IDLE_WAIT_MS);
        }
    }
    // No later pass will move a transfer on or time it out, so it is ended here, before the ports
    // are given up.
    if (GetTransfer().IsActive())
        GetTransfer().AbortTransfer("");
    if (ComPortHost* ports = Ports())
        ports->UnclaimAllComPorts(this);
    return 0;
}

// The exchange hands the port number to one caller, so a second call finds -1 and does not release
// the port twice. The claim is given up before the port itself. In LINK_NO_PORT LinkStep does
// nothing until Act stores a new assignment.
void SysExUnitTask::ReleasePort()
{
    const int16_t port = m_port.exchange(-1);
    if (port >= 0) {
        if (ComPortHost* ports = Ports()) {
            ports->UnclaimComPort(this, port);
            ports->ReleaseComPort(port);
        }
    }
    m_linkState.store(LINK_NO_PORT);
}

// Keeps the port and goes back one state: LinkStep claims it again after 500 ms and asks for the
// identity anew. A link that comes back this way runs through the request stages again.
void SysExUnitTask::FailLink()
{
    m_nextTry = Plus(m_now, RETRY_AFTER_FAIL_MS);
    m_linkState.store(LINK_PORT);
}

// Needs the task mutex and a fresh m_now, both from Act. Each call makes one state change at most:
// a claimed port leads to the identity request, a reply to the linked state, and a missed
// deadline, silence or a lost claim back to LINK_PORT.
void SysExUnitTask::LinkStep()
{
    ComPortHost* ports = Ports();
    const int16_t port = m_port.load();
    switch (m_linkState.load()) {
    case LINK_PORT:
        if (!m_now.IsAfter(m_nextTry))
            return;
        if (ports && ports->ClaimComPort(this, port, m_ball->GetBaudRate())) {
            ports->SendIdentityRequest(this, port);
            m_linkState.store(LINK_IDENTITY);
            m_identityDeadline = Plus(m_now, IDENTITY_WAIT_MS);
            // Lets the next pass look for the reply at once; after that the look is repeated each
            // second until the 10 s deadline fails the link.
            m_nextTry = Plus(m_now, static_cast<uint32_t>(-1));
        } else {
            m_nextTry = Plus(m_now, CLAIM_RETRY_MS);
        }
        return;
    case LINK_IDENTITY:
        if (m_now.IsAfter(m_identityDeadline)) {
            FailLink();
            return;
        }
        if (!m_now.IsAfter(m_nextTry))
            return;
        if (ports && ports->ReceiveIdentityReply(this, port, nullptr)) {
            // Starts the silence clock at the reply. With an older time left in it, the first
            // linked pass could fail the link before a byte was read.
            m_lastReceiveTime = m_now;
            m_linkState.store(LINK_LINKED);
            // The images and banks may belong to an earlier connection, so the first SyncStep
            // clears the directory and begins at stage 0.
            RequestResync();
        } else {
            m_nextTry = Plus(m_now, REPLY_LOOK_MS);
        }
        return;
    case LINK_LINKED:
        // The claim is repeated in each linked pass, and losing it ends the link just as 10 s
        // without a byte do. The status poll in SyncStep gives an idle unit something to answer
        // well within that time.
        if (m_now.IsAfter(Plus(m_lastReceiveTime, SILENCE_MS)) || !ports
            || !ports->ClaimComPort(this, port, m_ball->GetBaudRate())) {
            FailLink();
            return;
        }
        SyncStep();
        return;
    default:
        return;
    }
}

// Reads until nothing is left or RECEIVE_BUFFER bytes were taken in this call, so a steady stream
// cannot keep the pass from its other work. The bound is tested before each read: with N as the
// buffer size, N - 1 bytes may be followed by a full read, 2N - 1 in total.
void SysExUnitTask::PollReceive()
{
    int taken = 0;
    while (taken < RECEIVE_BUFFER) {
        int length = 0;
        if (!ReceiveMidi(m_receive, RECEIVE_BUFFER, length))
            break;
        taken += length;
        ParseMidi(m_receive, length);
    }
    // Moves only when bytes came, since LinkStep measures the unit's silence from it.
    if (taken > 0)
        m_lastReceiveTime = m_now;
}

// ---- the sync step and the request stages ------------------------------------------------------

void SysExUnitTask::SyncStep()
{
    // The banks are cleared before the first request goes out, so the directory is built from new
    // answers alone. Later requests follow from the parsers or from the retry below.
    if (TakeResync()) {
        m_stage = 0;
        m_stageItem = 0;
        ClearBanks();
        IssueRequest();
    }
    PollFaders();
    // Taken again after the faders were served, so that the receive time and the waits below are
    // measured from the present moment.
    m_now.Now();
    PollReceive();
    // Repeats the current stage's request when 10 s passed without progress. The stage and its
    // item stay, so banks and headers already received are kept.
    if (m_stage != STAGE_SYNCHRONISED && m_now.IsAfter(Plus(m_lastRequestTime, STAGE_RETRY_MS)))
        IssueRequest();

    SyncTransfer& transfer = GetTransfer();
    const bool quiet = m_record.pollsPausedInTransfers && transfer.IsActive();
    if (m_now.IsAfter(Plus(m_clockPollTime, STATUS_POLL_MS))) {
        if (!quiet)
            SendParamRequest(KIND_SYSTEM, UNIT_GROUP, SysExUnitRecord::CLOCK_STATUS_ID, 1);
        // Moves on even when the poll was held back, so the end of a transfer does not release a
        // poll that has long been due.
        m_clockPollTime = m_now;
    }
    if (m_record.gpiPoll && m_gpiPolling.load() && m_now.IsAfter(Plus(m_gpiPollTime, STATUS_POLL_MS))) {
        SendParamRequest(KIND_SYSTEM, UNIT_GROUP, SysExUnitRecord::GPI_VOLTAGE_ID, 1);
        m_gpiPollTime = m_now;
    }
    if (!IsResyncPending() && m_stage == STAGE_SYNCHRONISED) {
        const uint8_t selection = MeterSelection();
        // A changed selection is asked at once, an unchanged one again after 800 ms. As with the
        // clock poll, the time is noted even if a transfer suppressed the request.
        if (!m_meterRequestSent || selection != m_meterSelection
            || m_now.IsAfter(Plus(m_meterRequestTime, METER_POLL_MS))) {
            if (!quiet)
                SendMeterRequest(selection);
            m_meterRequestTime = m_now;
            m_meterRequestSent = true;
            m_meterSelection = selection;
        }
        // Result 2 is not zero while a transfer is prepared but not yet begun. It is cleared
        // before StartTransfer because the answer handlers ignore a transfer that still has it
        // set. Noting the activity time gives the transfer its full 10 s from here.
        if (transfer.GetResult(2) != 0) {
            transfer.SetResult(2, 0);
            m_transferActivity = m_now;
            StartTransfer();
        }
    }
    // A transfer that still waits for the synchronisation has result 2 set and is left out;
    // otherwise a long synchronisation would time it out before its first message.
    if (transfer.GetResult(2) == 0 && transfer.IsActive()
        && m_now.IsAfter(Plus(m_transferActivity, TRANSFER_SILENCE_MS)))
        transfer.AbortTransfer(m_record.transferTimeoutText ? m_record.transferTimeoutText : "");
    MeterTick();
    RefreshJoystickSetup();
    PollJoystick();
}

// Sends what the current stage needs and serves as its retry as well. m_stageItem is the bank
// number in stages 2 and 3 but the position in m_banks in stages 4 and 5; the two differ as soon
// as the unit's banks have gaps.
void SysExUnitTask::IssueRequest()
{
    switch (m_stage) {
    case 0:
        SendParamRequest(KIND_SYSTEM, UNIT_GROUP, 0, m_record.stageZeroCount);
        SendParamRequest(KIND_SYSTEM, UNIT_GROUP, SysExUnitRecord::CLOCK_STATUS_ID, 1);
        SendParamRequest(KIND_SYSTEM, UNIT_GROUP, STAGE_ZERO_POLL_FIRST, STAGE_ZERO_POLL_COUNT);
        // The answer to this request is what ends stage 0. The value requests above are not
        // checked for answers; they are repeated only together with this one.
        SendPresetDataRequest(KIND_SYSTEM, 0, 1);
        break;
    case 1:
        SendPresetDataRequest(KIND_ENGINE, 0, 1);
        break;
    case 2:
    case 3:
        SendBankInfoRequest(m_stage - 2, m_stageItem);
        break;
    case 4:
    case 5: {
        const int kind = m_stage - 4;
        const std::vector<BankInfo>& banks = m_banks[kind];
        // A bank that holds no preset has no headers to ask for, and no answer would come.
        while (m_stageItem < static_cast<int32_t>(banks.size())
               && (banks[static_cast<size_t>(m_stageItem)].GetPresetCount() & 0xFF) == 0)
            ++m_stageItem;
        // With no bank left the next stage begins at once, and its own IssueRequest notes the
        // time. A unit without system banks thus goes straight from stage 4 to 5; after stage 5
        // the default case sends nothing.
        if (m_stageItem >= static_cast<int32_t>(banks.size())) {
            NextRequestStage();
            return;
        }
        RequestBankHeaders(kind, m_stageItem);
        break;
    }
    default:
        break;
    }
    m_lastRequestTime = m_now;
}

// The item goes back to 0 before the request is sent; otherwise stage 3 would begin at the bank
// number where stage 2 ended.
void SysExUnitTask::NextRequestStage()
{
    ++m_stage;
    m_stageItem = 0;
    IssueRequest();
}

// Preset numbers run on over the banks from 1: bank 2 begins at 2 * PRESETS_PER_BANK + 1.
// Subtracting 1 and dividing by PRESETS_PER_BANK, as the header parsers do, leads back to bank 2.
void SysExUnitTask::RequestBankHeaders(int kind, int position)
{
    if (kind != KIND_SYSTEM && kind != KIND_ENGINE)
        return;
    const std::vector<BankInfo>& banks = m_banks[kind];
    if (position < 0 || position >= static_cast<int>(banks.size()))
        return;
    const BankInfo& bank = banks[static_cast<size_t>(position)];
    AskHeaders(kind, bank.GetNumber() * BankInfo::PRESETS_PER_BANK + 1, bank.GetPresetCount() & 0xFF);
}

// Notes the range before asking, so that arriving headers can be ticked off and
// ParseSysExHeaderRangeEnd can tell which presets got none. When the list is full the oldest entry
// goes, which keeps requests whose range end never comes from piling up.
void SysExUnitTask::AskHeaders(int kind, int first, int count)
{
    if (m_headerAnswers.size() >= OPEN_HEADER_REQUESTS)
        m_headerAnswers.erase(m_headerAnswers.begin());
    m_headerAnswers.push_back({static_cast<uint8_t>(kind), first, std::max(1, count), {}});
    SendPresetHeaderRequest(kind, first, count, 0, HeaderLength(kind));
}

// A family that wants the category and search word of its engine presets has to ask for at least
// 130 bytes here, as the word ends at byte 129.
int SysExUnitTask::HeaderLength(int kind) const
{
    return kind == KIND_ENGINE ? m_record.engineHeaderLength : m_record.systemHeaderLength;
}

// Moves on only if `bank` is the one the current header stage waits for. The last header and the
// range end of a bank both call this; the second call finds the item already moved on and changes
// nothing.
void SysExUnitTask::AdvanceHeaderStage(int kind, int bank)
{
    if (kind != KIND_SYSTEM && kind != KIND_ENGINE)
        return;
    const std::vector<BankInfo>& banks = m_banks[kind];
    if (m_stage != 4 + kind || m_stageItem >= static_cast<int32_t>(banks.size())
        || banks[static_cast<size_t>(m_stageItem)].GetNumber() != bank)
        return;
    ++m_stageItem;
    IssueRequest();
}

// A pending resync counts as not synchronised, because m_stage keeps its old value until the next
// SyncStep takes the request.
bool SysExUnitTask::IsSynchronized()
{
    Mutex::Key key(GetMutex());
    return !IsResyncPending() && m_stage == STAGE_SYNCHRONISED;
}

// ---- the parameter mirror ----------------------------------------------------------------------

int32_t SysExUnitTask::CurrentAlgorithm()
{
    // -1 stands for no algorithm and equals no group number, so rows and maps of the current
    // algorithm then match nothing.
    if (m_record.algorithmId < 0)
        return -1;
    // The mirror's copy: PeekParamValue asks without the lock, and the image is the lock's.
    int32_t algorithm = -1;
    return GetMirror().Peek(KIND_ENGINE, 0, m_record.algorithmId, algorithm) ? algorithm : -1;
}

// The first matching row wins. A row for the current algorithm answers only for the group the unit
// runs now: with algorithm 5, group 5 finds it and group 6 does not. Groups 0 and 1 are named
// groups and never match it, even if the algorithm number is 0 or 1.
const SysExImageRow* SysExUnitTask::FindRow(uint8_t type, uint8_t group, int32_t id)
{
    for (const SysExImageRow& row : m_record.rows) {
        if (row.type != type || !row.Holds(id))
            continue;
        if (row.group == group)
            return &row;
        if (row.group == SysExImageRow::CURRENT_ALGORITHM && group > 1 && CurrentAlgorithm() == group)
            return &row;
    }
    return nullptr;
}

uint8_t* SysExUnitTask::Image(uint8_t type)
{
    return type == KIND_SYSTEM ? m_systemImage.data() : m_engineImage.data();
}

const uint8_t* SysExUnitTask::Image(uint8_t type) const
{
    return type == KIND_SYSTEM ? m_systemImage.data() : m_engineImage.data();
}

// `id` must lie in the row. A signed row at offset 10 with firstId 4 and width 2 keeps id 6 at
// bytes 14 and 15; FF FE there gives -2, or 65534 if the row is unsigned. A row that does not fit
// its image reads as 0 instead of reaching past the end.
int32_t SysExUnitTask::ReadRow(const SysExImageRow& row, int32_t id)
{
    if (IsUnitRow(row))
        return GetMirror().Get(KIND_SYSTEM, UNIT_GROUP, id);
    const int32_t size = row.type == KIND_SYSTEM ? m_record.systemImageSize : m_record.engineImageSize;
    if (!row.Fits(size))
        return 0;
    const uint8_t* at = Image(row.type) + row.offset + (id - row.firstId) * row.width;
    if (row.width == 1)
        return row.isSigned ? static_cast<int8_t>(at[0]) : at[0];
    const uint16_t word = static_cast<uint16_t>((at[0] << 8) | at[1]);
    return row.isSigned ? static_cast<int16_t>(word) : word;
}

// Keeps the low bytes that fit the row's width: 300 written to a one-byte row is stored as 44.
// SetParamValue therefore reads the value back before it goes to the mirror. Two-byte values are
// stored high byte first, as the unit sends them.
void SysExUnitTask::WriteRow(const SysExImageRow& row, int32_t id, int32_t value)
{
    const int32_t size = row.type == KIND_SYSTEM ? m_record.systemImageSize : m_record.engineImageSize;
    if (IsUnitRow(row) || !row.Fits(size))
        return;
    uint8_t* at = Image(row.type) + row.offset + (id - row.firstId) * row.width;
    if (row.width == 1) {
        at[0] = static_cast<uint8_t>(value & 0xFF);
        return;
    }
    at[0] = static_cast<uint8_t>((value >> 8) & 0xFF);
    at[1] = static_cast<uint8_t>(value & 0xFF);
}

// Gives the position in the record's maps and also serves as the test for a mapped group. Of the
// algorithm groups only the current one is mapped; the others return -1, although the mirror has
// room for them.
int SysExUnitTask::GetPresetImageIndex(uint8_t type, uint8_t group)
{
    for (size_t i = 0; i < m_record.maps.size(); ++i) {
        const SysExMapRecord& map = m_record.maps[i];
        if (map.type != type)
            continue;
        if (map.group == group)
            return static_cast<int>(i);
        if (map.group == SysExImageRow::CURRENT_ALGORITHM && group > 1 && group >= m_record.firstAlgorithm
            && group <= m_record.lastAlgorithm && CurrentAlgorithm() == group)
            return static_cast<int>(i);
    }
    return -1;
}

// An id without a row gives 0, the same as a stored 0. Image rows are read directly, so this needs
// the task mutex, unlike PeekParamValue.
int32_t SysExUnitTask::GetParamValue(uint8_t type, uint8_t group, int32_t id)
{
    const SysExImageRow* row = FindRow(type, group, id);
    return row ? ReadRow(*row, id) : 0;
}

bool SysExUnitTask::PeekParamValue(uint8_t type, uint8_t group, int32_t id, int32_t& value)
{
    // The mirror follows only the mapped groups; the others are read under the lock.
    if (GetPresetImageIndex(type, group) < 0)
        return false;
    return GetMirror().Peek(type, group, id, value);
}

void SysExUnitTask::SetParamValue(uint8_t type, uint8_t group, int32_t id, int32_t value)
{
    if (id < 0 || id >= MAP_IDS)
        return;
    // The unit's 0x22 messages carry these ids' values as 14 bits unsigned; the common parser
    // reads every 14-bit value as two's complement, which the same 14 bits undo.
    for (const SysExIdRun& run : m_record.fourteenBitIds)
        if (run.Holds(type, group, id))
            value &= FOURTEEN_BITS;
    const SysExImageRow* row = FindRow(type, group, id);
    int32_t stored = 0;
    if (row && IsUnitRow(*row)) {
        // The old value has to be read before the mirror is set below, since StoreClockStatus
        // works on the change from one status to the next.
        const int32_t old = GetMirror().Get(KIND_SYSTEM, UNIT_GROUP, id);
        stored = row->width == 1 ? static_cast<int8_t>(value & 0xFF) : static_cast<int16_t>(value & 0xFFFF);
        if (id == SysExUnitRecord::CLOCK_STATUS_ID)
            StoreClockStatus(old, stored);
        if (id == SysExUnitRecord::GPI_VOLTAGE_ID)
            m_gpiPollTime = m_now;
    } else if (row) {
        WriteRow(*row, id, value);
        // Reading back gives the value as the image holds it, cut to the row's width and with its
        // sign, so the mirror and the image agree.
        stored = ReadRow(*row, id);
    }
    // An id of a mapped group that has no row has no value to store, but it is still marked, so
    // the change is collected with the others.
    if (GetPresetImageIndex(type, group) >= 0) {
        if (row)
            GetMirror().Set(type, group, id, stored);
        else
            GetMirror().Mark(type, group, id);
    }
    // Comes after the new value is stored, because the ranges of the dependants are to be worked
    // out from it.
    MarkLinkedParamsChanged(type, group, id);
    RequestParamRefresh();
}

// When a value decides the range of other parameters, those need a redraw although their own
// values stay. The group is asked for one dependant after another until it has no more. Faders are
// updated even where the dependant's group is not mapped.
void SysExUnitTask::MarkLinkedParamsChanged(uint8_t type, uint8_t group, int32_t id)
{
    ParamGroupBase* params = m_ball ? m_ball->GetParamGroup(type, group) : nullptr;
    if (!params)
        return;
    for (int i = 0; i < MAX_DEPENDANTS; ++i) {
        uint8_t dependantGroup = 0;
        int32_t dependant = 0;
        if (!params->GetRangeDependency(id, i, dependantGroup, dependant))
            break;
        if (GetPresetImageIndex(type, dependantGroup) >= 0)
            GetMirror().Mark(type, dependantGroup, dependant);
        UpdateFaders(type, dependantGroup, dependant, dependant, ALL_FADERS);
    }
}

// Keeps the meter store's view of the clock status in step: meter kind 5 goes with status 0 and
// kind 7 with status 4, and both entering and leaving light the meter. From 3 to 0 the count rises
// to 1 and kind 5 is lit; from 0 to 4 the count falls back to 0, kind 5 is lit again, and kind 7
// too where the record asks for it.
void SysExUnitTask::StoreClockStatus(int32_t oldValue, int32_t newValue)
{
    // An arriving status restarts the poll interval even if it did not change, so the next poll
    // comes 500 ms after the answer.
    m_clockPollTime = m_now;
    if (oldValue == newValue)
        return;
    const uint32_t time = m_clockPollTime.Value();
    if (oldValue == 0 && m_meters.GetStateZeroCount() > 0) {
        m_meters.SetStateZeroCount(m_meters.GetStateZeroCount() - 1);
        m_meters.SetMeterValue(5, 0, SysExMeterStore::LIT, time);
    }
    if (oldValue == 4 && m_record.clockWarningAtFour) {
        m_meters.SetStateFour(false);
        m_meters.SetMeterValue(7, 0, SysExMeterStore::LIT, time);
    }
    if (newValue == 0) {
        m_meters.SetStateZeroCount(m_meters.GetStateZeroCount() + 1);
        m_meters.SetMeterValue(5, 0, SysExMeterStore::LIT, time);
    }
    if (newValue == 4 && m_record.clockWarningAtFour) {
        m_meters.SetStateFour(true);
        m_meters.SetMeterValue(7, 0, SysExMeterStore::LIT, time);
    }
}

// Carries a newly unpacked image into the mirror. It runs in two passes because the rows of the
// current algorithm can be placed only after the algorithm number itself has reached the mirror.
void SysExUnitTask::PublishImage(uint8_t type)
{
    ParamMirror& mirror = GetMirror();
    // The named groups first: the algorithm number among them picks the group of the others.
    for (const bool current : {false, true}) {
        for (const SysExImageRow& row : m_record.rows) {
            if (row.type != type || IsUnitRow(row) || (row.group == SysExImageRow::CURRENT_ALGORITHM) != current)
                continue;
            const int32_t group = current ? CurrentAlgorithm() : row.group;
            if (group < 0 || group > 255 || GetPresetImageIndex(type, static_cast<uint8_t>(group)) < 0)
                continue;
            // An algorithm number outside the record's names no group: not the named groups 0 and 1.
            if (current && (group < m_record.firstAlgorithm || group > m_record.lastAlgorithm))
                continue;
            for (int32_t id = row.firstId; id <= row.lastId; ++id)
                mirror.Set(type, static_cast<uint8_t>(group), id, ReadRow(row, id));
        }
    }
    // Marks the whole group, ids without a row and unchanged values included, so that everything
    // shown from the old image is renewed. Unit values are left out because they do not come from
    // an image.
    for (const SysExMapRecord& map : m_record.maps) {
        if (map.type != type || (map.type == KIND_SYSTEM && map.group == UNIT_GROUP))
            continue;
        const bool current = map.group == SysExImageRow::CURRENT_ALGORITHM;
        const int32_t group = current ? CurrentAlgorithm() : map.group;
        if (group < 0 || group > 255 || (current && (group < m_record.firstAlgorithm || group > m_record.lastAlgorithm)))
            continue;
        for (int32_t id = 0; id < MAP_IDS; ++id)
            mirror.Mark(type, static_cast<uint8_t>(group), id);
    }
    RequestParamRefresh();
}

// F0 00 3C 21 unit model 20 kind numberHi numberLo packed F7
void SysExUnitTask::ParseSysExPresetData(const uint8_t* message, int length)
{
    // Ten bytes stand before the packed data and F7 after it, so 11 is the shortest message and
    // length - 11 the packed size: a message of 111 bytes carries 100.
    if (!message || length < 11)
        return;
    const uint8_t kind = message[7];
    const int number = SysEx::Get14(message[8], message[9]);
    // Number 0 is the unit's current data, which belongs in an image; any other number is a stored
    // preset on its way to a bank file.
    if (number != 0) {
        OnStreamedPreset(message, length);
        return;
    }
    if (kind != KIND_SYSTEM && kind != KIND_ENGINE)
        return;
    std::vector<uint8_t>& image = kind == KIND_SYSTEM ? m_systemImage : m_engineImage;
    // Data that does not unpack leaves the stage where it is, and during the synchronisation the
    // retry in SyncStep asks for it again.
    if (!UnpackSysExBinary(image.data(), static_cast<int>(image.size()), message + 10, length - 11))
        return;
    PublishImage(kind);
    const char* text = kind == KIND_SYSTEM ? m_record.systemPresetLog : m_record.enginePresetLog;
    if (text)
        SysLog::Write("%s", text);
    // Stages 0 and 1 have the same numbers as the kinds they wait for. Data that arrives later,
    // such as after a recall, updates the image and leaves the stage alone.
    if (m_stage == kind)
        NextRequestStage();
}

// ---- the bank directory ------------------------------------------------------------------------

const BankInfo* SysExUnitTask::GetBank(int type, int bank, int step)
{
    if (type != KIND_SYSTEM && type != KIND_ENGINE)
        return nullptr;
    return SyncDirectory::StepBank(m_banks[type], bank, step);
}

// The pointer leads into the bank vector. Adding a bank or clearing the directory makes it
// invalid, so it must not be kept beyond the current message.
BankInfo* SysExUnitTask::FindBank(int kind, int bank)
{
    if (kind != KIND_SYSTEM && kind != KIND_ENGINE)
        return nullptr;
    for (BankInfo& b : m_banks[kind])
        if (b.GetNumber() == bank)
            return &b;
    return nullptr;
}

// `position` counts through the list and is not a bank number, so a caller can count up until
// false. The copy is made under the mutex and stays good when the directory changes afterwards.
bool SysExUnitTask::CopyBankInfo(int type, int position, BankInfo& out)
{
    Mutex::Key key(GetMutex());
    if ((type != KIND_SYSTEM && type != KIND_ENGINE) || position < 0
        || position >= static_cast<int>(m_banks[type].size()))
        return false;
    out = m_banks[type][static_cast<size_t>(position)];
    return true;
}

// The open header requests go too, because they refer to the banks that are dropped. The raised
// count tells readers that the directory changed.
void SysExUnitTask::ClearBanks()
{
    m_banks[KIND_SYSTEM].clear();
    m_banks[KIND_ENGINE].clear();
    m_headerAnswers.clear();
    m_bankDirChangeCount.fetch_add(1);
}

void SysExUnitTask::ParseSysExBankInfo(const uint8_t* message, int length)
{
    FrameDirectory::BankMessage m;
    if (!FrameDirectory::DecodeBankInfo(message, length, m))
        return;
    // Until synchronised, only the answer for the bank just asked is taken, so a repeated or late
    // one cannot move the stage twice. Afterwards any bank message is accepted, for instance to
    // rename a bank.
    const bool asked = (m_stage == 2 && m.type == KIND_SYSTEM) || (m_stage == 3 && m.type == KIND_ENGINE);
    if (m_stage != STAGE_SYNCHRONISED && !(asked && m.bank == m_stageItem))
        return;
    if (m.missing) {
        if (m_stage == STAGE_SYNCHRONISED)
            return;
        // The next bank range (the user banks) may still hold banks.
        for (const int32_t start : m_record.bankRangeStarts) {
            // With ranges starting at 32 and 64, an empty answer for bank 5 goes on at 32, one for
            // bank 40 at 64, and one for bank 70 ends the stage.
            if (m_stageItem < start) {
                m_stageItem = start;
                IssueRequest();
                return;
            }
        }
        NextRequestStage();
        return;
    }
    BankInfo* bank = FindBank(m.type, m.bank);
    // A new bank needs the full data because its preset count stands in bytes 32 and 33, high byte
    // first. A shorter message can still rename a known bank.
    if (!bank && m.dataLength != FrameDirectory::BANK_DATA)
        return;
    const std::string name = FrameDirectory::TextFromDevice(m.data, std::min(m.dataLength, FrameDirectory::NAME_CHARS));
    if (m.type == KIND_SYSTEM || m.type == KIND_ENGINE) {
        if (!bank) {
            const uint16_t count = static_cast<uint16_t>((m.data[32] << 8) | m.data[33]);
            m_banks[m.type].emplace_back(static_cast<uint16_t>(m.bank), count);
            // Fetched after the emplace, which may move the vector's elements as it grows.
            bank = &m_banks[m.type].back();
        }
        bank->SetName(name);
        m_bankDirChangeCount.fetch_add(1);
    }
    if (m_stage == STAGE_SYNCHRONISED)
        return;
    // Each accepted answer asks for the next bank number, until BANKS numbers have been tried or
    // an empty answer ends the stage sooner.
    ++m_stageItem;
    if (m_stageItem < BANKS)
        IssueRequest();
    else
        NextRequestStage();
}

void SysExUnitTask::ParseSysExPresetHeader(const uint8_t* message, int length)
{
    FrameDirectory::HeaderMessage m;
    if (!FrameDirectory::DecodeHeader(message, length, m))
        return;
    // Preset numbers start at 1, so the last preset of a bank still falls into that bank. A header
    // whose bank is not in the directory is dropped.
    const int bankNumber = (m.number - 1) / BankInfo::PRESETS_PER_BANK;
    BankInfo* bank = FindBank(m.type, bankNumber);
    if (!bank)
        return;
    const uint16_t number = static_cast<uint16_t>(m.number);
    PresetHeader* header = bank->FindHeader(number);
    PresetHeader fresh;
    // Writes into the known header or into a fresh one, which PutHeader adds only after it is
    // filled. Category and word are reset first, so that a shorter message does not leave old ones
    // behind.
    PresetHeader& h = header ? *header : fresh;
    h.SetNumber(number);
    h.SetCategory(0);
    h.SetUsed(1);
    h.SetCategoryWord(0);
    const int textLength = m.dataLength;
    h.SetName(FrameDirectory::TextFromDevice(m.data, std::min(textLength, FrameDirectory::NAME_CHARS)));
    const bool searchable = m.type == KIND_ENGINE && m_record.engineSearchLength > 0;
    // Both the length the message states and the bytes it really brought have to be sufficient
    // before the fixed positions are read.
    if (searchable && m.length >= m_record.engineSearchLength && textLength >= SEARCH_WORD_END) {
        h.SetCategory(m.data[CATEGORY_BYTE]);
        if (m_record.engineSearchWord)
            h.SetCategoryWord(static_cast<uint32_t>(m.data[SEARCH_WORD_AT]) << 24 | m.data[SEARCH_WORD_AT + 1] << 16
                          | m.data[SEARCH_WORD_AT + 2] << 8 | m.data[SEARCH_WORD_AT + 3]);
    }
    // The comment is the text from the end of the name up to byte 95 at most. A searchable header
    // shorter than the record's search length leaves the comment as it was.
    if (m.length > FrameDirectory::NAME_CHARS && (!searchable || m.length >= m_record.engineSearchLength)) {
        const int end = std::min(textLength, 96);
        h.SetInfo(FrameDirectory::TextFromDevice(m.data + FrameDirectory::NAME_CHARS, end - FrameDirectory::NAME_CHARS));
    }
    if (m.type == KIND_ENGINE)
        FillEngineHeader(h, m.data, textLength);
    if (!header)
        bank->PutHeader(h);
    m_presetHeaderChangeCount.fetch_add(1);
    // Searched from the newest request, so where ranges overlap the header counts for the latest
    // one. The size limit keeps repeated headers from growing the list without end.
    for (auto open = m_headerAnswers.rbegin(); open != m_headerAnswers.rend(); ++open) {
        if (open->kind == m.type && m.number >= open->first && m.number < open->first + open->count) {
            if (open->numbers.size() < BankInfo::PRESETS_PER_BANK)
                open->numbers.push_back(number);
            break;
        }
    }
    // The last preset of the bank ends its turn without waiting for the range end: with a count of
    // 50 that is the preset at position 49, counted from 0.
    if ((m.number - 1) % BankInfo::PRESETS_PER_BANK >= bank->GetPresetCount() - 1)
        AdvanceHeaderStage(m.type, bankNumber);
}

void SysExUnitTask::ParseSysExHeaderRangeEnd(const uint8_t* message, int length)
{
    FrameDirectory::RangeMessage m;
    if (!FrameDirectory::DecodeRangeEnd(message, length, m))
        return;
    // A range end of an asked range closes that answer: the headers it brought stay.
    std::vector<uint16_t> answered;
    // Kind, first number and count must all match the request. The loop has to stop after the
    // erase, which invalidates its iterator.
    for (auto open = m_headerAnswers.begin(); open != m_headerAnswers.end(); ++open) {
        if (open->kind == m.type && open->first == m.number && open->count == m.count) {
            answered.swap(open->numbers);
            m_headerAnswers.erase(open);
            break;
        }
    }
    const int bankNumber = (m.number - 1) / BankInfo::PRESETS_PER_BANK;
    BankInfo* bank = FindBank(m.type, bankNumber);
    if (!bank)
        return;
    // The range reaches the end of the bank: one that starts at the bank's first preset with 50
    // entries gives 0 + 50, which is enough for a count of 50. This moves the stage on even if the
    // last header never came.
    if (m.number - bankNumber * BankInfo::PRESETS_PER_BANK - 1 + m.count >= bank->GetPresetCount())
        AdvanceHeaderStage(m.type, bankNumber);
    if (IsResyncPending() || m_stage != STAGE_SYNCHRONISED)
        return;
    // A number in the range that brought no header no longer exists in the unit, so its old entry
    // goes. Asking for preset 5 alone and getting only the range end removes header 5. The int
    // counter can pass UINT16_MAX and end the loop, where a 16-bit one would wrap.
    for (int n = m.number; n < m.number + m.count && n <= UINT16_MAX; ++n) {
        const uint16_t number = static_cast<uint16_t>(n);
        if (std::find(answered.begin(), answered.end(), number) == answered.end() && bank->RemoveHeader(number))
            m_presetHeaderChangeCount.fetch_add(1);
    }
}


// Turns the acknowledgement of a preset command into its follow-up. After commands 0, 3 and 4 the
// current data is read again, after 1 the new header is asked for and a sending transfer moves on,
// and after 2 the header is removed. The log line comes before the command filter, so ignored
// commands appear in it as well.
void SysExUnitTask::ParseSysExMediaStatus(const uint8_t* message, int length)
{
    FrameDirectory::AckMessage m;
    if (!FrameDirectory::DecodeAck(message, length, m))
        return;
    if (m_record.presetResultLog)
        SysLog::Write(m_record.presetResultLog, m.type, m.number, m.command, m.status, m.result);
    if (m.command > m_record.highestPresetCommand)
        return;
    const bool done = m.status == 1;
    switch (m.command) {
    case 0:
    case 3:
    case 4:
        m_lastPresetResult.store(m.result);
        m_presetCommandReplyCount.fetch_add(1);
        if (done)
            SendPresetDataRequest(m.type, 0, 1);
        return;
    case 1:
        // Counted for refused stores too, so that a waiting caller learns of any reply; the
        // follow-up below needs status 1.
        m_storeReplyCount.fetch_add(1);
        if (!done)
            return;
        for (const SysExResultText& abort : m_record.storeAbortTexts)
            if (abort.result == m.result)
                GetTransfer().AbortTransfer(abort.text);
        RequestStoredHeader(m.type, m.number);
        OnPresetStored(m.type, m.number);
        return;
    case 2:
        if (!done)
            return;
        // Number 0 is the unit's current data and has no header; its image is read again instead.
        if (m.number == 0) {
            SendPresetDataRequest(m.type, 0, 1);
            return;
        }
        if (BankInfo* bank = FindBank(m.type, (m.number - 1) / BankInfo::PRESETS_PER_BANK))
            if (bank->RemoveHeader(static_cast<uint16_t>(m.number)))
                m_presetHeaderChangeCount.fetch_add(1);
        return;
    default:
        return;
    }
}

// Raw blocks are pieces of a file and have no preset header; asking for one after each block would
// only slow the transfer.
void SysExUnitTask::RequestStoredHeader(int kind, int number)
{
    if (m_record.rawBlocks && kind == RAW_KIND)
        return;
    AskHeaders(kind, number, 1);
}

// Commands 6, 9 and 10 call for a new synchronisation whatever the result. Command 5 does so only
// with result 9 or 10, and only in families whose record says so.
bool SysExUnitTask::MediaResultResyncs(int command, int result) const
{
    if (m_record.cardEventResyncs && command == 5 && (result == 9 || result == 10))
        return true;
    return command == 6 || command == 9 || command == 10;
}

// F0 00 3C 21 unit model 2D b7 Typ Cmd Act Res percent F7
void SysExUnitTask::ParseSysExMediaResult(const uint8_t* message, int length)
{
    // The last byte read is the percentage at 12, and F7 follows it at 13.
    if (!message || length < 14)
        return;
    const uint8_t type = message[8];
    const uint8_t command = message[9];
    const uint8_t act = message[10];
    const uint8_t result = message[11];
    const uint8_t percent = message[12];
    // Result 1 is the intermediate report: only then is the percentage stored, and it never starts
    // a resync, which would otherwise come again with each step of a running command.
    m_mediaResult[0].store(result);
    if (result == 1)
        m_mediaResult[1].store(percent);
    else if (MediaResultResyncs(command, result))
        RequestResync();
    // Raised for each result message, those with result 1 included, so a change of the count does
    // not by itself mean that a command ended.
    m_finishedTransferCount.fetch_add(1);
    if (m_record.mediaResultLog)
        SysLog::Write(m_record.mediaResultLog, type, command, act, result, percent);
}

// ---- bank files ----------------------------------------------------------------------------------

int SysExUnitTask::ImageSize(int kind) const
{
    // Other kinds have no image and give 0, which OnStreamedPreset takes as invalid data.
    return kind == KIND_SYSTEM ? m_record.systemImageSize : kind == KIND_ENGINE ? m_record.engineImageSize : 0;
}

// Receiving asks for the whole range in one request and then takes the presets as they stream in.
// Sending puts out one message, and each store acknowledgement brings the next. An empty transfer
// is closed here, as no answer would ever close it.
void SysExUnitTask::StartTransfer()
{
    SyncTransfer& transfer = GetTransfer();
    if (transfer.GetCount() == 0) {
        transfer.SetProgress(100);
        transfer.CloseTransfer();
        return;
    }
    if (transfer.IsReceiving())
        SendPresetDataRequest(transfer.GetType(), transfer.GetFirst(), transfer.GetCount());
    else if (transfer.IsSending())
        SendNextBankFileMessage();
}

// Called once for each preset or block that was written or acknowledged. With first 10, count 8
// and current moving from 11 to 12, done is 2 and the progress 25. The division relies on
// StartTransfer having closed empty transfers.
void SysExUnitTask::BankTransferStep()
{
    SyncTransfer& transfer = GetTransfer();
    transfer.SetCurrent(static_cast<uint16_t>(transfer.GetCurrent() + 1));
    NoteTransferActivity();
    const int done = transfer.GetCurrent() - transfer.GetFirst();
    transfer.SetProgress(static_cast<int16_t>(done * 100 / transfer.GetCount()));
    if (done < transfer.GetCount()) {
        if (transfer.IsSending())
            SendNextBankFileMessage();
        return;
    }
    transfer.CloseTransfer();
}

// F0 00 3C 21 unit model 20 kind numberHi numberLo packed F7, number not 0
void SysExUnitTask::OnStreamedPreset(const uint8_t* message, int length)
{
    const uint8_t kind = message[7];
    const int number = SysEx::Get14(message[8], message[9]);
    if (m_record.streamedPresetLog)
        SysLog::Write(m_record.streamedPresetLog, kind, number);
    SyncTransfer& transfer = GetTransfer();
    // Only the number that is due is taken, so a repeated preset is not written twice. If one is
    // missing, those after it do not match either, and the silence limit in SyncStep ends the
    // transfer.
    if (!transfer.IsReceiving() || transfer.GetResult(2) != 0 || transfer.GetType() == SyncTransfer::TYPE_FILE
        || kind != transfer.GetType() || number != transfer.GetCurrent())
        return;
    if (IsRawKind(kind)) {
        // The file gets the block's bytes, not the message.
        uint8_t block[RAW_BLOCK];
        if (!UnpackSysExBinary(block, RAW_BLOCK, message + 10, length - 11)) {
            transfer.AbortTransfer("Invalid data received");
            return;
        }
        if (transfer.GetFile().Write(block, RAW_BLOCK) != RAW_BLOCK) {
            transfer.AbortTransfer("Could not write to file");
            return;
        }
        BankTransferStep();
        return;
    }
    const int size = ImageSize(kind);
    // Unpacked only to check the data. The file gets the message itself, which is the form
    // SendNextBankFileMessage later looks for.
    std::vector<uint8_t> scratch(static_cast<size_t>(size));
    if (size == 0 || !UnpackSysExBinary(scratch.data(), size, message + 10, length - 11)) {
        transfer.AbortTransfer("Invalid preset data received");
        return;
    }
    if (transfer.GetFile().Write(message, length) != length) {
        transfer.AbortTransfer("Could not write to file");
        return;
    }
    BankTransferStep();
}

// The acknowledgement of the number just sent releases the next message. Stores that do not belong
// to the transfer, such as a single preset saved meanwhile, differ in kind or number and are
// passed over.
void SysExUnitTask::OnPresetStored(int kind, int number)
{
    SyncTransfer& transfer = GetTransfer();
    if (!transfer.IsSending() || transfer.GetResult(2) != 0 || transfer.GetType() == SyncTransfer::TYPE_FILE
        || kind != transfer.GetType() || number != transfer.GetCurrent())
        return;
    BankTransferStep();
}

void SysExUnitTask::SendNextBankFileMessage()
{
    SyncTransfer& transfer = GetTransfer();
    if (!transfer.IsSending())
        return;
    if (IsRawKind(transfer.GetType())) {
        SendNextRawBlock();
        return;
    }
    // The search starts at the send position and gives the next message of the transfer's kind;
    // what cannot be used ends the transfer with its reason.
    const std::span<const uint8_t> file(transfer.GetSendData(), static_cast<size_t>(transfer.GetSendLength()));
    SysExBankFile::Message found;
    switch (SysExBankFile::FindMessage(file, transfer.GetSendPosition(), GetModelByte(), transfer.GetType(),
                                       ImageSize(transfer.GetType()), found)) {
    case SysExBankFile::INCOMPLETE:
        transfer.AbortTransfer("Incomplete bank file");
        return;
    case SysExBankFile::INVALID:
        transfer.AbortTransfer("Invalid preset data in file");
        return;
    case SysExBankFile::MESSAGE:
        break;
    }
    // Patched in a copy, because the file data is read-only. The unit byte and the preset number
    // are replaced, so a bank saved from one unit and place can be sent to another: the numbers
    // follow the transfer's current one, not those in the file.
    std::vector<uint8_t> out(file.begin() + found.start, file.begin() + found.start + found.length);
    out[4] = GetUnitByte();
    SysEx::Put14(&out[8], transfer.GetCurrent());
    transfer.SetSendPosition(found.start + found.length);
    // The result of the write is not looked at; if no acknowledgement follows, the silence limit
    // in SyncStep ends the transfer.
    SendMidi(out.data(), static_cast<int>(out.size()));
}

bool SysExUnitTask::IsRawKind(int kind) const
{
    return m_record.rawBlocks && kind == RAW_KIND;
}

// Cuts the file into 512-byte blocks and fills the last one with zeros. A file of 1300 bytes goes
// out as 512, 512 and 276 bytes plus 236 zeros; at the third block the count is set to 3, so its
// acknowledgement completes the transfer.
void SysExUnitTask::SendNextRawBlock()
{
    SyncTransfer& transfer = GetTransfer();
    const int64_t position = std::clamp<int64_t>(transfer.GetSendPosition(), 0, transfer.GetSendLength());
    const int64_t taken = std::min<int64_t>(RAW_BLOCK, transfer.GetSendLength() - position);
    uint8_t block[RAW_BLOCK] = {};
    if (taken > 0)
        std::copy_n(transfer.GetSendData() + position, taken, block);
    transfer.SetSendPosition(position + taken);
    // The file's last block: the transfer ends with its store acknowledgement.
    if (position + taken >= transfer.GetSendLength())
        transfer.SetCount(static_cast<uint16_t>(transfer.GetCurrent() - transfer.GetFirst() + 1));
    SendBankData(RAW_KIND, transfer.GetCurrent(), block, RAW_BLOCK);
}

// ---- the meter store ---------------------------------------------------------------------------

void SysExUnitTask::ParseSysExMeterData(const uint8_t* message, int length)
{
    m_meters.ParseMeterMessage(message, length, m_now.Value());
}

// Linked, a pass runs one 20 ms step at most, and none before the synchronisation is complete.
void SysExUnitTask::MeterTick(bool unlinked)
{
    if (!m_now.IsAfter(Plus(m_lastTick, BALLISTICS_MS)))
        return;
    if (unlinked) {
        // The passes come every 100 ms here: the steps that are due, a few at most.
        for (int step = 0; step < 8 && m_now.IsAfter(Plus(m_lastTick, BALLISTICS_MS)); ++step) {
            // Catches up on the steps missed since the last pass: 100 ms make four or five. After
            // a longer gap eight steps are run, and setting m_lastTick to the present below drops
            // the rest.
            m_lastTick = Plus(m_lastTick, BALLISTICS_MS);
            RunMeterBallistics();
        }
        m_lastTick = m_now;
        return;
    }
    m_lastTick = m_now;
    if (!IsResyncPending() && m_stage == STAGE_SYNCHRONISED)
        RunMeterBallistics();
}

void SysExUnitTask::RunMeterBallistics()
{
    m_meters.RunBallistics(m_now.Value(), m_stickyClip.load());
}

// Takes no lock, unlike GetMeterValue, so a caller can compare counts first and take the mutex
// only for meters that moved.
uint32_t SysExUnitTask::GetMeterChangeCount(int kind, int index)
{
    return m_meters.GetChangeCount(kind, index);
}

int32_t SysExUnitTask::GetMeterValue(int kind, int index)
{
    Mutex::Key key(GetMutex());
    return m_meters.GetValue(kind, index);
}

void SysExUnitTask::ResetMeterHolds()
{
    Mutex::Key key(GetMutex());
    m_meters.ResetHolds();
    // The change flag is consumed here, so the refresh has to be requested here as well; the test
    // in Act would no longer see this change.
    if (m_meters.TakeChanged())
        RequestParamRefresh();
}
