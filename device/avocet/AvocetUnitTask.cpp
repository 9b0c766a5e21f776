/*
 * Keeps one unit and the program's mirror of its words in step, led by the stage table in the
 * Config. Process starts the table on a resync, RequestStage issues the current stage, and the
 * reply parsers store what comes and call NextStage at the reply that ends it; a stage left
 * unanswered is issued again. At the done stage the passes turn to queued history reads and meter
 * ballistics. Changes travel the other way, converted to the unit's addresses and sent as write
 * messages. Stage, step and retry count are shared by the issuing and parsing methods, so a move
 * to another stage or step resets the retry count.
 */
#include "device/avocet/AvocetUnitTask.h"

#include "comm/net/HvcomHvMsg.h"
#include "comm/net/HvcomHvMsgMeter.h"
#include "device/DeviceBaseBall.h"
#include "device/avocet/AvocetDevice.h"
#include "device/avocet/AvocetPresetHeader.h"
#include "device/avocet/AvocetUnitBall.h"
#include "device/params/ParamGroupBase.h"
#include "platform/posix/SysLog.h"
#include "platform/posix/TimeStamp.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace {

using Space = AvocetIdConverter::Space;
using Conv = AvocetIdConverter;

constexpr uint32_t HVMSG_WRITE = 1;
constexpr uint32_t HVMSG_READ = 2;
constexpr uint32_t HVMSG_BANK_INFO = 17;
constexpr uint32_t HVMSG_PROGRAM_REPORT = 30;
constexpr uint32_t HVMSG_SHORT_TERM_OVER = 31;
// Words 0 to 3 of a report are the command, the message length, the engine and a 16-bit value, so
// the data starts at word 4.
constexpr size_t REPORT_FIRST_WORD = 4;
constexpr size_t PROGRAM_REPORT_WORDS = AvocetReportSink::PROGRAM_REPORT_BYTES / 4;
constexpr size_t SHORT_TERM_OVER_WORDS = 9;   // the reply's words up to its last field
// The status words the version stage reads after the control words, from the status layout's
// first: the software, the board and the version word (read last: its reply ends the stage).
constexpr int32_t kVersionStatusWords[] = {4, 12, 0};

// Module `module` is in the set of a `modules` word.
bool InSet(uint32_t modules, int module)
{
    // The range test comes first because shifting a 32-bit word by 32 or more, or by a negative
    // count, is undefined. A set of 0x5 holds modules 0 and 2.
    return module >= 0 && module < 32 && ((modules >> module) & 1u) != 0;
}

int32_t FirstStageOf(std::span<const AvocetUnitTask::Stage> stages, AvocetUnitTask::StageKind kind)
{
    // BankStageType and HeaderStageType count from the index found here for the first bank stage;
    // -1 means that the table has no such stage.
    for (size_t i = 0; i < stages.size(); ++i)
        if (stages[i].kind == kind)
            return static_cast<int32_t>(i);
    return -1;
}

// Appends the low `bytes` bytes of a word in host order.
uint8_t* Put(uint8_t* at, uint32_t word, size_t bytes)
{
    // Any size but 2 copies four bytes while the result moves on by `bytes`, so callers must pass
    // 2 or 4.
    if (bytes == 2) {
        const uint16_t half = static_cast<uint16_t>(word);
        std::memcpy(at, &half, 2);
    } else {
        std::memcpy(at, &word, 4);
    }
    return at + bytes;
}

}  // namespace

AvocetUnitTask::AvocetUnitTask(DeviceBaseBall* ball, const Config& config)
    : AvocetSyncTask(ball), m_ids(*config.ids, config.family), m_config(config),
      m_doneStage(static_cast<int32_t>(config.stages.size()) - 1),
      m_bankRefreshStage(FirstStageOf(config.stages, STAGE_BANK_INFO))
{
    // The group must exist before its words are taken: the meter store is given a view of them
    // from firstStatusId to the group's end. With 3000 system words and a first status id of 2000
    // it sees 1000 words.
    GetMirror().AddGroup(PRESET_SYSTEM, SYSTEM_GROUP, config.systemWords);
    const std::span<std::atomic<int32_t>> system = GetMirror().Words(PRESET_SYSTEM, SYSTEM_GROUP);
    const int32_t first = config.meters->firstStatusId;
    // Null when the ball is no report sink; the report parsers then drop what they decode until
    // SetReportSink names one.
    m_reports = dynamic_cast<AvocetReportSink*>(ball);
    m_meters = std::make_unique<AvocetMeterStore>(
        *config.meters, system.subspan(static_cast<size_t>(first), static_cast<size_t>(config.systemWords - first)));
}

AvocetUnitTask::~AvocetUnitTask() = default;

// ---- the reading ----

int32_t AvocetUnitTask::CountStageIssue()
{
    // The count before this issue is what gets tested and returned, so a stage's first issue gives
    // 0 and logs no retry. Were STAGE_TRIES 5, five issues would return 0 to 4 and the sixth call
    // would give up with -1.
    const int32_t retries = m_requestRetryCount++;
    // Process measures STAGE_RETRY_MS from here before it issues the stage again.
    m_lastIssue = GetPassTime();
    if (retries > 0)
        SysLog::Write("%s::RequestStage: %i - retrying m_RequestRetry:%i  m_RequestStep:%i", m_config.spaced,
                      m_requestStage, retries, m_requestStep);
    if (retries > STAGE_TRIES - 1) {
        SysLog::Write("%s::RequestStage: REQ_DONE - failed retrying on m_RequestStage:%i, m_RequestStep:%i",
                      m_config.spaced, m_requestStage, m_requestStep);
        // The failed stage must be noted before EndReading, which overwrites m_requestStage with
        // the done stage.
        m_retrievalError.store(static_cast<uint16_t>(m_requestStage));
        m_requestStep = 0;
        m_requestRetryCount = 0;
        EndReading();
        return -1;
    }
    return retries;
}

const char* AvocetUnitTask::NameOf(std::span<const Stage> stages, int32_t stage)
{
    // A stage outside the table gives an empty text, so the result can go straight into a log
    // line.
    return stage >= 0 && static_cast<size_t>(stage) < stages.size() ? stages[static_cast<size_t>(stage)].name : "";
}

bool AvocetUnitTask::BeginStage(const Stage& stage)
{
    // RequestStage lets the done stage through its range check; it is stopped here, so reaching
    // the end issues nothing.
    if (m_requestStage == m_doneStage)
        return false;
    if (stage.kind == STAGE_VERSION) {
        // Clearing the count at each issue means the version stage never runs out of tries: it is
        // asked again until its reply comes. The other stages give up through CountStageIssue.
        m_requestRetryCount = 0;
        m_readingBegun = true;
    }
    // On -1 the reading has already been ended, so the caller must not send anything for this
    // stage.
    if (CountStageIssue() < 0)
        return false;
    SysLog::Write("%s::RequestStage: %s", m_config.spaced, stage.name);
    return true;
}

void AvocetUnitTask::RequestStage()
{
    if (m_requestStage < 0 || m_requestStage > m_doneStage)
        return;
    const Stage& stage = m_config.stages[static_cast<size_t>(m_requestStage)];
    if (!BeginStage(stage))
        return;
    switch (stage.kind) {
    case STAGE_VERSION:
        // A retry comes through here too, so each issue of the version stage starts again from a
        // reset state and store before its reads go out.
        ResetSyncState();
        ResetStore();
        IssueVersionReads(stage);
        break;
    case STAGE_VERSION_CHECK:
        VersionCheckStage(stage);
        break;
    case STAGE_MODULE_READS:
        // One read goes out per set bit, in rising module order: 0x6 reads modules 1 and 2. The
        // stage ends with the reply EndsStage waits for, not with a count of replies.
        for (int module = 0; module < 32; ++module)
            if (InSet(stage.modules, module))
                ReadModule(stage.space, module);
        break;
    case STAGE_BANK_INFO:
        DirectoryBankStage();
        break;
    case STAGE_PRESET_HEADERS:
        DirectoryHeaderStage();
        break;
    case STAGE_START_METERS:
        StartMeterStage(stage.meterIndex);
        break;
    default:
        break;
    }
}

void AvocetUnitTask::NextStage()
{
    // A stage below 0 moves to the first entry, and the done stage stays where it is, so an extra
    // call cannot run past the table.
    int32_t next = m_requestStage < 0 ? 0 : m_requestStage >= m_doneStage ? m_doneStage : m_requestStage + 1;
    // Unnumbered entries are stepped over: with entry 4 unnumbered, stage 3 is followed by 5. The
    // search stops at the done stage whatever its kind.
    while (next < m_doneStage && m_config.stages[static_cast<size_t>(next)].kind == STAGE_UNNUMBERED)
        ++next;
    m_requestStage = next;
    m_requestStep = 0;
    m_requestRetryCount = 0;
    // The new stage is issued at once. A stage with nothing to ask calls NextStage itself, so one
    // call may pass several entries.
    RequestStage();
}

void AvocetUnitTask::IssueVersionReads(const Stage& stage)
{
    m_requestRetryCount = 1;
    SysLog::Write("RequestStage: REQ_VERSION");
    RequestStageRead(Conv::CONTROL, m_ids.Layout(Conv::CONTROL, true).first, stage.controlWords);
    // The words are offsets from the status layout's first id: with a first id of 500 the reads
    // ask for 504, 512 and then 500.
    const int32_t status = m_ids.Layout(Conv::STATUS, true).first;
    for (int32_t word : kVersionStatusWords)
        RequestStageRead(Conv::STATUS, status + word, 1);
}

void AvocetUnitTask::VersionCheckStage(const Stage& stage)
{
    // CheckVersion has run on the version reply before this stage is issued. Without a conflict
    // the stage sends nothing and moves straight on; with one, the reading ends here and the
    // remaining stages are not read.
    if (!IsVersionConflict()) {
        NextStage();
        return;
    }
    SysLog::Write("%s::RequestStage: %s - Conflict", m_config.spaced, stage.name);
    m_requestStep = 0;
    m_requestRetryCount = 0;
    EndReading();
    SysLog::Write("%s::RequestStage: REQ_DONE", m_config.spaced);
}

void AvocetUnitTask::EndReading()
{
    m_requestStage = m_doneStage;
    // Counts every end of a reading alike, whether it was completed, given up after its retries or
    // stopped by a version conflict.
    m_readingsEnded.fetch_add(1);
    RequestParamRefresh();
}

void AvocetUnitTask::StartMeterStage(int statusIndex)
{
    // A missing or unconnected meter service does not fail the reading: it is logged, and the
    // reading ends as usual. The log-on carries the control connection's index, or -1 when there
    // is no control service.
    if (HvcomHvMsgMeter* meter = MeterService(); meter && meter->isConnected()) {
        meter->logOn(1, ControlService() ? ControlService()->getConnectionIndex() : -1);
        StartMeterDeadline();
    } else {
        SysLog::Write("%s::IssueRequest()... meter service not connected...", m_config.family);
    }
    EndReading();
    m_requestStep = 0;
    m_requestRetryCount = 0;
    // Sends a status word of 0 through the meter path; for an index the meter table covers, this
    // also takes over the ball's current warning and error levels.
    SetMeterValue(0, statusIndex, 0);
    SysLog::Write("%s::RequestStage: REQ_DONE", m_config.family);
}

bool AvocetUnitTask::ReadReplyRange(std::span<const uint32_t> message, int32_t& first, int32_t& last, int& module,
                                    Space& space)
{
    // A read reply holds the command, its length, an address and then the values, so fewer than
    // four words carry no value. The length word must equal the number of words received.
    if (message.size() < 4 || message[1] != message.size()) {
        SysLog::Write("ERROR: %s::ParseHvMsgCmdRspRead(): read reply of %i words", Family(), static_cast<int>(message.size()));
        return false;
    }
    int32_t hostFirst = 0;
    space = Conv::ANY_SPACE;
    if (!m_ids.AddressToHostId(message[2], hostFirst, space)) {
        SysLog::Write("ERROR: %s::ParseHvMsgCmdRspRead(): Unhandled offset id:0x%x", Family(), message[2]);
        return false;
    }
    // Three leading words and an inclusive end make this size minus 4: a reply of 7 words from id
    // 100 carries four values, 100 to 103.
    const int32_t hostLast = hostFirst + static_cast<int32_t>(message.size() - 4);
    const bool control = space == Conv::CONTROL;
    // The range is held against the unit's own layout before it is converted, so a reply running
    // past the space is refused whole.
    if (hostLast > m_ids.Layout(space, true).last) {
        if (control)
            SysLog::Write("ERROR: %s::ParseHvMsgCmdRspRead() Unexpected Control param(s) paramFirst:%i paramLast:%i", Family(),
                          hostFirst, hostLast);
        else
            SysLog::Write("ERROR: %s::ParseHvMsgCmdRspRead(): Unhandled Status param(s) paramFirst:%i paramLast:%i", Family(),
                          hostFirst, hostLast);
        return false;
    }
    // From here `first` and `last` are the program's ids, no longer the unit's. The caller may use
    // them only when the method returns true.
    if (!m_ids.ConvertRange(Conv::HOST2HELM, hostFirst, hostLast, first, last, module, space)) {
        if (control)
            SysLog::Write("ERROR: %s::ParseHvMsgCmdRspRead(): HvMsgParamIdsHost2Helm() control failed paramFirst:%i paramLast:%i",
                          Family(), hostFirst, hostLast);
        else
            SysLog::Write("ERROR: %s::ParseHvMsgCmdRspRead(): HvMsgParamIdsHost2Helm() status failed paramFirst:%i paramLast:%i",
                          m_config.spaced, hostFirst, hostLast);
        return false;
    }
    return true;
}

bool AvocetUnitTask::MeterMessageRange(std::span<const uint32_t> message, int32_t& hostFirst, int32_t& first, int32_t& last,
                                       int& module)
{
    if (message.empty() || message[0] != HVMSG_METER_CMD) {
        SysLog::Write("ERROR: %s::ParseHvMsgMeterCmd(): Unknown hvmsg id:%i", Family(), message.empty() ? -1 : static_cast<int>(message[0]));
        return false;
    }
    // The deadline starts anew before the length and address are checked, so even a malformed
    // meter message counts as a sign of life.
    StartMeterDeadline();
    if (message.size() < 4 || message[1] != message.size()) {
        SysLog::Write("ERROR: %s::ParseHvMsgMeterCmd(): meter message of %i words", Family(), static_cast<int>(message.size()));
        return false;
    }
    Space space = Conv::ANY_SPACE;
    // Meter messages carry status words; an address in the control space is refused although it
    // converts.
    if (!m_ids.AddressToHostId(message[2], hostFirst, space) || space != Conv::STATUS) {
        SysLog::Write("ERROR: %s::ParseHvMsgMeterCmd(): Unhandled offset id:0x%x", Family(), message[2]);
        return false;
    }
    const int32_t hostLast = hostFirst + static_cast<int32_t>(message.size() - 4);
    if (!m_ids.ConvertRange(Conv::HOST2HELM, hostFirst, hostLast, first, last, module, space)) {
        SysLog::Write("ERROR: %s::ParseHvMsgMeterCmd(): HvMsgParamIdsHost2Helm() failed paramFirst:%i paramLast:%i", Family(),
                      hostFirst, hostLast);
        return false;
    }
    return true;
}

uint8_t AvocetUnitTask::GroupNamedBy(uint8_t, int32_t word)
{
    // The low byte of the word is the group: 3 gives group 3, and so does 259.
    return static_cast<uint8_t>(word);
}

bool AvocetUnitTask::ControlTargetOf(int module, uint8_t& type, uint8_t& group)
{
    // A false return leaves `type` and `group` as the caller set them, both for a module past the
    // table and for one marked NO_TARGET.
    if (module < 0 || static_cast<size_t>(module) >= m_config.controlTargets.size())
        return false;
    const ControlTarget& target = m_config.controlTargets[static_cast<size_t>(module)];
    if (target.type == NO_TARGET)
        return false;
    type = target.type;
    group = target.group;
    // The group is not fixed for this module: a word already in the mirror names it. That word
    // must therefore be stored before the module's control reply is parsed, or the values go to
    // the group an older word names.
    if (group == GROUP_BY_WORD)
        group = GroupNamedBy(type, GetMirror().Get(type, target.wordGroup, target.wordId));
    return true;
}

void AvocetUnitTask::ParseHvMsgCmdRspRead(std::span<const uint32_t> message)
{
    int32_t first = 0, last = 0;
    int module = 0;
    Space space = Conv::ANY_SPACE;
    // The reply is stored first and judged as a stage's end afterwards, so the next stage is
    // issued with these words already in place.
    if (!ReadReplyRange(message, first, last, module, space))
        return;
    if (space == Conv::CONTROL) {
        uint8_t type = 0, group = 0;
        if (!ControlTargetOf(module, type, group)) {
            int32_t hostFirst = 0;
            m_ids.AddressToHostId(message[2], hostFirst, space);
            SysLog::Write("ERROR: %s::ParseHvMsgCmdRspRead(): Unhandled Control param(s) paramFirst:%i paramLast:%i", Family(),
                          hostFirst, hostFirst + static_cast<int32_t>(message.size() - 4));
            return;
        }
        // The store is called whatever the config says; the faders move only if at least one value
        // was passed on and the config asks for it.
        if (StoreReadValues(type, group, first, last, message, false) && m_config.readsMoveFaders)
            UpdateFaders(type, group, first, last, 0xFFFF);
    } else if (InSet(m_config.statusValueModules, module)) {
        // Value modules go through SetParamValue word by word, with unchanged words skipped,
        // whereas block modules are written straight into the mirror and counted as meter words.
        StoreReadValues(PRESET_SYSTEM, SYSTEM_GROUP, first, last, message, false);
    } else if (InSet(m_config.statusBlockModules, module)) {
        SetHvMsgParamBlock(PRESET_SYSTEM, SYSTEM_GROUP, first, last - first + 1, message);
    } else {
        LogUnhandledStatus(first, last, message);
        return;
    }
    // Most of the refusals above have returned by now; a reply that does not end the stage has
    // simply been stored and changes nothing in the reading.
    if (!EndsStage(space, module, first, last, message))
        return;
    // The check must come before NextStage, which may issue the version check stage within the
    // same call and ask for its result.
    if (m_config.stages[static_cast<size_t>(m_requestStage)].kind == STAGE_VERSION)
        CheckVersion();
    NextStage();
}

void AvocetUnitTask::LogUnhandledStatus(int32_t first, int32_t last, std::span<const uint32_t>)
{
    SysLog::Write("ERROR: %s::ParseHvMsgCmdRspRead(): Unhandled Status param(s) paramFirst:%i paramLast:%i", Family(), first, last);
}

bool AvocetUnitTask::EndsStage(Space space, int module, int32_t first, int32_t last, std::span<const uint32_t> message)
{
    // Replies that come before a reading or after its end are stored but must not move the stage.
    if (m_requestStage < 0 || m_requestStage >= m_doneStage)
        return false;
    const Stage& stage = m_config.stages[static_cast<size_t>(m_requestStage)];
    // Just the single-word status reply at endLast ends the version stage; the replies to its
    // other reads leave it waiting.
    if (stage.kind == STAGE_VERSION)
        return space == Conv::STATUS && first == stage.endLast && last == stage.endLast;
    // Replies from other modules of the same stage do not end it, so endModule must be among the
    // modules the stage asks for.
    if (stage.kind != STAGE_MODULE_READS || space != stage.space || module != stage.endModule)
        return false;
    if (stage.endLast == UNIT_MODULE_END) {
        // The unit's last id of the reply, against its own module's end.
        int32_t hostFirst = 0;
        Space hostSpace = Conv::ANY_SPACE;
        // The result needs no check, as ReadReplyRange has already converted this same address.
        m_ids.AddressToHostId(message[2], hostFirst, hostSpace);
        // The unit's own id is compared, not the converted `last`: a 54-word reply from 200 ends
        // at 250, and the stage ends if the module's last id is 250.
        const int32_t hostLast = hostFirst + static_cast<int32_t>(message.size() - 4);
        return hostLast == m_ids.Layout(space, true).modules[static_cast<size_t>(module)].last;
    }
    // ANY_LAST takes any reply of the end module; otherwise the converted last id must match
    // exactly.
    return stage.endLast == ANY_LAST || last == stage.endLast;
}

bool AvocetUnitTask::RequestRead(AvocetIdConverter::Space space, int32_t firstHostId, int32_t count)
{
    return SendRead(space, firstHostId, count, false);
}

bool AvocetUnitTask::RequestStageRead(AvocetIdConverter::Space space, int32_t firstHostId, int32_t count)
{
    return SendRead(space, firstHostId, count, true);
}

bool AvocetUnitTask::SendRead(AvocetIdConverter::Space space, int32_t firstHostId, int32_t count, bool paced)
{
    uint32_t address = 0;
    // Nothing is sent, and false returned, while the task is blocked, for a count below 1 or for
    // an id without an address.
    if (IsBlocked() || count < 1 || !m_ids.HostIdToAddress(firstHostId, space, address))
        return false;
    const uint32_t read[] = {HVMSG_READ, 4, address, static_cast<uint32_t>(count)};
    // Stage reads take the paced way, as a stage may issue many at once; single reads such as the
    // radar history's go out directly.
    if (paced)
        SendHvMsgPaced(read, 4);
    else
        SendHvMsg(read, 4);
    return true;
}

bool AvocetUnitTask::ReadModule(AvocetIdConverter::Space space, int module)
{
    const AvocetIdLayout& layout = m_ids.Layout(space, true);
    if (module < 0 || static_cast<size_t>(module) >= layout.modules.size())
        return false;
    const AvocetIdModule& m = layout.modules[static_cast<size_t>(module)];
    // Both ends of a module are included: 10 to 19 is a read of 10 words.
    return RequestStageRead(space, m.first, m.last - m.first + 1);
}

void AvocetUnitTask::RequestPresetBankInfo(int32_t type, int32_t step)
{
    // The step runs through two areas of BANKS banks each. Were BANKS 10, step 3 would ask for id
    // 0, bank 3, and step 13 for id 1, bank 3. ParseHvMsgCmdPresetBankInfo splits the step the
    // same way, and the two must agree or replies are refused.
    uint32_t id = step < BANKS ? 0 : 1;
    const uint32_t bank = static_cast<uint32_t>(std::max(step, 0) % BANKS);
    if (step >= 2 * BANKS) {
        SysLog::Write("ERROR: %s::GetRequestStageBankInfoIds(): Un-expected m_RequestStep:%i", m_config.family, step);
        id = 2;
    }
    const uint32_t ask[] = {HVMSG_BANK_INFO, 5, static_cast<uint32_t>(type), id, bank};
    SendHvMsg(ask, 5);
}

bool AvocetUnitTask::IsRequestDone()
{
    Mutex::Key key(GetMutex());
    return m_requestStage == m_doneStage;
}

bool AvocetUnitTask::IsSynchronized()
{
    Mutex::Key key(GetMutex());
    // Stricter than IsRequestDone: a finished reading does not count while a resync is waiting for
    // the next pass.
    return m_requestStage == m_doneStage && !IsResyncPending();
}

void AvocetUnitTask::Process()
{
    // A resync takes precedence over a changed bank list, since it runs through the whole table,
    // bank stages included.
    if (TakeResync()) {
        m_requestStage = 0;
        m_requestStep = 0;
        m_requestRetryCount = 0;
        ClearBankInfos();
        RequestStage();
    } else if (IsBankListChanged()) {
        ClearBankListChanged();
        // A changed bank list enters the table at the first bank stage and runs to its end from
        // there, so the version and the stages before it are not read again.
        m_requestStage = m_bankRefreshStage;
        m_requestStep = 0;
        m_requestRetryCount = 0;
        ClearBankInfos();
        RequestStage();
    }
    PollFaders();
    // The replies are drained before the time and the stage are looked at. A stage answered in
    // this pass is then not issued a second time, and a reading that ends in this pass already
    // counts as done below.
    DrainHvMsgData();
    DrainHvMsgMeterData();
    const uint32_t now = GetPassTime();
    const bool done = m_requestStage == m_doneStage;
    if (!done && TimeStamp(now).IsLaterOrEqual(TimeStamp(m_lastIssue + STAGE_RETRY_MS)))
        RequestStage();
    EndWaitingPresetTransfer();
    // The queued history reads wait for the end of the reading, so they do not mix with the
    // stages' own reads.
    if (done && !IsBlocked())
        DonePass();
    if (done && TimeStamp(now).IsLaterOrEqual(TimeStamp(m_lastBallistics + BALLISTICS_MS))) {
        // Set to now rather than moved on by one period: a late pass makes one step and catches up
        // on nothing, unlike OfflinePass.
        m_lastBallistics = now;
        if (m_meters->Step(now))
            m_meterRefresh.store(1);
    }
}

void AvocetUnitTask::OfflinePass()
{
    // The passes come every 100 ms here: as many ballistics steps as are due, a few at most.
    const uint32_t now = GetPassTime();
    // Were BALLISTICS_MS 20, a pass 100 ms after the last would make five steps. Eight is the
    // most, so a long pause cannot hold up the pass.
    for (int step = 0; step < 8 && TimeStamp(now).IsLaterOrEqual(TimeStamp(m_lastBallistics + BALLISTICS_MS)); ++step) {
        m_lastBallistics += BALLISTICS_MS;
        // A step that reports no change ends the loop, as there is nothing to refresh.
        if (!m_meters->Step(now))
            break;
        m_meterRefresh.store(1);
    }
    // What is still overdue is dropped. With a period of 20 and a lag of 1000 ms, eight steps
    // cover 160 and the other 840 are forgotten, so the next pass does not start behind.
    if (TimeStamp(now).IsLaterOrEqual(TimeStamp(m_lastBallistics + BALLISTICS_MS)))
        m_lastBallistics = now;
}

// ---- the store ----

bool AvocetUnitTask::StoreReadValues(uint8_t type, uint8_t group, int32_t firstId, int32_t lastId,
                                     std::span<const uint32_t> message, bool force)
{
    // Returns whether at least one value was passed to SetParamValue; the control path moves
    // faders on that answer.
    if (IsBlocked())
        return false;
    bool passed = false;
    for (int32_t id = firstId; id <= lastId; ++id) {
        // The values start at word 3. The range can name more ids than the message has words for,
        // and the loop then stops at the last word.
        const size_t word = 3 + static_cast<size_t>(id - firstId);
        if (word >= message.size())
            break;
        const int32_t value = static_cast<int32_t>(message[word]);
        // These ids are stored even when the value is the same; other unchanged words are skipped
        // unless `force` is set.
        const bool always = std::find(m_config.alwaysStored.begin(), m_config.alwaysStored.end(), id)
                            != m_config.alwaysStored.end();
        if (!force && !always && GetParamValue(type, group, id) == value)
            continue;
        SetParamValue(type, group, id, value);
        passed = true;
    }
    return passed;
}

void AvocetUnitTask::StoreWord(uint8_t type, uint8_t group, int32_t id, int32_t value)
{
    // Writes the mirror directly, without SetParamValue; an id outside the group is ignored.
    std::span<std::atomic<int32_t>> words = GetMirror().Words(type, group);
    if (id >= 0 && static_cast<size_t>(id) < words.size())
        words[static_cast<size_t>(id)].store(value, std::memory_order_relaxed);
}

void AvocetUnitTask::FormatAddressWord(int32_t id, char* buffer, int size)
{
    if (!buffer || size <= 0)
        return;
    // The highest byte is printed first and the lowest last. The unsigned copy keeps the shift
    // from drawing in the sign.
    const uint32_t a = static_cast<uint32_t>(SystemValue(id));
    std::snprintf(buffer, static_cast<size_t>(size), "%d.%d.%d.%d", static_cast<int>(a >> 24), static_cast<int>((a >> 16) & 0xFF),
                  static_cast<int>((a >> 8) & 0xFF), static_cast<int>(a & 0xFF));
}

void AvocetUnitTask::MarkDependants(uint8_t type, uint8_t group, int32_t id)
{
    // Without a ball or without the group there is nothing to mark.
    ParamGroupBase* g = GetBall() ? GetBall()->GetParamGroup(type, group) : nullptr;
    if (!g)
        return;
    uint8_t depGroup = 0;
    int32_t depId = 0;
    // The group is asked for dependants 0, 1, 2 and so on until it has no more. They share the
    // type but may lie in another group; each is marked and its faders are set anew.
    for (int i = 0; g->GetRangeDependency(id, i, depGroup, depId); ++i) {
        GetMirror().Mark(type, depGroup, depId);
        UpdateFaders(type, depGroup, depId, depId, 0xFFFF);
    }
}

bool AvocetUnitTask::SetHvMsgParamBlock(uint8_t type, uint8_t group, int32_t firstId, int32_t count,
                                        std::span<const uint32_t> message)
{
    if (IsBlocked())
        return false;
    // Summed in 64 bits, so a large count cannot overflow and slip past the range test.
    const int64_t last = static_cast<int64_t>(firstId) + count - 1;
    bool inside = false;
    // The block must lie whole in one range: with ranges 100 to 199 and 200 to 299, a block from
    // 190 to 210 is refused although both its ends are covered.
    for (const AvocetIdModule& range : m_config.blockRanges)
        inside = inside || (firstId >= range.first && last <= range.last);
    if (type != PRESET_SYSTEM || group != SYSTEM_GROUP || count < 1 || !inside
        || message.size() < 3 + static_cast<size_t>(count)) {
        SysLog::Write("ERROR: %s::SetHvMsgParamBlock(): un-handled presetType:%i paramFirst: %i, items: %i", m_config.spaced,
                      static_cast<int>(type), firstId, count);
        return false;
    }
    std::span<std::atomic<int32_t>> words = GetMirror().Words(PRESET_SYSTEM, SYSTEM_GROUP);
    for (int32_t k = 0; k < count; ++k) {
        const int32_t id = firstId + k;
        // The id is used as an index without a further test, which relies on the config's
        // blockRanges lying within the system group's words.
        words[static_cast<size_t>(id)].store(static_cast<int32_t>(message[3 + static_cast<size_t>(k)]), std::memory_order_relaxed);
        // Counted whether or not the value differs from the one before.
        Meters().Count(id);
    }
    return true;
}

// ---- writes ----

bool AvocetUnitTask::SendParamData(uint8_t type, uint8_t group, int32_t id, int32_t value)
{
    // A single value is a block of one. The result does not tell whether the block was sent.
    SendParamDataBlock(type, group, id, id, &value);
    return true;
}

void AvocetUnitTask::SendParamDataBlock(uint8_t, uint8_t, int32_t firstId, int32_t lastId, const int32_t* values)
{
    if (IsBlocked() || !values)
        return;
    int32_t first = 0, last = 0;
    int module = 0;
    Space space = Conv::ANY_SPACE;
    uint32_t address = 0;
    // Computed in 64 bits and checked before the conversion, so a reversed or oversized range is
    // refused without touching `values`.
    const int64_t count = static_cast<int64_t>(lastId) - firstId + 1;
    if (count < 1 || count > m_config.blockValuesMax) {
        SysLog::Write("ERROR: %s::SendParamDataBlock(): %lld values refused paramFirst:%i paramLast:%i", Family(),
                      static_cast<long long>(count), firstId, lastId);
        return;
    }
    // A single id has a conversion of its own that gives no last id, so `last` is set from `first`
    // below.
    const bool converted = firstId == lastId ? m_ids.Convert(Conv::HELM2HOST, firstId, first, module, space)
                                             : m_ids.ConvertRange(Conv::HELM2HOST, firstId, lastId, first, last, module, space);
    if (firstId == lastId)
        last = first;
    if (!converted || !m_ids.HostIdToAddress(first, space, address)) {
        if (firstId == lastId)
            SysLog::Write("ERROR: %s::SendParamData(): HvMsgParamIdHelm2Host() failed paramHelm:%i", Family(), firstId);
        else
            SysLog::Write("ERROR: %s::SendParamDataBlock(): HvMsgParamIdsHelm2Host() failed paramFirst:%i paramLast:%i",
                          Family(), firstId, lastId);
        return;
    }
    // A range clamped at the unit's module end carries as many values as the unit has words for.
    const int32_t n = std::min<int32_t>(static_cast<int32_t>(count), last - first + 1);
    // The length word counts the three leading words too. With ten values given but just eight
    // unit words in the range, n is 8, the message has 11 words and the last two values are not
    // sent.
    std::vector<uint32_t> words(3 + static_cast<size_t>(n));
    words[0] = HVMSG_WRITE;
    words[1] = static_cast<uint32_t>(n + 3);
    words[2] = address;
    for (int32_t i = 0; i < n; ++i)
        words[3 + static_cast<size_t>(i)] = static_cast<uint32_t>(values[i]);
    SendHvMsg(words.data(), n + 3);
}

void AvocetUnitTask::SendParamString(uint8_t type, uint8_t group, int32_t firstId, int32_t lastId, const char* text)
{
    // The text is cut to 63 characters and zero-padded; a range longer than the buffer is refused.
    char buffer[PARAM_STRING_BYTES] = {};
    if (text)
        std::strncpy(buffer, text, PARAM_STRING_BYTES - 1);
    const int64_t count = static_cast<int64_t>(lastId) - firstId + 1;
    // Each id holds four characters, so the buffer fills at most PARAM_STRING_BYTES / 4 ids; the
    // loop below never reads past it.
    if (count < 1 || count > PARAM_STRING_BYTES / 4) {
        SysLog::Write("ERROR: %s::SendParamString(): %lld ids refused paramFirst:%i paramLast:%i", Family(),
                      static_cast<long long>(count), firstId, lastId);
        return;
    }
    int32_t values[PARAM_STRING_BYTES / 4] = {};
    // The first character goes into the lowest byte: "ABCD" becomes 0x44434241. Text beyond the
    // range is left out, so two ids take eight characters and leave no room for a closing zero if
    // all are used.
    for (int32_t k = 0; k < count; ++k) {
        uint32_t v = 0;
        for (int b = 0; b < 4; ++b)
            v |= static_cast<uint32_t>(static_cast<uint8_t>(buffer[4 * k + b])) << (8 * b);
        values[k] = static_cast<int32_t>(v);
        // The mirror takes every word first, and then the text goes to the unit as one block.
        SetParamValue(type, group, firstId + k, values[k]);
    }
    SendParamDataBlock(type, group, firstId, lastId, values);
}

void AvocetUnitTask::SetLockedRoutingRestore(std::function<void()> restore)
{
    Mutex::Key key(GetMutex());
    m_routingRestore = std::move(restore);
}

void AvocetUnitTask::RestoreLockedRouting(uint8_t type, uint8_t group, int32_t id)
{
    // A restore function that has been set replaces the whole default, fader update included.
    if (m_routingRestore) {
        m_routingRestore();
        return;
    }
    UpdateFaders(type, group, id, id, ALL_FADERS);
    // The unit's pages draw the routes as well, so the ball is asked to put them back along with
    // the faders.
    if (auto* unit = dynamic_cast<AvocetUnitBall*>(GetBall()))
        unit->RequestRouteRestore();
}

void AvocetUnitTask::ChangeParamValue(uint8_t type, uint8_t group, int32_t id, int32_t value, uint16_t faderMask)
{
    // A refused change puts every fader of the parameter back, the caller's mask notwithstanding:
    // a fader the operator moved (left out of the mask) holds a value the unit does not have.
    if (type >= m_config.lockedFirst && type <= m_config.lockedLast && SystemValue(m_config.remoteLockId) != 0) {
        // The types from lockedFirst to lockedLast, both included, are refused while the remote
        // lock word is not 0. Routing has a restore of its own, since more than faders may show
        // the refused route.
        if (type == PRESET_ROUTING)
            RestoreLockedRouting(type, group, id);
        else
            UpdateFaders(type, group, id, id, ALL_FADERS);
        return;
    }
    AvocetSyncTask::ChangeParamValue(type, group, id, value, faderMask);
}

void AvocetUnitTask::ChangeParamBlock(uint8_t type, uint8_t group, int32_t firstId, int32_t lastId, const int32_t* values)
{
    Mutex::Key key(GetMutex());
    // The same limits as in SendParamDataBlock, tested before the mirror is written, so a block
    // refused for its size does not leave values here that the unit never got.
    const int64_t count = static_cast<int64_t>(lastId) - firstId + 1;
    if (!values || count < 1 || count > m_config.blockValuesMax) {
        SysLog::Write("ERROR: %s::ChangeParamBlock(): %lld values refused paramFirst:%i paramLast:%i", Family(),
                      static_cast<long long>(count), firstId, lastId);
        return;
    }
    // The mirror is filled before the faders are updated, so they are set with the new values.
    for (int32_t k = 0; k < count; ++k)
        SetParamValue(type, group, firstId + k, values[k]);
    SendParamDataBlock(type, group, firstId, lastId, values);
    UpdateFaders(type, group, firstId, lastId, 0xFFFF);
}

bool AvocetUnitTask::RequestRadarHistory(int meter, int32_t first, int32_t count)
{
    Mutex::Key key(GetMutex());
    // Refused until the reading is done, while blocked, for a meter without a history module and
    // for a start outside the ring.
    if (m_requestStage != m_doneStage || IsBlocked() || meter < 0
        || static_cast<size_t>(meter) >= m_config.historyModules.size() || first < 0 || first >= HISTORY_POSITIONS || count < 1)
        return false;
    const int32_t base = m_config.historyModules[static_cast<size_t>(meter)] + HISTORY_WORD;
    // The ring holds 360 positions; a longer request would read past the module.
    count = std::min(count, HISTORY_POSITIONS);
    // The part up to the ring's end; the rest starts again at position 0. From position 350 a
    // request for 30 gives 10 words there and 20 from the start.
    const int32_t tail = std::min(count, HISTORY_POSITIONS - first);
    // The position lines count the wrap as a split; the unit-id lines only a read cut at HISTORY_READ_MAX.
    const bool wrapSplits = m_config.historyLines == HISTORY_LINES_POSITION;
    const HistoryRead parts[2] = {{base + first, tail, meter, false}, {base, count - tail, meter, wrapSplits}};
    for (const HistoryRead& part : parts) {
        // A part is cut into reads of at most HISTORY_READ_MAX: were that 100, a part of 250 would
        // give 100, 100 and 50. A part of 0 words queues nothing.
        for (int32_t at = 0; at < part.count; at += HISTORY_READ_MAX) {
            // When the queue is full the request returns false, but the reads already queued stay
            // and will be sent.
            if (m_historyPending == HISTORY_QUEUE)
                return false;
            m_historyReads[m_historyPending++] = {part.first + at, std::min(HISTORY_READ_MAX, part.count - at), meter,
                                                  part.split || at > 0};
        }
    }
    // A due time of 0 marks an idle queue, which may send at once. A queue already running keeps
    // its gap, so a new request does not bring the next read forward.
    if (m_historyPending > 0 && m_historyDue == 0)
        m_historyDue = GetPassTime();
    return true;
}

void AvocetUnitTask::DonePass()
{
    // At most one read leaves per pass, and not before its due time.
    if (m_historyPending == 0 || !TimeStamp(GetPassTime()).IsLaterOrEqual(TimeStamp(m_historyDue)))
        return;
    const HistoryRead read = m_historyReads[0];
    // The queue is moved down by one place. Copying forwards is right here, as the target starts
    // before the source.
    std::copy(m_historyReads + 1, m_historyReads + m_historyPending, m_historyReads);
    --m_historyPending;
    // The gap is set before the read is sent, so a read that cannot be converted still costs one
    // gap; an emptied queue goes back to 0.
    m_historyDue = m_historyPending > 0 ? GetPassTime() + HISTORY_GAP_MS : 0;
    int32_t hostFirst = 0;
    int module = 0;
    Space space = Conv::STATUS;
    if (!m_ids.Convert(Conv::HELM2HOST, read.first, hostFirst, module, space))
        return;
    if (m_config.historyLines == HISTORY_LINES_POSITION) {
        // Takes the module's start and HISTORY_WORD off again, which leaves the position in the
        // ring that RequestRadarHistory was given or cut to.
        const int32_t position = read.first - m_config.historyModules[static_cast<size_t>(read.meter)] - HISTORY_WORD;
        SysLog::Write(read.split ? "RequestGaugeRadarHistoryData (split) offset:%i, items:%i"
                                 : "RequestGaugeRadarHistoryData offset:%i, items:%i",
                      position, read.count);
    } else if (read.split) {
        SysLog::Write("RequestGaugeRadarHistoryData (split) offset:%i, items:%i", hostFirst, read.count);
    } else if (m_config.historyLines == HISTORY_LINES_UNIT_ID) {
        SysLog::Write("RequestGaugeRadarHistoryData offset:%i, items:%i", hostFirst, read.count);
    }
    RequestRead(Conv::STATUS, hostFirst, read.count);
}

int32_t AvocetUnitTask::HeaderSteps(int32_t unitType) const
{
    if (!m_config.headerStepsByBanks)
        return 2;
    // The banks are counted by asking for 0, 1, 2 and so on until there is no copy, so the number
    // of steps follows what the bank stages have filed.
    int32_t banks = 0;
    AvocetBankInfo bank;
    while (Directory().CopyBank(unitType, banks, bank))
        ++banks;
    return banks;
}

void AvocetUnitTask::IssuePresetHeaders()
{
    const int32_t type = HeaderStageType();
    // Reached when the directory has no banks and the steps are counted by banks: the stage then
    // has nothing to ask.
    if (m_requestStep >= HeaderSteps(type)) {
        NextStage();
        return;
    }
    int32_t count = 0;
    if (m_requestStep >= 2) {
        // Only the two bank areas' first banks have headers to ask for; a later step asks nothing.
        SysLog::Write("ERROR: %s::GetRequestStagePresetHeaderIds(): Unexpected m_RequestStep:%i", Family(), m_requestStep);
    } else {
        AvocetBankInfo bank;
        bool found = false;
        for (int i = 0; Directory().CopyBank(type, i, bank); ++i) {
            // Step 0 looks for id 0 with bank number 0, step 1 for id 1 with USER_BANK_BASE.
            if (bank.m_id == m_requestStep && bank.m_bankNumber == (m_requestStep == 0 ? 0 : AvocetBankInfo::USER_BANK_BASE)) {
                found = true;
                count = bank.m_presetCount;
                break;
            }
        }
        if (!found)
            SysLog::Write("ERROR: %s::GetRequestStagePresetHeaderIds(): Error obtaining bankInfo (m_RequestStage:%i m_RequestStep:%i)",
                          Family(), m_requestStage, m_requestStep);
    }
    // One request covers all the headers of the bank, at most BANKS. ParseHvMsgCmdPresetHeader
    // caps its count the same way and waits for the last of them. While blocked nothing is sent,
    // and Process issues the step again later.
    if (count > 0) {
        if (!IsBlocked())
            RequestPresetHeader(type, m_requestStep, 0, 0, std::min(count, BANKS));
        return;
    }
    // A bank that is missing or empty brings no reply that could end the step, so the step is
    // ended here.
    NextHeaderStep();
}

void AvocetUnitTask::NextHeaderStep()
{
    // Each step has its own tries, hence the cleared count; after the last step the stage itself
    // moves on.
    ++m_requestStep;
    m_requestRetryCount = 0;
    if (m_requestStep < HeaderSteps(HeaderStageType()))
        RequestStage();
    else
        NextStage();
}

void AvocetUnitTask::ParseHvMsgCmdPresetBankInfo(std::span<const uint32_t> message)
{
    // Words up to 6 are read below, so seven are the least a reply may have.
    if (message.size() < 7 || message[1] != message.size()) {
        SysLog::Write("ERROR: %s::ParseHvMsgCmdPresetBankInfo(): bank reply of %i words", Family(), static_cast<int>(message.size()));
        return;
    }
    // Compared unsigned, so a type that would be negative is refused too.
    if (message[2] >= static_cast<uint32_t>(m_config.directoryTypes)) {
        SysLog::Write("ERROR: %s::ParseHvMsgCmdPresetBankInfo(): Unexpected type:%i", Family(), static_cast<int>(message[2]));
        return;
    }
    if (!ReadingRuns()) {
        // Outside a reading no step is waiting, so a reply is filed as it comes.
        FileBankReply(message);
        return;
    }
    // While the reading runs, only the bank the current step asks for is taken.
    int32_t type = BankStageType();
    if (type < 0) {
        SysLog::Write("ERROR: %s::GetRequestStageBankInfoIds(): Un-expected m_RequestStage:%i", Family(), m_requestStage);
        type = NO_STAGE_TYPE;
    }
    // Splits the step as RequestPresetBankInfo does. A late or repeated reply for another bank
    // fails the comparison below and leaves the step as it is.
    const int32_t id = m_requestStep < BANKS ? 0 : 1;
    const int32_t number = m_requestStep % BANKS;
    if (static_cast<int32_t>(message[2]) != type || static_cast<int32_t>(message[3]) != id
        || static_cast<int32_t>(message[4]) != number) {
        SysLog::Write("ERROR: %s::ParseHvMsgCmdPresetBankInfo(): Unexpected BankInfo: type:%i (%i) id:%i (%i) number:%i (%i)",
                      Family(), static_cast<int>(message[2]), type, static_cast<int>(message[3]), id,
                      static_cast<int>(message[4]), number);
        return;
    }
    // A 0 in word 6 ends the list of an area. Were BANKS 10, such a reply at step 3 would jump to
    // step 10, the first bank of id 1; within id 1 it ends the stage.
    if (message[6] == 0) {
        if (id == 0) {
            m_requestStep = BANKS;
            m_requestRetryCount = 0;
            RequestStage();
        } else {
            NextStage();
        }
        return;
    }
    FileBankReply(message);
    // The bank is filed before the step moves on, and the next one is asked for at once without
    // waiting for a pass.
    ++m_requestStep;
    m_requestRetryCount = 0;
    if (m_requestStep >= 2 * BANKS)
        NextStage();
    else
        RequestStage();
}

bool AvocetUnitTask::HasBankOf(std::span<const uint32_t> message)
{
    // A header is accepted only for a bank the directory already has, which is why the bank stages
    // come before the header stages. The log line reads words 2 to 5, so the caller must have
    // checked the length first.
    AvocetPresetHeader header;
    AvocetBankInfo bank;
    if (AvocetPresetHeader::FromReply(message, header) && Directory().FindBank(header.m_presetType, header.m_bankNumber, 0, bank))
        return true;
    SysLog::Write("ERROR: %s::ParseHvMsgCmdPresetHeader(): Error obtaining bankInfo - type:%i, id:%i, banknumber:%i, presetnumber:%i name:%s",
                  Family(), static_cast<int>(message[2]), static_cast<int>(message[3]), static_cast<int>(message[4]),
                  static_cast<int>(message[5]), header.m_name.c_str());
    return false;
}

void AvocetUnitTask::ParseHvMsgCmdPresetHeader(std::span<const uint32_t> message)
{
    if (message.size() < 7 || message[1] != message.size()) {
        SysLog::Write("ERROR: %s::ParseHvMsgCmdPresetHeader(): header reply of %i words", Family(), static_cast<int>(message.size()));
        return;
    }
    // Word 6 tells whether the preset holds anything; an empty one has a reply too.
    const bool used = message[6] != 0;
    if (!ReadingRuns()) {
        if (!HasBankOf(message))
            return;
        if (used) {
            FilePresetReply(message);
        } else if (m_requestStage == m_doneStage && !IsResyncPending()) {
            // An emptied preset leaves the directory.
            RemovePresetReply(message);
        }
        return;
    }
    // While the reading runs, only the headers of the bank the current step asks for are taken.
    int32_t type = HeaderStageType();
    AvocetBankInfo bank;
    int32_t count = 0;
    if (type < 0) {
        SysLog::Write("ERROR: %s::GetRequestStagePresetHeaderIds(): Unexpected m_RequestStage:%i", Family(), m_requestStage);
        type = NO_STAGE_TYPE;
    }
    for (int i = 0; type != NO_STAGE_TYPE && Directory().CopyBank(type, i, bank); ++i)
        if (bank.m_id == m_requestStep && bank.m_bankNumber == (m_requestStep == 0 ? 0 : AvocetBankInfo::USER_BANK_BASE))
            count = std::min(bank.m_presetCount, BANKS);
    // The preset is the reply's place in the bank and must lie from 0 to count - 1. With no bank
    // found the count is 0, so every header is refused.
    const int32_t preset = static_cast<int32_t>(message[5]);
    if (static_cast<int32_t>(message[2]) != type || static_cast<int32_t>(message[3]) != m_requestStep || message[4] != 0
        || preset < 0 || preset >= count) {
        SysLog::Write("ERROR: %s::ParseHvMsgCmdPresetHeader(): Unexpected BankInfo: type:%i (%i) id:%i (%i) banknumber:%i (%i) presetnumber:%i (%i-%i)",
                      Family(), static_cast<int>(message[2]), type, static_cast<int>(message[3]), m_requestStep,
                      static_cast<int>(message[4]), 0, preset, 0, count - 1);
        return;
    }
    if (!HasBankOf(message))
        return;
    // An empty preset is not filed but still counts as an answer, so a bank whose last preset is
    // empty can end its step.
    if (used)
        FilePresetReply(message);
    // With eight headers asked for, the one for preset 7 ends the step.
    if (preset == count - 1)
        NextHeaderStep();
}

int32_t AvocetUnitTask::DirectoryStageType(int32_t index) const
{
    // Without a table of its own the config's directory types are simply 0, 1, 2 and so on; -1
    // marks a stage outside the directory.
    if (index < 0 || index >= m_config.directoryTypes)
        return -1;
    return m_config.directoryStageTypes.empty() ? index : m_config.directoryStageTypes[static_cast<size_t>(index)];
}

void AvocetUnitTask::DirectoryBankStage()
{
    // A unit without a directory passes the stage at once. A blocked task sends nothing and stays
    // at the step until Process issues it again.
    if (SkipsDirectory())
        NextStage();
    else if (!IsBlocked())
        RequestPresetBankInfo(BankStageType(), m_requestStep);
}

void AvocetUnitTask::DirectoryHeaderStage()
{
    if (SkipsDirectory())
        NextStage();
    else
        IssuePresetHeaders();
}

int32_t AvocetUnitTask::BankStageType() const
{
    // With the first bank stage at 4, stage 6 has index 2. The bank stages must therefore stand
    // together in the table, one per directory type and in the order of the types.
    return DirectoryStageType(m_requestStage - m_bankRefreshStage);
}

int32_t AvocetUnitTask::HeaderStageType() const
{
    // The header stages follow the bank stages directly: with the first bank stage at 4 and three
    // types, stage 8 gives 8 - 4 - 3, index 1.
    return DirectoryStageType(m_requestStage - m_bankRefreshStage - m_config.directoryTypes);
}

// ---- preset and bank commands ----

void AvocetUnitTask::UIPresetCommand(int type, int id, int number, int command)
{
    Mutex::Key key(GetMutex());
    // The page's type is turned into the unit's own type, and the engine it stood for goes into
    // the selector; a negative result means the unit has no such presets.
    const int32_t unit = UnitPresetType(type);
    if (unit < 0) {
        SysLog::Write("ERROR: %s::UIPresetCommand(): Unexpected presetType:%i", Family(), type);
        return;
    }
    const int32_t selector = EngineSelector(type);
    // The number is cut to 16 bits and its last two decimal digits are the preset: 205 addresses
    // preset 5.
    const int32_t preset = static_cast<uint16_t>(number) % 100;
    // 0 recalls, 1 stores and 2 deletes; other commands do nothing. A delete takes no engine
    // selector.
    if (command == 0)
        SendPresetRecall(unit, id, 0, preset, selector);
    else if (command == 1)
        SendPresetStore(unit, id, 0, preset, selector);
    else if (command == 2)
        SendPresetDelete(unit, id, 0, preset);
}

int AvocetUnitTask::DirectoryTypeOf(int type)
{
    return UnitPresetType(type);
}

void AvocetUnitTask::UIBankCommand(int bank, int type, int number, int command, const char* name)
{
    Mutex::Key key(GetMutex());
    const int32_t unit = UnitPresetType(type);
    if (unit < 0) {
        SysLog::Write("ERROR: %s::UIBankCommand(): Unexpected presetType:%i", Family(), type);
        return;
    }
    if (bank != AvocetBankInfo::USER_BANK_BASE) {
        // Only the user bank takes commands; sending another bank's to it would act on the wrong bank.
        SysLog::Write("ERROR: %s::UIBankCommand(): Unexpected bankNo:%i", Family(), bank);
        return;
    }
    // Command 3 renames the preset `number`, and 4 to 7 become bank commands 0 to 3; others are
    // ignored. The 1 is the id of the user bank's area.
    if (command == 3)
        SendPresetNameCmd(unit, 1, 0, number, name);
    else if (command >= 4 && command <= 7)
        SendPresetCmdBankCmd(unit, 1, 0, command - 4);
}

// ---- meters ----

void AvocetUnitTask::SetMeterValue(int kind, int index, int32_t value)
{
    // The time kept with a value is the pass time plus METER_ARRIVAL_MS, not the pass time itself.
    const uint32_t t = GetPassTime() + METER_ARRIVAL_MS;
    bool changed = false;
    if (kind == 8) {
        if (index < 0 || index >= PEAKS)
            return;
        // Just the low 16 bits count, so the value compared is never negative.
        const int32_t v = static_cast<int32_t>(static_cast<uint32_t>(value) & 0xFFFF);
        if (v > m_peaks[index]) {
            // A peak only rises here; an equal or lower value changes neither it nor its time.
            // Peaks from PEAK_COUNTS on have no change count, hence the null.
            changed = SetWord(m_peaks[index], index < PEAK_COUNTS ? &m_peakCounts[index] : nullptr, v);
            m_peakTimes[index] = t;
        }
        for (int level : {12 - FIRST_LEVEL_KIND, 13 - FIRST_LEVEL_KIND}) {
            if (v > m_levels[level]) {
                changed = SetWord(m_levels[level], &m_levelCounts[level], v) || changed;
                m_levelTimes[level] = t;
            }
        }
    } else {
        // All other kinds are kept by the meter store. A status word of kind 0 additionally brings
        // the ball's warning and error levels up to date.
        changed = m_meters->Set(kind, index, value, t);
        if (kind == 0 && index >= 0 && index <= m_config.meters->kinds[0].lastIndex)
            changed = TakeStatusLevels() || changed;
    }
    // Tells that something shown has changed; a value that alters nothing leaves the flag alone.
    if (changed)
        m_meterRefresh.store(1);
}

bool AvocetUnitTask::AddressText(int32_t systemId, char* buffer, int size)
{
    Mutex::Key key(GetMutex());
    // With a control service the connection gives the text; without one it is made from the system
    // word `systemId`.
    if (ControlService())
        return AvocetSyncTask::GetIpAddressText(buffer, size);
    FormatAddressWord(systemId, buffer, size);
    return true;
}

bool AvocetUnitTask::SetIndicator(int which, int32_t value)
{
    // The count goes up only on a real change, so a reader can compare counts to see whether to
    // repaint.
    std::atomic<int32_t>& word = m_indicators[which];
    if (word.load() == value)
        return false;
    word.store(value);
    m_indicatorCounts[which].fetch_add(1);
    return true;
}

bool AvocetUnitTask::ReadIndicators()
{
    bool warning = false, error = false;
    ReadStatusLevels(warning, error);
    // Both indicators are set in either case: the second call stands before `|| changed`, so a
    // change of the first cannot skip it.
    const bool changed = SetIndicator(1, error ? LEVEL_SET : 0);
    return SetIndicator(0, warning ? LEVEL_SET : 0) || changed;
}

void AvocetUnitTask::ResetIndicators()
{
    for (int i = 0; i < 2; ++i) {
        m_indicators[i].store(0);
        m_indicatorCounts[i].store(0);
    }
}

void AvocetUnitTask::ReadStatusLevels(bool& warning, bool& error)
{
    DeviceBaseBall* ball = GetBall();
    // Without a ball both levels read as not set.
    warning = ball && ball->GetWarningLevel() != 0;
    error = ball && ball->GetErrorLevel() != 0;
}

bool AvocetUnitTask::SetWord(int32_t& word, std::atomic<uint32_t>* count, int32_t value)
{
    // Returns whether the word changed, and counts it if it has a counter. Callers combine these
    // results to decide on one refresh.
    if (word == value)
        return false;
    word = value;
    if (count)
        count->fetch_add(1);
    return true;
}

void AvocetUnitTask::ResetPeaks()
{
    // Clears values, times and counts to 0 without counting a change or asking for a refresh,
    // unlike ResetMeterHolds.
    for (int i = 0; i < PEAKS; ++i) {
        m_peaks[i] = 0;
        m_peakTimes[i] = 0;
    }
    for (int i = 0; i < LEVEL_KINDS; ++i) {
        m_levels[i] = 0;
        m_levelTimes[i] = 0;
    }
    for (std::atomic<uint32_t>& count : m_peakCounts)
        count.store(0);
    for (std::atomic<uint32_t>& count : m_levelCounts)
        count.store(0);
}

bool AvocetUnitTask::TakeStatusLevels()
{
    bool warning = false, error = false;
    ReadStatusLevels(warning, error);
    return SetStatusLevels(warning, error);
}

bool AvocetUnitTask::SetStatusLevels(bool warning, bool error)
{
    bool changed = SetWord(m_levels[11 - FIRST_LEVEL_KIND], &m_levelCounts[11 - FIRST_LEVEL_KIND], warning ? LEVEL_SET : 0);
    // The call comes before `|| changed` so that the error word is set even when the warning word
    // has already changed.
    changed = SetWord(m_levels[12 - FIRST_LEVEL_KIND], &m_levelCounts[12 - FIRST_LEVEL_KIND], error ? LEVEL_SET : 0) || changed;
    if (changed)
        m_meterRefresh.store(1);
    return changed;
}

void AvocetUnitTask::ResetMeterHolds()
{
    Mutex::Key key(GetMutex());
    bool changed = false;
    // A held peak is dropped through SetWord, so its count goes up and a reader notices. Peaks
    // already at 0 are passed over, and the hold times stay as they are.
    for (int i = 0; i < PEAKS; ++i)
        if (m_peaks[i] > 0)
            changed = SetWord(m_peaks[i], i < PEAK_COUNTS ? &m_peakCounts[i] : nullptr, 0) || changed;
    for (int kind : {13, 14})
        if (m_levels[kind - FIRST_LEVEL_KIND] > 0)
            changed = SetWord(m_levels[kind - FIRST_LEVEL_KIND], &m_levelCounts[kind - FIRST_LEVEL_KIND], 0) || changed;
    if (changed)
        m_meterRefresh.store(1);
}

uint32_t AvocetUnitTask::GetMeterChangeCount(int kind, int index)
{
    // The peak and level counts are atomics and are read here without the mutex, unlike the values
    // in GetMeterValue. An index without a count gives 0.
    if (kind == 8)
        return index >= 0 && index < PEAK_COUNTS ? m_peakCounts[index].load() : 0;
    if (kind >= FIRST_LEVEL_KIND && kind < FIRST_LEVEL_KIND + LEVEL_KINDS)
        return m_levelCounts[kind - FIRST_LEVEL_KIND].load();
    return m_meters->GetCount(kind, index);
}

int32_t AvocetUnitTask::GetMeterValue(int kind, int index)
{
    Mutex::Key key(GetMutex());
    // Kind 8 is the peaks, the LEVEL_KINDS kinds from FIRST_LEVEL_KIND are the levels and have no
    // index, and the rest is left to the meter store.
    if (kind == 8)
        return index >= 0 && index < PEAKS ? m_peaks[index] : 0;
    if (kind >= FIRST_LEVEL_KIND && kind < FIRST_LEVEL_KIND + LEVEL_KINDS)
        return m_levels[kind - FIRST_LEVEL_KIND];
    return m_meters->Get(kind, index);
}

uint32_t AvocetUnitTask::GetMeterHoldTime(int kind, int index)
{
    Mutex::Key key(GetMutex());
    if (kind == 8)
        return index >= 0 && index < PEAKS ? m_peakTimes[index] : 0;
    if (kind >= FIRST_LEVEL_KIND && kind < FIRST_LEVEL_KIND + LEVEL_KINDS)
        return m_levelTimes[kind - FIRST_LEVEL_KIND];
    // The meter store's kinds have no hold time here.
    return 0;
}

// ---- reports and the unit's address ----

void AvocetUnitTask::ParseHvMsgCmdProgramReport(std::span<const uint32_t> message)
{
    // The size test covers every word copied below, so a short report is dropped whole and the
    // sink never gets a half-filled one.
    if (message.size() < REPORT_FIRST_WORD + PROGRAM_REPORT_WORDS || message[1] != message.size()) {
        SysLog::Write("ERROR: %s::ParseHvMsgCmdProgramReport(): reply of %i words", m_config.family,
                      static_cast<int>(message.size()));
        return;
    }
    std::array<uint8_t, AvocetReportSink::PROGRAM_REPORT_BYTES> report{};
    uint8_t* at = report.data();
    // The words are laid end to end in host byte order: word 4 fills bytes 0 to 3, word 5 bytes 4
    // to 7.
    for (size_t i = 0; i < PROGRAM_REPORT_WORDS; ++i)
        at = Put(at, message[REPORT_FIRST_WORD + i], 4);
    if (m_reports)
        m_reports->SetProgramReport(static_cast<int>(message[2] & 0xFF), static_cast<uint16_t>(message[3]), report);
}

void AvocetUnitTask::ParseHvMsgCmdShortTermOver(std::span<const uint32_t> message)
{
    if (message.size() < SHORT_TERM_OVER_WORDS || message[1] != message.size()) {
        SysLog::Write("ERROR: %s::ParseHvMsgCmdShortTermOver(): reply of %i words", m_config.family,
                      static_cast<int>(message.size()));
        return;
    }
    // Words 4 and 7 whole, then the low halves of 8, 5 and 6; the last two bytes carry nothing.
    std::array<uint8_t, AvocetReportSink::SHORT_TERM_OVER_BYTES> record{};
    // The fields start at bytes 0, 4, 8, 10 and 12 and fill 14 bytes; the rest keeps the zeros of
    // the initialisation.
    uint8_t* at = record.data();
    at = Put(at, message[4], 4);
    at = Put(at, message[7], 4);
    at = Put(at, message[8], 2);
    at = Put(at, message[5], 2);
    Put(at, message[6], 2);
    if (m_reports)
        m_reports->SetShortTermOverRecord(static_cast<int>(message[2] & 0xFF), static_cast<uint16_t>(message[3]), record);
}

bool AvocetUnitTask::SendReportRequest(uint32_t command, int engine, int32_t value)
{
    Mutex::Key key(GetMutex());
    if (IsBlocked())
        return false;
    // The engine goes in word 2 and the low 16 bits of the value in word 3, the places from which
    // the report parsers take them back.
    const uint32_t words[] = {command, 4, static_cast<uint32_t>(engine), static_cast<uint32_t>(value & 0xFFFF)};
    SendHvMsg(words, 4);
    return true;
}

bool AvocetUnitTask::SendCmdS(int engine, int32_t value)
{
    return SendReportRequest(HVMSG_PROGRAM_REPORT, engine, value);
}

bool AvocetUnitTask::SendCmdT(int engine, int32_t value)
{
    return SendReportRequest(HVMSG_SHORT_TERM_OVER, engine, value);
}

void AvocetUnitTask::SetReportSink(AvocetReportSink* sink)
{
    // The sink is not owned: whoever sets one must set another, or null, before it goes away. With
    // null the reports are dropped.
    Mutex::Key key(GetMutex());
    m_reports = sink;
}

void AvocetUnitTask::SetNewIpAddr(uint32_t address)
{
    Mutex::Key key(GetMutex());
    // The control and the meter service move together; one that does not exist is skipped.
    HvcomService* services[] = {ControlService(), MeterService()};
    for (HvcomService* service : services) {
        if (!service)
            continue;
        // Read before setAddress, so the first log line shows the old address and the second the
        // new one. The port is left as it was.
        const uint32_t a = service->getAddress();
        SysLog::Write("SetNewIpAddr: cur %s:%i - serviceType:%i", AvocetDevice::FormatIpAddress(a).c_str(), static_cast<int>(service->getPort()),
                      static_cast<int>(service->getServiceType()));
        service->setAddress(address);
        SysLog::Write("SetNewIpAddr: new %s:%i - serviceType:%i", AvocetDevice::FormatIpAddress(address).c_str(),
                      static_cast<int>(service->getPort()), static_cast<int>(service->getServiceType()));
    }
    // The ball is told even when neither service exists, so that it knows the new address in that
    // case too.
    if (DeviceBaseBall* ball = GetBall())
        ball->SetHvMsgServiceAddress(address);
}
